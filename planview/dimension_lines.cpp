// Dimension lines: extension lines, a dimension line with end marks and a
// length label between two measured points, offset from a reference line.
// On them rest the automatic dimensions of wall spans and deck sides (a
// chain from opening to opening with the openings' sizes beside it) and the
// live dimensions the tools show while they follow the mouse.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frame_shared/drawing.h"
#include "frame_shared/frame_state.h"
#include "frame_shared/status_bar.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/outlines.h"
#include "model/projection.h"
#include "model/settings.h"
#include "model/units.h"
#include "planview/dimension_util.h"
#include "planview/draw_util.h"
#include "planview/planview.h"
#include "shared/gnrlmath.h"
#include "shared/rounding.h"

// Turns pairs of measured plan points into lines and texts in the view: the points are projected
// first, the distances from the reference line are laid off in the view, and Device scales the
// result for a metafile. DrawSpanChain feeds DrawDimensionLine piece by piece, which ends in
// DrawDimensionLabel for fixed dimensions or DrawTrackingLabel for live ones. The chain reads back
// the rounded feet and inches to work out its last piece. This toggle is shared by the labels and
// decides which way an exact half inch goes, so a chain sets it to 1 before its first label and
// again after its pieces.
uint8_t gDimRoundToggle = 1;

using plan::Polar;

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr int kLabelAlign = TA_BASELINE | TA_CENTER;

// A point or vector in view coordinates, before Device applies the metafile scale.
struct View2 {
    float x;
    float y;
};

// A plan segment (x, depth) at elevation 0 projected into the view.
void ProjectPair(const float a[2], const float b[2], View2* pa, View2* pb) {
    // ProjectSegment takes its coordinates by pointer and leaves the projected ones there, so it
    // works on copies and the caller's plan points stay as they were.
    float x0 = a[0], y0 = 0.0f, z0 = a[1], x1 = b[0], y1 = 0.0f, z1 = b[1];
    ProjectSegment(&x0, &y0, &z0, &x1, &y1, &z1, gScaledView);
    *pa = {x0, y0};
    *pb = {x1, y1};
}

View2 Offset(View2 p, float angle, float length) {
    View2 out{};
    Polar(p.x, p.y, angle, length, &out.x, &out.y);
    return out;
}

void Line(HDC dc, View2 a, View2 b) {
    plan::DeviceLine(dc, a.x, a.y, b.x, b.y);
}

// The last step before GDI: in metafile mode x and y have their own scales, so box corners and
// text positions are worked out in view units first and scaled here.
POINT Device(View2 p) {
    if (gMetafileMode) return plan::RoundPoint(p.x * gMetafileScaleX, p.y * gMetafileScaleY);
    return plan::RoundPoint(p.x, p.y);
}

// The direction of a label from D0 to D1: its angle, the degrees of the text
// and whether it is turned over to read left to right.
struct LabelAngle {
    // The true direction in radians, never turned over; the box vectors are built from it.
    float alpha;
    // The rotation for the font, which can differ from alpha by half a turn and by the metafile
    // nudge.
    float degrees;
    bool flipped;
};

LabelAngle AngleOf(View2 d0, View2 d1, bool metafileNudge) {
    LabelAngle a{};
    a.alpha =
        plan::Angle(UnzoomFloat(d0.x), UnzoomFloat(d0.y), UnzoomFloat(d1.x), UnzoomFloat(d1.y));
    a.degrees = a.alpha * plan::DEG_PER_RAD;
    // Text is turned over in the half circle above 90 and up to 270 degrees. A line at 90 keeps
    // 90; one at 180 gets 360 and is flagged, so that the baseline can be moved to the other side
    // of the line.
    a.flipped = a.degrees > 90.0f && a.degrees <= 270.0f;
    if (a.flipped) a.degrees += 180.0f;
    if (metafileNudge && gMetafileMode) {
        // In metafile mode an angle whose whole part is a multiple of 90 is moved off it by a
        // tenth of a degree, so 0 becomes 0.1. The range goes up to 450 because turning over 270
        // gives that.
        const int whole = TruncToI32(a.degrees);
        if (whole % 90 == 0 && whole >= 0 && whole <= 450) a.degrees += 0.1f;
    }
    return a;
}

