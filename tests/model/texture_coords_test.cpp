// Planar and row texture coordinates.
#include "geometry_fixture.h"

namespace {

// UV and Distances read the vertex chain in order with no break between rows, so an expected list
// holds row after row: with 2 rows of 4, entry 5 is the second vertex of row 2.
class TexcoordsTest : public GeometryTest {
protected:
    std::vector<std::array<float, 2>> UV(const ObjectRecord* o) {
        std::vector<std::array<float, 2>> out;
        for (VertexRecord* v : Vertices(o)) out.push_back({v->planarU, v->planarV});
        return out;
    }
    std::vector<float> Distances(const ObjectRecord* o) {
        std::vector<float> out;
        for (VertexRecord* v : Vertices(o)) out.push_back(v->rowDistance);
        return out;
    }
};

// Each coordinate is the vertex's offset from the frame edge divided by the extent, so x 100 gives
// 100 / 100 = 1 and depth 50 gives 50 / 50 = 1. The exact comparison holds because these quotients
// are exact in a float.
TEST_F(TexcoordsTest, HorizontalRectangleGetsThePlanPlane) {
    ObjectRecord* o = MakeRect(OBJ_FILL, 0, 0, 100, 50);
    ComputePlanarTextureCoords(o);
    EXPECT_EQ(o->texturePlane, TEXTURE_PLANE_PLAN);
    std::vector<std::array<float, 2>> expected = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_EQ(UV(o), expected);
    const float frame[4] = {0, 0, 50, 100};  // top, left, bottom, right
    // The frame is stored twice in a row, so entries 4 to 7 must match entries 0 to 3.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(o->textureFrame[i], frame[i]);
        EXPECT_EQ(o->textureFrame[4 + i], frame[i]);
    }
    Dispose(o);
}

// The two roof pieces rise by the same 20 and differ only in x against depth: 10 against 50 gives
// plane 3, 50 against 10 gives plane 1.
TEST_F(TexcoordsTest, PlaneChoice) {
    struct Case {
        int16_t kind;
        std::vector<Point3> points;
        uint16_t plane;
    } cases[] = {
        // A vertical wall face 100 long in x and 96 high.
        {OBJ_WALL_SOLID_OPEN, {{0, 0, 5}, {100, 0, 5}, {100, -96, 5}, {0, -96, 5}}, 1},
        // A face across the depth axis.
        {OBJ_FILL, {{5, 0, 0}, {5, 0, 80}, {5, -30, 80}}, 3},
        // Roof pieces: side plane when x is the narrower extent.
        {OBJ_ROOF_PLANE, {{0, 0, 0}, {10, -20, 0}, {10, -20, 50}}, 3},
        {OBJ_ROOF_PLANE, {{0, 0, 0}, {50, -20, 0}, {50, -20, 10}}, 1},
    };
    for (const Case& c : cases) {
        ObjectRecord* o = MakeObject(c.kind, true, c.points);
        ComputePlanarTextureCoords(o);
        EXPECT_EQ(o->texturePlane, c.plane) << c.kind;
        Dispose(o);
    }
}

TEST_F(TexcoordsTest, DegenerateExtentDividesByOneAndLaterRowsAreClamped) {
    // A row along depth only: its x extent is 0.
    ObjectRecord* o = MakeObject(OBJ_FILL, false, {{5, 0, 0}, {5, 0, 10}, {5, 0, 20}});
    ComputePlanarTextureCoords(o);
    EXPECT_EQ(o->texturePlane, TEXTURE_PLANE_PLAN);
    auto uv = UV(o);
    EXPECT_EQ(uv[0][0], 0);  // (5 - 5) / 1
    // Depth runs from 0 to 20, so the middle vertex lands at 10 / 20.
    EXPECT_EQ(uv[1][1], 0.5f);
    Dispose(o);

    // The first row alone sets the x extent, 0 to 10. In row 2, x -5 would give -0.5 and x 20
    // would give 2, hence the clamping at both ends.
    ObjectRecord* two =
        MakeObject(OBJ_FILL, false, {{0, 0, 0}, {10, 0, 0}, {-5, 0, 2}, {20, 0, 2}}, 2);
    ComputePlanarTextureCoords(two);
    auto uv2 = UV(two);
    EXPECT_EQ(uv2[2][0], 0);  // clamped below
    EXPECT_EQ(uv2[3][0], 1);  // clamped above
    Dispose(two);
}

