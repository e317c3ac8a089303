// Editing operations: Clear of walls and segments, deep copies, floor height
// adjustments, grouping and centring on the lot.
#include <vector>

#include "model_fixture.h"

namespace {

using EditingTest = ModelTest;

// Walks the chain by its next links and ignores vertexCount, so a wrongly linked edit shows up as
// a wrong list. Each pair is x and depth; elevation, position[1], is left out.
std::vector<std::pair<float, float>> Points(const ObjectRecord* o) {
    std::vector<std::pair<float, float>> out;
    for (const VertexRecord* v = o->firstVertex; v; v = v->next) {
        out.emplace_back(v->position[0], v->position[2]);
    }
    return out;
}

using P = std::vector<std::pair<float, float>>;

// Walls are cleared by segment, and a segment is named by having both of its end vertices
// selected. The old selection is wiped first so that exactly the given vertices count. Each index
// must lie inside the chain, because the result of GetVertexAt is used unchecked.
void SelectOnly(ObjectRecord* wall, std::initializer_list<uint32_t> indices) {
    SetVerticesSelected(wall, 0);
    for (uint32_t i : indices) GetVertexAt(wall, i)->selected = 1;
}

TEST_F(EditingTest, ClearingAMiddleSegmentSplitsTheWall) {
    ObjectRecord* wall = MakeWall({{0, 0}, {100, 0}, {200, 0}, {300, 0}}, first, 0);
    ObjectRecord* w1 = MakeOpening(OBJ_WINDOW, wall, 0);
    ObjectRecord* w3 = MakeOpening(OBJ_WINDOW, wall, 2);
    // Read before the split, so that the check at the end proves the window stayed where it was
    // while its wall was cut in two.
    const float w3x = w3->firstVertex->position[0];
    (void)w1;
    // Vertices 1 and 2 bound the segment from x 100 to x 200. Taking it out leaves 0 to 100 and
    // 200 to 300, and both windows sit on the segments that remain.
    SelectOnly(wall, {1, 2});
    // This goes through the command that works on the layers, while the other clearing tests call
    // ClearObject on the wall itself.
    DoSelectedObjectCommandOnLayers(first, OP_CLEAR, ToOpParam(s));
    ASSERT_EQ(CountObjects(first), 2u);
    ObjectRecord* a = first->firstObject;
    ObjectRecord* b = a->next;
    EXPECT_EQ(Points(a), (P{{0, 0}, {100, 0}}));
    EXPECT_EQ(Points(b), (P{{200, 0}, {300, 0}}));
    EXPECT_EQ(a->vertexCount, 2u);
    EXPECT_EQ(b->vertexCount, 2u);
    ASSERT_EQ(CountChildren(a), 1u);
    ASSERT_EQ(CountChildren(b), 1u);
    // Openings hold pointers to the vertices of their host segment. After a split each window has
    // to be a child of the piece that owns those vertices: the window from segment 2 now starts at
    // the first vertex of the second piece.
    EXPECT_EQ(GetOpeningInfo(a->firstChild)->hostA, a->firstVertex);
    EXPECT_EQ(GetOpeningInfo(a->firstChild)->hostB, a->firstVertex->next);
    EXPECT_EQ(GetOpeningInfo(b->firstChild)->hostA, b->firstVertex);
    EXPECT_EQ(b->firstChild->firstVertex->position[0], w3x);
    EXPECT_EQ(b->firstChild->parent, b);
}

TEST_F(EditingTest, ClearingTheClosingSegmentOpensTheLoop) {
    ObjectRecord* wall = MakeWall({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, first, 1);
    // In a loop of four the closing segment runs from vertex 3 back to vertex 0. It exists just
    // through the closed flag, so clearing it resets the flag and leaves the vertices and their
    // order alone.
    SelectOnly(wall, {0, 3});
    ClearObject(wall);
    EXPECT_EQ(wall->closed, 0);
    EXPECT_EQ(Points(wall), (P{{0, 0}, {100, 0}, {100, 100}, {0, 100}}));
}

TEST_F(EditingTest, ClearingASegmentOfALoopStartsItAtTheSegmentsEnd) {
    ObjectRecord* wall = MakeWall({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, first, 1);
    // The segment from (100, 0) to (100, 100) goes. An open chain cannot have a gap in its middle,
    // so the order turns from 0, 1, 2, 3 to 2, 3, 0, 1 and the gap falls between the last and the
    // first vertex.
    SelectOnly(wall, {1, 2});
    ClearObject(wall);
    EXPECT_EQ(wall->closed, 0);
    EXPECT_EQ(Points(wall), (P{{100, 100}, {0, 100}, {0, 0}, {100, 0}}));
    // Turning the chain joins its old ends and makes new ones. Both new ends must be null, or a
    // walk along the chain would run on into the old neighbours.
    EXPECT_EQ(wall->firstVertex->previous, nullptr);
    EXPECT_EQ(GetLastVertex(wall)->next, nullptr);
}

TEST_F(EditingTest, ClearingAnEndSegmentDropsTheEndVertex) {
    ObjectRecord* wall = MakeWall({{0, 0}, {100, 0}, {200, 0}}, first, 0);
    // Vertex 0 belongs to no other segment, so it goes with the first one, and three vertices
    // become two. No second wall is needed, unlike in the middle of a wall.
    SelectOnly(wall, {0, 1});
    ClearObject(wall);
    EXPECT_EQ(Points(wall), (P{{100, 0}, {200, 0}}));
    EXPECT_EQ(wall->vertexCount, 2u);
    SelectOnly(wall, {0, 1});  // all selected now: the wall goes
    // The wall is gone after this call, so the result is read from the layer's chain and not
    // through the wall pointer.
    ClearObject(wall);
    EXPECT_EQ(first->firstObject, nullptr);
}

TEST_F(EditingTest, ClearLeavesWallsWhoseSelectionIsNoSegment) {
    ObjectRecord* wall = MakeWall({{0, 0}, {100, 0}, {200, 0}, {300, 0}}, first, 0);
    // Vertices 0 and 2 are not neighbours, and the lone vertex 1 further down has no partner.
    // Neither choice names a segment, so all four vertices stay.
    SelectOnly(wall, {0, 2});
    ClearObject(wall);
    EXPECT_EQ(wall->vertexCount, 4u);
    SelectOnly(wall, {1});
    ClearObject(wall);
    EXPECT_EQ(wall->vertexCount, 4u);
    // A segment carrying a window stays (with its message).
    MakeOpening(OBJ_WINDOW, wall, 1);
    // The same choice of vertices splits a wall without openings. Here the window on segment 1
    // holds it back, so there is still one object with four vertices.
    SelectOnly(wall, {1, 2});
    ClearObject(wall);
    EXPECT_EQ(CountObjects(first), 1u);
    EXPECT_EQ(wall->vertexCount, 4u);
}

TEST_F(EditingTest, ReanchoringFollowsTheChainAndDropsLostOpenings) {
    ObjectRecord* wall = MakeWall({{0, 0}, {100, 0}, {100, 100}}, first, 1);
    // Segment 2 of this closed triangle runs from the last vertex back to the first, so its hostB
    // cannot be found by following next.
    ObjectRecord* closing = MakeOpening(OBJ_WINDOW, wall, 2);
    ObjectRecord* middle = MakeOpening(OBJ_DOOR, wall, 1);
    // With hostB wiped, hostA is all that tells where the opening sits. The second host is worked
    // out again as the vertex after hostA, or the first vertex when hostA is the last one of a
    // loop.
    GetOpeningInfo(closing)->hostB = nullptr;
    GetOpeningInfo(middle)->hostB = nullptr;
    ReanchorWallOpenings(wall);
    EXPECT_EQ(GetOpeningInfo(closing)->hostB, wall->firstVertex);  // the loop closes
    EXPECT_EQ(GetOpeningInfo(middle)->hostB, GetVertexAt(wall, 2));
    wall->closed = 0;  // an opening from the last vertex of an open wall has no segment
    GetOpeningInfo(middle)->hostA = reinterpret_cast<VertexRecord*>(wall);  // not a vertex
    // Both openings go, each for its own reason: one starts at the last vertex of a wall that is
    // now open, the other names a host that is not in the chain. Their pointers are not used after
    // this.
    ReanchorWallOpenings(wall);
    EXPECT_EQ(CountChildren(wall), 0u);
}

TEST_F(EditingTest, CopyIsDeepAndMapsHostVertices) {
    ObjectRecord* wall = MakeWall({{0, 0}, {100, 0}, {200, 0}}, first, 0);
    ObjectRecord* door = MakeOpening(OBJ_DOOR, wall, 1);
    MakeOpening(OBJ_WINDOW, wall, 0);
    GetOpeningInfo(door)->swingAngle = 0.5f;
    wall->params[0] = 80.0f;
    wall->paramFlags[1] = 1;
    const float offset[2] = {10, 0};
    // The copy is linked into the layer right after its source. The call at the end of the test
    // passes 0 as its last argument and gets an object that is in no chain.
    ObjectRecord* copy = CopyObject(wall, nullptr, nullptr, offset, true, OP_COPY_AND_SELECT);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->previous, wall);
    EXPECT_EQ(copy->layer, first);
    EXPECT_EQ(Points(copy), (P{{10, 0}, {110, 0}, {210, 0}}));
    EXPECT_TRUE(AreAllVerticesSelected(copy));
    EXPECT_EQ(copy->params[0], 80.0f);
    EXPECT_EQ(copy->paramFlags[1], 1u);
    EXPECT_EQ(copy->kindData, nullptr);  // the builders make a wall's parts again
    ASSERT_EQ(CountChildren(copy), 2u);
    // Children keep their order in the copy: the door was made first, so it comes first, with the
    // window behind it.
    ObjectRecord* doorCopy = copy->firstChild;
    EXPECT_EQ(doorCopy->kind, OBJ_DOOR);
    EXPECT_EQ(doorCopy->parent, copy);
    OpeningInfo* info = GetOpeningInfo(doorCopy);
    // The hosts are found by place in the chain: the door on vertices 1 and 2 of the wall sits on
    // vertices 1 and 2 of the copy. Pointers kept from the source would dangle once that wall was
    // edited or freed.
    EXPECT_EQ(info->hostA, GetVertexAt(copy, 1));
    EXPECT_EQ(info->hostB, GetVertexAt(copy, 2));
    EXPECT_EQ(info->swingAngle, 0.5f);
    EXPECT_EQ(info->firstPart, nullptr);
    EXPECT_EQ(doorCopy->next->kind, OBJ_WINDOW);
    // A null offset is allowed. The layer still counts two objects, the wall and its first copy,
    // so this one has to be disposed of by hand.
    ObjectRecord* loose = CopyObject(wall, nullptr, nullptr, nullptr, false, 0);
    EXPECT_FALSE(IsObjectSelected(loose));
    EXPECT_EQ(CountObjects(first), 2u);
    DisposeObject(loose);
}

TEST_F(EditingTest, CopyDuplicatesThePlantDescriptionButNotDimensionData) {
    ObjectRecord* plant = Make(OBJ_PLANT, {{0, 0}}, first);
    plant->plantInfo = NewPlantRecord();
    plant->plantInfo->AnnualGrowthRate = 4.0f;
    ObjectRecord* copy = CopyObject(plant, nullptr, nullptr, nullptr, true);
    ASSERT_NE(copy->plantInfo, nullptr);
    // An object's plant description is freed along with it, so two plants sharing one record would
    // free it twice. The copy needs its own record with equal values.
    EXPECT_NE(copy->plantInfo, plant->plantInfo);
    EXPECT_EQ(copy->plantInfo->AnnualGrowthRate, 4.0f);
    ObjectRecord* dim = Make(OBJ_DIMENSION, {{0, 0}, {1, 0}}, first);
    dim->kindData = std::calloc(1, sizeof(DimensionLink));
    ObjectRecord* dimCopy = CopyObject(dim, nullptr, nullptr, nullptr, true);
    // The link of a dimension points to the label that belongs to it. The copy starts without one,
    // so that two dimensions do not claim the same label.
    EXPECT_EQ(dimCopy->kindData, nullptr);
}

TEST_F(EditingTest, FloorHeightClampKeepsOpeningsBelowTheTop) {
    // At scale 36 the 96-inch floor is 192 points high: openings stay 6 below.
    ObjectRecord* wall = MakeWall({{0, 0}, {100, 0}}, first, 0);
    ObjectRecord* low = MakeOpening(OBJ_WINDOW, wall, 0);
    ObjectRecord* tall = MakeOpening(OBJ_WINDOW, wall, 0);
    // The highest top allowed is 192 - 6 = 186. This window would reach 170 + 40 = 210, so it
    // slides down to 186 - 40 = 146 and keeps its height.
    GetOpeningInfo(low)->elevation = 170.0f;
    GetOpeningInfo(low)->height = 40.0f;
    // A height of 200 does not fit even from the floor up, so the elevation becomes 0 and the
    // height is cut to 186.
    GetOpeningInfo(tall)->height = 200.0f;
    // Elevations in positions are negative upward. The vertex at -300 lies above the top and is
    // brought to -192, while the one at -100 is below it and stays: the clamp works vertex by
    // vertex.
    ObjectRecord* high = Make(OBJ_LINE, {{0, 0}, {1, 0}}, first, 0, -300.0f);
    high->firstVertex->next->position[1] = -100.0f;
    ClampFloorObjectsToHeight(first);
    EXPECT_EQ(GetOpeningInfo(low)->elevation, 146.0f);
    EXPECT_EQ(GetOpeningInfo(tall)->elevation, 0.0f);
    EXPECT_EQ(GetOpeningInfo(tall)->height, 186.0f);
    EXPECT_EQ(high->firstVertex->position[1], -192.0f);
    EXPECT_EQ(high->firstVertex->next->position[1], -100.0f);
}

TEST_F(EditingTest, ShiftingALaterFloorMovesEveryRow) {
    second->floorHeight = 120.0f;
    ObjectRecord* surface =
        Make(OBJ_REGION, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}}, third, 1, -432.0f);
    // Three rows of two vertices lie in one chain. A shift that stopped after the first row would
    // leave the last four vertices at -432.
    surface->rowCount = 3;
    // Floor heights are inches: the delta goes through the plan scale only.
    const float delta = InchesToPoints(120.0f - 96.0f, s);
    // The scale gives 2 points to the inch, so 24 inches are 48 points. The shift adds this to
    // each elevation: -432 + 48 = -384.
    EXPECT_EQ(delta, 48.0f);
    ShiftFloorObjects(third, delta);
    for (VertexRecord* v = surface->firstVertex; v; v = v->next) {
        EXPECT_EQ(v->position[1], -384.0f);
    }
}

