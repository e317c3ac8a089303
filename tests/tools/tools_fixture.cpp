/*
 * Sets up a plan seen from above at zoom 1 without snapping, builds walls and doors in the live
 * document, plays tool gestures on them and compares the model before and after. Gesture and
 * GestureScreen send real mouse and key input, while DirectGesture calls the tool handlers itself
 * within one call into the program. Both convert points with the current view transform, so a
 * change of view must come before the gesture. Snapshot copies the model into plain values that
 * outlive later edits, and SameModel compares two such copies. Code that changes the document runs
 * inside the program through Call or Do.
 */
#include "tests/tools/tools_fixture.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "builders/builders.h"
#include "planview/planview.h"
#include "resources/command_ids.h"
#include "shell/shell.h"
#include "tools/tools.h"
#include "shared/rounding.h"

namespace toolstest {

namespace {

// Copies an object and its children by value. Host vertices are stored as indexes within the
// parent rather than as pointers, so images taken at different times can be compared even if
// vertices were made anew.
ObjectImage ImageOf(const ObjectRecord* o, const ObjectRecord* parent) {
    ObjectImage image;
    image.kind = o->kind;
    image.closed = o->closed;
    for (const VertexRecord* v = o->firstVertex; v; v = v->next) {
        image.points.push_back({v->position[0], v->position[1], v->position[2]});
        image.selected.push_back(v->selected);
    }
    if (const OpeningInfo* info = GetOpeningInfo(o)) {
        image.centerFromA = info->centerFromA;
        // Top-level objects are passed a null parent, so their host indexes keep the defaults of
        // the image.
        if (parent) {
            image.hostA = GetVertexIndex(parent, info->hostA);
            image.hostB = GetVertexIndex(parent, info->hostB);
        }
    }
    for (const ObjectRecord* c = o->firstChild; c; c = c->next) {
        image.children.push_back(ImageOf(c, o));
    }
    return image;
}

bool Near(float a, float b, float tolerance) {
    return std::fabs(a - b) <= tolerance;
}

// Returns a description of the first difference found, or an empty string when the images match.
// The selected flags are in the image but take no part in the comparison, so a changed selection
// alone doesn't count as a difference.
std::string Compare(const ObjectImage& a, const ObjectImage& b, float tolerance,
                    const std::string& where) {
    std::ostringstream out;
    // The counts are compared first because the loops below index b with the sizes of a.
    if (a.kind != b.kind || a.closed != b.closed || a.points.size() != b.points.size() ||
        a.children.size() != b.children.size() || a.hostA != b.hostA || a.hostB != b.hostB) {
        out << where << ": kind " << a.kind << "/" << b.kind << ", closed " << int(a.closed) << "/"
            << int(b.closed) << ", points " << a.points.size() << "/" << b.points.size()
            << ", children " << a.children.size() << "/" << b.children.size() << ", hosts "
            << a.hostA << "," << a.hostB << "/" << b.hostA << "," << b.hostB;
        return out.str();
    }
    if (!Near(a.centerFromA, b.centerFromA, tolerance)) {
        out << where << ": opening distance " << a.centerFromA << "/" << b.centerFromA;
        return out.str();
    }
    for (size_t i = 0; i < a.points.size(); ++i) {
        for (int k = 0; k < 3; ++k) {
            if (Near(a.points[i][k], b.points[i][k], tolerance)) continue;
            out << where << " point " << i << ": (" << a.points[i][0] << ", " << a.points[i][1]
                << ", " << a.points[i][2] << ") / (" << b.points[i][0] << ", " << b.points[i][1]
                << ", " << b.points[i][2] << ")";
            return out.str();
        }
    }
    for (size_t i = 0; i < a.children.size(); ++i) {
        // The path grows with each level, so a message reads like "layer 0 object 2 child 1 point
        // 0".
        std::string d =
            Compare(a.children[i], b.children[i], tolerance, where + " child " + std::to_string(i));
        if (!d.empty()) return d;
    }
    return {};
}

}  // namespace

::testing::AssertionResult SameModel(const ModelImage& a, const ModelImage& b, float tolerance) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << "layer counts differ";
    for (size_t l = 0; l < a.size(); ++l) {
        if (a[l].size() != b[l].size()) {
            return ::testing::AssertionFailure()
                   << "layer " << l << " holds " << a[l].size() << " objects, then " << b[l].size();
        }
        for (size_t i = 0; i < a[l].size(); ++i) {
            std::string d = Compare(a[l][i], b[l][i], tolerance,
                                    "layer " + std::to_string(l) + " object " + std::to_string(i));
            if (!d.empty()) return ::testing::AssertionFailure() << d;
        }
    }
    return ::testing::AssertionSuccess();
}