TEST_F(TexcoordsTest, PlanarNeedsADocumentAndRows) {
    ObjectRecord* o = MakeRect(OBJ_FILL, 0, 0, 100, 50);
    o->rowCount = 0;
    // 9 is a marker: if it is still there after the call, the function returned before choosing a
    // plane.
    o->texturePlane = 9;
    ComputePlanarTextureCoords(o);
    EXPECT_EQ(o->texturePlane, 9);
    // The row count is made valid again so that the absent document is the only reason left to
    // return early.
    o->rowCount = 1;
    gCurrentDocument = nullptr;
    ComputePlanarTextureCoords(o);
    EXPECT_EQ(o->texturePlane, 9);
    // The document is a global, so it is put back before Dispose runs.
    gCurrentDocument = doc_;
    Dispose(o);
}

TEST_F(TexcoordsTest, RowsOfAClosedSquare) {
    std::vector<Point3> square = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    std::vector<Point3> pts = square;
    // The second row is the same square moved 5 in height, so its distances start again at 0 and
    // match the first row's.
    for (Point3 p : square) pts.push_back({p[0], -5, p[2]});
    ObjectRecord* o = MakeObject(OBJ_WALL_SOLID_CLOSED, true, pts, 2);
    // A closed row counts the span from the last vertex back to the first: 4 sides of 10. The
    // distance to vertex 3 leaves that span out and stays at 30.
    EXPECT_FLOAT_EQ(GetRowLength(o, false), 40);
    EXPECT_FLOAT_EQ(GetDistanceAlongRow(o, 0, false), 0);
    EXPECT_FLOAT_EQ(GetDistanceAlongRow(o, 3, false), 30);
    ComputeRowTextureU(o);
    std::vector<float> expected = {0, 10, 20, 30, 0, 10, 20, 30};
    EXPECT_EQ(Distances(o), expected);
    for (VertexRecord* v : Vertices(o)) EXPECT_FLOAT_EQ(v->rowLength, 40);
    Dispose(o);
}

// Rows longer than the lists kept in place: every vertex is measured, the
// last ones too, and the extent is the whole row's.
TEST_F(TexcoordsTest, RowsOfTwentyVerticesAreMeasuredToTheirEnd) {
    std::vector<Point3> pts;
    // Only vertex 18 leaves depth 0 and only vertex 19 reaches x 95, so a measure that stopped
    // early would get both the bottom and the right edge wrong.
    for (int i = 0; i < 20; ++i) pts.push_back({float(i) * 5.0f, 0, i == 18 ? 7.0f : 0.0f});
    for (int i = 0; i < 20; ++i) pts.push_back({float(i) * 5.0f, -4, i == 18 ? 7.0f : 0.0f});
    ObjectRecord* o = MakeObject(OBJ_WALL_SOLID_CLOSED, false, pts, 2);
    ComputePlanarTextureCoords(o);
    EXPECT_EQ(o->texturePlane, TEXTURE_PLANE_PLAN);
    EXPECT_EQ(o->textureFrame[2], 7.0f);   // bottom: vertex 18's depth
    EXPECT_EQ(o->textureFrame[3], 95.0f);  // right: vertex 19's x
    EXPECT_EQ(Vertices(o)[19]->planarU, 1.0f);
    EXPECT_EQ(Vertices(o)[18]->planarV, 1.0f);
    ComputeRowTextureU(o);
    const std::vector<float> d = Distances(o);
    EXPECT_FLOAT_EQ(d[17], 85.0f);
    EXPECT_FLOAT_EQ(d[19], d[39]);
    // Each of the two spans is the root of 5 * 5 + 7 * 7, about 8.6, so the total is about 85 +
    // 17.2 = 102.2.
    EXPECT_GT(d[19], 95.0f);  // the span to and from vertex 18 is longer than 10
    // The row is open, so its length is simply the distance of its last vertex, with no closing
    // span added.
    for (VertexRecord* v : Vertices(o)) EXPECT_FLOAT_EQ(v->rowLength, d[19]);
    Dispose(o);
}

