// Marquee selection: a press on nothing with the Pointer, Rotate or resize
// tool draws a dotted band that follows the mouse and, at the release,
// selects what lies wholly inside it.
#include <cmath>

#include "model/document.h"
#include "model/hit_tests.h"
#include "model/operations.h"
#include "model/projection.h"
#include "model/settings.h"
#include "planview/planview.h"
#include "shared/rounding.h"
#include "tools/tools.h"
#include "tools/tools_internal.h"
#include "resources/command_ids.h"

namespace {

uint32_t gMarqueeView = 0;  // the view at the marquee's press

bool InsideDrawingRange(float v) {
    return v > -30000.0f && v < 30000.0f;
}

void DrawBand(HDC dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y0);
    LineTo(dc, x1, y1);
    LineTo(dc, x0, y1);
    LineTo(dc, x0, y0);
}

// In the top view the band joins the model points of the press and of the
// pointer, and the readout shows its size.
void DrawTopViewBand(HDC dc, float x, float y, float z) {
    float ax = gAnchorPoint[0], ay = gAnchorPoint[1], az = gAnchorPoint[2];
    float cx = x, cy = y, cz = z;
    ProjectSegment(&ax, &ay, &az, &cx, &cy, &cz, gScaledView);
    if (InsideDrawingRange(ax) && InsideDrawingRange(ay) && InsideDrawingRange(cx) &&
        InsideDrawingRange(cy)) {
        DrawBand(dc, RoundToI16(ax), RoundToI16(ay), RoundToI16(cx), RoundToI16(cy));
    }
    ShowAreaReadout(std::fabs(gAnchorPoint[0] - x), std::fabs(gAnchorPoint[2] - z));
}

void DrawMarquee(int32_t px, int32_t py, float x, float y, float z) {
    HWND plan = gPlanWindow;
    HDC dc = plan ? GetDC(plan) : nullptr;
    if (!dc) return;
    const int oldMode = SetROP2(dc, R2_NOTXORPEN);
    HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = pen ? SelectObject(dc, pen) : nullptr;
    if (gMarqueeView == CMD_PLAN_OF_WORKING_FLOOR) {
        DrawTopViewBand(dc, x, y, z);
    } else {
        DrawBand(dc, gPressPoint.x, gPressPoint.y, px, py);
    }
    if (oldPen) SelectObject(dc, oldPen);
    if (pen) DeleteObject(pen);
    SetROP2(dc, oldMode);
    ReleaseDC(plan, dc);
}

// The text dialogs read the common text properties of the selection from the
// settings.
void GatherTextProperties(DocumentRecord* doc) {
    TextProperties block = {};
    InitTextProperties(doc->settings, &block);
    StoreTextProperties(doc->settings, &block);
    DoObjectCommandOnLayers(doc->firstLayer, true, OP_TEXT_PROPERTIES, ToOpParam(doc->settings));
}

void SelectInBand(DocumentRecord* doc, int32_t px, int32_t py) {
    if (!doc || !doc->settings || !doc->firstLayer) return;
    const uint8_t mode = (gToolModifiers & TOOLMOD_SHIFT) ? SELECT_TOGGLE : SELECT_ON;
    RECT band;
    SetRectFromPoints(gPressPoint.x, gPressPoint.y, px + 1, py + 1, &band);
    SelectInRect(doc->firstLayer, &band, mode, true);
    GatherTextProperties(doc);
}

}  // namespace

void TrackMarqueeSelect(int32_t px, int32_t py, float x, float y, float z, uint16_t phase) {
    if (phase == TOOL_PHASE_DOWN) {
        ShowAreaReadout(0.0f, 0.0f);
        gMarqueeView = GetCurrentViewCommand();
    }
    DrawMarquee(px, py, x, y, z);
    if (phase != TOOL_PHASE_UP) return;
    SelectInBand(gCurrentDocument, px, py);
    gMouseCaptured = 0;
    ReleaseCapture();
    ShowAreaReadout(0.0f, 0.0f);
}