// The DC on which texts are measured: the plan window's in metafile mode.
class MeasuringDC {
public:
    explicit MeasuringDC(HDC dc) : dc_(dc) {
        if (gMetafileMode && gPlanWindow) {
            dc_ = GetDC(gPlanWindow);
            // Set only when this object fetched the DC itself; a DC passed in by the caller is not
            // released here.
            released_ = true;
        }
    }
    ~MeasuringDC() {
        if (released_ && dc_) ReleaseDC(gPlanWindow, dc_);
    }
    MeasuringDC(const MeasuringDC&) = delete;
    MeasuringDC& operator=(const MeasuringDC&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
    bool released_ = false;
};

// The label font (from the plan's cache) selected into the drawing and the
// measuring DC for one label, then deselected.
class LabelFont {
public:
    // The font belongs to the cache and is only selected, not deleted. When both DCs are the same
    // it is selected once, so the destructor has a single old font to put back. A null font
    // selects nothing and ok() tells the caller to give up.
    LabelFont(HDC draw, HDC measure, HFONT font) : draw_(draw), measure_(measure), font_(font) {
        if (!font_) return;
        if (draw_) oldDraw_ = SelectObject(draw_, font_);
        if (measure_ && measure_ != draw_) oldMeasure_ = SelectObject(measure_, font_);
    }
    ~LabelFont() {
        if (oldMeasure_) SelectObject(measure_, oldMeasure_);
        if (oldDraw_) SelectObject(draw_, oldDraw_);
    }
    LabelFont(const LabelFont&) = delete;
    LabelFont& operator=(const LabelFont&) = delete;
    bool ok() const { return font_ != nullptr; }

private:
    HDC draw_;
    HDC measure_;
    HFONT font_;
    HGDIOBJ oldDraw_ = nullptr;
    HGDIOBJ oldMeasure_ = nullptr;
};

// The half width and half height vectors of a label's box.
void LabelVectors(HDC measure, const std::string& text, float alpha, View2* u, View2* v) {
    // The 4 added pixels leave 2 free at each end of the text: a text 60 wide gets a half width
    // vector of 32. The font must already be selected in the measuring DC.
    const float width = float(GetTextWidth(measure, text.c_str()) + 4);
    uint16_t ascent = 0, descent = 0, maxWidth = 0, leading = 0;
    GetFontInfo(measure, &ascent, &descent, &maxWidth, &leading);
    *u = Offset({0, 0}, alpha, width / 2.0f);
    *v = Offset({0, 0}, alpha + kHalfPi, float(ascent) / 2.0f);
}

// A label centred on M along its angle, over a box in the background colour.
void DrawBoxedLabel(HDC dc, HDC measure, View2 m, const LabelAngle& angle,
                    const std::string& text) {
    const DesignSettings* s = CurrentSettings();
    HDC target = plan::Target(dc);
    if (!target) return;
    View2 u, v;
    LabelVectors(measure, text, angle.alpha, &u, &v);
    // The corners are the middle plus or minus both half vectors, listed in order round the box so
    // that the polygon does not cross itself. A rotated label gets a rotated box.
    POINT box[4] = {
        Device({m.x + u.x - v.x, m.y + u.y - v.y}), Device({m.x - u.x - v.x, m.y - u.y - v.y}),
        Device({m.x - u.x + v.x, m.y - u.y + v.y}), Device({m.x + u.x + v.x, m.y + u.y + v.y})};
    {
        // Without a pen the box has no outline and only blanks out the dimension line behind the
        // text.
        plan::ScopedObject pen(target, GetStockObject(NULL_PEN), false);
        HGDIOBJ brush =
            gMetafileMode ? GetStockObject(WHITE_BRUSH) : plan::CachedBrush(plan::Background(s));
        plan::ScopedObject fill(target, brush, false);
        Polygon(target, box, 4);
    }
    SetBkMode(target, TRANSPARENT);
    SetTextAlign(target, kLabelAlign);
    const COLORREF previous =
        SetTextColor(target, gMetafileMode ? RGB(0, 0, 0) : plan::Foreground(s));
    // The text is aligned on its baseline, so its anchor lies half an ascent from the middle to
    // centre the glyphs. For a turned-over label the text's up direction is opposite while v still
    // follows alpha, hence the other sign.
    const View2 at = angle.flipped ? View2{m.x + v.x, m.y + v.y} : View2{m.x - v.x, m.y - v.y};
    const POINT p = Device(at);
    TextOutA(target, p.x, p.y, text.c_str(), int(text.size()));
    SetTextColor(target, previous);
}

// The font factor of fixed dimension labels: they grow with the zoom on screen and with the
// horizontal scale in a metafile.
float LabelHeightFactor() {
    return gMetafileMode ? gMetafileScaleX : ZoomFloat(1.0f);
}

// ---- Chains of one span -----------------------------------------------------------

// The openings of a host whose record starts at A, by their distance from A
// (equal distances in the order of the child chain).
std::vector<ObjectRecord*> SortedOpenings(ObjectRecord* host, const VertexRecord* a, int16_t kind,
                                          const ObjectRecord* excluded) {
    std::vector<ObjectRecord*> out;
    for (ObjectRecord* c = host->firstChild; c; c = c->next) {
        const OpeningInfo* info = GetOpeningInfo(c);
        // A host with several sides keeps all its openings in one child chain; the start vertex
        // picks those of this span. Kind 0 accepts any kind, and a null exclusion leaves none out.
        if (c == excluded || !info || info->hostA != a) continue;
        if (kind != 0 && c->kind != kind) continue;
        out.push_back(c);
    }
    // The comparison uses the opening info without a check because the loop above kept only
    // children that have it.
    std::stable_sort(out.begin(), out.end(), [](ObjectRecord* x, ObjectRecord* y) {
        return GetOpeningInfo(x)->centerFromA < GetOpeningInfo(y)->centerFromA;
    });
    return out;
}

// What a span shows: the lengths along it, and the size texts beside its openings.
struct SpanFlags {
    bool dimensions;
    bool callouts;
};

// Draws one span as pieces running from A to the centre of each opening in turn and then to B. The
// pieces lie at offset 5 on the given side, the opening sizes on the other side. A span without
// openings gets one dimension over its whole length.
void DrawSpanChain(HDC dc, ObjectRecord* host, VertexRecord* a, VertexRecord* b, uint8_t side,
                   int16_t kind, SpanFlags flags) {
    const DesignSettings* s = CurrentSettings();
    const float A[2] = {a->position[0], a->position[2]};
    const float B[2] = {b->position[0], b->position[2]};
    std::vector<ObjectRecord*> openings = SortedOpenings(host, a, kind, nullptr);
    int32_t feet = 0, inches = 0;
    if (openings.empty()) {
        gDimRoundToggle = 1;
        if (flags.dimensions) {
            DrawDimensionLine(dc, A, B, A, B, side, 5.0f, 0, &feet, &inches, 0, 0, 5.0f);
        }
        return;
    }
    float length = 0.0f;
    const float theta = GetLineLengthAndAngle(A[0], A[1], B[0], B[1], &length);
    gDimRoundToggle = 1;
    // S is the start of the next piece and moves to each opening's centre after that piece is
    // drawn.
    float S[2] = {A[0], A[1]};
    int32_t sumFeet = 0, sumInches = 0;
    for (ObjectRecord* o : openings) {
        const OpeningInfo* info = GetOpeningInfo(o);
        float Q[2];
        Polar(A[0], A[1], theta, info->centerFromA, &Q[0], &Q[1]);
        if (flags.dimensions) {
            // DrawDimensionLine may return without writing the two values, and in metric units the
            // label leaves them alone; zero makes such a piece add nothing to the sums.
            feet = inches = 0;
            DrawDimensionLine(dc, A, B, S, Q, side, 5.0f, 0, &feet, &inches, 0, 0, 5.0f);
            sumFeet = SaturatingAddI32(sumFeet, feet);
            sumInches = SaturatingAddI32(sumInches, inches);
        }
        if (flags.callouts) DrawOpeningCallout(dc, info, A, B, Q, side ? 0 : 1, 5.0f);
        S[0] = Q[0], S[1] = Q[1];
    }
    if (flags.dimensions) {
        uint8_t given = 0;
        if (plan::EnglishUnits(s)) {
            // The last piece makes the chain add up to the whole span.
            const float total = float(sumInches) + 12.0f * float(sumFeet);
            // The remainder is taken from the labels already shown, not from the true distance.
            // For pieces of 30.4, 30.4 and 39.2 inches in a span of 100, the labels give 30 and
            // 30, so the last is given 40, or 3 feet 4, although alone it would round to 39.
            plan::RoundedFeetInches(plan::LengthInches(length, s) - total, &feet, &inches);
            given = 1;
        }
        DrawDimensionLine(dc, A, B, S, B, side, 5.0f, 0, &feet, &inches, given, 0, 5.0f);
    }
    gDimRoundToggle = 1;
    // With two openings or more a second line further out gives the whole span. With one opening
    // or none it is left out.
    if (openings.size() >= 2 && flags.dimensions) {
        DrawDimensionLine(dc, A, B, A, B, side, 25.0f, 0, &feet, &inches, 0, 0, 5.0f);
    }
}

// The feet and inches, or metres, of a callout value in the design's unit.
std::string CalloutValue(float units, const DesignSettings* s) {
    const float inches = UnitsToInches(units, s);
    if (!plan::EnglishUnits(s)) return plan::MetresText(inches);
    int32_t feet = 0, in = 0;
    plan::RoundedFeetInches(inches, &feet, &in);
    return plan::FeetInchesText(feet, in);
}

}  // namespace

