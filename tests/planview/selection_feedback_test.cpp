// Selection feedback: boxes and corner squares of whole objects, squares on
// selected vertices, outlines of openings; all of it inverts, so drawing it
// twice gives the plan back.
#include "plan_draw_fixture.h"
#include "shared/rounding.h"

namespace {

// Draws selection marks into the fixture's picture and samples pixels to see where colours were
// inverted. Objects are made under `first` and selected, DrawHandles() marks them, and HasSquare()
// and InvertedAlong() look for the squares and lines; comparing Snapshot() results shows that a
// second drawing takes the first away. FrontViewFeedbackTest does the same at a view tilt of 0
// with objects given a 3D box, and finds its sample points through the view transform globals.
class SelectionFeedbackTest : public PlanDrawTest {
protected:
    // The inverse of RGB(0, 0x68, 0xA0). A mark is recognised only where it falls on that colour,
    // not where it crosses something drawn in another one.
    COLORREF Inverted() const { return RGB(255, 0x97, 0x5F); }
    void DrawHandles() {
        RECT r{0, 0, kWidth, kHeight};
        DrawAllSelections(first, &r);
    }
    // The square of a handle at a model point: its inside inverted, the ring
    // just outside it not.
    bool HasSquare(float x, float z) const {
        // Samples lie on the diagonals, 3 points out for the inside and 3 * 5 / 3 = 5 out for the
        // ring. Box edges leave a corner straight along x or z, so they miss the ring samples.
        for (float dx : {-3.0f, 3.0f})
            for (float dz : {-3.0f, 3.0f}) {
                if (At(x + dx, z + dz) != Inverted()) return false;
                if (At(x + dx * 5 / 3, z + dz * 5 / 3) == Inverted()) return false;
            }
        return true;
    }
    int InvertedAlong(float x0, float z0, float x1, float z1) const {
        // Counts 101 evenly spaced samples, both ends included: a solid line gives about 101, a
        // dotted one about half of that.
        int n = 0;
        for (int i = 0; i <= 100; ++i) {
            const float t = float(i) / 100.0f;
            n += At(x0 + (x1 - x0) * t, z0 + (z1 - z0) * t) == Inverted();
        }
        return n;
    }
};

TEST_F(SelectionFeedbackTest, AWholeObjectShowsADottedBoxAndFourCornerSquares) {
    ObjectRecord* roof =
        scene::Make(OBJ_ROOF, {{-100, -50}, {100, -50}, {100, 50}, {-100, 50}}, first, 1);
    scene::SelectWhole(roof);
    DrawHandles();
    EXPECT_TRUE(HasSquare(-100, -50));
    EXPECT_TRUE(HasSquare(100, -50));
    EXPECT_TRUE(HasSquare(100, 50));
    EXPECT_TRUE(HasSquare(-100, 50));
    // The middle of an edge has no square, only dots.
    EXPECT_FALSE(HasSquare(0, -50));
    // A dotted box: about every other pixel of its edges.
    const int top = InvertedAlong(-90, -50, 90, -50);
    EXPECT_GT(top, 30);
    EXPECT_LT(top, 70);
    EXPECT_GT(InvertedAlong(-100, -40, -100, 40), 30);
    // The inside of the box is left as it was.
    EXPECT_EQ(InvertedAlong(-90, 0, 90, 0), 0);
}

TEST_F(SelectionFeedbackTest, ATextShowsCornerSquaresAndNoBox) {
    ObjectRecord* text =
        scene::Make(OBJ_TEXT, {{-60, -20}, {60, -20}, {60, 20}, {-60, 20}}, first, 1);
    scene::SelectWhole(text);
    DrawHandles();
    EXPECT_TRUE(HasSquare(-60, -20));
    EXPECT_TRUE(HasSquare(60, 20));
    EXPECT_EQ(InvertedAlong(-50, -20, 50, -20), 0);
}

TEST_F(SelectionFeedbackTest, ALineShowsSquaresOnItsSelectedVerticesOnly) {
    ObjectRecord* line = scene::Make(OBJ_LINE, {{-80, 0}, {80, 30}}, first);
    line->firstVertex->next->selected = 1;
    DrawHandles();
    EXPECT_TRUE(HasSquare(80, 30));
    EXPECT_FALSE(HasSquare(-80, 0));
    // This runs along the line itself, 10 short of each end to miss the squares, and shows that
    // the line between the vertices is not marked.
    EXPECT_EQ(InvertedAlong(-70, 2, 70, 28), 0);
}

TEST_F(SelectionFeedbackTest, ASelectedDoorShowsItsSquaresAndItsOutline) {
    ObjectRecord* wall = scene::MakeWall({{-150, 0}, {150, 0}}, first);
    scene::Opening desc;
    // The wall is 300 long and starts at -150, so the door's middle is at x = 0 and its squares at
    // -36 and 36.
    desc.centerFromA = 150.0f;
    ObjectRecord* door = scene::AddOpening(wall, desc);
    scene::SelectWhole(door);
    DrawHandles();
    EXPECT_TRUE(HasSquare(-36, 0));
    EXPECT_TRUE(HasSquare(36, 0));
    // Nearly all of the 101 samples, so this outline is solid, unlike the dotted box of a whole
    // object.
    EXPECT_GT(InvertedAlong(-30, 0, 30, 0), 95);
    EXPECT_EQ(InvertedAlong(-150, -5, 150, -5), 0);  // nothing of the wall
}

TEST_F(SelectionFeedbackTest, SelectingAVertexTwiceRemovesItsSquare) {
    ObjectRecord* line = scene::Make(OBJ_LINE, {{-80, 0}, {80, 30}}, first);
    const auto before = Snapshot();
    // SelectVertex draws the square itself, with no call of DrawHandles(). Toggling again inverts
    // the same pixels back.
    SelectVertex(line->firstVertex, SELECT_TOGGLE, true);
    EXPECT_TRUE(HasSquare(-80, 0));
    SelectVertex(line->firstVertex, SELECT_TOGGLE, true);
    EXPECT_TRUE(Snapshot() == before);
}

TEST_F(SelectionFeedbackTest, FeedbackDrawnTwiceGivesThePlanBack) {
    ObjectRecord* wall = scene::MakeWall({{-150, 0}, {150, 0}}, first);
    scene::Opening desc;
    desc.centerFromA = 150.0f;
    scene::SelectWhole(scene::AddOpening(wall, desc));
    ObjectRecord* roof =
        scene::Make(OBJ_ROOF, {{-100, -150}, {100, -150}, {100, -60}, {-100, -60}}, first, 1);
    scene::SelectWhole(roof);
    ObjectRecord* line = scene::Make(OBJ_LINE, {{-80, 100}, {80, 130}}, first);
    scene::SelectWhole(line);
    // With the plan drawn first, the marks also have to cancel over the objects' own lines, not
    // just over bare background.
    Draw();
    const auto plan = Snapshot();
    DrawHandles();
    // Without this check, marks that were never drawn would pass the comparison after the second
    // call.
    EXPECT_FALSE(Snapshot() == plan);
    DrawHandles();
    EXPECT_TRUE(Snapshot() == plan);
    // Elevation 0 throughout, with x and depth each from -200 to 200.
    const float box[6] = {0, -200, -200, 0, 200, 200};
    DrawDragOutline(dc, box);
    DrawDragOutline(dc, box);
    DrawOutlineXor(roof);
    DrawOutlineXor(roof);
    EXPECT_TRUE(Snapshot() == plan);
}

TEST_F(SelectionFeedbackTest, FeedbackOfNothingDrawsNothing) {
    const auto before = Snapshot();
    ObjectRecord* line = scene::Make(OBJ_LINE, {{-80, 0}, {80, 30}}, first);
    scene::SelectWhole(line);
    DrawObjectHandles(line, nullptr);  // no rectangle
    DrawObjectHandles(nullptr, nullptr);
    DrawSelectionBox(nullptr);
    DrawOutlineXor(nullptr);
    DrawPointHandle(nullptr, true);
    // The line is still selected, but what holds it is hidden, so DrawHandles() has nothing to
    // mark.
    first->visible = 0;
    DrawHandles();
    EXPECT_TRUE(Snapshot() == before);
}

}  // namespace

