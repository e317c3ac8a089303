// Scroll bars: the control's SB_ codes from its arrows, page areas and
// thumb, arrows that repeat while held, the keyboard, window scroll bars
// from WS_HSCROLL / WS_VSCROLL and the size grip.
#include "controls_fixture.h"

namespace {

// One scroll message as the host received it: code and pos are the low and high words of wParam,
// and from is lParam, which is null for a window's own scroll bar.
struct Heard {
    UINT msg;
    int code;
    int pos;
    HWND from;
};
// A window procedure has no access to the fixture, so it reaches the running test's list through
// this pointer. While it is null, HostProc leaves scroll messages to DefWindowProcA.
std::vector<Heard>* gHeard = nullptr;

// Records scroll messages and does nothing else with them. As it never calls SetScrollPos, the
// tests can check that a bar leaves its position alone until the program moves it.
LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if ((msg == WM_HSCROLL || msg == WM_VSCROLL) && gHeard) {
        // The position travels in 16 bits; the cast to SHORT keeps the sign of a negative one.
        gHeard->push_back(Heard{msg, LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)),
                                reinterpret_cast<HWND>(lParam)});
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Gives each test a host window with a vertical bar at position 50 of 0 to 100. Tests send input
// at points relative to r, the bar's screen rectangle, call session.Run() and then read what
// HostProc put in heard.
class ScrollTest : public ::testing::Test {
protected:
    void SetUp() override {
        gHeard = &heard;
        WNDCLASSA wc{};
        wc.lpfnWndProc = HostProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "Host";
        ASSERT_TRUE(RegisterClassA(&wc));
        host = CreateWindowExA(0, "Host", "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 400,
                               nullptr, nullptr, nullptr, nullptr);
        // A vertical bar 16 x 200 at (20, 20) of the host's client area.
        bar = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 20, 20, 16, 200,
                              host, reinterpret_cast<HMENU>(7), nullptr, nullptr);
        // Not redrawn here, because setting the position right after it redraws the bar once with
        // both values.
        SetScrollRange(bar, SB_CTL, 0, 100, FALSE);
        SetScrollPos(bar, SB_CTL, 50, TRUE);
        session.Run();
        GetWindowRect(bar, &r);
    }
    // Members are destroyed in reverse order, heard before session, so the pointer must be cleared
    // first or a late scroll message would be written to a dead vector.
    void TearDown() override { gHeard = nullptr; }
    std::vector<int> codes() {
        std::vector<int> c;
        for (auto& h : heard) c.push_back(h.code);
        return c;
    }

    harness::Session session;
    HWND host = nullptr, bar = nullptr;
    RECT r{};
    std::vector<Heard> heard;
};

}  // namespace

TEST_F(ScrollTest, ArrowsAndPageAreasSendTheirCodes) {
    // The arrows take the first and last 16 of the 200 pixels and the thumb covers 92 to 108. So 8
    // and 191 hit the arrows, while 30 and 170 hit the shaft above and below the thumb.
    struct {
        int y;  // from the bar's top
        int code;
    } cases[] = {{8, SB_LINEUP}, {191, SB_LINEDOWN}, {30, SB_PAGEUP}, {170, SB_PAGEDOWN}};
    for (auto& c : cases) {
        heard.clear();
        session.Click(r.left + 8, r.top + c.y);
        session.Run();
        ASSERT_EQ(heard.size(), 2u) << c.y;
        EXPECT_EQ(heard[0].code, c.code);
        EXPECT_EQ(heard[0].msg, static_cast<UINT>(WM_VSCROLL));
        EXPECT_EQ(heard[0].from, bar) << "a control names itself in lParam";
        EXPECT_EQ(heard[1].code, SB_ENDSCROLL);
    }
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 50) << "the program moves the thumb, not the bar";
}

