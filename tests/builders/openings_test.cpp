// Door and window parts: frames, hinged leaves and grille bars. The wall is
// 4 inches (8 plan points) thick and the trim 3 inches (6 points); the
// opening runs from x 50 to x 86 on a wall along +x, so the frame's first
// row lies on the -depth face.
#include <cmath>
#include <cstdlib>
#include <limits>

#include "builder_fixture.h"

namespace {

// Every test builds its parts on one fresh wall from SetUp. Opening hangs a door or window on it,
// BuildOpeningParts fills the list at firstPart, and Row cuts a part's points into rows to
// compare. Up is negative y throughout, so a height of 166 shows as y -166.
class OpeningTest : public BuilderTest {
protected:
    void SetUp() override {
        BuilderTest::SetUp();
        wall = Make(OBJ_WALL, {{0, 0, 0}, {200, 0, 0}}, first);
        wall->size = 4.0f;
        wall->params[0] = 96.0f;
    }

    // The record goes on no layer and is pushed to the front of the wall's child list, so a test
    // that calls this repeatedly leaves the earlier openings behind it. calloc zeroes what is not
    // set here: no bars, no swing and no first part until a test or the builder fills them in.
    ObjectRecord* Opening(int16_t kind, uint16_t style, float height, float elevation = 0) {
        ObjectRecord* o = Make(kind, {{50, 0, 0}, {86, 0, 0}}, nullptr);
        auto* info = static_cast<OpeningInfo*>(std::calloc(1, sizeof(OpeningInfo)));
        info->kind = uint16_t(kind);
        info->style = style;
        info->hostA = wall->firstVertex;
        info->hostB = wall->firstVertex->next;
        // The centre is (50 + 86) / 2 = 68, which leaves 200 - 68 = 132 to the wall's far end.
        // Change these together with the vertices above, since nothing here derives one from the
        // other.
        info->centerFromA = 68;
        info->centerToB = 132;
        info->width = 36;
        info->height = height;
        info->elevation = elevation;
        info->trimWidth = 3.0f;
        info->hingeAtFirst = 1;
        o->kindData = info;
        o->textureId = 321;
        o->color3 = {9, 8, 7};
        o->parent = wall;
        o->next = wall->firstChild;
        if (wall->firstChild) wall->firstChild->previous = o;
        wall->firstChild = o;
        return o;
    }
    static OpeningInfo* Info(ObjectRecord* o) { return static_cast<OpeningInfo*>(o->kindData); }
    static std::vector<ObjectRecord*> OpeningParts(ObjectRecord* o) {
        return Parts(Info(o)->firstPart);
    }
    // Rows are stored one after another with equally many points, so the part's rowCount must be
    // nonzero and divide the total. A frame of 16 points in 2 rows gives points 0 to 7 for row 0
    // and 8 to 15 for row 1.
    static std::vector<Pt> Row(const ObjectRecord* part, int row) {
        std::vector<Pt> pts = Points(part);
        const size_t n = pts.size() / part->rowCount;
        return std::vector<Pt>(pts.begin() + row * n, pts.begin() + (row + 1) * n);
    }
    static std::vector<Pt> AtDepth(std::vector<Pt> pts, float z) {
        for (Pt& p : pts) p[2] = z;
        return pts;
    }

    ObjectRecord* wall = nullptr;
};

}  // namespace

TEST_F(OpeningTest, DoorFrameIsAnUpsideDownU) {
    ObjectRecord* door = Opening(OBJ_DOOR, 500, 166);
    BuildOpeningParts(door);
    auto parts = OpeningParts(door);
    ASSERT_EQ(parts.size(), 1u);
    ObjectRecord* frame = parts[0];
    EXPECT_EQ(frame->kind, OBJ_OPENING_FRAME);
    EXPECT_EQ(frame->rowCount, 2);
    EXPECT_EQ(frame->parent, door);
    EXPECT_EQ(frame->layer, door->layer);
    // The outline goes up and over the outer edge from x 86 to x 50, then back along the inner
    // edge. The inner edge is inset by the 6 points of trim: x 56 and 80, top 166 - 6 = 160. The
    // bottom stays open, so both edges end at y 0.
    const std::vector<Pt> row = {{86, 0, 0}, {86, -166, 0}, {50, -166, 0}, {50, 0, 0},
                                 {56, 0, 0}, {56, -160, 0}, {80, -160, 0}, {80, 0, 0}};
    ExpectPoints(Row(frame, 0), AtDepth(row, -4));
    ExpectPoints(Row(frame, 1), AtDepth(row, 4));
    for (VertexRecord* v = frame->firstVertex; v; v = v->next) {
        EXPECT_EQ(v->frontTextureId, 321u);
        EXPECT_EQ(v->backTextureId, 321u);
        EXPECT_EQ(v->frontColor, (RGB16{9, 8, 7}));
        EXPECT_EQ(v->backColor, (RGB16{9, 8, 7}));
    }
    // Nothing went into a layer, and the wall keeps its single child.
    EXPECT_EQ(CountObjects(first), 1u);
    EXPECT_EQ(wall->firstChild, door);
}

