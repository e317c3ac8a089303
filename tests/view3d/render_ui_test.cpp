// The paint render of the 3D view in the real program: sky, ground, faces in
// their shaded colours or textures, billboards, floor cut-outs, shadows, the
// wire-frame style, and the picture following edits.
#include <filesystem>
#include <functional>
#include <vector>

#include "model/model.h"
#include "model/upcalls.h"
#include "resources/command_ids.h"
#include "tests/view3d/orbisk_fixture.h"
#include "tests/view3d/texture_files.h"
#include "view3d/view3d_internal.h"

namespace {

class OrbiskRender : public OrbiskUi {
protected:
    void SetUp() override {
        OrbiskUi::SetUp();
        if (HasFatalFailure()) return;
        PlainView();
    }
    // A plant (tree 500) standing in front of a red panel, and the card of
    // its billboard in the view's client area.
    void PlantBeforeARedPanel(RECT* card) {
        Panel(-200, 200, -100, 300, {65535, 0, 0});
        ObjectRecord* plant = nullptr;
        Do([&] {
            plant = CreatePlantObject(gCurrentDocument->workingLayer, true, 500);
            plant->plantInfo->MaximumGrowthHeight = 240;
            plant->plantInfo->AnnualGrowthRate = 12.0f;
            float w = 0, h = 0;
            gModelUpcalls.ComputePlantSize(plant, &w, &h, false);
            const float corners[4][2] = {{-w / 2, 0}, {w / 2, 0}, {w / 2, w}, {-w / 2, w}};
            int i = 0;
            for (VertexRecord* v = plant->firstVertex; v; v = v->next, ++i) {
                v->position[0] = corners[i][0];
                v->position[2] = corners[i][1];
            }
            RecomputeObjectBounds(plant);
            UpdateObject3D(plant);
            Redraw3DView();
        });
        FaceRecord* billboard = nullptr;
        for (FaceRecord* f = gSceneFaces; f; f = f->next)
            if (f->faceKind == FACE_BILLBOARD) billboard = f;
        ASSERT_NE(billboard, nullptr);
        const float w = billboard->billboardHalfWidth, h = billboard->billboardHeight;
        const float z =
            (plant->firstVertex->next->position[2] + plant->firstVertex->next->next->position[2]) /
            2;
        const POINT tl = ToView(-w, h, z), br = ToView(w, 0, z);
        *card = {tl.x + 1, tl.y + 1, br.x - 1, br.y - 1};
    }
    // The count of pixels of the view's client rectangle r that pass.
    template <typename Test>
    int Count(RECT r, Test test) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += test(ViewPixel(x, y)) ? 1 : 0;
        return n;
    }
};

bool IsRed(COLORREF c) {
    return Red(c) > 150 && Green(c) < 40 && Blue(c) < 40;
}

bool IsGreen(COLORREF c) {
    return Green(c) > Red(c) && Green(c) > Blue(c);
}

TEST_F(OrbiskRender, TheViewShowsTheSkyAboveTheGroundBelowAndAFaceInItsColour) {
    Panel(-100, 100, 0, 192, {65535, 0, 0});
    Redraw();
    const RECT r = ViewRect();
    ASSERT_GT(r.right, 200);
    EXPECT_EQ(ViewPixel(r.right / 2, 2), RGB(0, 0, 100));
    EXPECT_EQ(ViewPixel(r.right / 2, r.bottom - 3), RGB(0, 100, 0));
    const POINT middle = ToView(0, 96, 0);
    // A face square to the light keeps its colour.
    EXPECT_EQ(ViewPixel(middle.x, middle.y), RGB(255, 0, 0));
    // Just beyond its side the ground or the sky shows.
    const POINT beside = ToView(110, 96, 0);
    EXPECT_EQ(ViewPixel(beside.x, beside.y), RGB(0, 0, 100));
    Shot3D("render_panel");
}

TEST_F(OrbiskRender, FacesShowTheirTexturesAndAMissingTextureShowsWhite) {
    Panel(-150, -10, 0, 192, {65535, 0, 0}, 850);  // the test folder's brick
    Panel(10, 150, 0, 192, {65535, 0, 0}, 860);    // no such file
    Redraw();
    const POINT brick = ToView(-80, 96, 0), missing = ToView(80, 96, 0);
    RECT around{brick.x - 20, brick.y - 20, brick.x + 20, brick.y + 20};
    const int bricks = Count(around, [](COLORREF c) { return Red(c) > 120 && Green(c) < 110; });
    const int mortar = Count(around, [](COLORREF c) { return Red(c) > 150 && Green(c) > 150; });
    EXPECT_GT(bricks, 400);
    EXPECT_GT(mortar, 40);
    const COLORREF white = ViewPixel(missing.x, missing.y);
    EXPECT_TRUE(IsGrey(white, 2)) << std::hex << white;
    EXPECT_GT(Red(white), 200);
    Shot3D("render_textures");
}

