// The Virtual Ruler: a yellow measuring band laid over the plan, with ticks
// at the snap spacing, a round grip near each end and its length written
// along it. Dragged by its body it moves; dragged by a grip one end moves.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "dialogs/dialogs.h"
#include "frame_shared/drawing.h"
#include "model/projection.h"
#include "model/settings.h"
#include "model/units.h"
#include "model/upcalls.h"
#include "planview/planview.h"
#include "planview/planview_internal.h"
#include "shared/gnrlmath.h"
#include "shared/rounding.h"

// Draws a measuring band between two model points kept in the current document, tells which part
// of it lies under a point, and moves it with the mouse. Drawing and hit testing derive their
// positions from the document at every call, so a changed end point needs no cache refreshed. The
// part number found by the hit test is what the drag takes. The drag works with an inverted
// outline, which has to be erased before an end point changes, and ends by invalidating the plan.
float gRulerWidth = 50.0f;
float gRulerHandleSize = 14.0f;

namespace {

constexpr float kMinimumLength = 72.0f;  // plan points between the two ends
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr uint16_t kEnglishUnits = 3;

// The directions a and b are half a turn apart, so a quarter turn added to a points to the same
// side of the band as a quarter turn taken from b.
struct Geometry {
    float sx, sy, ex, ey;  // the two ends in logical plan coordinates
    float a, b;            // the directions from start to end and back
    float h;               // half the zoomed band width
};

POINT Rounded(float x, float y) {
    return {RoundToI16(x), RoundToI16(y)};
}

// A point at distance r in direction theta from (x, y).
void Polar(float x, float y, float theta, float r, float* outX, float* outY) {
    float dx = 0, dy = 0;
    GetPointFromLengthAndAngle(theta, r, &dx, &dy);
    *outX = x + dx;
    *outY = y + dy;
}

POINT PolarPoint(float x, float y, float theta, float r) {
    float px, py;
    Polar(x, y, theta, r, &px, &py);
    return Rounded(px, py);
}

// The current design's ruler when it is shown.
DocumentRecord* ShownRuler() {
    // Settings are part of the condition, so callers can use doc->settings without a check of
    // their own.
    DocumentRecord* doc = gCurrentDocument;
    return doc && doc->settings && doc->rulerShown ? doc : nullptr;
}

Geometry GeometryOf(const DocumentRecord* doc) {
    Geometry g{};
    // Both ends lie at elevation 0. ProjectSegment overwrites its arguments, so it gets copies and
    // the document keeps its model coordinates; the projected heights come back in sy and ey.
    float sy = 0, sz = doc->rulerStartDepth, ey = 0, ez = doc->rulerEndDepth;
    g.sx = doc->rulerStartX;
    g.ex = doc->rulerEndX;
    ProjectSegment(&g.sx, &sy, &sz, &g.ex, &ey, &ez, gScaledView);
    g.sy = sy;
    g.ey = ey;
    float length = 0;
    g.a = GetLineLengthAndAngle(g.sx, g.sy, g.ex, g.ey, &length);
    g.b = GetLineLengthAndAngle(g.ex, g.ey, g.sx, g.sy, &length);
    g.h = ZoomFloat(gRulerWidth) / 2.0f;
    return g;
}

// The corners run round the band: the first two lie on one side, the last two on the other. The
// signs at the far end are swapped because b points against a; with equal signs the outline would
// cross itself.
void Polygon4(const Geometry& g, POINT p[4]) {
    p[0] = PolarPoint(g.sx, g.sy, g.a + GEOM_HALF_PI, g.h);
    p[1] = PolarPoint(g.ex, g.ey, g.b - GEOM_HALF_PI, g.h);
    p[2] = PolarPoint(g.ex, g.ey, g.b + GEOM_HALF_PI, g.h);
    p[3] = PolarPoint(g.sx, g.sy, g.a - GEOM_HALF_PI, g.h);
}

// Theta points towards the other end, so the grip lies inside the band, its centre one grip size
// from the end. Unzoomed, on a horizontal ruler running right from x 0, it spans 7 to 21.
RECT Grip(float x, float y, float theta) {
    float s = ZoomFloat(gRulerHandleSize), cx, cy;
    Polar(x, y, theta, s, &cx, &cy);
    return {RoundToI16(cx - s / 2), RoundToI16(cy - s / 2), RoundToI16(cx + s / 2),
            RoundToI16(cy + s / 2)};
}

void Line(HDC dc, POINT a, POINT b) {
    MoveToEx(dc, a.x, a.y, nullptr);
    LineTo(dc, b.x, b.y);
}

float ModelLength(const DocumentRecord* doc) {
    return GetLineLength(doc->rulerStartX, doc->rulerStartDepth, doc->rulerEndX,
                         doc->rulerEndDepth);
}

// The outline of a drag: the end marks and the inverted band.
void DrawOutline(HDC dc) {
    // The band is drawn with the caller's raster operation, brush and pen, which DragRuler sets up
    // for inversion. With unchanged end points a second call removes the first outline.
    POINT p[4];
    DrawRulerCenterLine(dc);
    if (GetRulerPolygon(p)) Polygon(dc, p, 4);
}

void ModelPointUnderCursor(HWND window, float* x, float* depth) {
    POINT c{};
    GetWindowCursorPos(window, &c);
    float y = 0;
    gModelUpcalls.MouseToModelPoint(c.x, c.y, x, &y, depth, 1, nullptr, 1);
}

// The moved end at least 72 plan points from the other, in its direction.
void KeepMinimumLength(DocumentRecord* doc, int part) {
    // Moving the body is exempt, as it shifts both ends alike. With the fixed end at x 0 and the
    // dragged end at 30 on the same depth, the dragged end goes to 72.
    if ((part != 2 && part != 3) || ModelLength(doc) >= kMinimumLength) return;
    float* movedX = part == 2 ? &doc->rulerStartX : &doc->rulerEndX;
    float* movedZ = part == 2 ? &doc->rulerStartDepth : &doc->rulerEndDepth;
    float otherX = part == 2 ? doc->rulerEndX : doc->rulerStartX;
    float otherZ = part == 2 ? doc->rulerEndDepth : doc->rulerStartDepth;
    float length = 0;
    float angle = GetLineLengthAndAngle(otherX, otherZ, *movedX, *movedZ, &length);
    float dx = 0, dz = 0;
    GetPointFromLengthAndAngle(angle, kMinimumLength, &dx, &dz);
    *movedX = otherX + dx;
    *movedZ = otherZ + dz;
}

}  // namespace