TEST_F(EditingTest, GroupingNeedsTwoObjects) {
    // No step here selects anything: the test relies on Make handing out selected objects. A
    // single one is refused and stays in its layer as it was.
    ObjectRecord* a = Make(OBJ_LINE, {{0, 0}, {1, 0}}, first);
    EXPECT_FALSE(GroupSelectedObjects(first));
    EXPECT_EQ(first->firstObject, a);
    ObjectRecord* b = Make(OBJ_RECTANGLE, {{5, 5}, {9, 9}}, second);
    // Marked working so that the object on this floor takes part. The group is then put on the
    // floor passed to the call, and the second floor's chain is left empty.
    second->working = 1;
    ASSERT_TRUE(GroupSelectedObjects(first));
    ObjectRecord* group = gCurrentGroup;
    EXPECT_EQ(group->kind, OBJ_GROUP);
    EXPECT_EQ(group->layer, first);
    EXPECT_EQ(first->firstObject, group);
    EXPECT_EQ(second->firstObject, nullptr);
    EXPECT_EQ(group->firstChild, a);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(a->parent, group);
    // A member is reached through its parent and belongs to no layer itself, so code that needs
    // the floor of a member has to go up to the group first.
    EXPECT_EQ(b->layer, nullptr);
    EXPECT_TRUE(IsGroupMember(a));
    // Grouping the group with one more object nests it, never into itself.
    ObjectRecord* c = Make(OBJ_LINE, {{20, 20}, {30, 30}}, first);
    ASSERT_TRUE(GroupSelectedObjects(first));
    EXPECT_EQ(gCurrentGroup->firstChild, group);
    EXPECT_EQ(group->next, c);
    EXPECT_EQ(CountObjects(first), 1u);
    // The climb goes through both levels, from the line to the inner group and on to the outer
    // one.
    EXPECT_EQ(GetRootParent(a), gCurrentGroup);
}

