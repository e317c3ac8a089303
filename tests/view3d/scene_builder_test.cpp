// The scene builder: which records become faces, in which order, and the
// kinds it gives for the time of a build or for good.
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "builders/builders.h"
#include "scene_fixture.h"
#include "scene_signature.h"

namespace {

// Turns small hand-made objects into scene faces and checks the number, order, kind and owner of
// what comes out. A test prepares an object with its vertices, bounds and parts, calls
// BuildObject3D or RebuildOrbisk, and reads the global face list through Faces. The order matters,
// since a build uses the records as they stand at that moment. The held-build tests further down
// run the same steps with and without a hold and compare the two scenes as text. Both groups share
// the fixture's layers, the face list, the window's visibility and the dirty flag.
class SceneBuilderTest : public SceneTest {
protected:
    // A closed two-row object: row 0 on the ground, row 1 `height` above it.
    ObjectRecord* TwoRows(int16_t kind, std::initializer_list<std::pair<float, float>> xz,
                          float height, LayerRecord* layer) {
        // Make lays the lower row and the loop adds the upper one in the same order, so vertex i
        // of one row stands over vertex i of the other. Up is negative, hence -height.
        ObjectRecord* o = Make(kind, xz, layer, 1);
        for (auto [x, z] : xz)
            AppendVertex(NewVertex(1, 1, 0, 0, 0, 0, x, -height, z, 0, 0, 0, 0, 0, 0, o), o);
        // Splits the single vertex list into rows: five points give ten vertices, five to a row.
        // Bounds and texture positions are worked out after this, once both rows are in place.
        o->rowCount = 2;
        RecomputeObjectBounds(o);
        ComputeRowTextureU(o);
        return o;
    }
    ObjectRecord* Wall(LayerRecord* layer) {
        ObjectRecord* w = Make(OBJ_WALL, {{0, 0}, {120, 0}, {120, 120}, {0, 120}}, layer, 1);
        w->size = 4.0f;
        w->params[0] = 96.0f;
        // Comes after the thickness and height are set, as the wall's solid is made from them.
        RebuildWall(w);
        return w;
    }
    // One point is enough for the level caps tested here.
    static float CapY(const FaceRecord* f) { return f->polygons->points[0].y; }
};

TEST_F(SceneBuilderTest, AClosedTwoRowObjectGivesItsSidesThenTheClosingFaceThenBothCaps) {
    ObjectRecord* o =
        TwoRows(OBJ_REGION, {{0, 0}, {100, 0}, {150, 50}, {100, 100}, {0, 100}}, 40, first);
    BuildObject3D(o);
    auto faces = Faces();
    // Five points give four sides, one closing face and two caps: 4 + 1 + 2 = 7.
    ASSERT_EQ(faces.size(), 7u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(faces[size_t(i)]->faceKind, FACE_SIDE) << i;
    EXPECT_EQ(faces[5]->faceKind, FACE_CAP);
    EXPECT_EQ(faces[6]->faceKind, FACE_CAP);
    EXPECT_EQ(CapY(faces[5]), 0.0f);  // the lower row's cap, reversed
    EXPECT_EQ(CapY(faces[6]), -40.0f);
    // The two caps face opposite ways, the lower one down and the upper one up.
    EXPECT_EQ(faces[5]->polygons->normalY, -faces[6]->polygons->normalY);
    // The closing face runs from the rows' last vertices to their first.
    const FlatPoint* p = faces[4]->polygons->points;
    EXPECT_EQ(p[0].x, 0.0f);
    EXPECT_EQ(p[0].z, 0.0f);
    EXPECT_EQ(p[3].z, 100.0f);
    for (FaceRecord* f : faces) {
        // For a plain object both names are the object itself; they differ for a door, which is
        // built under its wall.
        EXPECT_EQ(f->builtObject, o);
        EXPECT_EQ(f->builtPart, o);
    }
}

TEST_F(SceneBuilderTest, AnOpenTwoRowObjectGetsNoCaps) {
    ObjectRecord* o = TwoRows(OBJ_REGION, {{0, 0}, {100, 0}, {100, 100}}, 40, first);
    // Three points now give two sides only: no closing face and no caps.
    o->closed = 0;
    BuildObject3D(o);
    auto faces = Faces();
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces[0]->faceKind, FACE_SIDE);
    EXPECT_EQ(faces[1]->faceKind, FACE_SIDE);
}

TEST_F(SceneBuilderTest, AClosedEdgingPieceGetsItsUpperCapOnly) {
    ObjectRecord* edging = Make(OBJ_EDGING, {{0, 0}, {100, 0}}, first, 0);
    RebuildEdging(edging);
    size_t pieces = 0;
    for (ObjectRecord* p = GetFirstPart(edging); p; p = p->next) ++pieces;
    // Without a piece, the counts below would agree at zero and faces[4] would not exist.
    ASSERT_GT(pieces, 0u);
    BuildObject3D(edging);
    auto faces = Faces();
    size_t caps = 0;
    for (FaceRecord* f : faces) caps += f->faceKind == FACE_CAP;
    EXPECT_EQ(caps, pieces);
    EXPECT_EQ(faces.size(), pieces * 5);  // three sides, the closing side, the upper cap
    EXPECT_EQ(faces[4]->faceKind, FACE_CAP);
    // A height below zero is above the ground, which tells the upper cap from a lower one.
    EXPECT_LT(CapY(faces[4]), 0.0f);
}

TEST_F(SceneBuilderTest, AWallGroupOnTheFirstFloorGetsARoomFloorBeforeItsSolid) {
    ObjectRecord* w = Wall(first);
    BuildObject3D(w);
    auto faces = Faces();
    ASSERT_GT(faces.size(), 1u);
    EXPECT_EQ(faces[0]->objectKind, OBJ_GROUND_ROOM_FLOOR);
    EXPECT_EQ(faces[0]->faceKind, FACE_CAP);
    // The face keeps the address of the wall's own field, not a copy of the texture, so the wall
    // has to outlive the face.
    EXPECT_EQ(faces[0]->capTextureSource, &w->textureId);
    // On the first floor the rest is the wall's solid alone, with no ceiling.
    for (size_t i = 1; i < faces.size(); ++i) {
        EXPECT_NE(faces[i]->objectKind, OBJ_CEILING);
        EXPECT_NE(faces[i]->objectKind, OBJ_GROUND_ROOM_FLOOR);
        EXPECT_EQ(faces[i]->builtObject, w);
        EXPECT_EQ(faces[i]->builtPart, w);
    }
    // The kind, closed flag and owner are the wall's again; its caps flag is cleared.
    EXPECT_EQ(w->kind, OBJ_WALL);
    EXPECT_EQ(w->caps, 0);
}

TEST_F(SceneBuilderTest, AWallGroupOnTheSecondFloorGetsAFloorAndACeilingOneLower) {
    ObjectRecord* w = Wall(second);
    BuildObject3D(w);
    auto faces = Faces();
    ASSERT_GT(faces.size(), 2u);
    EXPECT_EQ(faces[0]->objectKind, OBJ_ROOM_FLOOR);
    EXPECT_EQ(faces[1]->objectKind, OBJ_CEILING);
    // Heights grow downwards, so adding 1 puts the ceiling one unit under the floor.
    EXPECT_EQ(CapY(faces[1]), CapY(faces[0]) + 1.0f);
    EXPECT_EQ(faces[1]->capTextureSource, &w->texture2Id);
    EXPECT_EQ(faces[1]->capColorSource, &w->texture2Color);
}

TEST_F(SceneBuilderTest, AWallWithoutAutomaticFlooringGetsNoRoomFloor) {
    ObjectRecord* w = Wall(first);
    // Set after RebuildWall but before the build, which is when the flag is read.
    w->wallFlags = WALL_NO_ROOM_FLOOR;
    BuildObject3D(w);
    for (FaceRecord* f : Faces()) EXPECT_NE(f->objectKind, OBJ_GROUND_ROOM_FLOOR);
}

TEST_F(SceneBuilderTest, AFloorCoveringOnTheFirstFloorBecomesGroundCoverForGood) {
    ObjectRecord* o = Make(OBJ_FLOORING, {{0, 0}, {50, 0}, {50, 50}}, first, 1);
    BuildObject3D(o);
    EXPECT_EQ(o->kind, OBJ_GROUND_COVER);
    // The object leaves its old layer before joining the next, and its old faces are freed so that
    // the count below holds the second build alone.
    UnlinkObject(o);
    AddObjectToLayer(o, second);
    FreeObjectFaces(o);
    BuildObject3D(o);
    EXPECT_EQ(o->kind, OBJ_GROUND_COVER);
    // A covering that was still OBJ_FLOORING would give two faces up here, its underside and its
    // top.
    ASSERT_EQ(Faces().size(), 1u);
}

TEST_F(SceneBuilderTest, AFloorCoveringOnTheSecondFloorGivesItsUndersideFirst) {
    ObjectRecord* o = Make(OBJ_FLOORING, {{0, 0}, {50, 0}, {50, 50}}, second, 1, -192.0f);
    BuildObject3D(o);
    auto faces = Faces();
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces[0]->objectKind, OBJ_FLOOR_UNDERSIDE);
    EXPECT_EQ(faces[1]->objectKind, OBJ_FLOORING);
    // The underside lies at -190.5, which is 1.5 below the top at -192.
    EXPECT_EQ(CapY(faces[0]), -192.0f + 1.5f);
    EXPECT_EQ(CapY(faces[1]), -192.0f);
    // The underside's kind was lent for the build only, unlike the lasting change to ground cover
    // on the first floor.
    EXPECT_EQ(o->kind, OBJ_FLOORING);
}