void ToolsTest::SetUp() {
    ProgramFixture::SetUp();
    // A fatal failure in the base only ends the base's own SetUp, so it has to be checked here
    // before the plan and document are used.
    if (HasFatalFailure()) return;
    ASSERT_NE(Plan(), nullptr);
    ASSERT_NE(Doc(), nullptr);
    S().Call([this] {
        // At zoom 1 one logical unit is one model point, and with snapping off a gesture lands
        // where it was aimed, apart from rounding to whole units.
        SetSettingF32(Settings(), DS_ZOOM, 1.0f);
        SetSettingU8(Settings(), DS_SNAP_TO_GRID, 0);
        // The plan seen from straight above (the plan view sets it up when
        // it shows the top view).
        gViewTiltAngle = 90.0f;
        gViewTurnAngle = 0.0f;
        gScaledView = 0;
        // Must follow the three assignments above: it derives the sines and cosines that Logical
        // and ScreenAt read.
        SetupViewTransform(gViewTiltAngle, gViewTurnAngle, &gCosViewTilt, &gSinViewTilt,
                           &gCosViewTurn, &gSinViewTurn, gScaledView);
        // The model from (-20, -20) on fills the plan.
        ScrollToPoint(Plan(), Settings(), -20, -20, 0);
        InvalidatePlan();
    });
    S().Run();
}

DocumentRecord* ToolsTest::Doc() const {
    return gCurrentDocument;
}
DesignSettings* ToolsTest::Settings() const {
    return Doc() ? Doc()->settings : nullptr;
}
LayerRecord* ToolsTest::Floor() const {
    return Doc() ? Doc()->workingLayer : nullptr;
}
HWND ToolsTest::Plan() const {
    return gPlanWindow;
}

// Stops at the plan's logical units, which the tool handlers take in DirectGesture; ScreenAt goes
// on to device and screen coordinates for real mouse input.
POINT ToolsTest::Logical(ModelPoint p) const {
    float x = p.x, y = 0.0f, z = p.z;
    TransformToView(&x, &y, &z, gCosViewTilt, gSinViewTilt, gCosViewTurn, gSinViewTurn,
                    gViewOriginX, gViewOriginY, gViewOriginZ, 1);
    return POINT{RoundToI16(x), RoundToI16(y)};
}

POINT ToolsTest::Screen(ModelPoint p) const {
    return ScreenAt(p.x, 0.0f, p.z);
}

POINT ToolsTest::ScreenAt(float x, float y, float z) const {
    // The parameters are copies that the transform overwrites in place: afterwards x and y are the
    // position on the plan.
    TransformToView(&x, &y, &z, gCosViewTilt, gSinViewTilt, gCosViewTurn, gSinViewTurn,
                    gViewOriginX, gViewOriginY, gViewOriginZ, 1);
    POINT q{RoundToI16(x), RoundToI16(y)};
    HDC dc = GetDC(Plan());
    LPtoDP(dc, &q, 1);
    ReleaseDC(Plan(), dc);
    ClientToScreen(Plan(), &q);
    return q;
}

ObjectRecord* ToolsTest::Make(int16_t kind, std::initializer_list<ModelPoint> points, bool closed,
                              bool selected) {
    // Filled by reference inside the program, so it can be returned only after the call has run.
    ObjectRecord* made = nullptr;
    std::vector<ModelPoint> pts(points);
    S().Call([&] {
        const float zero[4] = {0, 0, 0, 0};
        ObjectRecord* o = NewObject(kind, closed ? 1 : 0, 1, RGB16_UNSET, RGB16_BLACK, 1.0f, 6, 0,
                                    zero, nullptr, nullptr, nullptr, Floor(), nullptr);
        for (ModelPoint p : pts) {
            AppendVertex(NewVertex(VERTEX_POINT, selected ? 1 : 0, 0, 0, 0, 0, p.x, 0.0f, p.z, 0, 0,
                                   0, 0, 0, 0, o),
                         o);
        }
        o->rowCount = 1;
        AddObjectToLayer(o, Floor());
        RecomputeObjectBounds(o);
        made = o;
        InvalidatePlan();
    });
    S().Run();
    return made;
}

