/*
 * Turns measured lengths into the text of dimension labels and supplies the end marks and fonts
 * drawn with them. A length goes from plan points through the design's unit to inches, and from
 * there to metres or to rounded feet and inches. Marks are laid out in unscaled coordinates around
 * the line's end, and the metafile scale is applied only as a point becomes a device coordinate.
 * Brushes and fonts are cached, stock or the caller's, so nothing here deletes one.
 */
#include "planview/dimension_util.h"

#include <cmath>
#include <cstdio>

#include "model/document.h"
#include "model/settings.h"
#include "model/units.h"
#include "planview/draw_util.h"
#include "planview/planview.h"
#include "shared/rounding.h"

namespace plan {

namespace {

// Angles of 15, 45 and 135 degrees in radians.
constexpr float k15 = 0.2617994f;
constexpr float k45 = 0.7853982f;
constexpr float k135 = 2.3561945f;

POINT Device(float x, float y) {
    if (gMetafileMode) return RoundPoint(x * gMetafileScaleX, y * gMetafileScaleY);
    return RoundPoint(x, y);
}

int Truncated(float v) {
    return TruncToI16(gMetafileMode ? v * gMetafileScaleX : v);
}

// The sides leave the tip 15 degrees to either side of the line, an opening of 30. A filled
// triangle without a brush is painted with the one already in the DC.
void Triangle(HDC dc, float px, float py, float angle, float length, HGDIOBJ brush, bool filled) {
    float x1, y1, x2, y2;
    Polar(px, py, angle + k15, length, &x1, &y1);
    Polar(px, py, angle - k15, length, &x2, &y2);
    POINT p[3] = {Device(px, py), Device(x1, y1), Device(x2, y2)};
    if (!filled) {
        MoveToEx(dc, p[1].x, p[1].y, nullptr);
        LineTo(dc, p[0].x, p[0].y);
        LineTo(dc, p[2].x, p[2].y);
        return;
    }
    HGDIOBJ previous = brush ? SelectObject(dc, brush) : nullptr;
    Polygon(dc, p, 3);
    if (previous) SelectObject(dc, previous);
}

void Stroke(HDC dc, float px, float py, float a0, float a1, float length) {
    float x0, y0, x1, y1;
    Polar(px, py, a0, length, &x0, &y0);
    Polar(px, py, a1, length, &x1, &y1);
    POINT p = Device(x0, y0), q = Device(x1, y1);
    MoveToEx(dc, p.x, p.y, nullptr);
    LineTo(dc, q.x, q.y);
}

void Disc(HDC dc, float px, float py, float radius, HGDIOBJ brush) {
    HGDIOBJ previous = brush ? SelectObject(dc, brush) : nullptr;
    // Ellipse leaves out the right and bottom edges, so 1 is added there: radius 6 around 50 gives
    // 44 to 57, which covers 44 to 56.
    Ellipse(dc, Truncated(px - radius), Truncated(py - radius), Truncated(px + radius + 1.0f),
            Truncated(py + radius + 1.0f));
    if (previous) SelectObject(dc, previous);
}

}  // namespace

bool EnglishUnits(const DesignSettings* s) {
    return GetSettingU16(s, DS_UNIT_SYSTEM) == 3;
}

float LengthInches(float points, const DesignSettings* s) {
    return UnitsToInches(PointsToUnits(points, s, 0), s);
}

float InchesBeyondFeet(float feet, int32_t wholeFeet) {
    return std::fabs(feet) < 2147483648.0f ? (feet - float(wholeFeet)) * 12.0f : 0.0f;
}

void RoundedFeetInches(float inches, int32_t* feet, int32_t* inchesOut) {
    const float f = inches / 12.0f;
    int32_t ft = TruncToI32(f);
    // Rounding can reach a full foot: 71.6 inches are 5 feet and 11.6, which becomes 12 and then 6
    // feet 0.
    int32_t in = TruncToI32(InchesBeyondFeet(f, ft) + 0.5f);
    if (in == 12) ft = SaturatingAddI32(ft, 1), in = 0;
    *feet = ft;
    *inchesOut = in;
}

namespace {

// Writes a value in decimal, a minus sign before a negative one, and
// returns the end of the digits.
char* Decimal(char* out, int32_t value) {
    uint32_t magnitude = uint32_t(value);
    if (value < 0) {
        *out++ = '-';
        // Negating as unsigned also holds for the lowest 32-bit value, whose magnitude 2147483648
        // has no signed form and just fills the ten digits.
        magnitude = 0u - magnitude;
    }
    char digits[10];
    int n = 0;
    do {
        digits[n++] = char('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude != 0);
    while (n > 0) *out++ = digits[--n];
    return out;
}

}  // namespace

std::string FeetInchesText(int32_t feet, int32_t inches) {
    // 5'-11" or, without feet, 11".
    char text[32];
    char* end = text;
    if (feet != 0) {
        end = Decimal(end, feet);
        *end++ = '\'';
        *end++ = '-';
    }
    end = Decimal(end, inches);
    *end++ = '"';
    return std::string(text, end);
}

std::string MetresText(float inches) {
    char text[64];
    std::snprintf(text, sizeof(text), "%0.2f m.", double(InchesToMeters(inches)));
    return text;
}

void DrawMark(HDC dc, float px, float py, float angle, uint32_t style, float factor,
              HGDIOBJ hollowBrush) {
    if (!dc) return;
    // Style 12, open arrow and slash together, gives 4 and draws the arrow; 0 gives 0 and draws
    // nothing.
    const uint32_t bit = style & (~style + 1);  // the lowest bit set
    const COLORREF color = gMetafileMode ? RGB(0, 0, 0) : Foreground(CurrentSettings());
    switch (bit) {
        case MARK_FILLED_ARROW: {
            Triangle(dc, px, py, angle, 12.0f * factor, CachedBrush(color), true);
            break;
        }
        case MARK_HOLLOW_ARROW:
            Triangle(dc, px, py, angle, 12.0f * factor, hollowBrush, true);
            break;
        case MARK_OPEN_ARROW: Triangle(dc, px, py, angle, 12.0f * factor, nullptr, false); break;
        // The two angles lie 180 degrees apart, so the stroke passes straight through the point, 9
        // times the factor to each side.
        case MARK_SLASH: Stroke(dc, px, py, angle + k45, angle - k135, 9.0f * factor); break;
        case MARK_BACKSLASH: Stroke(dc, px, py, angle + k135, angle - k45, 9.0f * factor); break;
        case MARK_DOT: {
            Disc(dc, px, py, 2.0f * factor, CachedBrush(color));
            break;
        }
        case MARK_CIRCLE: Disc(dc, px, py, 6.0f * factor, GetStockObject(NULL_BRUSH)); break;
        default: break;
    }
}

HFONT MakeScaledFont(const LOGFONTA& font, float heightFactor) {
    LOGFONTA lf = font;
    // For a negative height, which GDI takes as character height, this rounds to the nearest: -11
    // times 1.25 is -13.75, less 0.5 is -14.25, cut to -14.
    lf.lfHeight = TruncToI32(double(float(font.lfHeight) * heightFactor) - 0.5);
    return CachedFont(lf);
}

HFONT MakeLabelFont(const LOGFONTA& font, float degrees, float heightFactor) {
    LOGFONTA lf = font;
    const LONG tenths = TruncToI32(double(degrees) * 10.0);
    lf.lfEscapement = tenths;
    lf.lfOrientation = tenths;
    return MakeScaledFont(lf, heightFactor);
}

}  // namespace plan