TEST_F(SceneBuilderTest, HiddenDoorsLeaveTheLeafOutUntilTheSceneIsRebuilt) {
    ObjectRecord* w = Wall(first);
    ObjectRecord* door = MakeOpening(OBJ_DOOR, w, 0);
    GetOpeningInfo(door)->style = 501;  // hinged: with a leaf
    GetOpeningInfo(door)->width = 36.0f;
    GetOpeningInfo(door)->height = 80.0f;
    GetOpeningInfo(door)->swingAngle = 1.2f;  // open: the leaf shows
    GetOpeningInfo(door)->swingSide = 4;
    // The style, size and swing have to be set by now, because the parts are made from them.
    BuildOpeningParts(door);
    bool leaf = false;
    for (ObjectRecord* p = GetOpeningInfo(door)->firstPart; p; p = p->next)
        leaf |= p->kind == OBJ_DOOR_LEAF;
    // Proves that the leaf exists as a part, so a count of zero below comes from the setting and
    // not from a door without one.
    ASSERT_TRUE(leaf);
    auto leaves = [] {
        int n = 0;
        for (FaceRecord* f : Faces()) n += f->objectKind == OBJ_DOOR_LEAF;
        return n;
    };
    Set(s, DS_DOORS_HIDDEN, 1);
    BuildObject3D(w);
    EXPECT_EQ(leaves(), 0);
    // The door's parts are built under the wall, for the door.
    int doorFaces = 0;
    for (FaceRecord* f : Faces())
        if (f->builtPart == door) {
            ++doorFaces;
            EXPECT_EQ(f->builtObject, w);
        }
    EXPECT_GT(doorFaces, 0);
    Set(s, DS_DOORS_HIDDEN, 0);
    // The setting alone leaves the faces already built as they are; the rebuild makes them anew
    // with the leaf.
    RebuildOrbisk();
    EXPECT_GT(leaves(), 0);
}

