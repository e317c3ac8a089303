// Drags from the symbol bar with real mouse messages: a texture or colour
// onto a surface of the 3D view, the right-button variant, plants and object
// files into the plan with the lot test of each projection.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "files/files.h"
#include "model/model.h"
#include "model/upcalls.h"
#include "palettes_fixture.h"
#include "resources/command_ids.h"
#include "tools/tools.h"
#include "view3d/face_batches.h"
#include "view3d/view3d_internal.h"

namespace {

class PaletteDrag : public PaletteUi {
protected:
    void DragTile(uint32_t entry, POINT to, int button = 0) {
        ScrollIntoView(Tile(gSymbarWindow, entry));
        S().Pause(1000);  // no double click with the press before
        const POINT from = Centre(Tile(gSymbarWindow, entry));
        S().Drag(from.x, from.y, to.x, to.y, 8, button);
        S().Run();
    }
    // The wall in front of the camera of PlainView and where its middle shows.
    ObjectRecord* FrontWall(POINT* at) {
        ObjectRecord* room = MakeRoom(-120, -240, 240);  // its front wall at depth 0
        Do([room] { UpdateObject3D(room); });
        *at = ViewScreen(ToView(0, 48, 0).x, ToView(0, 48, 0).y);
        return room;
    }
    static bool SideHas(const VertexRecord* v, uint32_t texture) {
        return v->frontTextureId == texture || v->backTextureId == texture;
    }
};

TEST_F(PaletteDrag, ATextureDraggedOntoAWallLandsOnIt) {
    PickPalette(5247);
    PlainView();
    POINT wall{};
    ObjectRecord* room = FrontWall(&wall);
    const COLORREF before = S().Pixel(wall.x, wall.y);
    DragTile(1, wall);  // brick 850
    EXPECT_TRUE(SideHas(GetVertexAt(room, 2), 850));
    Redraw();
    EXPECT_NE(S().Pixel(wall.x, wall.y), before);
    EXPECT_FALSE(ColorDragActive());
    EXPECT_FALSE(LeftColorDragActive());
    Shot3D("texture_on_wall");
}

TEST_F(PaletteDrag, AColourDraggedOntoAWallLandsOnIt) {
    PickPalette(5246);
    PlainView();
    POINT wall{};
    ObjectRecord* room = FrontWall(&wall);
    DragTile(3, wall);  // palette colour 2
    const COLORREF c = COLORREF(Get(Settings(), DS_PALETTE[2]));
    const VertexRecord* v = GetVertexAt(room, 2);
    const auto is = [c](RGB16 x) {
        return x.red >> 8 == GetRValue(c) && x.green >> 8 == GetGValue(c) &&
               x.blue >> 8 == GetBValue(c);
    };
    EXPECT_TRUE(is(v->frontColor) || is(v->backColor));
}

TEST_F(PaletteDrag, TheWireFrameRefusesColoursAndTextures) {
    PickPalette(5247);
    PlainView();
    POINT wall{};
    ObjectRecord* room = FrontWall(&wall);
    Do([this] { Set(Settings(), DS_RENDER_STYLE, 1); });
    DragTile(1, wall);
    EXPECT_FALSE(SideHas(GetVertexAt(room, 2), 850));
    ASSERT_FALSE(boxes_.empty());
    EXPECT_NE(boxes_.back().find("cannot be applied when viewing in the Wire Frame 3D Rendering "
                                 "Style.  Please change your 3D Rendering Style to Textured."),
              std::string::npos);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(PaletteDrag, TheRightButtonAppliesAtEveryRightClickUntilALeftClick) {
    PickPalette(5247);
    PlainView();
    ObjectRecord* panels[3];
    POINT at[3];
    for (int i = 0; i < 3; ++i) {
        const float x = -90.0f + 60.0f * float(i);
        panels[i] = Panel(x, x + 50, 0, 96, RGB16{50000, 50000, 50000});
        const POINT v = ToView(x + 25, 48, 0);
        at[i] = ViewScreen(v.x, v.y);
    }
    const POINT tile = Centre(Tile(gSymbarWindow, 2));  // brick 851
    S().Click(tile.x, tile.y, 1);
    S().Click(at[0].x, at[0].y, 1);
    S().Click(at[1].x, at[1].y, 1);
    S().Key('A');  // dropped
    S().Click(at[2].x, at[2].y, 1);
    EXPECT_TRUE(S().RunUntilPolling());  // still waiting for the left click
    EXPECT_TRUE(ColorDragActive());
    // A cross in the view's pen marks each point applied to, until the view
    // is drawn again.
    // (The last one lies under the drag figure, which follows the cursor.)
    const COLORREF pen = S().Pixel(at[0].x, at[0].y - 8);
    for (const POINT& p : {at[0], at[1]}) {
        EXPECT_EQ(S().Pixel(p.x, p.y - 8), pen);
        EXPECT_EQ(S().Pixel(p.x - 8, p.y), pen);
    }
    S().Click(at[0].x, at[0].y + 30);
    S().Run();
    for (const POINT& p : at) {
        EXPECT_NE(S().Pixel(p.x, p.y - 8), pen);
        EXPECT_NE(S().Pixel(p.x - 8, p.y), pen);
    }
    for (ObjectRecord* p : panels) {
        bool textured = false;
        for (VertexRecord* v = p->firstVertex; v; v = v->next) textured |= SideHas(v, 851);
        EXPECT_TRUE(textured);
    }
    EXPECT_FALSE(ColorDragActive());
    EXPECT_EQ(GetCapture(), nullptr);
}

// An edit in the plan, a colour and a texture dropped on the 3D view and the
// edit undone, each with the 3D window shown: the view draws only what each
// changed from what it keeps of the scene, and each picture is the one a
// whole repaint of the same scene gives, pixel for pixel.
TEST_F(PaletteDrag, AnEditDropsAndAnUndoPaintTheWholeRepaintsPicture) {
    PlainView();
    POINT wall{};
    ObjectRecord* room = FrontWall(&wall);
    for (int i = 0; i < 5; ++i) {
        const float x = -260.0f + 110.0f * float(i);
        Panel(x, x + 80, -420, 140 - 20 * i, RGB16{uint16_t(12000 * i), 40000, 30000},
              i % 2 ? 851 : 0);
    }
    // A row of posts behind, so that the scene's faces after the room's fill
    // more than one of the runs the view keeps.
    std::vector<ObjectRecord*> posts;
    for (int i = 0; i < 600; ++i) {
        const float x = -1500.0f + 5.0f * float(i);
        ObjectRecord* o = Make(OBJ_REGION, {{x, -900}, {x + 3, -900}});
        for (float px : {x, x + 3})
            AppendVertex(
                NewVertex(1, 0, 0, 0, 0, 0, px, -float(30 + i % 50), -900, 0, 0, 0, 0, 0, 0, o), o);
        o->rowCount = 2;
        o->closed = 0;
        for (VertexRecord* v = o->firstVertex; v; v = v->next)
            v->frontColor = v->backColor = RGB16{uint16_t(100 * i), 30000, 50000};
        RecomputeObjectBounds(o);
        ComputeRowTextureU(o);
        posts.push_back(o);
    }
    Do([&posts] {
        for (ObjectRecord* o : posts) UpdateObject3D(o);
    });
    Redraw();
    Redraw();
    const auto picture = [this] {
        const RECT r = ViewRect();
        std::vector<COLORREF> out;
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x) out.push_back(ViewPixel(x, y));
        return out;
    };
    // The view as it shows now, and as a whole repaint shows it, drawn face
    // by face from the scene's list; the view is left keeping its picture.
    const auto expectWhole = [&](const char* what) {
        SCOPED_TRACE(what);
        const std::vector<COLORREF> shown = picture();
        gFaceBatches = 0;
        Redraw();
        gFaceBatches = 1;
        const std::vector<COLORREF> whole = picture();
        ASSERT_EQ(shown.size(), whole.size());
        size_t differ = 0;
        for (size_t i = 0; i < shown.size(); ++i) differ += shown[i] != whole[i];
        EXPECT_EQ(differ, 0u) << "pixels that differ";
        Redraw();
    };
    // The room moved with the Pointer by its front wall.
    PressTool(TOOL_POINTER);
    const POINT from = ScreenOf(-60, 0);
    Click(from);
    const auto place = [room] {
        std::vector<float> out;
        for (const VertexRecord* v = room->firstVertex; v; v = v->next)
            out.insert(out.end(), {v->position[0], v->position[2]});
        return out;
    };
    const std::vector<float> was = place();
    const uint32_t parts = gPartPaints;
    S().Pause(1000);
    S().Drag(from.x, from.y, from.x + 30, from.y + 12);
    S().Run();
    EXPECT_NE(place(), was);
    EXPECT_EQ(gPartPaints, parts + 1) << "the release's paint was drawn whole";
    expectWhole("moved");
    // A colour, then a texture, dropped on the front wall.
    PickPalette(5246);
    const COLORREF before = S().Pixel(wall.x, wall.y);
    DragTile(3, wall);
    EXPECT_NE(S().Pixel(wall.x, wall.y), before);
    expectWhole("a colour dropped");
    PickPalette(5247);
    DragTile(1, wall);  // brick 850
    EXPECT_TRUE(SideHas(GetVertexAt(room, 2), 850));
    expectWhole("a texture dropped");
    // The move undone.
    PressTool(TOOL_POINTER);
    Command(CMD_UNDO);
    S().Run();
    EXPECT_EQ(place(), was);
    expectWhole("the move undone");
}

// A plant or object dropped in the plan, at a model point that the test
// chooses: the model point under the mouse is answered by the test.
class PlanDrops : public PaletteDrag {
protected:
    void SetUp() override {
        PaletteDrag::SetUp();
        if (HasFatalFailure()) return;
        Do([] {
            gModelUpcalls.MouseToModelPoint = [](int32_t, int32_t, float* x, float* y, float* z,
                                                 uint8_t, HitRecord*, uint8_t) {
                *x = gAnswer[0], *y = gAnswer[1], *z = gAnswer[2];
            };
        });
    }
    // Drops the tile of an entry anywhere in the plan with the model point
    // (x, elevation, depth) under the mouse; the objects made, first first.
    std::vector<ObjectRecord*> DropAt(uint32_t entry, float x, float e, float z) {
        gAnswer[0] = x, gAnswer[1] = e, gAnswer[2] = z;
        std::vector<ObjectRecord*> before;
        for (ObjectRecord* o = Floor()->firstObject; o; o = o->next) before.push_back(o);
        DragTile(entry, ScreenOf(0, 0));
        std::vector<ObjectRecord*> made;
        for (ObjectRecord* o = Floor()->firstObject; o; o = o->next)
            if (std::find(before.begin(), before.end(), o) == before.end()) made.push_back(o);
        return made;
    }
    static float MiddleX(const ObjectRecord* o) { return (o->box3D[1] + o->box3D[4]) / 2; }
    static float MiddleZ(const ObjectRecord* o) { return (o->box3D[2] + o->box3D[5]) / 2; }
    static inline float gAnswer[3] = {};
};

TEST_F(PlanDrops, APlantLandsCentredOnTheRoundedDropPoint) {
    PickPalette(5251);
    const auto made = DropAt(1, 120.4f, 0.0f, -35.6f);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->kind, OBJ_PLANT);
    EXPECT_NEAR(MiddleX(made[0]), 120.0f, 0.01f);
    EXPECT_NEAR(MiddleZ(made[0]), -35.0f, 0.01f);
    EXPECT_FALSE(IsObjectSelected(made[0]));
    EXPECT_EQ(GetViewOrientation(Settings()), 2);
}

