// Property sheets: pages from templates, tabs, OK, Cancel and Apply and the
// notifications the pages hear, driven with input through the public calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commctrl.h"
#include "plat/harness.h"
#include "plat/resource_registry.h"
#include "windows.h"

namespace {

// Drives a two-page property sheet through PropertySheetA with simulated mouse and keyboard input,
// and checks what its pages hear. The fixture registers two dialog templates and a frame window;
// start() then launches the blocking sheet call through the session and hands back the sheet's
// window, so the test can go on sending input. Both page procedures end in pageProc, which records
// each notification in the Log behind gLog and answers with the values the test has put there. A
// test therefore sets its answers first, sends input, lets the session run, and only then compares
// windows, result and events.
std::string shot(const std::string& name) {
    return std::string(VDECK_BINARY_DIR) + "/" + name;
}

// The first two are template ids, the rest ids of controls inside those templates. kDots and
// kLines also serve as the ends of the range given to CheckRadioButton, so the radio buttons must
// keep neighbouring ids in this order.
enum { kSpacing = 9104, kStyle = 9160, kEditH = 7, kEditV = 8, kDots = 3000, kLines = 3001 };

plat::res::DialogDesc page(const char* caption) {
    plat::res::DialogDesc d;
    d.style = WS_CHILD | WS_CAPTION | DS_SETFONT | DS_3DLOOK;
    d.cx = 205;
    d.cy = 71;
    d.caption = caption;
    return d;
}

// Items are appended in call order, which in a dialog template is also the tab order, so a label
// has to be added just before the edit its mnemonic leads to.
void add(plat::res::DialogDesc& d, const char* cls, const char* text, int id, DWORD style, short x,
         short y, short cx, short cy) {
    plat::res::DialogItemDesc it;
    it.className = cls;
    it.text = text;
    it.id = id;
    it.style = style;
    it.x = x;
    it.y = y;
    it.cx = cx;
    it.cy = cy;
    d.items.push_back(it);
}

struct Log {
    std::vector<std::string> events;  // "page:what"
    // The answer each page gives to each notification, when not 0.
    LRESULT killActive[2] = {0, 0};
    LRESULT apply[2] = {0, 0};
    // Filled by page 0 when it hears PSN_APPLY, because its edit control no longer exists by the
    // time a test looks at the result. It stays empty if that page is never applied.
    std::string spacingAtApply;
};
// Dialog procedures are plain callbacks with no access to the fixture, so they reach the test's
// log through this pointer. SetUp sets it before a page can be created, and pageProc uses it
// without a null check.
Log* gLog = nullptr;

std::string codeName(UINT code) {
    switch (code) {
        case PSN_SETACTIVE: return "setactive";
        case PSN_KILLACTIVE: return "killactive";
        case PSN_APPLY: return "apply";
        case PSN_RESET: return "reset";
        case PSN_QUERYCANCEL: return "querycancel";
        // A code not named above still enters the event list, so an unexpected notification breaks
        // the exact comparison in a test instead of going unnoticed.
        default: return "other";
    }
}

// Shared body of both pages: `which` is the prefix in the event list and the index into the answer
// arrays of Log.
INT_PTR pageProc(int which, HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            gLog->events.push_back(std::to_string(which) + ":init");
            if (which == 0) {
                SetDlgItemTextA(dlg, kEditH, "36");
                SetFocus(GetDlgItem(dlg, kEditH));
                // FALSE tells the dialog code that the page has placed the focus itself; TRUE
                // would let it choose the control. The tests that type without clicking first
                // depend on the focus being in this edit.
                return FALSE;
            }
            CheckRadioButton(dlg, kDots, kLines, kDots);
            return TRUE;
        case WM_COMMAND:
            // An edited text or a clicked button reports the page as changed, which is what
            // enables the sheet's Apply button.
            if (HIWORD(wParam) == EN_CHANGE || HIWORD(wParam) == BN_CLICKED)
                PropSheet_Changed(GetParent(dlg), dlg);
            return TRUE;
        case WM_NOTIFY: {
            auto* n = reinterpret_cast<PSHNOTIFY*>(lParam);
            std::string e = std::to_string(which) + ":" + codeName(n->hdr.code);
            // lParam is nonzero when OK caused the apply and zero for the Apply button, so the log
            // reads "0:apply(ok)" or "0:apply(apply)".
            if (n->hdr.code == PSN_APPLY) e += n->lParam ? "(ok)" : "(apply)";
            gLog->events.push_back(e);
            EXPECT_EQ(n->hdr.hwndFrom, GetParent(dlg));
            // The return value of a dialog procedure only says that the message was handled, so
            // the real answer goes into DWLP_MSGRESULT. TRUE here keeps the page from being left.
            if (n->hdr.code == PSN_KILLACTIVE)
                SetWindowLongPtrA(dlg, DWLP_MSGRESULT, gLog->killActive[which]);
            if (n->hdr.code == PSN_APPLY) {
                SetWindowLongPtrA(dlg, DWLP_MSGRESULT, gLog->apply[which]);
                if (which == 0) {
                    char buf[32] = {};
                    GetDlgItemTextA(dlg, kEditH, buf, sizeof buf);
                    gLog->spacingAtApply = buf;
                }
            }
            return TRUE;
        }
        default: return FALSE;
    }
}

