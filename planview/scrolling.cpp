// Scrolling, zoom and view presets. Two mechanisms move the plan: the
// window origin of the plan's private DC (set by re-centring, zooming and
// presetting a view) and the view origin of the projection (shifted by the
// scroll bars and the Pan tool, which scroll the window's contents). This
// file keeps the scroll bars consistent with both, identifies the current
// view and places the working floor for elevation views.
#include <algorithm>
#include <cmath>

#include "model/document.h"
#include "model/operations.h"
#include "model/projection.h"
#include "model/settings.h"
#include "model/units.h"
#include "planview/planview.h"
#include "planview/planview_internal.h"
#include "frame_shared/drawing.h"
#include "frame_shared/frame_state.h"
#include "frame_shared/status_bar.h"
#include "resources/command_ids.h"
#include "shared/rounding.h"

namespace {

// A zoomed lot edge as a whole plan coordinate.
int32_t Zoomed(float v) {
    return RoundToI16(ZoomFloat(v));
}

// An angle as the views compare it: rounded to a whole number of degrees,
// taken as an unsigned 16-bit value.
uint16_t WholeDegrees(float angle) {
    return static_cast<uint16_t>(RoundToI32(angle));
}

POINT WindowOrigin(HDC dc) {
    POINT o{};
    GetWindowOrgEx(dc, &o);
    return o;
}

}  // namespace

void UpdateScrollBars(HWND horizontal, HWND vertical) {
    DesignSettings* s = CurrentSettings();
    if (!horizontal || !vertical || !gPlanWindow || !s) return;
    HDC dc = GetDC(gPlanWindow);
    if (!dc) return;
    POINT o = WindowOrigin(dc);
    RECT window;
    GetWindowRect(gPlanWindow, &window);
    int32_t ww = (window.right - window.left) - 2, wh = (window.bottom - window.top) - 2;
    float lot[4];
    GetLotRect(s, lot);
    // Extents and ranges in 32 bits; the bars take them as 16-bit values.
    int32_t ex = (Zoomed(lot[3]) - Zoomed(lot[1])) * 2;
    int32_t ey = (Zoomed(lot[2]) - Zoomed(lot[0])) * 2;
    int32_t rx = std::max(ex - ww, 0), ry = std::max(ey - wh, 0);
    int32_t width = window.right - window.left, height = window.bottom - window.top;
    if (width > ex + 2) o.x = -(width / 2);
    if (height > ey + 2) o.y = -(height / 2);
    int16_t px = rx ? RoundToI16(o.x - ZoomFloat(2 * lot[1])) : 0;
    int16_t py = ry ? RoundToI16(o.y - ZoomFloat(2 * lot[0])) : 0;
    SetScrollRange(horizontal, SB_CTL, 0, RoundToI16(rx), FALSE);
    SetScrollRange(vertical, SB_CTL, 0, RoundToI16(ry), FALSE);
    SetScrollPos(horizontal, SB_CTL, px, TRUE);
    SetScrollPos(vertical, SB_CTL, py, TRUE);
    SetWindowOrg(dc, static_cast<int16_t>(o.x), static_cast<int16_t>(o.y));
    ReleaseDC(gPlanWindow, dc);
}

void ScrollPlan(HWND bar, HWND window, int axis, int16_t offset, int32_t, uint8_t update) {
    if (offset == 0 || !bar || !window) return;
    ScrollBarStep(bar, window, axis, offset);
    if (update) UpdateWindow(window);
}

void ScrollToPoint(HWND plan, DesignSettings* s, int32_t x, int32_t y, uint8_t centre) {
    if (!plan || !s) return;
    int32_t zx = ZoomInt(x), zy = ZoomInt(y);
    RECT client;
    GetClientRect(plan, &client);
    if (centre && (zx || zy)) {
        zx -= client.right / 2;
        zy -= client.bottom / 2;
    }
    float lot[4];
    GetLotRect(s, lot);
    zx = std::clamp(zx, Zoomed(lot[1]), Zoomed(lot[3]));
    zy = std::clamp(zy, Zoomed(lot[0]), Zoomed(lot[2]));
    HDC dc = GetDC(plan);
    SetWindowOrg(dc, static_cast<int16_t>(zx), static_cast<int16_t>(zy));
    ReleaseDC(plan, dc);
    InvalidateRect(plan, nullptr, TRUE);
    if (gCurrentDocument)
        UpdateScrollBars(gCurrentDocument->hScrollBar, gCurrentDocument->vScrollBar);
}

