// Hit tests and the rubber band.
#include <cstdlib>

#include "geometry_fixture.h"
#include "model/program.h"
#include "shared/rounding.h"

namespace {

// In the fixture's view from above at zoom 1, a press at pixel (x, y) falls on model x and depth
// y, so the tests can use the same numbers for both. Searches start at the document's first layer,
// so an object must be linked to a floor, or hang on one that is, to be found.
class HitTest : public GeometryTest {
protected:
    // Each press gets a zeroed record, so that no result of an earlier hit can pass for a new one.
    HitRecord Press(int x, int y) {
        HitRecord h = {};
        h.pressX = x;
        h.pressY = y;
        return h;
    }
    bool Hit(HitRecord* h, const int16_t* kinds = nullptr, int count = 0, uint8_t selOnly = 0) {
        return HitTestBoxHandles(doc_->firstLayer, h, selOnly, kinds, count);
    }
    // A two-vertex line (fence) along x at depth z, unselected.
    ObjectRecord* Line(float x0, float x1, float z, LayerRecord* layer) {
        // A fence is tested vertex by vertex and segment by segment. MakeObject hands out selected
        // vertices, so they are cleared for the tests that look at selection.
        ObjectRecord* o = MakeObject(OBJ_FENCE, false, {{x0, 0, z}, {x1, 0, z}}, 1, layer);
        SetVerticesSelected(o, 0);
        return o;
    }
};

TEST_F(HitTest, VertexBeforeSegment) {
    ObjectRecord* o = Line(0, 100, 50, floor(0));
    // Two pixels from the first vertex and one from the line, so both are within reach. The vertex
    // has to win, or the end of a line could not be picked.
    HitRecord h = Press(2, 51);
    ASSERT_TRUE(Hit(&h));
    EXPECT_EQ(h.vertexHit, 1);
    EXPECT_EQ(h.segmentHit, 0);
    EXPECT_EQ(h.vertex, o->firstVertex);
    EXPECT_EQ(h.object, o);
    EXPECT_EQ(h.hitPoint[0], 0);
    EXPECT_EQ(h.hitPoint[2], 50);

    // Fifty pixels from either end, so just the segment is left. The record then names its start
    // in vertex and its end in segmentEnd.
    h = Press(50, 52);
    ASSERT_TRUE(Hit(&h));
    EXPECT_EQ(h.segmentHit, 1);
    EXPECT_EQ(h.vertexHit, 0);
    EXPECT_EQ(h.vertex, o->firstVertex);
    EXPECT_EQ(h.segmentEnd, o->firstVertex->next);
    EXPECT_NEAR(h.hitPoint[0], 50, 7);  // a sample of the span near the press
    EXPECT_LE(h.pieceStartParam, h.pieceEndParam);

    h = Press(50, 60);  // beyond the tolerance
    EXPECT_FALSE(Hit(&h));
}

TEST_F(HitTest, UnselectableVertexHidesItsSegmentToo) {
    ObjectRecord* o = Line(0, 100, 50, floor(0));
    o->firstVertex->selectable = 0;
    // The press is beside the vertex that may not be selected. It must not fall through to the
    // segment under it, although that same segment can be hit further along.
    HitRecord h = Press(1, 50);
    EXPECT_FALSE(Hit(&h));
    h = Press(50, 50);  // the segment still counts: its other end is selectable
    EXPECT_TRUE(Hit(&h));
    // With both ends unselectable nothing is left to take the hit, so the segment is out of reach
    // as well.
    o->firstVertex->next->selectable = 0;
    h = Press(50, 50);
    EXPECT_FALSE(Hit(&h));
}

TEST_F(HitTest, ToleranceBelowTwoIsTwo) {
    Line(0, 100, 50, floor(0));
    // Settings 0 and 1 act like 2: the band around the line at 50 starts at 49 and stops short of
    // 51.
    for (uint16_t t : {0, 1, 2}) {
        SetSettingU16(settings(), DS_PICK_TOLERANCE, t);
        // Tolerance 2 widens the line by one pixel on each side (bottom excluded).
        HitRecord near = Press(50, 49);
        EXPECT_TRUE(Hit(&near)) << t;
        HitRecord far = Press(50, 51);
        EXPECT_FALSE(Hit(&far)) << t;
    }
    // The tolerance is a setting of the document. Without one the function falls back to 5.
    gCurrentDocument = nullptr;
    EXPECT_EQ(GetPickTolerance(), 5);
    gCurrentDocument = doc_;
}

TEST_F(HitTest, LaterObjectAndLaterFloorWin) {
    ObjectRecord* a = Line(0, 100, 50, floor(0));
    // This line covers the first one exactly, so distance cannot decide and the order in the chain
    // does.
    ObjectRecord* b = Line(0, 100, 50, floor(0));
    HitRecord h = Press(50, 50);
    ASSERT_TRUE(Hit(&h));
    EXPECT_EQ(h.object, b);
    // Floors after the first are not working in a new document, so this one would be passed over
    // without the flag.
    floor(1)->working = 1;
    ObjectRecord* c = Line(0, 100, 50, floor(1));
    h = Press(50, 50);
    ASSERT_TRUE(Hit(&h));
    EXPECT_EQ(h.object, c);
    (void)a;
}

TEST_F(HitTest, HiddenAndNonWorkingFloorsAreNeverHit) {
    ObjectRecord* first = Line(0, 100, 50, floor(0));
    Line(0, 100, 50, floor(1));  // the second floor is not working
    HitRecord h = Press(50, 50);
    ASSERT_TRUE(Hit(&h));
    EXPECT_EQ(h.object, first);
    // The press does not fall through to the second floor, which is visible but not working.
    floor(0)->visible = 0;
    h = Press(50, 50);
    EXPECT_FALSE(Hit(&h));
    // Now the second floor is working but hidden. A floor needs both flags before anything on it
    // can be hit.
    floor(1)->working = 1;
    floor(1)->visible = 0;
    h = Press(50, 50);
    EXPECT_FALSE(Hit(&h));
}

TEST_F(HitTest, KindListAndSelectedOnly) {
    ObjectRecord* fence = Line(0, 100, 50, floor(0));
    const int16_t walls[] = {OBJ_WALL};
    HitRecord h = Press(50, 50);
    EXPECT_FALSE(Hit(&h, walls, 1));
    // One matching entry is enough, wherever it stands in the list.
    const int16_t fences[] = {OBJ_WALL, OBJ_FENCE};
    h = Press(50, 50);
    EXPECT_TRUE(Hit(&h, fences, 2));
    h = Press(50, 50);
    EXPECT_TRUE(Hit(&h, walls, 0));  // a count below 1: every kind
    h = Press(50, 50);
    EXPECT_FALSE(Hit(&h, nullptr, 0, 1));
    // One selected end is enough for the segment to count, even though the other end is still
    // unselected.
    fence->firstVertex->selected = 1;
    h = Press(50, 50);
    EXPECT_TRUE(Hit(&h, nullptr, 0, 1));
}

TEST_F(HitTest, WholeObjectKindsAreHitInsideTheirBox) {
    ObjectRecord* text = MakeRect(OBJ_TEXT, 100, 100, 160, 120, floor(0));
    SetVerticesSelected(text, 0);
    HitRecord h = Press(130, 110);  // nowhere near an edge
    ASSERT_TRUE(Hit(&h));
    EXPECT_EQ(h.object, text);
    // A hit inside the box is reported as a hit on the first vertex, however far away that corner
    // is, so callers need no separate case for these kinds.
    EXPECT_EQ(h.vertexHit, 1);
    EXPECT_EQ(h.vertex, text->firstVertex);
    // With a tolerance of 5 the box grows by 4: x 96 still hits and x 95 does not.
    h = Press(100 - 4, 110);  // inside the box inflated by t - 1
    EXPECT_TRUE(Hit(&h));
    h = Press(100 - 5, 110);
    EXPECT_FALSE(Hit(&h));
}

TEST_F(HitTest, ClosedOutlinesTestTheirClosingSpan) {
    ObjectRecord* r = MakeRect(OBJ_FILL, 0, 0, 100, 100, floor(0));
    SetVerticesSelected(r, 0);
    HitRecord h = Press(0, 50);  // on the span from the last vertex back to the first
    ASSERT_TRUE(Hit(&h));
    EXPECT_EQ(h.segmentHit, 1);
    // The last vertex has no next, so the closing span takes the first vertex as its end. Code
    // that reads the segment must use segmentEnd and not vertex->next.
    EXPECT_EQ(h.vertex, r->firstVertex->next->next->next);
    EXPECT_EQ(h.segmentEnd, r->firstVertex);
    // Without the closing span the press is 50 pixels from the nearest vertex and on no segment.
    r->closed = 0;
    h = Press(0, 50);
    EXPECT_FALSE(Hit(&h));
}

TEST_F(HitTest, CurvedSpansAreSampled) {
    ObjectRecord* o = Line(0, 100, 0, floor(0));
    o->firstVertex->outTangent[2] = 200;
    o->firstVertex->next->inTangent[2] = -200;
    // MakeObject measured the straight line, so the bounds are taken again now that the span
    // bulges out of it.
    RecomputeObjectBounds(o);
    // Depth -200 t^2 + 200 t: the curve bulges to depth 50 at its middle.
    HitRecord h = Press(50, 50);
    ASSERT_TRUE(Hit(&h));
    EXPECT_EQ(h.segmentHit, 1);
    h = Press(50, 1);  // the chord is not the curve
    EXPECT_FALSE(Hit(&h));
}

TEST_F(HitTest, MultiRowObjectsTestRowsAndCrossEdges) {
    // Two rows of two: vertices 0 and 1 at depth 0, vertices 2 and 3 at depth 100.
    ObjectRecord* o = MakeObject(OBJ_REGION, false,
                                 {{0, 0, 0}, {100, 0, 0}, {0, 0, 100}, {100, 0, 100}}, 2, floor(0));
    o->kind = OBJ_FILL;  // a kind selected vertex by vertex
    SetVerticesSelected(o, 0);
    auto v = Vertices(o);
    HitRecord h = Press(50, 100);  // the lower row
    ASSERT_TRUE(Hit(&h));
    EXPECT_EQ(h.vertex, v[2]);
    EXPECT_EQ(h.segmentEnd, v[3]);
    h = Press(0, 50);  // the cross edge of the first column
    ASSERT_TRUE(Hit(&h));
    // A cross edge joins the same column of two rows. With two vertices to a row its end is two
    // places further in the chain, so again it is not vertex->next.
    EXPECT_EQ(h.vertex, v[0]);
    EXPECT_EQ(h.segmentEnd, v[2]);
    h = Press(100, 50);  // the cross edge of the last column
    ASSERT_TRUE(Hit(&h));
    EXPECT_EQ(h.vertex, v[1]);
    EXPECT_EQ(h.segmentEnd, v[3]);
}

class HandleTest : public HitTest, public ::testing::WithParamInterface<int> {};

TEST_P(HandleTest, EachCornerOfTheBoxIsItsHandle) {
    SetView(30, 30);  // every corner projects to its own point
    ObjectRecord* roof = MakeRect(OBJ_ROOF, 0, 0, 200, 200, floor(0));
    const float box[6] = {-150, 0, 0, 0, 200, 200};
    // The outline is flat, so a box 150 high is written in by hand, smallest values first and each
    // half in the order elevation, x, depth. Computing the bounds again after this could undo it.
    std::copy(box, box + 6, roof->box3D);
    int number = GetParam();
    int i = number - 1;
    // Handles 1 to 4 lie at depth 0 and 5 to 8 at depth 200, each four going round the box from
    // the upper left. Number 7 gives i = 6 and i % 4 = 2, hence x 200, elevation 0, depth 200.
    float x = (i % 4 == 1 || i % 4 == 2) ? 200 : 0;
    float y = (i % 4 == 2 || i % 4 == 3) ? 0 : -150;
    float z = i >= 4 ? 200 : 0;
    // The corner is projected in place with the globals of the current view, so the press lands
    // where the handle is and no pixel positions have to be written down.
    TransformToView(&x, &y, &z, gCosViewTilt, gSinViewTilt, gCosViewTurn, gSinViewTurn,
                    gViewOriginX, gViewOriginY, gViewOriginZ, 1);
    int px = RoundToI16(x), py = RoundToI16(y);
    HitRecord h = Press(px - 3, py);  // 3 pixels left still hits
    ASSERT_TRUE(Hit(&h));
    EXPECT_EQ(h.handleHit, 1);
    EXPECT_EQ(h.handleNumber, number);
    EXPECT_EQ(h.object, roof);
    h = Press(px + 3, py);  // 3 pixels right does not (right edge excluded)
    // The result is left open, since something else may lie under this pixel. What counts is that
    // this handle is not the one reported.
    Hit(&h);
    EXPECT_FALSE(h.handleHit && h.handleNumber == number);
}

// The range leaves out its end, so the numbers run from 1 to 8.
INSTANTIATE_TEST_SUITE_P(Handles, HandleTest, ::testing::Range(1, 9));

TEST_F(HitTest, NoHandlesWhenTheToolSelectsVertices) {
    ObjectRecord* roof = MakeRect(OBJ_ROOF, 0, 0, 200, 200, floor(0));
    // One corner of this box and the first vertex of the outline both fall on pixel (0, 0), so the
    // tool alone decides which of them is reported.
    const float box[6] = {0, 0, 0, 0, 200, 200};
    std::copy(box, box + 6, roof->box3D);
    SetCurrentTool(0);  // no tool: every kind goes vertex by vertex
    HitRecord h = Press(0, 0);
    ASSERT_TRUE(Hit(&h));
    EXPECT_EQ(h.handleHit, 0);
    EXPECT_EQ(h.vertexHit, 1);
}

TEST_F(HitTest, DoorHitThroughItsFrameNamesTheDoorsSegment) {
    ObjectRecord* wall = Line(0, 200, 0, floor(0));
    wall->kind = OBJ_WALL;
    ObjectRecord* door = MakeObject(OBJ_DOOR, false, {{80, 0, 0}, {120, 0, 0}});
    SetVerticesSelected(door, 0);
    // The door is in no layer and has to be tied to its wall by hand in both directions: the
    // search comes down through firstChild, and the door finds its wall through parent.
    door->parent = wall;
    wall->firstChild = door;
    auto* info = static_cast<OpeningInfo*>(std::calloc(1, sizeof(OpeningInfo)));
    info->kind = OBJ_DOOR;
    door->kindData = info;
    ObjectRecord* frame =
        MakeObject(OBJ_OPENING_FRAME, true, {{80, 0, 30}, {120, 0, 30}, {120, 0, 40}, {80, 0, 40}});
    SetVerticesSelected(frame, 0);
    info->firstPart = frame;
    // The wall and the door lie at depth 0, 40 pixels away, so the far edge of the frame is all
    // that can be hit. The frame is a mere part, so the record names the door and its own two
    // vertices.
    HitRecord h = Press(100, 40);
    ASSERT_TRUE(Hit(&h));
    EXPECT_EQ(h.hit, 1);
    EXPECT_EQ(h.segmentHit, 1);
    EXPECT_EQ(h.vertexHit, 0);
    EXPECT_EQ(h.object, door);
    EXPECT_EQ(h.vertex, door->firstVertex);
    EXPECT_EQ(h.segmentEnd, door->firstVertex->next);
}

TEST_F(HitTest, BadInputNeverCrashes) {
    ObjectRecord* o = Line(0, 100, 50, floor(0));
    // The chain has two vertices, whatever the counts say. A search that trusted 99 would walk off
    // its end, and the row count of 0 further down would be a division by zero.
    o->vertexCount = 99;
    o->rowCount = 7;
    HitRecord h = Press(50, 50);
    EXPECT_TRUE(Hit(&h));
    o->rowCount = 0;
    h = Press(50, 50);
    EXPECT_TRUE(Hit(&h));
    // No layers, no record, no object and no current document are each answered with false.
    EXPECT_FALSE(HitTestBoxHandles(nullptr, &h, 0, nullptr, 0));
    EXPECT_FALSE(HitTestBoxHandles(doc_->firstLayer, nullptr, 0, nullptr, 0));
    EXPECT_FALSE(HitTestObject(nullptr, &h, 0, nullptr, 0));
    gCurrentDocument = nullptr;
    EXPECT_FALSE(HitTestObject(o, &h, 0, nullptr, 0));
    gCurrentDocument = doc_;
}

TEST_F(HitTest, CurveSpanRectCoversTheControlPoints) {
    RECT r;
    GetCurveSpanRect(0, 10, -10, 100, 0, 0, 0, 0, 0, 0, 30, 20, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 110);  // B - B's in-tangent
    EXPECT_EQ(r.top, -9);     // depth of B - in: -10 + 0.5 truncated toward zero
    EXPECT_EQ(r.bottom, 20);
}

TEST_F(HitTest, RubberBandSelectsWhatLiesWhollyInside) {
    ObjectRecord* inside = Line(10, 50, 20, floor(0));
    ObjectRecord* edge = Line(10, 98, 30, floor(0));  // inflated by 2 it reaches 100
    // The same line as the first one, on a floor that is working but hidden, so visibility is all
    // that keeps it out.
    ObjectRecord* hidden = Line(10, 50, 20, floor(1));
    floor(1)->working = 1;
    floor(1)->visible = 0;
    RECT band = {0, 0, 100, 100};
    SelectInRect(doc_->firstLayer, &band, SELECT_ON, false);
    EXPECT_TRUE(IsObjectSelected(inside));
    EXPECT_FALSE(IsObjectSelected(edge));
    EXPECT_FALSE(IsObjectSelected(hidden));
    // One pixel more is enough: the inflated box ends at 100, which has to lie before the band's
    // right side and not on it.
    RECT wider = {0, 0, 101, 100};
    SelectInRect(doc_->firstLayer, &wider, SELECT_ON, false);
    EXPECT_TRUE(IsObjectSelected(edge));
    // A missing band has to be accepted quietly; getting past this call is the whole test.
    SelectInRect(doc_->firstLayer, nullptr, SELECT_ON, false);
}

}  // namespace
