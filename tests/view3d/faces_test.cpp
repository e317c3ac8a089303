// The scene list: face records and polygons, the append with its sides rule,
// the freeing of one object's faces or of everything pointing into a record,
// and the per-object refresh.
#include <cmath>
#include <cstdlib>
#include <random>

#include "scene_fixture.h"

namespace {

struct NormalCase {
    float in[3];
    float out[3];
};

TEST(FacePolygon, NormalIsScaledSoItsLargestComponentIsAtMost099) {
    const NormalCase cases[] = {
        {{3, 4, 0}, {0.7425f, 0.99f, 0}},
        {{1, 0, 0}, {0.99f, 0, 0}},
        {{0.5f, 0.2f, 0.1f}, {0.5f, 0.2f, 0.1f}},
        {{0, -2, 0}, {0, -0.99f, 0}},
    };
    for (const NormalCase& c : cases) {
        auto* pts = static_cast<FlatPoint*>(std::calloc(3, sizeof(FlatPoint)));
        FacePolygon* p = NewFacePolygon(pts, 3, c.in[0], c.in[1], c.in[2]);
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->normalX, c.out[0], 1e-6);
        EXPECT_NEAR(p->normalY, c.out[1], 1e-6);
        EXPECT_NEAR(p->normalZ, c.out[2], 1e-6);
        DisposeFacePolygon(p);
    }
    EXPECT_EQ(NewFacePolygon(nullptr, 3, 1, 0, 0), nullptr);
}

TEST(FaceRecord, NewFaceStartsWithUnitRepeatsAndBillboardSizes) {
    FaceRecord* f = NewFace();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->capRepeatU, 1.0f);
    EXPECT_EQ(f->capRepeatV, 1.0f);
    EXPECT_EQ(f->sideRepeatU, 1.0f);
    EXPECT_EQ(f->sideRepeatV, 1.0f);
    EXPECT_EQ(f->billboardHalfWidth, 1.0f);
    EXPECT_EQ(f->billboardHeight, 1.0f);
    EXPECT_EQ(f->polygons, nullptr);
    DisposeFace(f);
    DisposeFace(nullptr);
}

TEST(FaceRecord, AddingAPolygonToNoFaceFreesItsPoints) {
    // Under the leak checker: the array goes with the refusal.
    AddFacePolygon(static_cast<FlatPoint*>(std::calloc(4, sizeof(FlatPoint))), 4, 0, 1, 0, nullptr);
}

using SceneListTest = SceneTest;

TEST_F(SceneListTest, SidesFollowTheOwnersKind) {
    struct Case {
        int16_t kind;
        int16_t variant;
        uint16_t sides;
    };
    const Case cases[] = {{OBJ_FLOORING, 0, 2},
                          {OBJ_WALL, 0, 1},
                          {OBJ_ROOF, 0, 1},
                          {OBJ_ROOF, 1, 2},
                          {OBJ_FENCE, 0, 2},
                          {OBJ_PLANT, 0, 1},
                          {OBJ_DECK_EDGE_BOARD, 0, 2},
                          {OBJ_OPENING_FRAME, 0, 2},
                          {OBJ_DOOR_LEAF, 0, 1},
                          {OBJ_STEP_TREAD, 0, 2},
                          {OBJ_EDGING, 0, 1}};
    for (const Case& c : cases) {
        ObjectRecord* o = Make(c.kind, {{0, 0}}, nullptr);
        o->variant = c.variant;
        FaceRecord* f = AddFace(o, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});
        EXPECT_EQ(f->sides, c.sides) << "kind " << c.kind << " variant " << c.variant;
        FreeSceneFaces();
        DisposeObject(o);
    }
}

TEST_F(SceneListTest, AppendStampsTheBuildContextAndKeepsTheOrder) {
    ObjectRecord* wall = Make(OBJ_WALL, {{0, 0}}, first);
    ObjectRecord* door = Make(OBJ_DOOR, {{0, 0}}, nullptr);
    FaceRecord* a = AddFace(wall, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, wall, door);
    FaceRecord* b = AddFace(wall, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, wall, wall);
    EXPECT_EQ(Faces(), (std::vector<FaceRecord*>{a, b}));
    EXPECT_EQ(a->faceOwner, wall);
    EXPECT_EQ(a->builtObject, wall);
    EXPECT_EQ(a->builtPart, door);
    EXPECT_EQ(a->builtPartKind, OBJ_DOOR);
    EXPECT_EQ(b->previous, a);
    EXPECT_EQ(gSceneChanged, 1);
    DisposeObject(door);
}

TEST_F(SceneListTest, AFaceWithoutADesignIsFreed) {
    ObjectRecord* o = Make(OBJ_FLOORING, {{0, 0}}, nullptr);
    DocumentRecord* kept = gCurrentDocument;
    gCurrentDocument = nullptr;
    AddFace(o, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});  // the leak checker sees it go
    gCurrentDocument = kept;
    EXPECT_EQ(gSceneFaces, nullptr);
    AddFace(nullptr, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});
    EXPECT_EQ(gSceneFaces, nullptr);
    DisposeObject(o);
}

