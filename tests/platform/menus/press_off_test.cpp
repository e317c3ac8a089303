// A press off the menus while the menu bar or a menu is in its loop: it ends
// the menu mode and reaches the window under it, once, with that window's
// coordinates and without the menu's capture, its release after it; a
// press on what opened a menu only closes it.
#include "menus_fixture.h"

using namespace menutest;

namespace {

// A child of the frame that logs its presses and releases in its own
// coordinates, as a tool button or a plan does: a press takes the mouse
// (noting whether another window held it) and the release lets it go.
std::vector<std::string> gTargetLog;
HWND gTarget = nullptr;
bool gContextMenus = false;  // a right press opens a context menu there

std::string where(UINT msg, LPARAM lParam) {
    static const char* names[] = {"move", "down", "up", "dblclk", "rdown", "rup"};
    const UINT i = msg - WM_MOUSEMOVE;
    return std::string(i < 6 ? names[i] : "?") + " " +
           std::to_string(static_cast<SHORT>(LOWORD(lParam))) + "," +
           std::to_string(static_cast<SHORT>(HIWORD(lParam)));
}

LRESULT CALLBACK TargetProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_RBUTTONDOWN:
            if (gContextMenus) {
                gTargetLog.push_back(where(msg, lParam) + " menu");
                HMENU menu = CreatePopupMenu();
                AppendMenuA(menu, MF_STRING, 1, "&Properties...");
                POINT at{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
                ClientToScreen(hwnd, &at);
                int id = TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, 0,
                                        gFrame, nullptr);
                DestroyMenu(menu);
                gTargetLog.push_back("chose " + std::to_string(id));
                return 0;
            }
            [[fallthrough]];
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            gTargetLog.push_back(where(msg, lParam) + (GetCapture() ? " held" : " free"));
            SetCapture(hwnd);
            return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            gTargetLog.push_back(where(msg, lParam) + (GetCapture() == hwnd ? " mine" : ""));
            ReleaseCapture();
            return 0;
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

class PressOffMenus : public ::testing::Test {
protected:
    void SetUp() override {
        gLog.clear();
        gTargetLog.clear();
        gContextMenus = false;
        gAccel = nullptr;
        session.Start(FrameProgram);
        ASSERT_TRUE(IsWindow(gFrame));
        session.Call([] {
            WNDCLASSA wc{};
            wc.lpfnWndProc = TargetProc;
            wc.style = CS_DBLCLKS;
            wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            wc.lpszClassName = "PressTarget";
            RegisterClassA(&wc);
            gTarget = CreateWindowExA(0, "PressTarget", "", WS_CHILD | WS_VISIBLE, 100, 120, 200,
                                      150, gFrame, nullptr, nullptr, nullptr);
        });
        session.Run();
        ASSERT_TRUE(IsWindow(gTarget));
        gLog.clear();
    }

    // A screen point of the target, from its client coordinates.
    static POINT OnTarget(int x, int y) {
        POINT p{x, y};
        ClientToScreen(gTarget, &p);
        return p;
    }
    // The Edit title is drawn selected on the bar.
    bool EditLit() {
        RECT r{};
        GetMenuItemRect(gFrame, gMenu, 1, &r);
        return session.Pixel(r.left + 1, r.top + 1) == GetSysColor(COLOR_HIGHLIGHT);
    }
    void AltWith(int vk) {
        session.KeyDown(VK_MENU);
        session.Key(vk);
        session.KeyUp(VK_MENU);
    }

    harness::Session session;
};

}  // namespace

TEST_F(PressOffMenus, APressOffTheMenusEndsTheMenuModeAndReachesTheWindowUnderIt) {
    struct Opening {
        const char* name;
        std::function<void()> open;
        int popups;  // open when the press comes
    };
    const Opening openings[] = {
        {"Alt+E, then Escape",
         [&] {
             AltWith('E');
             session.Key(VK_ESCAPE);
         },
         0},
        {"a lone Alt", [&] { session.Key(VK_MENU); }, 0},
        {"F10", [&] { session.Key(VK_F10); }, 0},
        {"Alt+E, the drop-down open", [&] { AltWith('E'); }, 1},
        {"a click on Edit",
         [&] {
             POINT e = ItemCentre(gMenu, 1);
             session.Click(e.x, e.y);
         },
         1},
        {"Alt+Space, the system menu", [&] { AltWith(VK_SPACE); }, 1},
    };
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.name);
        gLog.clear();
        gTargetLog.clear();
        o.open();
        session.Run();
        ASSERT_EQ(only("entermenuloop").size(), 1u);
        ASSERT_TRUE(only("exitmenuloop").empty());
        ASSERT_EQ(OpenPopups(), o.popups);
        POINT p = OnTarget(30, 40);
        session.Click(p.x, p.y);
        session.Run();
        EXPECT_EQ(only("exitmenuloop").size(), 1u);
        EXPECT_EQ(OpenPopups(), 0);
        EXPECT_FALSE(EditLit()) << "the title stayed lit";
        EXPECT_TRUE(only("command").empty());
        EXPECT_EQ(gTargetLog, (std::vector<std::string>{"down 30,40 free", "up 30,40 mine"}));
        EXPECT_EQ(GetCapture(), nullptr);
        // No menu mode is left behind: the next press is the window's alone.
        gTargetLog.clear();
        session.Pause(1000);  // no double click
        p = OnTarget(50, 60);
        session.Click(p.x, p.y);
        session.Run();
        EXPECT_EQ(gTargetLog, (std::vector<std::string>{"down 50,60 free", "up 50,60 mine"}));
        EXPECT_EQ(only("entermenuloop").size(), 1u);
        session.Pause(1000);
    }
}