TEST_F(PlanDrops, TheLotTestOfEachProjection) {
    PickPalette(5251);
    struct Case {
        uint16_t projection;
        float x, e, z;
        bool placed;
    };
    const Case cases[] = {
        {2, 1800, 0, 0, false}, {2, -1800, 0, 0, true},     {2, 0, 0, 1800, false},
        {1, 0, 0, 0, false},    {1, 0, -1.0f, 0, false},    {1, 0, -1.5f, 0, true},
        {3, 0, -1.5f, 0, true}, {3, 0, -1.5f, 1800, false},
    };
    for (const Case& c : cases) {
        Do([&] { Set(Settings(), DS_VIEW_ORIENTATION, c.projection); });
        EXPECT_EQ(DropAt(1, c.x, c.e, c.z).size(), c.placed ? 1u : 0u)
            << c.projection << " " << c.x << " " << c.e << " " << c.z;
        EXPECT_EQ(GetViewOrientation(Settings()), c.projection);
    }
}

TEST_F(PlanDrops, ShiftAndControlTurnTheFirstTreesIntoTheirSecondLook) {
    PickPalette(5251);
    const auto plantId = [](const ObjectRecord* o) { return o->firstVertex->frontTextureId; };
    S().KeyDown(VK_SHIFT);
    S().KeyDown(VK_CONTROL);
    auto made = DropAt(6, 0, 0, 0);  // tree 505
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(plantId(made[0]), 557u);
    made = DropAt(21, 0, 0, 0);  // tree 520
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(plantId(made[0]), 520u);
    S().KeyUp(VK_CONTROL);
    S().KeyUp(VK_SHIFT);
    ChooseCategory(300);
    S().KeyDown(VK_SHIFT);
    S().KeyDown(VK_CONTROL);
    made = DropAt(1, 0, 0, 0);  // shrub 300
    S().KeyUp(VK_CONTROL);
    S().KeyUp(VK_SHIFT);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(plantId(made[0]), 300u);
}