TEST_F(SceneBuilderTest, AGroupMakesNoFaceButItsMembersDo) {
    ObjectRecord* group = Make(OBJ_GROUP, {}, first);
    // Made without a layer, because the group holds it; the two lines below link parent and child
    // by hand.
    ObjectRecord* member = Make(OBJ_FLOORING, {{0, 0}, {50, 0}, {50, 50}}, nullptr, 1);
    group->firstChild = member;
    member->parent = group;
    BuildObject3D(group);
    EXPECT_EQ(gSceneFaces, nullptr);
    // BuildObject3D takes the one object it is given, while this call goes down to the children.
    BuildObjectTree3D(group);
    EXPECT_EQ(Faces().size(), 1u);
}

TEST_F(SceneBuilderTest, NothingIsBuiltWhileTheWindowIsHidden) {
    ObjectRecord* o = Make(OBJ_FLOORING, {{0, 0}, {50, 0}, {50, 50}}, first, 1);
    ShowWindow(gOrbiskWindow, SW_HIDE);
    // Cleared first, so that the 1 found below can only come from the refused build.
    gOrbiskDirty = 0;
    BuildObject3D(o);
    EXPECT_EQ(gSceneFaces, nullptr);
    EXPECT_EQ(gOrbiskDirty, 1);
    ShowWindow(gOrbiskWindow, SW_SHOW);
    RebuildOrbisk();
    EXPECT_EQ(Faces().size(), 1u);
    EXPECT_EQ(gOrbiskDirty, 0);
}