namespace {

// Seen from the front, the near and far corners and edges of a box fall on
// one another; each is drawn once, so that they do not invert each other
// away.
class FrontViewFeedbackTest : public SelectionFeedbackTest {
protected:
    void SetUp() override {
        SelectionFeedbackTest::SetUp();
        // The sines and cosines are stored apart from the angles, so a new tilt does not count
        // until SetupViewTransform has worked them out again. It comes after the base SetUp so
        // that its view does not replace this one.
        gViewTiltAngle = 0.0f;
        SetupViewTransform(gViewTiltAngle, gViewTurnAngle, &gCosViewTilt, &gSinViewTilt,
                           &gCosViewTurn, &gSinViewTurn, gScaledView);
    }
    // A selected object with the 3D box {elevation, x, depth minima; maxima}.
    ObjectRecord* Boxed(const float box[6]) {
        ObjectRecord* o =
            scene::Make(OBJ_ROOF, {{-100, -50}, {100, -50}, {100, 50}, {-100, 50}}, first, 1);
        // Replaces the box that came with the object, so each test decides its height and depth
        // whatever the outline is.
        for (int i = 0; i < 6; ++i) o->box3D[i] = box[i];
        scene::SelectWhole(o);
        return o;
    }
    // The device point of a model point in the current view.
    POINT View(float x, float e, float d) const {
        // The transform overwrites its arguments, which here are the method's own copies.
        TransformToView(&x, &e, &d, gCosViewTilt, gSinViewTilt, gCosViewTurn, gSinViewTurn,
                        gViewOriginX, gViewOriginY, gViewOriginZ, 1);
        return {kOriginX + RoundToI16(x), kOriginY + RoundToI16(e)};
    }
    bool SquareAt(POINT p) const {
        for (int d : {-3, 3})
            for (int e : {-3, 3})
                if (AtDevice(p.x + d, p.y + e) != Inverted()) return false;
        return true;
    }
    int InvertedBetween(POINT a, POINT b) const {
        int n = 0;
        // Takes 91 samples from 5 to 95 percent of the way, which on an edge of 200 pixels leaves
        // out 10 at each end, where the corner squares are.
        for (int i = 5; i <= 95; ++i)
            n += AtDevice(a.x + (b.x - a.x) * i / 100, a.y + (b.y - a.y) * i / 100) == Inverted();
        return n;
    }
};

TEST_F(FrontViewFeedbackTest, ABoxWithHeightShowsItsFourFrontCornersAndItsOutline) {
    const float box[6] = {-60, -100, -50, 0, 100, 50};
    Boxed(box);
    const auto before = Snapshot();
    DrawHandles();
    // Depth 0 serves for both the near corners at -50 and the far ones at 50, because depth does
    // not show from the front. The corners go round the box, so that each one and the next, with
    // the last joined to the first, bound an edge.
    const POINT corners[4] = {View(-100, -60, 0), View(100, -60, 0), View(100, 0, 0),
                              View(-100, 0, 0)};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(SquareAt(corners[i]));
        // Near and far edges that were both drawn here would cancel and leave almost nothing to
        // count.
        EXPECT_GT(InvertedBetween(corners[i], corners[(i + 1) % 4]), 20);  // dotted
    }
    DrawHandles();
    EXPECT_TRUE(Snapshot() == before);
}