TEST_F(OrbiskRender, APlantShowsItsImageWithBlackTransparent) {
    RECT card{};
    PlantBeforeARedPanel(&card);
    ASSERT_GT(card.right - card.left, 20);
    EXPECT_EQ(Count(card, [](COLORREF c) { return c == RGB(0, 0, 0); }), 0);
    EXPECT_GT(Count(card, IsGreen), 200);
    // The picture's corners are black, so the panel behind shows there.
    EXPECT_TRUE(IsRed(ViewPixel(card.left + 2, card.top + 2)));
    Shot3D("render_plant");
}

TEST_F(OrbiskRender, ABillboardImageThatCannotBeReadIsNotReadAgain) {
    const std::filesystem::path image =
        std::filesystem::path(S().Folder()) / "TEXTURES" / "TREES" / "TREE1.VTX";
    texfiles::Write(image, {'P', '6', '\n', '1', '2', '\n'});  // no 256 x 256 picture
    RECT card{};
    PlantBeforeARedPanel(&card);
    ASSERT_GT(card.right - card.left, 20);
    // Where the tree's crown would be, the panel behind shows.
    const int w = card.right - card.left, h = card.bottom - card.top;
    const RECT crown{card.left + w / 4, card.top + h / 8, card.right - w / 4, card.top + h / 2};
    const int size = (crown.right - crown.left) * (crown.bottom - crown.top);
    EXPECT_EQ(Count(crown, IsRed), size);
    // A readable image in its place later in the run is not read: the plant
    // still shows none.
    WriteTextures();
    Redraw();
    Redraw();
    EXPECT_EQ(Count(crown, IsRed), size);
}