ObjectRecord* ToolsTest::MakeWall(std::initializer_list<ModelPoint> points, bool closed) {
    ObjectRecord* wall = Make(OBJ_WALL, points, closed);
    S().Call([&] {
        // Make has added the wall with its general defaults; thickness and height must be set
        // before the rebuild, and the bounds are computed again after it.
        wall->size = 4.0f;
        wall->params[0] = InchesToUnits(Floor()->floorHeight, Settings());
        RebuildWall(wall);
        RecomputeObjectBounds(wall);
    });
    S().Run();
    return wall;
}

ObjectRecord* ToolsTest::MakeDoor(ObjectRecord* wall, uint32_t index, float center, float width) {
    ObjectRecord* door = nullptr;
    S().Call([&] {
        VertexRecord* a = GetVertexAt(wall, index);
        VertexRecord* b = a->next ? a->next : wall->firstVertex;
        const float zero[4] = {0, 0, 0, 0};
        auto* info = static_cast<OpeningInfo*>(std::calloc(1, sizeof(OpeningInfo)));
        info->kind = OBJ_DOOR;
        info->style = 500;
        info->hostA = a;
        info->hostB = b;
        info->centerFromA = center;
        // The two distances add up to the segment's length: on a segment of 200 a centre at 50
        // leaves 150 to b.
        info->centerToB =
            GetLineLength(a->position[0], a->position[2], b->position[0], b->position[2]) - center;
        info->width = width;
        info->height = 60.0f;
        door = NewObject(OBJ_DOOR, 0, 1, RGB16_UNSET, RGB16_BLACK, 1.0f, 6, 0, zero, nullptr,
                         nullptr, wall, nullptr, info);
        // Both vertices start at a rather than at the door's ends; the distances and width in the
        // record say where the door stands.
        for (int i = 0; i < 2; ++i) {
            AppendVertex(NewVertex(VERTEX_POINT, 0, 0, 0, 0, 0, a->position[0], 0.0f,
                                   a->position[2], 0, 0, 0, 0, 0, 0, door),
                         door);
        }
        door->rowCount = 1;
        ObjectRecord* tail = wall->firstChild;
        while (tail && tail->next) tail = tail->next;
        door->previous = tail;
        if (tail) {
            tail->next = door;
        } else {
            wall->firstChild = door;
        }
        // Gets only the wall, so the door must already be in its child list to be found.
        CheckWallOpenings(wall);
    });
    S().Run();
    return door;
}

void ToolsTest::ShowSideView() {
    // The angles, the values derived from them and the document's orientation setting change
    // together. Screen points worked out before this call belong to the old view.
    Do([this] {
        gViewTiltAngle = 0.0f;
        gViewTurnAngle = 90.0f;
        SetupViewTransform(gViewTiltAngle, gViewTurnAngle, &gCosViewTilt, &gSinViewTilt,
                           &gCosViewTurn, &gSinViewTurn, gScaledView);
        SetSettingU16(Settings(), DS_VIEW_ORIENTATION, 3);
        InvalidatePlan();
    });
}

void ToolsTest::Gesture(uint16_t tool, std::vector<ModelPoint> path,
                        std::initializer_list<int> keys, Hooks hooks,
                        std::initializer_list<int> drag) {
    std::vector<POINT> points;
    for (ModelPoint p : path) points.push_back(Screen(p));
    GestureScreen(tool, points, keys, hooks, drag);
}

