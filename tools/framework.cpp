// The tool framework: the three mouse phases of one gesture with the R2_NOT
// protocol on the plan's own DC, and the dispatcher that hands
// each phase to the current tool's tracking function.
#include <windows.h>

#include "model/selection.h"
#include "model/settings.h"
#include "palettes/palettes.h"
#include "planview/planview.h"
#include "tools/tools.h"
#include "tools/tools_internal.h"

uint16_t gPreviousTool = 0;
uint16_t gStairMode = 1;
uint16_t gRailingMode = 1;

uint8_t gToolConversionPhase = 0;

namespace {

// Sets a raster operation on the plan's own DC and gives the one in force,
// 0 when there is no DC. The DC is private to the plan window, so the mode
// stays in force when a tool asks for the DC again.
int SetPlanDrawMode(int mode) {
    HWND plan = gPlanWindow;
    HDC dc = plan ? GetDC(plan) : nullptr;
    if (!dc) return 0;
    const int old = SetROP2(dc, mode);
    ReleaseDC(plan, dc);
    return old;
}

// R2_NOT for the time of one dispatch; the old mode comes back.
class InvertedInk {
public:
    InvertedInk() : old_(SetPlanDrawMode(R2_NOT)) {}
    ~InvertedInk() {
        if (old_) SetPlanDrawMode(old_);
    }
    InvertedInk(const InvertedInk&) = delete;
    InvertedInk& operator=(const InvertedInk&) = delete;

private:
    int old_;
};

void SetPoint(float to[3], const float from[3]) {
    for (int i = 0; i < 3; ++i) to[i] = from[i];
}

// The model point of a plan point in a phase of the gesture: snapped,
// unzoomed, and kept in the lot when the press hit no object.
void GestureModelPoint(int32_t x, int32_t y, const float* reference, float out[3], uint8_t phase) {
    gToolConversionPhase = phase;
    MouseToModelPoint(x, y, &out[0], &out[1], &out[2], 1, &gMouseDownHit, 1);
    gToolConversionPhase = 0;
    if (!gMouseDownHit.object) ClampPointToLot(reference ? reference : out, out);
}

bool MouseButtonHeld() {
    return GetAsyncKeyState(VK_LBUTTON) < 0 || GetAsyncKeyState(VK_RBUTTON) < 0;
}

// Keeps the plan's message traffic going during a drag: a mouse move at the
// cursor's place.
void PostCursorMove(int32_t x, int32_t y) {
    HWND plan = gPlanWindow;
    if (!plan || !AutoScrollPlan(plan, x, y)) return;
    POINT cursor = {};
    GetCursorPos(&cursor);
    ScreenToClient(plan, &cursor);
    PostMessageA(plan, WM_MOUSEMOVE, 0, MAKELPARAM(cursor.x, cursor.y));
}

// A Pointer press on a box handle of an object selected as a whole resizes it.
bool PressResizes(uint16_t tool) {
    const ObjectRecord* hit = gMouseDownHit.object;
    return hit && gMouseDownHit.handleHit && tool == TOOL_POINTER &&
           !UsesVertexSelection(tool, hit) && hit->kind != OBJ_PLANT;
}

void EndCapture(uint16_t phase) {
    if (phase != TOOL_PHASE_UP) return;
    gMouseCaptured = 0;
    ReleaseCapture();
}

void DispatchStair(int32_t x, int32_t y, float mx, float my, float mz, uint16_t phase) {
    if (gStairMode == 1) {
        TrackStraightStairTool(x, y, mx, my, mz, phase);
    } else if (gStairMode == 2) {
        TrackCurvedStairTool(x, y, mx, my, mz, phase);
    } else {
        EndCapture(phase);
    }
}

void DispatchRailing(int32_t x, int32_t y, float mx, float my, float mz, uint16_t phase) {
    if (gRailingMode == 1) {
        TrackStraightRailingTool(x, y, mx, my, mz, phase);
    } else if (gRailingMode == 2) {
        TrackCurvedRailingTool(x, y, mx, my, mz, phase);
    } else {
        EndCapture(phase);
    }
}

void DispatchViewpoint(int32_t x, int32_t y, float mx, float my, float mz, uint16_t phase) {
    const bool finished = TrackViewpointTool(x, y, mx, my, mz, phase);
    if (phase != TOOL_PHASE_UP || !finished) return;
    gCurrentTool = gPreviousTool;
    if (gPlanWindow) {
        SetClassLongPtrA(gPlanWindow, GCLP_HCURSOR,
                         reinterpret_cast<LONG_PTR>(LoadCursorA(nullptr, IDC_ARROW)));
    }
}

// The drawing tools that take the plan point with the model point.
bool DispatchDrawingTool(uint16_t tool, int32_t x, int32_t y, float mx, float my, float mz,
                         uint16_t phase) {
    switch (tool) {
        case TOOL_WALL: TrackWallTool(x, y, mx, my, mz, phase); return true;
        case TOOL_ROOF: TrackRoofTool(x, y, mx, my, mz, phase); return true;
        case TOOL_STAIR: DispatchStair(x, y, mx, my, mz, phase); return true;
        case TOOL_RAILING: DispatchRailing(x, y, mx, my, mz, phase); return true;
        case TOOL_FLOORING: TrackFlooringTool(x, y, mx, my, mz, phase); return true;
        case TOOL_PATHWAY: TrackPathwayTool(x, y, mx, my, mz, phase); return true;
        case TOOL_FILL_REGION: TrackFillRegionTool(x, y, mx, my, mz, phase); return true;
        case TOOL_EDGING: TrackEdgingTool(x, y, mx, my, mz, phase); return true;
        case TOOL_FENCE: TrackFenceTool(x, y, mx, my, mz, phase); return true;
        case TOOL_TOPOGRAPHY: TrackTopographyTool(x, y, mx, my, mz, phase); return true;
        case TOOL_DECK: TrackDeckTool(x, y, mx, my, mz, phase); return true;
        case TOOL_CAD_RECTANGLE: TrackCadRectangleTool(x, y, mx, my, mz, phase); return true;
        case TOOL_CAD_OVAL: TrackCadOvalTool(x, y, mx, my, mz, phase); return true;
        case TOOL_CAD_LINE: TrackCadLineTool(x, y, mx, my, mz, phase); return true;
        case TOOL_CAD_POLYGON:
        case TOOL_CAD_SPLINE: TrackCadPolygonTool(x, y, mx, my, mz, phase); return true;
        case TOOL_CAD_ARC:
        case TOOL_CAD_CENTER_ARC: TrackCadArcTool(x, y, mx, my, mz, phase, tool); return true;
        case TOOL_CAD_MULTIGON: TrackCadMultigonTool(x, y, mx, my, mz, phase); return true;
        default: return false;
    }
}

}  // namespace

