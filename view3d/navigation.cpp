// The modal mouse loops that move the point of view: walking or flying in
// the 3D view, turning and moving the walking eye from the plan's viewpoint
// marker, the plan's zoom drag, and the plant-growth slider. Each polls the
// mouse buttons itself and returns when none is down.
#include <cmath>

#include "files/upcalls.h"
#include "frame_shared/drawing.h"
#include "frame_shared/frame_state.h"
#include "model/document.h"
#include "model/operations.h"
#include "model/projection.h"
#include "model/settings.h"
#include "model/units.h"
#include "model/upcalls.h"
#include "shared/gnrlmath.h"
#include "view3d/upcalls.h"
#include "view3d/view3d.h"
#include "view3d/view3d_internal.h"

// Turns mouse drags into changes of the current design's settings and draws as it goes. The camera
// loops share one path: check the guards, set gQuietDraw and the projection, then on a pass read
// the cursor, store through MoveMarker so the plan's marker keeps up, and draw with DrawLiveFrame,
// which also sets the pace. The zoom drag works on the plan's origin and draws the plan instead,
// and plant growth ages the objects behind the billboard faces. The calling thread stays in the
// loop for the whole drag, and gQuietDraw is back at 0 when it ends.
uint8_t gStepUpward = 1;
// Must be set before TrackOrbiskNavigation starts, in the coordinates GetWindowCursorPos gives for
// gRenderWindow, because the loop measures its offsets from it.
POINT gNavigationPress = {};
int16_t gPlantGrowthSteps = 23;
uint8_t gTrackingCamera = 0;

namespace {

constexpr double kDegrees = 3.141592653589793 / 180.0;
constexpr DWORD kFrameMs = 30;

bool HasFloors() {
    return FindLayerByName("First Floor") && FindLayerByName("Third Floor");
}

// Corrects by one turn at most, so callers must not pass an angle more than a turn out of range;
// -3 becomes 357.
float Wrap(float angle) {
    if (angle < 0.0f) angle += 360.0f;
    if (angle > 359.0f) angle -= 360.0f;
    return angle;
}

void SetCursorIf(HCURSOR cursor) {
    if (cursor) SetCursor(cursor);
}

// The marker erased, the change stored, the marker drawn again.
template <typename Store>
void MoveMarker(bool marker, Store store) {
    // The value is stored even when there is no marker to move.
    if (!marker || !gPlanWindow) {
        store();
        return;
    }
    HDC dc = GetDC(gPlanWindow);
    // The same call erases and draws, so it must run once with the old settings and once with the
    // new; a store outside this pair would leave the old marker on the plan.
    gView3DUpcalls.DrawViewpointMarker(dc);
    store();
    gView3DUpcalls.DrawViewpointMarker(dc);
    ReleaseDC(gPlanWindow, dc);
}

// The guards of the camera loops: a design, the plan, the view with its
// context and the floors.
bool CanTrackCamera() {
    // Callers fetch the settings first and use them after this test passes, which is what assures
    // them that the pointer is not null.
    return CurrentSettings() && gPlanWindow && gRenderWindow && gGLContext && HasFloors();
}

}  // namespace

void DrawLiveFrame() {
    SetupSceneFrame();
    DrawSceneList(gSceneFaces);
    SwapRenderBuffers();
    // The loops move the eye by a step each frame: at most one frame every
    // 30 ms keeps a walk the same speed on a fast machine as on a slow one.
    static DWORD last = 0;
    // Unsigned subtraction stays right when the tick count wraps. If 12 ms have passed since the
    // last frame, the sleep is 18 ms.
    const DWORD since = GetTickCount() - last;
    if (since < kFrameMs) Sleep(kFrameMs - since);
    // Read again after the sleep, so the next interval is counted from the end of this frame.
    last = GetTickCount();
}

