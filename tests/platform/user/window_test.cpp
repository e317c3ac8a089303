// Windows, messages, painting and input, driven through the public calls in
// the headless harness.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plat/harness.h"
#include "user/input.h"
#include "windows.h"

namespace {

// Plain window procedures can't reach the fixture, so the running WindowTest lends them its log
// through this pointer. It is null outside a test, and note() then drops what it is given.
std::vector<std::string>* gLog = nullptr;

void note(const std::string& s) {
    if (gLog) gLog->push_back(s);
}

// A window procedure that records what it gets and paints its client area
// with the colour in its user data.
LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // GetWindowTextA below asks a window of this process for its text by sending it these very
    // messages. Answering them before the name is read keeps the procedure from calling itself
    // without end, and keeps them out of the log.
    if (msg == WM_GETTEXT || msg == WM_GETTEXTLENGTH)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    // Each record starts with the window's caption, so tests tell windows apart by the name they
    // were created with. A caption over 63 characters is cut to fit the terminator.
    char name[64] = {};
    GetWindowTextA(hwnd, name, sizeof(name));
    switch (msg) {
        case WM_USER:
        case WM_USER + 1:
        case WM_USER + 2:
            // The number after "user" is the offset from WM_USER and the one after "=" is wParam:
            // WM_USER + 2 sent with 3 to the window "w" is logged as "w:user2=3".
            note(std::string(name) + ":user" + std::to_string(msg - WM_USER) + "=" +
                 std::to_string(wParam));
            return 0;
        case WM_DESTROY: note(std::string(name) + ":destroy"); return 0;
        case WM_NCDESTROY: note(std::string(name) + ":ncdestroy"); return 0;
        case WM_LBUTTONDOWN: note(std::string(name) + ":down"); return 0;
        case WM_LBUTTONDBLCLK: note(std::string(name) + ":dblclk"); return 0;
        case WM_LBUTTONUP: note(std::string(name) + ":up"); return 0;
        case WM_CHAR: note(std::string(name) + ":char" + static_cast<char>(wParam)); return 0;
        // BeginPaint is what clears the update region. A handler that returned without it would
        // get WM_PAINT again and again, and a Run that drains the queue would not come to an end.
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            note(std::string(name) + ":paint");
            // The colour is read afresh at each paint, so a test changes a window's look by
            // setting its user data and invalidating it. Until that repaint the screen shows the
            // old colour.
            COLORREF c = static_cast<COLORREF>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
            HBRUSH b = CreateSolidBrush(c);
            RECT big{-1000, -1000, 3000, 3000};  // far beyond the client: clipping keeps it inside
            FillRect(hdc, &big, b);
            DeleteObject(b);
            EndPaint(hwnd, &ps);
            return 0;
        }
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// ASSERT_NE returns only from this helper, so a failed registration is reported but the caller
// goes on. Registering a name that still exists returns 0, so each test depends on starting with
// none of the fixture's classes registered.
void registerClass(const char* name, UINT style, int extra = 0) {
    WNDCLASSA wc{};
    wc.style = style;
    wc.lpfnWndProc = RecordingProc;
    wc.cbWndExtra = extra;
    // A system colour stands in for a brush as its index plus one, since index 0 would otherwise
    // look like no brush at all.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = name;
    ASSERT_NE(RegisterClassA(&wc), 0);
}

// For a popup x and y are screen coordinates, for a child they count from the parent's client
// corner. The colour is stored only after creation returns, so a paint during CreateWindowExA
// would still find zero, which is black.
HWND makeWindow(const char* cls, const char* name, DWORD style, int x, int y, int w, int h,
                HWND parent = nullptr, COLORREF color = RGB(255, 255, 255)) {
    HWND hwnd = CreateWindowExA(0, cls, name, style, x, y, w, h, parent, nullptr, nullptr, nullptr);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(color));
    return hwnd;
}

// The members' order matters: log is destroyed before session, so windows that live on until the
// session ends could still be sent messages when the vector is gone. TearDown clears gLog before
// either goes, and note() then ignores such messages.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        gLog = &log;
        registerClass("Rec", 0);
        registerClass("RecDbl", CS_DBLCLKS);
        // The four extra bytes serve the test that keeps a pointer in the window; the own DC
        // serves the one about drawing state that outlasts ReleaseDC.
        registerClass("RecOwn", CS_OWNDC, 4);
    }
    void TearDown() override { gLog = nullptr; }

    harness::Session session;
    std::vector<std::string> log;
};

}  // namespace

// Posted messages wait in the queue until Run dispatches them, while SendMessageA calls the
// procedure directly. So the value 3, third in the code, is logged first, and 1, 2 and 4 follow in
// the order they were posted.
TEST_F(WindowTest, PostedAndSentMessagesArriveInOrder) {
    HWND w = makeWindow("Rec", "w", WS_POPUP, 0, 0, 10, 10);
    PostMessageA(w, WM_USER, 1, 0);
    PostMessageA(w, WM_USER + 1, 2, 0);
    SendMessageA(w, WM_USER + 2, 3, 0);  // a sent message runs at once
    PostMessageA(w, WM_USER, 4, 0);
    session.Run();
    std::vector<std::string> want{"w:user2=3", "w:user0=1", "w:user1=2", "w:user0=4"};
    EXPECT_EQ(log, want);
}

// WM_DESTROY goes down the tree from p to g, then WM_NCDESTROY comes back up from g to p, so a
// parent still exists while its children finish. All six are sent inside DestroyWindow, which is
// why the log is compared without a Run.
TEST_F(WindowTest, DestroyOrderIsParentFirstThenChildrenFirst) {
    HWND p = makeWindow("Rec", "p", WS_POPUP, 0, 0, 100, 100);
    HWND c = makeWindow("Rec", "c", WS_CHILD, 0, 0, 10, 10, p);
    makeWindow("Rec", "g", WS_CHILD, 0, 0, 5, 5, c);
    DestroyWindow(p);
    std::vector<std::string> want{"p:destroy",   "c:destroy",   "g:destroy",
                                  "g:ncdestroy", "c:ncdestroy", "p:ncdestroy"};
    EXPECT_EQ(log, want);
    EXPECT_FALSE(IsWindow(p));
    EXPECT_FALSE(IsWindow(c));
    EXPECT_FALSE(DestroyWindow(p));  // a dead handle is a harmless no-op
}

