// The preset strip in the running program: its tiles for every tool and
// style, their selection, a click that turns a tool into a preset, and drops
// of presets on the lot.
#include <algorithm>
#include <cmath>

#include "model/model.h"
#include "palettes_fixture.h"
#include "planview/tool_state.h"
#include "view3d/view3d.h"

namespace {

using PresetStrip = PaletteUi;

// A style past a tool's last one must give an empty strip, not the tiles of the style before: 3001
// has 7 tiles at style 9 and none at style 10.
TEST_F(PresetStrip, EveryToolAndStyleGetsItsCountOfTiles) {
    struct Case {
        int16_t tool;
        uint32_t style;
        size_t tiles;
    };
    const Case cases[] = {
        {3000, 102, 61}, {3000, 2, 0},  {3001, 1, 10}, {3001, 2, 10},  {3001, 3, 8},  {3001, 4, 8},
        {3001, 5, 4},    {3001, 6, 4},  {3001, 7, 3},  {3001, 8, 3},   {3001, 9, 7},  {3001, 10, 0},
        {3002, 1, 25},   {3002, 4, 25}, {3002, 5, 0},  {3003, 1, 18},  {3003, 5, 18}, {3003, 6, 0},
        {3004, 1, 7},    {3004, 2, 3},  {3004, 3, 0},  {3005, 1, 7},   {3005, 2, 3},  {3006, 1, 15},
        {3006, 2, 15},   {3006, 3, 0},  {3007, 1, 20}, {3007, 10, 20}, {3007, 11, 0}, {3008, 5, 5},
        {3008, 6, 0},    {3009, 3, 5},  {3009, 4, 0},  {3010, 6, 13},  {3010, 7, 0},  {3011, 6, 6},
        {3011, 7, 0},    {3012, 3, 6},  {3012, 4, 0},  {3013, 1, 25},  {3013, 2, 0},  {3014, 1, 7},
        {3014, 2, 0},
    };
    for (const Case& c : cases) {
        // Tool and style are set before the layout, because LayoutPopList takes both from these
        // globals.
        Do([&c] {
            gPaletteTool = c.tool;
            gToolStyle[PresetStyleSlot(c.tool)] = c.style;
            LayoutPopList(gPopListWindow);
        });
        const std::vector<HWND> tiles = Tiles(gPopListWindow);
        // An assertion, not an expectation: with a wrong count the checks of the single tiles
        // below would mean little.
        ASSERT_EQ(tiles.size(), c.tiles) << c.tool << " style " << c.style;
        for (size_t i = 0; i < tiles.size(); ++i) {
            // Control ids run from 1 down the strip without a gap. Tile() relies on this when it
            // looks a tile up by its entry number.
            EXPECT_EQ(GetDlgCtrlID(tiles[i]), int(i + 1));
            EXPECT_EQ(PopRecord(tiles[i])->style, c.style);
        }
    }
}

TEST_F(PresetStrip, WallsShowTheirRoomsAndScrollByTheirLength) {
    EXPECT_EQ(gPaletteTool, 3000);
    EXPECT_EQ(Tiles(gPopListWindow).size(), 61u);
    RECT r{};
    GetWindowRect(gPopListWindow, &r);
    // GetWindowRect gives screen coordinates, while MoveWindow places a child window in its
    // parent's client area. Without the mapping the strip would move as well as change its height.
    MapWindowPoints(nullptr, gFrameWindow, reinterpret_cast<POINT*>(&r), 2);
    Do([&] {
        MoveWindow(gPopListWindow, r.left, r.top, 53, 502, TRUE);  // a client height of 500
    });
    // At 52 a tile, 61 tiles come to 3172. Less the client height of 500 that is 2672, and the
    // range ends one below, at 2671.
    EXPECT_EQ(gStripScrollMax, 2671);
    Do([] {
        gPaletteTool = 3008;
        LayoutPopList(gPopListWindow);
    });
    // The few tiles of this tool fit into 500, and the range is then 1, not 0 or a negative
    // number.
    EXPECT_EQ(gStripScrollMax, 1);
    Shot("preset_strip_walls");
}

// Roof and CAD select entry 1 as soon as their button is pressed. The door tool, pressed right
// after CAD, must show no selection (0xFFFFFFFF), so the entry of the tool before is not carried
// over.
TEST_F(PresetStrip, RoofAndCadStripsStartWithTheirFirstTileSelected) {
    for (uint16_t tool : {TOOL_ROOF, TOOL_CAD}) {
        PressTool(tool);
        EXPECT_EQ(gPaletteTool, int16_t(tool));
        EXPECT_EQ(gSelectedPaletteEntry, 1u);
    }
    PressTool(TOOL_DOOR);
    EXPECT_EQ(gSelectedPaletteEntry, 0xFFFFFFFFu);
}

TEST_F(PresetStrip, AClickOnATileTurnsItsToolIntoThePreset) {
    // Door preset 7 of "Interior Doors (Stain)", by the mouse.
    PressTool(TOOL_DOOR);
    // The style is set behind the program's back, so the strip has to be laid out again before
    // tile 7 of the new style can be clicked. Style 3 has 8 tiles.
    Do([] {
        gToolStyle[PresetStyleSlot(3001)] = 3;
        LayoutPopList(gPopListWindow);
    });
    Click(Centre(Tile(gPopListWindow, 7)));
    EXPECT_EQ(gCurrentTool, TOOL_DOOR);
    EXPECT_EQ(gSelectedPaletteEntry, 7u);
    // The selection is also remembered per tool, the door's in slot 1.
    EXPECT_EQ(gPresetSelection[1], 7u);
    EXPECT_EQ(Get(Settings(), DS_DOOR_TYPE), 501);
    EXPECT_EQ(Get(Settings(), DS_DOOR_WIDTH), 18.0f);
    EXPECT_EQ(Get(Settings(), DS_DOOR_HEIGHT), 80.0f);
    EXPECT_EQ(Get(Settings(), DS_DOOR_TRIM_WIDTH), 4.0f);
    // Each channel is an 8-bit value repeated in both bytes, that is times 257: 176 gives 45232,
    // 124 gives 31868 and 30 gives 7710.
    const RGB16 brown = Get(Settings(), DS_DOOR_TRIM_COLOR);
    EXPECT_EQ(brown.red, 45232);
    EXPECT_EQ(brown.green, 31868);
    EXPECT_EQ(brown.blue, 7710);
    EXPECT_EQ(Get(Settings(), DS_MODIFIED), 1u);

    float size = 0;
    // From here the presets are set by direct calls, without tiles or mouse. Each call changes the
    // settings of its own tool and may hand a size back through the last argument; for a door that
    // is its width converted to points.
    Do([&] { SetToolPreset(3001, 9, 1, &size); });  // garage preset 1
    EXPECT_EQ(Get(Settings(), DS_DOOR_WIDTH), 216.0f);
    EXPECT_EQ(Get(Settings(), DS_DOOR_HEIGHT), 84.0f);
    EXPECT_FLOAT_EQ(size, UnitsToPoints(216.0f, Settings(), 1));

    Do([&] { SetToolPreset(3002, 4, 13, &size); });  // window preset 13 of style 4
    EXPECT_EQ(Get(Settings(), DS_WINDOW_TYPE), 600);
    EXPECT_EQ(Get(Settings(), DS_WINDOW_GRILLE1), 3);
    EXPECT_EQ(Get(Settings(), DS_WINDOW_GRILLE2), 3);
    EXPECT_EQ(Get(Settings(), DS_WINDOW_TRIM_WIDTH), 2.0f);
    EXPECT_EQ(Get(Settings(), DS_WINDOW_TRIM_COLOR).red, 49344);
    EXPECT_EQ(Get(Settings(), DS_WINDOW_WIDTH), 48.0f);
    EXPECT_EQ(Get(Settings(), DS_WINDOW_HEIGHT), 48.0f);
    EXPECT_EQ(Get(Settings(), DS_WINDOW_ELEVATION), 24.0f);

    Do([&] { SetToolPreset(3003, 2, 9, &size); });  // roof preset 9 of "6:12 Pitch"
    EXPECT_EQ(Get(Settings(), DS_ROOF_PITCH), 6.0f);
    EXPECT_EQ(Get(Settings(), DS_ROOF_STYLE), 4u);
    // For this roof preset the size handed back is 5, whatever was left in the variable by the
    // calls before.
    EXPECT_EQ(size, 5.0f);

    Do([&] { SetToolPreset(3011, 1, 4, &size); });
    EXPECT_EQ(Get(Settings(), DS_GATE_WIDTH), 72.0f);
    Do([&] { SetToolPreset(3013, 1, 21, &size); });
    // A CAD preset shows in the sub-tool, not in a dimension of the settings.
    EXPECT_EQ(gCadSubTool, TOOL_CAD_MULTIGON);
}

// The presets' sizes are inches, set in the design's unit.
TEST_F(PresetStrip, PresetSizesAreInchesInADesignInMetres) {
    // The unit is changed before the presets are set, because the conversion happens as they are
    // stored: the garage door's 216 inches become about 5.486 metres. The exact comparisons hold
    // only while the program converts with the same function and precision.
    Set(Settings(), DS_UNIT_CODE, UNIT_METERS);
    float size = 0;
    Do([&] { SetToolPreset(3001, 9, 1, &size); });  // garage preset 1
    EXPECT_EQ(Get(Settings(), DS_DOOR_WIDTH), InchesToMeters(216.0f));
    EXPECT_EQ(Get(Settings(), DS_DOOR_HEIGHT), InchesToMeters(84.0f));
    EXPECT_EQ(Get(Settings(), DS_DOOR_TRIM_WIDTH), InchesToMeters(3.0f));
    Do([&] { SetToolPreset(3002, 4, 13, &size); });
    EXPECT_EQ(Get(Settings(), DS_WINDOW_TRIM_WIDTH), InchesToMeters(2.0f));
    EXPECT_EQ(Get(Settings(), DS_WINDOW_WIDTH), InchesToMeters(48.0f));
    EXPECT_EQ(Get(Settings(), DS_WINDOW_ELEVATION), InchesToMeters(24.0f));
    Do([&] { SetToolPreset(3011, 1, 4, &size); });
    EXPECT_EQ(Get(Settings(), DS_GATE_WIDTH), InchesToMeters(72.0f));
}

// A drag of a tile to a point of the lot in the plan.
class PresetDrops : public PresetStrip {
protected:
    // Pressing the tool fills the strip, so the tile can only be looked up afterwards. It must be
    // scrolled into view before its centre is taken, because scrolling moves it and the drag
    // starts from a point on the screen. A failed assertion here leaves only this helper; the
    // calling test goes on.
    void DropTile(uint16_t tool, uint32_t entry, POINT at) {
        PressTool(tool);
        HWND tile = Tile(gPopListWindow, entry);
        ASSERT_NE(tile, nullptr);
        ScrollIntoView(tile);
        const POINT from = Centre(tile);
        S().Drag(from.x, from.y, at.x, at.y, 8);
        S().Run();
    }
    // Compared before and after a drop, this tells whether the preset's template was merged into
    // the floor.
    int Objects() const { return CountObjects(Floor()); }
};

TEST_F(PresetDrops, ARoomMergesItsTemplateWhereItIsDroppedAndKeepsTheWallTool) {
    const int before = Objects();
    DropTile(TOOL_WALL, 1, ScreenOf(240, 120));
    ASSERT_GT(Objects(), before);
    // Rooms differ from the other merged presets below, which return to the pointer.
    EXPECT_EQ(gCurrentTool, TOOL_WALL);
    EXPECT_EQ(GetViewOrientation(Settings()), 2);
    // The room's middle is at the drop point.
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    // Takes the bounding box of every vertex on the floor, so it is the room's box only while
    // nothing else has been drawn. The bounds start crossed, at 1e9 and -1e9, so that the first
    // vertex sets both.
    for (ObjectRecord* o = Floor()->firstObject; o; o = o->next)
        for (VertexRecord* v = o->firstVertex; v; v = v->next)
            for (int i = 0; i < 2; ++i) {
                // Positions hold the plan coordinates at indexes 0 and 2, with the height between
                // them, hence the factor of 2.
                lo[i] = std::min(lo[i], v->position[i * 2]);
                hi[i] = std::max(hi[i], v->position[i * 2]);
            }
    EXPECT_NEAR((lo[0] + hi[0]) / 2, 240, 3);
    EXPECT_NEAR((lo[1] + hi[1]) / 2, 120, 3);
    Shot("preset_room_dropped");
}

TEST_F(PresetDrops, ARoofFenceOrDeckReturnsToThePointer) {
    for (uint16_t tool : {TOOL_ROOF, TOOL_FENCE, TOOL_DECK}) {
        // Counted anew for each tool, since the objects of the earlier drops stay on the floor.
        const int before = Objects();
        DropTile(tool, 2, ScreenOf(-200, -200));
        EXPECT_GT(Objects(), before) << tool;
        EXPECT_EQ(gCurrentTool, TOOL_POINTER) << tool;
    }
}

TEST_F(PresetDrops, AColourDroppedOnARoofReachesOnlyThatRoofAndLaterPresetsTakeTheFirstRoofsLook) {
    PlainView();
    // Finds the newest roof as the last one in the floor's list, which works only while new
    // objects are linked in at the end. The comparisons with the roof before it confirm that each
    // drop really added one.
    auto lastRoof = [this] {
        ObjectRecord* roof = nullptr;
        for (ObjectRecord* o = Floor()->firstObject; o; o = o->next)
            if (o->kind == OBJ_ROOF) roof = o;
        return roof;
    };
    DropTile(TOOL_ROOF, 1, ScreenOf(0, -200));
    ObjectRecord* first = lastRoof();
    ASSERT_NE(first, nullptr);
    DropTile(TOOL_ROOF, 2, ScreenOf(300, -200));
    ObjectRecord* second = lastRoof();
    ASSERT_NE(second, first);
    // A copy by value, taken before the colour is applied, so that the later comparison is with
    // the old look and not with the vertex itself.
    const VertexRecord stored = *second->firstVertex;
    // The colour dropped on a plane of the first roof, where the 3D view
    // shows it.
    Redraw();
    const FaceRecord* plane = nullptr;
    // Looks for a face that was built from the first roof and belongs to one of its planes. The
    // redraw before it brings the dropped roofs into the scene's list; the loop stops at the first
    // match.
    for (const FaceRecord* f = gSceneFaces; f && !plane; f = f->next)
        if (f->builtObject == first && f->builtPart && f->builtPart->kind == OBJ_ROOF_PLANE)
            plane = f;
    ASSERT_NE(plane, nullptr);
    float x = 0, y = 0, z = 0;
    const FacePolygon* p = plane->polygons;
    // The mean of the corners lies inside a convex polygon, so the colour lands on the plane
    // itself and not on an edge, where a neighbouring face could take it.
    for (int i = 0; i < p->pointCount; ++i) {
        x += p->points[i].x / float(p->pointCount);
        y += p->points[i].y / float(p->pointCount);
        z += p->points[i].z / float(p->pointCount);
    }
    const POINT at = ToView(x, -y, z);
    // The model's form of RGB(0, 128, 0): 128 x 257 = 32896.
    const RGB16 green{0, 32896, 0};
    bool hit = false;
    Do([&] { hit = ApplyColorAtPoint(at.x, at.y, RGB(0, 128, 0)); });
    // Were the colour to miss, the second roof would be unchanged for the wrong reason, so the
    // test stops here.
    ASSERT_TRUE(hit);
    ASSERT_EQ(first->firstVertex->frontColor, green);
    // The roof beside it keeps its look, in the model and in the 3D scene.
    for (const VertexRecord* v = second->firstVertex; v; v = v->next) {
        EXPECT_EQ(v->frontColor, stored.frontColor);
        EXPECT_EQ(v->frontTextureId, stored.frontTextureId);
    }
    // The scene's faces carry colours of their own, so a correct model alone does not prove a
    // correct picture. The list is walked from its head again instead of reusing a face found
    // before the colouring.
    for (const FaceRecord* f = gSceneFaces; f; f = f->next)
        if (f->builtObject == second) {
            EXPECT_NE(f->capColor, green);
        }
    // A roof inserted from a preset afterwards matches the design's first
    // roof, as a template roof takes the first roof's pitch and materials.
    DropTile(TOOL_ROOF, 3, ScreenOf(0, 200));
    ObjectRecord* third = lastRoof();
    ASSERT_NE(third, second);
    for (const VertexRecord* v = third->firstVertex; v; v = v->next)
        EXPECT_EQ(v->frontColor, green);
}

TEST_F(PresetDrops, APathwaySnapsToTheGridWhenSnappingIsOn) {
    // Snapping must be on before the drop, since the path's position is fixed as it is merged.
    Do([this] { Set(Settings(), DS_SNAP_TO_GRID, 1); });
    DropTile(TOOL_PATHWAY, 5, ScreenOf(101.3f, 57.7f));
    ObjectRecord* path = Floor()->firstObject;
    while (path && path->kind != OBJ_PATHWAY) path = path->next;
    ASSERT_NE(path, nullptr);
    const float step = GetSnapSpacingH(Settings());
    for (VertexRecord* v = path->firstVertex; v; v = v->next) {
        // On the grid a position is a whole number of steps: with a step of 12, 96 gives 8, while
        // 101.3 would give 8.44. Only the horizontal coordinate is checked, against the horizontal
        // spacing.
        const float q = v->position[0] / step;
        EXPECT_NEAR(q, std::round(q), 1e-3) << v->position[0];
    }
}

TEST_F(PresetDrops, ADropOffTheLotInsertsNothingAndARoofTileSetsTheRoofTool) {
    const int before = Objects();
    // Set before DropTile, which presses the roof button and then takes tile 9 from the strip of
    // this style.
    Do([] { gToolStyle[4] = 2; });  // "6:12 Pitch"
    // Released over the readout pane, not the plan.
    DropTile(TOOL_ROOF, 9, Centre(Pane()));
    EXPECT_EQ(Objects(), before);
    // The drag sets the tool's preset even though nothing is inserted; these are the values that
    // preset 9 of this style also gives when set directly.
    EXPECT_EQ(Get(Settings(), DS_ROOF_PITCH), 6.0f);
    EXPECT_EQ(Get(Settings(), DS_ROOF_STYLE), 4u);
}

TEST_F(PresetDrops, ACadPresetSetsItsSubToolAndMergesItsShape) {
    const int before = Objects();
    DropTile(TOOL_CAD, 21, ScreenOf(0, 0));
    EXPECT_GT(Objects(), before);
    EXPECT_EQ(gCadSubTool, TOOL_CAD_MULTIGON);
    EXPECT_EQ(gCurrentTool, TOOL_POINTER);
}

TEST_F(PresetDrops, AGatePresetDroppedOnAFenceIsPlacedByTheGateTool) {
    PressTool(TOOL_FENCE);
    // Point by point: the tool waits for every click in its own loop.
    const POINT a = ScreenOf(-300, 0), b = ScreenOf(300, 0);
    // All three clicks are queued before Run, because the fence tool fetches them itself while it
    // is running.
    S().Click(a.x, a.y);
    S().Click(b.x, b.y);
    S().Click(b.x, b.y, 1);  // the right button ends the fence
    S().Run();
    ObjectRecord* fence = Floor()->firstObject;
    ASSERT_NE(fence, nullptr);
    ASSERT_EQ(fence->kind, OBJ_FENCE);
    // The gate becomes part of the fence's own vertices, so it shows in this count and not in the
    // number of objects.
    const uint32_t before = fence->vertexCount;
    S().Pause(1000);
    DropTile(TOOL_GATE, 3, ScreenOf(0, 0));  // 60 wide
    EXPECT_EQ(Get(Settings(), DS_GATE_WIDTH), 60.0f);
    // The gate tool placed a gate of that width where the tile was dropped.
    EXPECT_EQ(fence->vertexCount, before + 2);
    VertexRecord* gate = nullptr;
    // A vertex of kind 6 opens the gate and the vertex after it closes it, so the distance between
    // the two is the gate's width.
    for (VertexRecord* v = fence->firstVertex; v; v = v->next)
        if (v->kind == 6) gate = v;
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(gate->next, nullptr);
    EXPECT_NEAR(gate->next->position[0] - gate->position[0], UnitsToPoints(60.0f, Settings(), 0),
                0.5f);
    // The drop point (0, 0) lies on the fence, which runs from -300 to 300, and the gate is
    // centred on it.
    EXPECT_NEAR((gate->next->position[0] + gate->position[0]) / 2, 0.0f, 2.0f);
    EXPECT_EQ(CountObjects(Floor()), 1);  // nothing merged
}

}  // namespace