// Draws the extension lines, then the dimension line between them with its marks and label. The
// reference line a-b sets only the direction of the offset, so the pieces of a chain line up even
// when p0 and p1 run the other way. A nonzero single leaves out the extension line and end mark at
// p1.
void DrawDimensionLine(HDC dc, const float a[2], const float b[2], const float p0[2],
                       const float p1[2], uint8_t side, float offset, uint8_t tracking,
                       int32_t* feet, int32_t* inches, uint8_t useGiven, uint8_t single,
                       float gap) {
    const DesignSettings* s = CurrentSettings();
    if (!s || !dc || !feet || !inches || !a || !b || !p0 || !p1) return;
    // The design's setting turns off fixed dimensions only; live ones show regardless.
    if (!tracking && !GetSettingU8(s, DS_AUTO_DIMENSIONS)) return;
    const float delta = side ? kHalfPi : -kHalfPi;
    View2 ra, rb, m0, m1;
    ProjectPair(a, b, &ra, &rb);
    ProjectPair(p0, p1, &m0, &m1);
    const float theta = plan::Angle(ra.x, ra.y, rb.x, rb.y);
    // Where the extension lines begin. A fixed dimension starts at gap, near the wall: with gap 5
    // and offset 25 its lines run from 8 to 47 and the dimension line lies at 40. A live one
    // starts from its own offset, here at 28, and ignores gap.
    const float d = tracking ? offset : gap;
    const float across = theta + delta;
    Line(dc, Offset(m0, across, ZoomFloat(d + 3.0f)),
         Offset(m0, across, ZoomFloat(offset + 22.0f)));
    if (!single) {
        Line(dc, Offset(m1, across, ZoomFloat(d + 3.0f)),
             Offset(m1, across, ZoomFloat(offset + 22.0f)));
    }
    const View2 d0 = Offset(m0, across, ZoomFloat(offset + 15.0f));
    const View2 d1 = Offset(m1, across, ZoomFloat(offset + 15.0f));
    const float e0[2] = {d0.x, d0.y}, e1[2] = {d1.x, d1.y};
    // The live label draws the dimension line itself, in two parts round its text, so no line or
    // end marks are drawn here and feet and inches are not written.
    if (tracking) {
        DrawTrackingLabel(dc, e0, e1);
        return;
    }
    Line(dc, d0, d1);
    DrawEndMark(dc, d0.x, d0.y, d1.x, d1.y, plan::MARK_SLASH, 0);
    if (!single) DrawEndMark(dc, d1.x, d1.y, d0.x, d0.y, plan::MARK_SLASH, 0);
    DrawDimensionLabel(dc, e0, e1, p0, p1, feet, inches, useGiven);
}

