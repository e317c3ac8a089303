// The drawing pipeline: what each walk draws where, in which colour, with
// which filter, and where ESCAPE stops it.
#include "plan_draw_fixture.h"

namespace {

using scene::Make;
using scene::MakeWall;

class PipelineTest : public PlanDrawTest {};

TEST_F(PipelineTest, WallDrawsAsItsSolidBandInTheForeground) {
    MakeWall({{-100, 0}, {100, 0}}, first);  // 6 inches: 12 points, centred
    Draw();
    EXPECT_EQ(At(0, 0), foreground);
    EXPECT_EQ(At(-90, -5), foreground);
    EXPECT_EQ(At(90, 5), foreground);
    EXPECT_EQ(At(0, -9), background);
    EXPECT_EQ(At(0, 9), background);
    EXPECT_EQ(At(-110, 0), background);
}

TEST_F(PipelineTest, QuietModeDrawsAWallAsTheOutlineOfItsSolid) {
    MakeWall({{-100, 0}, {100, 0}}, first);
    gQuietDraw = 1;
    Draw();
    gQuietDraw = 0;
    EXPECT_EQ(At(0, 0), background);
    EXPECT_NE(At(0, -6), background);
    EXPECT_NE(At(0, 6), background);
}

TEST_F(PipelineTest, OtherFloorsDrawInTheInactiveColourUnderTheWorkingFloor) {
    // The second floor is the working floor: the first and third are drawn
    // first, greyed, and the working floor over them.
    doc->workingLayer = second;
    MakeWall({{-100, -50}, {100, -50}}, first);
    MakeWall({{-100, 50}, {100, 50}}, third);
    MakeWall({{0, -100}, {0, 100}}, second);
    Draw();
    EXPECT_EQ(At(-50, -50), inactive);
    EXPECT_EQ(At(50, 50), inactive);
    EXPECT_EQ(At(0, 0), foreground);
    EXPECT_EQ(At(0, -50), foreground);  // the working floor lies on top
    EXPECT_EQ(At(0, 50), foreground);
    // The design's own colour is back after the redraw.
    EXPECT_EQ(Get(s, DS_FOREGROUND_COLOR), RGB16_UNSET);
}

TEST_F(PipelineTest, AnInvisibleFloorDrawsNeitherItsObjectsNorTheirParts) {
    MakeWall({{-100, 0}, {100, 0}}, second);
    Make(OBJ_LINE, {{-100, 40}, {100, 40}}, second);
    second->visible = 0;
    Draw();
    EXPECT_EQ(CountNot(background, -150, -50, 150, 50), 0);
}

TEST_F(PipelineTest, SelectedOnlyDrawsChildrenThatPassWhenTheirParentDoesNot) {
    ObjectRecord* wall = MakeWall({{-150, 0}, {150, 0}}, first);
    scene::Opening desc;
    desc.kind = OBJ_WINDOW;
    desc.centerFromA = 150.0f;
    desc.width = 60.0f;
    ObjectRecord* window = scene::AddOpening(wall, desc);
    scene::SelectWhole(window);
    Draw(DRAW_SELECTED);
    // No wall solid, but the window's gap is there, outlined in the foreground.
    EXPECT_EQ(At(-100, 0), background);
    EXPECT_EQ(At(0, 0), background);  // inside the gap: its fill
    EXPECT_GT(Count(foreground, -31, -12, 31, 12), 60);
    Clear();
    Draw(0);  // neither filter bit: nothing passes
    EXPECT_EQ(CountNot(background, -200, -50, 200, 50), 0);
}

// The pieces of a curved span: the Hermite curve sampled at the design's
// sample count, halved in quiet mode.
class CurveSamplesTest : public PipelineTest {
protected:
    ObjectRecord* Arch() {
        ObjectRecord* o = Make(OBJ_LINE, {{-150, 60}, {150, 60}}, first);
        o->firstVertex->outTangent[2] = -600.0f;
        o->firstVertex->next->inTangent[2] = 600.0f;
        return o;
    }
    // The point at t on the arch.
    static std::pair<float, float> On(float t) {
        float c[2][4];
        GetCurveCoefficients(-150, 0, 150, 0, &c[0][0], &c[0][1], &c[0][2], &c[0][3]);
        GetCurveCoefficients(60, -600, 60, 600, &c[1][0], &c[1][1], &c[1][2], &c[1][3]);
        return {GetCurveValue(c[0][0], c[0][1], c[0][2], c[0][3], t, t * t, t * t * t),
                GetCurveValue(c[1][0], c[1][1], c[1][2], c[1][3], t, t * t, t * t * t)};
    }
    // Whether the chord from t0 to t1 is drawn at its midpoint (within a
    // pixel).
    bool ChordDrawn(float t0, float t1) {
        auto a = On(t0), b = On(t1);
        return Drawn((a.first + b.first) / 2, (a.second + b.second) / 2);
    }
    bool Drawn(float x, float z) {
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx)
                if (At(x + float(dx), z + float(dz)) != background) return true;
        return false;
    }
    // The chord's midpoint lies well off the curve, so that whether it is
    // drawn tells the chords apart.
    static float Bulge(float t0, float t1) {
        auto a = On(t0), b = On(t1), m = On((t0 + t1) / 2);
        return std::hypot((a.first + b.first) / 2 - m.first, (a.second + b.second) / 2 - m.second);
    }
};