// The callback signature has no room for a page number, so each page gets a thin procedure that
// supplies its own.
INT_PTR CALLBACK SpacingProc(HWND d, UINT m, WPARAM w, LPARAM l) {
    return pageProc(0, d, m, w, l);
}
INT_PTR CALLBACK StyleProc(HWND d, UINT m, WPARAM w, LPARAM l) {
    return pageProc(1, d, m, w, l);
}

class PropertySheets : public ::testing::Test {
protected:
    // The templates have to be registered before start(), since PropertySheetA returns -1 for a
    // page whose template it cannot find.
    void SetUp() override {
        gLog = &log;
        plat::res::DialogDesc a = page("Grid Spacing");
        add(a, "BUTTON", "Grid Dots/Lines", 103, BS_GROUPBOX, 6, 4, 94, 60);
        add(a, "STATIC", "&Horizontal:", -1, SS_LEFT, 12, 18, 40, 9);
        add(a, "EDIT", "", kEditH, WS_BORDER | WS_TABSTOP, 54, 16, 40, 12);
        add(a, "STATIC", "&Vertical:", -1, SS_LEFT, 12, 38, 40, 9);
        add(a, "EDIT", "", kEditV, WS_BORDER | WS_TABSTOP, 54, 36, 40, 12);
        plat::res::AddDialog(kSpacing, a);
        plat::res::DialogDesc b = page("Grid Style");
        // WS_GROUP opens a radio group here; the next button goes without it and so belongs to the
        // same group.
        add(b, "BUTTON", "Grid &Dots", kDots, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 10, 10,
            60, 10);
        add(b, "BUTTON", "Grid &Lines", kLines, BS_AUTORADIOBUTTON, 10, 24, 60, 10);
        plat::res::AddDialog(kStyle, b);

        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
        wc.lpszClassName = "Frame";
        ASSERT_TRUE(RegisterClassA(&wc));
        frame = CreateWindowExA(0, "Frame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800,
                                600, nullptr, nullptr, nullptr, nullptr);
        s.Run();
    }
    void TearDown() override { gLog = nullptr; }

    // The sheet the grid command builds: records, owner the frame, two pages.
    HWND start(DWORD flags) {
        pages[0] = PROPSHEETPAGEA{};
        pages[0].dwSize = sizeof(PROPSHEETPAGEA);
        pages[0].pszTemplate = MAKEINTRESOURCE(kSpacing);
        pages[0].pfnDlgProc = SpacingProc;
        pages[1] = pages[0];
        pages[1].pszTemplate = MAKEINTRESOURCE(kStyle);
        pages[1].pfnDlgProc = StyleProc;
        header = PROPSHEETHEADERA{};
        header.dwSize = sizeof header;
        // PSH_PROPSHEETPAGE says that ppsp points to an array of page records and not to page
        // handles.
        header.dwFlags = PSH_PROPSHEETPAGE | flags;
        header.hwndParent = frame;
        header.pszCaption = "Grid Properties";
        header.nPages = 2;
        header.ppsp = pages;
        // start() returns while this call is still waiting inside the sheet, so header, pages and
        // result are members of the fixture and not locals.
        s.Start([this] {
            result = PropertySheetA(&header);
            return 0;
        });
        // Null means the sheet has already ended, as when a modal handler answered it. Otherwise
        // the window is found by the standard dialog class and its caption.
        return s.Exited() ? nullptr : FindWindowA("#32770", "Grid Properties");
    }
    void click(HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        s.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        s.Run();
    }
    // Clicks the second tab (the tabs start at the row's left).
    void clickSecondTab(HWND sheet) {
        HWND tabs = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
        ASSERT_TRUE(tabs);
        RECT r;
        GetWindowRect(tabs, &r);
        // The point must fall on the second tab, so it depends on how wide the first tab's caption
        // is drawn.
        s.Click(r.left + 100, r.top + 10);
        s.Run();
    }
    HWND current(HWND sheet) { return PropSheet_GetCurrentPageHwnd(sheet); }

