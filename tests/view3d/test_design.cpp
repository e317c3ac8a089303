// The test design of the 3D view, built through the model on the current
// design's working floor, and the textures of its program folder.
#include "tests/view3d/test_design.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "builders/builders.h"
#include "model/model.h"
#include "opening_maker.h"
#include "tests/view3d/texture_files.h"

namespace fs = std::filesystem;
using texfiles::Rgb;

namespace {

// A little noise, the same in every run.
int Noise(int x, int y) {
    // Unsigned arithmetic wraps, so the hash is well defined for any x and y and depends on
    // nothing else.
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    // The top byte, 0 to 255, taken modulo 32 gives 0 to 31, so the result runs from -16 to 15.
    return int(h >> 24) % 32 - 16;
}

// Noise and cloud can push a sum outside a byte, and a plain cast would wrap: 256 would become 0,
// a dark speck in a bright area.
uint8_t Clamp(int v) {
    return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

// The other fields keep their defaults, so MakeBmp writes 24 bits a pixel with the long header,
// bottom row first. The function is called there, with y = 0 as the top row.
texfiles::BmpPicture Pattern(int w, int h, std::function<Rgb(int, int)> color) {
    texfiles::BmpPicture pic;
    pic.width = w;
    pic.height = h;
    pic.color = std::move(color);
    return pic;
}

// Builds an object from its corners in plan, every vertex at height 0. The vertices go in before
// the bounds are computed; callers then set heights and parameters and run the rebuild for the
// kind where one is needed.
ObjectRecord* Make(LayerRecord* layer, int16_t kind,
                   std::initializer_list<std::pair<float, float>> xz, uint8_t closed = 0) {
    const float zero[4] = {0, 0, 0, 0};
    ObjectRecord* o = NewObject(kind, closed, 1, RGB16_UNSET, RGB16_BLACK, 1.0f, 6, 0, zero,
                                nullptr, nullptr, nullptr, layer, nullptr);
    for (auto [x, z] : xz)
        AppendVertex(NewVertex(1, 0, 0, 0, 0, 0, x, 0, z, 0, 0, 0, 0, 0, 0, o), o);
    o->rowCount = 1;
    AddObjectToLayer(o, layer);
    RecomputeObjectBounds(o);
    return o;
}

}  // namespace

// Run this before BuildTestDesign, with gAppDirectory naming the same folder: the plant takes its
// size from the tree description written here. Missing folders are created by the writers.
void WriteTestTextures(const std::string& folder) {
    const fs::path t = fs::path(folder) / "TEXTURES";
    // Sky 1550: blue, paler toward the horizon, with soft white clouds.
    texfiles::Write(
        t / "SKY/SKY1.VTX", texfiles::MakeBmp(Pattern(64, 64, [](int x, int y) {
            // The product of the sines stays within -1 to 1, and only peaks above 0.55 become
            // cloud, so white starts at 0 without a hard edge and reaches at most about 135.
            const double cloud = std::sin(x * 0.3) * std::sin(y * 0.21 + x * 0.05);
            const int white = cloud > 0.55 ? int((cloud - 0.55) * 300) : 0;
            // Red rises from 90 in the top row to 153 in the bottom one, which makes the horizon
            // paler. Blue is full once white reaches 30.
            return Rgb{Clamp(90 + y + white), Clamp(140 + y / 2 + white), Clamp(225 + white)};
        })));
    // The size is independent of the pixels: 64 x 64 pixels cover 100 x 100 units.
    texfiles::WriteSize(t / "SKY/SKY1.VTI", 100, 100);
    // Ground 1150: grass.
    texfiles::Write(t / "GROUND/GROUND1.VTX", texfiles::MakeBmp(Pattern(32, 32, [](int x, int y) {
                        const int n = Noise(x, y);
                        return Rgb{Clamp(70 + n), Clamp(130 + n), Clamp(50 + n / 2)};
                    })));
    texfiles::WriteSize(t / "GROUND/GROUND1.VTI", 48, 48);
    // Brick 850: red courses with pale mortar.
    texfiles::Write(
        t / "BRICK/BRICK1.VTX", texfiles::MakeBmp(Pattern(32, 16, [](int x, int y) {
            // Courses are 8 rows high. Joints fall at x = 0 and 16 in the first and, shifted by 8,
            // at x = 8 and 24 in the second. Two courses fill the 16 rows, so the picture repeats
            // without a seam.
            const bool mortar = y % 8 == 0 || (x + (y / 8) * 8) % 16 == 0;
            const int n = Noise(x, y) / 2;
            return mortar ? Rgb{200, 195, 185} : Rgb{Clamp(165 + n), Clamp(70 + n), Clamp(50 + n)};
        })));
    texfiles::WriteSize(t / "BRICK/BRICK1.VTI", 32, 16);
    // Roofing 1250: dark shingles.
    texfiles::Write(t / "ROOFING/ROOF1.VTX", texfiles::MakeBmp(Pattern(16, 16, [](int x, int y) {
                        // The same scheme as the brick at half the width: joints at x = 0 and 8,
                        // then at 4 and 12.
                        const bool gap = y % 8 == 0 || (x + (y / 8) * 4) % 8 == 0;
                        return gap ? Rgb{50, 40, 40} : Rgb{Clamp(110 + Noise(x, y)), 70, 60};
                    })));
    texfiles::WriteSize(t / "ROOFING/ROOF1.VTI", 24, 24);
    // Decking 1525: planks.
    texfiles::Write(t / "DECK/DECK1.VTX", texfiles::MakeBmp(Pattern(16, 16, [](int x, int y) {
                        const bool gap = x % 8 == 0;
                        // Dividing x by 4 gives four neighbouring pixels one noise value, so each
                        // plank shows two strips of grain.
                        const int n = Noise(x / 4, y) / 2;
                        return gap ? Rgb{80, 55, 35} : Rgb{Clamp(180 + n), Clamp(135 + n), 90};
                    })));
    texfiles::WriteSize(t / "DECK/DECK1.VTI", 24, 24);
    // A tree 500: a round green crown on a trunk; black is transparent.
    texfiles::Write(
        t / "TREES/TREE1.VTX", texfiles::MakeBillboard([](int x, int y) {
            const double dx = x - 128.0, dy = y - 100.0;
            // The crown covers rows 11 to 189 and is tested before the trunk, which starts at row
            // 180; the overlap leaves no transparent gap between them.
            if (dx * dx + dy * dy < 90.0 * 90.0) {
                const int n = Noise(x / 3, y / 3);
                // The crown is lighter at the top: the added green falls from 47 at row 11 to 2 at
                // row 189. Even with the lowest noise no channel reaches 0, so no leaf turns
                // transparent.
                return Rgb{Clamp(40 + n), Clamp(120 + n + (200 - y) / 4), Clamp(35 + n)};
            }
            if (y >= 180 && std::abs(x - 128) < 10) return Rgb{100, 70, 40};
            return Rgb{0, 0, 0};
        }));
    texfiles::WriteText(t / "TREES/TREE1.VTI",
                        "[Description]\r\nCommonName=Test Maple\r\nMaximumGrowthHeight=240\r\n"
                        "AnnualGrowthRate=12\r\n");
}

ObjectRecord* MakeTestOpening(int16_t kind, ObjectRecord* host, uint32_t index) {
    return MakeHostedOpening(kind, host, index);
}

// The corners run from (left, top) along x, then along z; the closed flag joins the last to the
// first and so makes the fourth wall.
ObjectRecord* MakeTestRoom(LayerRecord* floor, float left, float top, float size) {
    ObjectRecord* wall =
        Make(floor, OBJ_WALL,
             {{left, top}, {left + size, top}, {left + size, top + size}, {left, top + size}}, 1);
    wall->size = 4.0f;
    wall->params[0] = 96.0f;
    wall->params[1] = 16.0f;
    // Each vertex carries the colours of the wall that starts at it, so all four must be set.
    for (VertexRecord* v = wall->firstVertex; v; v = v->next) {
        v->frontColor = {57000, 52000, 42000};
        v->backColor = {60000, 60000, 60000};
    }
    // Make computed the bounds before the size and parameters were known, so they are computed
    // again after the rebuild.
    RebuildWall(wall);
    RecomputeObjectBounds(wall);
    return wall;
}

// Needs a current document with a working layer and a second layer after its first; neither is
// checked. The room comes first because the door and window are hosted by it.
TestDesign BuildTestDesign() {
    TestDesign d;
    DocumentRecord* doc = gCurrentDocument;
    LayerRecord* floor = doc->workingLayer;
    d.room = MakeTestRoom(floor, -160, -120, 240);
    d.door = MakeTestOpening(OBJ_DOOR, d.room, 2);
    d.window = MakeTestOpening(OBJ_WINDOW, d.room, 1);
    d.door->color3 = {36000, 22000, 12000};
    GetOpeningInfo(d.door)->style = 501;  // a hinged door, with its leaf ajar
    GetOpeningInfo(d.door)->swingAngle = 0.6f;
    GetOpeningInfo(d.door)->swingSide = 4;
    d.window->color3 = {62000, 62000, 62000};
    GetOpeningInfo(d.window)->elevation = 60.0f;
    GetOpeningInfo(d.window)->height = 70.0f;
    // Only this vertex is changed, so the other three walls get no brick.
    d.room->firstVertex->frontTextureId = 850;  // brick on the first wall's outside
    // The parts are built once style, swing, elevation and height are set.
    BuildOpeningParts(d.door);
    BuildOpeningParts(d.window);
    // The roof over the room at the top of its walls.
    d.roof = Make(floor, OBJ_ROOF, {{-170, -130}, {90, -130}, {90, 130}, {-170, 130}}, 1);
    // Up is negative y. The outline overhangs the room by 10 on every side: x from -170 to 90
    // around -160 to 80.
    for (VertexRecord* v = d.roof->firstVertex; v; v = v->next) v->position[1] = -192.0f;
    d.roof->textureId = 1;  // the first roof style
    d.roof->size = 8.0f;
    d.roof->firstVertex->frontTextureId = 1250;
    d.roof->firstVertex->frontColor = {40000, 30000, 26000};
    // A deck beside the room with steps on its front side.
    d.deck = Make(floor, OBJ_DECK, {{120, -40}, {320, -40}, {320, 160}, {120, 160}}, 1);
    for (VertexRecord* v = d.deck->firstVertex; v; v = v->next) {
        v->position[1] = -48.0f;
        v->railHeight = 36.0f;
        v->sideFlags = SIDE_HANDRAIL;
        v->frontTextureId = 1525;
    }
    d.deck->params[0] = 24.0f;
    d.deck->params[1] = 6.0f;
    d.deck->texture2Id = 1525;
    d.deck->color1 = {40000, 28000, 18000};
    d.deck->texture3Color = {60000, 60000, 60000};
    // This must follow the loop, which would otherwise overwrite the flags; the handrail is
    // repeated to keep it beside the steps.
    GetVertexAt(d.deck, 2)->sideFlags = SIDE_HANDRAIL | SIDE_STEPS;
    // Stairs and a railing in front of the room.
    d.stairs = Make(floor, OBJ_STAIRS, {{-300, 40}, {-300, -80}});
    d.stairs->style = 800;
    d.stairs->params[0] = 36.0f;
    d.stairs->params[1] = 7.0f;
    d.stairs->params[2] = 10.0f;
    d.stairs->params[3] = 36.0f;
    d.stairs->paramFlags[0] = d.stairs->paramFlags[1] = 1;
    d.stairs->texture2Color = {50000, 50000, 50000};
    d.stairs->texture3Color = {42000, 30000, 20000};
    // Both faces get one colour, so the stairs look alike from either side.
    for (VertexRecord* v = d.stairs->firstVertex; v; v = v->next)
        v->frontColor = v->backColor = {50000, 47000, 42000};
    d.railing = Make(floor, OBJ_RAILING, {{-200, 240}, {0, 240}});
    d.railing->style = 802;
    d.railing->params[0] = 36.0f;
    d.railing->params[1] = 6.0f;
    d.railing->paramFlags[0] = d.railing->paramFlags[1] = 1;
    d.railing->texture2Color = {60000, 60000, 60000};
    // A low hill at the back left.
    d.hill =
        Make(floor, OBJ_TOPOGRAPHY, {{-700, -600}, {-300, -600}, {-300, -250}, {-700, -250}}, 1);
    d.hill->size = 40.0f;
    // The rebuilds come after all the settings of these four objects; put any new setting above
    // them.
    RebuildRoof(d.roof);
    RebuildDeck(d.deck);
    RebuildStair(d.stairs);
    RebuildRailing(d.railing);
    // A tree sized by its description (TREE1.VTI), in front of the room.
    d.plant = CreatePlantObject(floor, true, 500);
    // On failure d.plant stays null, so users of the design must check it.
    if (d.plant) {
        TransformParams t{};
        t.offset[0] = 40.0f;
        t.offset[2] = 280.0f;
        // The plant is selected just for the move and deselected after it, so that the finished
        // design does not keep it selected.
        SelectDesignObject(d.plant, SELECT_ON, 0);
        DoObjectCommand(d.plant, true, OP_MOVE, ToOpParam(&t));
        SelectDesignObject(d.plant, SELECT_OFF, 0);
    }
    // A floor covering on the second floor with a cut-out in it.
    LayerRecord* second = doc->firstLayer->next;
    const float up = -InchesToPoints(96.0f, doc->settings);
    // Like Make, but closed, coloured, raised to the second floor's height and put on that layer.
    // Texture coordinates come last, once the outline is complete.
    auto onSecond = [&](int16_t kind, std::initializer_list<std::pair<float, float>> xz) {
        const float zero[4] = {0, 0, 0, 0};
        ObjectRecord* o = NewObject(kind, 1, 1, {30000, 45000, 60000}, {20000, 20000, 50000}, 1.0f,
                                    6, 0, zero, nullptr, nullptr, nullptr, second, nullptr);
        for (auto [x, z] : xz)
            AppendVertex(NewVertex(1, 0, 0, 0, 0, 0, x, up, z, 0, 0, 0, 0, 0, 0, o), o);
        o->rowCount = 1;
        AddObjectToLayer(o, second);
        RecomputeObjectBounds(o);
        ComputePlanarTextureCoords(o);
        return o;
    };
    // The same outline as the room below, 240 x 240.
    d.upperFloor = onSecond(OBJ_FLOORING, {{-160, -120}, {80, -120}, {80, 120}, {-160, 120}});
    // The 120 x 120 hole is centred, leaving a border 60 wide all round.
    d.cutout = onSecond(OBJ_FLOOR_CUTOUT, {{-100, -60}, {20, -60}, {20, 60}, {-100, 60}});
    return d;
}
