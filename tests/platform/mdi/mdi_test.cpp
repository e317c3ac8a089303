// MDI: a frame with a client and document windows, driven through the
// public calls and input in the headless harness.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plat/harness.h"
#include "windows.h"

namespace {

// Both window procedures append here. Tests clear it just before the step they check, so that
// messages from creating the windows do not count.
std::vector<std::string> gMdiLog;
// Set by the frame's WM_CREATE, so it is valid once CreateWindowExA for the frame has returned.
// Messages that reach the frame earlier still pass null to DefFrameProcA.
HWND gClient = nullptr;
// Filled by buildBar, which must run before the frame is created, as the frame's WM_CREATE hands
// this menu to the client.
HMENU gWindowMenu = nullptr;
// The id of the first child; further ones count up from here. The menu's own ids, 100 to 106 and
// 5257, lie below it and cannot be mistaken for a child.
constexpr UINT kFirstChild = 25000;

// A null handle gives "0", so an activation with no successor is logged as "A->0".
std::string nameOf(HWND h) {
    if (!h) return "0";
    char buf[64] = {};
    GetWindowTextA(h, buf, sizeof(buf));
    return buf;
}

LRESULT CALLBACK DocProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // These two go straight to the default: nameOf below asks the window for its text, which sends
    // them to this same procedure, and naming the window here again would recurse without end.
    if (msg == WM_GETTEXT || msg == WM_GETTEXTLENGTH)
        return DefMDIChildProcA(hwnd, msg, wParam, lParam);
    std::string me = nameOf(hwnd);
    switch (msg) {
        // The child losing the activation and the one gaining it both get this message with the
        // same two handles, so both log the same pair. The break leads on to DefMDIChildProcA,
        // which still has to do its part.
        case WM_MDIACTIVATE:
            gMdiLog.push_back(me + ": mdiactivate " + nameOf(reinterpret_cast<HWND>(wParam)) +
                              "->" + nameOf(reinterpret_cast<HWND>(lParam)));
            break;
        case WM_NCACTIVATE: gMdiLog.push_back(me + ": ncactivate " + std::to_string(wParam)); break;
        case WM_CHILDACTIVATE: gMdiLog.push_back(me + ": childactivate"); break;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            RECT r;
            GetClientRect(hwnd, &r);
            FillRect(hdc, &r, GetSysColorBrush(COLOR_WINDOW));
            DrawTextA(hdc, me.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            EndPaint(hwnd, &ps);
            return 0;
        }
        default: break;
    }
    return DefMDIChildProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK MdiFrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE: {
            CLIENTCREATESTRUCT ccs{gWindowMenu, kFirstChild};
            // Created with no size: the frame's WM_SIZE passes through DefFrameProcA, which fits
            // the client into the frame.
            gClient = CreateWindowExA(0, "MDICLIENT", nullptr,
                                      WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0,
                                      0, 0, 0, hwnd, reinterpret_cast<HMENU>(1), nullptr, &ccs);
            return 0;
        }
        // Logged and then passed on, because DefFrameProcA is what turns a child's id into an
        // activation.
        case WM_COMMAND:
            gMdiLog.push_back("frame: command " + std::to_string(LOWORD(wParam)));
            break;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: break;
    }
    return DefFrameProcA(hwnd, gClient, msg, wParam, lParam);
}

// The seven items of the program's bar, the Window menu sixth.
HMENU buildBar() {
    HMENU bar = CreateMenu();
    const char* titles[] = {"&File", "&Edit", "&Design", "&Options", "&View", "&Window", "&Help"};
    for (int i = 0; i < 7; ++i) {
        HMENU pop = CreatePopupMenu();
        AppendMenuA(pop, MF_STRING, 100 + i, "&Item");
        // Index 5 is "&Window". It gets a second item, so the list of children has to be added
        // after items that are already there.
        if (i == 5) {
            AppendMenuA(pop, MF_STRING, 5257, "Plan Full &View");
            gWindowMenu = pop;
        }
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(pop), titles[i]);
    }
    return bar;
}

