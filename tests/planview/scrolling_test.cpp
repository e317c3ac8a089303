// Scrolling, zoom and the view presets: the scroll bars, the Pan and Zoom
// tools and the zoom re-scroll keep the model point under the cursor where
// they say; each view preset is recognised and shows its elevation.
#include <cmath>

#include "model/constructors.h"
#include "model/projection.h"
#include "model/settings.h"
#include "model/units.h"
#include "planview/planview.h"
#include "planview/planview_internal.h"
#include "resources/command_ids.h"
#include "shell/shell.h"
#include "plan_fixture.h"
#include "tools/tools.h"
#include "shared/rounding.h"

namespace {

int Position(HWND bar) {
    return GetScrollPos(bar, SB_CTL);
}

POINT ClientCentre(HWND w) {
    RECT r;
    GetClientRect(w, &r);
    POINT p{r.right / 2, r.bottom / 2};
    ClientToScreen(w, &p);
    return p;
}

}  // namespace

class Scrolling : public PlanUi {
protected:
    void Scroll(UINT msg, WORD code, WORD position = 0) {
        HWND design = DesignWindow();
        Do([=] { SendMessageA(design, msg, MAKEWPARAM(code, position), 0); });
    }
};

TEST_F(Scrolling, TheBarsRangeOverTwiceTheZoomedLot) {
    int low = 0, high = 0;
    GetScrollRange(Doc()->hScrollBar, SB_CTL, &low, &high);
    RECT w;
    GetWindowRect(Plan(), &w);
    // The lot is 3600 plan points wide: twice its zoomed width, with the
    // zoomed edges rounded as the plan rounds (half up, toward zero).
    int extent = (RoundToI16(1080.0) - RoundToI16(-1080.0)) * 2;
    EXPECT_EQ(extent, 4318);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, extent - (w.right - w.left - 2));
    // The lot's centre is in the middle of the plan.
    POINT centre = ScreenOf(0, 0), middle = ClientCentre(Plan());
    EXPECT_NEAR(centre.x, middle.x, 1);
    EXPECT_NEAR(centre.y, middle.y, 1);
}

TEST_F(Scrolling, LineAndPageStepsMoveThePlanByTheirPixels) {
    HWND h = Doc()->hScrollBar, v = Doc()->vScrollBar;
    int x0 = Position(h), y0 = Position(v);
    float bx, by, x, y;
    ClientOf(0, 0, &bx, &by);
    Scroll(WM_HSCROLL, SB_LINEDOWN);
    EXPECT_EQ(Position(h), x0 + 50);
    ClientOf(0, 0, &x, &y);
    EXPECT_FLOAT_EQ(x, bx - 50);
    Scroll(WM_VSCROLL, SB_LINEUP);
    EXPECT_EQ(Position(v), y0 - 50);
    ClientOf(0, 0, &x, &y);
    EXPECT_FLOAT_EQ(y, by + 50);
    RECT client;
    GetClientRect(Plan(), &client);
    Scroll(WM_HSCROLL, SB_PAGEUP);
    EXPECT_EQ(Position(h), x0 + 50 - client.right);
    ClientOf(0, 0, &x, &y);
    EXPECT_FLOAT_EQ(x, bx - 50 + client.right);
}

TEST_F(Scrolling, TheThumbScrollsOnlyWhenReleased) {
    HWND h = Doc()->hScrollBar;
    int x0 = Position(h);
    float bx, by, x, y;
    ClientOf(0, 0, &bx, &by);
    Scroll(WM_HSCROLL, SB_THUMBTRACK, static_cast<WORD>(x0 + 300));
    EXPECT_EQ(Position(h), x0);
    ClientOf(0, 0, &x, &y);
    EXPECT_FLOAT_EQ(x, bx);
    Scroll(WM_HSCROLL, SB_THUMBPOSITION, static_cast<WORD>(x0 + 300));
    EXPECT_EQ(Position(h), x0 + 300);
    ClientOf(0, 0, &x, &y);
    EXPECT_FLOAT_EQ(x, bx - 300);
}

TEST_F(Scrolling, AZeroLineStepDoesNothingAndTheRangeClamps) {
    HWND h = Doc()->hScrollBar;
    Set(Settings(), DS_SCROLL_STEP, 0);
    int x0 = Position(h);
    Scroll(WM_HSCROLL, SB_LINEDOWN);
    EXPECT_EQ(Position(h), x0);
    int low = 0, high = 0;
    GetScrollRange(h, SB_CTL, &low, &high);
    float bx, by, x, y;
    ClientOf(0, 0, &bx, &by);
    Do([=, this] { ScrollPlan(h, Plan(), 0, 30000, 0, 1); });
    EXPECT_EQ(Position(h), high);
    ClientOf(0, 0, &x, &y);
    EXPECT_FLOAT_EQ(x, bx - (high - x0));
}

