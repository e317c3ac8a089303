// The polls of the modal loops (only mouse and keyboard input is taken out
// of the queue), the cursor in logical units, the double-click time, and the
// small drawing routines, the off-screen DC and the font choosers.
#include <windows.h>

#include <commdlg.h>

#include <string>
#include <utility>
#include <vector>

#include "frame_shared/drawing.h"
#include "model/records.h"
#include "model/settings.h"
#include "planview/planview.h"
#include "resources/command_ids.h"
#include "shell/shell.h"
#include "tests/shell/shell_program.h"

namespace {

using Poll = bool (*)(MSG*);

// One message that a poll took out of the queue, with the poll's answer. A false answer here means
// the message was removed but did not count as the input waited for.
struct Taken {
    bool answer;
    UINT message;
};

// The polls have to run inside the program, where its message queue is. So a test hands its code
// over with Call or Do and scripts the mouse and keyboard from outside.
class Polling : public ShellProgram {
protected:
    // Polls `times` times inside the program while the scripted input
    // arrives, recording what each poll took out of the queue.
    void PollDuring(Poll poll, int times, std::vector<Taken>* taken,
                    const std::function<void()>& input) {
        // Queued before the input is scripted, so that the polls are already going when it
        // arrives. The lambda copies the pointer `taken`, not the vector, so the caller's vector
        // must live until Run returns, which it does here.
        S().Call([=] {
            for (int i = 0; i < times; ++i) {
                // Zeroed on every turn: a poll that finds nothing leaves message at 0, and the
                // test below skips it. With one MSG for all turns, an old message would be
                // recorded again.
                MSG m{};
                bool answer = poll(&m);
                if (m.message) taken->push_back({answer, m.message});
            }
        });
        input();
        S().Run();
    }
    // Keeps the messages that were answered true, in the order they came. Those taken with a false
    // answer, such as button releases, drop out.
    static std::vector<UINT> Trues(const std::vector<Taken>& taken) {
        std::vector<UINT> out;
        for (const Taken& t : taken)
            if (t.answer) out.push_back(t.message);
        return out;
    }
};

// Windows sends a double-click as press, release, double-click message, release. CheckForClick
// therefore answers true twice, and the other two polls only for the first press.
TEST_F(Polling, ADoubleClickIsAClickButNotASingleClick) {
    POINT p = Centre(gPlanWindow);
    struct Case {
        Poll poll;
        std::vector<UINT> trues;
    } cases[] = {{CheckForClick, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}},
                 {CheckForSingleClick, {WM_LBUTTONDOWN}},
                 {CheckForAnyClick, {WM_LBUTTONDOWN}}};
    for (const Case& c : cases) {
        std::vector<Taken> taken;
        // Longer than the double-click time of 550 ms, so the first press of this case cannot pair
        // up with the last one of the case before.
        S().Pause(1000);
        PollDuring(c.poll, 40, &taken, [&] { S().DoubleClick(p.x, p.y); });
        EXPECT_EQ(Trues(taken), c.trues);
        // Without this check a missing WM_LBUTTONDBLCLK in the true answers could just mean that
        // it never arrived. It must have been taken out by every poll, also by those that answer
        // false to it.
        bool sawDouble = false;
        for (const Taken& t : taken) sawDouble |= t.message == WM_LBUTTONDBLCLK;
        EXPECT_TRUE(sawDouble);
    }
}

TEST_F(Polling, KeysAndRightPressesCount) {
    POINT p = Centre(gPlanWindow);
    std::vector<Taken> taken;
    PollDuring(CheckForSingleClick, 20, &taken, [&] {
        S().Key('A', 'a');
        S().Click(p.x, p.y, 1);
    });
    // The list is exact and in the order of the input: one entry for the key and one for the right
    // button, with nothing for the releases.
    EXPECT_EQ(Trues(taken), (std::vector<UINT>{WM_KEYDOWN, WM_RBUTTONDOWN}));
}

