// Picking and applying in the real program: a texture or colour dropped on a
// point of the view lands in the design data of the surface under it, on the
// ground or in the sky.
#include <set>

#include "builders/builders.h"
#include "model/model.h"
#include "tests/view3d/orbisk_fixture.h"

namespace {

// Drops textures and colours on chosen points of the 3D view and checks which design record takes
// them. A test makes its objects, aims with ToView, Middle or a pixel of the view rectangle, and
// drops through DropTexture or DropColor. It then reads the result from vertices, object records
// or settings, and in some tests from pixels as well. A drop on a face is followed by Redraw
// before its pixels are read. Heights in records are negative upwards, while ToView takes them
// positive upwards.
class Picking : public OrbiskUi {
protected:
    void SetUp() override {
        OrbiskUi::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the view would be set up on a program that is not ready.
        if (HasFatalFailure()) return;
        PlainView();
    }
    bool DropTexture(POINT at, int32_t id) {
        // The lambda writes this local through a reference, so Do has to finish the work before it
        // returns.
        bool hit = false;
        Do([&] { hit = ApplyTextureAtPoint(at.x, at.y, id); });
        return hit;
    }
    bool DropColor(POINT at, COLORREF c) {
        bool hit = false;
        Do([&] { hit = ApplyColorAtPoint(at.x, at.y, c); });
        return hit;
    }
    // The number of different colours in a rectangle of the view.
    size_t Colours(const RECT& r) const {
        std::set<COLORREF> seen;
        // The right and bottom edges are left out: the 30 by 30 box of the wall test reads 900
        // pixels.
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) seen.insert(ViewPixel(x, y));
        return seen.size();
    }
    // The screen point of a face's middle for the walk-through camera.
    POINT Middle(const FaceRecord* f) const {
        float x = 0, y = 0, z = 0;
        const FacePolygon* p = f->polygons;
        for (int i = 0; i < p->pointCount; ++i) {
            // Sums each corner's share, so corners at x 0, 100, 100 and 0 give 50.
            x += p->points[i].x / float(p->pointCount);
            y += p->points[i].y / float(p->pointCount);
            z += p->points[i].z / float(p->pointCount);
        }
        return ToView(x, -y, z);
    }
};

TEST_F(Picking, ATextureOnAWallLandsInTheVertexSlotOfThatSide) {
    ObjectRecord* room = MakeRoom(-120, -240, 240);  // its front wall at depth 0
    Do([room] { UpdateObject3D(room); });
    const POINT wall = ToView(0, 96, 0);
    const RECT box{wall.x - 15, wall.y - 15, wall.x + 15, wall.y + 15};
    // Counted before the drop, as the plain wall may already show more than one colour.
    const size_t plain = Colours(box);
    EXPECT_TRUE(DropTexture(wall, 850));
    // The segment from the third corner is the one facing the camera.
    VertexRecord* s = GetVertexAt(room, 2);
    const bool front = s->frontTextureId == 850, back = s->backTextureId == 850;
    // Exactly one side may take the texture; which one depends on the direction in which the wall
    // was drawn.
    EXPECT_NE(front, back);
    for (VertexRecord* v = room->firstVertex; v; v = v->next)
        if (v != s) {
            EXPECT_NE(v->frontTextureId, 850u);
            EXPECT_NE(v->backTextureId, 850u);
        }
    Redraw();
    EXPECT_GT(Colours(box), plain + 10);  // brick now, no longer the plain wall
}

TEST_F(Picking, TheGroundAndTheSkyTakeTheirOwnDrops) {
    const RECT r = ViewRect();
    const POINT ground{r.right / 2, r.bottom - 5}, sky{r.right / 2, 5};
    // The result is true only for a face, so the ground gives false even though its setting
    // changes.
    EXPECT_FALSE(DropTexture(ground, 1150));
    EXPECT_EQ(Get(Settings(), DS_GROUND_TEXTURE), 1150);
    EXPECT_FALSE(DropTexture(sky, 1550));
    EXPECT_EQ(Get(Settings(), DS_SKY_TEXTURE), 1550u);
    EXPECT_FALSE(DropColor(sky, RGB(10, 20, 30)));
    // A colour drop clears the texture as well.
    EXPECT_EQ(Get(Settings(), DS_SKY_TEXTURE), 0u);
    // Each 8-bit part is widened by 257: 10 becomes 2570, and 255 would become 65535.
    EXPECT_EQ(Get(Settings(), DS_SKY_COLOR), (RGB16{2570, 5140, 7710}));
    EXPECT_FALSE(DropColor(ground, RGB(0, 0, 255)));
    EXPECT_EQ(Get(Settings(), DS_GROUND_TEXTURE), 0);
    EXPECT_EQ(ViewPixel(ground.x, ground.y), RGB(0, 0, 255));  // redrawn at once
    EXPECT_FALSE(DropTexture(ground, -1));                     // no such texture
}