TEST_F(Scrolling, TheArrowOfTheBarScrollsByALineStep) {
    HWND h = Doc()->hScrollBar;
    int x0 = Position(h);
    RECT r;
    GetClientRect(h, &r);
    POINT arrow = ScreenOfClient(h, r.right - 4, r.bottom / 2);
    Click(arrow);
    EXPECT_EQ(Position(h), x0 + 50);
}

TEST_F(Scrolling, ThePanToolDragsThePlanWithTheMouse) {
    HWND h = Doc()->hScrollBar;
    int x0 = Position(h);
    Do([] { gCurrentTool = TOOL_PAN; });
    POINT start = ClientCentre(Plan());
    float bx, by, x, y;
    ClientOf(0, 0, &bx, &by);
    // The loop follows the mouse from where it is when the loop starts.
    S().Pause(1000);
    S().Move(start.x, start.y);
    S().Press(start.x, start.y);
    EXPECT_TRUE(S().RunUntilPolling());
    S().Move(start.x + 10, start.y);
    EXPECT_TRUE(S().RunUntilPolling());
    // While the drag runs the plan is redrawn quickly off screen: white,
    // with the grid in black lines.
    POINT corner = ScreenOfClient(Plan(), 7, 7);
    EXPECT_EQ(S().Pixel(corner.x, corner.y), RGB(255, 255, 255));
    S().Release(start.x + 10, start.y);
    S().Run();
    EXPECT_EQ(S().Pixel(corner.x, corner.y), ColorRefOf(Get(Settings(), DS_BACKGROUND_COLOR)));
    EXPECT_EQ(Position(h), x0 - 10);
    ClientOf(0, 0, &x, &y);
    EXPECT_FLOAT_EQ(x, bx + 10);
    EXPECT_FLOAT_EQ(y, by);
    EXPECT_EQ(gCurrentTool, TOOL_PAN);  // the Pan tool stays
}

TEST_F(Scrolling, TheZoomToolBringsThePressToTheMiddle) {
    Do([] { gCurrentTool = TOOL_ZOOM; });
    MarkModified(false);
    POINT middle = ClientCentre(Plan());
    POINT press{middle.x + 120, middle.y - 80};
    float mx = 0, mz = 0;
    ModelOf(press, &mx, &mz);
    Click(press);
    POINT now = ScreenOf(mx, mz);
    EXPECT_NEAR(now.x, middle.x, 1);
    EXPECT_NEAR(now.y, middle.y, 1);
    EXPECT_TRUE(Get(Settings(), DS_MODIFIED));
}

TEST_F(Scrolling, ZoomAtAPointCentresItUnderTheNewZoom) {
    Do([this] {
        Set(Settings(), DS_ZOOM, 1.0f);
        ZoomAtPoint(Settings(), 400, 300, 1);
    });
    POINT p = ScreenOf(400, 300), middle = ClientCentre(Plan());
    EXPECT_NEAR(p.x, middle.x, 1);
    EXPECT_NEAR(p.y, middle.y, 1);
    // Far outside the lot the origin stops at the zoomed lot's edge.
    Do([this] { ScrollToPoint(Plan(), Settings(), 90000, 0, 0); });
    EXPECT_EQ(PlanOrigin().x, 1800);
}

TEST_F(Scrolling, AWindowWiderThanTwiceTheLotShowsTheOriginInTheMiddle) {
    Do([this] {
        Set(Settings(), DS_ZOOM, 0.1f);
        UpdateScrollBars(Doc()->hScrollBar, Doc()->vScrollBar);
    });
    int low = 0, high = 0;
    GetScrollRange(Doc()->hScrollBar, SB_CTL, &low, &high);
    EXPECT_EQ(high, 0);
    RECT w;
    GetWindowRect(Plan(), &w);
    EXPECT_EQ(PlanOrigin().x, -((w.right - w.left) / 2));
}

TEST_F(Scrolling, TextWindowsAreOnOnlyAtAZoomOfAboutOne) {
    HWND edit = nullptr;
    Do([&] {
        edit = CreateTextEdit(WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 0, 100, 30, Plan());
        SetWindowTextA(edit, "Herbs");
        RECT r{0, 0, 100, 30};
        CreateTextObject(&r, edit, Floor());
        gCurrentTool = TOOL_TEXT;
        Set(Settings(), DS_ZOOM, 2.0f);
        ZoomAtPoint(Settings(), 0, 0, 0);
    });
    EXPECT_FALSE(IsWindowEnabled(edit));
    Do([&] {
        Set(Settings(), DS_ZOOM, 1.0f);
        ZoomAtPoint(Settings(), 0, 0, 0);
    });
    EXPECT_TRUE(IsWindowEnabled(edit));
    Do([&] {
        gCurrentTool = TOOL_POINTER;
        Set(Settings(), DS_ZOOM, 2.0f);
        ZoomAtPoint(Settings(), 0, 0, 0);
        Set(Settings(), DS_ZOOM, 1.0f);
        ZoomAtPoint(Settings(), 0, 0, 0);
    });
    EXPECT_FALSE(IsWindowEnabled(edit));
}