// The focus shows as a dotted frame inside the thumb (pixels 92 to 108 of
// the bar at position 50) and goes with it.
TEST_F(ScrollTest, TheFocusShowsOnTheThumb) {
    // Reads 14 pixels down the thumb, two in from its left side, starting and stopping one pixel
    // short of its ends.
    auto column = [this] {
        std::vector<COLORREF> c;
        for (int y = r.top + 93; y < r.top + 107; ++y) c.push_back(session.Pixel(r.left + 2, y));
        return c;
    };
    const std::vector<COLORREF> plain = column();
    SetFocus(bar);
    session.Run();
    const std::vector<COLORREF> focused = column();
    int changed = 0;
    for (size_t i = 0; i < plain.size(); ++i) changed += plain[i] != focused[i];
    // The frame is dotted, so only some of the 14 pixels change; asking for more than 3 does not
    // depend on where the dots start.
    EXPECT_GT(changed, 3);
    SetFocus(host);
    session.Run();
    EXPECT_EQ(column(), plain);
}

TEST_F(ScrollTest, AnArrowHeldDownRepeats) {
    session.Press(r.left + 8, r.top + 191);
    for (int i = 0; i < 20; ++i) session.Pause(50);  // held for a second:
    session.Release(r.left + 8, r.top + 191);        // 400 ms, then every 50 ms
    session.Run();
    int lines = 0;
    for (auto& h : heard) lines += h.code == SB_LINEDOWN ? 1 : 0;
    // The press gives one line, and the 600 ms left after the delay give about 12 more at 50 ms
    // each, 13 in all. The limits leave room for timer slack.
    EXPECT_GE(lines, 8);
    EXPECT_LE(lines, 16);
    EXPECT_EQ(heard.back().code, SB_ENDSCROLL);
}

TEST_F(ScrollTest, DraggingTheThumbTracksThenPositions) {
    // Range 0..100 over a shaft of 200 - 2 * 16 pixels with a square thumb.
    int thumbY = r.top + 16 + (168 - 16) / 2;
    // Takes the thumb by its middle, 8 pixels below its top, and moves it down 38 pixels in 4
    // steps.
    session.Drag(r.left + 8, thumbY + 8, r.left + 8, thumbY + 8 + 38, 4);
    session.Run();
    ASSERT_GE(heard.size(), 3u);
    std::vector<int> c = codes();
    EXPECT_EQ(c.front(), SB_THUMBTRACK);
    // Letting go sends the final position and then the end code, so the position is the last but
    // one.
    EXPECT_EQ(c[c.size() - 2], SB_THUMBPOSITION);
    EXPECT_EQ(c.back(), SB_ENDSCROLL);
    int last = heard[heard.size() - 2].pos;
    EXPECT_NEAR(last, 75, 1) << "38 pixels of 152 are a quarter of the range";
    // Stops before the last two messages, so only the tracking positions are compared; they may
    // repeat but not go back.
    for (size_t i = 1; i + 2 < heard.size(); ++i) EXPECT_GE(heard[i].pos, heard[i - 1].pos);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 50);
}

TEST_F(ScrollTest, RangeAndPositionCalls) {
    int lo = -1, hi = -1;
    GetScrollRange(bar, SB_CTL, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100);
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 500, TRUE), 50) << "returns the old position";
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 100) << "kept within the range";
    // Range 0 to 9, page 5, wanted position 9. The highest position that still shows a full page
    // is 9 - 5 + 1 = 5.
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 9, 5, 9, 0};
    EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &si, TRUE), 5) << "the page limits the position";
    SCROLLINFO back{sizeof(back), SIF_ALL};
    ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &back));
    EXPECT_EQ(back.nPage, 5u);
    EXPECT_EQ(back.nPos, 5);
    // Keys work on a focused bar.
    SetFocus(bar);
    struct {
        int vk, code;
    } keys[] = {{VK_UP, SB_LINEUP},     {VK_DOWN, SB_LINEDOWN}, {VK_PRIOR, SB_PAGEUP},
                {VK_NEXT, SB_PAGEDOWN}, {VK_HOME, SB_TOP},      {VK_END, SB_BOTTOM}};
    for (auto& k : keys) {
        heard.clear();
        session.Key(k.vk);
        session.Run();
        ASSERT_EQ(heard.size(), 2u) << k.vk;
        EXPECT_EQ(heard[0].code, k.code) << k.vk;
        EXPECT_EQ(heard[1].code, SB_ENDSCROLL) << k.vk;
    }
    // Disabled arrows do nothing.
    EnableScrollBar(bar, SB_CTL, ESB_DISABLE_BOTH);
    heard.clear();
    // The same point sends SB_LINEDOWN when the arrows are enabled, so silence here comes from
    // disabling them.
    session.Click(r.left + 8, r.top + 191);
    session.Run();
    EXPECT_TRUE(heard.empty());
}