TEST_F(Polling, APressOnACaptionIsAnyClickOnly) {
    // A point half way across the frame and 8 pixels below its top edge, which is in the caption.
    // A press there is a non-client message, WM_NCLBUTTONDOWN, and not WM_LBUTTONDOWN.
    POINT caption = Do([] {
        RECT r;
        GetWindowRect(gFrameWindow, &r);
        return POINT{(r.left + r.right) / 2, r.top + 8};
    });
    for (auto [poll, counts] :
         {std::pair<Poll, bool>{CheckForAnyClick, true}, {CheckForClick, false}}) {
        std::vector<Taken> taken;
        S().Pause(1000);
        PollDuring(poll, 20, &taken, [&] { S().Click(caption.x, caption.y); });
        // Stays empty for CheckForClick, which must not answer true to anything in this input.
        std::vector<UINT> want;
        if (counts) want.push_back(WM_NCLBUTTONDOWN);
        EXPECT_EQ(Trues(taken), want);
    }
}

TEST_F(Polling, AMoveAnswersFalseAndIsGone) {
    POINT p = Centre(gPlanWindow);
    std::vector<Taken> taken;
    bool moveLeft = true;
    S().Call([&] {
        // The move is scripted only after this code is queued, so the first polls may find
        // nothing. The loop goes on until one of them fills in a message.
        MSG m{};
        while (!m.message) CheckForClick(&m);
        taken.push_back({false, m.message});
        // PM_NOREMOVE only looks: it tells whether a mouse move is still waiting after the poll
        // has taken one.
        moveLeft = PeekMessageA(&m, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE);
    });
    S().Move(p.x + 5, p.y + 5);
    S().Run();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].message, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_FALSE(moveLeft);
}

// A window that receives what the polls must leave queued.
LRESULT CALLBACK Receiver(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST_F(Polling, OtherMessagesStayQueued) {
    POINT p = Centre(gPlanWindow);
    // Made inside the program, because posted messages go to the queue of the thread that created
    // the window, and that must be the queue the polls read.
    HWND receiver = Do([] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = Receiver;
        wc.lpszClassName = "PollReceiver";
        RegisterClassA(&wc);
        return CreateWindowExA(0, "PollReceiver", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
    });
    // Registered messages get numbers from 0xC000 up, far above the mouse and keyboard messages,
    // so a poll that filters by range must pass this one over.
    UINT notification = Do([] { return RegisterWindowMessageA("POLL TEST NOTIFICATION"); });
    std::vector<UINT> left;
    bool clicked = false, quitLeft = false, paintLeft = false;
    S().Call([&] {
        // These messages and the invalid status bar are in place before the click is looked for. A
        // poll that took whatever came first would swallow them on its way to the click.
        PostMessageA(receiver, WM_COMMAND, CMD_PLACE_3D_WINDOW, 0);
        PostMessageA(receiver, WM_CLOSE, 0, 0);
        PostMessageA(receiver, notification, 0, 0);
        InvalidateRect(gStatusBarWindow, nullptr, FALSE);
        MSG m{};
        for (int i = 0; i < 20 && !clicked; ++i) clicked = CheckForClick(&m);
        // Looks for each message by its own number and takes it out. `left` therefore follows the
        // order of this list and shows which messages outlived the polls.
        for (UINT id : {static_cast<UINT>(WM_COMMAND), static_cast<UINT>(WM_CLOSE), notification})
            if (PeekMessageA(&m, receiver, id, id, PM_REMOVE)) left.push_back(id);
        // The update region is still there only if nobody has painted the bar, so this shows that
        // the polls did not let a WM_PAINT through.
        paintLeft = GetUpdateRect(gStatusBarWindow, nullptr, FALSE);
        // The exit code 7 marks this WM_QUIT as the test's own. One more poll runs while it is
        // pending and must leave it.
        PostQuitMessage(7);
        CheckForClick(&m);
        // PM_REMOVE matters here: a WM_QUIT left in the queue would end the program's message
        // loop. wParam is read only when a message was found.
        quitLeft = PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) && m.wParam == 7;
        DestroyWindow(receiver);
    });
    S().Click(p.x, p.y);
    S().Run();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(left, (std::vector<UINT>{WM_COMMAND, WM_CLOSE, notification}));
    EXPECT_TRUE(paintLeft);
    EXPECT_TRUE(quitLeft);
    EXPECT_FALSE(S().Exited());
}