TEST_F(SceneBuilderTest, RebuildingBuildsEveryShownFloorFromTheFirst) {
    Make(OBJ_FLOORING, {{0, 0}, {50, 0}, {50, 50}}, first, 1);
    Make(OBJ_FLOORING, {{0, 0}, {50, 0}, {50, 50}}, third, 1);
    third->visible = 0;
    RebuildOrbisk();
    EXPECT_EQ(Faces().size(), 1u);
    third->visible = 1;
    RebuildOrbisk();
    // One face from the first floor, whose covering is now ground cover, and two from the third.
    EXPECT_EQ(Faces().size(), 3u);  // the third floor's covering has its underside too
}

TEST_F(SceneBuilderTest, APlantBecomesABillboardSizedByItsGrowth) {
    ObjectRecord* plant = Make(OBJ_PLANT, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, first, 1);
    plant->caps = 1;
    plant->firstVertex->frontTextureId = 500;
    plant->plantInfo = NewPlantRecord();
    plant->plantInfo->AnnualGrowthRate = 10.0f;
    plant->plantInfo->MaximumGrowthHeight = 1000;
    plant->age = 4.0f;
    BuildObject3D(plant);
    auto faces = Faces();
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0]->faceKind, FACE_BILLBOARD);
    // The picture is taken from the first vertex's front texture.
    EXPECT_EQ(faces[0]->capTexture, 500u);
    // Growth is not simply rate times age, which would give 40.
    EXPECT_NEAR(faces[0]->billboardHeight, 17.5692f, 1e-3);
    // The full width is 0.85 of the height, about 14.93, and the face stores half of it, about
    // 7.47.
    EXPECT_NEAR(faces[0]->billboardHalfWidth, 17.5692f * 0.85f / 2.0f, 1e-3);
}

}  // namespace

// ---- Held builds -------------------------------------------------------------------

class HeldBuildTest : public SceneBuilderTest {
protected:
    // Gives five faces: two sides, the closing one and two caps. The x offset makes the regions
    // differ in the compared text.
    ObjectRecord* Region(float x) {
        return TwoRows(OBJ_REGION, {{x, 0}, {x + 50, 0}, {x + 50, 50}}, 30, first);
    }
    ObjectRecord* WallWithDoor(ObjectRecord** door) {
        ObjectRecord* w = Wall(first);
        *door = MakeOpening(OBJ_DOOR, w, 0);
        GetOpeningInfo(*door)->style = 501;
        GetOpeningInfo(*door)->width = 36.0f;
        GetOpeningInfo(*door)->height = 80.0f;
        BuildOpeningParts(*door);
        return w;
    }
    // The scene that `steps` leave on a fresh design, built one by one and
    // built under a hold released at the end; the objects go afterwards.
    std::pair<std::vector<std::string>, std::vector<std::string>> BothWays(
        const std::function<void(bool held)>& steps) {
        std::vector<std::string> scenes[2];
        for (int held = 0; held < 2; ++held) {
            // The first pass builds at once and the second under a hold, with otherwise equal
            // steps.
            if (held) HoldSceneBuild();
            steps(held != 0);
            if (held) ReleaseSceneBuild();
            // Taken after the release, when the held faces exist, and before the objects they name
            // are disposed of.
            scenes[held] = SceneSignature(gCurrentDocument);
            // Faces point at records, so they go before the objects do; the second pass then
            // starts on an empty layer.
            FreeSceneFaces();
            while (first->firstObject) DisposeObject(first->firstObject);
        }
        return {scenes[0], scenes[1]};
    }
};

