// The line sink: every straight piece of the plan that starts from model
// coordinates is projected here and goes to the screen, to the DXF export or
// to the metafile DC; the 2D line routines of the metafile and of the plan
// window's own DC.
#include <cstring>

#include "files/files.h"
#include "model/projection.h"
#include "model/units.h"
#include "planview/draw_util.h"
#include "planview/planview.h"
#include "shared/rounding.h"

using plan::InsideLimits;
using plan::Round;

void DrawModelLine(HDC dc, float x0, float y0, float z0, float x1, float y1, float z1,
                   uint8_t zoom) {
    if (gMetafileMode) {
        MetafileDrawModelLine(x0, y0, z0, x1, y1, z1);
        return;
    }
    if (!dc) return;
    if (zoom) {
        x0 = ZoomFloat(x0), y0 = ZoomFloat(y0), z0 = ZoomFloat(z0);
        x1 = ZoomFloat(x1), y1 = ZoomFloat(y1), z1 = ZoomFloat(z1);
    }
    ProjectSegment(&x0, &y0, &z0, &x1, &y1, &z1, gScaledView);
    if (!InsideLimits(x0, y0, x1, y1)) return;
    if (gExportDXF2D) {
        ExportLine(x0, y0, x1, y1, gExportMode, gExportFile);
    } else if (gExportDXF3D) {
        ExportLine3D(x0, y0, z0, x1, y1, z1, gExportMode, gExportFile);
    } else {
        MoveToEx(dc, Round(x0), Round(y0), nullptr);
        LineTo(dc, Round(x1), Round(y1));
    }
}

namespace plan {
namespace {

// Whether separate segments and one polyline paint the same pixels on the
// DC: the segments are copied in one colour, so that pixels drawn twice or
// in another order come out the same, and the pen is one pixel wide and
// solid, so that no dash pattern runs on across segments and no joins form.
bool CopiesOnTheDC(HDC dc) {
    if (!dc || gMetafileMode || gExportDXF2D || gExportDXF3D) return false;
    return GetROP2(dc) == R2_COPYPEN && GetMapMode(dc) == MM_TEXT;
}

bool ThinSolid(HGDIOBJ pen) {
    LOGPEN desc{};
    if (GetObjectA(pen, int(sizeof desc), &desc) != int(sizeof desc)) return false;
    return desc.lopnStyle == PS_SOLID && desc.lopnWidth.x <= 1;
}

bool RunsAsPolyline(HDC dc) {
    if (!CopiesOnTheDC(dc)) return false;
    // The pen selected, found by selecting another one for a moment.
    HGDIOBJ current = SelectObject(dc, GetStockObject(NULL_PEN));
    if (!current) return false;
    SelectObject(dc, current);
    return ThinSolid(current);
}

}  // namespace

ModelChain::ModelChain(HDC dc, PenLook pen)
    : dc_(dc),
      zoom_(CurrentPlanZoom()),
      perspective_(gScaledView),
      batches_(pen == PenLook::Unknown ? RunsAsPolyline(dc)
                                       : pen == PenLook::ThinSolid && CopiesOnTheDC(dc)) {}

ModelChain::~ModelChain() {
    Flush();
}

void ModelChain::Flush() {
    if (runCount_ >= 2) {
        Polyline(dc_, run_, runCount_);
        MoveToEx(dc_, run_[runCount_ - 1].x, run_[runCount_ - 1].y, nullptr);
    }
    runCount_ = 0;
}

[[gnu::always_inline]] inline void ModelChain::Place(const float p[3], Point* out) const {
    // The projection depends on the model point alone while the chain
    // lives: the same bits give the same view point.
    if (started_) {
        if (std::memcmp(p, last_.model, sizeof last_.model) == 0) {
            *out = last_;
            return;
        }
        if (std::memcmp(p, first_.model, sizeof first_.model) == 0) {
            *out = first_;
            return;
        }
    }
    for (int i = 0; i < 3; ++i) out->model[i] = out->view[i] = p[i];
    out->plain =
        ProjectUnclippedPoint(&out->view[0], &out->view[1], &out->view[2], zoom_, perspective_);
    out->x = Round(out->view[0]);
    out->y = Round(out->view[1]);
}

void ModelChain::Move(const float p[3]) {
    Point next;
    Place(p, &next);
    const bool goesOn = runCount_ > 0 && next.plain && run_[runCount_ - 1].x == next.x &&
                        run_[runCount_ - 1].y == next.y;
    if (!goesOn) Flush();
    if (!started_) first_ = next;
    last_ = next;
    started_ = true;
}

namespace {
RowChain* gRowChain = nullptr;
}  // namespace

RowChain::RowChain(HDC dc, PenLook pen) : chain_(dc, pen), dc_(dc), outer_(gRowChain) {
    gRowChain = this;
}

RowChain::~RowChain() {
    gRowChain = outer_;
}

ModelChain* RowChain::On(HDC dc) {
    return gRowChain && gRowChain->dc_ == dc ? &gRowChain->chain_ : nullptr;
}

void ModelChain::To(const float p[3]) {
    Point next;
    Place(p, &next);
    if (!started_) first_ = next;
    if (started_) {
        const Point& a = last_;
        const bool direct =
            dc_ && a.plain && next.plain && !gMetafileMode && !gExportDXF2D && !gExportDXF3D;
        const bool drawn = direct && InsideLimits(a.view[0], a.view[1], next.view[0], next.view[1]);
        if (drawn && batches_) {
            if (runCount_ == kRun) Flush();
            if (runCount_ == 0) run_[runCount_++] = POINT{a.x, a.y};
            run_[runCount_++] = POINT{next.x, next.y};
        } else {
            Flush();
            if (!direct) {
                DrawModelLine(dc_, a.model[0], a.model[1], a.model[2], next.model[0], next.model[1],
                              next.model[2], 0);
            } else if (drawn) {
                MoveToEx(dc_, a.x, a.y, nullptr);
                LineTo(dc_, next.x, next.y);
            }
        }
    }
    last_ = next;
    started_ = true;
}

}  // namespace plan

