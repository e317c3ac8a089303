// The Door, Window and Gate tools: a press on a wall segment places a door or
// window that follows the pointer along it until the release (a hinged door
// then asks for its swing); a press on a fence section places a gate there.
#include <cmath>
#include <cstdlib>

#include "builders/builders.h"
#include "model/bounds.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/projection.h"
#include "model/selection.h"
#include "model/settings.h"
#include "model/units.h"
#include "planview/planview.h"
#include "shared/gnrlmath.h"
#include "shared/rounding.h"
#include "frame_shared/drawing.h"
#include "frame_shared/frame_state.h"
#include "tools/tools.h"
#include "view3d/view3d.h"
#include "resources/command_ids.h"

namespace {

// FillOpeningInfo copies the door type setting into the record's style. PlaceOpening compares that
// style with this value to decide whether to ask for a swing, and DragDoorSwing writes it back
// when a swing is accepted.
inline constexpr uint16_t STYLE_HINGED_DOOR = 501;
inline constexpr uint16_t SWING_SIDE = 4;

float UnitPoints(Field<float> field) {
    const DesignSettings* s = CurrentSettings();
    return UnitsToPoints(Get(s, field), s, 0);
}

// The working floor's height as plan points.
float WorkingFloorHeight() {
    DocumentRecord* doc = gCurrentDocument;
    LayerRecord* floor = doc ? doc->workingLayer : nullptr;
    return InchesToPoints(floor ? floor->floorHeight : DEFAULT_FLOOR_HEIGHT, doc->settings);
}

void EndCapture() {
    gMouseCaptured = 0;
    ReleaseCapture();
}

// The plan's drawing mode as it was before the gesture, so that whatever a
// message box uncovers repaints in normal ink.
void RestorePlanInk() {
    HWND plan = gPlanWindow;
    if (HDC dc = plan ? GetDC(plan) : nullptr) {
        SetROP2(dc, gSavedDrawMode);
        ReleaseDC(plan, dc);
    }
}

// The ink is restored before the box opens because MessageBoxA runs its own message loop, so the
// plan can repaint before the call returns.
void Refuse(const char* text) {
    RestorePlanInk();
    MessageBoxA(nullptr, text, gAlertTitle, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

// Callers use the hit's vertex as A and its segmentEnd as B without testing them again. The kind
// of the object is not checked here: the door and window path tests for a wall, the gate path for
// a fence.
bool HitsSegment(const HitRecord* hit) {
    return hit && hit->hit && hit->object && hit->segmentHit && hit->vertex && hit->segmentEnd;
}

bool InTopView() {
    return GetCurrentViewCommand() == CMD_PLAN_OF_WORKING_FLOOR;
}

bool InPlanOrientation() {
    return GetStored(CurrentSettings(), DS_VIEW_ORIENTATION) == 2;
}

// Walks the sibling list to its end. With no children the tail is null, so the child gets a null
// previous link and becomes the parent's firstChild.
void AppendChild(ObjectRecord* parent, ObjectRecord* child) {
    ObjectRecord* tail = parent->firstChild;
    while (tail && tail->next) tail = tail->next;
    child->previous = tail;
    child->next = nullptr;
    (tail ? tail->next : parent->firstChild) = child;
}

// A door or window of kind data `info` with its two points at P1 and P2 on
// its wall's floor, the last child of the wall; none when it cannot be made.
ObjectRecord* MakeOpening(int16_t kind, ObjectRecord* wall, const float p1[3], const float p2[3],
                          OpeningInfo* info) {
    const DesignSettings* s = CurrentSettings();
    const bool door = kind == OBJ_DOOR;
    const RGB16 color = Get(s, door ? DS_DOOR_TRIM_COLOR : DS_WINDOW_TRIM_COLOR);
    const float zero[4] = {0, 0, 0, 0};
    ObjectRecord* o = NewObject(kind, 0, 1, color, RGB16_UNSET, 1.0f, 6, 0, zero, nullptr, nullptr,
                                wall, nullptr, nullptr);
    if (!o) return nullptr;
    // Height runs towards negative y, so a floor elevation that converts to 100 points puts both
    // vertices at y = -100. CheckOpeningFits uses the same rule when it places the points again.
    const float base = InchesToPoints(GetFloorElevation(wall->layer), s);
    for (const float* p : {p1, p2}) {
        const float at[3] = {p[0], -base, p[2]};
        VertexRecord* v = NewVertex(VERTEX_POINT, 1, 0, nullptr, at, nullptr, nullptr, o);
        if (!v) {
            DisposeObject(o);
            return nullptr;
        }
        AppendVertex(v, o);
    }
    o->rowCount = 1;
    o->textureId = door ? gDoorMaterial : gWindowMaterial;
    // The record is attached after the last step that can fail. When null is returned the caller
    // therefore still owns info and frees it, and a half-made object is disposed of without it.
    o->kindData = info;
    AppendChild(wall, o);
    RecomputeObjectBounds(o);
    return o;
}

void FillOpeningInfo(OpeningInfo* info, int16_t kind, const HitRecord* hit, const OpeningSize* size,
                     const float p1[3]) {
    const DesignSettings* s = CurrentSettings();
    const bool door = kind == OBJ_DOOR;
    VertexRecord* a = hit->vertex;
    VertexRecord* b = hit->segmentEnd;
    info->kind = uint16_t(kind);
    info->style = Get(s, door ? DS_DOOR_TYPE : DS_WINDOW_TYPE);
    info->hostA = a;
    info->hostB = b;
    // P1 is the end nearer A, so the centre lies half a width further on. With P1 at 40 from A, a
    // width of 36 and a segment of 200, centerFromA is 40 + 18 = 58 and centerToB is 200 - 58 =
    // 142.
    info->centerFromA =
        GetLineLength(a->position[0], a->position[2], p1[0], p1[2]) + size->width / 2.0f;
    info->centerToB =
        GetLineLength(a->position[0], a->position[2], b->position[0], b->position[2]) -
        info->centerFromA;
    info->width = size->width;
    info->height = size->height;
    info->elevation = door ? 0.0f : size->elevation;
    info->count1 = door ? 1 : Get(s, DS_WINDOW_GRILLE1);
    info->count2 = door ? 0 : Get(s, DS_WINDOW_GRILLE2);
    // The trim width is kept as the setting holds it, whereas width and height above come from the
    // size, which the tools have already converted to points with the trim included.
    info->trimWidth = Get(s, door ? DS_DOOR_TRIM_WIDTH : DS_WINDOW_TRIM_WIDTH);
}

// Places a door or window on the pressed wall segment (phase 1 only).
void PlaceOpening(int16_t kind, uint16_t phase, const HitRecord* hit, const OpeningSize* size) {
    DocumentRecord* doc = gCurrentDocument;
    if (phase != TOOL_PHASE_DOWN || !doc || !doc->settings || !size) return;
    const bool door = kind == OBJ_DOOR;
    if (!HitsSegment(hit)) {
        Refuse(InTopView() ? (door ? MSG_DOOR_NEEDS_WALL : MSG_WINDOW_NEEDS_WALL)
                           : (door ? MSG_DOOR_NEEDS_WALL_BASE : MSG_WINDOW_NEEDS_WALL_BASE));
        return;
    }
    ObjectRecord* wall = hit->object;
    if (wall->kind != OBJ_WALL) {
        if (door) Refuse(InTopView() ? MSG_DOOR_NEEDS_WALL : MSG_DOOR_NEEDS_WALL_BASE_NOT_WALL);
        return;
    }
    if (!InPlanOrientation()) return;
    VertexRecord* a = hit->vertex;
    VertexRecord* b = hit->segmentEnd;
    float start = 0.0f, end = 0.0f;
    const float span = GetOpeningSpan(a, b, &start, &end);
    // The span already leaves out the inset at each end of the segment. A new opening must leave a
    // further allowance free, so one that just fills the span is refused.
    if (span - OPENING_NEW_ALLOWANCE < size->width) {
        Refuse(door ? MSG_DOOR_TOO_WIDE : MSG_WINDOW_TOO_WIDE);
        return;
    }
    float p1[3] = {}, p2[3] = {};
    // This runs its own loop until the mouse button is up. The result is not tested, because a
    // press released without moving also returns false, yet P1 and P2 already hold the clamped
    // position at the press.
    DragOpeningOnSegment(wall, a, b, size, span, start, end, gPressPoint, p1, p2, 0, 0, kind, hit,
                         nullptr, nullptr);
    // Without its record the opening would be half made: nothing is placed.
    auto* info = static_cast<OpeningInfo*>(std::calloc(1, sizeof(OpeningInfo)));
    if (!info) return;
    ObjectRecord* o = MakeOpening(kind, wall, p1, p2, info);
    if (!o) {
        std::free(info);
        return;
    }
    SelectOnLayers(doc->firstLayer, SELECT_OFF, true);
    SelectDesignObject(o, SELECT_ON, true);
    InvalidatePlan();
    // Until here the attached record holds the zeros from calloc. It must be filled before the
    // parts are built and before the style test below reads it.
    FillOpeningInfo(info, kind, hit, size, p1);
    BuildOpeningParts(o);
    if (door && info->style == STYLE_HINGED_DOOR) {
        DragDoorSwing(o);
        // The parts were built before the swing was chosen. The fit test rebuilds them for each
        // door and window it keeps, which takes in the new swing. It can also dispose of the new
        // door, so from here on the code uses the wall and no longer touches the object.
        CheckWallOpenings(wall);
    }
    UpdateObject3D(wall);
}

// The view-plane coordinates (u, v) of a model point.
void ViewPlane(const float p[3], float* u, float* v) {
    int first = 0, second = 2;
    GetOrientationAxes(GetStored(CurrentSettings(), DS_VIEW_ORIENTATION), &first, &second);
    *u = p[first];
    *v = p[second];
}

// The door swing's feedback for one pointer position: the arc from the
// closed leaf to the pointer's direction about the hinge nearer the pointer.
struct Swing {
    // Rounded for drawing the arc. The closed direction and the radius are computed from the
    // unrounded points.
    int32_t hinge[2], other[2], pointer[2];
    float closed;  // direction from the hinge to the other end, radians
    float radius;
    bool atFirst;
};

// With ends at (0, 0) and (36, 0) and the pointer at (10, 20), the distances are about 22 and 33,
// so the hinge is the first end and the radius is 36. At equal distances the second end is the
// hinge. Moving the pointer across the middle of the door thus swaps the hinge during the drag.
Swing SwingFor(const ObjectRecord* door, const float pointer[2]) {
    float v1[2], v2[2];
    ViewPlane(door->firstVertex->position, &v1[0], &v1[1]);
    ViewPlane(door->firstVertex->next->position, &v2[0], &v2[1]);
    Swing w{};
    const float d1 = GetLineLength(v1[0], v1[1], pointer[0], pointer[1]);
    const float d2 = GetLineLength(v2[0], v2[1], pointer[0], pointer[1]);
    w.atFirst = d1 < d2;
    const float* h = w.atFirst ? v1 : v2;
    const float* o = w.atFirst ? v2 : v1;
    w.closed = GetLineLengthAndAngle(h[0], h[1], o[0], o[1], &w.radius);
    for (int i = 0; i < 2; ++i) {
        w.hinge[i] = RoundToI32(h[i]);
        w.other[i] = RoundToI32(o[i]);
        w.pointer[i] = RoundToI32(pointer[i]);
    }
    return w;
}

float DrawSwing(const Swing& w) {
    return DrawArcFeedback(w.hinge[0], w.hinge[1], w.other[0], w.other[1], w.pointer[0],
                           w.pointer[1], w.closed, w.radius, 0);
}

// The pointer's view-plane point.
void PointerPoint(float out[2]) {
    POINT c{};
    GetPlanCursorPos(&c);
    float p[3] = {};
    MouseToModelPoint(c.x, c.y, &p[0], &p[1], &p[2], 0, nullptr, 1);
    ViewPlane(p, &out[0], &out[1]);
}

void PostPlanMouseMove() {
    HWND plan = gPlanWindow;
    if (!plan) return;
    POINT c{};
    // Unlike GetPlanCursorPos, which the swing loop uses for the arc, this takes the raw screen
    // position, since WM_MOUSEMOVE carries client coordinates in pixels.
    GetCursorPos(&c);
    ScreenToClient(plan, &c);
    PostMessageA(plan, WM_MOUSEMOVE, 0, MAKELPARAM(c.x, c.y));
}

}  // namespace

OpeningSize GetNewDoorSize() {
    const float t = UnitPoints(DS_DOOR_TRIM_WIDTH);
    // Trim runs up both sides but only across the top, so the width gains two trims and the height
    // one. A door of 36 by 80 points with a trim of 3 becomes 42 by 83, standing on the floor at
    // elevation 0.
    OpeningSize size{UnitPoints(DS_DOOR_WIDTH) + 2.0f * t, UnitPoints(DS_DOOR_HEIGHT) + t, 0.0f};
    // Doors stay 6 below the top of their floor.
    const float limit = WorkingFloorHeight() - OPENING_TOP_CLEARANCE;
    if (size.height > limit) size.height = limit;
    return size;
}

OpeningSize GetNewWindowSize() {
    const DesignSettings* s = CurrentSettings();
    const float t = UnitPoints(DS_WINDOW_TRIM_WIDTH);
    const float sill = InchesToPoints(2.0f, s);  // 2 inches under the window
    const float limit = WorkingFloorHeight() - OPENING_TOP_CLEARANCE;
    OpeningSize size{UnitPoints(DS_WINDOW_WIDTH) + 2.0f * t,
                     UnitPoints(DS_WINDOW_HEIGHT) + t + sill,
                     UnitPoints(DS_WINDOW_ELEVATION) - sill};
    // The order of these three limits matters. Once the height is no more than the limit, the last
    // step cannot make the elevation negative. With a limit of 90, a height of 50 and an elevation
    // of 60, the top would be at 110, so the elevation drops to 40.
    if (size.height > limit) size.height = limit;
    if (size.elevation < 0.0f) size.elevation = 0.0f;
    if (size.elevation + size.height > limit) size.elevation = limit - size.height;
    return size;
}

// The point and the modifiers are not used: the place comes from the hit segment and from the
// drag, which starts at gPressPoint.
void PlaceDoorOnWall(float, float, float, uint16_t phase, const HitRecord* hit, uint16_t,
                     const OpeningSize* size) {
    PlaceOpening(OBJ_DOOR, phase, hit, size);
}

void PlaceWindowOnWall(float, float, float, uint16_t phase, const HitRecord* hit, uint16_t,
                       const OpeningSize* size) {
    PlaceOpening(OBJ_WINDOW, phase, hit, size);
}

void TrackDoorTool(float x, float y, float z, uint16_t phase) {
    if (CurrentSettings()) {
        const OpeningSize size = GetNewDoorSize();
        // The hit is copied so that the placement keeps working from the press, whatever happens
        // to the global during the modal drag.
        const HitRecord hit = gMouseDownHit;
        PlaceDoorOnWall(x, y, z, phase, &hit, gToolModifiers, &size);
    }
    // The whole gesture runs inside the call for the press, so the capture is given up here in
    // every case, including a refusal or missing settings.
    EndCapture();
}

void TrackWindowTool(float x, float y, float z, uint16_t phase) {
    if (CurrentSettings()) {
        const OpeningSize size = GetNewWindowSize();
        const HitRecord hit = gMouseDownHit;
        PlaceWindowOnWall(x, y, z, phase, &hit, gToolModifiers, &size);
    }
    EndCapture();
}

// ---- The door swing -----------------------------------------------------------------

uint16_t GetSwingSide(float sweep) {
    // The two ranges describe the same half turn, because the sweep may run either way round: 90
    // and -270 both give SWING_SIDE, while -90 and 270 both give 0.
    return ((sweep > -360.0f && sweep < -180.0f) || (sweep >= 0.0f && sweep <= 180.0f)) ? SWING_SIDE
                                                                                        : 0;
}

bool IsStoredSwing(float sweep) {
    // The sweep runs the long way round without SHIFT; as a turn of the
    // leaf it is the same angle within (-180, 180].
    int32_t r = RoundToI32(sweep);
    while (r <= -180) r += 360;
    while (r > 180) r -= 360;
    // A leaf within 2 degrees of closed does not count as a swing. A sweep of 358 becomes -2 and
    // is rejected, while -357 becomes 3 and is accepted.
    return r > -180 && r <= 180 && (r < -2 || r > 2);
}

// Follows the pointer with no button held until CheckForClick reports a click, then writes the
// swing into the door's record. It does not rebuild the door's parts; PlaceOpening gets that done
// through CheckWallOpenings.
void DragDoorSwing(ObjectRecord* door) {
    OpeningInfo* info = GetOpeningInfo(door);
    if (!info || !door->firstVertex || !door->firstVertex->next || !CurrentSettings()) return;
    HCURSOR oldCursor = SetCursor(LoadCursorA(nullptr, IDC_CROSS));
    float pointer[2];
    PointerPoint(pointer);
    Swing shown = SwingFor(door, pointer);
    float sweep = DrawSwing(shown);
    POINT last{};
    GetPlanCursorPos(&last);
    MSG msg{};
    for (;;) {
        if (CheckForClick(&msg)) break;
        POINT now{};
        GetPlanCursorPos(&now);
        // A change of SHIFT alone also redraws the arc, since it changes the way round that the
        // sweep runs.
        if (now.x == last.x && now.y == last.y && !ShiftKeyChanged()) continue;
        last = now;
        // The old arc is drawn a second time to remove it. This must come before UpdateShiftState
        // and with the same Swing, or the second drawing would not match the first.
        DrawSwing(shown);
        UpdateShiftState();
        PointerPoint(pointer);
        shown = SwingFor(door, pointer);
        sweep = DrawSwing(shown);
        PostPlanMouseMove();
    }
    DrawSwing(shown);
    SetCursor(oldCursor);
    // A click other than the left button, or a swing too near closed, leaves the record as it was.
    if (msg.message != WM_LBUTTONDOWN || !IsStoredSwing(sweep)) return;
    float unused = 0.0f;
    const float toPointer =
        GetLineLengthAndAngle(float(shown.hinge[0]), float(shown.hinge[1]), float(shown.pointer[0]),
                              float(shown.pointer[1]), &unused);
    info->style = STYLE_HINGED_DOOR;
    info->hingeAtFirst = shown.atFirst ? 1 : 0;
    info->swingSide = GetSwingSide(sweep);
    // This is a difference of two directions in radians, while the sweep tested above is in
    // degrees. A closed direction of 0.5 and a pointer direction of 2.0 store 1.5.
    info->swingAngle = toPointer - shown.closed;
}

// ---- Gates ---------------------------------------------------------------------------

void TrackGateTool(float x, float y, float z, uint16_t phase) {
    const DesignSettings* s = CurrentSettings();
    if (s) {
        const HitRecord hit = gMouseDownHit;
        PlaceGateOnFence(x, y, z, phase, &hit, gToolModifiers, UnitPoints(DS_GATE_WIDTH));
        // PlaceGateOnFence does not report whether it placed a gate, so the 3D form is updated for
        // whatever object was hit.
        if (hit.object) UpdateObject3D(hit.object);
    }
    EndCapture();
}

void PlaceGateOnFence(float, float y, float, uint16_t phase, const HitRecord* hit, uint16_t,
                      float width) {
    DocumentRecord* doc = gCurrentDocument;
    if (phase != TOOL_PHASE_DOWN || !doc || !doc->settings) return;
    if (!HitsSegment(hit) || hit->object->kind != OBJ_FENCE) {
        Refuse(InTopView() ? MSG_GATE_NEEDS_FENCE : MSG_GATE_NEEDS_FENCE_BASE);
        return;
    }
    ObjectRecord* fence = hit->object;
    VertexRecord* a = hit->vertex;
    VertexRecord* b = hit->segmentEnd;
    if (!fence->firstVertex || !InPlanOrientation()) return;
    // A vertex's kind describes the section that starts at it, so a gate vertex at A means that
    // the pressed section is itself a gate.
    if (a->kind == VERTEX_GATE) {
        Refuse(MSG_GATE_EXISTS);
        return;
    }
    float start = 0.0f, end = 0.0f;
    const float span = GetOpeningSpan(a, b, &start, &end);
    // No allowance is taken off as it is for doors: a gate as wide as the span is accepted, and
    // ClampOpeningOnSegment centres it there.
    if (span < width) {
        Refuse(MSG_GATE_TOO_WIDE);
        return;
    }
    const OpeningSize size{width, 0.0f, 0.0f};
    float p1[3] = {}, p2[3] = {};
    DragOpeningOnSegment(fence, a, b, &size, span, start, end, gPressPoint, p1, p2, 0, 0, OBJ_FENCE,
                         hit, nullptr, nullptr);
    const VertexRecord* dress = fence->firstVertex;
    VertexRecord* after = a;
    // Splits the section from A to B into three. With B at 100 from A and a gate from 32 to 68,
    // the vertices become A, 32, 68, B. The one at 32 is the gate vertex, and the one at 68 takes
    // A's kind so that the rest of the section stays as it was. Moving `after` along keeps them in
    // that order.
    for (const float* p : {p1, p2}) {
        const float at[3] = {p[0], y, p[2]};
        VertexRecord* v = NewVertex(p == p1 ? VERTEX_GATE : a->kind, a->selected, a->locked,
                                    nullptr, at, nullptr, nullptr, a->owner);
        if (!v) break;
        v->frontTextureId = dress->frontTextureId;
        v->backTextureId = dress->backTextureId;
        v->frontColor = dress->frontColor;
        v->backColor = dress->backColor;
        InsertVertexAfter(v, fence, after);
        after = v;
    }
    // The fence takes the gate's defaults only now that it holds a gate.
    FenceGateWidth(fence) = Get(doc->settings, DS_GATE_WIDTH);
    fence->color3 = Get(doc->settings, DS_GATE_COLOR);
    {
        HCURSOR old = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        RebuildFence(fence);
        SetCursor(old);
    }
    float rect[4];
    SeedPlanBounds(rect);
    AddPointToPlanBounds(p1[0], p1[1], p1[2], rect);
    AddPointToPlanBounds(p2[0], p2[1], p2[2], rect);
    // The bounds are held as top, left, bottom, right, so they are reordered for a RECT.
    RECT r = {RoundToI16(rect[1]), RoundToI16(rect[0]), RoundToI16(rect[3]), RoundToI16(rect[2])};
    if (HWND plan = gPlanWindow) {
        if (HDC dc = GetDC(plan)) {
            // InvalidateRect expects device pixels, so the logical bounds are converted first. The
            // margin is added afterwards and is therefore 5 pixels at any zoom.
            LPtoDP(dc, reinterpret_cast<POINT*>(&r), 2);
            ReleaseDC(plan, dc);
        }
        InflateRect(&r, 5, 5);
        InvalidateRect(plan, &r, TRUE);
    }
}