TEST_F(Polling, RightButtonCountsAsAButtonDown) {
    // Pressed on the status bar: a press on the plan starts a tool's drag loop.
    POINT p = Centre(gStatusBarWindow);
    // Press and not Click, because the state has to be read while the button is held. The release
    // further down keeps the button from staying down for later input.
    S().Press(p.x, p.y, 1);
    S().Run();
    EXPECT_TRUE(Do([] { return IsMouseButtonDown() && IsRightButtonDown(); }));
    S().Release(p.x, p.y, 1);
    S().Run();
    // With || the check fails if even one of the two still reports a button down.
    EXPECT_FALSE(Do([] { return IsMouseButtonDown() || IsRightButtonDown(); }));
}

// ---- Cursor, double-click time ------------------------------------------------------

TEST_F(Polling, PlanCursorIsInThePlansLogicalUnits) {
    POINT p = ScreenPoint(gPlanWindow, 10, 20);
    S().Move(p.x, p.y);
    S().Run();
    POINT got = Do([] {
        HDC dc = GetDC(gPlanWindow);
        POINT old;
        // Moves the plan's logical origin. The client point (10, 20) then has the logical position
        // (10 + 100, 20 + 50) = (110, 70). GetPlanCursorPos is not given this DC, so the test
        // relies on the plan window keeping its origin from one GetDC to the next.
        SetWindowOrgEx(dc, 100, 50, &old);
        POINT cursor{};
        GetPlanCursorPos(&cursor);
        // The plan's DC keeps its settings, so the old origin has to go back or later drawing
        // would be shifted.
        SetWindowOrgEx(dc, old.x, old.y, nullptr);
        ReleaseDC(gPlanWindow, dc);
        return cursor;
    });
    EXPECT_EQ(got.x, 110);
    EXPECT_EQ(got.y, 70);
    // Unlikely values, to show that a null window leaves the caller's point as it was.
    POINT untouched{-3, -4};
    Do([&] { GetWindowCursorPos(nullptr, &untouched); });
    EXPECT_EQ(untouched.x, -3);
}

TEST_F(Polling, DoubleClickSpeedComesFromTheProfile) {
    EXPECT_EQ(Do([] { return GetDoubleClickSpeed(); }), 550);
    // The second reading must give the new value, so the speed may not be remembered from the
    // first call.
    Do([] { WriteProfileStringA("windows", "DoubleClickSpeed", "300"); });
    EXPECT_EQ(Do([] { return GetDoubleClickSpeed(); }), 300);
}

// ---- Drawing routines ---------------------------------------------------------------

TEST_F(Polling, TextWidthAndNullRectangles) {
    Do([] {
        HDC dc = GetDC(gStatusBarWindow);
        // The width is the text's extent plus 2. With an empty text, a null text or a null DC,
        // just the 2 remain.
        EXPECT_EQ(GetTextWidth(dc, ""), 2);
        EXPECT_EQ(GetTextWidth(nullptr, "abc"), 2);
        EXPECT_EQ(GetTextWidth(dc, nullptr), 2);
        SIZE size{};
        GetTextExtentPoint32A(dc, "Deck", 4, &size);
        EXPECT_EQ(GetTextWidth(dc, "Deck"), size.cx + 2);
        // They start at 1, so a sum of 0 proves that all four were written when the DC is null.
        uint16_t a = 1, d = 1, w = 1, l = 1;
        GetFontInfo(nullptr, &a, &d, &w, &l);
        EXPECT_EQ(a + d + w + l, 0);
        GetFontInfo(dc, &a, &d, &w, &l);
        EXPECT_GT(a, 0);
        ReleaseDC(gStatusBarWindow, dc);
    });
    // A rectangle is null only when both its width and its height are 0, wherever it stands: (2,
    // 2, 2, 2) is null, while (3, 3, 3, 8) has no width but a height of 5 and is not. IsRectEmpty
    // would call both empty.
    struct Case {
        RECT r;
        bool null;
    } cases[] = {{{0, 0, 0, 0}, true},
                 {{3, 3, 3, 8}, false},
                 {{1, 1, 5, 1}, false},
                 {{2, 2, 2, 2}, true},
                 {{0, 0, 4, 4}, false}};
    for (const Case& c : cases) EXPECT_EQ(IsNullRect(&c.r), c.null);
    EXPECT_TRUE(IsNullRect(nullptr));
}