// Keys in keys are held from before the press until after the release; those in drag go down after
// the first move. The released hook isn't called here, only in DirectGesture.
void ToolsTest::GestureScreen(uint16_t tool, std::vector<POINT> points,
                              std::initializer_list<int> keys, Hooks hooks,
                              std::initializer_list<int> drag) {
    ASSERT_FALSE(points.empty());
    Do([&] { gCurrentTool = tool; });
    // Never the second click of a double click; the drag loop follows the
    // mouse from where it is when the loop starts.
    S().Pause(1000);
    S().Move(points[0].x, points[0].y);
    for (int k : keys) S().KeyDown(k);
    // This hook runs before the button goes down, so it can prepare state that the press will
    // read.
    if (hooks.pressed) S().Call(hooks.pressed);
    S().Press(points[0].x, points[0].y);
    // When the press starts no loop that polls the mouse, the moves, the drag keys and the dragged
    // hook are skipped and only the release follows.
    const bool looping = S().RunUntilPolling();
    for (size_t i = 1; i < points.size() && looping; ++i) {
        S().Move(points[i].x, points[i].y);
        // Waiting after each move lets the loop see every point of the path instead of just the
        // last.
        S().RunUntilPolling();
        // A path of one point never gets here, so it never presses the drag keys.
        if (i == 1 && drag.size()) {
            for (int k : drag) S().KeyDown(k);
            S().RunUntilPolling();
        }
    }
    if (hooks.dragged && looping) {
        S().Call(hooks.dragged);
        S().RunUntilPolling();
    }
    const POINT last = points.back();
    S().Release(last.x, last.y);
    S().Run();
    // The keys come up only after the release has been handled, so the tool still finds them down
    // when it finishes.
    for (int k : drag) S().KeyUp(k);
    for (int k : keys) S().KeyUp(k);
    S().Run();
}

// Plays press, drags and release in one call, with no mouse messages and no polling loop. It
// therefore sets up by hand the state that the handlers share: the tool, the hit, the undo code
// and the capture.
void ToolsTest::DirectGesture(uint16_t tool, std::vector<ModelPoint> modelPath, Hooks hooks) {
    ASSERT_FALSE(modelPath.empty());
    std::vector<POINT> path;
    for (ModelPoint p : modelPath) path.push_back(Logical(p));
    Do([&] {
        DocumentRecord* doc = Doc();
        LayerRecord* first = doc->firstLayer;
        const POINT p0 = path.front();
        gCurrentTool = tool;
        HitRecord hit = {};
        hit.pressX = p0.x;
        hit.pressY = p0.y;
        hit.shiftState = GetAsyncKeyState(VK_SHIFT);
        if (tool == TOOL_POINTER || tool == TOOL_ROTATE) {
            const int16_t hosted[] = {OBJ_DOOR, OBJ_WINDOW, OBJ_DECK_STEPS};
            // The tests stop at the first hit. Doors, windows and deck steps are tried first, so
            // an opening wins over the wall that holds it. For tools other than these two hit.hit
            // stays zero.
            hit.hit = HitTestBoxHandles(first, &hit, 0, hosted, 3) ||
                      HitTestBoxHandles(first, &hit, 1, nullptr, 0) ||
                      HitTestBoxHandles(first, &hit, 0, nullptr, 0);
        }
        Seed3DBounds(gSelectionBox3D);
        GetLayersBox3DBounds(first, true, gSelectionBox3D);
        // Old undo data is dropped first, so gUndoAvailable at the end tells about this gesture
        // alone.
        ClearUndo();
        const int16_t code = GetToolUndoCode(int16_t(tool));
        doc->undoCode = uint16_t(code);
        // ToolMouseDown receives only the point; the hit reaches it through this global, which
        // must be set before the call.
        gMouseDownHit = hit;
        SetCapture(Plan());
        gMouseCaptured = 1;
        if (hooks.pressed) hooks.pressed();
        ToolMouseDown(p0.x, p0.y);
        // Each point goes in with the one before it and the press point: a path A, B, C gives
        // drags (B, A, A) and (C, B, A). A single point gives a press and a release without a
        // drag.
        for (size_t i = 1; i < path.size(); ++i) {
            ToolMouseDrag(path[i].x, path[i].y, path[i - 1].x, path[i - 1].y, p0.x, p0.y);
        }
        if (hooks.dragged) hooks.dragged();
        const POINT last = path.back();
        ToolMouseUp(last.x, last.y, last.x, last.y, p0.x, p0.y);
        if (hooks.released) hooks.released();
        // Undo data survives only if the tool has a non-negative undo code and the gesture left
        // something to undo.
        if (code < 0 || !gUndoAvailable) ClearUndo();
        // The tool may have given up the capture itself. The flag is cleared first because
        // ReleaseCapture sends WM_CAPTURECHANGED to the window before it returns.
        if (gMouseCaptured) {
            gMouseCaptured = 0;
            ReleaseCapture();
        }
    });
}