TEST_F(CurveSamplesTest, EightSamplesDrawEightChordsAndQuietModeFour) {
    Arch();
    ASSERT_GT(Bulge(0.0f, 0.25f), 4.0f);
    Draw();
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(ChordDrawn(i / 8.0f, (i + 1) / 8.0f)) << i;
    EXPECT_FALSE(ChordDrawn(0.0f, 0.25f));
    Clear();
    gQuietDraw = 1;
    Draw();
    gQuietDraw = 0;
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(ChordDrawn(i / 4.0f, (i + 1) / 4.0f)) << i;
    // The curve's point at an eighth is no longer reached.
    EXPECT_FALSE(Drawn(On(0.125f).first, On(0.125f).second));
}

TEST_F(CurveSamplesTest, OneSampleIsStillOneChordInQuietMode) {
    Arch();
    Set(s, DS_CURVE_SAMPLES, 1);
    gQuietDraw = 1;
    Draw();
    gQuietDraw = 0;
    EXPECT_TRUE(ChordDrawn(0.0f, 1.0f));
}

TEST_F(PipelineTest, FenceGateSpanIsThreePixelsWide) {
    ObjectRecord* f = Make(OBJ_FENCE, {{-150, 0}, {-50, 0}, {50, 0}}, first);
    f->firstVertex->next->kind = VERTEX_GATE;
    Draw();
    // Rows -1, 0 and 1 of the screen (model -2 rounds to -1).
    EXPECT_EQ(At(0, -2), foreground);
    EXPECT_EQ(At(0, 0), foreground);
    EXPECT_EQ(At(0, 1), foreground);
    EXPECT_EQ(At(0, 2), background);
    EXPECT_EQ(At(-100, 1), background);  // a dotted span of one pixel
    EXPECT_EQ(At(-100, -2), background);
    int dots = 0;
    for (int x = -140; x < -60; ++x) dots += At(float(x), 0) == foreground;
    EXPECT_GT(dots, 25);
    EXPECT_LT(dots, 55);
}

TEST_F(PipelineTest, AWallDraggedWithARecordShowsItsOutlineAndItsOpenings) {
    ObjectRecord* wall = MakeWall({{-150, 0}, {150, 0}}, first);
    scene::Opening desc;
    desc.kind = OBJ_WINDOW;
    desc.centerFromA = 150.0f;
    desc.width = 60.0f;
    scene::AddOpening(wall, desc);
    scene::SelectWhole(wall);
    DragTransform drag{};
    drag.current[2] = 40.0f;  // moved 40 toward +depth
    RECT r{-kOriginX, -kOriginY, kOriginX, kOriginY};
    DrawDesign(dc, first, &r, DRAW_ALL | DRAW_XOR | DRAW_MOVE, &drag);
    // The wall's own line, moved, inverted: no filled solid.
    EXPECT_NE(At(-100, 40), background);
    EXPECT_EQ(At(-100, 44), background);
    EXPECT_EQ(At(-100, 0), background);
    // Its window is drawn as its child, where the model has it.
    EXPECT_NE(At(0, 0), background);
}

// ESCAPE between objects: a long first floor of short lines under a working
// second floor.
class EscapeTest : public PipelineTest {
protected:
    void SetUp() override {
        PipelineTest::SetUp();
        doc->workingLayer = second;
        for (int i = 0; i < 60; ++i) {
            const float x = -295.0f + float(i) * 10.0f;
            Make(OBJ_LINE, {{x, -100}, {x, -60}}, first);
        }
        Make(OBJ_LINE, {{-200, 100}, {200, 100}}, second);
        Make(OBJ_LINE, {{-200, 120}, {200, 120}}, second);
    }
    int LinesDrawn() {
        int n = 0;
        for (int i = 0; i < 60; ++i) n += At(-295.0f + float(i) * 10.0f, -80) != background;
        return n;
    }
};