void MetafileDrawModelLine(float x0, float y0, float z0, float x1, float y1, float z1) {
    if (!gMetafileMode || !gMetafileDC) return;
    ProjectSegment(&x0, &y0, &z0, &x1, &y1, &z1, gScaledView);
    x0 *= gMetafileScaleX, x1 *= gMetafileScaleX;
    y0 *= gMetafileScaleY, y1 *= gMetafileScaleY;
    if (!InsideLimits(x0, y0, x1, y1)) return;
    MoveToEx(gMetafileDC, Round(x0), Round(y0), nullptr);
    LineTo(gMetafileDC, Round(x1), Round(y1));
}

void MetafileMoveTo(float x, float y) {
    if (!gMetafileMode || !gMetafileDC) return;
    MoveToEx(gMetafileDC, Round(x * gMetafileScaleX), Round(y * gMetafileScaleY), nullptr);
}

void MetafileLineTo(float x, float y) {
    if (!gMetafileMode || !gMetafileDC) return;
    LineTo(gMetafileDC, Round(x * gMetafileScaleX), Round(y * gMetafileScaleY));
}

void MetafileDrawLine(float x0, float y0, float x1, float y1) {
    MetafileMoveTo(x0, y0);
    MetafileLineTo(x1, y1);
}

void PlanDrawLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t zoom) {
    if (!gPlanWindow) return;
    HDC dc = GetDC(gPlanWindow);
    if (!dc) return;
    int32_t a = x0, b = y0, c = x1, d = y1;
    if (zoom) a = ZoomInt(a), b = ZoomInt(b), c = ZoomInt(c), d = ZoomInt(d);
    MoveToEx(dc, a, b, nullptr);
    LineTo(dc, c, d);
    ReleaseDC(gPlanWindow, dc);
}