// ---- Views ---------------------------------------------------------------------

struct ViewCase {
    float tilt, turn;
    uint32_t command;
    int dx;  // where a point 300 right of the lot's centre and 200 to its back shows, in pixels
};

void PrintTo(const ViewCase& v, std::ostream* os) {
    *os << "view " << v.command;
}

class Views : public PlanUi, public ::testing::WithParamInterface<ViewCase> {};

// The walk-through camera stands 300 plan points right of the lot's centre
// and 200 toward its back (depth -200); each elevation shows it on the
// ground line where that side's view puts it: x in the front view, mirrored
// in the back view, the depth in the side views.
TEST_P(Views, EachPresetIsRecognisedAndShowsItsElevation) {
    const ViewCase& v = GetParam();
    Set(Settings(), DS_WALK_X, 300.0f);
    Set(Settings(), DS_WALK_DEPTH, -200.0f);
    Set(Settings(), DS_ELEVATION_GUIDE_ON, 0);  // neither grid nor lot outline
    Do([&] {
        gViewTiltAngle = v.tilt;
        gViewTurnAngle = v.turn;
        ResetPlanView();
        UpdateWindow(Plan());
    });
    EXPECT_EQ(GetCurrentViewCommand(), v.command);
    // The working floor's middle is at the view's vertical origin.
    EXPECT_FLOAT_EQ(gViewOriginY, -InchesToPoints(96.0f, Settings()) / 2);
    float cx, cy;
    ClientOf(0, 0, &cx, &cy);
    int x = static_cast<int>(cx) + v.dx, y = static_cast<int>(cy);
    COLORREF background = ColorRefOf(Get(Settings(), DS_BACKGROUND_COLOR));
    EXPECT_EQ(ClientPixel(Plan(), x, y), ~background & 0xFFFFFF);  // the marker inverts
    EXPECT_EQ(ClientPixel(Plan(), x - 40, y), background);
    EXPECT_EQ(ClientPixel(Plan(), x + 40, y), background);
    Shot("view_" + std::to_string(v.command));
}

INSTANTIATE_TEST_SUITE_P(PlanUi, Views,
                         ::testing::Values(ViewCase{0, 270, 5151, -120}, ViewCase{0, 90, 5152, 120},
                                           ViewCase{0, 0, 5153, 180},
                                           ViewCase{0, 180, 5154, -180}));

TEST_F(PlanUi, TheTopViewAndOtherViewsAreToldApart) {
    EXPECT_EQ(GetCurrentViewCommand(), 5149u);
    Do([] { gViewTiltAngle = 45.0f; });
    EXPECT_EQ(GetCurrentViewCommand(), 5162u);
    Do([] {
        gScaledView = 1;
        gViewScale = 6.0f;
    });
    EXPECT_EQ(GetCurrentViewCommand(), 5155u);
    uint8_t changed = 0;
    Do([&] { SetTopView(&changed); });
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(GetCurrentViewCommand(), 5149u);
    Do([&] { SetTopView(&changed); });
    EXPECT_EQ(changed, 0);
}

TEST_F(PlanUi, AnInactiveDesignPaintsFromAboveAndLeavesTheActiveView) {
    HWND firstPlan = Plan();
    COLORREF background = ColorRefOf(Get(Settings(), DS_BACKGROUND_COLOR));
    Command(CMD_NEW);
    Do([firstPlan] {
        SendMessageA(gClientWindow, WM_MDIRESTORE, (WPARAM)GetParent(gPlanWindow), 0);
        SendMessageA(gClientWindow, WM_MDITILE, MDITILE_VERTICAL, 0);
        gViewTiltAngle = 0.0f;
        InvalidateRect(firstPlan, nullptr, TRUE);
        UpdateWindow(firstPlan);
    });
    EXPECT_EQ(gViewTiltAngle, 0.0f);
    EXPECT_EQ(GetCurrentViewCommand(), 5153u);
    // Seen from above the inactive plan shows the lot's background, where an
    // elevation view would shade it.
    RECT r;
    GetClientRect(firstPlan, &r);
    EXPECT_EQ(ClientPixel(firstPlan, r.right / 2 + 5, r.bottom / 2 + 5), background);
}