namespace {
LRESULT CALLBACK SelfDestroyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_USER) {
        // This sends WM_DESTROY and WM_NCDESTROY to this same procedure, nested in the WM_USER
        // call, before it returns. The calls after it therefore act on a dead handle.
        DestroyWindow(hwnd);
        // The window is gone but its procedure is still running.
        SetWindowTextA(hwnd, "after");
        InvalidateRect(hwnd, nullptr, TRUE);
        // The test checks for this value, which shows that the procedure ran to its end and that
        // SendMessageA still handed back its result although the window died on the way.
        return 7;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
}  // namespace

TEST_F(WindowTest, AProcedureDestroyingItsOwnWindowDoesNotCrash) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = SelfDestroyProc;
    wc.lpszClassName = "SelfDestroy";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND w = CreateWindowExA(0, "SelfDestroy", "x", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                             nullptr, nullptr, nullptr);
    EXPECT_EQ(SendMessageA(w, WM_USER, 0, 0), 7);
    EXPECT_FALSE(IsWindow(w));
    PostMessageA(w, WM_USER, 0, 0);  // refused: the window is gone
    session.Run();
}

// Both windows get the same quick pair of clicks. Only the class with CS_DBLCLKS has its second
// press turned into WM_LBUTTONDBLCLK; the other sees two plain presses. The releases are the same
// for both.
TEST_F(WindowTest, DoubleClicksOnlyForClassesThatAskForThem) {
    HWND plain = makeWindow("Rec", "plain", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND dbl = makeWindow("RecDbl", "dbl", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    (void)plain;
    (void)dbl;
    session.Run();
    // The first paints are already logged by now; dropping them leaves only what the input causes
    // for the exact comparison below.
    log.clear();
    session.DoubleClick(50, 50);
    session.DoubleClick(250, 50);
    session.Run();
    std::vector<std::string> want{"plain:down", "plain:up", "plain:down", "plain:up",
                                  "dbl:down",   "dbl:up",   "dbl:dblclk", "dbl:up"};
    EXPECT_EQ(log, want);
}

TEST_F(WindowTest, SlowSecondClickIsNoDoubleClick) {
    makeWindow("RecDbl", "dbl", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    session.Run();
    log.clear();
    session.Click(50, 50);
    session.Pause(600);  // longer than the 550 ms default
    session.Click(50, 50);
    session.Run();
    // The 600 ms between the clicks is past the limit, so even a class that asks for double clicks
    // gets WM_LBUTTONDOWN for the second press.
    std::vector<std::string> want{"dbl:down", "dbl:up", "dbl:down", "dbl:up"};
    EXPECT_EQ(log, want);
}

// A CS_OWNDC window keeps one drawing context for its life, so the raster operation and origin set
// before ReleaseDC are still there at the next GetDC. A window without that style gets default
// state each time.
TEST_F(WindowTest, OwnDCKeepsItsStateBetweenGetDCCalls) {
    HWND own = makeWindow("RecOwn", "own", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND plain = makeWindow("Rec", "plain", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    HDC a = GetDC(own);
    SetROP2(a, R2_NOT);
    SetWindowOrgEx(a, 10, 20, nullptr);
    ReleaseDC(own, a);
    HDC b = GetDC(own);
    EXPECT_EQ(GetROP2(b), R2_NOT);
    POINT org;
    GetWindowOrgEx(b, &org);
    EXPECT_EQ(org.x, 10);
    EXPECT_EQ(org.y, 20);
    ReleaseDC(own, b);

    HDC c = GetDC(plain);
    SetROP2(c, R2_NOT);
    ReleaseDC(plain, c);
    HDC d = GetDC(plain);
    EXPECT_EQ(GetROP2(d), R2_COPYPEN);  // a fresh default DC
    ReleaseDC(plain, d);
}

// The popup has no frame, so the child at 50, 50 in a parent at 10, 10 starts at screen 60, 60 and
// its last pixel is 99, 89. Both windows fill far beyond themselves, so the pixels on either side
// of that edge show whether clipping holds.
TEST_F(WindowTest, ClippingKeepsAChildsPaintInsideIt) {
    HWND p = makeWindow("Rec", "p", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 10, 10, 200, 200,
                        nullptr, RGB(0, 0, 255));
    makeWindow("Rec", "c", WS_CHILD | WS_VISIBLE, 50, 50, 40, 30, p, RGB(255, 0, 0));
    session.Run();
    EXPECT_EQ(session.Pixel(60 + 0, 60 + 0), RGB(255, 0, 0));       // inside the child
    EXPECT_EQ(session.Pixel(60 + 39, 60 + 29), RGB(255, 0, 0));     // its last pixel
    EXPECT_EQ(session.Pixel(60 + 40, 60 + 10), RGB(0, 0, 255));     // just right of it: the parent
    EXPECT_EQ(session.Pixel(60 + 10, 60 + 30), RGB(0, 0, 255));     // just below it
    EXPECT_EQ(session.Pixel(5, 5), GetSysColor(COLOR_BACKGROUND));  // the desktop is untouched
}

TEST_F(WindowTest, SiblingsClipWhenTheyAskForIt) {
    HWND p = makeWindow("Rec", "p", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 300, 300,
                        nullptr, RGB(0, 0, 255));
    // The first child is on top; the second is below it and clips against it.
    HWND top = makeWindow("Rec", "top", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 20, 20, 100, 100,
                          p, RGB(255, 0, 0));
    HWND below = makeWindow("Rec", "below", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 60, 60, 100,
                            100, p, RGB(0, 255, 0));
    // A new child goes in under the siblings that are already there, so the one created first
    // heads the list and covers the second where they overlap.
    EXPECT_EQ(GetWindow(p, GW_CHILD), top);
    EXPECT_EQ(GetWindow(top, GW_HWNDNEXT), below);
    EXPECT_EQ(GetWindow(top, GW_HWNDLAST), below);
    session.Run();
    // The children span 20 to 119 and 60 to 159 each way: 80, 80 lies in both and shows whichever
    // is on top, 140, 140 lies only in the second and 30, 30 only in the first.
    EXPECT_EQ(session.Pixel(80, 80), RGB(255, 0, 0));
    EXPECT_EQ(session.Pixel(140, 140), RGB(0, 255, 0));
    // Raising the lower one repaints the part it now shows.
    SetWindowPos(below, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(p, GW_CHILD), below);
    session.Run();
    EXPECT_EQ(session.Pixel(80, 80), RGB(0, 255, 0));
    EXPECT_EQ(session.Pixel(30, 30), RGB(255, 0, 0));
}

// The window needs painting before WM_USER is posted, yet WM_USER comes out first. WM_PAINT is
// made up from the update region rather than stored in the queue, so PM_REMOVE can't take it off.
// Nothing is dispatched here, so only ValidateRect ends it.
TEST_F(WindowTest, PaintComesOnlyWhenTheQueueIsEmptyAndPeekNeverRemovesIt) {
    HWND w = makeWindow("Rec", "w", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    PostMessageA(w, WM_USER, 1, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));  // still there until validated
    ValidateRect(w, nullptr);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

// The second move doesn't join the end of the queue: its position shows up in the first move's
// place, ahead of the WM_USER posted between them. The window is hidden, so no WM_PAINT mixes in
// with the messages peeked.
TEST_F(WindowTest, PostedMouseMovesCoalesce) {
    HWND w = makeWindow("Rec", "w", WS_POPUP, 0, 0, 50, 50);
    PostMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
    PostMessageA(w, WM_USER, 0, 0);
    PostMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(5, 6));
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, w, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(m.lParam, MAKELPARAM(5, 6));
    ASSERT_TRUE(PeekMessageA(&m, w, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
    // The filter lets through only mouse moves, so a false result shows that the two posts left
    // one message rather than two.
    EXPECT_FALSE(PeekMessageA(&m, w, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
}

TEST_F(WindowTest, FourExtraBytesHoldAPointer) {
    HWND w = makeWindow("RecOwn", "w", WS_POPUP, 0, 0, 10, 10);
    static int record = 42;
    // The class asked for four bytes, but on a 64-bit build a pointer takes eight. The slot at
    // index 0 must hold it whole, or the address read back would be cut short.
    SetWindowLongPtrA(w, 0, reinterpret_cast<LONG_PTR>(&record));
    EXPECT_EQ(reinterpret_cast<int*>(GetWindowLongPtrA(w, 0)), &record);
    EXPECT_EQ(GetWindowLongPtrA(w, 4), 0);  // out of range: nothing
}

// The invalidation made while redraw is off must not lead to a paint. The test invalidates again
// after turning it on, so it doesn't depend on whether the earlier request was kept, and it
// expects a single paint for both.
TEST_F(WindowTest, SetRedrawFalseHidesFromPaintingUntilTrue) {
    HWND w = makeWindow("Rec", "w", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, RGB(0, 255, 0));
    session.Run();
    log.clear();
    SendMessageA(w, WM_SETREDRAW, FALSE, 0);
    InvalidateRect(w, nullptr, TRUE);
    session.Run();
    EXPECT_TRUE(log.empty());
    SendMessageA(w, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(w, nullptr, TRUE);
    session.Run();
    EXPECT_EQ(log, std::vector<std::string>{"w:paint"});
}

// No Run stands between the calls and the checks: RDW_UPDATENOW and UpdateWindow send WM_PAINT
// themselves, so the record must be there when they return.
TEST_F(WindowTest, RedrawWindowUpdateNowPaintsBeforeReturning) {
    HWND w = makeWindow("Rec", "w", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    session.Run();
    log.clear();
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(log, std::vector<std::string>{"w:paint"});
    log.clear();
    InvalidateRect(w, nullptr, FALSE);
    UpdateWindow(w);
    EXPECT_EQ(log, std::vector<std::string>{"w:paint"});
}

TEST_F(WindowTest, AsyncStateSeesScriptedInputWithoutAMessageLoop) {
    makeWindow("Rec", "w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    session.Run();
    session.Press(30, 40);
    session.Move(60, 70);
    session.Release(60, 70);
    // Each poll takes the next event: a busy loop sees the drag step by step.
    EXPECT_TRUE(GetAsyncKeyState(VK_LBUTTON) & 0x8000);
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 60);
    EXPECT_EQ(p.y, 70);
    EXPECT_FALSE(GetAsyncKeyState(VK_LBUTTON) & 0x8000);
}

// With the capture a window gets moves outside its bounds. The point 20, 30 against a client
// corner at 100, 100 gives -80, -70.
TEST_F(WindowTest, CaptureSendsMovesOutsideWithSignedCoordinates) {
    HWND w = makeWindow("Rec", "w", WS_POPUP | WS_VISIBLE, 100, 100, 50, 50);
    session.Run();
    SetCapture(w);
    session.Move(20, 30);
    MSG m{};
    bool got = false;
    // The number of tries is bounded, so a move that doesn't arrive fails the assertion below
    // instead of hanging the test.
    for (int i = 0; i < 5 && !got; ++i)
        got = PeekMessageA(&m, w, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);
    ASSERT_TRUE(got);
    // The coordinates are packed as 16-bit words, and the cast to short brings the sign back:
    // without it -80 would read as 65456.
    EXPECT_EQ(static_cast<short>(LOWORD(m.lParam)), -80);
    EXPECT_EQ(static_cast<short>(HIWORD(m.lParam)), -70);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
}

// Keyboard input goes to the window with the focus, so SetFocus comes before the typing.
// RecordingProc logs only WM_CHAR; other key messages pass to the default procedure and leave no
// record.
TEST_F(WindowTest, TypedKeysBecomeCharacters) {
    HWND w = makeWindow("Rec", "w", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    session.Run();
    SetFocus(w);
    log.clear();
    session.Type("aZ1");
    session.Run();
    std::vector<std::string> want{"w:chara", "w:charZ", "w:char1"};
    EXPECT_EQ(log, want);
}

// A thick frame of 4 pixels and a caption of 19 put the client corner 4 right and 23 down from the
// window's. The width loses a frame on both sides: 300 - 8 = 292. The hit tests then probe the
// same layout from the outside in.
TEST_F(WindowTest, CaptionAndFramePaintInTheClassicLook) {
    HWND w = CreateWindowExA(0, "Rec", "Caption", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300,
                             200, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtrA(w, GWLP_USERDATA, RGB(255, 255, 255));
    session.Run();
    RECT wr, cr;
    GetWindowRect(w, &wr);
    GetClientRect(w, &cr);
    POINT c{0, 0};
    ClientToScreen(w, &c);
    EXPECT_EQ(c.x - wr.left, 4);      // thick frame
    EXPECT_EQ(c.y - wr.top, 4 + 19);  // frame and caption
    EXPECT_EQ(cr.right, 300 - 8);
    // The active caption is navy; the client is the window's paint.
    EXPECT_EQ(session.Pixel(wr.left + 100, wr.top + 10), RGB(0, 0, 128));
    EXPECT_EQ(session.Pixel(c.x + 5, c.y + 5), RGB(255, 255, 255));
    EXPECT_EQ(SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(wr.left + 100, wr.top + 10)), HTCAPTION);
    EXPECT_EQ(SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(wr.left + 1, wr.top + 100)), HTLEFT);
    // The right and bottom of a window rectangle lie just outside it, so the last pixel of the
    // corner is one less each way.
    EXPECT_EQ(SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(wr.right - 1, wr.bottom - 1)),
              HTBOTTOMRIGHT);
    EXPECT_EQ(SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(c.x + 10, c.y + 10)), HTCLIENT);
    // EXPECT failures don't stop a test, so this line is reached after a mismatch as well, and the
    // picture is written only then.
    if (::testing::Test::HasFailure()) session.SavePng("/tmp/caption_failure.png");
}

TEST_F(WindowTest, DraggingTheCaptionMovesAndTheFrameSizes) {
    HWND w = CreateWindowExA(0, "Rec", "Drag me", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300,
                             200, nullptr, nullptr, nullptr, nullptr);
    session.Run();
    // The press at y 60 is 10 below the window's top, inside the caption. The pointer travels 100
    // right and 50 down, which takes the corner from 50, 50 to 150, 100 and leaves the size alone.
    session.Drag(150, 60, 250, 110);
    session.Run();
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 150);
    EXPECT_EQ(r.top, 100);
    EXPECT_EQ(r.right - r.left, 300);
    // The bottom-right corner of the thick frame.
    session.Drag(r.right - 2, r.bottom - 2, r.right + 48, r.bottom + 28);
    session.Run();
    GetWindowRect(w, &r);
    EXPECT_EQ(r.right - r.left, 350);
    EXPECT_EQ(r.bottom - r.top, 230);
}

// The loop neither pumps messages nor pauses, so it can end only if reading the tick count moves
// the virtual clock on. The unsigned difference also stays right if the count wraps past zero.
TEST_F(WindowTest, TickCountWaitsEndUnderTheVirtualClock) {
    DWORD start = GetTickCount();
    int loops = 0;
    while (GetTickCount() - start < 3000) ++loops;
    EXPECT_GT(loops, 0);
    EXPECT_GE(GetTickCount() - start, 3000u);
}

TEST_F(WindowTest, SetClassLongChangesTheClassCursor) {
    HWND w = makeWindow("Rec", "w", WS_POPUP, 0, 0, 10, 10);
    HCURSOR cross = LoadCursorA(nullptr, IDC_CROSS);
    ASSERT_NE(cross, nullptr);
    // The handle passes through a 32-bit LONG here and is read back at pointer width, so the
    // comparison holds only if cursor handles survive that cut.
    SetClassLongA(w, GCL_HCURSOR, static_cast<LONG>(reinterpret_cast<LONG_PTR>(cross)));
    EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrA(w, GCLP_HCURSOR)), cross);
}

// A recording class whose windows keep the pixels under them, as menus and
// dialogs do.
ATOM RegisterSaveBitsClass() {
    // The class has no background brush, so what such a window shows comes from RecordingProc's
    // fill alone. SetUp doesn't register it; each test that needs it does so first and checks for
    // the 0 that means failure.
    WNDCLASSA wc{};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "RecSave";
    return RegisterClassA(&wc);
}

TEST_F(WindowTest, SavedBitsComeBackWhenAMenuLikePopupHides) {
    ASSERT_TRUE(RegisterSaveBitsClass());
    HWND below =
        makeWindow("Rec", "below", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, RGB(0, 255, 0));
    session.Run();
    HWND popup = makeWindow("RecSave", "popup", WS_POPUP, 50, 50, 60, 60, nullptr, RGB(255, 0, 0));
    // SW_SHOWNA shows the popup without activating it, as a menu would appear, so the window below
    // keeps its state.
    ShowWindow(popup, SW_SHOWNA);
    session.Run();
    EXPECT_EQ(session.Pixel(70, 70), RGB(255, 0, 0));
    log.clear();
    ShowWindow(popup, SW_HIDE);
    session.Run();
    // The popup's class saved what it covered, so hiding it puts the green pixels back without a
    // WM_PAINT for the window below. An empty log together with the right pixel proves both
    // halves.
    EXPECT_TRUE(log.empty()) << "the window below repainted";
    EXPECT_EQ(session.Pixel(70, 70), RGB(0, 255, 0));

    // When the window below paints while covered, the saved pixels are stale:
    // it paints again when the popup goes.
    ShowWindow(popup, SW_SHOWNA);
    session.Run();
    // The popup covers 50 to 109 each way, so 70, 70 is hidden while the window below turns blue.
    // The saved copy there is still green, and the blue expected at the end can only come from a
    // fresh paint.
    SetWindowLongPtrA(below, GWLP_USERDATA, RGB(0, 0, 255));
    InvalidateRect(below, nullptr, TRUE);
    session.Run();
    ShowWindow(popup, SW_HIDE);
    session.Run();
    EXPECT_EQ(session.Pixel(70, 70), RGB(0, 0, 255));
}

TEST_F(WindowTest, SavedBitsGoStaleWhenADialogLikeWindowPaintsUnderThePopup) {
    // Dialogs keep the pixels under them too; a control of one dialog that
    // repaints under a message box must show its new look when the box goes.
    ASSERT_TRUE(RegisterSaveBitsClass());
    // Here the lower window is of the pixel-saving class as well, unlike in the test before, so
    // its being of that class must not keep its own repaint from making the popup's saved copy
    // stale.
    HWND below = makeWindow("RecSave", "dialog", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr,
                            RGB(0, 255, 0));
    session.Run();
    HWND popup = makeWindow("RecSave", "box", WS_POPUP, 50, 50, 60, 60, nullptr, RGB(255, 0, 0));
    ShowWindow(popup, SW_SHOWNA);
    session.Run();
    SetWindowLongPtrA(below, GWLP_USERDATA, RGB(0, 0, 255));
    InvalidateRect(below, nullptr, TRUE);
    session.Run();
    ShowWindow(popup, SW_HIDE);
    session.Run();
    EXPECT_EQ(session.Pixel(70, 70), RGB(0, 0, 255));
}

TEST_F(WindowTest, AWindowThatMovedOrChangedSizeLeavesWhatIsUnderItPaintedAfresh) {
    // Saved as it showed, the pixels under a window no longer fit it once it
    // moved or changed size over where it was: part of what it covers now
    // is its own old picture. Hidden, it leaves the window below as that
    // paints, not its own picture.
    ASSERT_TRUE(RegisterSaveBitsClass());
    makeWindow("Rec", "below", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, RGB(0, 255, 0));
    struct Change {
        const char* what;
        int x, y, w, h;
    };
    // Each new place overlaps the old one, 50 to 109 both ways, so some of what the box covers
    // afterwards is its own earlier picture. Saved pixels taken at that moment would hold red.
    for (const Change& c : {Change{"moved", 60, 60, 60, 60}, Change{"sized", 50, 50, 100, 90},
                            Change{"both", 40, 70, 80, 80}}) {
        HWND box = makeWindow("RecSave", "box", WS_POPUP, 50, 50, 60, 60, nullptr, RGB(255, 0, 0));
        ShowWindow(box, SW_SHOWNA);
        session.Run();
        // With SWP_NOZORDER the null insert-after handle is ignored, so only the place and size
        // change and the box stays on top.
        SetWindowPos(box, nullptr, c.x, c.y, c.w, c.h, SWP_NOZORDER | SWP_NOACTIVATE);
        session.Run();
        EXPECT_EQ(session.Pixel(c.x + 5, c.y + 5), RGB(255, 0, 0)) << c.what;
        ShowWindow(box, SW_HIDE);
        session.Run();
        // The first point lies in the old place, the second in both old and new, and the third
        // near the far corner of the new one. For "moved" that third point is 118, 118, which the
        // old place didn't reach.
        for (POINT p : {POINT{55, 55}, POINT{75, 75}, POINT{c.x + c.w - 2, c.y + c.h - 2}})
            EXPECT_EQ(session.Pixel(p.x, p.y), RGB(0, 255, 0))
                << c.what << ": the window's picture stayed at " << p.x << ", " << p.y;
        DestroyWindow(box);
        session.Run();
    }
}

// The screen changes size: a maximised window fills the new one and keeps
// the place a restore gives it back; a window that reaches beyond the new
// screen comes back onto it, one that lies on it stays.
TEST_F(WindowTest, AfterTheScreenChangesSizeWindowsStayOnIt) {
    const int w0 = GetSystemMetrics(SM_CXSCREEN), h0 = GetSystemMetrics(SM_CYSCREEN);
    // The screen is about to shrink by 200 by 150, so this minimum leaves at least 600 by 450:
    // room for the 400 by 300 window at 100, 80 to lie wholly on it when restored.
    ASSERT_GE(w0, 800);
    ASSERT_GE(h0, 600);
    HWND big = makeWindow("Rec", "big", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 400, 300);
    // Its right edge is at w0 - 50 and its bottom at h0 - 50, which is 150 and 100 past the edges
    // of the smaller screen. It should be moved just far enough that its edges meet the new ones.
    HWND far =
        makeWindow("Rec", "far", WS_OVERLAPPEDWINDOW | WS_VISIBLE, w0 - 250, h0 - 200, 200, 150);
    HWND near = makeWindow("Rec", "near", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 100, 100);
    ShowWindow(big, SW_SHOWMAXIMIZED);
    session.Run();
    const int w1 = w0 - 200, h1 = h0 - 150;
    session.ResizeDisplay(w1, h1);
    session.Run();
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), w1);
    RECT r;
    GetWindowRect(big, &r);
    EXPECT_TRUE(IsZoomed(big));
    // A maximised window hangs its 4-pixel frame over each edge of the screen, so its client area
    // and caption use the full width; hence -4 here and 4 more at the right and bottom.
    EXPECT_EQ(r.left, -4);
    EXPECT_EQ(r.top, -4);
    EXPECT_EQ(r.right, w1 + 4);
    EXPECT_EQ(r.bottom, h1 + 4);
    GetWindowRect(far, &r);
    EXPECT_EQ(r.right, w1) << "beyond the screen";
    EXPECT_EQ(r.bottom, h1);
    EXPECT_EQ(r.right - r.left, 200) << "the window changed size";
    GetWindowRect(near, &r);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 20);

    // Grown back, the maximised window fills it; restored, it is where it
    // was before it was maximised.
    session.ResizeDisplay(w0, h0);
    session.Run();
    GetWindowRect(big, &r);
    EXPECT_EQ(r.right, w0 + 4);
    ShowWindow(big, SW_RESTORE);
    session.Run();
    GetWindowRect(big, &r);
    // The restore rectangle must have come through both resizes untouched: 100, 80 with a size of
    // 400 by 300 ends at 500, 380.
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 80);
    EXPECT_EQ(r.right, 500);
    EXPECT_EQ(r.bottom, 380);
}

TEST(RectHelpers, FollowWin32) {
    RECT a, b{0, 0, 10, 10}, c{5, 5, 20, 20}, out;
    EXPECT_TRUE(SetRect(&a, 1, 2, 3, 4));
    EXPECT_EQ(a.left + a.top + a.right + a.bottom, 10);
    EXPECT_TRUE(IntersectRect(&out, &b, &c));
    // The cast to a const reference turns the temporary into something whose address can be taken.
    // It lives until the end of the full expression, which is long enough for the call.
    EXPECT_TRUE(EqualRect(&out, &(const RECT&)RECT{5, 5, 10, 10}));
    RECT far{30, 30, 40, 40};
    EXPECT_FALSE(IntersectRect(&out, &b, &far));
    EXPECT_TRUE(IsRectEmpty(&out));
    // Zero width makes it empty whatever its height. If its corner were counted, the union with c
    // would start at 3, 3 instead of 5, 5.
    RECT empty{3, 3, 3, 9};
    EXPECT_TRUE(UnionRect(&out, &empty, &c));  // an empty rectangle adds nothing
    EXPECT_TRUE(EqualRect(&out, &c));
    EXPECT_FALSE(PtInRect(&b, POINT{10, 5}));  // right and bottom are outside
    EXPECT_TRUE(PtInRect(&b, POINT{0, 9}));
    a = b;
    // The offset turns 0, 0, 10, 10 into -3, 4, 7, 14. The inflation then widens it by 2 on each
    // side and takes 1 off the top and bottom, giving -5, 5, 9, 13.
    OffsetRect(&a, -3, 4);
    InflateRect(&a, 2, -1);
    EXPECT_TRUE(EqualRect(&a, &(const RECT&)RECT{-5, 5, 9, 13}));
    // Edges pushed past the 32-bit range wrap, as two's complement does.
    RECT edge{0, 0, 0x7FFFFFFF, 1};
    OffsetRect(&edge, 1, 0);
    EXPECT_EQ(edge.right, static_cast<LONG>(0x80000000u));
    // After the offset the left edge is 1, and 1 - 0x7FFFFFFF is -2147483646, whose bits are
    // 0x80000002.
    InflateRect(&edge, 0x7FFFFFFF, 0);
    EXPECT_EQ(edge.left, static_cast<LONG>(0x80000002u));
}

// Positions and sizes at the ends of the 32-bit range would overflow when added. The rectangle
// must still come out with its edges in order, whatever exact values it is held to.
TEST_F(WindowTest, HugePositionsAndSizesStayInRange) {
    HWND w = makeWindow("Rec", "w", WS_POPUP, -2147483647, 2147483647, 2147483647, -5);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_LT(r.left, 0);
    EXPECT_GE(r.right, r.left);
    EXPECT_EQ(r.bottom, r.top);  // a negative size is none
    EXPECT_TRUE(SetWindowPos(w, nullptr, 2147483647, -2147483647, 2147483647, 2147483647,
                             SWP_NOZORDER | SWP_SHOWWINDOW));
    GetWindowRect(w, &r);
    EXPECT_GT(r.right, r.left);
    EXPECT_LT(r.top, r.bottom);
    HWND c = makeWindow("Rec", "c", WS_CHILD | WS_VISIBLE, 2147483647, 2147483647, 10, 10, w);
    POINT p{2147483647, -2147483647};
    ClientToScreen(c, &p);
    // The child's own screen position is out of range, so only the round trip is checked: what the
    // first call adds, wrapped or not, the second must take away again.
    ScreenToClient(c, &p);
    EXPECT_EQ(p.x, 2147483647);
    EXPECT_EQ(p.y, -2147483647);
    InvalidateRect(w, nullptr, TRUE);
    session.Run();
}

namespace {
// The enumeration callbacks are plain functions and can't capture, so they reach the test's vector
// through this pointer. It must be set before EnumChildWindows is called, and the test clears it
// before the vector goes.
std::vector<HWND>* gSeen = nullptr;
BOOL CALLBACK DestroyNextSibling(HWND hwnd, LPARAM) {
    gSeen->push_back(hwnd);
    // For an only child there is no next sibling and nothing is destroyed. Otherwise the walk is
    // changed from inside: a window still due for its turn dies before it is reached.
    if (HWND next = GetWindow(hwnd, GW_HWNDNEXT)) DestroyWindow(next);
    return TRUE;
}
}  // namespace

TEST_F(WindowTest, EnumerationWalksEveryDescendantAndSkipsTheDestroyed) {
    HWND p = makeWindow("Rec", "p", WS_POPUP, 0, 0, 100, 100);
    HWND a = makeWindow("Rec", "a", WS_CHILD, 0, 0, 10, 10, p);
    HWND b = makeWindow("Rec", "b", WS_CHILD, 0, 0, 10, 10, p);
    HWND g = makeWindow("Rec", "g", WS_CHILD, 0, 0, 5, 5, a);
    std::vector<HWND> seen;
    gSeen = &seen;
    EnumChildWindows(
        p, [](HWND h, LPARAM) -> BOOL { return gSeen->push_back(h), TRUE; }, 0);
    std::vector<HWND> all{a, g, b};
    EXPECT_EQ(seen, all);  // grandchildren too, each after its parent
    seen.clear();
    // At a the callback destroys b, then g is visited, being a child of a with no sibling. A walk
    // over a list taken beforehand has to check that b still exists, or it would hand out a dead
    // handle.
    EnumChildWindows(p, DestroyNextSibling, 0);  // a destroys b before b's turn
    std::vector<HWND> left{a, g};
    EXPECT_EQ(seen, left);
    EXPECT_FALSE(IsWindow(b));
    gSeen = nullptr;
}

TEST_F(WindowTest, ScrollWindowMovesTheBitsAndInvalidatesWhatItUncovers) {
    HWND w = makeWindow("Rec", "w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 60);
    session.Run();
    // The mark is drawn straight to the window, outside WM_PAINT, so it leaves no update region. A
    // full repaint would wipe it out, which makes it a tracer for bits that were moved rather than
    // painted.
    HDC dc = GetDC(w);
    RECT mark{0, 0, 10, 10};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &mark, red);
    DeleteObject(red);
    ReleaseDC(w, dc);
    ScrollWindow(w, 20, 0, nullptr, nullptr);
    EXPECT_EQ(session.Pixel(25, 5), RGB(255, 0, 0));
    RECT u;
    EXPECT_TRUE(GetUpdateRect(w, &u, FALSE));
    // Moving everything right by 20 uncovers a strip 20 wide and the full 60 high, and just that
    // strip is to be repainted. FALSE in the call above asks for no erase, so looking at the
    // region leaves it pending.
    EXPECT_TRUE(EqualRect(&u, &(const RECT&)RECT{0, 0, 20, 60}));
    log.clear();
    session.Run();
    EXPECT_EQ(log, std::vector<std::string>{"w:paint"});
    EXPECT_EQ(session.Pixel(5, 5), RGB(255, 255, 255));  // the uncovered strip is painted
    // RecordingProc fills the whole client with white, but the paint DC is clipped to the update
    // region of columns 0 to 19, so the red at column 25 is not touched.
    EXPECT_EQ(session.Pixel(25, 5), RGB(255, 0, 0));     // the moved bits are kept
    EXPECT_FALSE(GetUpdateRect(w, &u, FALSE));
}

TEST_F(WindowTest, BackgroundsEraseWithTheClassBrushAsItChanges) {
    WNDCLASSA wc{};
    // With the default procedure as its own, the window paints nothing beyond its background, so
    // the pixel shows the class brush directly.
    wc.lpfnWndProc = DefWindowProcA;
    wc.hbrBackground = CreateSolidBrush(RGB(200, 0, 0));
    wc.lpszClassName = "Bg";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND w = CreateWindowExA(0, "Bg", "w", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                             nullptr, nullptr);
    session.Run();
    EXPECT_EQ(session.Pixel(25, 25), RGB(200, 0, 0));
    SetClassLongPtrA(w, GCL_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(GetStockObject(BLACK_BRUSH)));
    InvalidateRect(w, nullptr, TRUE);
    session.Run();
    EXPECT_EQ(session.Pixel(25, 25), RGB(0, 0, 0));
    DestroyWindow(w);
    // The local structure still holds the red brush, which the class gave up when it was switched
    // to the stock one. Deleting it comes last, when neither the class nor a window draws with it;
    // the stock brush isn't ours to delete.
    DeleteObject(wc.hbrBackground);
}

TEST_F(WindowTest, RedrawWindowReachesChildrenOnlyWhenAsked) {
    HWND p = makeWindow("Rec", "p", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 100, 100);
    makeWindow("Rec", "c", WS_CHILD | WS_VISIBLE, 10, 10, 30, 30, p);
    session.Run();
    log.clear();
    RedrawWindow(p, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(log, std::vector<std::string>{"p:paint"});
    log.clear();
    // A parent with WS_CLIPCHILDREN leaves its children out of its own repaint, so they need
    // RDW_ALLCHILDREN to be drawn. The parent is painted first, then the child.
    RedrawWindow(p, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    std::vector<std::string> both{"p:paint", "c:paint"};
    EXPECT_EQ(log, both);
}

namespace {

// The 3D view's kind of window: a captioned tool window inside the frame.
HWND makeToolChild(HWND parent, int x, int y, int w, int h) {
    // The position counts from the parent's client corner. Records from this window start with
    // "Tool", its caption, and its white fill is set only once it exists.
    HWND c = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE, "Rec", "Tool",
                             WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN |
                                 WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                             x, y, w, h, parent, nullptr, nullptr, nullptr);
    SetWindowLongPtrA(c, GWLP_USERDATA, RGB(255, 255, 255));
    return c;
}

RECT rectInParent(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    // A RECT is laid out as two POINTs, so both corners are converted in one call, from the
    // screen, given as null, to the parent's client area.
    MapWindowPoints(nullptr, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace

TEST_F(WindowTest, ACaptionedToolChildMovesAndSizesInsideItsParent) {
    HWND frame = makeWindow("Rec", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400);
    HWND tool = makeToolChild(frame, 50, 50, 200, 150);
    session.Run();
    RECT wr;
    GetWindowRect(tool, &wr);
    POINT c{0, 0};
    ClientToScreen(tool, &c);
    int frameWidth = GetSystemMetrics(SM_CXFRAME);
    EXPECT_EQ(c.y - wr.top, frameWidth + GetSystemMetrics(SM_CYSMCAPTION));  // the small caption
    // A point 60 pixels in and 5 below the frame falls in the small caption, clear of its ends.
    // The hit test confirms that before the drag relies on it.
    POINT grab{wr.left + 60, wr.top + frameWidth + 5};
    ASSERT_EQ(SendMessageA(tool, WM_NCHITTEST, 0, MAKELPARAM(grab.x, grab.y)), HTCAPTION);

    session.Drag(grab.x, grab.y, grab.x + 40, grab.y + 30);
    session.Run();
    RECT r = rectInParent(tool);
    // The drag of 40 by 30 takes the window from 50, 50 to 90, 80 in the frame's client
    // coordinates.
    EXPECT_EQ(r.left, 90);
    EXPECT_EQ(r.top, 80);
    EXPECT_EQ(r.right - r.left, 200);

    // Past the frame's client area the cursor is held at its edge.
    RECT fc;
    GetClientRect(frame, &fc);
    MapWindowPoints(frame, nullptr, reinterpret_cast<POINT*>(&fc), 2);
    GetWindowRect(tool, &wr);
    grab = POINT{wr.left + 60, wr.top + frameWidth + 5};
    session.Drag(grab.x, grab.y, fc.right + 300, fc.bottom + 300);
    session.Run();
    GetWindowRect(tool, &r);
    // The pointer aims 300 pixels past the client area but is held at its last pixel, one less
    // than fc.right. The window therefore moves by the distance from the grab point to that pixel,
    // not by the full drag.
    EXPECT_EQ(r.left - wr.left, (fc.right - 1) - grab.x);
    EXPECT_EQ(r.top - wr.top, (fc.bottom - 1) - grab.y);

    // The thick frame sizes it.
    SetWindowPos(tool, nullptr, 50, 50, 200, 150, SWP_NOZORDER);
    session.Run();
    GetWindowRect(tool, &wr);
    // The travel of 50 by 30 from inside the corner makes 200 by 150 into 250 by 180, while the
    // left edge stays at 50.
    session.Drag(wr.right - 2, wr.bottom - 2, wr.right + 48, wr.bottom + 28);
    session.Run();
    r = rectInParent(tool);
    EXPECT_EQ(r.right - r.left, 250);
    EXPECT_EQ(r.bottom - r.top, 180);
    EXPECT_EQ(r.left, 50);
}

TEST_F(WindowTest, AToolChildsCloseBoxSendsClose) {
    HWND frame = makeWindow("Rec", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400);
    HWND tool = makeToolChild(frame, 50, 50, 200, 150);
    session.Run();
    RECT wr;
    GetWindowRect(tool, &wr);
    int y = wr.top + GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CYSMCAPTION) / 2;
    int x = wr.right - 1;
    while (x > wr.left && SendMessageA(tool, WM_NCHITTEST, 0, MAKELPARAM(x, y)) != HTCLOSE) --x;
    // The search walks left along the middle of the caption until the hit test names the close
    // box. If it finds none, x ends up at the left edge and this stops the test before it clicks
    // on something else.
    ASSERT_GT(x, wr.right - 30);
    session.Click(x, y);
    session.Run();
    EXPECT_FALSE(IsWindow(tool));  // WM_SYSCOMMAND SC_CLOSE, then WM_CLOSE
    EXPECT_NE(std::find(log.begin(), log.end(), "Tool:destroy"), log.end());
}

TEST_F(WindowTest, NcActivateDrawsTheCaptionAsItsWParamSays) {
    HWND frame = makeWindow("Rec", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400);
    HWND tool = makeToolChild(frame, 50, 50, 200, 150);
    session.Run();
    RECT wr;
    GetWindowRect(tool, &wr);
    // The probe is 100 pixels in and 3 below the frame, so it reads the caption's fill. The pixels
    // are read with no Run in between, since the message itself has to do the drawing.
    int x = wr.left + 100, y = wr.top + GetSystemMetrics(SM_CXFRAME) + 3;
    SendMessageA(tool, WM_NCACTIVATE, TRUE, 0);
    EXPECT_EQ(session.Pixel(x, y), GetSysColor(COLOR_ACTIVECAPTION));
    SendMessageA(tool, WM_NCACTIVATE, FALSE, 0);
    EXPECT_EQ(session.Pixel(x, y), GetSysColor(COLOR_INACTIVECAPTION));
    // lParam -1: the state changes without a repaint.
    SendMessageA(tool, WM_NCACTIVATE, TRUE, -1);
    EXPECT_EQ(session.Pixel(x, y), GetSysColor(COLOR_INACTIVECAPTION));
    // The last message recorded the active state without drawing it, so a forced repaint of the
    // frame now brings out the active colour.
    RedrawWindow(tool, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(session.Pixel(x, y), GetSysColor(COLOR_ACTIVECAPTION));
}

TEST_F(WindowTest, RedrawWindowNoChildrenLeavesChildrenAlone) {
    HWND p = makeWindow("Rec", "p", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    makeWindow("Rec", "c", WS_CHILD | WS_VISIBLE, 10, 10, 30, 30, p);
    session.Run();
    log.clear();
    // Without WS_CLIPCHILDREN the children are part of the repaint...
    RedrawWindow(p, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    std::vector<std::string> both{"p:paint", "c:paint"};
    EXPECT_EQ(log, both);
    log.clear();
    // ...unless the caller says otherwise.
    RedrawWindow(p, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN);
    EXPECT_EQ(log, std::vector<std::string>{"p:paint"});
}

TEST_F(WindowTest, TheBusyCursorsAreStandardCursors) {
    HCURSOR starting = LoadCursorA(nullptr, IDC_APPSTARTING);
    HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    ASSERT_NE(starting, nullptr);
    ASSERT_NE(wait, nullptr);
    EXPECT_NE(starting, wait);
    EXPECT_NE(starting, LoadCursorA(nullptr, IDC_ARROW));
    // The standard cursors are shared: loading one again gives the same handle, so they can be
    // compared by handle and are not destroyed after use.
    EXPECT_EQ(LoadCursorA(nullptr, IDC_APPSTARTING), starting);
    HCURSOR before = SetCursor(starting);
    EXPECT_EQ(SetCursor(wait), starting);
    EXPECT_EQ(GetCursor(), wait);
    // The current cursor is shared state, so the one found at the start is put back.
    SetCursor(before);
}

namespace {

// Records the activation and focus messages, as "name:message=wParam".
LRESULT CALLBACK ActivationProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Any other message leaves this null and goes unrecorded. That includes the WM_GETTEXT that
    // GetWindowTextA sends to this same procedure, so reading the name doesn't recurse.
    const char* what = msg == WM_ACTIVATEAPP  ? "app"
                       : msg == WM_NCACTIVATE ? "nc"
                       : msg == WM_ACTIVATE   ? "activate"
                       : msg == WM_SETFOCUS   ? "setfocus"
                       : msg == WM_KILLFOCUS  ? "killfocus"
                                              : nullptr;
    if (what) {
        char name[64] = {};
        GetWindowTextA(hwnd, name, sizeof(name));
        // Only the low word is turned into 0 or 1: for WM_ACTIVATE it holds the state, while the
        // high word tells whether the window is minimised. For the focus messages wParam is the
        // other window, so 0 means there was none.
        note(std::string(name) + ":" + what + "=" + std::to_string(LOWORD(wParam) != 0));
    }
    // The message is passed on after being recorded because the default handling of WM_ACTIVATE is
    // what gives an activated window the focus, and the test expects that to follow.
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

// Another program takes the keyboard: the active window hears it is no
// longer active, every top-level window that the program is, and the focus
// goes; activated again by the display, the program hears it first, then the
// window, which takes the focus.
TEST_F(WindowTest, AnotherProgramTakingTheKeyboardDeactivatesTheProgramUntilItComesBack) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = ActivationProc;
    wc.lpszClassName = "RecActivation";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND frame = CreateWindowExA(0, "RecActivation", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    HWND hidden = CreateWindowExA(0, "RecActivation", "hidden", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                  nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateWindowExA(0, "RecActivation", "child", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50,
                                 frame, nullptr, nullptr, nullptr);
    ASSERT_TRUE(frame && hidden && child);
    SetFocus(child);
    session.Run();
    // The focus is on the child, but the active window is the top-level one that holds it; the
    // records below depend on that difference.
    ASSERT_EQ(GetActiveWindow(), frame);

    // Which top-level window hears of the program first is no matter.
    auto byWindow = [&](size_t from, size_t to) {
        // Sorts only the neighbouring "app" records, whose order among windows isn't fixed. With
        // too few records it leaves the log alone, and the comparison reports the difference
        // instead of the sort running past the end.
        if (log.size() >= to) std::sort(log.begin() + from, log.begin() + to);
    };
    log.clear();
    plat::input::ProgramDeactivated();
    byWindow(2, 4);
    // The hidden top-level window hears of the program too, while the child hears only that it
    // lost the focus. The 0 in that last record means no window of the program takes it over.
    std::vector<std::string> away{"frame:nc=0", "frame:activate=0", "frame:app=0", "hidden:app=0",
                                  "child:killfocus=0"};
    EXPECT_EQ(log, away);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    log.clear();
    plat::input::ProgramDeactivated();  // told again: nothing more to say
    EXPECT_TRUE(log.empty());

    plat::input::WindowFocused(reinterpret_cast<uintptr_t>(frame));
    byWindow(0, 2);
    // The focus goes to the frame rather than back to the child that had it before, and the 0 in
    // "setfocus" says no window held it in between.
    std::vector<std::string> back{"frame:app=1", "hidden:app=1", "frame:nc=1", "frame:activate=1",
                                  "frame:setfocus=0"};
    EXPECT_EQ(log, back);
    EXPECT_EQ(GetActiveWindow(), frame);
    EXPECT_EQ(GetFocus(), frame);
    DestroyWindow(hidden);
    DestroyWindow(frame);
}