TEST_F(EscapeTest, AKeyPressedBeforeTheRedrawDoesNotStopIt) {
    session->KeyDown(VK_ESCAPE);
    session->KeyUp(VK_ESCAPE);
    session->Run();
    Draw();
    EXPECT_EQ(LinesDrawn(), 60);
}

TEST_F(EscapeTest, AKeyHeldFromBeforeTheRedrawDoesNotStopItUntilPressedAgain) {
    // The key that closed a dialog is still down when the plan redraws.
    session->KeyDown(VK_ESCAPE);
    session->Run();
    Draw();
    EXPECT_EQ(LinesDrawn(), 60);
    EXPECT_EQ(At(150, 100), foreground);
    EXPECT_EQ(At(150, 120), foreground);
    // Let go and pressed again during the next redraw (the poll before object
    // 16 takes the release, the one before object 32 the press), it stops it.
    for (int i = 0; i < 2; ++i) session->Move(600, 10 + i);
    session->KeyUp(VK_ESCAPE);
    session->KeyDown(VK_ESCAPE);
    Clear();
    Draw();
    session->KeyUp(VK_ESCAPE);
    session->Run();
    EXPECT_EQ(LinesDrawn(), 32);
}

TEST_F(EscapeTest, EscapeStopsAFloorBetweenObjectsAndTheWorkingFloorIsStillDrawn) {
    // Each poll of the keyboard takes one scripted event. A floor is polled
    // before its first object and before every 16th: the redraw's first poll
    // and the polls before objects 0 and 16 take the moves, the poll before
    // object 32 the key.
    for (int i = 0; i < 3; ++i) session->Move(600, 10 + i);
    session->KeyDown(VK_ESCAPE);
    session->KeyUp(VK_ESCAPE);
    Draw();
    EXPECT_EQ(LinesDrawn(), 32);
    for (int i = 0; i < 32; ++i) EXPECT_NE(At(-295.0f + float(i) * 10.0f, -80), background);
    // The key was let go: the working floor is drawn whole.
    EXPECT_EQ(At(150, 100), foreground);
    EXPECT_EQ(At(150, 120), foreground);
}

TEST_F(EscapeTest, AHeldKeyStopsTheWorkingFloorAtOnceToo) {
    // The first poll and the one before object 0 take the moves, the one
    // before object 16 the key.
    for (int i = 0; i < 2; ++i) session->Move(600, 10 + i);
    session->KeyDown(VK_ESCAPE);
    Draw();
    session->KeyUp(VK_ESCAPE);
    session->Run();
    EXPECT_EQ(LinesDrawn(), 16);
    EXPECT_EQ(At(150, 100), background);
    EXPECT_EQ(At(150, 120), background);
}

TEST_F(EscapeTest, APreviewIsNotStoppedByEscape) {
    session->KeyDown(VK_ESCAPE);
    session->Run();
    DragTransform drag{};
    RECT r{-kOriginX, -kOriginY, kOriginX, kOriginY};
    DrawDesign(dc, first, &r, DRAW_ALL | DRAW_MOVE, &drag);
    session->KeyUp(VK_ESCAPE);
    session->Run();
    EXPECT_EQ(LinesDrawn(), 60);
}

TEST_F(PipelineTest, ShouldDrawObjectFollowsTheFilterBits) {
    ObjectRecord* o = Make(OBJ_LINE, {{0, 0}, {10, 0}}, first);
    EXPECT_FALSE(ShouldDrawObject(nullptr, DRAW_ALL));
    EXPECT_TRUE(ShouldDrawObject(o, DRAW_ALL));
    EXPECT_FALSE(ShouldDrawObject(o, DRAW_SELECTED));
    EXPECT_FALSE(ShouldDrawObject(o, DRAW_XOR));
    o->firstVertex->selected = 1;
    EXPECT_TRUE(ShouldDrawObject(o, DRAW_SELECTED));
}

TEST_F(PipelineTest, InvalidatePlanMarksARedrawPending) {
    gPlanRedrawPending = 0;
    InvalidatePlan();
    EXPECT_EQ(gPlanRedrawPending, 1);
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));
    EXPECT_EQ(update.right - update.left, kWidth);
    gPlanWindow = nullptr;
    gPlanRedrawPending = 0;
    InvalidatePlan();
    EXPECT_EQ(gPlanRedrawPending, 0);
}

}  // namespace