void ZoomAtPoint(DesignSettings* s, int32_t x, int32_t y, uint8_t centre) {
    DocumentRecord* doc = gCurrentDocument;
    if (!s || !doc) return;
    ScrollToPoint(gPlanWindow, s, x, y, centre);
    float zoom = GetPlanZoom(s);
    // Text is edited in place only at a zoom of about 1.
    if (zoom < 0.95f || zoom > 1.05f)
        DoObjectCommandOnLayers(doc->firstLayer, false, OP_TEXT_WINDOWS_OFF, 0);
    else if (gCurrentTool == TOOL_TEXT)
        DoObjectCommandOnLayers(doc->firstLayer, false, OP_TEXT_WINDOWS_ON, 0);
    if (doc->readoutPane) InvalidateRect(doc->readoutPane, nullptr, FALSE);
}

void ResetPlanView() {
    DocumentRecord* doc = gCurrentDocument;
    DesignSettings* s = CurrentSettings();
    if (!doc || !gPlanWindow || !s) return;
    float lot[4];
    GetLotRect(s, lot);
    SetSettingF32(s, DS_X_GUIDE, lot[3]);
    SetSettingF32(s, DS_DEPTH_GUIDE, lot[0]);
    gViewOriginX = 0.0f;
    gViewOriginZ = 0.0f;
    ResetViewHeight();
    RECT client;
    GetClientRect(gPlanWindow, &client);
    int x = static_cast<int>(((lot[3] - lot[1]) - client.right) / 2 + lot[1]);
    int y = static_cast<int>(((lot[2] - lot[0]) - client.bottom) / 2 + lot[0]);
    HDC dc = GetDC(gPlanWindow);
    SetWindowOrg(dc, static_cast<int16_t>(x), static_cast<int16_t>(y));
    ReleaseDC(gPlanWindow, dc);
    if (doc->hScrollBar && doc->vScrollBar) UpdateScrollBars(doc->hScrollBar, doc->vScrollBar);
    InvalidateRect(gPlanWindow, nullptr, TRUE);
}

namespace {

bool HoldsObjects(const LayerRecord* layer) {
    return layer && layer->firstObject;
}

// The view height that puts the middle of a floor at the view's origin.
float FloorMiddle(const LayerRecord* floor, const DesignSettings* s) {
    return -InchesToPoints(floor->floorHeight, s) / 2.0f -
           InchesToPoints(GetFloorElevation(floor), s);
}

}  // namespace

void ResetViewHeight() {
    DocumentRecord* doc = gCurrentDocument;
    DesignSettings* s = CurrentSettings();
    if (!doc || !gPlanWindow || !doc->workingLayer || !s) return;
    LayerRecord* working = doc->workingLayer;
    if (gViewScale == 1.0f) {
        LayerRecord* third = FindLayerByName(LAYER_THIRD_FLOOR);
        LayerRecord* second = FindLayerByName(LAYER_SECOND_FLOOR);
        if (third && (third->working || HoldsObjects(third)) && second)
            gViewOriginY = FloorMiddle(second, s);
        else if (third && !third->working && !HoldsObjects(third))
            gViewOriginY = FloorMiddle(working, s);
    } else {
        gViewOriginY = FloorMiddle(working, s);
    }
    SetSettingF32(s, DS_ELEVATION_GUIDE, -InchesToPoints(GetFloorElevation(working), s));
}

uint32_t SetTopView(uint8_t* changed) {
    if (changed) *changed = 0;
    DesignSettings* s = CurrentSettings();
    if (!s) return 0;
    gScaledView = 0;
    bool already = WholeDegrees(gViewTiltAngle) == 90 && WholeDegrees(gViewTurnAngle) == 0;
    if (!already && changed) *changed = 1;
    SetSettingU16(s, DS_VIEW_ORIENTATION, 2);
    gViewTiltAngle = 90.0f;
    gViewTurnAngle = 0.0f;
    return CMD_PLAN_OF_WORKING_FLOOR;
}

uint32_t GetCurrentViewCommand() {
    if (!CurrentSettings()) return 0;
    uint16_t tilt = WholeDegrees(gViewTiltAngle), turn = WholeDegrees(gViewTurnAngle);
    if (!gScaledView) {
        if (tilt == 90 && turn == 0) return CMD_PLAN_OF_WORKING_FLOOR;
        if (tilt == 0 && turn == 270) return CMD_CAMERA_LEFT;
        if (tilt == 0 && turn == 90) return CMD_CAMERA_RIGHT;
        if (tilt == 0 && turn == 0) return CMD_CAMERA_FRONT;
        if (tilt == 0 && turn == 180) return CMD_CAMERA_BACK;
        return CMD_UNSCALED_VIEW;
    }
    if (gViewScale == 1.0f) return CMD_SCALED_VIEW_1;
    if (gViewScale == 6.0f) return CMD_SCALED_VIEW_6;
    return 0;
}
