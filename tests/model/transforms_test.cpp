// Object transforms, vertex drag variants, point routines and drag rectangles.
#include <cmath>

#include "geometry_fixture.h"
#include "model/program.h"

namespace {

class TransformsTest : public GeometryTest {
protected:
    // Starts with every field zero except the three scales. A scale of 1 leaves sizes alone, so a
    // test sets just the fields it wants to see act.
    TransformParams Params() {
        TransformParams p = {};
        p.scale[0] = p.scale[1] = p.scale[2] = 1;
        return p;
    }
    // The start and current angles stay zero here, so a rotation test must set them itself. The
    // anchor defaults to the origin, which keeps expected values easy to work out by hand.
    DragTransform Drag(Point3 start, Point3 current, Point3 anchor = {0, 0, 0}) {
        DragTransform d = {};
        for (int i = 0; i < 3; ++i) {
            d.start[i] = start[i];
            d.current[i] = current[i];
            d.anchor[i] = anchor[i];
        }
        return d;
    }
    Point3 Pos(const VertexRecord* v) { return {v->position[0], v->position[1], v->position[2]}; }
};

TEST_F(TransformsTest, MoveUsesTheTwoAxesOfTheOrientation) {
    struct Case {
        // The three offsets differ, so a mix-up of axes shows in the result. From (1, 2, 3),
        // orientation 1 adds 5 to x and 7 to y, orientation 2 adds 5 to x and 9 to depth, and
        // orientation 3 adds 7 to y and 9 to depth.
        uint16_t orientation;
        Point3 moved;
    } cases[] = {{1, {6, 9, 3}}, {2, {6, 2, 12}}, {3, {1, 9, 12}}};
    for (const Case& c : cases) {
        SetOrientation(c.orientation);
        ObjectRecord* o = MakeObject(OBJ_FILL, false, {{1, 2, 3}, {4, 4, 4}});
        TransformParams p = Params();
        p.offset[0] = 5;
        p.offset[1] = 7;
        p.offset[2] = 9;
        MoveObject(o, &p);
        EXPECT_EQ(Pos(o->firstVertex), c.moved) << c.orientation;
        Dispose(o);
    }
}

TEST_F(TransformsTest, LockedAndUnselectedVerticesAreNeverTransformed) {
    ObjectRecord* o = MakeObject(OBJ_FILL, true, {{10, 0, 10}, {20, 0, 10}, {20, 0, 20}});
    auto v = Vertices(o);
    v[1]->locked = 1;
    v[2]->selected = 0;
    TransformParams p = Params();
    p.offset[0] = 5;
    p.scale[0] = p.scale[2] = 3;
    p.angle = 1.0f;
    using Op = void (*)(ObjectRecord*, const TransformParams*);
    // All three operations run one after another on the same object, so the two held vertices are
    // checked after each. The casts give the list a single element type.
    for (Op op : {Op(MoveObject), Op(ResizeObject), Op(RotateObject)}) {
        op(o, &p);
        EXPECT_EQ(Pos(v[1]), (Point3{20, 0, 10}));
        EXPECT_EQ(Pos(v[2]), (Point3{20, 0, 20}));
    }
    // The free vertex must have moved; otherwise the test would also pass if the operations did
    // nothing at all.
    EXPECT_NE(Pos(v[0]), (Point3{10, 0, 10}));
    Dispose(o);
}

TEST_F(TransformsTest, AfterATransformBoundsTexturesAndTheRebuildMark) {
    ObjectRecord* o = MakeRect(OBJ_FILL, 0, 0, 10, 10);
    // Cleared first, so the 1 read below can come only from the move.
    o->changed = 0;
    TransformParams p = Params();
    p.offset[0] = 100;
    MoveObject(o, &p);
    EXPECT_EQ(o->changed, 1);
    EXPECT_FLOAT_EQ(o->box3D[1], 100);  // x minimum
    EXPECT_FLOAT_EQ(o->box3D[4], 110);
    EXPECT_FLOAT_EQ(o->textureFrame[1], 100);
    Dispose(o);
}

TEST_F(TransformsTest, ResizeScalesTangentsAboutTheOrigin) {
    ObjectRecord* o = MakeObject(OBJ_FILL, false, {{10, 0, 10}, {20, 0, 20}});
    VertexRecord* v = o->firstVertex;
    v->outTangent[0] = 10;
    v->inTangent[1] = 4;  // zero in both plan axes: left alone
    TransformParams p = Params();
    p.scale[0] = 2;
    p.scale[1] = 9;
    p.scale[2] = 3;
    p.anchor[0] = 10;
    p.anchor[2] = 0;
    ResizeObject(o, &p);
    // Each axis scales about its own anchor. x stays at 10 + (10 - 10) * 2 = 10, while depth
    // becomes 0 + (10 - 0) * 3 = 30.
    EXPECT_EQ(Pos(v), (Point3{10, 0, 30}));
    // A tangent is an offset from its vertex, so the anchor plays no part: 10 * 2 = 20. Scaled
    // about the anchor it would have stayed 10.
    EXPECT_EQ(v->outTangent[0], 20);
    EXPECT_EQ(v->outTangent[2], 0);
    // The vertical scale of 9 must not reach this value; it would give 36.
    EXPECT_EQ(v->inTangent[1], 4);
    Dispose(o);
}

TEST_F(TransformsTest, RotateTurnsPositionsAndTangents) {
    ObjectRecord* o = MakeObject(OBJ_FILL, false, {{10, 0, 0}, {0, 0, 0}});
    VertexRecord* v = o->firstVertex;
    v->outTangent[0] = 5;
    TransformParams p = Params();
    p.angle = GEOM_HALF_PI;
    RotateObject(o, &p);
    // Counter-clockwise on screen: +x turns to -depth.
    EXPECT_NEAR(v->position[0], 0, 1e-4);
    // The quarter turn is a rounded float, so sine and cosine are not exact and the results are
    // compared within a tolerance.
    EXPECT_NEAR(v->position[2], -10, 1e-4);
    EXPECT_NEAR(v->outTangent[2], -5, 1e-4);
    Dispose(o);
}

TEST_F(TransformsTest, NothingWithoutADocument) {
    ObjectRecord* o = MakeObject(OBJ_FILL, false, {{1, 2, 3}});
    gCurrentDocument = nullptr;
    TransformParams p = Params();
    p.offset[0] = 5;
    MoveObject(o, &p);
    DragTransform d = Drag({0, 0, 0}, {5, 5, 5});
    MoveVertex(o->firstVertex, 0, &d);
    // The document comes back before the null-argument calls, so those meet a current document and
    // test the pointers alone.
    gCurrentDocument = doc_;
    EXPECT_EQ(Pos(o->firstVertex), (Point3{1, 2, 3}));
    MoveObject(o, nullptr);
    MoveObject(nullptr, &p);
    Dispose(o);
}

TEST_F(TransformsTest, PointRoutines) {
    float x = 10, y = 0;
    RotatePointAbout(&x, &y, 0, 0, GEOM_HALF_PI);
    EXPECT_NEAR(x, 0, 1e-4);
    EXPECT_NEAR(y, -10, 1e-4);
    // The factor is (current - anchor) / (start - anchor). Here the start lies on the anchor, the
    // divisor would be 0, and the answer is 1. The next line gives (8 - 2) / (4 - 2) = 3.
    EXPECT_FLOAT_EQ(GetScaleFactor(5, 9, 5), 1.0f);
    EXPECT_FLOAT_EQ(GetScaleFactor(4, 8, 2), 3.0f);
    // The turn crosses zero the short way: from 350 to 10 degrees is +20, not -340.
    EXPECT_NEAR(GetAngleDelta(350 * DEGREES_TO_RADIANS, 10 * DEGREES_TO_RADIANS),
                20 * DEGREES_TO_RADIANS, 1e-5);
    EXPECT_FLOAT_EQ(GetDelta(3, 10), 7);
    OffsetPoint(&x, &y, 1, 2);
    EXPECT_NEAR(y, -8, 1e-4);
    float a = 3, b = 4;
    ScalePointAbout(&a, &b, 1, 1, 2, 3);
    // Both coordinates scale about (1, 1): 1 + (3 - 1) * 2 = 5 and 1 + (4 - 1) * 3 = 10.
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 10);
    OffsetPoint(nullptr, &b, 1, 1);  // no crash
    NotifyDragPoints(0, 0, 1, 1, 128);
}