TEST_F(OrbiskRender, AFloorCutOutLeavesAHoleInTheFloorAboveTheGround) {
    // Seen from above: a covering on the second floor with a cut-out.
    LayerRecord* second = Doc()->firstLayer->next;
    auto onSecond = [&](int16_t kind, float half) {
        const float zero[4] = {0, 0, 0, 0};
        ObjectRecord* o = NewObject(kind, 1, 1, RGB16_UNSET, RGB16_BLACK, 1.0f, 6, 0, zero, nullptr,
                                    nullptr, nullptr, second, nullptr);
        const float y = -192.0f;
        const float corners[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
        for (const auto& c : corners) {
            VertexRecord* v = NewVertex(1, 0, 0, 0, 0, 0, c[0], y, c[1], 0, 0, 0, 0, 0, 0, o);
            v->frontColor = v->backColor = {0, 0, 65535};
            AppendVertex(v, o);
        }
        o->rowCount = 1;
        AddObjectToLayer(o, second);
        RecomputeObjectBounds(o);
        ComputePlanarTextureCoords(o);
        return o;
    };
    onSecond(OBJ_FLOORING, 200);
    onSecond(OBJ_FLOOR_CUTOUT, 60);
    Do([] {
        DesignSettings* s = gCurrentDocument->settings;
        Set(s, DS_VIEWING_METHOD, 2);
        Set(s, DS_FLY_ELEVATION, 25.0f);
        Set(s, DS_FLY_AZIMUTH, 270.0f);
        gFlyDistance = 900.0f;
        RebuildOrbisk();
        Redraw3DView();
    });
    const RECT r = ViewRect();
    // The view looks at the middle of the hole: the ground shows through it.
    int column = r.right / 2;
    int blue = 0, groundInHole = 0;
    for (int y = 0; y < r.bottom; ++y) {
        const COLORREF c = ViewPixel(column, y);
        blue += Blue(c) > 150 && Red(c) < 60;
        groundInHole += c == RGB(0, 100, 0);
    }
    EXPECT_GT(blue, 20);          // the covering around the hole
    EXPECT_GT(groundInHole, 20);  // no floor under the cut-out
    Shot3D("render_cutout");
}

TEST_F(OrbiskRender, ShadowsDarkenTheGroundBehindTheLight) {
    Panel(-100, 100, 0, 192, {65535, 0, 0});
    Redraw();
    const RECT r = ViewRect();
    const RECT ground{0, r.bottom * 2 / 3, r.right, r.bottom};
    const int before = Count(ground, [](COLORREF c) { return c == RGB(0, 100, 0); });
    Command(CMD_SHADOWS);
    EXPECT_EQ(Get(Settings(), DS_SHADOWS), 1);
    const int after = Count(ground, [](COLORREF c) { return c == RGB(0, 100, 0); });
    const int darker = Count(ground, [](COLORREF c) {
        return Red(c) == 0 && Blue(c) == 0 && Green(c) > 40 && Green(c) < 100;
    });
    EXPECT_LT(after, before);
    EXPECT_GT(darker, 100);
    EXPECT_EQ(darker, before - after);
    Shot3D("render_shadows");
}

TEST_F(OrbiskRender, TheWireFrameStyleDrawsUntexturedFacesWhite) {
    Panel(-100, 100, 0, 192, {65535, 0, 0});
    Do([] {
        Set(gCurrentDocument->settings, DS_RENDER_STYLE, 1);
        Redraw3DView();
    });
    const POINT middle = ToView(0, 96, 0);
    EXPECT_EQ(ViewPixel(middle.x, middle.y), RGB(255, 255, 255));
}

TEST_F(OrbiskRender, AnEditChangesThePictureOnceTheObjectIsUpdatedAndRedrawn) {
    ObjectRecord* panel = Panel(-100, 0, 0, 192, {65535, 0, 0});
    Redraw();
    const POINT left = ToView(-50, 96, 0), right = ToView(150, 96, 0);
    ASSERT_TRUE(IsRed(ViewPixel(left.x, left.y)));
    ASSERT_FALSE(IsRed(ViewPixel(right.x, right.y)));
    Do([panel] {
        TransformParams t{};
        t.offset[0] = 200;
        SelectDesignObject(panel, SELECT_ON, 0);
        DoObjectCommand(panel, true, OP_MOVE, ToOpParam(&t));
        UpdateObject3D(panel);
        Redraw3DView();
    });
    EXPECT_FALSE(IsRed(ViewPixel(left.x, left.y)));
    EXPECT_TRUE(IsRed(ViewPixel(right.x, right.y)));
}

TEST_F(OrbiskRender, WhileHiddenAnEditOnlyMarksTheSceneAndTheNextShowRebuildsIt) {
    ObjectRecord* panel = Panel(-100, 0, 0, 192, {65535, 0, 0});
    Do([] { SendMessageA(gOrbiskWindow, WM_CLOSE, 0, 0); });
    ASSERT_FALSE(IsWindowVisible(gOrbiskWindow));
    const float before = gSceneFaces->polygons->points[0].x;
    Do([panel] {
        TransformParams t{};
        t.offset[0] = 200;
        SelectDesignObject(panel, SELECT_ON, 0);
        DoObjectCommand(panel, true, OP_MOVE, ToOpParam(&t));
        UpdateObject3D(panel);
    });
    EXPECT_EQ(gOrbiskDirty, 1);
    EXPECT_EQ(gSceneFaces->polygons->points[0].x, before);  // nothing was built
    Show3D();
    EXPECT_EQ(gOrbiskDirty, 0);
    EXPECT_EQ(gSceneFaces->polygons->points[0].x, before + 200);
    const POINT right = ToView(150, 96, 0);
    EXPECT_TRUE(IsRed(ViewPixel(right.x, right.y)));
}

// The paint keeps the terrain grid while the topography stays as it was, and
// raises it again once an object of it changed its outline or its height,
// neither of which resets the grid: the grid is then the one a reset and a
// raise of it give.
TEST_F(OrbiskRender, TheTerrainFollowsItsTopographyReshapedOrRaised) {
    const Design design = BuildDesign();
    Do([] { ResetTerrainGrid(); });  // as a read of the design does
    Camera(-500, 300, 30, 96);
    Redraw();
    const auto grid = [] {
        return std::vector<float>(gTerrainGrid,
                                  gTerrainGrid + (gTerrainRows + 1) * (gTerrainColumns + 1));
    };
    const auto fresh = [&grid] {
        std::vector<float> out;
        ResetTerrainGrid();
        ApplyTopographyToGrid();
        out = grid();
        return out;
    };
    ASSERT_NE(gTerrainGrid, nullptr);
    const std::vector<float> before = grid();
    ObjectRecord* hill = design.hill;
    const std::function<void()> changes[] = {
        [hill] {
            // Its far side pulled out, as a drag of its vertices does.
            for (VertexRecord* v = hill->firstVertex; v; v = v->next)
                if (v->position[0] > -500) v->position[0] += 150;
        },
        [hill] { TopographyHeight(hill) += 30.0f; },
    };
    for (const auto& change : changes) {
        Do(change);
        Redraw();
        const std::vector<float> painted = grid();
        std::vector<float> made;
        Do([&] { made = fresh(); });
        EXPECT_TRUE(painted == made);
        EXPECT_FALSE(painted == before);
    }
}

TEST_F(OrbiskRender, TheTestDesignInTheView) {
    BuildDesign();
    Do([] {
        DesignSettings* s = gCurrentDocument->settings;
        Set(s, DS_SKY_TEXTURE, 1550);
        Set(s, DS_GROUND_TEXTURE, 1150);
        Set(s, DS_LIGHT_INTENSITY, 25000.0f);
        RebuildOrbisk();
    });
    Camera(-60, 700, 0, 96);
    Redraw();
    Repaint();
    const RECT r = ViewRect();
    const COLORREF sky = ViewPixel(r.right / 2, 3), ground = ViewPixel(r.right / 2, r.bottom - 3);
    EXPECT_GT(Blue(sky), Red(sky));
    EXPECT_GT(Green(ground), Red(ground));
    EXPECT_GT(Green(ground), Blue(ground));
    EXPECT_GT(CountSceneFaces(), 200u);
    Shot3D("render_design");
}

}  // namespace
