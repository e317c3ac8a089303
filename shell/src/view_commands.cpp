// The View and Window commands and the internal view requests.
#include <cmath>
#include <cstdio>

#include "dialogs/dialogs.h"
#include "files/files.h"
#include "model/document.h"
#include "model/projection.h"
#include "model/settings.h"
#include "model/units.h"
#include "palettes/palettes.h"
#include "planview/planview.h"
#include "resources/command_ids.h"
#include "shared/gnrlmath.h"
#include "shell/shell.h"
#include "shell/src/commands.h"
#include "shell/tool_windows.h"
#include "view3d/view3d.h"

namespace {

using R = CommandResult;

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

// This changes the cursor of the window class, so it applies to other windows of the same class
// too.
void SetCursorOf(HWND window, HCURSOR cursor) {
    if (window && cursor)
        SetClassLongPtrA(window, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(cursor));
}

// RDW_UPDATENOW has the window painted before this returns. FinalRender and Shadows depend on
// that, because they raise their render flags only around this call.
void Repaint3DView() {
    if (gRenderWindow)
        RedrawWindow(gRenderWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void WalkSky(DesignSettings* s) {
    UpdateSkyTexCoords(Get(s, DS_WALK_X), gEyeHeight, -Get(s, DS_WALK_DEPTH));
    if (gSkyFollowsView) SetSkyTexCoords(s);
}

// The fly-around camera on its sphere of gFlyDistance about the design.
void FlySky(DesignSettings* s) {
    float horizontal = 0, height = 0, x = 0, depth = 0;
    // Elevation comes first: it splits the camera distance into a horizontal radius and a height.
    // The azimuth then splits that radius, not the full distance, into x and depth.
    GetPointFromLengthAndAngle(Get(s, DS_FLY_ELEVATION) * kDegreesToRadians, gFlyDistance,
                               &horizontal, &height);
    GetPointFromLengthAndAngle(Get(s, DS_FLY_AZIMUTH) * kDegreesToRadians, horizontal, &x, &depth);
    UpdateSkyTexCoords(x, -height, -depth);
    if (gSkyFollowsView) SetSkyTexCoords(s);
}

// Method 1 is walking; any other value is handled as flying. The setting is stored before the sky
// update and the repaint, so that the immediate paint already finds the new method.
R ViewingMethod(DesignSettings* s, int16_t method) {
    Show3DWindow();
    SetCursorOf(gPlanWindow, LoadCursorA(nullptr, IDC_ARROW));
    SetCursorOf(gRenderWindow, method == 1 ? gFootCursor : gChopper1Cursor);
    Set(s, DS_VIEWING_METHOD, method);
    if (method == 1)
        WalkSky(s);
    else
        FlySky(s);
    Repaint3DView();
    return R::Done;
}

R Reset3DView(DesignSettings* s) {
    if (Show3DWindow()) Repaint3DView();
    // Any method other than 2 is reset as walking, and only the active method's camera is touched;
    // the other keeps its position.
    if (Get(s, DS_VIEWING_METHOD) != 2) {
        float lot[4];
        GetLotRect(s, lot);
        Set(s, DS_WALK_HEADING, 0.0f);
        Set(s, DS_WALK_X, 0.0f);
        // The start point lies 125 inside the lot's bottom edge: a bottom of 600 gives a depth of
        // 475.
        Set(s, DS_WALK_DEPTH, lot[2] - 125.0f);
        SetEyeFromWorkingFloor();
        // WalkSky reads the position back from the settings, so it has to follow the calls that
        // store it.
        WalkSky(s);
    } else {
        Set(s, DS_FLY_ELEVATION, 20.0f);
        Set(s, DS_FLY_AZIMUTH, 330.0f);
        // The distance is a global, unlike the two angles, which belong to the design's settings.
        // FlySky reads all three, so they are set first.
        gFlyDistance = 1500.0f;
        FlySky(s);
    }
    RedrawPlan();
    return R::DoneModified;
}

// Puts the walking camera 125 inside the named edge of the lot, with the other coordinate left at
// 0. For a lot of top -600, left -400, bottom 600, right 400, the left preset gives x -275 and
// depth 0, the front preset x 0 and depth 475.
R CameraPreset(DesignSettings* s, uint16_t id) {
    float lot[4];
    GetLotRect(s, lot);  // top, left, bottom, right
    float heading = 0, x = 0, depth = 0;
    switch (id) {
        case CMD_CAMERA_LEFT: heading = 270, x = lot[1] + 125; break;
        case CMD_CAMERA_RIGHT: heading = 90, x = lot[3] - 125; break;
        case CMD_CAMERA_FRONT: heading = 0, depth = lot[2] - 125; break;
        default: heading = 180, depth = lot[0] + 125; break;
    }
    // The presets are walking positions, so a design in fly-around mode is switched to walking,
    // with the cursor to match.
    Set(s, DS_VIEWING_METHOD, 1);
    SetCursorOf(gRenderWindow, gFootCursor);
    Set(s, DS_WALK_HEADING, heading);
    Set(s, DS_WALK_X, x);
    Set(s, DS_WALK_DEPTH, depth);
    SetEyeFromWorkingFloor();
    WalkSky(s);
    RedrawPlan();
    return R::Done;
}

// Each step adds 5 degrees to both angles: step 0 gives 28 for flying and 35 for walking, step 2
// gives 38 and 45. Only globals change, so this works without an open design.
R FieldOfView(uint16_t id) {
    int step = id - CMD_FIELD_OF_VIEW_FIRST;
    gFlyFieldOfView = 28.0f + 5.0f * step;
    gWalkFieldOfView = 35.0f + 5.0f * step;
    gFieldOfViewCommand = id;
    return R::Done;
}

R FinalRender(DesignSettings* s) {
    if (!gRenderWindow || !gOrbiskWindow) return R::Done;
    // The stored quality is zero only during the render and is put back below. A return added in
    // between would leave the design with 0.
    uint32_t kept = Get(s, DS_FINAL_QUALITY);
    Set(s, DS_FINAL_QUALITY, 0);
    Show3DWindow();
    // The flags have to be up while Repaint3DView paints and down again afterwards, so that later
    // ordinary paints do not run with them.
    gRenderFromPaint = 1;
    gFinalQuality = 1;
    Repaint3DView();
    gRenderFromPaint = 0;
    gFinalQuality = 0;
    Set(s, DS_FINAL_QUALITY, kept);
    return R::DoneModified;
}

R Shadows(DesignSettings* s) {
    Set(s, DS_SHADOWS, Get(s, DS_SHADOWS) ? 0 : 1);
    if (gSelectedToolButton)
        RedrawWindow(gSelectedToolButton, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // Raised just for the one synchronous paint, as in FinalRender, but without gFinalQuality.
    gRenderFromPaint = 1;
    Repaint3DView();
    gRenderFromPaint = 0;
    return R::DoneModified;
}

R PlanOfWorkingFloor(DesignSettings* s) {
    ResetToPointerTool(1);
    Set(s, DS_VIEW_ORIENTATION, 2);
    gViewTiltAngle = 90.0f;
    gViewTurnAngle = 0.0f;
    gViewScale = 1.0f;
    gScaledView = 0;
    ResetPlanView();
    // The zoom is chosen after the orientation and angles are set and the view is reset, so it is
    // worked out for the plan view and not for the view being left.
    Set(s, DS_ZOOM, GetPlanViewZoom(s));
    LayerRecord* view = GetViewLayerForCommand(CMD_PLAN_OF_WORKING_FLOOR);
    // The document gets the new view layer before ActivateViewLayer and the redraw run, so both
    // work with the new layer. Asking for the layer already in view skips this step.
    if (view != gCurrentDocument->currentViewLayer) {
        gCurrentDocument->currentViewLayer = view;
        ActivateViewLayer(view);
        RedrawPlan();
    }
    // The floor button shows the working floor of the design now current
    // (another design window may have just become active).
    if (gFloorToolWindow)
        RedrawWindow(gFloorToolWindow, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return R::Done;
}

R SymbarMode(uint16_t id) {
    // The mode is set before the bar is filled. Filling happens even when there is no bar window;
    // only the redraw needs one.
    gSymbarMode = id == CMD_SYMBAR_OBJECTS ? 3 : 4;
    if (id == CMD_SYMBAR_OBJECTS)
        FillObjectSymbar();
    else
        FillSymbar();
    if (gSymbarWindow)
        RedrawWindow(gSymbarWindow, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return R::Done;
}

// S17: lParam names an object only when it is one of the current design's.
bool IsObjectOfDesign(const ObjectRecord* wanted) {
    // The pointer is only compared with the design's own objects and never read through, so a
    // value that no longer names an object can be tested here. Null, or no current design, gives
    // false.
    if (!wanted || !gCurrentDocument) return false;
    for (LayerRecord* l = gCurrentDocument->firstLayer; l; l = l->next)
        for (ObjectRecord* o = l->firstObject; o; o = o->next)
            if (o == wanted) return true;
    return false;
}

// Shows a zoom animation from the press point to the readout pane, measures the object and writes
// the rounded area in the pane. The kind of area comes from the command id, the object from
// lParam.
R SquareFootage(uint16_t id, LPARAM lParam) {
    auto* object = reinterpret_cast<ObjectRecord*>(lParam);
    // This must come before anything reads through object; a pointer that is not in the design
    // ends the command silently.
    if (!IsObjectOfDesign(object)) return R::Done;
    HWND pane = gCurrentDocument->readoutPane;
    if (gPlanWindow && pane) {
        RECT target;
        GetClientRect(pane, &target);
        // The pane's left 48 pixels are kept out of the target, which also moves its middle: a
        // pane 248 wide gives 48 to 248 with the middle at 148.
        target.left += 48;
        // Taken while target is still in client coordinates. MapWindowPoints below converts target
        // in place, and a middle computed after that would be shifted to the screen twice.
        POINT middle{(target.left + target.right) / 2, (target.top + target.bottom) / 2};
        ClientToScreen(pane, &middle);
        MapWindowPoints(pane, nullptr, reinterpret_cast<POINT*>(&target), 2);
        POINT start = gPressDevicePoint;
        ClientToScreen(gPlanWindow, &start);
        AnimateZoomRect(start.x, start.y, middle.x, middle.y, &target);
    }
    struct Texts {
        const char* calculating;
        const char* result;
    };
    // \xB1 is the plus-minus sign in the Windows Western code page. Each result text needs exactly
    // one %ld, to match the long passed to snprintf.
    const Texts texts =
        id == CMD_AREA_PATHWAY
            ? Texts{"Calculating Pathway Square Footage...", "Pathway: %ld sq.ft. (\xB1)"}
        : id == CMD_AREA_FLOOR
            ? Texts{"Calculating Floor/Ground Square Footage...", "Floor/Ground: %ld sq.ft. (\xB1)"}
        : id == CMD_AREA_FILL
            ? Texts{"Calculating Fill Region Square Footage...", "Fill Region: %ld sq.ft. (\xB1)"}
            : Texts{"Calculating Deck Square Footage...", "Deck: %ld sq.ft. (\xB1)"};
    ShowReadoutMessage(texts.calculating);
    // A pathway is measured by its surface, the part of kind 23; only a
    // pathway's kind data is a list of parts.
    ObjectRecord* measured = object;
    // For a pathway command measured starts as null and stays so if the object is no pathway or
    // has no surface part. If there were several surface parts, the last would be used.
    if (id == CMD_AREA_PATHWAY) {
        measured = nullptr;
        if (object->kind == OBJ_PATHWAY)
            for (ObjectRecord* part = static_cast<ObjectRecord*>(object->kindData); part;
                 part = part->next)
                if (part->kind == OBJ_PATHWAY_SURFACE) measured = part;
    }
    // -1 stands for nothing to measure and shares the path of a negative result. An area of 0 is
    // still reported.
    float area = measured ? MeasureObjectArea(measured) : -1.0f;
    if (area >= 0) {
        char text[96];
        // lround rounds halves away from zero, so 123.5 is shown as 124.
        snprintf(text, sizeof(text), texts.result, static_cast<long>(std::lround(area)));
        ShowReadoutMessage(text);
    } else {
        // Replaces the calculating message, which would otherwise stay in the pane.
        ShowLengthReadout(0);
    }
    return R::Done;
}

// ---- Window layouts --------------------------------------------------------

struct Areas {
    RECT mc;  // the MDI client's client rectangle
    RECT fc;  // the frame's client rectangle
};

Areas LayoutAreas() {
    // Zeroed first, so a missing window leaves an empty rectangle instead of random values.
    Areas a{};
    if (gClientWindow) GetClientRect(gClientWindow, &a.mc);
    if (gFrameWindow) GetClientRect(gFrameWindow, &a.fc);
    return a;
}

HWND DesignWindow() {
    return gPlanWindow ? GetParent(gPlanWindow) : nullptr;
}

// Maximises the design window and also sets the size it returns to when restored: nearly the full
// client area, one pixel in from each side.
void MaximiseDesignWindow(const Areas& a) {
    HWND design = DesignWindow();
    if (!design) return;
    WINDOWPLACEMENT wp = {};
    // Windows requires the length to be set before the placement calls. Reading the placement
    // first keeps the fields that are not changed here.
    wp.length = sizeof(wp);
    GetWindowPlacement(design, &wp);
    wp.rcNormalPosition = {1, 1, a.mc.right - a.mc.left - 1, a.mc.bottom - a.mc.top - 1};
    wp.showCmd = SW_SHOWMAXIMIZED;
    SetWindowPlacement(design, &wp);
}

R ShowOrbisk(DesignSettings* s) {
    if (Show3DWindow()) Repaint3DView();
    SetCursorOf(gRenderWindow, Get(s, DS_VIEWING_METHOD) == 2 ? gChopper1Cursor : gFootCursor);
    return R::Done;
}

// The 3D window in the lower right corner, about 1.35 times as wide as high.
void PlaceQuarter(const Areas& a) {
    if (!gOrbiskWindow) return;
    int x0 = a.fc.left + 24, y0 = a.fc.top + 29;
    // Room for the scroll bars plus 2 pixels is kept free at the right and bottom.
    int right = a.mc.right - (GetSystemMetrics(SM_CXVSCROLL) + 2);
    int bottom = a.mc.bottom - (GetSystemMetrics(SM_CYHSCROLL) + 2);
    int width = right - a.mc.left, height = bottom - a.mc.top;
    int halfW = width / 2, halfH = height / 2;
    // Extra width is taken off at the left, so the window stays against the right edge. With width
    // 1000 and height 600 the halves are 500 and 300, 300 * 1.35 is 405, and off is 95, leaving a
    // window 405 by 300.
    int off = halfW - static_cast<int>(halfH * 1.35 + 0.5);
    // When half the width is less than 1.35 times half the height, the window takes just that half
    // and is narrower than the usual shape.
    if (off < 0) off = 0;
    MoveWindow(gOrbiskWindow, x0 + halfW + off, y0 + halfH, width - halfW - off, height - halfH,
               TRUE);
}

R Split(DesignSettings* s, const Areas& a) {
    int mcWidth = a.mc.right - a.mc.left, mcHeight = a.mc.bottom - a.mc.top;
    HWND design = DesignWindow();
    if (design) {
        // The window leaves the maximised state before it is moved, so that the new rectangle
        // applies to its normal size.
        ShowWindow(design, SW_SHOWNORMAL);
        MoveWindow(design, 1, 1, (a.mc.left + a.mc.right) / 2, mcHeight - 1, TRUE);
        ResetPlanView();
        RECT client;
        GetClientRect(design, &client);
        float lot[4];
        GetLotRect(s, lot);
        float lotWidth = lot[3] - lot[1];
        // Fits the lot to the window's width: a client 600 wide and a lot 800 wide give a zoom of
        // 0.75. The test avoids dividing by zero for an empty lot, and the zoom is set after
        // ResetPlanView so that the redraw uses it.
        if (lotWidth > 0) Set(s, DS_ZOOM, (client.right - client.left) / lotWidth);
        RedrawPlan();
    }
    if (gOrbiskWindow)
        MoveWindow(gOrbiskWindow, a.fc.left + 25 + mcWidth / 2, a.fc.top + 30, mcWidth / 2,
                   mcHeight - 1, TRUE);
    return ShowOrbisk(s);
}

}  // namespace

// Works in three stages: decide whether the id belongs here, run the commands that need no
// settings, then run those that do. A new command must be added to the first switch as well as to
// its handler, or it is returned as NotMine.
CommandResult RunViewCommand(uint16_t id, LPARAM lParam) {
    DesignSettings* s = CurrentSettings();
    // These range tests, like those further down, need the ids of each group to be consecutive.
    bool mine = (id >= CMD_CAMERA_LEFT && id <= CMD_CAMERA_BACK) ||
                (id >= CMD_FIELD_OF_VIEW_FIRST && id <= CMD_FIELD_OF_VIEW_LAST) ||
                (id >= CMD_QUALITY_LOW && id <= CMD_QUALITY_EXCELLENT);
    switch (id) {
        case CMD_RESET_PLAN_VIEW:
        case CMD_PLAN_VIEW_100:
        case CMD_PLAN_VIEW_ZOOM:
        case CMD_RESET_3D_VIEW:
        case CMD_RENDER_FINAL:
        case CMD_WALK_THROUGH:
        case CMD_WALK_ELEVATION:
        case CMD_FLY_AROUND:
        case CMD_FLY_ALTITUDE:
        case CMD_HIDE_DOORS:
        case CMD_LIGHTING:
        case CMD_SHADOWS:
        case CMD_REFRESH:
        case CMD_PLAN_OF_WORKING_FLOOR:
        case CMD_SYMBAR_OBJECTS:
        case CMD_SYMBAR_PLANTS:
        case CMD_AREA_PATHWAY:
        case CMD_AREA_FLOOR:
        case CMD_AREA_FILL:
        case CMD_AREA_DECK: mine = true; break;
        default: break;
    }
    if (!mine) return R::NotMine;
    if (id >= CMD_FIELD_OF_VIEW_FIRST && id <= CMD_FIELD_OF_VIEW_LAST) return FieldOfView(id);
    if (id == CMD_SYMBAR_OBJECTS || id == CMD_SYMBAR_PLANTS) return SymbarMode(id);
    if (id >= CMD_AREA_PATHWAY && id <= CMD_AREA_DECK) return SquareFootage(id, lParam);
    // From here on the settings are needed. Without a design the command counts as handled and
    // nothing happens.
    if (!s) return R::Done;
    if (id >= CMD_CAMERA_LEFT && id <= CMD_CAMERA_BACK) return CameraPreset(s, id);
    switch (id) {
        case CMD_RESET_PLAN_VIEW:
            Set(s, DS_ZOOM, 0.6f);
            Set(s, DS_PLAN_VIEW_ZOOM, 0.6f);
            ResetPlanView();
            RedrawPlan();
            return R::Done;
        case CMD_PLAN_VIEW_100:
            Set(s, DS_ZOOM, 1.0f);
            ResetPlanView();
            // Plan and elevation views remember their zoom separately, so 100% is stored only for
            // the kind of view now shown.
            Set(s,
                GetCurrentViewCommand() == CMD_PLAN_OF_WORKING_FLOOR ? DS_PLAN_VIEW_ZOOM
                                                                     : DS_ELEVATION_VIEW_ZOOM,
                1.0f);
            return R::Done;
        case CMD_PLAN_VIEW_ZOOM:
            if (DoPlanViewZoomDialog(s)) RedrawPlan();
            return R::DoneModified;
        case CMD_RESET_3D_VIEW: return Reset3DView(s);
        case CMD_RENDER_FINAL: return FinalRender(s);
        case CMD_QUALITY_LOW:
        case CMD_QUALITY_HIGH:
        case CMD_QUALITY_ULTRA:
        case CMD_QUALITY_EXCELLENT: {
            // Indexed by the distance from CMD_QUALITY_LOW, so the ids must run Low, High, Ultra,
            // Excellent: Ultra is index 2 and gives 15.
            const uint32_t passes[] = {4, 8, 15, 24};
            Set(s, DS_FINAL_PASSES, passes[id - CMD_QUALITY_LOW]);
            // The pass count is stored before the render command is sent, so that the render can
            // use it.
            SendFrameCommand(CMD_RENDER_FINAL);
            return R::DoneModified;
        }
        case CMD_WALK_THROUGH: return ViewingMethod(s, 1);
        case CMD_FLY_AROUND: return ViewingMethod(s, 2);
        case CMD_WALK_ELEVATION:
            if (DoWalkThroughElevationDialog(s) > 0) Repaint3DView();
            return R::DoneModified;
        case CMD_FLY_ALTITUDE:
            if (DoFlyAroundAltitudeDialog(s) > 0) Repaint3DView();
            return R::DoneModified;
        case CMD_HIDE_DOORS:
            Set(s, DS_DOORS_HIDDEN, Get(s, DS_DOORS_HIDDEN) ? 0 : 1);
            // The door setting is changed before the rebuild and the redraw, which follow from it.
            RebuildOrbisk();
            RedrawPlan();
            return R::DoneModified;
        case CMD_LIGHTING:
            if (DoLightingDialog(s) <= 0) return R::Done;
            // The light direction is set up before the model is rebuilt and painted, so that both
            // follow the dialog's new values.
            SetupLightDirection();
            RebuildOrbisk();
            Repaint3DView();
            return R::DoneModified;
        case CMD_SHADOWS: return Shadows(s);
        case CMD_REFRESH: RedrawPlan(); return R::Done;
        case CMD_PLAN_OF_WORKING_FLOOR: return PlanOfWorkingFloor(s);
        default: return R::Done;
    }
}

CommandResult RunWindowCommand(uint16_t id, LPARAM) {
    if (id != CMD_SHOW_ORBISK && id != CMD_PLACE_3D_WINDOW &&
        (id < CMD_PLAN_FULL_VIEW || id > CMD_3D_FULL_VIEW))
        return R::NotMine;
    DesignSettings* s = CurrentSettings();
    if (!s || !gClientWindow) return R::Done;
    // Measured once, before a layout moves or hides anything, so the steps of one layout share the
    // same rectangles.
    Areas a = LayoutAreas();
    switch (id) {
        case CMD_SHOW_ORBISK: return ShowOrbisk(s);
        case CMD_PLAN_FULL_VIEW:
            if (gOrbiskWindow) ShowWindow(gOrbiskWindow, SW_HIDE);
            MaximiseDesignWindow(a);
            return R::Done;
        case CMD_3D_QUARTER_VIEW:
            MaximiseDesignWindow(a);
            PlaceQuarter(a);
            return ShowOrbisk(s);
        // Only moves the 3D window; unlike the quarter view it neither maximises the design window
        // nor shows the 3D window.
        case CMD_PLACE_3D_WINDOW: PlaceQuarter(a); return R::Done;
        case CMD_SPLIT_VIEW: return Split(s, a);
        // The filter at the top leaves the full 3D view for this case. It uses the same 24 and 29
        // pixel offsets as PlaceQuarter, with the size of the whole MDI area.
        default:
            if (gOrbiskWindow)
                MoveWindow(gOrbiskWindow, a.fc.left + 24, a.fc.top + 29, a.mc.right - a.mc.left,
                           a.mc.bottom - a.mc.top, TRUE);
            return ShowOrbisk(s);
    }
}