TEST_F(TexcoordsTest, OneRowObjectsKeepTheirRowValues) {
    ObjectRecord* o = MakeRect(OBJ_FILL, 0, 0, 10, 10);
    ComputeRowTextureU(o);
    for (VertexRecord* v : Vertices(o)) {
        // A measured row would start at distance 0, so 1 on every vertex shows that nothing was
        // written.
        EXPECT_EQ(v->rowDistance, 1.0f);
        EXPECT_EQ(v->rowLength, 1.0f);
    }
    EXPECT_EQ(GetRowLength(o, false), 0.0f);
    EXPECT_EQ(GetDistanceAlongRow(o, 2, false), 0.0f);
    Dispose(o);
}

TEST_F(TexcoordsTest, ThirdRowOnlyWithExactlyThreeRows) {
    // Rows of 3 open vertices: rows 1 and 2 with spans of 10, row 3 with spans of 20.
    std::vector<Point3> three = {{0, 0, 0},   {10, 0, 0}, {20, 0, 0},  {0, -1, 0}, {10, -1, 0},
                                 {20, -1, 0}, {0, -2, 0}, {20, -2, 0}, {40, -2, 0}};
    ObjectRecord* o = MakeObject(OBJ_FILL, false, three, 3);
    ComputeRowTextureU(o);
    // Row 3 is measured by itself here, so its last vertex gets distance 40 and a row length of
    // 40, while the first row's length stays 20.
    std::vector<float> expected = {0, 10, 20, 0, 10, 20, 0, 20, 40};
    EXPECT_EQ(Distances(o), expected);
    EXPECT_EQ(o->firstVertex->rowLength, 20);
    EXPECT_EQ(GetVertexAt(o, 8)->rowLength, 40);
    Dispose(o);

    std::vector<Point3> four = three;
    four.push_back({0, -3, 0});
    four.push_back({30, -3, 0});
    four.push_back({60, -3, 0});
    ObjectRecord* f = MakeObject(OBJ_FILL, false, four, 4);
    ComputeRowTextureU(f);
    // With four rows the first row's distances are used for all of them, even though the spans are
    // 20 in row 3 and 30 in row 4.
    std::vector<float> firstRow = {0, 10, 20, 0, 10, 20, 0, 10, 20, 0, 10, 20};
    EXPECT_EQ(Distances(f), firstRow);
    Dispose(f);
}

TEST_F(TexcoordsTest, RowSpansTestTheInAndOutPair) {
    std::vector<Point3> pts = {{0, 0, 0}, {10, 0, 0}, {0, -1, 0}, {10, -1, 0}};
    ObjectRecord* o = MakeObject(OBJ_FILL, false, pts, 2);
    VertexRecord* a = o->firstVertex;
    a->outTangent[2] = 50;  // ignored: the row measure looks at A's in and B's out
    EXPECT_FLOAT_EQ(GetRowLength(o, false), 10);
    // The out tangent still holds 50, but it is the in tangent that switches the span from the
    // straight 10 to a curve. The test asks only for a clear increase, not an exact curve length.
    a->inTangent[2] = 50;  // now curved: measured along the curve
    EXPECT_GT(GetRowLength(o, false), 10.5f);
    Dispose(o);
}

TEST_F(TexcoordsTest, CountsThatDisagreeWithTheChain) {
    ObjectRecord* o = MakeObject(OBJ_FILL, false, {{0, 0, 0}, {10, 0, 0}, {0, -1, 0}}, 2);
    // Row 2 runs out after one vertex, yet row 1 must still get its full length of 10.
    o->vertexCount = 4;  // 2 rows of 2, but the chain holds 3
    ComputePlanarTextureCoords(o);
    ComputeRowTextureU(o);
    EXPECT_FLOAT_EQ(o->firstVertex->rowLength, 10);
    o->rowCount = 3;  // does not divide 4: one row
    // There is no expectation after this call: the test only needs it to return with a count that
    // does not divide evenly.
    ComputeRowTextureU(o);
    o->vertexCount = 400;
    o->rowCount = 2;
    ComputePlanarTextureCoords(o);
    ComputeRowTextureU(o);
    // Index 300 lies past both the 200 vertices of a row and the 3 in the chain, and such an index
    // yields the whole row length.
    EXPECT_EQ(GetDistanceAlongRow(o, 300, false), GetRowLength(o, false));
    Dispose(o);
}

}  // namespace