TEST_F(EditingTest, CenterOnLotMovesTheSelectionToTheLotMiddle) {
    // The box is 200 wide and 100 deep around (200, 150). The lot's middle is the origin, so
    // everything moves by -200 and -150 and the first corner goes from (100, 100) to (-100, -50).
    ObjectRecord* box =
        Make(OBJ_RECTANGLE, {{100, 100}, {300, 100}, {300, 200}, {100, 200}}, first, 1);
    float rect[4];
    CenterOnLot(true, rect);
    EXPECT_EQ(box->firstVertex->position[0], -100.0f);
    EXPECT_EQ(box->firstVertex->position[2], -50.0f);
    // The bounds are ordered top, left, bottom, right, so the x values are at 1 and 3 and the
    // depths at 0 and 2. They describe the box after the move.
    EXPECT_NEAR(rect[1], -100.0f, 1e-3);
    EXPECT_NEAR(rect[3], 100.0f, 1e-3);
    EXPECT_NEAR(rect[0], -50.0f, 1e-3);
    EXPECT_NEAR(rect[2], 50.0f, 1e-3);
    // Nothing selected: nothing moves and the bounds stay at their seeds.
    SetVerticesSelected(box, 0);
    CenterOnLot(true, rect);
    EXPECT_EQ(box->firstVertex->position[0], -100.0f);
    // The array still held the bounds of the first call, so finding seeds shows that each call
    // starts afresh. A caller has to test for them before using the numbers.
    EXPECT_TRUE(IsSeedPlanBounds(rect));
}

}  // namespace