    harness::Session s;
    HWND frame = nullptr;
    PROPSHEETPAGEA pages[2]{};
    PROPSHEETHEADERA header{};
    // A value none of the tests expects, so a result read before the call has returned cannot pass
    // for a real one.
    INT_PTR result = -100;
    Log log;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(PropertySheets, OkAppliesThePagesThatWereMadeAndReturnsOne) {
    HWND sheet = start(PSH_NOAPPLYNOW);
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(IsWindowEnabled(frame));
    EXPECT_FALSE(GetDlgItem(sheet, 0x3021)) << "no Apply button";
    HWND first = current(sheet);
    ASSERT_TRUE(first);
    EXPECT_EQ(GetParent(first), sheet) << "a page's parent is the sheet";
    EXPECT_EQ(GetFocus(), GetDlgItem(first, kEditH)) << "the focus the page gave itself";
    s.SavePng(shot("property_sheet.png"));
    // Selecting the whole text makes the typed 48 replace the initial 36 instead of being added to
    // it.
    s.Call([first] { SendDlgItemMessageA(first, kEditH, EM_SETSEL, 0, -1); });
    s.Type("48");
    s.Key(VK_RETURN);  // the default button: OK
    s.Run();
    ASSERT_TRUE(s.Exited());
    EXPECT_EQ(result, 1);
    EXPECT_EQ(log.spacingAtApply, "48");
    EXPECT_EQ(log.events, (Events{"0:init", "0:setactive", "0:killactive", "0:apply(ok)"}))
        << "the page never shown is never made and never applied";
    EXPECT_TRUE(IsWindowEnabled(frame));
}

TEST_F(PropertySheets, TabsChangePagesUnlessThePageRefusesToBeLeft) {
    HWND sheet = start(PSH_NOAPPLYNOW);
    ASSERT_TRUE(sheet);
    HWND first = current(sheet);
    log.killActive[0] = TRUE;  // invalid: stay
    clickSecondTab(sheet);
    EXPECT_EQ(current(sheet), first);
    log.killActive[0] = FALSE;
    clickSecondTab(sheet);
    HWND second = current(sheet);
    ASSERT_NE(second, first);
    EXPECT_TRUE(IsWindowVisible(second));
    EXPECT_FALSE(IsWindowVisible(first));
    s.SavePng(shot("property_sheet_second.png"));
    // Ctrl+Tab goes round to the first again.
    s.KeyDown(VK_CONTROL);
    s.Key(VK_TAB);
    s.KeyUp(VK_CONTROL);
    s.Run();
    EXPECT_EQ(current(sheet), first);
    s.Key(VK_ESCAPE);
    s.Run();
    ASSERT_TRUE(s.Exited());
    EXPECT_EQ(result, 0);
    // The first 0:killactive is the refused one; the second lets page 1 be made. Going back gives
    // 0:setactive without another init, because a page is kept once made. Escape asks only the
    // current page, then resets both.
    EXPECT_EQ(log.events, (Events{"0:init", "0:setactive", "0:killactive", "0:killactive", "1:init",
                                  "1:setactive", "1:killactive", "0:setactive", "0:querycancel",
                                  "0:reset", "1:reset"}));
}

TEST_F(PropertySheets, ApplyIsOfferedAfterAChangeAndCancelThenKeepsWhatWasApplied) {
    HWND sheet = start(0);
    ASSERT_TRUE(sheet);
    HWND apply = GetDlgItem(sheet, 0x3021);
    ASSERT_TRUE(apply);
    EXPECT_FALSE(IsWindowEnabled(apply)) << "nothing changed yet";
    s.Type("0");  // EN_CHANGE: the page calls PropSheet_Changed
    s.Run();
    EXPECT_TRUE(IsWindowEnabled(apply));
    click(apply);
    EXPECT_FALSE(IsWindowEnabled(apply)) << "applied: nothing pending";
    EXPECT_FALSE(s.Exited());
    click(GetDlgItem(sheet, IDCANCEL));
    ASSERT_TRUE(s.Exited());
    EXPECT_EQ(result, 1) << "a change was saved by Apply";
    // Apply takes the page through killactive, apply and setactive again although it stays in
    // view.
    EXPECT_EQ(log.events, (Events{"0:init", "0:setactive", "0:killactive", "0:apply(apply)",
                                  "0:setactive", "0:querycancel", "0:reset"}));
}

TEST_F(PropertySheets, APageThatRefusesToApplyKeepsTheSheetOpenOnIt) {
    HWND sheet = start(PSH_NOAPPLYNOW);
    ASSERT_TRUE(sheet);
    // The second page has to be showing when page 0 refuses, or the switch back to page 0 could
    // not be observed.
    clickSecondTab(sheet);
    HWND second = current(sheet);
    log.apply[0] = PSNRET_INVALID_NOCHANGEPAGE;
    click(GetDlgItem(sheet, IDOK));
    EXPECT_FALSE(s.Exited());
    EXPECT_NE(current(sheet), second) << "the page that refused is shown";
    log.apply[0] = PSNRET_NOERROR;
    click(GetDlgItem(sheet, IDOK));
    ASSERT_TRUE(s.Exited());
    EXPECT_EQ(result, 1);
}

TEST_F(PropertySheets, TheHarnessAnswersAndThePagesApply) {
    // Returning false leaves other kinds of modal window to their usual handling. For this one r
    // becomes the sheet's result, and the pages are still applied, which is how "12" reaches
    // spacingAtApply.
    s.OnModal([](harness::ModalEvent& e, intptr_t& r) {
        if (e.kind != "propertysheet") return false;
        EXPECT_EQ(e.text, "Grid Properties");
        EXPECT_EQ(e.caption, "Grid Spacing\nGrid Style");
        HWND page = PropSheet_GetCurrentPageHwnd(e.hwnd);
        SetDlgItemTextA(page, kEditH, "12");  // the handler fills the page first
        r = 1;
        return true;
    });
    EXPECT_EQ(start(PSH_NOAPPLYNOW), nullptr);
    ASSERT_TRUE(s.Exited());
    EXPECT_EQ(result, 1);
    EXPECT_EQ(log.spacingAtApply, "12");
    EXPECT_TRUE(IsWindowEnabled(frame));
}

TEST_F(PropertySheets, AMissingTemplateOrAModelessSheetFails) {
    // The record is built by hand and passed straight to PropertySheetA: both calls fail at once,
    // so nothing waits for input.
    pages[0] = PROPSHEETPAGEA{};
    pages[0].dwSize = sizeof(PROPSHEETPAGEA);
    pages[0].pszTemplate = MAKEINTRESOURCE(4242);
    pages[0].pfnDlgProc = SpacingProc;
    header = PROPSHEETHEADERA{};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_PROPSHEETPAGE;
    header.nPages = 1;
    header.ppsp = pages;
    EXPECT_EQ(PropertySheetA(&header), -1);
    // The template is now a registered one, which leaves PSH_MODELESS as the only reason for the
    // second failure.
    pages[0].pszTemplate = MAKEINTRESOURCE(kSpacing);
    header.dwFlags |= PSH_MODELESS;
    EXPECT_EQ(PropertySheetA(&header), -1);
    EXPECT_TRUE(log.events.empty());
}

// Nothing is checked after the click: the test passes if the session can be torn down with the
// sheet open and both pages made.
TEST_F(PropertySheets, TheSessionCanEndWhileTheSheetIsUp) {
    HWND sheet = start(0);
    ASSERT_TRUE(sheet);
    clickSecondTab(sheet);
}
