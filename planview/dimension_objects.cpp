// Dimension objects in the plan: the two extension lines, the dimension line,
// an end mark at each end in the object's own style and the measured length,
// horizontal, in a box at its label's place.
#include <cmath>
#include <string>

#include "frame_shared/drawing.h"
#include "frame_shared/frame_state.h"
#include "frame_shared/status_bar.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/settings.h"
#include "model/units.h"
#include "planview/dimension_util.h"
#include "planview/draw_util.h"
#include "planview/planview.h"
#include "shared/gnrlmath.h"

namespace {

// Bits of a dimension link's attributes: the low seven hold the end-mark style, MARK_CIRCLE (64)
// being the highest, so the two flags start at 0x80.
constexpr uint32_t kMarksOutside = 0x80;
constexpr uint32_t kBoxedLabel = 0x100;
constexpr uint32_t kMarkBits = 0x7F;

// The line along p -> q from `from` to `to` beyond p: both ends as
// plan::Polar places them, the angle's cosine and sine taken once.
void AlongLine(HDC dc, float px, float py, float qx, float qy, float from, float to) {
    const double angle = double(plan::Angle(px, py, qx, qy));
    const double c = std::cos(angle), s = -std::sin(angle);
    plan::DeviceLine(dc, px + float(c * from), py + float(s * from), px + float(c * to),
                     py + float(s * to));
}

void ExtensionLine(HDC dc, const plan::ViewPoint& measured, const plan::ViewPoint& end) {
    const float length = GetLineLength(measured.x, measured.y, end.x, end.y);
    // The line leaves a gap of 5 at the measured point and runs 7 past the dimension line: for
    // points 100 apart it goes from 5 to 107. Neither number is multiplied by the zoom.
    AlongLine(dc, measured.x, measured.y, end.x, end.y, 5.0f, length + 7.0f);
}

std::string LengthText(float points, const DesignSettings* s) {
    const float inches = plan::LengthInches(points, s);
    // Both branches start from inches. MetresText converts them itself, while feet and inches are
    // rounded first, so that 11.6 inches show as 1'-0".
    if (!plan::EnglishUnits(s)) return plan::MetresText(inches);
    int32_t feet = 0, in = 0;
    plan::RoundedFeetInches(inches, &feet, &in);
    return plan::FeetInchesText(feet, in);
}

// The width of a label's text and its font's ascent, descent, widest
// character and leading on the measuring DC. Within one walk over the
// design nothing changes the DC's mapping or text spacing, and a cached
// font keeps its handle while no cached object is made or deleted: the
// measures of the last text in the last font are kept for the next label.
struct LabelMeasures {
    int32_t width = 0;
    uint16_t info[4] = {};
};

// The font must already be selected into the measuring DC: the text is measured with whatever is
// selected there, and the handle passed in is only part of the key.
LabelMeasures MeasureLabel(HDC measure, HFONT font, const std::string& text) {
    struct Kept {
        uint64_t walk = 0;
        uint64_t version = 0;
        HDC dc = nullptr;
        HFONT font = nullptr;
        std::string text;
        LabelMeasures measures;
    };
    static Kept kept;
    const uint64_t walk = plan::CacheWalk::Current();
    const uint64_t version = plan::CachedObjectsVersion();
    // The version guards against a handle that was freed and then given to another font. A walk
    // number of 0 neither reads nor fills the record, so such a label is measured each time.
    if (walk && kept.walk == walk && kept.version == version && kept.dc == measure &&
        kept.font == font && kept.text == text) {
        return kept.measures;
    }
    LabelMeasures m;
    m.width = GetTextWidth(measure, text.c_str());
    GetFontInfo(measure, &m.info[0], &m.info[1], &m.info[2], &m.info[3]);
    if (walk) {
        kept.walk = walk;
        kept.version = version;
        kept.dc = measure;
        kept.font = font;
        kept.text = text;
        kept.measures = m;
    }
    return m;
}

// The box is centred on the label, as high as ascent, descent and leading together. FillRect
// leaves out the right and bottom edges, hence the extra 1. With the centre at (100, 50), width 40
// and heights 12, 3 and 1, it is 80, 42, 121, 59 and, grown by 1, 79, 41, 122, 60.
RECT LabelBox(float cx, float cy, int32_t width, const uint16_t info[4]) {
    const float w = float(width) / 2.0f;
    const float h = float(info[0] + info[1] + info[3]) / 2.0f;
    RECT r{plan::Round(cx - w), plan::Round(cy - h), plan::Round(cx + w) + 1,
           plan::Round(cy + h) + 1};
    const int grow = plan::Round(ZoomFloat(1.0f));
    InflateRect(&r, grow, grow);
    return r;
}

}  // namespace

void DrawDimension(HDC dc, ObjectRecord* dimension, uint32_t flags, const DragTransform* drag) {
    DimensionLink* link = GetDimensionLink(dimension);
    if (!dc || !CurrentSettings() || !link) return;
    VertexRecord copies[4];
    const VertexRecord* v = dimension->firstVertex;
    // All four vertices are read before anything is drawn, so a shorter chain leaves no half-drawn
    // dimension. Working on copies keeps a drag preview out of the model.
    for (int i = 0; i < 4; ++i, v = v->next) {
        if (!v) return;
        copies[i] = *v;
    }
    plan::ViewPoint p[4];
    for (int i = 0; i < 4; ++i) {
        ApplyDragPreview(&copies[i], flags, drag);
        const float* pos = copies[i].position;
        p[i] = plan::ToViewWithPerspective(pos[0], pos[1], pos[2]);
    }
    // Vertices 0 and 3 are the measured points, 1 and 2 the ends of the dimension line belonging
    // to them.
    ExtensionLine(dc, p[0], p[1]);
    ExtensionLine(dc, p[3], p[2]);
    if (!(link->attributes & kMarksOutside)) plan::DeviceLine(dc, p[1].x, p[1].y, p[2].x, p[2].y);
    DrawDimensionEndMark(dc, dimension, p[1].x, p[1].y, p[2].x, p[2].y, link->attributes);
    DrawDimensionEndMark(dc, dimension, p[2].x, p[2].y, p[1].x, p[1].y, link->attributes);
    // The text goes last because its filled box has to cover any part of the dimension line that
    // runs behind it.
    DrawDimensionText(dc, link, p[1].x, p[1].y, p[2].x, p[2].y);
}