void ToolMouseDown(int32_t x, int32_t y) {
    gPressPoint = {x, y};
    UpdateShiftState();
    if (GetAsyncKeyState(VK_CONTROL) < 0) {
        gToolModifiers |= TOOLMOD_CTRL;
    } else {
        gToolModifiers &= uint16_t(~TOOLMOD_CTRL);
    }
    InvertedInk ink;
    float p[3] = {0.0f, 0.0f, 0.0f};
    GestureModelPoint(x, y, nullptr, p, TOOL_PHASE_DOWN);
    SetPoint(gAnchorPoint, p);
    SetPoint(gDragRecord.start, p);
    SetPoint(gDragRecord.current, p);
    RecordUndoPress();
    DispatchToolAction(x, y, p[0], p[1], p[2], TOOL_PHASE_DOWN);
}

void ToolMouseDrag(int32_t newX, int32_t newY, int32_t oldX, int32_t oldY, int32_t, int32_t) {
    float o[3] = {gDragRecord.current[0], gDragRecord.current[1], gDragRecord.current[2]};
    float n[3] = {o[0], o[1], o[2]};
    GestureModelPoint(oldX, oldY, gAnchorPoint, o, TOOL_PHASE_DRAG);
    GestureModelPoint(newX, newY, gAnchorPoint, n, TOOL_PHASE_DRAG);
    if (newX == oldX && newY == oldY && !ShiftKeyChanged()) return;
    {
        InvertedInk ink;
        SetPoint(gDragRecord.current, o);
        DispatchToolAction(oldX, oldY, o[0], o[1], o[2], TOOL_PHASE_DRAG);
    }
    if (MouseButtonHeld()) PostCursorMove(newX, newY);
    InvertedInk ink;
    UpdateShiftState();
    SetPoint(gDragRecord.current, n);
    DispatchToolAction(newX, newY, n[0], n[1], n[2], TOOL_PHASE_DRAG);
}

