// Vertex row operations.
#include "geometry_fixture.h"

namespace {

// Checks the operations that reorder an object's vertex rows or read their direction. Many objects
// have x values that name their vertices, so Order can read the chain after an operation and check
// the back links on the way. The reversal tests go from whole objects through a curved span to a
// single run; the last ones look at which way an outline turns, which decides the interior side of
// a wall and the facing of a surface.
class RowsTest : public GeometryTest {
protected:
    // The x positions in chain order, checking the links both ways.
    std::vector<float> Order(const ObjectRecord* o) {
        std::vector<float> xs;
        const VertexRecord* prev = nullptr;
        for (VertexRecord* v = o->firstVertex; v; v = v->next) {
            EXPECT_EQ(v->previous, prev);
            xs.push_back(v->position[0]);
            prev = v;
        }
        return xs;
    }
    ObjectRecord* Numbered(int16_t kind, int count, uint16_t rows) {
        std::vector<Point3> pts;
        // x names the vertex, 1 to count; z = i * i bends the points so that no three lie on a
        // line.
        for (int i = 1; i <= count; ++i) pts.push_back({float(i), 0, float(i * i)});
        return MakeObject(kind, true, pts, rows);
    }
};

TEST_F(RowsTest, SwapTwiceRestores) {
    ObjectRecord* o = MakeObject(OBJ_FILL, true, {{1, 2, 3}, {4, 5, 6}});
    VertexRecord* v = o->firstVertex;
    v->inTangent[0] = 7;
    v->outTangent[2] = 8;
    v->crossTangent[0] = 9;
    SwapPointsXZ(o);
    EXPECT_EQ(v->position[0], 3);
    EXPECT_EQ(v->inTangent[2], 7);
    EXPECT_EQ(v->outTangent[0], 8);
    EXPECT_EQ(v->crossTangent[0], 9);  // cross tangents never swap
    SwapPointsXZ(o);
    EXPECT_EQ(v->position[0], 1);
    EXPECT_EQ(v->position[2], 3);
    SwapPointsYZ(o);
    EXPECT_EQ(v->position[1], 3);
    EXPECT_EQ(v->position[2], 2);
    SwapPointsYZ(nullptr);
    Dispose(o);
}

TEST_F(RowsTest, ReverseRows) {
    // Each row is reversed within itself and the rows keep their order: 6 vertices in 2 rows are 1
    // 2 3 and 4 5 6, and become 3 2 1 and 6 5 4.
    struct Case {
        int16_t kind;
        int count;
        uint16_t rows;
        std::vector<float> order;
    } cases[] = {
        {OBJ_WALL, 4, 1, {4, 3, 2, 1}},         {OBJ_WALL_SOLID_CLOSED, 6, 2, {3, 2, 1, 6, 5, 4}},
        {OBJ_RECTANGLE, 4, 1, {1, 2, 3, 4}},     // not a reversible kind
        {OBJ_REGION, 6, 0, {6, 5, 4, 3, 2, 1}},  // row count 0: one row
        {OBJ_REGION, 6, 4, {6, 5, 4, 3, 2, 1}},  // 4 does not divide 6: one row
        {OBJ_REGION, 6, 6, {1, 2, 3, 4, 5, 6}},  // rows of one vertex stay as they are
    };
    for (const Case& c : cases) {
        ObjectRecord* o = Numbered(c.kind, c.count, c.rows);
        ReverseVertexRows(o);
        EXPECT_EQ(Order(o), c.order) << c.kind << " rows " << c.rows;
        EXPECT_EQ(CountVertexChain(o), uint32_t(c.count));
        Dispose(o);
    }
}

TEST_F(RowsTest, ReverseKeepsVerticesBeyondTheCountedRows) {
    ObjectRecord* o = Numbered(OBJ_REGION, 5, 2);
    o->vertexCount = 4;  // the chain holds one more than the count says
    ReverseVertexRows(o);
    // The row length comes from the count, 4 / 2 = 2, so 1 2 and 3 4 are turned and the fifth
    // vertex is linked on behind them.
    std::vector<float> expected = {2, 1, 4, 3, 5};
    EXPECT_EQ(Order(o), expected);
    o->vertexCount = 40;  // more than the chain: rows of 20, cut at the chain's end
    ReverseVertexRows(o);
    EXPECT_EQ(CountVertexChain(o), 5u);
    RecountVertices(o);
    Dispose(o);
}

TEST_F(RowsTest, ReversedCurvedSpanKeepsItsShape) {
    ObjectRecord* o = MakeObject(OBJ_CURVE, false, {{0, 0, 0}, {100, 0, 0}});
    VertexRecord* a = o->firstVertex;
    VertexRecord* b = a->next;
    a->outTangent[2] = 80;
    a->inTangent[0] = 5;
    b->inTangent[2] = -40;
    auto point = [](const VertexRecord* p, const VertexRecord* q, float t) {
        Point3 out;
        for (int i = 0; i < 3; ++i) {
            float ca, cb, cc, cd;
            GetCurveCoefficients(p->position[i], p->outTangent[i], q->position[i], q->inTangent[i],
                                 &ca, &cb, &cc, &cd);
            out[i] = GetCurveValue(ca, cb, cc, cd, t, t * t, t * t * t);
        }
        return out;
    };
    Point3 before = point(a, b, 0.25f);
    ReverseVertexRows(o);
    ASSERT_EQ(o->firstVertex, b);
    // Walked backwards the span starts at b, so t = 0.25 becomes 1 - 0.25 = 0.75. It has the same
    // shape only if each vertex swaps its in- and out-tangent and negates both: a's out-tangent 80
    // returns as in-tangent -80.
    Point3 after = point(b, a, 0.75f);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(after[i], before[i], 1e-4);
    EXPECT_EQ(a->outTangent[0], -5);  // a's old in-tangent, turned round
    Dispose(o);
}

TEST_F(RowsTest, ReverseVertexRowEdges) {
    ObjectRecord* o = Numbered(OBJ_REGION, 3, 1);
    VertexRecord* first = o->firstVertex;
    EXPECT_EQ(ReverseVertexRow(nullptr, 3), nullptr);
    EXPECT_EQ(ReverseVertexRow(first->next->next, 3), nullptr);  // a run of one
    VertexRecord* third = first->next->next;
    // Turns the first two vertices only and returns the new head; joining the run to the rest is
    // left to the caller, as done below.
    VertexRecord* head = ReverseVertexRow(first, 2);
    EXPECT_EQ(head, first->previous);
    EXPECT_EQ(head->previous, nullptr);
    EXPECT_EQ(first->next, nullptr);   // the old first ends the run
    EXPECT_EQ(third->previous, head);  // the vertex after the run is not touched
    // All three links are needed for the chain to be whole again before it is disposed of.
    o->firstVertex = head;
    first->next = third;
    third->previous = first;
    Dispose(o);
}

TEST_F(RowsTest, CheckInteriorSideReversesOnRequest) {
    ObjectRecord* a = MakeRect(OBJ_WALL, 0, 0, 100, 60);
    ObjectRecord* b =
        MakeObject(OBJ_WALL, true, {{0, 0, 0}, {0, 0, 60}, {100, 0, 60}, {100, 0, 0}});
    // The two rings run opposite ways; the test asks which one faces outward instead of assuming
    // it.
    ObjectRecord* outward = GetInteriorSide(a) == -1 ? a : b;
    ObjectRecord* inward = outward == a ? b : a;
    EXPECT_TRUE(CheckInteriorSide(inward, true));
    VertexRecord* oldFirst = outward->firstVertex;
    EXPECT_FALSE(CheckInteriorSide(outward, false));
    EXPECT_EQ(outward->firstVertex, oldFirst);
    // The result tells of the state found, not the one left behind.
    EXPECT_FALSE(CheckInteriorSide(outward, true));  // reversed, still false
    EXPECT_NE(outward->firstVertex, oldFirst);
    EXPECT_EQ(GetInteriorSide(outward), 1);
    ObjectRecord* rect = MakeRect(OBJ_RECTANGLE, 0, 0, 10, 10);
    EXPECT_FALSE(CheckInteriorSide(rect, true));
    EXPECT_FALSE(CheckInteriorSide(nullptr, true));
    for (ObjectRecord* o : {a, b, rect}) Dispose(o);
}

TEST_F(RowsTest, SurfaceFacingFromTheView) {
    // Two rows; the first three vertices turn one way or the other in view.
    ObjectRecord* o =
        MakeObject(OBJ_REGION, true, {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}}, 2);
    // The same corners as o in the opposite order, so its facing must come out with the other
    // sign.
    ObjectRecord* child =
        MakeObject(OBJ_REGION, true, {{0, 0, 0}, {0, 0, 100}, {100, 0, 100}, {100, 0, 0}}, 2);
    o->firstChild = child;
    child->parent = o;
    SetSurfaceFacing(o);
    EXPECT_NE(o->facing, 0);
    EXPECT_EQ(child->facing, -o->facing);
    o->caps = 0;
    // Zeroed, so that a value written by the next call would show.
    o->facing = 0;
    SetSurfaceFacing(o);
    EXPECT_EQ(o->facing, 0);  // without caps it is left alone
    o->caps = 1;
    o->rowCount = 1;
    SetSurfaceFacing(o);
    EXPECT_EQ(o->facing, 0);
    Dispose(o);
}

TEST_F(RowsTest, WallFacingIsItsSolids) {
    // The wall is made alone, with no child to take a facing from.
    ObjectRecord* wall = MakeRect(OBJ_WALL, 0, 0, 100, 100);
    SetSurfaceFacing(wall);  // no solid: nothing
    EXPECT_EQ(wall->facing, 0);
    Dispose(wall);
}

}  // namespace