bool GetRulerPolygon(POINT polygon[4]) {
    DocumentRecord* doc = ShownRuler();
    if (!doc || !polygon) return false;
    Polygon4(GeometryOf(doc), polygon);
    return true;
}

bool GetRulerStartHandle(RECT* rect) {
    DocumentRecord* doc = ShownRuler();
    if (!doc || !rect) return false;
    Geometry g = GeometryOf(doc);
    *rect = Grip(g.sx, g.sy, g.a);
    return true;
}

bool GetRulerEndHandle(RECT* rect) {
    DocumentRecord* doc = ShownRuler();
    if (!doc || !rect) return false;
    Geometry g = GeometryOf(doc);
    *rect = Grip(g.ex, g.ey, g.b);
    return true;
}

bool HitTestRuler(const POINT* point, int* part) {
    POINT p[4];
    // Without a shown ruler the caller's part stays untouched; a miss beside the band sets it to
    // 0.
    if (!point || !part || !GetRulerPolygon(p)) return false;
    *part = 0;
    HRGN body = CreatePolygonRgn(p, 4, ALTERNATE);
    if (!body) return false;
    bool inside = PtInRegion(body, point->x, point->y);
    DeleteObject(body);
    if (!inside) return false;
    *part = 1;
    RECT grip;
    // Grips count only where they lie within the band, and the start grip wins where both overlap.
    // The whole square reacts, corners outside the drawn circle included.
    if (GetRulerStartHandle(&grip) && PtInRect(&grip, *point))
        *part = 2;
    else if (GetRulerEndHandle(&grip) && PtInRect(&grip, *point))
        *part = 3;
    return true;
}