TEST_F(TransformsTest, MoveVertexWithTheDominantAxisAndTheSelectionFlag) {
    ObjectRecord* o = MakeObject(OBJ_FILL, false, {{0, 0, 0}});
    VertexRecord* v = o->firstVertex;
    DragTransform d = Drag({0, 0, 0}, {3, 0, -3});
    MoveVertex(v, DRAW_DOMINANT_AXIS, &d);
    // The drag is 3 along x and 3 against depth, a tie in size. Depth wins it, and x does not
    // move.
    EXPECT_EQ(Pos(v), (Point3{0, 0, -3}));
    v->locked = 1;
    MoveVertex(v, DRAW_SELECTED_VERTICES, &d);
    EXPECT_EQ(Pos(v), (Point3{0, 0, -3}));
    MoveVertex(v, 0, &d);  // without the flag the lock does not matter
    EXPECT_EQ(Pos(v), (Point3{3, 0, -6}));
    Dispose(o);
}

TEST_F(TransformsTest, ResizeVertexScalesADepthOnlyDrag) {
    ObjectRecord* o = MakeObject(OBJ_FILL, false, {{10, 0, 10}});
    VertexRecord* v = o->firstVertex;
    DragTransform d = Drag({10, 0, 10}, {10, 0, 20});  // first factor 1, second 2
    ResizeVertex(v, 0, &d);
    // The factors come from the distances to the anchor at the origin: 10 / 10 = 1 along x and 20
    // / 10 = 2 along depth.
    EXPECT_EQ(Pos(v), (Point3{10, 0, 20}));
    DragTransform dom = Drag({10, 0, 10}, {20, 0, 10});
    ResizeVertex(v, DRAW_DOMINANT_AXIS, &dom);  // second factor takes the first's 2
    // Positions build on the previous resize: x goes from 10 to 20 and depth from 20 to 40, both
    // doubled.
    EXPECT_EQ(Pos(v), (Point3{20, 0, 40}));
    DragTransform none = Drag({10, 0, 10}, {10, 0, 10});
    ResizeVertex(v, 0, &none);
    EXPECT_EQ(Pos(v), (Point3{20, 0, 40}));
    Dispose(o);
}

