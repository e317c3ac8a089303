// Object constructors.
#include <cmath>
#include <cstring>
#include <vector>

#include "model_fixture.h"

namespace {

using ConstructorsTest = ModelTest;

// Builds objects through their constructors and checks the vertices, flags, bounds and links they
// come out with. Arcs get the closest look: how many vertices a sweep yields, which way they run,
// and whether an arc computed once about the origin and then placed equals one built directly in
// its box. Several tests end with degenerate or missing input, for which the constructor returns
// null. Arcs come back on no layer and are disposed of by the test, while other objects are handed
// a layer to go with.
TEST_F(ConstructorsTest, ArcSegmentsFollowTheSpanAngle) {
    struct Case {
        // The sweep of 90 is cut into steps no wider than span, rounded up: 90 / 30 = 3 steps and
        // 4 vertices, 90 / 40 = 2.25, so again 3 steps and 4 vertices. A span of 0 falls back to a
        // single step.
        float span;
        uint32_t vertices;
    } cases[] = {{30, 4}, {40, 4}, {90, 2}, {0, 2}};
    for (const Case& c : cases) {
        ObjectRecord* arc = CreateViewArcObject(0, 0, 20, 20, 0, 90, 5, 1, c.span);
        ASSERT_NE(arc, nullptr);
        EXPECT_EQ(arc->vertexCount, c.vertices) << c.span;
        EXPECT_EQ(arc->kind, OBJ_ARC);
        EXPECT_EQ(arc->layer, nullptr);
        // The arc is built with orientation 1, yet the stored setting must still read 2
        // afterwards.
        EXPECT_EQ(GetStored(s, DS_VIEW_ORIENTATION), 2);  // restored
        DisposeObject(arc);
    }
}

TEST_F(ConstructorsTest, ArcVerticesRunFromTheEndAngleToTheStart) {
    ObjectRecord* arc = CreateViewArcObject(0, 0, 20, 20, 0, 90, 5, 1, 30);
    ASSERT_NE(arc, nullptr);
    // Centre (10, 10), radius 10: at 90 degrees the point lies up the screen.
    const float angles[] = {90, 60, 30, 0};
    int i = 0;
    for (VertexRecord* v = arc->firstVertex; v; v = v->next, ++i) {
        const float a = angles[i] * 0.017453292f;
        EXPECT_NEAR(v->position[0], 10 + 10 * std::cos(a), 1e-3) << i;
        // Sine is subtracted because y grows down the screen: 90 degrees gives (10, 0) and 0
        // degrees gives (20, 10).
        EXPECT_NEAR(v->position[1], 10 - 10 * std::sin(a), 1e-3) << i;
        EXPECT_EQ(v->position[2], 5.0f);
    }
    DisposeObject(arc);
    // A wide box makes an elliptic arc: half as high as it is wide.
    ObjectRecord* flat = CreateViewArcObject(0, 0, 40, 20, 0, 90, 0, 1, 90);
    // The centre is (20, 10) with radii 20 and 10. One step of 90 leaves two vertices, (20, 0) at
    // the end angle and (40, 10) at the start angle.
    EXPECT_NEAR(flat->firstVertex->position[1], 10 - 10, 1e-3);
    EXPECT_NEAR(flat->firstVertex->next->position[0], 40, 1e-3);
    DisposeObject(flat);
    // A box of no size gives no arc.
    EXPECT_EQ(CreateViewArcObject(3, 3, 3, 3, 0, 90, 0, 1, 30), nullptr);
}

// The arc about the origin for a box's radius, placed in the box, is the
// box's own arc object bit for bit (what lets the door swings keep one arc
// per radius and angles): door boxes of odd and even
// sides, with whole and half centres, at negative places, squashed, in each
// view orientation.
TEST_F(ConstructorsTest, AnArcAboutTheOriginPlacedInABoxIsTheBoxsOwnArc) {
    struct Box {
        float x1, y1, x2, y2;
    } boxes[] = {{-41, -41, 41, 41},   {-40, -40, 41, 41},    {3, 7, 85, 89},
                 {-900, 12, -818, 94}, {-0.5f, 0, 81.5f, 82}, {-1200, -1300, -1118, -1218},
                 {10, 10, 92, 60},     {92, 60, 10, 10},      {-77.25f, 3.5f, 4.75f, 85.5f}};
    struct Angles {
        float start, sweep;
    } angles[] = {{0, 90}, {270, -90}, {33.7f, 179.9f}, {180, -2.6f}, {359.5f, 120}};
    for (const Angles& a : angles) {
        // The count comes first because the caller supplies the arrays that the two arc functions
        // fill.
        const uint32_t n = ViewArcVertexCount(a.sweep, 45);
        for (const Box& b : boxes) {
            // One origin arc serves all three orientations below; only its placement is done
            // again.
            std::vector<ArcVertex> origin(n);
            ViewArcAboutOrigin(ViewArcRadius(b.x1, b.y1, b.x2, b.y2), a.start, a.sweep, 45,
                               origin.data());
            for (uint16_t orientation = 1; orientation <= 3; ++orientation) {
                SCOPED_TRACE(testing::Message() << a.start << "+" << a.sweep << " at " << b.x1
                                                << "," << b.y1 << " orientation " << orientation);
                std::vector<ArcVertex> placed(n);
                PlaceViewArc(origin.data(), n, b.x1, b.y1, b.x2, b.y2, 7, orientation,
                             placed.data());
                ObjectRecord* arc = CreateViewArcObject(b.x1, b.y1, b.x2, b.y2, a.start, a.sweep, 7,
                                                        orientation, 45);
                ASSERT_NE(arc, nullptr);
                ASSERT_EQ(arc->vertexCount, n);
                uint32_t i = 0;
                for (VertexRecord* v = arc->firstVertex; v; v = v->next, ++i) {
                    // A byte comparison also catches a zero of the wrong sign, which == would let
                    // through.
                    EXPECT_EQ(std::memcmp(v->position, placed[i].position, sizeof v->position), 0)
                        << i;
                    // Each vertex carries the same tangent on both sides, the end vertices
                    // included, so one placed tangent is checked against both fields.
                    EXPECT_EQ(std::memcmp(v->inTangent, placed[i].tangent, sizeof v->inTangent), 0)
                        << i;
                    EXPECT_EQ(std::memcmp(v->outTangent, placed[i].tangent, sizeof v->outTangent),
                              0)
                        << i;
                }
                DisposeObject(arc);
            }
        }
    }
}

TEST_F(ConstructorsTest, RectangleBoundsAreNormalised) {
    ObjectRecord* r = CreateRectangleObject(10, 20, 0, 5, first, true);
    ASSERT_NE(r, nullptr);
    // Bounds are sorted, with the second coordinate first: 5 to 20, then 0 to 10. The vertices are
    // not sorted, so the first one keeps the corner (10, 20) as it was passed in.
    EXPECT_EQ(r->planBounds[0], 5.0f);
    EXPECT_EQ(r->planBounds[1], 0.0f);
    EXPECT_EQ(r->planBounds[2], 20.0f);
    EXPECT_EQ(r->planBounds[3], 10.0f);
    EXPECT_EQ(r->firstVertex->position[0], 10.0f);
    EXPECT_EQ(r->firstVertex->position[1], 20.0f);
    EXPECT_EQ(r->vertexCount, 4u);
    EXPECT_EQ(r->closed, 1);
    EXPECT_EQ(r->variant, 2);
    EXPECT_EQ(r->secondFlag, 1);
    EXPECT_EQ(CreateRectangleObject(1, 1, 1, 1, first, true), nullptr);
}

TEST_F(ConstructorsTest, PolygonLeavesItsRowCountToTheCaller) {
    ObjectRecord* p = CreatePolygonObject(0, 0, 10, 0, first, 6, false, 3);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->vertexCount, 6u);
    // Code that needs rows has to set this after construction; a new polygon holds 0, not 1.
    EXPECT_EQ(p->rowCount, 0);
    EXPECT_EQ(p->closed, 1);
    EXPECT_EQ(GetLastVertex(p)->position[2], 3.0f);
    EXPECT_NEAR(GetLastVertex(p)->position[0], 10.0f, 1e-3);  // the sixth lands on the start
}