void DrawDimensionEndMark(HDC dc, ObjectRecord*, float px, float py, float qx, float qy,
                          uint32_t attributes) {
    if (!dc) return;
    const float zoom = ZoomFloat(1.0f);
    float angle = plan::Angle(px, py, qx, qy);
    if (attributes & kMarksOutside) {
        // Marks outside: they face the other way, each behind a leader.
        angle = plan::Angle(qx, qy, px, py);
        float lx, ly;
        // The leader carries the line on past its end, away from the other end; at a zoom of 2 it
        // is 72 long against an arrow of 24.
        plan::Polar(px, py, angle, 36.0f * zoom, &lx, &ly);
        plan::DeviceLine(dc, px, py, lx, ly);
    }
    // Only the hollow arrow uses this brush: on screen its inside is painted white, in a metafile
    // it is left unpainted.
    HGDIOBJ hollow = GetStockObject(gMetafileMode ? NULL_BRUSH : WHITE_BRUSH);
    plan::DrawMark(plan::Target(dc), px, py, angle, attributes & kMarkBits, zoom, hollow);
}

void DrawDimensionText(HDC dc, DimensionLink* link, float p1x, float p1y, float p2x, float p2y) {
    const DesignSettings* s = CurrentSettings();
    if (!gPlanWindow || !s || !dc || !link || !link->label) return;
    const DimensionLabelLink* labelLink = GetDimensionLabelLink(link->label);
    if (!labelLink) return;
    HDC measure = dc;
    if (gMetafileMode) measure = GetDC(gPlanWindow);
    HDC target = plan::Target(dc);
    const float factor = gMetafileMode ? gMetafileScaleX : ZoomFloat(1.0f);
    HFONT font = plan::MakeScaledFont(labelLink->font, factor);
    if (font && target) {
        HGDIOBJ oldDraw = SelectObject(target, font);
        // When one DC both measures and draws, the selection above serves for both.
        HGDIOBJ oldMeasure = measure != target ? SelectObject(measure, font) : nullptr;
        // The ends come in zoomed, so they are unzoomed first to keep the zoom out of the measured
        // length. They are the previewed ends, so the text follows a drag.
        const float length =
            GetLineLength(UnzoomFloat(p1x), UnzoomFloat(p1y), UnzoomFloat(p2x), UnzoomFloat(p2y));
        const std::string text = LengthText(length, s);
        const LabelMeasures measures = MeasureLabel(measure, font, text);
        const int32_t width = measures.width;
        const uint16_t* info = measures.info;
        float cx = 0.0f, cy = 0.0f;
        GetObjectCenter(link->label, &cx, &cy);
        const RECT box = LabelBox(cx, cy, width, info);
        if (gMetafileMode) {
            MetafileFillRect(float(box.left), float(box.top), float(box.right), float(box.bottom));
            if (link->attributes & kBoxedLabel) {
                MetafileFrameRect(float(box.left), float(box.top), float(box.right),
                                  float(box.bottom));
            }
        } else {
            FillRect(dc, &box, plan::CachedBrush(plan::Background(s)));
            if (link->attributes & kBoxedLabel) DrawRectOutline(dc, &box);
        }
        const float xOffset = gMetafileMode ? gMetafileScaleX : 1.0f;
        const int x = plan::Round(cx - float(width) / 2.0f) + int(xOffset);
        // The bottom of the text block less the descent is the baseline: with cy 50 and heights
        // 12, 3 and 1 that is 58 - 3 = 55.
        const int y = plan::Round(cy + float(info[0] + info[1] + info[3]) / 2.0f) - info[1];
        MoveToEx(target, x, y, nullptr);
        const COLORREF previous =
            SetTextColor(target, gMetafileMode ? RGB(0, 0, 0) : plan::Foreground(s));
        DrawString(dc, text.c_str());
        SetTextColor(target, previous);
        if (oldMeasure) SelectObject(measure, oldMeasure);
        if (oldDraw) SelectObject(target, oldDraw);
    }
    // Only a DC taken with GetDC above is given back, and this stands outside the font check so
    // that it happens without a font too.
    if (measure != dc && measure) ReleaseDC(gPlanWindow, measure);
}

void MetafileFillRect(float left, float top, float right, float bottom) {
    if (!gMetafileMode || !gMetafileDC) return;
    const RECT r{plan::Round(left * gMetafileScaleX), plan::Round(top * gMetafileScaleY),
                 plan::Round(right * gMetafileScaleX), plan::Round(bottom * gMetafileScaleY)};
    FillRect(gMetafileDC, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

// The corners are passed on unscaled, whereas MetafileFillRect multiplies them itself. The last
// line returns to the first corner to close the frame.
void MetafileFrameRect(float left, float top, float right, float bottom) {
    if (!gMetafileMode || !gMetafileDC) return;
    const float x0 = left, y0 = top, x1 = right, y1 = bottom;
    MetafileMoveTo(x0, y0);
    MetafileLineTo(x1, y0);
    MetafileLineTo(x1, y1);
    MetafileLineTo(x0, y1);
    MetafileLineTo(x0, y0);
}