TEST_F(SceneListTest, FreeingTheFacesOfAMiddleObjectKeepsTheOrderAroundIt) {
    ObjectRecord* o[3];
    std::vector<FaceRecord*> kept;
    for (int i = 0; i < 3; ++i) {
        o[i] = Make(OBJ_FLOORING, {{0, 0}}, first);
        for (int k = 0; k < 2; ++k) {
            FaceRecord* f = AddFace(o[i], {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, o[i], o[i]);
            if (i != 1) kept.push_back(f);
        }
    }
    FreeObjectFaces(o[1]);
    EXPECT_EQ(Faces(), kept);
    FreeObjectFaces(o[2]);
    kept.resize(2);
    EXPECT_EQ(Faces(), kept);
    // The list still appends after its new last face.
    FaceRecord* f = AddFace(o[0], {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, o[0], o[0]);
    kept.push_back(f);
    EXPECT_EQ(Faces(), kept);
}

TEST_F(SceneListTest, FreeingADoorsFacesRemovesNothingButDisposingOfItDoes) {
    ObjectRecord* wall = Make(OBJ_WALL, {{0, 0}}, first);
    ObjectRecord* door = Make(OBJ_DOOR, {{0, 0}}, nullptr);
    ObjectRecord* frame = Make(OBJ_OPENING_FRAME, {{0, 0}}, nullptr);
    AddFace(wall, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, wall, wall);
    AddFace(frame, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, wall, door);
    AddFace(frame, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, wall, door);
    FreeObjectFaces(door);
    EXPECT_EQ(Faces().size(), 3u);
    // A record about to go takes the faces built for it or drawn for it along.
    FreeFacesOfRecord(frame);
    EXPECT_EQ(Faces().size(), 1u);
    AddFace(frame, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, wall, door);
    DisposeObject(door);  // the model's disposal of the door, as the program connects it
    EXPECT_EQ(Faces().size(), 1u);
    DisposeObject(frame);
}

TEST_F(SceneListTest, UpdateWhileHiddenOnlyMarksTheSceneStale) {
    ObjectRecord* floor = Make(OBJ_FLOORING, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, first, 1);
    ShowWindow(gOrbiskWindow, SW_HIDE);
    gOrbiskDirty = 0;
    UpdateObject3D(floor);
    EXPECT_EQ(gOrbiskDirty, 1);
    EXPECT_EQ(gSceneFaces, nullptr);
    ShowWindow(gOrbiskWindow, SW_SHOW);
    UpdateObject3D(nullptr);
    EXPECT_EQ(gOrbiskDirty, 0);
    EXPECT_EQ(gSceneFaces, nullptr);
    UpdateObject3D(floor);
    EXPECT_EQ(Faces().size(), 1u);
    UpdateObject3D(floor);  // the old faces go first
    EXPECT_EQ(Faces().size(), 1u);
}

// Faces naming a few records in every combination (one record in several
// roles, no part, no built object), appended and freed in a long mixed run:
// after each step the scene holds exactly, and in order, what a walk of the
// whole list for the matching faces would have left.
TEST_F(SceneListTest, FreeingTakesExactlyTheFacesThatNameTheRecord) {
    std::vector<ObjectRecord*> records;
    for (int i = 0; i < 5; ++i) records.push_back(Make(OBJ_FLOORING, {{0, 0}}, nullptr));
    std::mt19937 random(29);
    auto pick = [&](bool orNone) -> ObjectRecord* {
        const size_t n = random() % (records.size() + (orNone ? 1 : 0));
        return n < records.size() ? records[n] : nullptr;
    };
    std::vector<FaceRecord*> expected;
    for (int step = 0; step < 400; ++step) {
        const unsigned what = random() % 10;
        if (what < 6) {
            expected.push_back(
                AddFace(pick(false), {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, pick(true), pick(true)));
            continue;
        }
        ObjectRecord* r = pick(false);
        const bool whole = what >= 8;
        std::erase_if(expected, [&](const FaceRecord* f) {
            return f->builtObject == r || (whole && (f->builtPart == r || f->faceOwner == r));
        });
        if (whole)
            FreeFacesOfRecord(r);
        else
            FreeObjectFaces(r);
        ASSERT_EQ(Faces(), expected) << "step " << step;
        for (size_t i = 1; i < expected.size(); ++i)
            ASSERT_EQ(expected[i]->previous, expected[i - 1]) << "step " << step;
    }
    FreeSceneFaces();
    // After the whole scene went, the records' faces are found afresh.
    FaceRecord* f = AddFace(records[0], {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, records[1], records[2]);
    FreeFacesOfRecord(records[3]);
    EXPECT_EQ(Faces(), std::vector<FaceRecord*>{f});
    FreeFacesOfRecord(records[2]);
    EXPECT_EQ(gSceneFaces, nullptr);
    for (ObjectRecord* r : records) DisposeObject(r);
}

TEST_F(SceneListTest, FreeingAnEmptySceneOrANullObjectDoesNothing) {
    FreeSceneFaces();
    FreeObjectFaces(nullptr);
    FreeFacesOfRecord(nullptr);
    EXPECT_EQ(gSceneFaces, nullptr);
}

}  // namespace
