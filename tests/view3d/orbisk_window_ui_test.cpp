// The Orbisk window in the real program: its layout and bottom controls, the
// limits of walk speed and field of view, the direction presses, hover texts,
// the right press in the view, closing and showing it again, and OpenGL
// opened at the window's first show or render, not at start-up.
#include <algorithm>

#include "frame_shared/frame_state.h"
#include "frame_shared/status_bar.h"
#include "model/model.h"
#include "resources/command_ids.h"
#include "tests/view3d/orbisk_fixture.h"
#include "view3d/view3d_internal.h"

namespace {

class OrbiskWindow : public OrbiskUi {
protected:
    void SetUp() override {
        OrbiskUi::SetUp();
        if (HasFatalFailure()) return;
        Show3D();
    }
    RECT Area(int i) const {
        RECT client, r;
        GetClientRect(gOrbiskWindow, &client);
        GetOrbiskArea(client, i, &r);
        return r;
    }
    POINT AreaPoint(int i) const {
        const RECT r = Area(i);
        return ScreenOfClient(gOrbiskWindow, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Hovers over an area as a user would: the first move over it only notes
    // the window, the next one shows it in full.
    void Hover(int i) {
        POINT p = AreaPoint(i);
        S().Move(p.x, p.y);
        S().Move(p.x + 1, p.y);
        S().Run();
    }
    void Press(int i) {
        POINT p = AreaPoint(i);
        S().Pause(1000);
        S().Click(p.x, p.y);
        S().Run();
    }
    int16_t Speed() const { return Get(Settings(), DS_WALK_SPEED); }
    void SetSpeed(int16_t speed) {
        Do([speed] { Set(gCurrentDocument->settings, DS_WALK_SPEED, speed); });
    }
    // The edge lines of an area, as the window shows them.
    COLORREF TopLeft(int i) const {
        const RECT r = Area(i);
        return ClientPixel(gOrbiskWindow, r.left, r.top);
    }
    std::vector<uint16_t> Sent() const {
        std::vector<uint16_t> ids;
        for (auto [id, lParam] : commands_) ids.push_back(id);
        return ids;
    }
    static bool Has(const std::vector<uint16_t>& ids, uint16_t id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
};

TEST_F(OrbiskWindow, TheViewAndThePanesFillTheWindowAboveTheBottomControls) {
    RECT client, view;
    GetClientRect(gOrbiskWindow, &client);
    GetWindowRect(gRenderWindow, &view);
    MapWindowPoints(nullptr, gOrbiskWindow, reinterpret_cast<POINT*>(&view), 2);
    EXPECT_EQ(view.left, 0);
    EXPECT_EQ(view.top, 28);
    EXPECT_EQ(view.right, client.right);
    EXPECT_EQ(view.bottom, client.bottom - 23);
    for (HWND pane : {gWalkToolWindow, gSurfaceToolWindow, gRenderToolWindow}) {
        ASSERT_NE(pane, nullptr);
        EXPECT_TRUE(IsWindowVisible(pane));
        EXPECT_EQ(GetParent(pane), gOrbiskWindow);
    }
    // The compass's middle is blue.
    const RECT left = Area(4);
    EXPECT_EQ(ClientPixel(gOrbiskWindow, left.right + 4, left.top + 4), RGB(0, 0, 255));
    Shot3D("orbisk_window");
}

TEST_F(OrbiskWindow, TheSpeedStopsAtSixAndTen) {
    SetSpeed(6);
    Repaint();
    const COLORREF before = TopLeft(0);
    Press(0);
    EXPECT_EQ(Speed(), 6);
    EXPECT_EQ(TopLeft(0), before);  // no sunken edge, no raised one
    Hover(0);
    EXPECT_EQ(TopLeft(0), before);  // nothing to raise at the limit
    Hover(1);
    EXPECT_EQ(TopLeft(1), GetSysColor(COLOR_BTNHIGHLIGHT));
    SetSpeed(10);
    Press(1);
    EXPECT_EQ(Speed(), 10);
    Press(0);
    EXPECT_EQ(Speed(), 9);
    // After a press that can be repeated the area is drawn raised again.
    EXPECT_EQ(TopLeft(0), GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST_F(OrbiskWindow, TheSkyStopsFollowingAtTheTopSpeed) {
    SetSpeed(9);
    Press(1);
    EXPECT_EQ(Speed(), 10);
    EXPECT_EQ(gSkyFollowsView, 0);
    Press(0);
    EXPECT_EQ(Speed(), 9);
    EXPECT_EQ(gSkyFollowsView, 1);
    Press(0);
    EXPECT_EQ(gSkyFollowsView, 1);
}

TEST_F(OrbiskWindow, TheFieldOfViewStepsWithinItsFiveChoices) {
    ASSERT_EQ(gFieldOfViewCommand, 5318u);
    Press(3);
    EXPECT_EQ(gFieldOfViewCommand, 5319u);
    EXPECT_TRUE(Has(Sent(), 5319));
    EXPECT_EQ(gWalkFieldOfView, 50.0f);
    EXPECT_EQ(gFlyFieldOfView, 43.0f);
    Press(3);
    commands_.clear();
    Press(3);  // at 5320 the wider press sends nothing
    EXPECT_EQ(gFieldOfViewCommand, 5320u);
    EXPECT_TRUE(Sent().empty());
    Do([] { SendFrameCommand(5316); });
    commands_.clear();
    Press(2);
    EXPECT_EQ(gFieldOfViewCommand, 5316u);
    EXPECT_TRUE(Sent().empty());
    // The field of view is the process's, not the program run's: the tests
    // after this one in the same process start at the default again.
    Do([] { SendFrameCommand(5318); });
}

TEST_F(OrbiskWindow, TheDirectionPressesSendTheCameraPresets) {
    const std::pair<int, uint16_t> cases[] = {
        {4, CMD_CAMERA_LEFT}, {5, CMD_CAMERA_RIGHT}, {6, CMD_CAMERA_BACK}, {7, CMD_CAMERA_FRONT}};
    float lot[4];
    GetLotRect(Settings(), lot);
    for (auto [area, id] : cases) {
        commands_.clear();
        Press(area);
        EXPECT_TRUE(Has(Sent(), id)) << area;
    }
    // The last one, from the bottom edge: heading 0 at the lot's front.
    EXPECT_EQ(Get(Settings(), DS_WALK_HEADING), 0.0f);
    EXPECT_EQ(Get(Settings(), DS_WALK_DEPTH), lot[2] - 125.0f);
}

TEST_F(OrbiskWindow, HoverTextsReachTheStatusBar) {
    const std::pair<int, const char*> cases[] = {
        {0,
         "Slow the walk-through and fly-around speed, and improve the rendering quality in the "
         "Orbisk window"},
        {3, "Widen the walk-through and fly-around field of view in the Orbisk window"},
        {4, "Set the viewpoint direction from the left-edge of the lot"},
        {7, "Set the viewpoint direction from the bottom-edge of the lot"},
    };
    for (auto [area, text] : cases) {
        Hover(area);
        EXPECT_STREQ(gStatusHintText, text);
        EXPECT_TRUE(StatusShows(text)) << text;
    }
}

TEST_F(OrbiskWindow, ARightPressInTheViewTogglesTheSteppingDirectionFirst) {
    const RECT view = ViewRect();
    const POINT p = ViewScreen(view.right / 2, view.bottom / 2);
    Do([] { gStepUpward = 1; });
    S().Pause(1000);
    S().Press(p.x, p.y, 1);
    ASSERT_TRUE(S().RunUntilPolling());  // inside the navigation loop
    EXPECT_EQ(gStepUpward, 0);
    S().Release(p.x, p.y, 1);
    S().Run();
    // A press that has ended before it is handled does nothing.
    const uint8_t before = gStepUpward;
    S().Pause(1000);
    S().Press(p.x, p.y, 1);
    S().Release(p.x, p.y, 1);
    S().Run();
    EXPECT_EQ(gStepUpward, before);
}

TEST_F(OrbiskWindow, ClosingAndShowingAgainKeepsTheViewAndItsContext) {
    HWND view = gRenderWindow;
    HGLRC context = gGLContext;
    RECT w;
    GetWindowRect(gOrbiskWindow, &w);
    S().Pause(1000);
    S().Click(w.right - 10, w.top + 9);  // the caption's close box
    S().Run();
    EXPECT_FALSE(IsWindowVisible(gOrbiskWindow));
    Command(CMD_SHOW_ORBISK);
    EXPECT_TRUE(IsWindowVisible(gOrbiskWindow));
    EXPECT_EQ(gRenderWindow, view);
    EXPECT_EQ(gGLContext, context);
    EXPECT_NE(gGLContext, nullptr);
}

// OpenGL (and with it the driver's memory) waits for the first command that
// shows or renders the 3D window; the view then paints as it always does.
class FirstShow : public OrbiskUi, public ::testing::WithParamInterface<uint16_t> {};

TEST_P(FirstShow, OpensTheContextAndThePicturePaints) {
    HGLRC current = nullptr;
    Do([&] { current = wglGetCurrentContext(); });
    EXPECT_EQ(gGLContext, nullptr);
    EXPECT_EQ(current, nullptr);
    MakeRoom(-100, -100, 200);  // an edit while hidden needs no context
    EXPECT_EQ(gGLContext, nullptr);
    Command(GetParam());
    ASSERT_TRUE(IsWindowVisible(gOrbiskWindow));
    ASSERT_NE(gGLContext, nullptr);
    Do([&] { current = wglGetCurrentContext(); });
    EXPECT_EQ(current, gGLContext);
    Redraw();
    const RECT r = ViewRect();
    EXPECT_NE(ViewPixel(r.right / 2, r.bottom / 2), GetSysColor(COLOR_BTNSHADOW));
}

INSTANTIATE_TEST_SUITE_P(Commands, FirstShow,
                         ::testing::Values(CMD_SHOW_ORBISK, CMD_3D_QUARTER_VIEW, CMD_SPLIT_VIEW,
                                           CMD_3D_FULL_VIEW, CMD_RENDER_FINAL));

}  // namespace