TEST_F(TransformsTest, RotateVertexByTheAngleDelta) {
    ObjectRecord* o = MakeObject(OBJ_FILL, false, {{10, 0, 0}});
    VertexRecord* v = o->firstVertex;
    DragTransform d = Drag({0, 0, 0}, {0, 0, 0});
    // Equal angles give no turn, whatever their value, so the position must come back exactly and
    // is compared without a tolerance.
    d.startAngle = d.currentAngle = 1.0f;
    RotateVertex(v, 0, &d);
    EXPECT_EQ(Pos(v), (Point3{10, 0, 0}));
    d.startAngle = 0;
    d.currentAngle = GEOM_PI;
    RotateVertex(v, 0, &d);
    EXPECT_NEAR(v->position[0], -10, 1e-4);
    EXPECT_NEAR(v->position[2], 0, 1e-4);
    Dispose(o);
}

TEST_F(TransformsTest, DragRectangles) {
    float r[4];
    RECT ir;
    GetDragRect(10, 10, 4, 20, r, &ir, 0, 1);
    // With the last argument 1 the first point is the centre. The corner (4, 20) lies 6 and 10
    // away from (10, 10), so the sides are 10 - 6 = 4 and 10 + 6 = 16, the top 0 and the bottom
    // 20.
    EXPECT_EQ(r[0], 0);  // top
    EXPECT_EQ(r[1], 4);  // left
    EXPECT_EQ(r[2], 20);
    EXPECT_EQ(r[3], 16);
    EXPECT_EQ(ir.left, 4);
    EXPECT_EQ(ir.top, 0);
    EXPECT_EQ(ir.right, 16);
    EXPECT_EQ(ir.bottom, 20);

    GetDragRect(1.4f, 2.6f, -3.5f, 9, r, &ir, 0, 0);
    EXPECT_EQ(r[1], -3.5f);
    EXPECT_EQ(ir.left, -3);  // -3.5 + 0.5 truncated
    EXPECT_EQ(ir.top, 3);

    SetZoom(0.5f);
    // The argument before the centre flag turns on the zoom, which halves both rectangles: bottom
    // 30 becomes 15 and right 20 becomes 10.
    GetDragRect(10, 10, 20, 30, r, &ir, 1, 0);
    EXPECT_EQ(r[2], 15);
    EXPECT_EQ(ir.right, 10);

    SetZoom(1.0f);
    GetConstrainedDragRect(TOOLMOD_SHIFT, 0, 0, 10, -3, r, &ir, 0, 0);
    // With Shift the longer side sets both, and the shorter keeps its direction: (10, -3) becomes
    // (10, -10), so the top is -10. Below, (-4, 1) becomes (-4, 4).
    EXPECT_EQ(r[0], -10);
    GetConstrainedDragRect(TOOLMOD_SHIFT, 0, 0, -4, 1, r, &ir, 0, 0);
    EXPECT_EQ(r[2], 4);
    GetConstrainedDragRect(0, 0, 0, 10, -3, r, &ir, 0, 0);
    EXPECT_EQ(r[0], -3);
    GetDragRect(0, 0, 1, 1, nullptr, &ir, 0, 0);  // no crash
}

}  // namespace