TEST_F(ScrollTest, WindowScrollBarsComeAndGoWithTheirRange) {
    RECT c0;
    GetClientRect(host, &c0);
    // The host was created without WS_VSCROLL; a range that is not empty adds the style, and the
    // bar takes its width from the client area.
    SetScrollRange(host, SB_VERT, 0, 40, TRUE);
    EXPECT_TRUE(GetWindowLongA(host, GWL_STYLE) & WS_VSCROLL);
    RECT c1;
    GetClientRect(host, &c1);
    EXPECT_EQ(c1.right, c0.right - GetSystemMetrics(SM_CXVSCROLL));
    SetScrollPos(host, SB_VERT, 10, TRUE);
    session.Run();
    // A click on its lower arrow reaches the window as WM_VSCROLL with no control.
    RECT w;
    GetWindowRect(host, &w);
    POINT arrow{0, 0};
    ClientToScreen(host, &arrow);
    // The bar lies just outside the client area, so 8 pixels past its right edge is the middle of
    // the bar, and 8 up from the bottom is its lower arrow.
    arrow.x += c1.right + 8;
    arrow.y += c1.bottom - 8;
    session.Click(arrow.x, arrow.y);
    session.Run();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].code, SB_LINEDOWN);
    EXPECT_EQ(heard[0].from, nullptr);
    EXPECT_EQ(GetScrollPos(host, SB_VERT), 10);
    // An empty range takes the bar away; SIF_DISABLENOSCROLL keeps it, disabled.
    SetScrollRange(host, SB_VERT, 0, 0, TRUE);
    EXPECT_FALSE(GetWindowLongA(host, GWL_STYLE) & WS_VSCROLL);
    // A page of 20 is larger than the range 0 to 10, so there is nothing to scroll and the bar
    // would go away without SIF_DISABLENOSCROLL.
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 10, 20, 0, 0};
    SetScrollInfo(host, SB_HORZ, &si, TRUE);
    EXPECT_TRUE(GetWindowLongA(host, GWL_STYLE) & WS_HSCROLL);
    ShowScrollBar(host, SB_HORZ, FALSE);
    EXPECT_FALSE(GetWindowLongA(host, GWL_STYLE) & WS_HSCROLL);
}

TEST_F(ScrollTest, TheSizeGripSizesItsWindow) {
    HWND grip =
        CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_SIZEBOX | SBS_SIZEGRIP, 300,
                        300, 16, 16, host, reinterpret_cast<HMENU>(8), nullptr, nullptr);
    session.Run();
    RECT before, g;
    GetWindowRect(host, &before);
    GetWindowRect(grip, &g);
    // Drags by 40 across and 20 down; the host must grow by just that much with its left edge in
    // place.
    session.Drag(g.left + 8, g.top + 8, g.left + 48, g.top + 28);
    session.Run();
    RECT after;
    GetWindowRect(host, &after);
    EXPECT_EQ(after.right - before.right, 40);
    EXPECT_EQ(after.bottom - before.bottom, 20);
    EXPECT_EQ(after.left, before.left);
}