// Walks or flies until the buttons are up. The position is kept in locals, changed by each pass
// that has an offset or a step, and written back to the settings before the frame is drawn.
void TrackOrbiskNavigation() {
    DesignSettings* s = CurrentSettings();
    if (!CanTrackCamera()) return;
    const bool fly = Get(s, DS_VIEWING_METHOD) == 2;
    // Holding Control at the start, or flying, leaves the plan's marker alone for the whole drag.
    const bool marker = !(GetAsyncKeyState(VK_CONTROL) < 0 || fly);
    gQuietDraw = 1;
    SetupProjection();
    const bool fast = Get(s, DS_WALK_SPEED) >= 7;
    // S divides the cursor's offset and F divides the walking step again. A drag of 60 pixels down
    // moves the eye 60 / 6 / 3 = 3 units a pass when slow and 60 / 2 / 1 = 30 when fast.
    const int S = fast ? 2 : 6;
    const float flyStep = fast ? 30.0f : 10.0f, eyeStep = fast ? 4.0f : 2.0f;
    const int F = S / 2;
    float heading = Get(s, DS_WALK_HEADING), x = Get(s, DS_WALK_X), z = Get(s, DS_WALK_DEPTH);
    float elevation = Get(s, DS_FLY_ELEVATION), azimuth = Get(s, DS_FLY_AZIMUTH);
    // The joystick's centre is the press point; the cursor may have moved on
    // before the loop starts.
    POINT p0 = gNavigationPress, q = p0, last{};
    GetWindowCursorPos(gRenderWindow, &last);
    if (last.x != p0.x || last.y != p0.y)
        q = {p0.x + (last.x - p0.x) / S, p0.y + (last.y - p0.y) / S};
    bool rightWasDown = false, stepping = false, alternate = false;
    DWORD cursorTick = GetTickCount();
    while (IsMouseButtonDown()) {
        if (IsRightButtonDown()) {
            stepping = rightWasDown = true;
        } else if (rightWasDown) {
            // Holding the right button steps the height or distance, and letting it go turns the
            // direction round for the next hold. The direction is a global, so it carries over to
            // the next drag.
            gStepUpward = gStepUpward ? 0 : 1;
            rightWasDown = stepping = false;
        }
        const DWORD now = GetTickCount();
        if (now - cursorTick >= (fly ? 150u : 500u)) {
            cursorTick = now;
            alternate = !alternate;
            if (fly)
                SetCursorIf(alternate ? gChopper2Cursor : gChopper1Cursor);
            else
                SetCursorIf(alternate ? gFootLeftCursor : gFootRightCursor);
        }
        POINT cursor{};
        GetWindowCursorPos(gRenderWindow, &cursor);
        if (cursor.x != last.x || cursor.y != last.y) {
            // A joystick: the offset from the press is applied again on every pass.
            q = {p0.x + (cursor.x - p0.x) / S, p0.y + (cursor.y - p0.y) / S};
            last = cursor;
        }
        // Integer division makes a dead zone round the press point: at the slow setting an offset
        // of 5 pixels still counts as none, and no frame is drawn.
        if (q.x == p0.x && q.y == p0.y && !stepping) continue;
        const int dx = q.x - p0.x, dy = q.y - p0.y;
        if (!fly) {
            heading = Wrap(heading - float(dx) / 4.0f);
            const int v = dy / F;
            // Heading 0 gives a direction of 90 degrees, where the cosine is 0 and the sine 1, so
            // x stays and z changes by v. Dragging up makes v negative and lowers z.
            const double direction = (heading + 90.0) * kDegrees;
            if (dy != 0) {
                x -= float(std::cos(direction) * v);
                z -= float(-std::sin(direction) * v);
            }
        } else {
            if (dy != 0 || stepping) {
                elevation -= float(dy) / 3.0f;
                // Elevation is held between 5 and 25 degrees whenever it is changed here.
                if (elevation < 5.0f) elevation = 5.0f;
                if (elevation > 25.0f) elevation = 25.0f;
                if (stepping) {
                    // Stepping down needs a distance greater than one step, so the result stays
                    // above zero: with a step of 10, 15 becomes 5 and then stays there. The eye
                    // height below follows the same rule.
                    if (gStepUpward)
                        gFlyDistance += flyStep;
                    else if (gFlyDistance > flyStep)
                        gFlyDistance -= flyStep;
                }
            }
            if (q.x != p0.x) azimuth = Wrap(azimuth - float(q.x - p0.x) / 3.0f);
        }
        MoveMarker(marker, [&] {
            if (fly) {
                Set(s, DS_FLY_ELEVATION, elevation);
                Set(s, DS_FLY_AZIMUTH, azimuth);
            } else {
                Set(s, DS_WALK_HEADING, heading);
                Set(s, DS_WALK_X, x);
                Set(s, DS_WALK_DEPTH, z);
            }
        });
        if (!fly && stepping) {
            if (gStepUpward)
                gEyeHeight += eyeStep;
            else if (gEyeHeight > eyeStep)
                gEyeHeight -= eyeStep;
            // With no sideways offset the heading has not changed on this pass, so the sky update
            // is passed over.
            if (dx == 0) {
                DrawLiveFrame();
                continue;
            }
        }
        if (gSkyFollowsView) SetSkyTexCoords(s);
        DrawLiveFrame();
    }
    if (!fly) SetCursorIf(gFootCursor);
    // RDW_UPDATENOW paints before the call returns, so this last repaint runs with gQuietDraw
    // still set.
    RedrawWindow(gRenderWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    gQuietDraw = 0;
}

namespace {

// The walking eye's point in the plan's logical coordinates.
void EyeInPlan(const DesignSettings* s, float* px, float* py) {
    // The height is given as 0 because just the eye's place on the plan is wanted; the transformed
    // z is dropped.
    float x = Get(s, DS_WALK_X), y = 0.0f, z = Get(s, DS_WALK_DEPTH);
    TransformToView(&x, &y, &z, gCosViewTilt, gSinViewTilt, gCosViewTurn, gSinViewTurn,
                    gViewOriginX, gViewOriginY, gViewOriginZ, 1);
    *px = x;
    *py = y;
}

// Puts the design in the walking method if it was in another and prepares the drag. After true the
// caller must set gQuietDraw back to 0; after false nothing has been changed.
bool BeginCameraDrag(DesignSettings* s) {
    if (!CanTrackCamera()) return false;
    if (Get(s, DS_VIEWING_METHOD) != 1) {
        Set(s, DS_VIEWING_METHOD, 1);
        InvalidateRect(gRenderWindow, nullptr, FALSE);
        if (gFootCursor)
            SetClassLongPtrA(gRenderWindow, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(gFootCursor));
    }
    gQuietDraw = 1;
    SetupProjection();
    return true;
}

}  // namespace

void TrackCameraHeading() {
    DesignSettings* s = CurrentSettings();
    if (!BeginCameraDrag(s)) return;
    float ex = 0, ey = 0;
    // Read once before the loop, since this drag turns the eye without moving it.
    EyeInPlan(s, &ex, &ey);
    while (IsMouseButtonDown()) {
        POINT cursor{};
        GetPlanCursorPos(&cursor);
        float length = 0.0f;
        const float angle =
            GetLineLengthAndAngle(ex, ey, float(cursor.x), float(cursor.y), &length);
        // The factor turns radians into degrees, and the 90 taken off undoes the 90 that
        // TrackOrbiskNavigation adds to a heading. A line at 90 degrees is heading 0, and one at 0
        // degrees wraps to 270.
        const float heading = Wrap(angle * 57.29578f - 90.0f);
        MoveMarker(true, [&] { Set(s, DS_WALK_HEADING, heading); });
        if (gSkyFollowsView) SetSkyTexCoords(s);
        DrawLiveFrame();
    }
    gQuietDraw = 0;
}

void TrackCameraPosition() {
    DesignSettings* s = CurrentSettings();
    if (!BeginCameraDrag(s)) return;
    // A start no real cursor can have, so the first pass stores and draws even if the mouse has
    // not moved.
    POINT last{INT32_MIN, INT32_MIN};
    while (IsMouseButtonDown()) {
        POINT cursor{};
        GetPlanCursorPos(&cursor);
        if (cursor.x == last.x && cursor.y == last.y) continue;
        last = cursor;
        // The model point under the cursor at any plan zoom: the plan point is
        // taken back through the zoom, as the marker is drawn through it.
        float x = 0, y = 0, z = 0;
        gModelUpcalls.MouseToModelPoint(cursor.x, cursor.y, &x, &y, &z, 1, nullptr, 1);
        MoveMarker(true, [&] {
            Set(s, DS_WALK_X, x);
            Set(s, DS_WALK_DEPTH, z);
        });
        DrawLiveFrame();
    }
    gQuietDraw = 0;
}

void TrackPlanZoom() {
    DesignSettings* s = CurrentSettings();
    if (!gPlanWindow || !HasFloors() || !s) return;
    gQuietDraw = 1;
    // Kept from before the drag, because it decides at the end which zoom setting is stored and
    // how the plan is redrawn.
    const uint32_t view = gFileUpcalls.GetCurrentViewCommand();
    const uint8_t gridVisible = Get(s, DS_GRID_VISIBLE);
    // The grid setting is forced on for the drag and put back before the final drawing.
    Set(s, DS_GRID_VISIBLE, 1);
    // The origin is taken out of the zoom once. Each zoom step multiplies this base again, so
    // rounding does not build up over a long drag.
    const float ox = UnzoomFloat(gViewOriginX), oy = UnzoomFloat(gViewOriginY),
                oz = UnzoomFloat(gViewOriginZ);
    float zoom = GetPlanZoom(s);
    POINT last{};
    GetCursorPos(&last);
    bool first = true;
    int direction = 0;  // the cursor shown: +1 zooming out, -1 zooming in
    while (IsMouseButtonDown()) {
        POINT cursor{};
        GetCursorPos(&cursor);
        if (!first && cursor.y == last.y) continue;
        if (cursor.y != last.y) {
            const int now = cursor.y > last.y ? 1 : -1;
            if (now != direction) {
                direction = now;
                SetCursorIf(now > 0 ? gZoomOutCursor : gZoomInCursor);
            }
        }
        // A hundred pixels make 1.0 of zoom, upward being closer: 25 pixels up from 1.0 gives
        // 1.25. The offset is from the last pass, not from the press.
        const float next = zoom + float(last.y - cursor.y) / 100.0f;
        if (gScaledView && gViewScale != 1.0f) {
            // An axonometric view pans instead.
            const float t = gViewTurnAngle, d = float(cursor.y - last.y);
            if (t >= 45.0f && t < 135.0f)
                gViewOriginX += d;
            else if (t >= 225.0f && t < 315.0f)
                gViewOriginX -= d;
            else if (t >= 315.0f || t < 45.0f)
                gViewOriginZ += d;
            else
                gViewOriginZ -= d;
        } else if (next > 0.04f && next < 3.01f) {
            // A step out of range is dropped whole, but the cursor is still remembered below, so
            // dragging back acts at once: at 3.0, 5 pixels up are refused and the next 5 down give
            // 2.95.
            zoom = next;
            Set(s, DS_ZOOM, zoom);
            gViewOriginX = ox * zoom;
            gViewOriginY = oy * zoom;
            gViewOriginZ = oz * zoom;
            if (gViewScale == 1.0f) gView3DUpcalls.ResetViewHeight();
        }
        last = cursor;
        first = false;
        gView3DUpcalls.DrawPlanZoomFrame(gPlanWindow);
    }
    SetCursorIf(gZoomCursor);
    gQuietDraw = 0;
    if (gCurrentDocument)
        gView3DUpcalls.UpdateScrollBars(gCurrentDocument->hScrollBar, gCurrentDocument->vScrollBar);
    Set(s, DS_GRID_VISIBLE, gridVisible);
    const bool top = view == 5149 || Get(s, DS_RENDER_STYLE) == 1;
    gView3DUpcalls.DrawPlanView(nullptr, top ? 1 : 1024);
    // DS_ZOOM was set during the drag; these views also keep a zoom of their own. Other views
    // store no more than DS_ZOOM.
    if (view == 5149)
        Set(s, DS_PLAN_VIEW_ZOOM, zoom);
    else if (view == 5179 || view == 5162)
        Set(s, DS_ELEVATION_VIEW_ZOOM, zoom);
}

// Changes the model and the picture together: the object's age is moved on, and its billboard face
// is resized in place, with no rebuild of the scene. Negative years make plants younger, down to
// an age of 1.
void ProjectPlantGrowth(float years) {
    for (FaceRecord* f = gSceneFaces; f; f = f->next) {
        ObjectRecord* o = f->builtObject;
        if (f->faceKind != FACE_BILLBOARD || !o) continue;
        o->age += years;
        if (o->age < 1.0f) o->age = 1.0f;
        // The face keeps half its width while ComputePlantSize is given the full one, so 30 goes
        // in as 60 and the result is halved again.
        float width = 2.0f * f->billboardHalfWidth, height = f->billboardHeight;
        gModelUpcalls.ComputePlantSize(o, &width, &height, false);
        f->billboardHalfWidth = width / 2.0f;
        f->billboardHeight = height;
    }
}

// Moves the growth slider from a position by a step. A button still down after 150 ms repeats the
// step until release; otherwise one step is made.
void TrackPlantGrowth(int16_t position, int16_t step) {
    DesignSettings* s = CurrentSettings();
    if (!gPlanWindow || !gFrameWindow || !s || !gRenderWindow || !gOrbiskWindow) return;
    // Without a picture (no context) the plants change as with a hidden window.
    const bool visible = IsWindowVisible(gOrbiskWindow) && gGLContext;
    if (visible) {
        gQuietDraw = 1;
        SetupProjection();
    }
    // Taken before the first change to the settings, since MarkIfChanged at the end reports
    // against it.
    const SettingsWatch watch;
    LayerRecord* first = gCurrentDocument->firstLayer;
    const int16_t positions = gPlantGrowthSteps;
    int p = position, shown = position, st = step;
    auto showAt = [&](int at) {
        Set(s, DS_PLANTING_AGE, float(at));
        HDC dc = GetDC(gFrameWindow);
        gView3DUpcalls.DrawPlantGrowthSlider(dc, int16_t(at));
        ReleaseDC(gFrameWindow, dc);
    };
    auto wait = [](DWORD ms) {
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < ms) {
        }
    };
    wait(150);
    if (IsMouseButtonDown()) {
        while (IsMouseButtonDown()) {
            p += st;
            // Past either end, p is parked just outside the range with no step left, so the loop
            // idles until release. From 22 of 23 with a step of 1, it shows 23, then parks at 24.
            if (p < 1) {
                p = 0;
                st = 0;
            }
            if (p > positions) {
                p = positions + 1;
                st = 0;
            }
            if (p >= 1 && p <= positions && p != shown) {
                showAt(p);
                if (st != 0) {
                    if (visible) {
                        // DrawLiveFrame paces this path; the hidden one below has no frame to draw
                        // and waits 250 ms itself.
                        ProjectPlantGrowth(float(st));
                        DrawLiveFrame();
                    } else {
                        DoObjectCommandOnLayers(first, false, OP_PLANT_GROWTH, OpParam(st));
                        UpdateWindow(gPlanWindow);
                        wait(250);
                    }
                }
                shown = p;
            }
        }
    } else {
        p += st;
        if (p < 1) {
            p = 1;
            st = 0;
        }
        // A single step is brought back to the end rather than parked: 23 plus 1 returns to 23,
        // equals the position shown, and nothing is drawn.
        if (p > positions) {
            p = positions;
            st = 0;
        }
        if (p != shown) {
            showAt(p);
            if (st != 0) {
                if (visible) {
                    ProjectPlantGrowth(float(st));
                    Redraw3DView();
                } else {
                    DoObjectCommandOnLayers(first, false, OP_PLANT_GROWTH, OpParam(st));
                    UpdateWindow(gPlanWindow);
                }
            }
        }
    }
    gQuietDraw = 0;
    // Runs once after the last step on either path, as the live path has written new sizes to the
    // faces.
    DoObjectCommandOnLayers(first, false, OP_PLANT_SIZE, 0);
    // The live path left the plan alone while it ran, so the plan is marked for repainting now.
    if (visible) gModelUpcalls.InvalidatePlan();
    // The growth position is the design's, and the plants' ages followed it.
    watch.MarkIfChanged();
}