TEST_F(HeldBuildTest, TheObjectsAreBuiltAtTheLastReleaseInTheOrderAsked) {
    const auto [one, held] = BothWays([&](bool outerHold) {
        ObjectRecord* a = Region(0);
        ObjectRecord* door = nullptr;
        ObjectRecord* w = WallWithDoor(&door);
        // Held in both passes. In the first, the inner release builds the three requests; in the
        // second, the outer hold still stands and they wait on.
        HoldSceneBuild();  // holds nest
        BuildObject3D(a);
        BuildObject3D(w);
        BuildObject3D(a);  // asked twice: built twice, as without a hold
        ReleaseSceneBuild();
        BuildObject3D(Region(200));
        if (outerHold) {
            EXPECT_EQ(gSceneFaces, nullptr) << "nothing is built before the last release";
        }
    });
    // Guards against two empty scenes being equal. The three region builds give 15 faces, so the
    // wall has to add at least six.
    EXPECT_GT(one.size(), 20u);
    EXPECT_EQ(held, one);
}

TEST_F(HeldBuildTest, ABuildWhoseFacesWouldHaveBeenFreedIsForgotten) {
    const auto [one, held] = BothWays([&](bool) {
        ObjectRecord* a = Region(0);
        ObjectRecord* b = Region(100);
        ObjectRecord* c = Region(200);
        BuildObject3D(a);
        BuildObject3D(b);
        BuildObject3D(c);
        // Followed one by one, the order a, b, c becomes b, c, then c, b after the update, then c,
        // b, a, and at last b, a. The held build has to end in that same order.
        FreeObjectFaces(a);
        UpdateObject3D(b);  // its faces go to the end
        BuildObject3D(a);
        DisposeObject(c);
    });
    EXPECT_GT(one.size(), 0u);
    EXPECT_EQ(held, one);
    const auto [whole, heldWhole] = BothWays([&](bool) {
        BuildObject3D(Region(0));
        // Drops all that was asked for so far, so only the second region is left in either pass.
        FreeSceneFaces();
        BuildObject3D(Region(100));
    });
    EXPECT_EQ(heldWhole, whole);
}

// A record that a held wall's faces would name goes while the wall stays:
// its door, or the door's parts when the door's parts are made again. The
// faces it took are taken from the held build too.
TEST_F(HeldBuildTest, ARecordOfAHeldBuildGoingTakesItsFacesAlong) {
    struct Case {
        const char* what;
        bool disposeDoor;
    };
    for (const Case c : {Case{"the door disposed of", true}, Case{"the door rebuilt", false}}) {
        const auto [one, held] = BothWays([&](bool) {
            ObjectRecord* door = nullptr;
            ObjectRecord* w = WallWithDoor(&door);
            BuildObject3D(Region(300));
            BuildObject3D(w);
            // Both branches destroy records that the wall's faces name, and the wall is not built
            // again afterwards, so no door face may remain in either case.
            if (c.disposeDoor) {
                DisposeObject(door);
            } else {
                BuildOpeningParts(door);
            }
            BuildObject3D(Region(400));
        });
        int doorFaces = 0;
        // Picks out the lines whose part is the door, by the way the signature writes its place in
        // the design.
        for (const std::string& line : one)
            doorFaces += line.find("part L0/0/c0 ") != std::string::npos;
        EXPECT_EQ(doorFaces, 0) << c.what;
        EXPECT_EQ(held, one) << c.what;
    }
}

TEST_F(HeldBuildTest, NothingIsNotedWhileTheWindowIsHidden) {
    ObjectRecord* o = Region(0);
    ShowWindow(gOrbiskWindow, SW_HIDE);
    gOrbiskDirty = 0;
    HoldSceneBuild();
    BuildObject3D(o);
    // Shown again before the release, so the empty scene below is due to the request having been
    // made while hidden.
    ShowWindow(gOrbiskWindow, SW_SHOW);
    ReleaseSceneBuild();
    EXPECT_EQ(gSceneFaces, nullptr);
    // The release does not rebuild, so the scene stays marked for a later one.
    EXPECT_EQ(gOrbiskDirty, 1);
    ReleaseSceneBuild();  // one too many does nothing
    EXPECT_EQ(gSceneFaces, nullptr);
}