TEST_F(PressOffMenus, APressOnTheBarInMenuModeOpensTheTitleItHits) {
    session.Key(VK_MENU);  // File selected
    session.Run();
    POINT help = ItemCentre(gMenu, 2);
    session.Click(help.x, help.y);
    session.Run();
    EXPECT_EQ(OpenPopups(), 1);
    EXPECT_EQ(only("initmenupopup"), std::vector<std::string>{"initmenupopup 2"});
    EXPECT_EQ(only("entermenuloop").size(), 1u);  // the same loop
    // A second press on the open title closes the menu and does nothing more.
    session.Click(help.x, help.y);
    session.Run();
    EXPECT_EQ(OpenPopups(), 0);
    EXPECT_EQ(only("exitmenuloop").size(), 1u);
    EXPECT_EQ(only("entermenuloop").size(), 1u);
    EXPECT_TRUE(gTargetLog.empty());
}

TEST_F(PressOffMenus, ARightPressOffAMenuReachesTheWindowAsARightPress) {
    AltWith('E');
    session.Run();
    POINT p = OnTarget(70, 20);
    session.Click(p.x, p.y, 1);
    session.Run();
    EXPECT_EQ(OpenPopups(), 0);
    EXPECT_EQ(gTargetLog, (std::vector<std::string>{"rdown 70,20 free", "rup 70,20 mine"}));
}

// A context menu (TrackPopupMenu) closed by a press elsewhere: the press
// goes on too, a left one to the window, a right one to open the next menu.
TEST_F(PressOffMenus, APressOffAContextMenuGoesOnToTheWindowUnderIt) {
    gContextMenus = true;
    POINT a = OnTarget(20, 20), b = OnTarget(150, 120), c = OnTarget(60, 100);
    session.Click(a.x, a.y, 1);
    session.Click(b.x, b.y, 1);
    session.Click(c.x, c.y);
    session.Run();
    EXPECT_EQ(gTargetLog,
              (std::vector<std::string>{"rdown 20,20 menu", "chose 0", "rdown 150,120 menu",
                                        "chose 0", "down 60,100 free", "up 60,100 mine"}));
    EXPECT_EQ(OpenPopups(), 0);
}

TEST_F(PressOffMenus, APressOnTheCaptionIconOnlyClosesItsSystemMenu) {
    session.Click(10, 12);  // the icon opens the system menu
    session.Run();
    ASSERT_EQ(OpenPopups(), 1);
    session.Pause(1000);
    session.Click(10, 12);  // again: it closes, and does not open again
    session.Run();
    EXPECT_EQ(OpenPopups(), 0);
    EXPECT_EQ(only("initmenupopup"), std::vector<std::string>{"initmenupopup 0 sys"});
    EXPECT_TRUE(IsWindow(gFrame));
    // The caption's close box, a menu open: the press closes the window.
    AltWith('E');
    session.Run();
    RECT wr;
    GetWindowRect(gFrame, &wr);
    const int inset = GetSystemMetrics(SM_CXFRAME);
    const int x = wr.right - inset - GetSystemMetrics(SM_CXSIZE) / 2;
    const int y = wr.top + inset + GetSystemMetrics(SM_CYCAPTION) / 2;
    ASSERT_EQ(SendMessageA(gFrame, WM_NCHITTEST, 0, MAKELPARAM(x, y)), HTCLOSE);
    session.Click(x, y);
    session.Run();
    EXPECT_TRUE(session.Exited()) << "the close box's press was lost";
}

// The press is turned into a message again with the double-click state it
// found: a click on the window, a lone Alt and a second click there are the
// double click they are without the menu.
TEST_F(PressOffMenus, APressThatClosesTheMenuModeCanBeADoubleClick) {
    POINT p = OnTarget(30, 40);
    session.Click(p.x, p.y);
    session.Key(VK_MENU);
    session.Click(p.x, p.y);
    session.Run();
    EXPECT_EQ(only("exitmenuloop").size(), 1u);
    EXPECT_EQ(gTargetLog, (std::vector<std::string>{"down 30,40 free", "up 30,40 mine",
                                                    "dblclk 30,40 free", "up 30,40 mine"}));
}