TEST_F(ConstructorsTest, DimensionLiesOnTheOffsetPointsSideWithItsLabel) {
    // The measured points are (0, 0) and (100, 0). The third point, (50, 30), sets how far away
    // the dimension line lies, so two vertices sit at depth 30.
    ObjectRecord* d = CreateDimensionObject(0, 0, 100, 0, 50, 30, first);
    ASSERT_NE(d, nullptr);
    // Built in x and elevation, then turned into the plan: depth carries it.
    const float want[4][2] = {{100, 0}, {100, 30}, {0, 30}, {0, 0}};
    int i = 0;
    for (VertexRecord* v = d->firstVertex; v; v = v->next, ++i) {
        EXPECT_NEAR(v->position[0], want[i][0], 1e-3);
        EXPECT_NEAR(v->position[2], want[i][1], 1e-3);
    }
    DimensionLink* link = GetDimensionLink(d);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->attributes, 0x000C0008u);
    ASSERT_NE(link->label, nullptr);
    EXPECT_EQ(link->label->kind, OBJ_DIMENSION_TEXT);
    // The links run both ways: dimension to label through one record, label back to dimension
    // through the other.
    EXPECT_EQ(GetDimensionLabelLink(link->label)->dimension, d);
    EXPECT_EQ(GetDimensionLabelLink(link->label)->value1, 9);
    // Dimension and label are grouped on the layer.
    ASSERT_NE(first->firstObject, nullptr);
    EXPECT_EQ(first->firstObject->kind, OBJ_GROUP);
    // The group is the only object at the top of the layer, so the dimension has to be reached
    // through it.
    EXPECT_EQ(first->firstObject->next, nullptr);
    EXPECT_EQ(d->parent, first->firstObject);
    // Two coincident measured points leave nothing to dimension.
    EXPECT_EQ(CreateDimensionObject(1, 1, 1, 1, 5, 5, first), nullptr);
}

