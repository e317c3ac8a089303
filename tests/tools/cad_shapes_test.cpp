// The one-drag CAD tools: rectangle, oval, multigon, line and the arc in a
// box; what each gesture makes, what a degenerate one makes, their inverted
// feedback and their undo.
#include <cctype>
#include <cmath>
#include <functional>

#include "model/curves.h"
#include "model/settings.h"
#include "model/units.h"
#include "palettes/palettes.h"
#include "planview/planview.h"
#include "tests/tools/cad_tools_fixture.h"
#include "tools/tools.h"

namespace {

using Check = std::function<void(const ObjectRecord*)>;

// The points of the figure and the midpoints of its curved spans.
std::vector<std::vector<float>> CurvePoints(const ObjectRecord* o) {
    // The vertices come first and the span midpoints after them, so the result is not in path
    // order. That suits callers that test each point by itself. The loop covers the spans between
    // chained vertices, up to the last vertex.
    std::vector<std::vector<float>> out = CadTools::Points(o);
    for (VertexRecord* v = o->firstVertex; v && v->next; v = v->next) {
        // The middle of a straight side is off the circle through its ends: for the hexagon of
        // radius 50 it is only about 43.3 from the centre, and AllAt would reject it.
        if (IsStraightSpan(v, v->next)) continue;
        std::vector<float> mid(3);
        for (int k = 0; k < 3; ++k) {
            float a, b, c, d;
            GetCurveCoefficients(v->position[k], v->outTangent[k], v->next->position[k],
                                 v->next->inTangent[k], &a, &b, &c, &d);
            // The last three arguments are the parameter 0.5, its square and its cube, which is
            // the middle of the span.
            mid[k] = GetCurveValue(a, b, c, d, 0.5f, 0.25f, 0.125f);
        }
        out.push_back(mid);
    }
    return out;
}

// Every point at the distance from the centre (x, depth).
Check AllAt(float cx, float cz, float r, size_t n) {
    // The count n is of vertices alone; the midpoints are extra points to measure. A null object
    // has no points, so the count check fails and returns before CurvePoints would dereference it.
    // That return leaves only this lambda, and the calling test goes on.
    return [=](const ObjectRecord* o) {
        ASSERT_EQ(CadTools::Points(o).size(), n);
        for (const auto& p : CurvePoints(o)) {
            EXPECT_NEAR(std::hypot(p[0] - cx, p[2] - cz), r, 0.05f) << p[0] << "," << p[2];
            EXPECT_NEAR(p[1], 0.0f, 0.001f);
        }
    };
}

// Every point on the ellipse of centre (x, depth) and semi-axes a, b.
Check OnEllipse(float cx, float cz, float a, float b, size_t n) {
    return [=](const ObjectRecord* o) {
        ASSERT_EQ(CadTools::Points(o).size(), n);
        for (const auto& p : CurvePoints(o)) {
            // Offsets are scaled by the semi-axes, so a point on the ellipse gives a sum of 1.
            // With centre (140, 120) and semi-axes 40 and 20, the point (180, 120) gives u = 1 and
            // v = 0.
            const float u = (p[0] - cx) / a, v = (p[2] - cz) / b;
            EXPECT_NEAR(u * u + v * v, 1.0f, 0.01f) << p[0] << "," << p[2];
        }
    };
}

// Each inner pair is (x, depth), so its index 1 is compared with index 2 of a vertex position. The
// order of the vertices counts, and so does the one the figure starts from.
Check Exactly(std::vector<std::vector<float>> xz) {
    return [=](const ObjectRecord* o) {
        auto points = CadTools::Points(o);
        ASSERT_EQ(points.size(), xz.size());
        for (size_t i = 0; i < xz.size(); ++i) {
            EXPECT_NEAR(points[i][0], xz[i][0], 0.01f) << "point " << i;
            EXPECT_NEAR(points[i][2], xz[i][1], 0.01f) << "point " << i;
        }
    };
}

// The two ends of an open figure are the press and the cursor, either way round.
Check EndsAt(float ax, float az, float bx, float bz, Check more) {
    return [=](const ObjectRecord* o) {
        auto points = CadTools::Points(o);
        ASSERT_GE(points.size(), 2u);
        const auto& f = points.front();
        const auto& l = points.back();
        // Both ends must match in the same direction; one end matching forward and the other
        // backward does not pass.
        const bool forward =
            std::hypot(f[0] - ax, f[2] - az) < 0.05f && std::hypot(l[0] - bx, l[2] - bz) < 0.05f;
        const bool backward =
            std::hypot(f[0] - bx, f[2] - bz) < 0.05f && std::hypot(l[0] - ax, l[2] - az) < 0.05f;
        EXPECT_TRUE(forward || backward) << f[0] << "," << f[2] << " " << l[0] << "," << l[2];
        // The curve itself is checked even when the ends were wrong, since the expectation above
        // does not return.
        more(o);
    };
}

// One row of the table: a drag from the fixed press point and what it has to leave behind. The
// check receives the finished object and judges its geometry; the test itself compares the other
// fields.
struct Gesture {
    const char* name;
    uint16_t subTool;
    float toX, toZ;  // the release, from the press at (100, 100)
    bool shift;
    uint8_t closed;
    const char* undo;
    Check check;
};

// Without SHIFT an oval is a circle whose diameter is the longer side of the drag: 40 by 10 to the
// left gives radius 20 about x 80, and the side of the press the drag goes to puts the centre at
// depth 120 or 80. With SHIFT it fills the dragged box, 80 by 40, so the semi-axes are 40 and 20.
// For the arc SHIFT makes the box a square on its longer side: 40 by 20 then ends at (140, 140).
// The arc's ellipse is centred at the end's x and the press's depth.
const Gesture kGestures[] = {
    {"rectangle", 3200, 160, 140, false, 1, "Undo Rectangle",
     Exactly({{160, 140}, {160, 100}, {100, 100}, {100, 140}})},
    {"flat rectangle", 3200, 100, 150, false, 1, "Undo Rectangle",
     Exactly({{100, 150}, {100, 100}, {100, 100}, {100, 150}})},
    {"line", 3202, 150, 120, false, 0, "Undo Line", Exactly({{100, 100}, {150, 120}})},
    {"line, shift, horizontal", 3202, 131, 130, true, 0, "Undo Line",
     Exactly({{100, 100}, {131, 100}})},
    {"hexagon", 3206, 150, 100, false, 1, "Undo Multigon", AllAt(100, 100, 50, 6)},
    {"circle below the press", 3201, 60, 110, false, 1, "Undo Oval", AllAt(80, 120, 20, 8)},
    {"circle above the press", 3201, 60, 90, false, 1, "Undo Oval", AllAt(80, 80, 20, 8)},
    {"ellipse with shift", 3201, 180, 140, true, 1, "Undo Oval", OnEllipse(140, 120, 40, 20, 8)},
    {"quarter ellipse", 3204, 140, 120, false, 0, "Undo Arc",
     EndsAt(100, 100, 140, 120, OnEllipse(140, 100, 40, 20, 3))},
    {"quarter circle with shift", 3204, 140, 120, true, 0, "Undo Arc",
     EndsAt(100, 100, 140, 140, OnEllipse(140, 100, 40, 40, 3))},
    // A level drag with SHIFT: the square rises from the press, and so does the arc.
    {"quarter circle with shift, level", 3204, 140, 100, true, 0, "Undo Arc",
     EndsAt(100, 100, 140, 60, OnEllipse(140, 100, 40, 40, 3))},
};

// GoogleTest finds this by argument lookup and prints the name in failure messages instead of the
// bytes of the struct. It has to stay in the namespace of Gesture.
void PrintTo(const Gesture& g, std::ostream* os) {
    *os << g.name;
}

class CadShapes : public CadTools, public ::testing::WithParamInterface<Gesture> {};

TEST_P(CadShapes, TheGestureMakesItsShapeOnTheWorkingFloor) {
    const Gesture& g = GetParam();
    UseCad(g.subTool);
    if (g.shift) S().KeyDown(VK_SHIFT);
    DragRun(100, 100, g.toX, g.toZ);
    // The key goes up only after DragRun has played the release, so the figure is finished with
    // SHIFT still held.
    if (g.shift) S().KeyUp(VK_SHIFT);
    Run();
    // This has to be fatal, because LastObject returns null on an empty floor and the lines below
    // dereference it.
    ASSERT_EQ(FloorObjects().size(), 1u);
    ObjectRecord* o = LastObject();
    EXPECT_EQ(o->kind, OBJ_CAD_SHAPE);
    EXPECT_EQ(o->closed, g.closed);
    EXPECT_EQ(o->layer, Floor());
    EXPECT_EQ(gLastCreatedObject, o);
    EXPECT_EQ(UndoLabel(), g.undo);
    EXPECT_EQ(o->rowCount, 1);
    // The design's drawing styles.
    EXPECT_EQ(o->color1, Get(Settings(), DS_FOREGROUND_COLOR));
    EXPECT_EQ(o->color3, Get(Settings(), DS_SECOND_COLOR));
    EXPECT_EQ(o->size, float(Get(Settings(), DS_PEN_WIDTH)));
    EXPECT_EQ(o->lineStyle, Get(Settings(), DS_LINE_STYLE));
    g.check(o);
    EXPECT_EQ(gMouseCaptured, 0u);
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, and the names must
// differ. "line, shift, horizontal" becomes "line__shift__horizontal", so two rows must not differ
// in punctuation alone.
INSTANTIATE_TEST_SUITE_P(Gestures, CadShapes, ::testing::ValuesIn(kGestures), [](const auto& info) {
    std::string n = info.param.name;
    for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

// ---- Degenerate gestures and feedback ---------------------------------------------

struct Tool {
    const char* name;
    uint16_t tool;
    // Zero is for a tool without a sub-tool: UseTool then leaves gCadSubTool as it was.
    uint16_t subTool;
};

// These names go unchanged into the test names, so they must be single words of letters and
// digits.
const Tool kTools[] = {
    {"rectangle", 3013, 3200}, {"oval", 3013, 3201},     {"line", 3013, 3202},
    {"arc", 3013, 3204},       {"multigon", 3013, 3206}, {"dimension", 202, 0},
};

void PrintTo(const Tool& t, std::ostream* os) {
    *os << t.name;
}

class CadFeedback : public CadTools, public ::testing::WithParamInterface<Tool> {
protected:
    void SetUp() override {
        CadTools::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before the tool is set.
        if (HasFatalFailure()) return;
        UseTool(GetParam().tool, GetParam().subTool);
    }
};

TEST_P(CadFeedback, AGestureBackToItsPressMakesNothingAndRestoresThePlan) {
    // Taken after SetUp has chosen the tool, so a later difference comes from the gesture.
    const std::vector<COLORREF> before = PlanPixels();
    MoveAt(100, 100);
    const POINT p = ScreenOf(100, 100);
    S().Pause(1000);
    S().Press(p.x, p.y);
    Step();
    MoveAt(150, 130);
    Step();
    // The cursor crosses from below the press to above it, so the outline has to change sides.
    MoveAt(170, 60);
    Step();
    // A capture of another size gives -1 from Differences, which fails here as well as in the
    // comparison with 0 below.
    EXPECT_GT(Differences(before, PlanPixels()), 20) << "the feedback shows";
    MoveAt(120, 110);
    Step();
    MoveAt(100, 100);
    Step();
    // The release is at the very pixel of the press, which makes the drag have no extent at all.
    S().Release(p.x, p.y);
    Run();
    EXPECT_TRUE(FloorObjects().empty());
    EXPECT_EQ(UndoLabel(), "-");
    EXPECT_EQ(Differences(before, PlanPixels()), 0);
    EXPECT_EQ(gMouseCaptured, 0u);
}

// SHIFT changes the constraint while the cursor stays put. Inverted feedback disappears only when
// the same outline is drawn again, so each toggle must leave the drawing paired; two rounds would
// also show a trace that builds up.
TEST_P(CadFeedback, HoldingStillAndTogglingShiftRedrawsInPlace) {
    const std::vector<COLORREF> before = PlanPixels();
    const POINT p = ScreenOf(100, 100);
    MoveAt(100, 100);
    S().Pause(1000);
    S().Press(p.x, p.y);
    Step();
    for (int i = 0; i < 2; ++i) {
        S().KeyDown(VK_SHIFT);
        Step();
        S().KeyUp(VK_SHIFT);
        Step();
    }
    S().Release(p.x, p.y);
    Run();
    EXPECT_TRUE(FloorObjects().empty());
    EXPECT_EQ(Differences(before, PlanPixels()), 0);
}

INSTANTIATE_TEST_SUITE_P(Tools, CadFeedback, ::testing::ValuesIn(kTools),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Arc about a centre ---------------------------------------------------------------

class CenterArc : public CadTools {};

TEST_F(CenterArc, TheEndAngleFollowsTheCursorUntilALeftClick) {
    UseCad(TOOL_CAD_CENTER_ARC);
    DragAt(100, 100, 140, 100);  // radius 40, start direction 0
    Step();
    MoveAt(100, 150);
    Step();
    ClickAt(100, 140, 1);  // a right click does not end the loop
    // Step does the checking here: it fails unless the tool is still polling, so the right click
    // has not ended the loop. The Step after the key does the same.
    Step();
    S().Key('A');  // nor does a key
    Step();
    MoveAt(100, 140);  // 270 degrees as the plan measures angles
    Step();
    ClickAt(100, 140);
    Run();
    // The 90 degree sweep is made of two spans of 45, hence the three points asked for below.
    ASSERT_EQ(FloorObjects().size(), 1u);
    ObjectRecord* arc = LastObject();
    EXPECT_EQ(arc->kind, OBJ_CAD_SHAPE);
    EXPECT_EQ(arc->closed, 0);
    // Without SHIFT the arc turns the short way from the start point down
    // to the cursor's direction: a sweep of -90 degrees.
    EndsAt(140, 100, 100, 140, AllAt(100, 100, 40, 3))(arc);
    // The first in-tangent and the last out-tangent are cleared.
    EXPECT_EQ(arc->firstVertex->inTangent[0], 0.0f);
    EXPECT_EQ(arc->firstVertex->inTangent[2], 0.0f);
    // The chain is walked to its last vertex, since the object is entered through its first.
    VertexRecord* last = arc->firstVertex;
    while (last->next) last = last->next;
    EXPECT_EQ(last->outTangent[0], 0.0f);
    EXPECT_EQ(last->outTangent[2], 0.0f);
    EXPECT_EQ(UndoLabel(), "-") << "an arc about a centre has no undo";
}

TEST_F(CenterArc, WithShiftTheArcTurnsTheLongWayRound) {
    UseCad(TOOL_CAD_CENTER_ARC);
    DragAt(100, 100, 140, 100);
    Step();
    S().KeyDown(VK_SHIFT);
    Step();
    MoveAt(100, 150);
    Step();
    MoveAt(100, 140);
    Step();
    ClickAt(100, 140);
    Run();
    // SHIFT stays down until the click has been played, as it decides which way round the finished
    // arc turns.
    S().KeyUp(VK_SHIFT);
    Run();
    ASSERT_EQ(FloorObjects().size(), 1u);
    // +270 degrees in spans of 45: seven points.
    EndsAt(140, 100, 100, 140, AllAt(100, 100, 40, 7))(LastObject());
}

// The click falls on the release point, so the end direction equals the start direction and there
// is no sweep to draw.
TEST_F(CenterArc, AClickWithoutMovingTheMouseMakesNothing) {
    UseCad(TOOL_CAD_CENTER_ARC);
    const std::vector<COLORREF> before = PlanPixels();
    DragAt(100, 100, 140, 100);
    Step();
    ClickAt(140, 100);
    Run();
    EXPECT_TRUE(FloorObjects().empty());
    EXPECT_EQ(Differences(before, PlanPixels()), 0);
    EXPECT_EQ(gMouseCaptured, 0u);
}

TEST_F(CenterArc, AZeroRadiusStillWaitsForTheClickAndMakesNothing) {
    UseCad(TOOL_CAD_CENTER_ARC);
    DragAt(100, 100, 100, 100);
    // The drag has no length, yet Step requires the tool to be polling: the loop runs even for
    // radius 0 and needs the click below to end.
    Step();
    MoveAt(100, 150);
    Step();
    ClickAt(100, 150);
    Run();
    EXPECT_TRUE(FloorObjects().empty());
}

// ---- Settings the tools read ------------------------------------------------------------

class CadSettings : public CadTools {};

TEST_F(CadSettings, SymmetricLinesRunAboutThePress) {
    Do([] { Set(gCurrentDocument->settings, DS_SYMMETRIC_LINES, 1); });
    UseCad(TOOL_CAD_LINE);
    DragRun(100, 100, 150, 120);
    ASSERT_EQ(FloorObjects().size(), 1u);
    // The drag's offset (50, 20) is mirrored through the press at (100, 100), which gives the
    // other end (50, 80).
    Exactly({{50, 80}, {150, 120}})(LastObject());
}

TEST_F(CadSettings, WithShiftATieGoesVertical) {
    // A drag of exactly (30, 30): the screen's points do not make an exact
    // tie, so the phase is given its model points directly.
    Do([] {
        gCurrentTool = TOOL_CAD;
        gCadSubTool = TOOL_CAD_LINE;
        const float a[3] = {100, 0, 100}, b[3] = {130, 0, 130};
        for (int i = 0; i < 3; ++i) gAnchorPoint[i] = a[i], gReleasePoint[i] = b[i];
        // The modifiers are put back afterwards, so that the forced SHIFT does not reach later
        // input.
        const uint16_t saved = gToolModifiers;
        gToolModifiers |= TOOLMOD_SHIFT;
        HDC dc = GetDC(gPlanWindow);
        // R2_NOT inverts the pixels under a stroke, so the same stroke drawn twice restores them.
        // The earlier mode is set again before the context is released.
        const int mode = SetROP2(dc, R2_NOT);
        TrackCadLineTool(0, 0, b[0], b[1], b[2], TOOL_PHASE_UP);
        SetROP2(dc, mode);
        ReleaseDC(gPlanWindow, dc);
        gToolModifiers = saved;
    });
    ASSERT_EQ(FloorObjects().size(), 1u);
    // Equal offsets of 30 keep x and move the depth. The table's (31, 30) drag goes horizontal, so
    // x wins only when it is strictly larger.
    Exactly({{100, 100}, {100, 130}})(LastObject());
}

// Stored values 5 and 64 are used as they are, while 2 and 65000 give six sides. The stored number
// must stay untouched, which is why it is read back with GetStored.
TEST_F(CadSettings, TheMultigonSidesComeThroughTheSanitisingGetter) {
    struct Case {
        uint16_t stored;
        size_t sides;
    } cases[] = {{5, 5}, {64, 64}, {2, 6}, {65000, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        UseCad(TOOL_CAD_MULTIGON);  // the CAD tool hands back to the Pointer after each shape
        Do([&c] { Set(gCurrentDocument->settings, DS_POLYGON_SIDES, c.stored); });
        DragRun(100, 100, 100, 150);
        // The shapes of earlier cases stay on the floor, so each case looks at the last object
        // only.
        AllAt(100, 100, 50, c.sides)(LastObject());
        EXPECT_EQ(GetStored(Settings(), DS_POLYGON_SIDES), c.stored) << "kept as stored";
    }
}

// ---- Undo -----------------------------------------------------------------------------------

class CadUndo : public CadTools {};

TEST_F(CadUndo, UndoTakesTheShapeAwayAndRedoBringsItBack) {
    UseCad(TOOL_CAD_RECTANGLE);
    DragRun(100, 100, 160, 140);
    ObjectRecord* rect = LastObject();
    ASSERT_NE(rect, nullptr);
    Do([] { DoUndo(); });
    EXPECT_TRUE(FloorObjects().empty());
    EXPECT_EQ(UndoLabel(), "Redo Rectangle");
    // DoUndo works as a toggle here: called again after an undo, it redoes. The object is compared
    // by address, so the same record has to come back.
    Do([] { DoUndo(); });
    EXPECT_EQ(LastObject(), rect);
    EXPECT_EQ(UndoLabel(), "Undo Rectangle");
}

}  // namespace