void ToolsTest::SelectAll() {
    S().Call([this] { SelectOnLayers(Doc()->firstLayer, SELECT_ON, true); });
    S().Run();
}

void ToolsTest::DeselectAll() {
    S().Call([this] { SelectOnLayers(Doc()->firstLayer, SELECT_OFF, true); });
    S().Run();
}

void ToolsTest::PressUndo() {
    S().KeyDown(VK_CONTROL);
    S().Key('Z');
    S().KeyUp(VK_CONTROL);
    S().Run();
}

std::pair<std::string, bool> ToolsTest::UndoItem() {
    std::pair<std::string, bool> item;
    S().Call([&] {
        // Makes the program bring the menu up to date as if the user were opening it; without this
        // the text and state could be those of an earlier moment.
        SendMessageA(gFrameWindow, WM_INITMENU, reinterpret_cast<WPARAM>(gMainMenu), 0);
        char text[64] = {};
        GetMenuStringA(gMainMenu, CMD_UNDO, text, sizeof(text), MF_BYCOMMAND);
        std::string s = text;
        // Cuts off the shortcut after the tab: "Undo Move\tCtrl+Z" gives "Undo Move". Without a
        // tab find returns npos and the whole text is kept.
        item.first = s.substr(0, s.find('\t'));
        // For a missing item GetMenuState returns -1, which has all bits set, so the item counts
        // as disabled.
        const UINT state = GetMenuState(gMainMenu, CMD_UNDO, MF_BYCOMMAND);
        item.second = !(state & (MF_GRAYED | MF_DISABLED));
    });
    S().Run();
    return item;
}

ModelImage ToolsTest::Snapshot() const {
    ModelImage image;
    // Takes in the layers of the whole document, not just the working floor, so a change on
    // another floor shows up too.
    for (const LayerRecord* l = Doc()->firstLayer; l; l = l->next) {
        std::vector<ObjectImage> objects;
        for (const ObjectRecord* o = l->firstObject; o; o = o->next) {
            objects.push_back(ImageOf(o, nullptr));
        }
        image.push_back(objects);
    }
    return image;
}

std::vector<COLORREF> ToolsTest::PlanPixels() {
    RECT r = {};
    GetClientRect(Plan(), &r);
    POINT origin = {0, 0};
    ClientToScreen(Plan(), &origin);
    std::vector<COLORREF> pixels;
    pixels.reserve(size_t(r.right) * size_t(r.bottom));
    for (int y = 0; y < r.bottom; ++y) {
        // Reads the screen at the plan's place, whereas CapturePlan copies from the window's DC.
        for (int x = 0; x < r.right; ++x) pixels.push_back(S().Pixel(origin.x + x, origin.y + y));
    }
    return pixels;
}

std::vector<COLORREF> ToolsTest::CapturePlan() const {
    RECT r = {};
    GetClientRect(Plan(), &r);
    std::vector<COLORREF> pixels;
    HDC dc = GetDC(Plan());
    HDC mem = CreateCompatibleDC(dc);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = r.right;
    // A negative height makes the bitmap top-down, so its first row is the top of the plan, the
    // same order as in PlanPixels.
    bi.bmiHeader.biHeight = -r.bottom;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bitmap);
    POINT origin = {0, 0};
    // BitBlt takes its source position in logical units, so the client area's corner is converted
    // through the plan's mapping; with a scrolled plan it isn't (0, 0).
    DPtoLP(dc, &origin, 1);
    BitBlt(mem, 0, 0, r.right, r.bottom, dc, origin.x, origin.y, SRCCOPY);
    // GDI may batch drawing, so the copy must be flushed before the bits are read directly.
    GdiFlush();
    const auto* p = static_cast<const uint32_t*>(bits);
    // Rows of 32-bit pixels have no padding, so one block holds them all. Red and blue lie the
    // other way round than in a COLORREF, so compare a capture with another capture. If the bitmap
    // couldn't be made, the result is empty.
    if (p) pixels.assign(p, p + size_t(r.right) * size_t(r.bottom));
    // A bitmap can't be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(Plan(), dc);
    return pixels;
}

int ToolsTest::CountObjects() const {
    int n = 0;
    // Counts top-level objects only: a wall with two doors is one.
    for (const ObjectRecord* o = Floor()->firstObject; o; o = o->next) ++n;
    return n;
}

}  // namespace toolstest