// A 20 x 20 memory DC; fn draws on it and the colour at (5, 5) is returned.
COLORREF DrawnPixel(const std::function<void(HDC, RECT*)>& fn) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen DC, because a new memory DC holds a 1 x 1 monochrome bitmap and a
    // bitmap compatible with it would have no colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 20, 20);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT r{0, 0, 20, 20};
    // Black to begin with, so a black result tells that fn drew nothing at (5, 5).
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    fn(dc, &r);
    COLORREF c = GetPixel(dc, 5, 5);
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return c;
}

TEST_F(Polling, PlanBackgroundIsTheDesignsColourUnlessQuiet) {
    Do([] {
        // Channels have 16 bits. Multiplying by 257 repeats the byte, 200 * 257 = 0xC8C8, so the
        // high byte gives 200 again.
        RGB16 bg{200 * 257, 100 * 257, 50 * 257};
        SetSettingRGB(gCurrentDocument->settings, DS_BACKGROUND_COLOR, bg);
        auto plan = [](HDC dc, RECT* r) { FillPlanBackground(nullptr, dc, r, 0); };
        auto rect = [](HDC dc, RECT* r) { FillBackgroundRect(dc, r); };
        EXPECT_EQ(DrawnPixel(plan), RGB(200, 100, 50));
        EXPECT_EQ(DrawnPixel(rect), RGB(200, 100, 50));
        // With quiet drawing on, the plan's background is white whatever colour the design has.
        gQuietDraw = 1;
        EXPECT_EQ(DrawnPixel(plan), RGB(255, 255, 255));
        gQuietDraw = 0;
        DocumentRecord* doc = gCurrentDocument;
        // Without a document the two routines differ: the plan's background turns white, while
        // FillBackgroundRect leaves the black that was there. The document must be put back, since
        // the rest of the program works on it.
        gCurrentDocument = nullptr;
        EXPECT_EQ(DrawnPixel(plan), RGB(255, 255, 255));
        EXPECT_EQ(DrawnPixel(rect), RGB(0, 0, 0));
        gCurrentDocument = doc;
    });
}

TEST_F(Polling, OffscreenDCCoversTheClientInLogicalUnits) {
    Do([] {
        HDC plan = GetDC(gPlanWindow);
        POINT oldOrigin;
        // An origin other than (0, 0), so the test can see that the off-screen DC takes it over
        // from the plan.
        SetWindowOrgEx(plan, 100, 50, &oldOrigin);
        RECT client;
        GetClientRect(gPlanWindow, &client);
        int screenBits = GetDeviceCaps(plan, BITSPIXEL);
        for (bool color : {true, false}) {
            HBITMAP previous = nullptr;
            HDC dc = CreateOffscreenDC(gPlanWindow, &previous, color);
            ASSERT_NE(dc, nullptr);
            EXPECT_NE(previous, nullptr);
            POINT origin;
            GetWindowOrgEx(dc, &origin);
            EXPECT_EQ(origin.x, 100);
            EXPECT_EQ(origin.y, 50);
            BITMAP info{};
            // GDI does not hand out the size of a selected bitmap through the DC. Selecting this 1
            // x 1 bitmap returns the handle of the one in use, which can then be measured. Being
            // made from dc, it has a format that dc accepts, colour or monochrome.
            HBITMAP probe = CreateCompatibleBitmap(dc, 1, 1);
            HGDIOBJ current = SelectObject(dc, probe);
            GetObjectA(current, sizeof(info), &info);
            // The DC's own bitmap goes back before the probe is deleted and before FreeOffscreenDC
            // gets the DC.
            SelectObject(dc, current);
            DeleteObject(probe);
            EXPECT_EQ(info.bmWidth, client.right);
            EXPECT_EQ(info.bmHeight, client.bottom);
            EXPECT_EQ(info.bmBitsPixel, color ? screenBits : 1);
            FreeOffscreenDC(dc, previous);
        }
        SetWindowOrgEx(plan, oldOrigin.x, oldOrigin.y, nullptr);
        ReleaseDC(gPlanWindow, plan);
        // Both arguments may be null; the call then has to return without harm.
        FreeOffscreenDC(nullptr, nullptr);
        HBITMAP previous = nullptr;
        DocumentRecord* doc = gCurrentDocument;
        gCurrentDocument = nullptr;
        EXPECT_EQ(CreateOffscreenDC(gPlanWindow, &previous, true), nullptr);
        gCurrentDocument = doc;
    });
}