TEST_F(OpeningTest, DoorStylesGetTheirParts) {
    struct Case {
        uint16_t style;
        std::vector<int16_t> kinds;
    } cases[] = {
        {500, {OBJ_OPENING_FRAME}},
        {503, {OBJ_OPENING_FRAME}},
        {501, {OBJ_OPENING_FRAME, OBJ_DOOR_LEAF}},
        {502, {OBJ_OPENING_FRAME, OBJ_WINDOW_GRILLE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        ObjectRecord* door = Opening(OBJ_DOOR, c.style, 166);
        // Swing, side and bar count are the same for all four styles, so the style alone decides
        // the parts: 500 and 503 stay a bare frame although a swing and a bar are set.
        Info(door)->swingAngle = GEOM_HALF_PI;
        Info(door)->swingSide = 4;
        Info(door)->count1 = 1;
        BuildOpeningParts(door);
        std::vector<int16_t> kinds;
        for (ObjectRecord* p : OpeningParts(door)) kinds.push_back(p->kind);
        EXPECT_EQ(kinds, c.kinds);
        // A rebuild replaces the parts.
        BuildOpeningParts(door);
        EXPECT_EQ(OpeningParts(door).size(), c.kinds.size());
    }
}

TEST_F(OpeningTest, WindowFrameIsARingWithASillSlit) {
    ObjectRecord* window = Opening(OBJ_WINDOW, 600, 112, 48);
    BuildOpeningParts(window);
    auto parts = OpeningParts(window);
    ASSERT_EQ(parts.size(), 1u);  // no bars: only the frame
    // One outline has to enclose a hole, so it cuts through the sill at the middle, x 68, runs
    // round the glass and returns through the same cut. That is why (68, -48) and (68, -51) each
    // occur twice. The top and sides are inset by the full 6 points, the sill by only 3: from 48
    // to 51.
    const std::vector<Pt> row = {{86, -48, 0},  {86, -160, 0}, {50, -160, 0}, {50, -48, 0},
                                 {68, -48, 0},  {68, -51, 0},  {56, -51, 0},  {56, -154, 0},
                                 {80, -154, 0}, {80, -51, 0},  {68, -51, 0},  {68, -48, 0}};
    ExpectPoints(Row(parts[0], 0), AtDepth(row, -4));
    ExpectPoints(Row(parts[0], 1), AtDepth(row, 4));
}

// The glass spans x 56 to 80 and y -51 to -154. Bars divide it evenly: two columns are centred at
// 56 + 24/3 = 64 and at 72, one row at (51 + 154) / 2 = 102.5. Vertical bars lie at depth -0.5 and
// horizontal ones at 0, so crossing bars do not share a plane.
TEST_F(OpeningTest, GrilleBars) {
    struct Case {
        int16_t kind;
        uint16_t style, columns, rows;
        std::vector<std::vector<Pt>> bars;
    } cases[] = {
        // One vertical bar alone: 4 wide in the middle of the glass.
        {OBJ_WINDOW,
         600,
         1,
         0,
         {{{70, -51, -0.5f}, {70, -154, -0.5f}, {66, -154, -0.5f}, {66, -51, -0.5f}}}},
        // Two vertical and one horizontal: three bars 2 wide, rows first.
        {OBJ_WINDOW,
         600,
         2,
         1,
         {{{80, -101.5f, 0}, {80, -103.5f, 0}, {56, -103.5f, 0}, {56, -101.5f, 0}},
          {{65, -51, -0.5f}, {65, -154, -0.5f}, {63, -154, -0.5f}, {63, -51, -0.5f}},
          {{73, -51, -0.5f}, {73, -154, -0.5f}, {71, -154, -0.5f}, {71, -51, -0.5f}}}},
        // A sliding glass door's bar is 6 wide.
        {OBJ_DOOR,
         502,
         1,
         0,
         {{{71, -51, -0.5f}, {71, -154, -0.5f}, {65, -154, -0.5f}, {65, -51, -0.5f}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " " << c.columns << "x" << c.rows);
        ObjectRecord* o = Opening(c.kind, c.style, 112, 48);
        Info(o)->count1 = c.columns;
        Info(o)->count2 = c.rows;
        BuildOpeningParts(o);
        auto parts = OpeningParts(o);
        // The frame is always the first part, hence the 1 added to the count here and to the index
        // below.
        ASSERT_EQ(parts.size(), 1 + c.bars.size());
        for (size_t i = 0; i < c.bars.size(); ++i) {
            EXPECT_EQ(parts[1 + i]->kind, OBJ_WINDOW_GRILLE);
            EXPECT_EQ(parts[1 + i]->rowCount, 1);
            ExpectPoints(Points(parts[1 + i]), c.bars[i]);
        }
    }
}

TEST_F(OpeningTest, LeafFollowsHingeSwingAndSide) {
    struct Case {
        const char* name;
        uint8_t hingeAtFirst;
        float swingDegrees;
        uint16_t side;
        bool leaf;
        // The hinge line sits one trim width inside the opening, at 50 + 6 = 56 or 86 - 6 = 80,
        // and the leaf is 2 points thick to each side of it. Its length is the full opening width
        // of 36, not the 24 between the trims. Left empty, only the number of parts is checked.
        std::vector<Pt> row1;  // at y0 = -2
    } cases[] = {
        // The leaf's end is rounded by adding 0.5 and truncating: -36 becomes -35.
        {"hinge at P1, open 90 to side 4",
         1,
         90,
         4,
         true,
         {{58, -2, 0}, {58, -2, -35}, {54, -2, -35}, {54, -2, 0}}},
        {"open -90 to side 0: the other face",
         1,
         -90,
         0,
         true,
         {{54, -2, 0}, {54, -2, 36}, {58, -2, 36}, {58, -2, 0}}},
        {"hinge at P2", 0, 90, 4, true, {{78, -2, 0}, {78, -2, 36}, {82, -2, 36}, {82, -2, 0}}},
        {"angle and side disagree", 1, 90, 0, false, {}},
        {"closed", 1, 0, 4, false, {}},
        {"within 2 degrees of closed", 1, 2, 4, false, {}},
        // At 3 degrees the rounded leaf end makes the swing 2 degrees; at 4, 3.
        {"3 degrees open", 1, 3, 4, false, {}},
        {"4 degrees open", 1, 4, 4, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectRecord* door = Opening(OBJ_DOOR, 501, 166);
        Info(door)->hingeAtFirst = c.hingeAtFirst;
        // The cases are written in degrees, while the record holds radians; 57.29577951 is 180 /
        // pi.
        Info(door)->swingAngle = c.swingDegrees / 57.29577951f;
        Info(door)->swingSide = c.side;
        BuildOpeningParts(door);
        auto parts = OpeningParts(door);
        ASSERT_EQ(parts.size(), c.leaf ? 2u : 1u);
        if (!c.leaf || c.row1.empty()) continue;
        ObjectRecord* leaf = parts[1];
        EXPECT_EQ(leaf->kind, OBJ_DOOR_LEAF);
        EXPECT_EQ(leaf->rowCount, 2);
        ExpectPoints(Row(leaf, 0), c.row1, 0.01f);
        // Row 2: raised by the height less the trim and 4: 166 - 6 - 4.
        std::vector<Pt> top = c.row1;
        // The foot is at -2 and the leaf is 156 tall, which puts the top at -158.
        for (Pt& p : top) p[1] = -158;
        ExpectPoints(Row(leaf, 1), top, 0.01f);
    }
}

TEST_F(OpeningTest, FrameIsAsDeepAsTheWall) {
    wall->size = 8.0f;
    ObjectRecord* door = Opening(OBJ_DOOR, 500, 166);
    BuildOpeningParts(door);
    std::vector<Pt> pts = Points(OpeningParts(door).at(0));
    // Size is in inches and a point is half an inch, so the distance from the wall's centre line
    // to either face in points equals the size: 8 inches are 16 points, from -8 to 8. The first
    // point belongs to the first row and the last to the second.
    EXPECT_EQ(pts.front()[2], -8.0f);
    EXPECT_EQ(pts.back()[2], 8.0f);
}

TEST_F(OpeningTest, MissingPreconditionsKeepTheOldParts) {
    ObjectRecord* door = Opening(OBJ_DOOR, 500, 166);
    BuildOpeningParts(door);
    ObjectRecord* old = Info(door)->firstPart;
    // Without this check, a build that made nothing would let the comparisons below pass as null
    // against null.
    ASSERT_NE(old, nullptr);
    door->parent = nullptr;
    BuildOpeningParts(door);
    EXPECT_EQ(Info(door)->firstPart, old);
    door->parent = wall;
    doc->workingLayer = nullptr;
    BuildOpeningParts(door);
    EXPECT_EQ(Info(door)->firstPart, old);
    // Both preconditions are restored first, so the wall's kind is the only reason left for the
    // next call to do nothing.
    doc->workingLayer = first;
    BuildOpeningParts(wall);  // other kinds are ignored
    EXPECT_EQ(wall->kindData, nullptr);
}

TEST_F(OpeningTest, HostileValuesFinish) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ObjectRecord* window = Opening(OBJ_WINDOW, 600, nan, nan);
    Info(window)->count1 = 65535;
    Info(window)->count2 = 65535;
    Info(window)->trimWidth = nan;
    BuildOpeningParts(window);
    // Counts of 65535, the largest a uint16_t holds, must be cut to at most 64 bars in each
    // direction, plus the frame.
    EXPECT_LE(OpeningParts(window).size(), 1u + 2 * 64);
    ObjectRecord* door = Opening(OBJ_DOOR, 501, 1e30f);
    Info(door)->swingAngle = 1e30f;
    Info(door)->swingSide = 4;
    BuildOpeningParts(door);
    // The build with the huge angle only has to return; the part count is checked after this one.
    // A swing that is not a number must give no leaf, and the rebuild must also drop any leaf the
    // previous build made.
    Info(door)->swingAngle = nan;
    BuildOpeningParts(door);
    EXPECT_EQ(OpeningParts(door).size(), 1u);
}
