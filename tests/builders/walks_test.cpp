// The walks over floors and the rebuild of a whole design.
#include <cstdlib>

#include "builder_fixture.h"

namespace {

class WalksTest : public BuilderTest {
protected:
    ObjectRecord* Wall(LayerRecord* layer, float z = 0) {
        ObjectRecord* w = Make(OBJ_WALL, {{0, 0, z}, {100, 0, z}}, layer);
        w->size = 4.0f;
        w->params[0] = 96.0f;
        return w;
    }
};

}  // namespace

TEST_F(WalksTest, OneFloorWalkSkipsHiddenLayersAndGroupMembers) {
    ObjectRecord* shown = Wall(first);
    ObjectRecord* hidden = Wall(second);
    second->visible = 0;
    // A wall that is the member of a group is not in a layer list of its own.
    ObjectRecord* group = Make(OBJ_GROUP, {}, first);
    ObjectRecord* member = Wall(nullptr);
    group->firstChild = member;
    member->parent = group;

    RebuildAllWalls(first);
    EXPECT_EQ(PartsOf(shown).size(), 1u);
    EXPECT_EQ(hidden->kindData, nullptr);
    EXPECT_EQ(member->kindData, nullptr);

    // The estimator's all-floors walk visits the hidden floor as well.
    RebuildAllWalls(first, true);
    EXPECT_EQ(PartsOf(hidden).size(), 1u);
    EXPECT_EQ(member->kindData, nullptr);

    RebuildWallsOnFloor(nullptr);  // a missing layer is nothing
}

TEST_F(WalksTest, WalksIgnoreOtherKinds) {
    ObjectRecord* region = Make(OBJ_REGION, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, first, 1);
    RebuildAllComponents(first);
    EXPECT_EQ(region->kindData, nullptr);
    EXPECT_EQ(CountObjects(first), 1u);
}

TEST_F(WalksTest, WholeDesignRebuildLeavesNoPartInALayer) {
    ObjectRecord* wall = Wall(first);
    Wall(second, 50);
    ObjectRecord* fence = Make(OBJ_FENCE, {{0, 0, 100}, {60, 0, 100}}, first);
    fence->textureId = 700;
    ObjectRecord* edging = Make(OBJ_EDGING, {{0, 0, 200}, {100, 0, 200}}, first);
    RebuildAllComponents(first);
    EXPECT_EQ(CountObjects(first), 3u);
    EXPECT_EQ(CountObjects(second), 1u);
    const size_t fenceParts = PartsOf(fence).size(), stones = PartsOf(edging).size();
    EXPECT_GT(fenceParts, 0u);
    EXPECT_GT(stones, 0u);
    // A second rebuild replaces the parts instead of adding to them.
    RebuildAllComponents(first);
    EXPECT_EQ(PartsOf(wall).size(), 1u);
    EXPECT_EQ(PartsOf(fence).size(), fenceParts);
    EXPECT_EQ(PartsOf(edging).size(), stones);
    EXPECT_EQ(CountObjects(first), 3u);
}

// Every part goes with its owner: each kind is built, rebuilt and disposed
// of (the sanitizer build reports anything left behind).
TEST_F(WalksTest, EveryKindIsFreedWithItsOwner) {
    ObjectRecord* wall = Wall(first);
    ObjectRecord* door = Make(OBJ_DOOR, {{25, 0, 0}, {55, 0, 0}}, nullptr);
    auto* info = static_cast<OpeningInfo*>(std::calloc(1, sizeof(OpeningInfo)));
    info->kind = OBJ_DOOR;
    info->style = 501;
    info->hostA = wall->firstVertex;
    info->hostB = wall->firstVertex->next;
    info->centerFromA = 40;
    info->width = 30;
    info->height = 100;
    info->swingAngle = 1.0f;
    info->swingSide = 4;
    door->kindData = info;
    door->parent = wall;
    wall->firstChild = door;
    ObjectRecord* roof = Make(OBJ_ROOF, {{0, 0, 0}, {90, 0, 0}, {90, 0, 60}, {0, 0, 60}}, first, 1);
    roof->textureId = 2;
    roof->variant = 1;
    roof->size = 8;
    ObjectRecord* fence = Make(OBJ_FENCE, {{0, 0, 100}, {60, 0, 100}, {120, 0, 100}}, first);
    fence->textureId = 701;
    fence->firstVertex->next->kind = VERTEX_GATE;
    ObjectRecord* edging = Make(OBJ_EDGING, {{0, 0, 200}, {100, 0, 250}}, first, 1);
    for (int round = 0; round < 2; ++round) {
        RebuildAllComponents(first);
        BuildOpeningParts(door);
    }
    EXPECT_EQ(PartsOf(wall).size(), 1u);
    EXPECT_EQ(Parts(info->firstPart).size(), 2u);  // frame and leaf
    EXPECT_FALSE(PartsOf(roof).empty());
    EXPECT_FALSE(PartsOf(fence).empty());
    EXPECT_FALSE(PartsOf(edging).empty());
    for (ObjectRecord* o : {wall, roof, fence, edging}) DisposeObject(o);
    EXPECT_EQ(first->firstObject, nullptr);
}
