/*
 * Builds scenes, places the camera and reads back pixels for the 3D view tests. Changes to the
 * model or settings mostly go through Do, while window layout and final renders go through
 * Command. Setting the camera doesn't paint, so a test calls Redraw before reading pixels. The
 * readers work in client coordinates, starting from ViewRect, and ToView predicts where a model
 * point lands there.
 */
#include "tests/view3d/orbisk_fixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "builders/builders.h"
#include "frame_shared/frame_state.h"
#include "model/model.h"
#include "model/upcalls.h"
#include "resources/command_ids.h"
#include "status_text.h"
#include "tests/view3d/texture_files.h"

namespace fs = std::filesystem;
using texfiles::Rgb;

void OrbiskUi::SetUp() {
    PlanUi::SetUp();
    // A fatal failure in the base only returns from the base's own SetUp, so it must be checked
    // here before the session's folder is used.
    if (HasFatalFailure()) return;
    WriteTextures();
}

void OrbiskUi::WriteTextures() {
    WriteTestTextures(S().Folder());
}

ObjectRecord* OrbiskUi::MakeRoom(float left, float top, float size) {
    ObjectRecord* room = nullptr;
    Do([&] { room = MakeTestRoom(Floor(), left, top, size); });
    return room;
}

TestDesign OrbiskUi::BuildDesign() {
    TestDesign d;
    Do([&] { d = BuildTestDesign(); });
    return d;
}

void OrbiskUi::PlainBackdrop(RGB16 sky, RGB16 ground) {
    Do([=] {
        DesignSettings* s = gCurrentDocument->settings;
        Set(s, DS_SKY_TEXTURE, 0);
        Set(s, DS_GROUND_TEXTURE, 0);
        Set(s, DS_SKY_COLOR, sky);
        Set(s, DS_GROUND_COLOR, ground);
        Set(s, DS_LIGHT_INTENSITY, 0.0f);
    });
}

// Make gets the two lower points, and the loop appends the same two raised, as a second row.
// Height is negative in the vertex's second coordinate: a height of 192 is stored as -192. A
// negative endHeight means none was given, so both ends take height.
ObjectRecord* OrbiskUi::Panel(float x0, float x1, float z, float height, RGB16 color,
                              uint32_t texture, float endHeight) {
    ObjectRecord* o = Make(OBJ_REGION, {{x0, z}, {x1, z}});
    for (float x : {x0, x1}) {
        const float h = x == x1 && endHeight >= 0.0f ? endHeight : height;
        AppendVertex(NewVertex(1, 0, 0, 0, 0, 0, x, -h, z, 0, 0, 0, 0, 0, 0, o), o);
    }
    o->rowCount = 2;
    o->closed = 0;
    for (VertexRecord* v = o->firstVertex; v; v = v->next) {
        v->frontColor = v->backColor = color;
        v->frontTextureId = v->backTextureId = texture;
    }
    RecomputeObjectBounds(o);
    ComputeRowTextureU(o);
    Do([o] { UpdateObject3D(o); });
    return o;
}

// Projects the point by hand: offsets from the eye are divided by distance times the tangent of
// half the vertical field of view, with the width scaled by the aspect ratio. With the eye at x 0,
// height 96 and depth 400, the point (0, 96, 0) gives 0 on both axes, the view's middle. The
// heading is not used, so it must be 0, and the point must lie in front of the eye.
POINT OrbiskUi::ToView(float x, float up, float depth) const {
    const DesignSettings* s = Settings();
    const RECT r = ViewRect();
    const double w = r.right, h = r.bottom > 0 ? r.bottom : 1;
    const double t = std::tan(gWalkFieldOfView * 3.141592653589793 / 360.0);
    const double distance = Get(s, DS_WALK_DEPTH) - depth;
    const double nx = (x - Get(s, DS_WALK_X)) / (distance * t * (w / h));
    const double ny = (up - gEyeHeight) / (distance * t);
    return {LONG(std::lround((nx + 1) / 2 * w)), LONG(std::lround((1 - ny) / 2 * h))};
}

// Compares pixels with a picture of the bar drawn with the text, leaving out a two-pixel border.
// One differing pixel is enough to fail.
bool OrbiskUi::StatusShows(const std::string& text) const {
    RECT r{};
    GetClientRect(gStatusBarWindow, &r);
    const std::vector<COLORREF> expected = StatusBarWithText(text, r);
    for (int y = 2; y < r.bottom - 2; ++y)
        for (int x = 2; x < r.right - 2; ++x)
            if (expected[size_t(y) * size_t(r.right) + size_t(x)] !=
                ClientPixel(gStatusBarWindow, x, y))
                return false;
    return true;
}

void OrbiskUi::PlainView() {
    PlainBackdrop();
    Show3D();
    Camera(0, 400, 0, 96);
}

void OrbiskUi::Show3D() {
    Command(CMD_3D_QUARTER_VIEW);
}

void OrbiskUi::Redraw() {
    Do([] { Redraw3DView(); });
}

void OrbiskUi::RenderFinal() {
    Command(CMD_RENDER_FINAL);
}

// Stays empty when there is no view window, which makes ViewPicture return no pixels.
RECT OrbiskUi::ViewRect() const {
    RECT r{};
    if (View()) GetClientRect(View(), &r);
    return r;
}

POINT OrbiskUi::ViewScreen(int x, int y) const {
    return ScreenOfClient(View(), x, y);
}

COLORREF OrbiskUi::ViewPixel(int x, int y) const {
    return ClientPixel(View(), x, y);
}

std::vector<COLORREF> OrbiskUi::ViewPicture() const {
    const RECT r = ViewRect();
    std::vector<COLORREF> out;
    for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x) out.push_back(ViewPixel(x, y));
    return out;
}

// Viewing method 1 selects the walk-through camera. The eye height is a global, not one of the
// design's settings.
void OrbiskUi::Camera(float x, float depth, float heading, float eye) {
    Do([=] {
        DesignSettings* s = gCurrentDocument->settings;
        Set(s, DS_VIEWING_METHOD, 1);
        Set(s, DS_WALK_X, x);
        Set(s, DS_WALK_DEPTH, depth);
        Set(s, DS_WALK_HEADING, heading);
        gEyeHeight = eye;
    });
}

void OrbiskUi::Shot3D(const std::string& name) const {
    Shot(name);
}
