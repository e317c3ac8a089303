// The Pointer on an object: dragging the selection within the lot and the
// guides, along one axis, one vertex, wall ends that close a wall or join
// two, and the doors of a wall's first segment.
#include "tests/tools/tools_fixture.h"
#include "tools/tools.h"

namespace toolstest {
namespace {

using Pointer = ToolsTest;

// Compares x and depth and leaves the elevation out. A missing vertex ends the helper before it is
// read.
void ExpectPoint(const VertexRecord* v, float x, float z, const char* what = "") {
    ASSERT_NE(v, nullptr) << what;
    EXPECT_NEAR(v->position[0], x, 1e-3) << what;
    EXPECT_NEAR(v->position[2], z, 1e-3) << what;
}

// Compares an object with its image in an earlier snapshot, shifted by dx and dz. The index picks
// the image, and the object must not have gained vertices since, as the image's points are read by
// the same count.
void ExpectMoved(const ModelImage& before, const ObjectRecord* o, size_t index, float dx,
                 float dz) {
    const ObjectImage& was = before[0][index];
    size_t i = 0;
    for (const VertexRecord* v = o->firstVertex; v; v = v->next, ++i) {
        EXPECT_NEAR(v->position[0], was.points[i][0] + dx, 1e-3) << "point " << i;
        EXPECT_NEAR(v->position[2], was.points[i][2] + dz, 1e-3) << "point " << i;
    }
}

// The press lands on the middle of an edge, and the way from there to the release counts: 150 to
// 200 and 100 to 130 give 50 and 30. One command serves both directions, so each press swaps the
// model with the record and changes the wording of the menu item.
TEST_F(Pointer, DragsTheSelectionAndUndoRedoAlternate) {
    ObjectRecord* square =
        Make(OBJ_POLYGON, {{100, 100}, {200, 100}, {200, 200}, {100, 200}}, true, true);
    const ModelImage before = Snapshot();
    Gesture(TOOL_POINTER, {{150, 100}, {170, 110}, {200, 130}});
    ExpectMoved(before, square, 0, 50, 30);
    const ModelImage moved = Snapshot();
    EXPECT_EQ(UndoItem(), std::make_pair(std::string("Undo Move"), true));
    PressUndo();
    EXPECT_TRUE(SameModel(Snapshot(), before));
    EXPECT_EQ(UndoItem(), std::make_pair(std::string("Redo Move"), true));
    PressUndo();
    EXPECT_TRUE(SameModel(Snapshot(), moved));
    EXPECT_EQ(UndoItem(), std::make_pair(std::string("Undo Move"), true));
    PressUndo();
    EXPECT_TRUE(SameModel(Snapshot(), before));
}

// A gesture with a single point is a press and release in place. The menu item then has no action
// to name and is disabled.
TEST_F(Pointer, AClickThatMovesNothingLeavesNoRecord) {
    Make(OBJ_POLYGON, {{100, 100}, {200, 100}, {200, 200}}, true, true);
    const ModelImage before = Snapshot();
    Gesture(TOOL_POINTER, {{150, 100}});
    EXPECT_TRUE(SameModel(Snapshot(), before));
    EXPECT_EQ(UndoItem(), std::make_pair(std::string("Undo"), false));
}

// The pointer asks for a move of 400, but the square's right edge is at 200. The lot edge at 400
// leaves 200 to go and the guide at 250 leaves 50. The whole square stops together, so its shape
// is kept.
TEST_F(Pointer, TheSelectionStopsAtTheLotEdgeAndAtAGuide) {
    struct Case {
        const char* what;
        float lotRight;
        bool guide;
        float moved;
    } cases[] = {
        {"lot edge at 400", 400.0f, false, 200.0f},
        {"guide at 250", 1800.0f, true, 50.0f},
    };
    for (const Case& c : cases) {
        Do([&] {
            Set(Settings(), DS_LOT_RIGHT, c.lotRight);
            Set(Settings(), DS_X_GUIDE_ON, c.guide ? 1 : 0);
            Set(Settings(), DS_X_GUIDE, 250.0f);
        });
        ObjectRecord* square =
            Make(OBJ_POLYGON, {{100, 100}, {200, 100}, {200, 200}, {100, 200}}, true, true);
        const ModelImage before = Snapshot();
        Gesture(TOOL_POINTER, {{150, 100}, {350, 100}, {550, 100}});
        ExpectMoved(before, square, 0, c.moved, 0);
        PressUndo();
        EXPECT_TRUE(SameModel(Snapshot(), before)) << c.what;
        // The square goes before the next case, so that the next one is again the first object in
        // its snapshot.
        Do([&] { DisposeObject(square); });
    }
}

// SHIFT has opposite effects here. A polygon moves freely and keeps to the longer axis with SHIFT,
// dropping the 20 in depth. A partly selected wall keeps to that axis by itself, and SHIFT sets it
// free.
TEST_F(Pointer, ShiftKeepsAMoveToOneAxisAndFreesAPartlySelectedWall) {
    struct Case {
        const char* what;
        bool wall;
        bool shift;
        float dx, dz;
    } cases[] = {
        {"polygon", false, false, 50, 20},
        {"polygon with SHIFT", false, true, 50, 0},
        {"partly selected wall", true, false, 50, 0},
        {"partly selected wall with SHIFT", true, true, 50, 20},
    };
    for (const Case& c : cases) {
        ObjectRecord* o = c.wall
                              ? MakeWall({{100, 100}, {300, 100}, {300, 300}})
                              : Make(OBJ_POLYGON, {{100, 100}, {300, 100}, {300, 300}}, true, true);
        if (c.wall) {
            Do([&] {
                // Selecting the first two vertices selects the first segment, which the press at
                // (200, 100) then hits.
                o->firstVertex->selected = 1;
                o->firstVertex->next->selected = 1;
            });
        }
        // SHIFT goes down once the drag has begun: at the press it would
        // take the segment out of the selection.
        Gesture(TOOL_POINTER, {{200, 100}, {230, 110}, {250, 120}}, {}, {},
                c.shift ? std::initializer_list<int>{VK_SHIFT} : std::initializer_list<int>{});
        ExpectPoint(o->firstVertex, 100 + c.dx, 100 + c.dz, c.what);
        ExpectPoint(o->firstVertex->next, 300 + c.dx, 100 + c.dz, c.what);
        // The third vertex is not selected and has to stay, so the second segment stretches.
        if (c.wall) ExpectPoint(o->firstVertex->next->next, 300, 300, c.what);
        Do([&] { DisposeObject(o); });
    }
}

// The drag changes elevation and depth by 40 each, and with CTRL the elevation alone may follow:
// -100 becomes about -60.
TEST_F(Pointer, CtrlMovesTheSelectionInElevationOnlyOutsideTheTopView) {
    ObjectRecord* o =
        Make(OBJ_POLYGON, {{100, -300}, {200, -300}, {200, -200}, {100, -200}}, true, true);
    Do([&] {
        for (VertexRecord* v = o->firstVertex; v; v = v->next) v->position[1] = -100.0f;
        // The positions were written directly, so the stored bounds have to be brought up to date
        // before the program uses them.
        RecomputeObjectBounds(o);
    });
    const ModelImage before = Snapshot();
    ShowSideView();
    // Down and along the depth on the screen: only the elevation follows.
    GestureScreen(TOOL_POINTER,
                  {ScreenAt(150, -100, -250), ScreenAt(150, -80, -230), ScreenAt(150, -60, -210)},
                  {VK_CONTROL});
    // Within the pixel of the side view's rounding; x and depth exactly.
    const float elevation = o->firstVertex->position[1];
    EXPECT_NEAR(elevation, -60.0f, 1.0f);
    size_t i = 0;
    for (const VertexRecord* v = o->firstVertex; v; v = v->next, ++i) {
        // The vertices are compared with the first one at a tight tolerance: rounding may shift
        // the object as a whole but must not tilt it.
        EXPECT_NEAR(v->position[1], elevation, 1e-3);
        EXPECT_NEAR(v->position[0], before[0][0].points[i][0], 1e-3);
        EXPECT_NEAR(v->position[2], before[0][0].points[i][2], 1e-3);
    }
    // The gesture must not have left the side view, or the elevation would have been tested in
    // another projection.
    EXPECT_EQ(GetStored(Settings(), DS_VIEW_ORIENTATION), 3);
    PressUndo();
    EXPECT_TRUE(SameModel(Snapshot(), before));
}

// The fill is made unselected and gets one selected vertex. Pressing on it moves that vertex by 30
// and 40, and its neighbours stay.
TEST_F(Pointer, APressOnASelectedVertexDragsItAlone) {
    ObjectRecord* fill = Make(OBJ_FILL, {{100, 100}, {300, 100}, {300, 300}}, true);
    Do([&] { fill->firstVertex->next->selected = 1; });
    const ModelImage before = Snapshot();
    Gesture(TOOL_POINTER, {{300, 100}, {320, 130}, {330, 140}});
    ExpectPoint(fill->firstVertex, 100, 100);
    ExpectPoint(fill->firstVertex->next, 330, 140);
    ExpectPoint(fill->firstVertex->next->next, 300, 300);
    PressUndo();
    EXPECT_TRUE(SameModel(Snapshot(), before));
}

// Pressing on an end of a line moves whatever is selected: both ends shift by 30 and 20, or the
// pressed end alone.
TEST_F(Pointer, ALineDraggedByItsEndMovesBackAsItMoved) {
    struct Case {
        const char* what;
        bool bothSelected;
    } cases[] = {{"whole line", true}, {"one end", false}};
    for (const Case& c : cases) {
        ObjectRecord* line = Make(OBJ_LINE, {{100, 400}, {300, 400}}, false, true);
        if (!c.bothSelected) Do([&] { line->firstVertex->selected = 0; });
        const ModelImage before = Snapshot();
        Gesture(TOOL_POINTER, {{300, 400}, {330, 420}});
        ExpectPoint(line->firstVertex->next, 330, 420, c.what);
        ExpectPoint(line->firstVertex, c.bothSelected ? 130 : 100, c.bothSelected ? 420 : 400,
                    c.what);
        PressUndo();
        EXPECT_TRUE(SameModel(Snapshot(), before)) << c.what;
        // The undo has to keep the selection as well as the positions, including the end that was
        // not selected.
        EXPECT_EQ(line->firstVertex->selected, c.bothSelected ? 1 : 0) << c.what;
        Do([&] { DisposeObject(line); });
    }
}

// Works from either end. The dropped end merges with the other one, so four vertices become three
// and the wall is marked closed.
TEST_F(Pointer, DroppingAWallEndOnItsOtherEndClosesTheWall) {
    struct Case {
        const char* what;
        bool dragFirst;
    } cases[] = {{"last onto first", false}, {"first onto last", true}};
    for (const Case& c : cases) {
        ObjectRecord* wall = MakeWall({{100, 100}, {300, 100}, {300, 300}, {100, 300}});
        // The door sits on the second segment, from (300, 100) to (300, 300), which neither
        // dragged end touches.
        ObjectRecord* door = MakeDoor(wall, 1, 100.0f);
        VertexRecord* end = c.dragFirst ? wall->firstVertex : GetLastVertex(wall);
        Do([&] { end->selected = 1; });
        const ModelPoint from = c.dragFirst ? ModelPoint{100, 100} : ModelPoint{100, 300};
        const ModelPoint to = c.dragFirst ? ModelPoint{100, 300} : ModelPoint{100, 100};
        Gesture(TOOL_POINTER, {from, {100, 200}, to});
        EXPECT_EQ(wall->closed, 1) << c.what;
        EXPECT_EQ(wall->vertexCount, 3u) << c.what;
        EXPECT_EQ(CountObjects(), 1) << c.what;
        // The pointer itself is compared: the wall has to keep the same door record and not a new
        // one.
        ASSERT_EQ(wall->firstChild, door) << c.what << ": the door stays";
        // Closing changes the number of vertices, and no undo is offered afterwards.
        EXPECT_EQ(UndoItem().second, false) << c.what;
        Do([&] { DisposeObject(wall); });
    }
}

// Joining needs equal heights. Two walls of two vertices share the meeting point and become one
// with three. With other heights the end still lands on the neighbour, but both walls remain and
// the move can be undone.
TEST_F(Pointer, DroppingAWallEndOnAnotherWallsEndJoinsWallsOfOneHeight) {
    struct Case {
        const char* what;
        float otherHeight;
        int walls;
    } cases[] = {{"same height", 96.0f, 1}, {"other height", 120.0f, 2}};
    for (const Case& c : cases) {
        ObjectRecord* a = MakeWall({{100, 100}, {200, 100}});
        ObjectRecord* b = MakeWall({{300, 100}, {300, 300}});
        Do([&] {
            b->params[0] = c.otherHeight;
            GetLastVertex(a)->selected = 1;
        });
        // A wall's end follows one axis at a time.
        Gesture(TOOL_POINTER, {{200, 100}, {250, 110}, {300, 100}});
        EXPECT_EQ(CountObjects(), c.walls) << c.what;
        EXPECT_EQ(a->vertexCount, c.walls == 1 ? 3u : 2u) << c.what;
        ExpectPoint(a->firstVertex->next, 300, 100, c.what);
        EXPECT_EQ(UndoItem().second, c.walls == 2) << c.what;
        Do([&] {
            DisposeObject(a);
            // After a join the second wall is no longer an object of its own, so disposing of it
            // here would touch a record that is gone.
            if (c.walls == 2) DisposeObject(b);
        });
    }
}

// Dropped 5 or 15 points from the wall's other end, the dragged end is back at 500 in both cases.
// They differ in the undo item, which stays enabled at 5 and is disabled at 15. The wall is
// neither closed nor shortened.
TEST_F(Pointer, AWallEndDroppedNearItsNeighbourStaysOrComesBack) {
    struct Case {
        const char* what;
        float dropX;
        bool undoable;
    } cases[] = {{"within 10: nothing moves", 305.0f, true},
                 {"within 20: taken back", 315.0f, false}};
    for (const Case& c : cases) {
        ObjectRecord* wall = MakeWall({{300, 100}, {500, 100}});
        Do([&] { GetLastVertex(wall)->selected = 1; });
        Gesture(TOOL_POINTER, {{500, 100}, {400, 100}, {c.dropX, 100}});
        ExpectPoint(wall->firstVertex, 300, 100, c.what);
        ExpectPoint(GetLastVertex(wall), 500, 100, c.what);
        EXPECT_EQ(UndoItem().second, c.undoable) << c.what;
        Do([&] { DisposeObject(wall); });
    }
}

// A door's place is stored as a distance from the segment's start. When the start moves 50 to the
// left, that distance has to grow from 100 to 150 for the door to stay at x 200.
TEST_F(Pointer, TheDoorsOfAWallsFirstSegmentKeepTheirPlaceWhenItsStartMoves) {
    ObjectRecord* wall = MakeWall({{100, 100}, {400, 100}, {400, 300}});
    ObjectRecord* door = MakeDoor(wall, 0, 100.0f);
    Do([&] { wall->firstVertex->selected = 1; });
    const ModelImage before = Snapshot();
    // The middle of the door's two vertices is taken before the drag, so the check rests on the
    // real geometry as well as on the stored distance.
    const float doorX = (door->firstVertex->position[0] + door->firstVertex->next->position[0]) / 2;
    Gesture(TOOL_POINTER, {{100, 100}, {70, 100}, {50, 100}});
    ExpectPoint(wall->firstVertex, 50, 100);
    EXPECT_NEAR(GetOpeningInfo(door)->centerFromA, 150.0f, 1e-3);
    EXPECT_NEAR((door->firstVertex->position[0] + door->firstVertex->next->position[0]) / 2, doorX,
                1e-3);
    PressUndo();
    // The undo has to bring back the door along with the wall's vertex, since the move changed
    // both.
    EXPECT_TRUE(SameModel(Snapshot(), before));
}

}  // namespace
}  // namespace toolstest
