// The 3D view's speed, in the headless layer, on a design of about 2,000
// faces (rooms with doors and windows, decks with railings and steps, a
// textured ground) in a view of 800 by 600: the frame of a walk-through step
// (SetupSceneFrame, DrawSceneList, SwapRenderBuffers) at walk speeds 7 and
// 10, the paint render and an 8-pass final render. The reference beside them
// is the same triangles with their colours drawn by one glDrawArrays in the
// same context, the same camera, and presented the same way, so that each
// figure reads as a ratio to what bare OpenGL costs on the same machine in
// the same run.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "builders/builders.h"
#include "frame_shared/status_bar.h"
#include "model/model.h"
#include "plat/harness.h"
#include "tests/view3d/test_design.h"
#include "tests/view3d/texture_files.h"
#include "view3d/view3d.h"
#include "view3d/view3d_internal.h"

namespace {

// The size of the render window's client area: the window is a borderless popup, so nothing is
// taken off for a frame, and it fits whole within the session's 1024 by 768 screen.
constexpr int kWidth = 800, kHeight = 600;

// What the benchmarks share, built once by TheWorld. The session is kept here because the windows
// and the OpenGL context made under it are used until the last benchmark is done.
struct World {
    std::unique_ptr<harness::Session> session;
    DocumentRecord* doc = nullptr;
    uint32_t faces = 0;
};

// Adds an object to the layer from plan points given as (x, z) pairs, each vertex at the one
// height y. The vertices go in first, in the order given, so that the bounds worked out at the end
// cover them all.
ObjectRecord* Make(int16_t kind, std::initializer_list<std::pair<float, float>> xz,
                   LayerRecord* layer, uint8_t closed, float y = 0.0f) {
    const float zero[4] = {0, 0, 0, 0};
    ObjectRecord* o = NewObject(kind, closed, 1, RGB16_UNSET, RGB16_BLACK, 1.0f, 6, 0, zero,
                                nullptr, nullptr, nullptr, layer, nullptr);
    for (auto [x, z] : xz)
        AppendVertex(NewVertex(1, 0, 0, 0, 0, 0, x, y, z, 0, 0, 0, 0, 0, 0, o), o);
    o->rowCount = 1;
    AddObjectToLayer(o, layer);
    RecomputeObjectBounds(o);
    return o;
}

// Puts a door or window in the wall's segment `index`. The style and sizes are written over those
// MakeTestOpening left, so BuildOpeningParts has to come last to make the parts from the new
// values.
ObjectRecord* Opening(int16_t kind, ObjectRecord* wall, uint32_t index, uint16_t style) {
    ObjectRecord* o = MakeTestOpening(kind, wall, index);
    o->color3 = {40000, 30000, 20000};
    OpeningInfo* info = GetOpeningInfo(o);
    info->style = style;
    info->width = kind == OBJ_DOOR ? 72.0f : 60.0f;
    info->height = kind == OBJ_DOOR ? 160.0f : 90.0f;
    info->elevation = kind == OBJ_DOOR ? 0.0f : 60.0f;
    info->swingAngle = 0.6f;
    info->swingSide = 4;
    info->count1 = info->count2 = 2;
    BuildOpeningParts(o);
    return o;
}

// One room with a door and two windows. The back texture is set on every vertex before
// RebuildWall, and the openings go into the wall once it is rebuilt.
void Room(LayerRecord* layer, float x, float z) {
    ObjectRecord* w = MakeTestRoom(layer, x, z, 240);
    for (VertexRecord* v = w->firstVertex; v; v = v->next) v->backTextureId = 850;
    RebuildWall(w);
    Opening(OBJ_DOOR, w, 2, 501);
    Opening(OBJ_WINDOW, w, 1, 600);
    Opening(OBJ_WINDOW, w, 3, 600);
}

// A closed deck of 200 by 200 with a handrail and skirt on each of its four edges. RebuildDeck
// comes after all the fields are set; a change made later would need another rebuild.
void Deck(LayerRecord* layer, float x, float z) {
    ObjectRecord* d =
        Make(OBJ_DECK, {{x, z}, {x + 200, z}, {x + 200, z + 200}, {x, z + 200}}, layer, 1, -48.0f);
    DeckElevation(d) = 24.0f;
    DeckBalusterSpacing(d) = 6.0f;
    d->texture3Color = {60000, 60000, 60000};
    for (VertexRecord* v = d->firstVertex; v; v = v->next) {
        v->railHeight = 36.0f;
        v->sideFlags = SIDE_HANDRAIL | SIDE_SKIRT_TRIM;
        v->frontTextureId = 1525;
    }
    RebuildDeck(d);
}

// Writes four small pictures worked out pixel by pixel, so the benchmark needs no texture files of
// its own. They must be in the folder before the first render, which loads them.
void WriteTextures(const std::filesystem::path& folder) {
    using texfiles::Rgb;
    auto pattern = [](int w, int h, std::function<Rgb(int, int)> f) {
        texfiles::BmpPicture s;
        s.width = w;
        s.height = h;
        s.color = std::move(f);
        return texfiles::MakeBmp(s);
    };
    const auto t = folder / "TEXTURES";
    texfiles::Write(t / "GROUND/GROUND1.VTX", pattern(64, 64, [](int x, int y) {
                        return Rgb{uint8_t(60 + (x * y) % 30), 130, 50};
                    }));
    texfiles::Write(t / "SKY/SKY1.VTX", pattern(64, 64, [](int, int y) {
                        return Rgb{uint8_t(100 + y), 150, 230};
                    }));
    texfiles::Write(t / "BRICK/BRICK1.VTX", pattern(32, 16, [](int x, int y) {
                        // Rows 0 and 8 and columns 0 and 16 get the pale colour, which leaves two
                        // courses of two bricks in the 32 by 16 picture.
                        return y % 8 && x % 16 ? Rgb{160, 70, 50} : Rgb{200, 195, 185};
                    }));
    texfiles::Write(t / "DECK/DECK1.VTX", pattern(16, 16, [](int x, int) {
                        return x % 8 ? Rgb{180, 135, 90} : Rgb{80, 55, 35};
                    }));
}

// The static is filled on the first call, and later calls return the same world, so a setting one
// benchmark changes is still there for the next. The order inside matters: the folder and
// textures, then the document, the windows, the context, the objects and only then the scene.
World& TheWorld() {
    static World w = [] {
        World world;
        harness::Options options;
        options.width = 1024;
        options.height = 768;
        options.stallMs = 0xFFFFFFFFu;  // the renders poll the buttons all the time
        world.session = std::make_unique<harness::Session>(options);
        // The program's folder becomes the session's own, the one WriteTextures fills on the next
        // line.
        std::snprintf(gAppDirectory, sizeof gAppDirectory, "%s", world.session->Folder().c_str());
        WriteTextures(world.session->Folder());
        ConnectView3D();
        world.doc = NewDocumentRecord();
        gCurrentDocument = world.doc;
        WNDCLASSA orbisk = {};
        orbisk.lpfnWndProc = DefWindowProcA;
        orbisk.lpszClassName = "BenchOrbisk";
        RegisterClassA(&orbisk);
        gOrbiskWindow = CreateWindowExA(0, "BenchOrbisk", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10,
                                        nullptr, nullptr, nullptr, nullptr);
        WNDCLASSA view = {};
        // A device context of the window's own, kept for its whole life, so that the pixel format
        // and the OpenGL context stay with one DC.
        view.style = CS_OWNDC;
        view.lpfnWndProc = RenderDispatch;
        view.lpszClassName = "RenderClass";
        RegisterClassA(&view);
        gRenderWindow = CreateWindowExA(0, "RenderClass", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                                        kHeight, nullptr, nullptr, nullptr, nullptr);
        OpenRenderContext();
        LayerRecord* floor = world.doc->firstLayer;
        // Four rooms and four decks in two rows, at x = -600, -300, 0 and 300; the decks, 200
        // wide, stand 100 apart.
        for (int i = 0; i < 4; ++i) Room(floor, -600.0f + 300.0f * float(i), -300.0f);
        for (int i = 0; i < 4; ++i) Deck(floor, -600.0f + 300.0f * float(i), 100.0f);
        DesignSettings* s = world.doc->settings;
        SetSettingF32(s, DS_WALK_X, 0.0f);
        SetSettingF32(s, DS_WALK_DEPTH, 900.0f);
        SetSettingF32(s, DS_WALK_HEADING, 0.0f);
        RebuildOrbisk();
        world.faces = CountSceneFaces();
        // The first paint loads the textures, as the program's first paint does.
        RenderScene();
        return world;
    }();
    return w;
}

// Called after the timing loop, when the iteration count is final. The rate counter divides that
// count by the elapsed time, which gives frames per second.
void Faces(benchmark::State& state) {
    state.counters["faces"] = double(TheWorld().faces);
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The speed is stored before SetupProjection, and both stay outside the loop, so only the three
// steps of a frame are timed.
void BM_WalkFrame(benchmark::State& state) {
    World& w = TheWorld();
    SetSettingI16(w.doc->settings, DS_WALK_SPEED, int16_t(state.range(0)));
    SetupProjection();
    for (auto _ : state) {
        SetupSceneFrame();
        DrawSceneList(gSceneFaces);
        SwapRenderBuffers();
    }
    Faces(state);
}

// The same triangles with their flat colours as one vertex and colour array.
struct Triangles {
    // Three floats and three bytes for each vertex, in the same order, since glDrawArrays reads
    // both arrays with one index.
    std::vector<float> positions;
    std::vector<uint8_t> colors;
};

// Cuts each polygon of the scene into a fan from its first point: five points give 0-1-2, 0-2-3
// and 0-3-4, and fewer than three give nothing. Billboards are left out.
Triangles CollectTriangles() {
    Triangles t;
    for (FaceRecord* f = gSceneFaces; f; f = f->next) {
        if (f->faceKind == FACE_BILLBOARD) continue;
        const bool cap = f->faceKind == FACE_CAP;
        // A colour source that is set goes before the colour stored in the face itself.
        RGB16 c = cap && f->capColorSource ? *f->capColorSource
                  : f->sideColorSource     ? *f->sideColorSource
                                           : (cap ? f->capColor : f->sideColor);
        for (FacePolygon* p = f->polygons; p; p = p->next)
            for (int32_t i = 1; i + 1 < p->pointCount; ++i)
                for (int32_t k : {0, i, i + 1}) {
                    const FlatPoint& q = p->points[k];
                    // Y changes sign on its way to OpenGL: -48 is stored as 48.
                    t.positions.insert(t.positions.end(), {q.x, -q.y, q.z});
                    // The high byte of each 16-bit channel is kept, so 40000 becomes 156.
                    t.colors.insert(t.colors.end(), {uint8_t(c.red >> 8), uint8_t(c.green >> 8),
                                                     uint8_t(c.blue >> 8)});
                }
    }
    return t;
}

// OpenGL keeps only the addresses of the two arrays and reads them at each glDrawArrays, so `t`
// must stay alive and unchanged through the loop.
void BM_BareDrawArrays(benchmark::State& state) {
    World& w = TheWorld();
    const Triangles t = CollectTriangles();
    SetSettingI16(w.doc->settings, DS_WALK_SPEED, 10);
    SetupProjection();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, t.positions.data());
    glColorPointer(3, GL_UNSIGNED_BYTE, 0, t.colors.data());
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        // Each frame starts from the identity, so that no matrix left by the frame before gets
        // into the camera's.
        glLoadIdentity();
        ApplyCamera(w.doc->settings);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(t.positions.size() / 3));
        SwapRenderBuffers();
    }
    // Both arrays are switched off before `t` is freed, or a later draw in this shared context
    // could read freed memory.
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    // Nine floats make one triangle.
    state.counters["triangles"] = double(t.positions.size() / 9);
    Faces(state);
}

// The argument is the shadows setting, off or on. It is put back to 0 afterwards because the world
// is shared with the benchmarks that follow.
void BM_PaintRender(benchmark::State& state) {
    World& w = TheWorld();
    SetSettingU8(w.doc->settings, DS_SHADOWS, uint8_t(state.range(0)));
    for (auto _ : state) RenderScene();
    SetSettingU8(w.doc->settings, DS_SHADOWS, 0);
    Faces(state);
}

// The final quality flag is up only around the loop, so that any other RenderScene call stays a
// paint render.
void BM_FinalRender8(benchmark::State& state) {
    World& w = TheWorld();
    SetSettingU32(w.doc->settings, DS_FINAL_PASSES, 8);
    gFinalQuality = 1;
    for (auto _ : state) RenderScene();
    gFinalQuality = 0;
    Faces(state);
}

// Real time is used for all of these, so that time spent waiting rather than computing on this
// thread counts in the figures and in the fps.
BENCHMARK(BM_WalkFrame)->Arg(7)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareDrawArrays)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintRender)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FinalRender8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