void DrawRulerCenterLine(HDC dc) {
    DocumentRecord* doc = ShownRuler();
    if (!dc || !doc) return;
    Geometry g = GeometryOf(doc);
    // This operation with a black pen inverts the pixels, so a second call at the same place
    // removes the marks. Unzoomed, the four marks run from 35 to 25 units off the centre line,
    // outside the band.
    int rop = SetROP2(dc, R2_NOTXORPEN);
    HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
    float outer = ZoomFloat(10) + g.h;
    for (float side : {GEOM_HALF_PI, -GEOM_HALF_PI}) {
        Line(dc, PolarPoint(g.sx, g.sy, g.a + side, outer),
             PolarPoint(g.sx, g.sy, g.a + side, g.h));
        Line(dc, PolarPoint(g.ex, g.ey, g.a + side, outer),
             PolarPoint(g.ex, g.ey, g.a + side, g.h));
    }
    SelectObject(dc, pen);
    SetROP2(dc, rop);
}

void DrawRuler(HDC dc) {
    if (!dc || !ShownRuler()) return;
    DrawRulerCenterLine(dc);
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ brush = SelectObject(dc, yellow);
    HGDIOBJ pen = SelectObject(dc, black);
    POINT p[4];
    if (GetRulerPolygon(p)) Polygon(dc, p, 4);
    // The created brush and pen must leave the DC before they are deleted. The stock ones stay
    // selected for the steps below: the brush fills the grips and the pen draws the ticks.
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(yellow);
    DeleteObject(black);
    RECT grip;
    if (GetRulerStartHandle(&grip)) Ellipse(dc, grip.left, grip.top, grip.right, grip.bottom);
    if (GetRulerEndHandle(&grip)) Ellipse(dc, grip.left, grip.top, grip.right, grip.bottom);
    DrawRulerLength(dc);
    DrawRulerTicks(dc);
    SelectObject(dc, brush);
    SelectObject(dc, pen);
}

void DrawRulerLength(HDC dc) {
    DocumentRecord* doc = ShownRuler();
    if (!dc || !doc) return;
    const DesignSettings* s = doc->settings;
    Geometry g = GeometryOf(doc);
    int mode = SetBkMode(dc, TRANSPARENT);
    COLORREF colour = SetTextColor(dc, RGB(0, 0, 0));
    UINT align = SetTextAlign(dc, TA_BASELINE | TA_CENTER);
    // GDI reads a height of 0 as a default size, hence at least 1.
    int size = std::max(ZoomInt(28), 1);
    double degrees = g.a * kDegreesPerRadian;
    // Text between these angles would stand upside down, so it gets half a turn more: 200 becomes
    // 380 degrees, the same as 20. Exactly 90 and 270 stay as they are.
    bool flipped = degrees > 90.0 && degrees < 270.0;
    double textAngle = flipped ? degrees + 180.0 : degrees;
    float ox, oy;
    // Measured from the origin, this is a bare offset for the midpoint below. It shifts the
    // baseline off the centre line so that the letters straddle it; flipped text needs the
    // opposite side.
    Polar(0, 0, g.a - GEOM_HALF_PI, ZoomFloat(flipped ? -11.0f : 11.0f), &ox, &oy);
    LOGFONTA lf = {};
    lf.lfHeight = -size;
    lf.lfItalic = 1;
    // GDI expects tenths of a degree, rounded here: 45.26 degrees become 453.
    lf.lfEscapement = lf.lfOrientation = static_cast<LONG>(textAngle * 10.0 + 0.5);
    lf.lfPitchAndFamily = 52;
    strcpy(lf.lfFaceName, "Arial");
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    float length = PointsToUnits(ModelLength(doc), s, 0);
    char text[256] = {};
    if (Get(s, DS_UNIT_SYSTEM) == kEnglishUnits)
        FormatLength(length, text, sizeof(text), s, 1);
    else
        snprintf(text, sizeof(text), "%0.2f m", length / InchesPerUnit(UNIT_METERS));
    POINT at = Rounded((g.sx + g.ex) / 2 + ox, (g.sy + g.ey) / 2 + oy);
    TextOutA(dc, at.x, at.y, text, static_cast<int>(strlen(text)));
    if (previous) SelectObject(dc, previous);
    if (font) DeleteObject(font);
    SetTextAlign(dc, align);
    SetTextColor(dc, colour);
    SetBkMode(dc, mode);
}