TEST_F(Polling, StringsGoToTheMetafileInMetafileMode) {
    std::vector<COLORREF> bar = Capture(gStatusBarWindow, RECT{0, 0, 200, 12});
    Do([] {
        HDC screen = GetDC(nullptr);
        HDC meta = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 100, 40);
        HGDIOBJ old = SelectObject(meta, bitmap);
        RECT r{0, 0, 100, 40};
        FillRect(meta, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetTextAlign(meta, TA_LEFT | TA_TOP);
        // The text is to start at the current position, with its baseline at y = 30.
        MoveToEx(meta, 10, 30, nullptr);
        // An ordinary memory DC takes the metafile's place, so that the pixels drawn can be
        // counted afterwards.
        gMetafileDC = meta;
        gMetafileMode = 1;
        DrawStringInWindow(gStatusBarWindow, "WWW");
        gMetafileMode = 0;
        gMetafileDC = nullptr;
        int ink = 0;
        // Counts the inked pixels in the 30 x 20 area right above the baseline. Text hung from y =
        // 30 by its top would lie below this area and give 0.
        for (int y = 10; y < 30; ++y)
            for (int x = 10; x < 40; ++x) ink += GetPixel(meta, x, y) != RGB(255, 255, 255);
        EXPECT_GT(ink, 20);
        POINT cp;
        GetCurrentPositionEx(meta, &cp);
        // Drawing must move the current position on past the text, from x = 10, so that a further
        // string would follow it.
        EXPECT_GT(cp.x, 20);
        EXPECT_EQ(GetTextAlign(meta), static_cast<UINT>(TA_LEFT | TA_TOP));
        SelectObject(meta, old);
        DeleteObject(bitmap);
        DeleteDC(meta);
        ReleaseDC(nullptr, screen);
    });
    // The window was named in the call, yet none of its pixels may change while metafile mode is
    // on.
    EXPECT_EQ(Capture(gStatusBarWindow, RECT{0, 0, 200, 12}), bar);
}

// ---- Font choice -----------------------------------------------------------------------

TEST_F(Polling, FontChoosersWriteBackOnlyOnOK) {
    intptr_t answer = 0;
    DWORD flags = 0;
    // Answers the font dialog in place of a user. Other kinds of dialog get false, which means
    // this handler does not deal with them. `answer` is held by reference, so setting it to 1
    // later turns the following dialogs into OK.
    S().OnModal([&](harness::ModalEvent& e, intptr_t& result) {
        if (e.kind != "font") return false;
        auto* cf = static_cast<CHOOSEFONTA*>(e.data);
        flags = cf->Flags;
        if (answer) cf->lpLogFont->lfHeight = -40;
        result = answer;
        return true;
    });
    EXPECT_FALSE(Do([] { return ChooseTextFont(gFrameWindow); }));
    EXPECT_EQ(gTextFont.lfHeight, -28);
    EXPECT_TRUE(flags & CF_SCREENFONTS);
    // CF_EFFECTS would add the strikeout, underline and colour controls to the dialog.
    EXPECT_FALSE(flags & CF_EFFECTS);
    answer = 1;
    EXPECT_TRUE(Do([] { return ChooseTextFont(gFrameWindow); }));
    EXPECT_EQ(gTextFont.lfHeight, -40);
    // Still its old height: choosing the text font must not touch the dimension font.
    EXPECT_EQ(gDimensionFont.lfHeight, -16);
    EXPECT_TRUE(Do([] { return ChooseDimensionFont(gFrameWindow); }));
    EXPECT_EQ(gDimensionFont.lfHeight, -40);
    EXPECT_EQ(gFontColor, RGB(0, 0, 0));
}

}  // namespace