TEST_F(ConstructorsTest, CurveRegionOfTwoRows) {
    // Each row is three x, elevation, depth triples, so two rows of 3 make the 6 vertices counted
    // below.
    const float row1[] = {0, 0, 0, 100, 0, 0, 100, 0, 100};
    const float row2[] = {0, -50, 0, 100, -50, 0, 100, -50, 100};
    const float zero[9] = {};
    ObjectRecord* o = CreateCurveRegion(row1, row2, zero, zero, zero, zero, 3, first, true);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->kind, OBJ_REGION);
    EXPECT_EQ(o->closed, 1);
    EXPECT_EQ(o->rowCount, 2);
    EXPECT_EQ(o->vertexCount, 6u);
    // The stored count is checked against a walk of the chain, since the two could drift apart.
    EXPECT_EQ(CountVertexChain(o), 6u);
    EXPECT_EQ(o->color1, Get(s, DS_FOREGROUND_COLOR));
    EXPECT_EQ(CreateCurveRegion(nullptr, nullptr, zero, zero, nullptr, nullptr, 3, first, true),
              nullptr);
}

TEST_F(ConstructorsTest, PolylinePhases) {
    // A null object in phase 1 starts a new one, phase 2 appends to it, and phase 3 finishes it
    // with all its vertices selected.
    ObjectRecord* o = AddPolylinePoint(nullptr, 0, 0, 0, first, 1, true);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->firstVertex->selected, 0);
    AddPolylinePoint(o, 10, 0, 10, first, 2, true);
    EXPECT_EQ(o->vertexCount, 2u);
    // The bounds follow the append at once: the greatest x is already 10.
    EXPECT_NEAR(o->planBounds[3], 10.0f, 1e-4);
    AddCurvePoint(o, 0, 0, 0, first, 3, true, 2);
    EXPECT_TRUE(AreAllVerticesSelected(o));
}

TEST_F(ConstructorsTest, TextObjectGrowsItsRectangle) {
    RECT r = {10, 20, 110, 60};
    // A made-up handle is enough here, as it is only stored and compared.
    HWND edit = reinterpret_cast<HWND>(uintptr_t(0x2002));
    ObjectRecord* t = CreateTextObject(&r, edit, first);
    ASSERT_NE(t, nullptr);
    // The rectangle grows by 3 on the sides checked: 10 - 3, 20 - 3 and 60 + 3.
    EXPECT_EQ(t->firstVertex->position[0], 7.0f);
    EXPECT_EQ(t->firstVertex->position[1], 17.0f);
    EXPECT_EQ(GetLastVertex(t)->position[1], 63.0f);
    EXPECT_EQ(GetTextEditWindow(t), edit);
    EXPECT_EQ(CreateTextObject(&r, nullptr, first), nullptr);
}

}  // namespace