TEST_F(FrontViewFeedbackTest, AFlatObjectShowsFourCornersToo) {
    // Top and bottom coincide as well as near and far, so all eight corners fall on two places, x
    // = -100 and x = 100. Squares drawn there an even number of times would vanish.
    const float box[6] = {0, -100, -50, 0, 100, 50};  // no height
    Boxed(box);
    DrawHandles();
    EXPECT_TRUE(SquareAt(View(-100, 0, 0)));
    EXPECT_TRUE(SquareAt(View(100, 0, 0)));
}

TEST_F(FrontViewFeedbackTest, ATiltedViewShowsAllEightCorners) {
    gViewTiltAngle = 45.0f;
    // SetUp prepared the transform for a tilt of 0, so it has to be worked out again for 45
    // degrees before anything is drawn or View() is used.
    SetupViewTransform(gViewTiltAngle, gViewTurnAngle, &gCosViewTilt, &gSinViewTilt, &gCosViewTurn,
                       &gSinViewTurn, gScaledView);
    const float box[6] = {-60, -100, -100, 0, 100, 100};
    Boxed(box);
    DrawHandles();
    // Elevation and depth both show in this view, so no two corners coincide and each of the 2 * 2
    // * 2 needs a square of its own.
    for (float x : {-100.0f, 100.0f})
        for (float e : {-60.0f, 0.0f})
            for (float d : {-100.0f, 100.0f}) EXPECT_TRUE(SquareAt(View(x, e, d)));
}

}  // namespace