void ToolMouseUp(int32_t, int32_t, int32_t lastX, int32_t lastY, int32_t, int32_t) {
    gReleaseDevicePoint = {lastX, lastY};
    gSavedDrawMode = R2_COPYPEN;
    if (const int old = SetPlanDrawMode(R2_NOT)) gSavedDrawMode = uint16_t(old);
    float r[3] = {gDragRecord.current[0], gDragRecord.current[1], gDragRecord.current[2]};
    GestureModelPoint(lastX, lastY, gAnchorPoint, r, TOOL_PHASE_UP);
    SetPoint(gReleasePoint, r);
    SetPoint(gDragRecord.current, r);
    DispatchToolAction(lastX, lastY, r[0], r[1], r[2], TOOL_PHASE_UP);
    SetPlanDrawMode(gSavedDrawMode);
}

namespace {

// The Wall tool comes back after a gesture it handed to the Pointer, whatever
// the Pointer's press reached.
void EndWallToolSuspension(uint16_t phase) {
    if (phase != TOOL_PHASE_UP || !gWallToolSuspended) return;
    gCurrentTool = TOOL_WALL;
    gWallToolSuspended = 0;
}

void DispatchTracking(int32_t x, int32_t y, float mx, float my, float mz, uint16_t phase) {
    DocumentRecord* doc = gCurrentDocument;
    if (doc) {
        if (!doc->settings) return;
        SetSettingU32(doc->settings, DS_MODIFIED, 1);
    }
    if (gCurrentTool == TOOL_NONE) return;
    uint16_t tool = gCurrentTool == TOOL_CAD ? gCadSubTool : gCurrentTool;
    if (PressResizes(tool)) {
        tool = TOOL_RESIZE;
        if (doc) doc->undoCode = UNDO_RESIZE;
    }
    const bool onObject = gMouseDownHit.hit != 0;
    switch (tool) {
        case TOOL_POINTER:
            if (onObject) {
                TrackPointerTool(mx, my, mz, phase);
            } else {
                TrackMarqueeSelect(x, y, mx, my, mz, phase);
            }
            return;
        case TOOL_ROTATE:
            if (onObject) {
                TrackRotateTool(mx, my, mz, phase);
            } else {
                TrackMarqueeSelect(x, y, mx, my, mz, phase);
            }
            return;
        case TOOL_RESIZE:
            if (onObject) {
                TrackResizeTool(mx, my, phase);
            } else {
                TrackMarqueeSelect(x, y, mx, my, mz, phase);
            }
            return;
        case TOOL_DIMENSION: TrackDimensionTool(mx, my, mz, phase); return;
        case TOOL_TEXT: TrackTextTool(mx, my, mz, phase); return;
        case TOOL_VIEWPOINT: DispatchViewpoint(x, y, mx, my, mz, phase); return;
        case TOOL_DOOR: TrackDoorTool(mx, my, mz, phase); return;
        case TOOL_WINDOW: TrackWindowTool(mx, my, mz, phase); return;
        case TOOL_GATE: TrackGateTool(mx, my, mz, phase); return;
        default:
            if (!DispatchDrawingTool(tool, x, y, mx, my, mz, phase)) EndCapture(phase);
            return;
    }
}

}  // namespace

void DispatchToolAction(int32_t x, int32_t y, float mx, float my, float mz, uint16_t phase) {
    DispatchTracking(x, y, mx, my, mz, phase);
    EndWallToolSuspension(phase);
}