// The mark sits at the first point and is turned towards the second, so a line's two ends are
// marked by calling this twice with the points swapped.
void DrawEndMark(HDC dc, float px, float py, float qx, float qy, uint32_t style, uint8_t unzoomed) {
    const float angle = plan::Angle(px, py, qx, qy);
    const float factor = unzoomed ? 1.0f : ZoomFloat(1.0f);
    plan::DrawMark(plan::Target(dc), px, py, angle, style, factor, GetStockObject(WHITE_BRUSH));
}

// Feet and inches are output unless useGiven is set; then they are input and replace the measured
// length in the text. In metric units they are neither read nor written.
void DrawDimensionLabel(HDC dc, const float d0[2], const float d1[2], const float p0[2],
                        const float p1[2], int32_t* feet, int32_t* inches, uint8_t useGiven) {
    const DesignSettings* s = CurrentSettings();
    if (!gPlanWindow || !s || !dc || !feet || !inches) return;
    // Declared before the font, so it is destroyed after it: the old font is back in the measuring
    // DC before that DC is released.
    MeasuringDC measure(dc);
    const View2 a{d0[0], d0[1]}, b{d1[0], d1[1]};
    const LabelAngle angle = AngleOf(a, b, true);
    LabelFont font(plan::Target(dc), measure.get(),
                   plan::MakeLabelFont(gDimensionFont, angle.degrees, LabelHeightFactor()));
    if (!font.ok()) return;
    // The length comes from the plan points, not from the projected ends, so projection and zoom
    // do not change the number shown.
    const float length = GetLineLength(p0[0], p0[1], p1[0], p1[1]);
    std::string text;
    if (plan::EnglishUnits(s)) {
        const float f = plan::LengthInches(length, s) / 12.0f;
        int32_t ft = TruncToI32(f);
        const float x = plan::InchesBeyondFeet(f, ft);
        int32_t in = TruncToI32(x);
        // A rest from 0.49 to 0.51 counts as a half, to allow for float error. With the toggle at
        // 1, two pieces of 31.5 inches show as 2 feet 8 and then 2 feet 7, and their sum stays 63.
        const float rest = x - float(in);
        if (rest > 0.51f) {
            in += 1;
        } else if (rest >= 0.49f) {
            // Exact halves round up and down in turn along a chain.
            if (gDimRoundToggle == 0) {
                gDimRoundToggle = 1;
            } else {
                in += 1;
                gDimRoundToggle = 0;
            }
        }
        // Rounding up can reach a full foot: 11.7 inches become 12, which is carried over as one
        // foot and 0 inches.
        if (in == 12) ft = SaturatingAddI32(ft, 1), in = 0;
        if (useGiven) {
            ft = *feet, in = *inches;
        } else {
            *feet = ft, *inches = in;
        }
        text = plan::FeetInchesText(ft, in);
    } else {
        text = plan::MetresText(plan::LengthInches(length, s));
    }
    const View2 m{(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f};
    DrawBoxedLabel(dc, measure.get(), m, angle, text);
}

// Draws the live dimension line with its label in the middle. Nothing is blanked behind the text,
// so the line is left open there instead, and the glyphs are filled as a path.
void DrawTrackingLabel(HDC dc, const float d0[2], const float d1[2]) {
    const DesignSettings* s = CurrentSettings();
    if (!gPlanWindow || !s || !dc || !d0 || !d1) return;
    const View2 a{d0[0], d0[1]}, b{d1[0], d1[1]};
    const LabelAngle angle = AngleOf(a, b, false);
    LOGFONTA base{};
    base.lfHeight = -14;
    base.lfWeight = 700;
    base.lfItalic = 1;
    base.lfPitchAndFamily = 0x34;
    lstrcpynA(base.lfFaceName, "Arial", LF_FACESIZE);
    HDC target = plan::Target(dc);
    // Factor 1 keeps the live text the same size at each zoom, unlike the fixed labels.
    LabelFont font(target, target, plan::MakeLabelFont(base, angle.degrees, 1.0f));
    if (!font.ok()) return;
    // Here the length is taken from the projected ends with the zoom removed, as no plan points
    // are passed in.
    const float length =
        GetLineLength(UnzoomFloat(a.x), UnzoomFloat(a.y), UnzoomFloat(b.x), UnzoomFloat(b.y));
    std::string text;
    if (plan::EnglishUnits(s)) {
        int32_t ft = 0, in = 0;
        plan::RoundedFeetInches(plan::LengthInches(length, s), &ft, &in);
        text = plan::FeetInchesText(ft, in);
    } else {
        text = plan::MetresText(plan::LengthInches(length, s));
    }
    View2 u, v;
    LabelVectors(target, text, angle.alpha, &u, &v);
    const View2 m{(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f};
    // Each part of the line stops at the near edge of the label, half the padded text width from
    // the middle.
    Line(dc, a, {m.x - u.x, m.y - u.y});
    Line(dc, b, {m.x + u.x, m.y + u.y});
    // An opaque background would add the character cells to the path, and filling it would give
    // blocks instead of letters.
    SetBkMode(target, TRANSPARENT);
    SetTextAlign(target, kLabelAlign);
    SetROP2(target, R2_COPYPEN);
    const View2 at = angle.flipped ? View2{m.x + v.x, m.y + v.y} : View2{m.x - v.x, m.y - v.y};
    const POINT p = Device(at);
    // Between BeginPath and EndPath the text is not painted; GDI only records its outlines for
    // FillPath.
    BeginPath(target);
    TextOutA(target, p.x, p.y, text.c_str(), int(text.size()));
    EndPath(target);
    // The glyphs invert what lies under them; the tools keep drawing in the
    // mode this leaves.
    SetROP2(target, R2_NOT);
    // In the inverting mode the brush colour does not matter, but FillPath needs a real brush to
    // paint with.
    HGDIOBJ previous = SelectObject(target, GetStockObject(BLACK_BRUSH));
    FillPath(target);
    if (previous) SelectObject(target, previous);
}

// Writes width x height beside the opening at p, turned along the span a-b. It draws nothing when
// the design's callouts are off.
void DrawOpeningCallout(HDC dc, const OpeningInfo* info, const float a[2], const float b[2],
                        const float p[2], uint8_t side, float offset) {
    const DesignSettings* s = CurrentSettings();
    if (!s || !gPlanWindow || !info || !dc || !a || !b || !p) return;
    if (!GetSettingU8(s, DS_CALLOUTS)) return;
    View2 ra, rb;
    ProjectPair(a, b, &ra, &rb);
    const float theta = plan::Angle(ra.x, ra.y, rb.x, rb.y);
    const plan::ViewPoint pv = plan::ToView(p[0], 0.0f, p[1]);
    const View2 m =
        Offset({pv.x, pv.y}, theta + (side ? kHalfPi : -kHalfPi), ZoomFloat(offset + 15.0f));
    // Doors and deck steps have no deduction at the bottom; other kinds lose 2 units there.
    const float lower = (info->kind == OBJ_DOOR || info->kind == OBJ_DECK_STEPS) ? 0.0f : 2.0f;
    // The trim comes off both sides but only once from the height. With trim 2, a door of 40 by 82
    // units shows 36 by 80; another kind of 40 by 50 shows 36 by 46.
    const float width = PointsToUnits(info->width, s, 0) - 2.0f * info->trimWidth;
    const float height = PointsToUnits(info->height, s, 0) - (lower + info->trimWidth);
    const std::string text = CalloutValue(width, s) + " x " + CalloutValue(height, s);
    MeasuringDC measure(dc);
    const LabelAngle angle = AngleOf(ra, rb, true);
    LabelFont font(plan::Target(dc), measure.get(),
                   plan::MakeLabelFont(gDimensionFont, angle.degrees, LabelHeightFactor()));
    if (!font.ok()) return;
    DrawBoxedLabel(dc, measure.get(), m, angle, text);
}

void DrawWallSegmentDimensions(HDC dc, ObjectRecord* wall, VertexRecord* a, VertexRecord* b,
                               uint8_t side) {
    if (!dc || !wall || !a || !b || !CurrentSettings()) return;
    // The flags on the start vertex can hide the dimensions or the callouts of this one side; the
    // design's settings still apply on top of them.
    const SpanFlags flags{(a->sideFlags & SIDE_NO_AUTO_DIMENSION) == 0,
                          (a->sideFlags & SIDE_NO_CALLOUTS) == 0};
    DrawSpanChain(dc, wall, a, b, side, 0, flags);
}

void DrawDeckSideDimensions(HDC dc, ObjectRecord* deck, VertexRecord* a, VertexRecord* b,
                            uint8_t side) {
    DesignSettings* s = CurrentSettings();
    if (!dc || !deck || !a || !b || !s) return;
    // Deck dimensions and step callouts always show.
    const uint8_t dimensions = GetSettingU8(s, DS_AUTO_DIMENSIONS);
    const uint8_t callouts = GetSettingU8(s, DS_CALLOUTS);
    SetSettingU8(s, DS_AUTO_DIMENSIONS, 1);
    SetSettingU8(s, DS_CALLOUTS, 1);
    DrawSpanChain(dc, deck, a, b, side, OBJ_DECK_STEPS, SpanFlags{true, true});
    SetSettingU8(s, DS_AUTO_DIMENSIONS, dimensions);
    SetSettingU8(s, DS_CALLOUTS, callouts);
}

void DrawDeckDimensions(HDC dc, ObjectRecord* deck) {
    if (!dc || !deck || !CurrentSettings()) return;
    VertexRecord* first = deck->firstVertex;
    if (!first || !first->next) return;
    // A deck of two points has no interior, so its single side uses 1; with more points the value
    // follows from the interior side.
    const uint8_t side = first->next->next ? (GetInteriorSide(deck) == -1 ? 1 : 0) : 1;
    VertexRecord* last = first;
    for (VertexRecord* v = first; v->next; v = v->next) {
        DrawDeckSideDimensions(dc, deck, v, v->next, side);
        last = v->next;
    }
    // The loop ends at the last vertex, so the side back to the first one is drawn only for a
    // closed deck.
    if (deck->closed) DrawDeckSideDimensions(dc, deck, last, first, side);
}

// Fills the band that follows the mouse and puts a live dimension beside it. Both height
// parameters are ignored, as the band is drawn at elevation 0.
void DrawRubberBandDimension(HDC dc, float x0, float, float z0, float x1, float, float z1,
                             float thickness) {
    if (!dc || !CurrentSettings()) return;
    const float theta = plan::Angle(x0, z0, x1, z1);
    const float back = plan::Angle(x1, z1, x0, z0);
    const float h = thickness / 2.0f;
    float c[4][2];
    // The reverse direction swaps left and right, so back minus a quarter turn is the same side as
    // theta plus one. The corners thus go round the band; a thickness of 6 puts them 3 units from
    // the centre line.
    Polar(x0, z0, theta + kHalfPi, h, &c[0][0], &c[0][1]);
    Polar(x1, z1, back - kHalfPi, h, &c[1][0], &c[1][1]);
    Polar(x1, z1, back + kHalfPi, h, &c[2][0], &c[2][1]);
    Polar(x0, z0, theta - kHalfPi, h, &c[3][0], &c[3][1]);
    POINT band[4];
    for (int i = 0; i < 4; ++i) {
        const plan::ViewPoint p = plan::ToViewWithPerspective(c[i][0], 0.0f, c[i][1]);
        band[i] = Device({p.x, p.y});
    }
    HDC target = plan::Target(dc);
    {
        plan::ScopedObject brush(target, GetStockObject(BLACK_BRUSH), false);
        plan::ScopedObject pen(target, GetStockObject(NULL_PEN), false);
        Polygon(target, band, 4);
    }
    gDimRoundToggle = 1;
    const float p0[2] = {x0, z0}, p1[2] = {x1, z1};
    int32_t feet = 0, inches = 0;
    DrawDimensionLine(dc, p0, p1, p0, p1, 1, 5.0f, 1, &feet, &inches, 0, 0, 5.0f);
}

// Shows the distances from the mouse point t to its nearest neighbours on the span, which are
// openings or, failing those, the span's ends. The dragged opening is left out, or it would be
// measured against itself.
void DrawTrackingDimension(HDC dc, ObjectRecord* host, VertexRecord* a, VertexRecord* b,
                           uint8_t side, const float t[2], ObjectRecord* dragged) {
    if (!dc || !host || !a || !b || !t || !CurrentSettings()) return;
    HGDIOBJ previous = SelectObject(plan::Target(dc), GetStockObject(BLACK_PEN));
    const std::vector<ObjectRecord*> others = SortedOpenings(host, a, 0, dragged);
    float offset = 25.0f;
    // The live line goes outside the fixed ones. With two openings or more, counting the dragged
    // one, the fixed total at offset 25 has extension lines that reach 47, and offset 45 starts at
    // 48. Otherwise the chain at offset 5 reaches 27 and offset 25 starts at 28.
    if (others.size() > 1 || (dragged && !others.empty())) offset = 45.0f;
    const float A[2] = {a->position[0], a->position[2]};
    const float B[2] = {b->position[0], b->position[2]};
    const float theta = plan::Angle(A[0], A[1], B[0], B[1]);
    const float toT = GetLineLength(A[0], A[1], t[0], t[1]);
    float S[2] = {A[0], A[1]};
    const ObjectRecord* beyond = nullptr;
    for (const ObjectRecord* o : others) {
        const float distance = GetOpeningInfo(o)->centerFromA;
        // The openings are sorted, so the first one at or past t ends the search and S holds the
        // last one before it. With openings at 40 and 90 and t at 60, the labels show 20 and 30.
        if (distance >= toT) {
            beyond = o;
            break;
        }
        Polar(A[0], A[1], theta, distance, &S[0], &S[1]);
    }
    int32_t feet = 0, inches = 0;
    DrawDimensionLine(dc, A, B, S, t, side, offset, 1, &feet, &inches, 0, 0, 5.0f);
    float Q[2] = {B[0], B[1]};
    if (beyond) Polar(A[0], A[1], theta, GetOpeningInfo(beyond)->centerFromA, &Q[0], &Q[1]);
    // The first call has already drawn the extension line at t. Single leaves it out here, since
    // drawing it again in an inverting mode would wipe it out.
    DrawDimensionLine(dc, A, B, Q, t, side, offset, 1, &feet, &inches, 0, 1, 5.0f);
    gDimRoundToggle = 1;
    if (previous) SelectObject(plan::Target(dc), previous);
}