TEST_F(Picking, ADropOnAPlantReachesWhatLiesBehindIt) {
    ObjectRecord* panel = Panel(-200, 200, -100, 300, {65535, 0, 0});
    ObjectRecord* plant = nullptr;
    Do([&] {
        plant = CreatePlantObject(gCurrentDocument->workingLayer, true, 500);
        for (VertexRecord* v = plant->firstVertex; v; v = v->next) v->position[0] -= 40;
        plant->age = 1;
        plant->plantInfo->MaximumGrowthHeight = 400;
        plant->plantInfo->AnnualGrowthRate = 1000;  // 80 wide and 200 high at once
        RecomputeObjectBounds(plant);
        UpdateObject3D(plant);
        Redraw3DView();
    });
    // The point is 60 high, within both the plant's 200 and the panel behind, so only the panel's
    // record tells which of them took the colour.
    EXPECT_TRUE(DropColor(ToView(0, 60, 0), RGB(0, 255, 0)));
    EXPECT_EQ(panel->firstVertex->backColor, (RGB16{0, 65535, 0}));
}

TEST_F(Picking, ATextureIdOfZeroOnAFaceMakesItWhite) {
    ObjectRecord* panel = Panel(-100, 100, 0, 192, {65535, 0, 0});
    Redraw();
    const POINT middle = ToView(0, 96, 0);
    EXPECT_TRUE(DropTexture(middle, 0));
    EXPECT_EQ(panel->firstVertex->backTextureId, 0u);
    // Zero does not bring back the red the panel was made with: white is written over it.
    EXPECT_EQ(panel->firstVertex->backColor, (RGB16{65535, 65535, 65535}));
    Redraw();
    EXPECT_EQ(ViewPixel(middle.x, middle.y), RGB(255, 255, 255));
    EXPECT_TRUE(DropColor(middle, RGB(0, 0, 255)));
    Redraw();
    EXPECT_EQ(ViewPixel(middle.x, middle.y), RGB(0, 0, 255));
}

TEST_F(Picking, AStairsSidePanelTakesNoTextureAndStaysWhite) {
    ObjectRecord* stairs = Make(OBJ_STAIRS, {{-150, 0}, {150, 0}});
    stairs->style = 800;
    stairs->params[0] = 36.0f;
    stairs->params[1] = 7.0f;
    stairs->params[2] = 10.0f;
    stairs->params[3] = 36.0f;
    Do([stairs] {
        RebuildStair(stairs);
        UpdateObject3D(stairs);
    });
    // The side panel nearest the camera.
    FaceRecord* side = nullptr;
    float nearest = -1e9f;
    for (FaceRecord* f = gSceneFaces; f; f = f->next) {
        // A face without polygons has no point to read below.
        if (f->builtPartKind != OBJ_STEP_SIDE_PANEL || !f->polygons) continue;
        const float z = f->polygons->points[0].z;
        // Greater z is nearer the camera, and the start value lies below any depth in this scene.
        if (z > nearest) {
            nearest = z;
            side = f;
        }
    }
    ASSERT_NE(side, nullptr);
    // The face belongs to the built panel, a record apart from the stairs, so both are checked.
    ObjectRecord* part = side->faceOwner;
    // The hit is reported although the panel keeps no texture.
    EXPECT_TRUE(DropTexture(Middle(side), 850));
    for (VertexRecord* v = part->firstVertex; v; v = v->next) {
        EXPECT_EQ(v->frontTextureId == 850 || v->backTextureId == 850, false);
    }
    EXPECT_EQ(stairs->texture2Id, 0u);
    EXPECT_EQ(stairs->texture3Id, 0u);
    for (FaceRecord* f = gSceneFaces; f; f = f->next)
        if (f->faceOwner == part) {
            EXPECT_EQ(f->sideTexture, 0u);
        }
}

TEST_F(Picking, ATextureOnTheDeckSurfaceSetsTheDeckingEverywhere) {
    ObjectRecord* deck = Make(OBJ_DECK, {{-150, -150}, {150, -150}, {150, 150}, {-150, 150}}, 1);
    // Raises the deck to 48 above the ground before RebuildDeck makes its parts.
    for (VertexRecord* v = deck->firstVertex; v; v = v->next) v->position[1] = -48.0f;
    deck->params[0] = 24.0f;
    deck->params[1] = 6.0f;
    Do([deck] {
        RebuildDeck(deck);
        UpdateObject3D(deck);
        DesignSettings* s = gCurrentDocument->settings;
        Set(s, DS_VIEWING_METHOD, 2);
        Set(s, DS_FLY_ELEVATION, 25.0f);
        Set(s, DS_FLY_AZIMUTH, 270.0f);
        gFlyDistance = 600.0f;
        Redraw3DView();
    });
    const RECT r = ViewRect();
    // The flying camera looks at the middle of the design, so the centre of the view falls on the
    // deck.
    EXPECT_TRUE(DropTexture({r.right / 2, r.bottom / 2}, 1525));
    EXPECT_EQ(deck->texture2Id, 1525u);
    for (VertexRecord* v = deck->firstVertex; v; v = v->next) EXPECT_EQ(v->frontTextureId, 1525u);
}

}  // namespace