// Gives each test a frame with the seven-item bar, an empty MDI client and a harness session. The
// helpers talk to the client through the public messages only, so the tests see what a program
// would see.
class Mdi : public ::testing::Test {
protected:
    // The order matters: both classes first, then the bar, which sets gWindowMenu, then the frame,
    // whose WM_CREATE makes the client from it. Registering a class name that is already taken
    // fails, so the classes of one test must not outlive it in the same process.
    void SetUp() override {
        gMdiLog.clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = MdiFrameProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = "MdiFrame";
        ASSERT_TRUE(RegisterClassA(&wc));
        wc.lpfnWndProc = DocProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "Doc";
        ASSERT_TRUE(RegisterClassA(&wc));
        bar = buildBar();
        frame = CreateWindowExA(0, "MdiFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800,
                                600, nullptr, bar, nullptr, nullptr);
        ASSERT_TRUE(IsWindow(gClient));
        session.Run();
        // Counted while there are no children, so every item from this position on belongs to the
        // client's list.
        baseWindowItems = GetMenuItemCount(gWindowMenu);
    }

    HWND create(const char* title, DWORD style = 0) {
        // The struct can live on the stack because SendMessageA returns only after the child has
        // been made. The size is 300 by 200 at a default position.
        MDICREATESTRUCTA mcs{"Doc", title, nullptr, CW_USEDEFAULT, CW_USEDEFAULT, 300,
                             200,   style, 0};
        return reinterpret_cast<HWND>(
            SendMessageA(gClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    }

    HWND active(BOOL* maximized = nullptr) {
        // The client returns the active child, or null if there is none, and writes the maximised
        // state through the pointer when one is given.
        return reinterpret_cast<HWND>(
            SendMessageA(gClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
    }

    // Gives only what the client added: a separator reads as an empty string, and a checked item
    // gets " *" at its end. With A and B open and B active the result is "", "&1 A", "&2 B *".
    std::vector<std::string> windowList() {
        std::vector<std::string> out;
        for (int i = baseWindowItems; i < GetMenuItemCount(gWindowMenu); ++i) {
            char buf[64] = {};
            GetMenuStringA(gWindowMenu, static_cast<UINT>(i), buf, sizeof(buf), MF_BYPOSITION);
            bool checked =
                GetMenuState(gWindowMenu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED;
            out.push_back(std::string(buf) + (checked ? " *" : ""));
        }
        return out;
    }

    harness::Session session;
    HWND frame = nullptr;
    HMENU bar = nullptr;
    int baseWindowItems = 0;
};

}  // namespace

TEST_F(Mdi, ChildrenActivateInPairsAndTheWindowMenuListsThem) {
    HWND a = create("A");
    ASSERT_TRUE(IsWindow(a));
    EXPECT_EQ(active(), a);
    gMdiLog.clear();
    HWND b = create("B");
    ASSERT_TRUE(IsWindow(b));
    EXPECT_EQ(active(), b);
    // The order is part of the check: A is told that it loses the activation before B hears
    // anything.
    std::vector<std::string> want{"A: ncactivate 0", "A: mdiactivate A->B", "B: childactivate",
                                  "B: ncactivate 1", "B: mdiactivate A->B"};
    EXPECT_EQ(gMdiLog, want);
    EXPECT_TRUE(GetFocus() == b || IsChild(b, GetFocus()));
    EXPECT_EQ(windowList(), (std::vector<std::string>{"", "&1 A", "&2 B *"}));
    // The position after baseWindowItems, since the separator takes that one.
    EXPECT_EQ(GetMenuItemID(gWindowMenu, baseWindowItems + 1), kFirstChild);

    // The Window menu's item activates its window through DefFrameProc.
    gMdiLog.clear();
    SendMessageA(frame, WM_COMMAND, kFirstChild, 0);
    EXPECT_EQ(active(), a);
    ASSERT_GE(gMdiLog.size(), 2u);
    // Entry 0 is the frame's own "command 25000", logged before DefFrameProcA acts on it; B's
    // deactivation comes next.
    EXPECT_EQ(gMdiLog[1], "B: ncactivate 0");
    EXPECT_EQ(windowList(), (std::vector<std::string>{"", "&1 A *", "&2 B"}));
}

TEST_F(Mdi, AMaximisedChildAddsItsSystemMenuToTheBarAndItsTitleToTheFrame) {
    HWND a = create("A");
    HWND b = create("B");
    ASSERT_EQ(GetMenuItemCount(bar), 7);
    SendMessageA(gClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(b), 0);
    EXPECT_TRUE(IsZoomed(b));
    EXPECT_EQ(GetMenuItemCount(bar), 8);
    // The added item opens the child's real system menu, not a copy, so the handles are equal.
    EXPECT_EQ(GetSubMenu(bar, 0), GetSystemMenu(b, FALSE));
    EXPECT_EQ(GetSubMenu(bar, 6), gWindowMenu);  // the Window menu moved one place on
    EXPECT_EQ(nameOf(frame), "Frame - [B]");
    BOOL max = FALSE;
    EXPECT_EQ(active(&max), b);
    EXPECT_TRUE(max);
    // The child's client fills the MDI client; its caption is out of sight.
    RECT cc, bc;
    GetClientRect(gClient, &cc);
    GetClientRect(b, &bc);
    EXPECT_EQ(bc.right, cc.right);
    EXPECT_EQ(bc.bottom, cc.bottom);
    // Lets the pending painting happen before the picture is saved.
    session.Run();
    session.SavePng(std::string(VDECK_SCREENSHOT_DIR) + "/mdi_maximized.png");

    // Activating another child hands the maximised state on.
    SendMessageA(gClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_TRUE(IsZoomed(a));
    EXPECT_FALSE(IsZoomed(b));
    EXPECT_EQ(GetMenuItemCount(bar), 8);
    EXPECT_EQ(GetSubMenu(bar, 0), GetSystemMenu(a, FALSE));
    EXPECT_EQ(nameOf(frame), "Frame - [A]");

    // Restoring undoes all three effects: the zoomed state, the extra bar item and the title in
    // the frame's caption.
    SendMessageA(gClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_FALSE(IsZoomed(a));
    EXPECT_EQ(GetMenuItemCount(bar), 7);
    EXPECT_EQ(nameOf(frame), "Frame");
}

TEST_F(Mdi, DestroyingChildrenActivatesTheNextAndEmptiesTheList) {
    HWND a = create("A");
    HWND b = create("B");
    SendMessageA(gClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(b), 0);
    gMdiLog.clear();
    SendMessageA(gClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(b), 0);
    EXPECT_FALSE(IsWindow(b));
    EXPECT_EQ(active(), a);
    EXPECT_TRUE(IsZoomed(a));  // the next child keeps the maximised view
    EXPECT_EQ(GetMenuItemCount(bar), 8);
    EXPECT_EQ(GetSubMenu(bar, 0), GetSystemMenu(a, FALSE));
    // Looks only for the two entries, wherever they are, since handing on the maximised state may
    // log more around them.
    EXPECT_NE(std::find(gMdiLog.begin(), gMdiLog.end(), "B: mdiactivate B->A"), gMdiLog.end());
    EXPECT_NE(std::find(gMdiLog.begin(), gMdiLog.end(), "A: mdiactivate B->A"), gMdiLog.end());
    EXPECT_EQ(windowList(), (std::vector<std::string>{"", "&1 A *"}));
    EXPECT_EQ(GetDlgCtrlID(a), static_cast<int>(kFirstChild));

    gMdiLog.clear();
    SendMessageA(gClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_FALSE(IsWindow(a));
    EXPECT_EQ(active(), nullptr);
    EXPECT_EQ(GetMenuItemCount(bar), 7);
    EXPECT_EQ(nameOf(frame), "Frame");
    // The separator goes with the last child, so nothing at all is left after the program's own
    // items.
    EXPECT_TRUE(windowList().empty());
    EXPECT_EQ(gMdiLog, (std::vector<std::string>{"A: ncactivate 0", "A: mdiactivate A->0"}));
    session.Run();  // the frame's bar repaints without the buttons
}

TEST_F(Mdi, IdsCloseUpWhenAChildInTheMiddleGoes) {
    HWND a = create("A");
    HWND b = create("B");
    HWND c = create("C");
    DestroyWindow(a);  // not through the client: it notices all the same
    // A, B and C had 25000, 25001 and 25002. With A gone, C has 25000 and B keeps 25001: there is
    // no gap, but the ids no longer follow the order of creation.
    EXPECT_EQ(GetDlgCtrlID(c), static_cast<int>(kFirstChild));
    EXPECT_EQ(GetDlgCtrlID(b), static_cast<int>(kFirstChild + 1));
    EXPECT_EQ(windowList(), (std::vector<std::string>{"", "&1 C *", "&2 B"}));
}

TEST_F(Mdi, TheActiveChildIsListedEvenPastTheNinth) {
    std::vector<HWND> docs;
    for (int i = 1; i <= 10; ++i) docs.push_back(create(('D' + std::to_string(i)).c_str()));
    std::vector<std::string> list = windowList();
    // A separator, nine numbered children and the "&More Windows..." item make eleven, although
    // ten children exist.
    ASSERT_EQ(list.size(), 11u);
    // The tenth, active window takes the ninth place; the ninth moves out.
    EXPECT_EQ(list[9], "&9 D10 *");
    EXPECT_EQ(list[10], "&More Windows...");
    // D10 and D9 have traded ids: 25008 belongs to the active D10 and 25009 to D9. The ids
    // therefore follow the places in the list, and a child's id can change when it is activated.
    EXPECT_EQ(GetDlgCtrlID(docs[9]), static_cast<int>(kFirstChild + 8));
    EXPECT_EQ(GetDlgCtrlID(docs[8]), static_cast<int>(kFirstChild + 9));
    SendMessageA(frame, WM_COMMAND, kFirstChild, 0);
    EXPECT_EQ(active(), docs[0]);
    EXPECT_EQ(windowList()[1], "&1 D1 *");
}

TEST_F(Mdi, MoreWindowsListsEveryChildAndActivatesTheChosenOne) {
    std::vector<HWND> docs;
    for (int i = 1; i <= 11; ++i) docs.push_back(create(('D' + std::to_string(i)).c_str()));
    std::string listed;
    intptr_t answer = 0;
    // The handler takes over the window chooser and leaves every other modal event alone by
    // returning false. It captures answer by reference, so the value set later in the test applies
    // to the second call.
    session.OnModal([&](harness::ModalEvent& e, intptr_t& result) {
        if (e.kind != "selectwindow") return false;
        listed = e.text;
        result = answer;
        return true;
    });
    // 25009 is the "&More Windows..." command here, although it is also the id of the tenth child:
    // past nine children this command opens the chooser instead of activating.
    SendMessageA(frame, WM_COMMAND, kFirstChild + 9, 0);  // cancelled
    EXPECT_EQ(active(), docs[10]);
    // In the order of the ids: the active D11 took the ninth place.
    EXPECT_EQ(listed, "D1\nD2\nD3\nD4\nD5\nD6\nD7\nD8\nD11\nD9\nD10\n");
    // Answers count from 1 in the listed order, so 11 is the last line, D10, and not D11. Once
    // active, D10 takes the ninth place in turn.
    answer = 11;
    SendMessageA(frame, WM_COMMAND, kFirstChild + 9, 0);
    EXPECT_EQ(active(), docs[9]);
    EXPECT_EQ(windowList()[9], "&9 D10 *");
}

TEST_F(Mdi, CtrlF6CyclesAndCtrlF4ClosesTheActiveChild) {
    HWND a = create("A");
    HWND b = create("B");
    HWND c = create("C");
    // Queues Ctrl with the key and pumps the messages while both are still down, as the
    // accelerator looks at the state of Ctrl. The keys go up only afterwards.
    auto sysAccelKey = [&](int vk) {
        session.KeyDown(VK_CONTROL);
        session.KeyDown(vk);
        session.Call([&] {
            MSG m;
            while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
                // Has to come before translating and dispatching: a message it has handled must
                // not reach the window as well.
                if (TranslateMDISysAccel(gClient, &m)) continue;
                TranslateMessage(&m);
                DispatchMessageA(&m);
            }
        });
        session.KeyUp(vk);
        session.KeyUp(VK_CONTROL);
        session.Run();
    };
    // Each Ctrl+F6 moves on to the next child in the stacking order: from C to B, then A, and
    // after three steps back to C.
    sysAccelKey(VK_F6);
    EXPECT_EQ(active(), b);
    sysAccelKey(VK_F6);
    EXPECT_EQ(active(), a);
    sysAccelKey(VK_F6);
    EXPECT_EQ(active(), c);
    sysAccelKey(VK_F4);
    EXPECT_FALSE(IsWindow(c));
    // Which of the two follows is left open; only that one of them becomes active is required.
    EXPECT_TRUE(active() == a || active() == b);
}

TEST_F(Mdi, AClickInAnInactiveChildActivatesIt) {
    HWND a = create("A");
    HWND b = create("B");
    session.Run();
    RECT ra;
    GetWindowRect(a, &ra);
    RECT rb;
    GetWindowRect(b, &rb);
    // A point of A's client area that B does not cover.
    POINT p{ra.left + 10, ra.bottom - 10};
    // If the default positions ever let B cover this point, the click would hit B, so the test
    // stops here instead of failing for a misleading reason.
    ASSERT_FALSE(PtInRect(&rb, p));
    session.Click(p.x, p.y);
    session.Run();
    EXPECT_EQ(active(), a);
}

TEST_F(Mdi, TheBarButtonsOfAMaximisedChildRestoreAndClose) {
    HWND a = create("A");
    SendMessageA(gClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(a), 0);
    session.Run();
    RECT barItem;
    // With the child's system menu in front the bar has eight items, so 7 is the last one. Only
    // its vertical middle is used, to find the row of the buttons.
    ASSERT_TRUE(GetMenuItemRect(frame, bar, 7, &barItem));
    RECT fr;
    GetWindowRect(frame, &fr);
    int y = (barItem.top + barItem.bottom) / 2;
    // The terms add up to 32 pixels from the frame's right edge. The close click further down is
    // 14 pixels from it, so the two points are 18 apart.
    int restoreX = fr.right - 4 - 2 - 16 - 2 - 8;  // the middle button
    session.Click(restoreX, y);
    session.Run();
    EXPECT_FALSE(IsZoomed(a));
    EXPECT_EQ(GetMenuItemCount(bar), 7);

    // Maximised again because the buttons are there only then. The frame has not moved, so fr and
    // y still hold.
    SendMessageA(gClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(a), 0);
    session.Run();
    session.Click(fr.right - 4 - 2 - 8, y);  // close
    session.Run();
    EXPECT_FALSE(IsWindow(a));
    EXPECT_EQ(GetMenuItemCount(bar), 7);
}

TEST_F(Mdi, TheMaximisedChildsSystemMenuOpensFromTheBarAndItsCommandsGoToTheChild) {
    HWND a = create("A");
    SendMessageA(gClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(a), 0);
    session.Run();
    RECT r;
    ASSERT_TRUE(GetMenuItemRect(frame, bar, 0, &r));
    session.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    session.Key(VK_DOWN);  // Restore is the first item
    session.Key(VK_RETURN);
    session.Run();
    // The command came from the frame's bar but must act on the child whose menu it is.
    EXPECT_FALSE(IsZoomed(a));
    EXPECT_EQ(GetMenuItemCount(bar), 7);
}

TEST_F(Mdi, AltMinusOpensTheChildsSystemMenuAndAltSpaceTheFrames) {
    HWND a = create("A");
    session.Run();
    // Alt with a key, then the mnemonic of an item of the menu it opened.
    auto altKeyThen = [&](int vk, int ch, int item) {
        session.KeyDown(VK_MENU);
        session.Key(vk, ch);
        session.KeyUp(VK_MENU);
        session.Key(item);
        session.Run();
    };
    altKeyThen(VK_OEM_MINUS, '-', 'X');  // the child's Ma&ximize
    EXPECT_TRUE(IsZoomed(a));
    altKeyThen(VK_OEM_MINUS, '-', 'R');  // now first on the bar: &Restore
    EXPECT_FALSE(IsZoomed(a));
    // Both system menus have a Restore, so this makes sure that the command did not go to the
    // frame.
    EXPECT_FALSE(IsZoomed(frame));
    altKeyThen(VK_SPACE, ' ', 'X');  // the frame's Ma&ximize
    EXPECT_TRUE(IsZoomed(frame));
}

TEST_F(Mdi, PlacementKeepsTheNormalPositionOfAMaximisedChild) {
    HWND a = create("A");
    WINDOWPLACEMENT wp{};
    // The length has to be filled in before the call, and again for got below.
    wp.length = sizeof(wp);
    ASSERT_TRUE(GetWindowPlacement(a, &wp));
    EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
    // Relative to the MDI client and not to the screen, 400 wide and 300 high. The one call both
    // stores this rectangle and maximises, so the child never has to be shown at that size first.
    wp.rcNormalPosition = RECT{1, 1, 401, 301};
    wp.showCmd = SW_SHOWMAXIMIZED;
    ASSERT_TRUE(SetWindowPlacement(a, &wp));
    EXPECT_TRUE(IsZoomed(a));
    EXPECT_EQ(GetMenuItemCount(bar), 8);
    WINDOWPLACEMENT got{};
    got.length = sizeof(got);
    GetWindowPlacement(a, &got);
    EXPECT_EQ(got.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    EXPECT_TRUE(EqualRect(&got.rcNormalPosition, &wp.rcNormalPosition));
    ShowWindow(a, SW_RESTORE);
    RECT r;
    GetWindowRect(a, &r);
    POINT o{0, 0};
    // The client's origin on the screen; taking it from the window rectangle gives back the
    // coordinates that were set, 1 and 401.
    ClientToScreen(gClient, &o);
    EXPECT_EQ(r.left - o.x, 1);
    EXPECT_EQ(r.right - o.x, 401);
    EXPECT_EQ(GetMenuItemCount(bar), 7);
}

TEST_F(Mdi, TileCascadeAndIconArrange) {
    HWND a = create("A");
    HWND b = create("B");
    RECT cc;
    GetClientRect(gClient, &cc);
    SendMessageA(gClient, WM_MDITILE, MDITILE_VERTICAL, 0);
    RECT ra, rb;
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    // Only differences are compared, so screen rectangles can be held against the client's size.
    // The two widths have to fill it to the last pixel, with no gap or overlap.
    EXPECT_EQ(ra.bottom - ra.top, cc.bottom);
    EXPECT_EQ((ra.right - ra.left) + (rb.right - rb.left), cc.right);
    EXPECT_TRUE(ra.right == rb.left || rb.right == ra.left);  // side by side

    SendMessageA(gClient, WM_MDICASCADE, 0, 0);
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    // One cascade step is the height of a caption plus a frame, which leaves the caption of the
    // window behind in view.
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    EXPECT_EQ(std::abs(rb.left - ra.left), step);
    EXPECT_EQ(GetWindow(gClient, GW_CHILD), active());  // the active one stays on top

    ShowWindow(a, SW_MINIMIZE);
    ShowWindow(b, SW_MINIMIZE);
    SendMessageA(gClient, WM_MDIICONARRANGE, 0, 0);
    POINT o{0, 0};
    ClientToScreen(gClient, &o);
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    // Minimised children line up along the client's bottom edge, and the check on the left edges
    // shows that they are not stacked on each other.
    EXPECT_EQ(ra.bottom - o.y, cc.bottom);
    EXPECT_EQ(rb.bottom - o.y, cc.bottom);
    EXPECT_NE(ra.left, rb.left);
}

TEST_F(Mdi, CreateMDIWindowAndANewFrameMenuCarryTheListAndTheSystemMenu) {
    HWND a = CreateMDIWindowA("Doc", "A", 0, CW_USEDEFAULT, CW_USEDEFAULT, 300, 200, gClient,
                              nullptr, 0);
    ASSERT_TRUE(IsWindow(a));
    EXPECT_EQ(GetParent(a), gClient);
    EXPECT_TRUE(GetWindowLongA(a, GWL_EXSTYLE) & WS_EX_MDICHILD);
    SendMessageA(gClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(a), 0);
    ASSERT_EQ(GetMenuItemCount(bar), 8);

    HMENU other = CreateMenu();
    HMENU win = CreatePopupMenu();
    AppendMenuA(win, MF_STRING, 7, "&Tile");
    AppendMenuA(other, MF_POPUP, reinterpret_cast<UINT_PTR>(win), "&Window");
    // The new bar and its Window menu go in together; the message returns the bar that was there
    // before.
    HMENU old = reinterpret_cast<HMENU>(SendMessageA(
        gClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(other), reinterpret_cast<LPARAM>(win)));
    EXPECT_EQ(old, bar);
    EXPECT_EQ(GetMenu(frame), other);
    EXPECT_EQ(GetMenuItemCount(bar), 7);    // the old bar gave the system menu back
    EXPECT_EQ(GetMenuItemCount(other), 2);  // and the new one has it first
    EXPECT_EQ(GetSubMenu(other, 0), GetSystemMenu(a, FALSE));
    EXPECT_EQ(GetMenuItemCount(gWindowMenu), baseWindowItems);  // the old list is gone
    EXPECT_EQ(GetMenuItemCount(win), 3);                        // "&Tile", a separator, "&1 A"
    // The original bar goes back first, so that the frame does not hold a menu that is then
    // destroyed.
    SetMenu(frame, bar);
    DestroyMenu(other);
}

TEST_F(Mdi, AChildsCaptionIconOpensItsSystemMenu) {
    HWND a = create("A");
    session.Run();
    RECT r;
    GetWindowRect(a, &r);
    // A point near the left end of the caption, on the icon. The menu stays open after the click,
    // so the next key works as its mnemonic.
    session.Click(r.left + 10, r.top + 12);
    session.Key('X');  // Ma&ximize
    session.Run();
    EXPECT_TRUE(IsZoomed(a));
    EXPECT_EQ(GetMenuItemCount(bar), 8);
}

TEST_F(Mdi, WhatARestoredChildUncoversRepaints) {
    HWND a = create("A");
    SendMessageA(gClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(a), 0);
    session.Run();
    RECT cc;
    GetClientRect(gClient, &cc);
    // Five pixels inside the client's far corner: covered by the child when maximised, but out of
    // reach of its normal 300 by 200.
    POINT far{cc.right - 5, cc.bottom - 5};
    ClientToScreen(gClient, &far);
    EXPECT_EQ(session.Pixel(far.x, far.y), GetSysColor(COLOR_WINDOW));  // the child
    SendMessageA(gClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(a), 0);
    session.Run();
    EXPECT_EQ(session.Pixel(far.x, far.y), GetSysColor(COLOR_APPWORKSPACE));  // the client again
    SendMessageA(gClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(a), 0);
    session.Run();
    EXPECT_EQ(session.Pixel(far.x - 200, far.y - 200), GetSysColor(COLOR_APPWORKSPACE));
}

TEST_F(Mdi, AChildThatGrowsRepaintsWhereItsFrameWas) {
    HWND a = create("A");
    session.Run();
    RECT r;
    GetWindowRect(a, &r);
    // The bottom of a RECT is exclusive, so the last row of the frame is at bottom - 1.
    POINT oldEdge{r.left + 20, r.bottom - 1};  // the bottom of its frame
    EXPECT_NE(session.Pixel(oldEdge.x, oldEdge.y), GetSysColor(COLOR_WINDOW));
    POINT o{0, 0};
    ClientToScreen(gClient, &o);
    // A child is placed in its parent's coordinates, hence the subtraction. The top left corner
    // stays and both sides grow by 100, so the old bottom edge ends up inside the client area and
    // must take the window colour.
    SetWindowPos(a, nullptr, r.left - o.x, r.top - o.y, (r.right - r.left) + 100,
                 (r.bottom - r.top) + 100, SWP_NOZORDER | SWP_NOACTIVATE);
    session.Run();
    EXPECT_EQ(session.Pixel(oldEdge.x, oldEdge.y), GetSysColor(COLOR_WINDOW));
}