TEST_F(PlanDrops, AnObjectFileArrivesGroupedAndAsksForItsElevation) {
    // Three rectangles written as one object file of the Exterior category.
    const std::string folder = S().Folder() + "/Objects/Exterior";
    std::filesystem::remove_all(folder);  // the catalogue's own
    std::filesystem::create_directories(folder);
    Do([&] {
        for (float x : {-300.0f, 0.0f, 300.0f})
            CreateRectangleObject(x, 0, x + 100, 100, Floor(), true);
        SelectOnLayer(Floor(), SELECT_ON, false);
        WriteObjectFile((folder + "/TRIO.VOB").c_str());

        for (ObjectRecord* o = Floor()->firstObject; o;) {
            ObjectRecord* next = o->next;
            UnlinkObject(o);
            DisposeObject(o);
            o = next;
        }
    });
    PickPalette(5248);
    ASSERT_EQ(Tiles(gSymbarWindow).size(), 1u);
    commands_.clear();
    const auto made = DropAt(1, 60, 0, 40);
    ASSERT_FALSE(made.empty());
    for (ObjectRecord* o : made) EXPECT_FALSE(IsObjectSelected(o));
    // The selection is grouped, then its elevation asked for.
    std::vector<uint16_t> asked;
    for (auto [id, l] : commands_)
        if (id == 5205 || id == 5271) asked.push_back(id);
    EXPECT_EQ(asked, (std::vector<uint16_t>{5205, 5271}));
}

TEST_F(PaletteDrag, TheDragFiguresLeaveTheScreenAsItWas) {
    PickPalette(5251);
    const RECT plan = [] {
        RECT r{};
        GetWindowRect(gPlanWindow, &r);
        return r;
    }();
    std::vector<COLORREF> before;
    for (int y = plan.top; y < plan.bottom; y += 3)
        for (int x = plan.left; x < plan.right; x += 3) before.push_back(S().Pixel(x, y));
    // Across the plan and back onto the strip's own tile: nothing is placed.
    const POINT tile = Centre(Tile(gSymbarWindow, 1));
    S().Press(tile.x, tile.y);
    for (int i = 1; i <= 10; ++i) S().Move(tile.x - 60 * i, tile.y + 20 * i);
    S().Move(tile.x, tile.y);
    S().Release(tile.x, tile.y);
    S().Run();
    std::vector<COLORREF> after;
    for (int y = plan.top; y < plan.bottom; y += 3)
        for (int x = plan.left; x < plan.right; x += 3) after.push_back(S().Pixel(x, y));
    EXPECT_EQ(after, before);
    EXPECT_EQ(CountObjects(Floor()), 0);
}

}  // namespace