void DrawRulerTicks(HDC dc) {
    DocumentRecord* doc = ShownRuler();
    if (!dc || !doc) return;
    const DesignSettings* s = doc->settings;
    Geometry g = GeometryOf(doc);
    float screenLength = GetLineLength(g.sx, g.sy, g.ex, g.ey);
    float step = UnitsToPoints(std::min(GetSnapSpacingH(s), GetSnapSpacingV(s)), s, 1);
    // A step under one device unit (a snap spacing of 0) draws no ticks.
    if (!std::isfinite(step) || step < 1.0f || !std::isfinite(screenLength)) return;
    bool longTick = false;
    // Each position is multiplied out from the start, so rounding errors do not add up. With a
    // step of 24 and a length of 100 the ticks fall at 24 and 72 (short) and at 48 and 96 (long);
    // the ends get none.
    for (long k = 1;; ++k, longTick = !longTick) {
        float d = static_cast<float>(k * double(step));
        if (!(d < screenLength)) break;
        float qx, qy;
        Polar(g.sx, g.sy, g.a, d, &qx, &qy);
        float tick = ZoomFloat(longTick ? 14.0f : 7.0f);
        for (float side : {GEOM_HALF_PI, -GEOM_HALF_PI})
            Line(dc, PolarPoint(qx, qy, g.a + side, g.h),
                 PolarPoint(qx, qy, g.a + side, g.h - tick));
    }
}

void DragRuler(HDC dc, HWND window, const POINT*, int part) {
    DocumentRecord* doc = ShownRuler();
    if (!dc || !window || !doc) return;
    DesignSettings* s = doc->settings;
    // Snapping has to precede the copies taken below. Both ends snap, even the one that a grip
    // drag leaves in place.
    if (Get(s, DS_SNAP_TO_GRID)) {
        float y = 0;
        SnapValuesToGrid(s, &doc->rulerStartX, &y, &doc->rulerStartDepth);
        SnapValuesToGrid(s, &doc->rulerEndX, &y, &doc->rulerEndDepth);
    }
    int rop = SetROP2(dc, R2_NOTXORPEN);
    HGDIOBJ brush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    HGDIOBJ pen = SelectObject(dc, GetStockObject(NULL_PEN));
    float m0x = 0, m0z = 0;
    ModelPointUnderCursor(window, &m0x, &m0z);
    // Every step adds the whole movement since the press to these copies, so errors do not pile
    // up. Pressed at x 100 with the cursor now at 130, a start of 50 goes to 80.
    const float start[2] = {doc->rulerStartX, doc->rulerStartDepth};
    const float end[2] = {doc->rulerEndX, doc->rulerEndDepth};
    ShowLengthReadout(0.0f);
    DrawOutline(dc);
    POINT last{};
    GetWindowCursorPos(window, &last);
    while (IsMouseButtonDown()) {
        POINT now{};
        GetWindowCursorPos(window, &now);
        // Without this test the outline would flicker under a resting mouse.
        if (now.x == last.x && now.y == last.y) continue;
        last = now;
        // Erases the old outline, which works only while the end points are still those it was
        // drawn from.
        DrawOutline(dc);
        float mx = 0, mz = 0;
        ModelPointUnderCursor(window, &mx, &mz);
        float dx = mx - m0x, dz = mz - m0z;
        if (part == 1 || part == 2) {
            doc->rulerStartX = start[0] + dx;
            doc->rulerStartDepth = start[1] + dz;
        }
        if (part == 1 || part == 3) {
            doc->rulerEndX = end[0] + dx;
            doc->rulerEndDepth = end[1] + dz;
        }
        DrawOutline(dc);
        ShowLengthReadout(PointsToUnits(ModelLength(doc), s, 0));
    }
    // The last outline has to go while the inverting operation is still set and before
    // KeepMinimumLength can move an end. Until then the outline and readout may show a ruler
    // shorter than the minimum.
    DrawOutline(dc);
    SelectObject(dc, brush);
    SelectObject(dc, pen);
    SetROP2(dc, rop);
    KeepMinimumLength(doc, part);
    InvalidatePlan();
}
