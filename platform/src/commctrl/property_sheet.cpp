// PropertySheetA: a modal sheet of pages made from dialog templates, a row
// of tabs over them, and OK, Cancel and Apply. Pages are made child dialogs
// when they are first shown; they hear PSN_SETACTIVE, PSN_KILLACTIVE,
// PSN_APPLY, PSN_QUERYCANCEL and PSN_RESET through WM_NOTIFY and answer in
// DWLP_MSGRESULT.
#include <algorithm>
#include <string>
#include <vector>

#include "commctrl.h"
#include "commdlg/common.h"
#include "controls/dialog_internal.h"
#include "plat/resource_registry.h"
#include "tabs.h"

namespace plat::commctrl {
namespace {

// The tab row and Apply need ids of their own, while OK and Cancel use IDOK and IDCANCEL;
// SheetProc tells the four apart by these in WM_COMMAND.
enum : int { kTabs = 0x3020, kApply = 0x3021 };

// The window handle stays null until makePage succeeds, and notify passes over such a page, so a
// page that was not opened hears neither PSN_APPLY nor PSN_RESET.
struct Page {
    // A copy of the caller's record. Its address goes to the page's callback and to the page
    // dialog, so the vector must not grow or be reordered once pages are being made.
    PROPSHEETPAGEA record{};
    res::DialogDesc desc;
    std::string title;
    HWND hwnd = nullptr;
    // Set and cleared by PSM_CHANGED and PSM_UNCHANGED, and cleared for all pages by a successful
    // applyAll; setApply enables Apply while one page has it.
    bool changed = false;
};

// Lives on the stack of PropertySheetA and is reached from the dialog through DWLP_USER, so it
// must outlast the dialog. The header is borrowed from the caller.
struct Sheet {
    const PROPSHEETHEADERA* header = nullptr;
    std::vector<Page> pages;
    // An index into pages, or -1 while no page has been shown; check it before indexing.
    int current = -1;
    // Stays set after one successful apply, so Cancel after Apply still reports 1.
    bool saved = false;
    int restart = 0;  // ID_PSRESTARTWINDOWS / ID_PSREBOOTSYSTEM asked for by a page
    bool apply = true;
    HWND dlg = nullptr;
    HWND tabs = nullptr;
    // In client pixels of the sheet. arrange must set it before the first makePage, which places
    // the page window by it.
    RECT pageRect{};
};

Sheet* sheetOf(HWND dlg) {
    return reinterpret_cast<Sheet*>(GetWindowLongPtrA(dlg, DWLP_USER));
}

// The text is either a string or a resource id held in the pointer. Null and an id that is not
// found both give an empty string.
std::string resourceText(HINSTANCE instance, LPCSTR text) {
    if (!text) return "";
    if (!IS_INTRESOURCE(text)) return text;
    // A string resource by its id, as LoadString finds it.
    const std::string* found =
        res::FindString(static_cast<UINT>(reinterpret_cast<uintptr_t>(text)));
    return found ? *found : std::string();
}

// The notification a page hears; its answer is what it left in DWLP_MSGRESULT.
LRESULT notify(Sheet& s, Page& p, UINT code, LPARAM lParam = 0) {
    // The 0 for a page without a window reads as consent everywhere: it may be left, its apply
    // succeeded, and it does not object to Cancel.
    if (!p.hwnd || !IsWindow(p.hwnd)) return 0;
    PSHNOTIFY n{};
    n.hdr.hwndFrom = s.dlg;
    n.hdr.idFrom = 0;
    n.hdr.code = code;
    n.lParam = lParam;
    // Cleared first, so that a page which sets no answer is not taken to repeat its answer to an
    // earlier notification.
    SetWindowLongPtrA(p.hwnd, DWLP_MSGRESULT, 0);
    return SendMessageA(p.hwnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
}

bool makePage(Sheet& s, Page& p) {
    if (p.hwnd) return true;
    // The page's callback is asked before the window exists, and 0 refuses the page. The handle
    // then stays null, so a later attempt asks again.
    if ((p.record.dwFlags & PSP_USECALLBACK) && p.record.pfnCallback &&
        !p.record.pfnCallback(nullptr, PSPCB_CREATE, &p.record))
        return false;
    // Changed in a copy, so the page keeps its template as read. WS_VISIBLE goes as well, because
    // the page must stay hidden until it has agreed to PSN_SETACTIVE in showPage.
    res::DialogDesc desc = p.desc;
    // A page is a control of the sheet: a child dialog without a frame.
    desc.style = (desc.style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                                 DS_MODALFRAME | WS_VISIBLE | DS_CENTER)) |
                 WS_CHILD | DS_CONTROL;
    desc.x = desc.y = 0;
    p.hwnd = ctl::CreateDialogFromDesc(p.record.hInstance, desc, s.dlg, p.record.pfnDlgProc,
                                       reinterpret_cast<LPARAM>(&p.record));
    if (!p.hwnd) return false;
    // After the tabs in the order of the dialog's controls, before the buttons.
    SetWindowPos(p.hwnd, s.tabs, s.pageRect.left, s.pageRect.top,
                 s.pageRect.right - s.pageRect.left, s.pageRect.bottom - s.pageRect.top,
                 SWP_NOACTIVATE);
    return true;
}

void focusPage(Page& p) {
    HWND focus = GetFocus();
    // A control the page itself focused, for instance while handling PSN_SETACTIVE, keeps the
    // focus.
    if (focus && IsChild(p.hwnd, focus)) return;
    if (HWND first = GetNextDlgTabItem(p.hwnd, nullptr, FALSE)) SetFocus(first);
}

// Shows page i; false when it could not be made or refused to be shown.
bool showPage(Sheet& s, int i, bool focus) {
    // Indexes arrive unchecked from PSM_SETCURSEL, so the range is tested here.
    if (i < 0 || i >= static_cast<int>(s.pages.size())) return false;
    Page& p = s.pages[static_cast<size_t>(i)];
    if (!makePage(s, p)) return false;
    // Asked before the old page is hidden: a refusal with -1 leaves the old page on the screen and
    // the tab row as it was.
    if (notify(s, p, PSN_SETACTIVE) == -1) return false;
    if (s.current >= 0 && s.current != i)
        ShowWindow(s.pages[static_cast<size_t>(s.current)].hwnd, SW_HIDE);
    s.current = i;
    ShowWindow(p.hwnd, SW_SHOWNA);
    // The tab row does not select a tab by itself; it follows here, once the page has really
    // changed.
    TabsSelect(s.tabs, i);
    if (focus) focusPage(p);
    return true;
}

// The current page may be left: PSN_KILLACTIVE did not answer TRUE.
bool leaveCurrent(Sheet& s) {
    if (s.current < 0) return true;
    return notify(s, s.pages[static_cast<size_t>(s.current)], PSN_KILLACTIVE) == FALSE;
}

void changePage(Sheet& s, int to, bool focusTabs) {
    if (to == s.current || !leaveCurrent(s)) return;
    int from = s.current;
    // The old page has already heard PSN_KILLACTIVE, so if the new one fails it must be activated
    // again. Going from 0 to 2 with page 2 answering -1, page 0 hears PSN_KILLACTIVE and then
    // PSN_SETACTIVE, and stays.
    if (!showPage(s, to, !focusTabs) && from >= 0) showPage(s, from, false);
    // A change made in the tab row keeps the focus there, so that the arrow keys can go on to the
    // next tab.
    if (focusTabs) SetFocus(s.tabs);
}

void setApply(Sheet& s) {
    bool any = false;
    for (const Page& p : s.pages) any = any || p.changed;
    // A sheet with PSH_NOAPPLYNOW has no such button, hence the test.
    if (HWND b = GetDlgItem(s.dlg, kApply)) EnableWindow(b, any);
}

// PSN_APPLY to every page that was made; false when one refused (it is shown).
bool applyAll(Sheet& s, bool closing) {
    // The current page checks its input in PSN_KILLACTIVE; if it refuses, no page hears PSN_APPLY.
    if (!leaveCurrent(s)) return false;
    // Pages apply in order and the first refusal stops the rest. Those before it have applied by
    // then, but the changed flags are cleared only after all agreed, so Apply stays enabled.
    for (size_t i = 0; i < s.pages.size(); ++i) {
        LRESULT r = notify(s, s.pages[i], PSN_APPLY, closing ? TRUE : FALSE);
        if (r == PSNRET_INVALID || r == PSNRET_INVALID_NOCHANGEPAGE) {
            if (static_cast<int>(i) != s.current) showPage(s, static_cast<int>(i), true);
            return false;
        }
    }
    s.saved = true;
    for (Page& p : s.pages) p.changed = false;
    setApply(s);
    return true;
}

void resetAll(Sheet& s) {
    for (Page& p : s.pages) notify(s, p, PSN_RESET, FALSE);
}

// A restart or reboot request takes precedence over saved, and it counts even when the sheet is
// cancelled.
int resultOf(const Sheet& s) {
    return s.restart ? s.restart : (s.saved ? 1 : 0);
}

void pressOk(Sheet& s) {
    if (applyAll(s, true)) EndDialog(s.dlg, resultOf(s));
}

void pressCancel(Sheet& s) {
    // Only the current page is asked, and a nonzero answer keeps the sheet open. PSN_RESET then
    // goes to all pages that were made.
    if (s.current >= 0 && notify(s, s.pages[static_cast<size_t>(s.current)], PSN_QUERYCANCEL))
        return;
    resetAll(s);
    EndDialog(s.dlg, resultOf(s));
}

void pressApply(Sheet& s) {
    // applyAll sent the current page PSN_KILLACTIVE, but the sheet stays open, so the page is told
    // that it is active again.
    if (applyAll(s, false) && s.current >= 0)
        notify(s, s.pages[static_cast<size_t>(s.current)], PSN_SETACTIVE);
}

int pageIndexOf(const Sheet& s, HWND page) {
    for (size_t i = 0; i < s.pages.size(); ++i)
        if (s.pages[i].hwnd == page) return static_cast<int>(i);
    // PSM_CHANGED from a window that is no page marks nothing.
    return -1;
}

// Places the tabs, the frame, the page area and the buttons, in pixels.
void arrange(Sheet& s) {
    HWND dlg = s.dlg;
    int pageW = 0, pageH = 0;
    // The largest width and the largest height over all pages, made or not, so the sheet keeps one
    // size while pages change.
    for (const Page& p : s.pages) {
        RECT r{0, 0, p.desc.cx, p.desc.cy};
        MapDialogRect(dlg, &r);
        pageW = std::max<int>(pageW, r.right);
        pageH = std::max<int>(pageH, r.bottom);
    }
    RECT unit{0, 0, 4, 8};
    MapDialogRect(dlg, &unit);  // 4 dialog units across, 8 down
    RECT button{0, 0, 50, 14};
    MapDialogRect(dlg, &button);
    // Example: where 4 by 8 units are 6 by 13 pixels, m is 7 and gap 6. With pages 300 wide the
    // frame runs from 7 to 315 and the page area from 11 to 311.
    const int m = unit.right + 1, inset = 4, gap = unit.right;
    int row = TabsHeight(s.tabs);
    RECT frame{m, m + row, m + pageW + 2 * inset, m + row + pageH + 2 * inset};
    s.pageRect =
        RECT{frame.left + inset, frame.top + inset, frame.right - inset, frame.bottom - inset};
    // The tab window reaches 2 pixels over the top edge of the frame and draws that edge itself,
    // so that it can open it under the chosen tab.
    MoveWindow(s.tabs, frame.left, m, frame.right - frame.left, row + 2, FALSE);

    std::vector<int> buttons{IDOK, IDCANCEL};
    if (s.apply) buttons.push_back(kApply);
    int y = frame.bottom + unit.bottom - 2;
    // The buttons end flush with the frame. In the example above, with buttons 75 wide, three of
    // them start at 315 - 225 - 12 = 78, then at 159 and 240, and the last ends at 315.
    int x = frame.right - static_cast<int>(buttons.size()) * button.right -
            (static_cast<int>(buttons.size()) - 1) * gap;
    for (int id : buttons) {
        MoveWindow(GetDlgItem(dlg, id), x, y, button.right, button.bottom, FALSE);
        x += button.right + gap;
    }
    RECT client{0, 0, frame.right + m, y + button.bottom + m};
    RECT outer = client;
    // The client size is fixed by the contents; the caption and borders are added around it before
    // the sheet is centred on the screen.
    AdjustWindowRectEx(&outer, GetWindowLongA(dlg, GWL_STYLE), FALSE,
                       GetWindowLongA(dlg, GWL_EXSTYLE));
    int w = outer.right - outer.left, h = outer.bottom - outer.top;
    SetWindowPos(dlg, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

void paintFrame(Sheet& s) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(s.dlg, &ps);
    RECT frame = s.pageRect;
    // Undoes the inset of 4 in arrange; the two numbers must change together.
    InflateRect(&frame, 4, 4);
    DrawEdge(hdc, &frame, EDGE_RAISED, BF_RECT);
    EndPaint(s.dlg, &ps);
}

int startPage(const Sheet& s) {
    const PROPSHEETHEADERA& h = *s.header;
    if (h.dwFlags & PSH_USEPSTARTPAGE) {
        // The page is found by its title as shown on its tab. The first match wins, and no match
        // gives the first page.
        std::string want = resourceText(h.hInstance, h.pStartPage);
        for (size_t i = 0; i < s.pages.size(); ++i)
            if (s.pages[i].title == want) return static_cast<int>(i);
        return 0;
    }
    // An index past the end also gives the first page: 5 with three pages becomes 0.
    return h.nStartPage < s.pages.size() ? static_cast<int>(h.nStartPage) : 0;
}

void onInit(HWND dlg, Sheet& s) {
    s.dlg = dlg;
    s.tabs = GetDlgItem(dlg, kTabs);
    std::vector<std::string> titles;
    for (const Page& p : s.pages) titles.push_back(p.title);
    TabsSet(s.tabs, titles);
    // The order counts: arrange needs the tab window, and showPage needs the page area arrange
    // works out.
    arrange(s);
    if (s.apply) EnableWindow(GetDlgItem(dlg, kApply), FALSE);
    int first = startPage(s);
    // If the start page fails, the pages are tried from the first until one shows; the loop's
    // condition does the work. When all refuse, current stays -1 and the sheet opens without a
    // page.
    if (!showPage(s, first, true))
        for (int i = 0; i < static_cast<int>(s.pages.size()) && !showPage(s, i, true); ++i) {
        }
    // A page without a tab stop leaves the focus outside the sheet; the tab row takes it then.
    if (!GetFocus() || !IsChild(dlg, GetFocus())) SetFocus(s.tabs);
    if ((s.header->dwFlags & PSH_USECALLBACK) && s.header->pfnCallback)
        s.header->pfnCallback(dlg, PSCB_INITIALIZED, 0);
}

// The return value is the sender's answer, which SheetProc passes on through DWLP_MSGRESULT.
LRESULT onSheetMessage(Sheet& s, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case PSM_CHANGED:
        case PSM_UNCHANGED: {
            int i = pageIndexOf(s, reinterpret_cast<HWND>(wParam));
            if (i >= 0) s.pages[static_cast<size_t>(i)].changed = msg == PSM_CHANGED;
            setApply(s);
            return TRUE;
        }
        case PSM_SETCURSEL: changePage(s, static_cast<int>(wParam), false); return TRUE;
        // The template names are compared as values, not as text, so this finds a page by its
        // numeric resource id.
        case PSM_SETCURSELID:
            for (size_t i = 0; i < s.pages.size(); ++i)
                if (reinterpret_cast<LPARAM>(s.pages[i].record.pszTemplate) == lParam)
                    changePage(s, static_cast<int>(i), false);
            return TRUE;
        case PSM_APPLY: return applyAll(s, false);
        case PSM_PRESSBUTTON:
            if (wParam == PSBTN_OK) pressOk(s);
            if (wParam == PSBTN_CANCEL) pressCancel(s);
            if (wParam == PSBTN_APPLYNOW && s.apply) pressApply(s);
            return TRUE;
        // For changes that can no longer be undone: Cancel is disabled and OK reads Close.
        case PSM_CANCELTOCLOSE:
            EnableWindow(GetDlgItem(s.dlg, IDCANCEL), FALSE);
            SetDlgItemTextA(s.dlg, IDOK, "Close");
            return TRUE;
        // Pages are asked in order until one answers nonzero; pages not made yet are skipped.
        case PSM_QUERYSIBLINGS:
            for (Page& p : s.pages)
                if (p.hwnd)
                    if (LRESULT r = SendMessageA(p.hwnd, PSM_QUERYSIBLINGS, wParam, lParam))
                        return r;
            return 0;
        // Requests add up, so a later one does not erase an earlier one.
        case PSM_RESTARTWINDOWS: s.restart |= ID_PSRESTARTWINDOWS; return TRUE;
        case PSM_REBOOTSYSTEM: s.restart |= ID_PSREBOOTSYSTEM; return TRUE;
        case PSM_SETTITLEA:
            SetWindowTextA(
                s.dlg, resourceText(s.header->hInstance, reinterpret_cast<LPCSTR>(lParam)).c_str());
            return TRUE;
        case PSM_GETTABCONTROL: return reinterpret_cast<LRESULT>(s.tabs);
        case PSM_GETCURRENTPAGEHWND:
            return s.current >= 0
                       ? reinterpret_cast<LRESULT>(s.pages[static_cast<size_t>(s.current)].hwnd)
                       : 0;
        case PSM_ISDIALOGMESSAGE: return IsDialogMessageA(s.dlg, reinterpret_cast<LPMSG>(lParam));
        default: return 0;
    }
}

INT_PTR CALLBACK SheetProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        // Stored before onInit, because a page made there may already send the sheet PSM_
        // messages, which need sheetOf to find the state.
        SetWindowLongPtrA(dlg, DWLP_USER, lParam);
        onInit(dlg, *reinterpret_cast<Sheet*>(lParam));
        return FALSE;  // the focus is set
    }
    Sheet* s = sheetOf(dlg);
    if (!s) return FALSE;
    // A message in this range that onSheetMessage does not know is still taken, with 0 as its
    // answer.
    if (msg >= PSM_SETCURSEL && msg <= PSM_GETCURRENTPAGEHWND) {
        SetWindowLongPtrA(dlg, DWLP_MSGRESULT, onSheetMessage(*s, msg, wParam, lParam));
        return TRUE;
    }
    switch (msg) {
        case WM_PAINT: paintFrame(*s); return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK: pressOk(*s); return TRUE;
                case IDCANCEL: pressCancel(*s); return TRUE;
                case kApply: pressApply(*s); return TRUE;
                case kTabs:
                    // The tabs have only recorded a wish; changePage decides whether it is met.
                    if (HIWORD(wParam) == kAsk) changePage(*s, TabsAsked(s->tabs), true);
                    return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

// Ctrl+Tab and Ctrl+Page Down go to the next page, with Shift or Page Up
// to the one before.
bool pageKeys(Sheet& s, const MSG& m) {
    if (m.message != WM_KEYDOWN || !(GetKeyState(VK_CONTROL) & 0x8000)) return false;
    // Keys for windows outside the sheet, such as another dialog opened by a page, are left to
    // them.
    if (m.hwnd != s.dlg && !IsChild(s.dlg, m.hwnd)) return false;
    int n = static_cast<int>(s.pages.size());
    int step = 0;
    if (m.wParam == VK_TAB) step = (GetKeyState(VK_SHIFT) & 0x8000) ? -1 : 1;
    if (m.wParam == VK_NEXT) step = 1;
    if (m.wParam == VK_PRIOR) step = -1;
    if (!step || n < 2) return false;
    // Adding n keeps the sum from going negative: with three pages, 0 - 1 + 3 gives 2, and 2 + 1 +
    // 3 wraps to 0.
    changePage(s, (s.current + step + n) % n, false);
    return true;
}

// Positions and sizes here are provisional, since arrange sets the real ones once the fonts can be
// measured. The tabs come first so that makePage can insert the pages between them and the
// buttons.
commdlg::Layout sheetLayout(const Sheet& s, const std::string& caption) {
    commdlg::Layout l(caption.c_str(), 100, 60);
    l.Add(kTabsClass, "", kTabs, WS_TABSTOP | WS_GROUP, 0, 0, 10, 10);
    l.Add("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 0, 50, 14);
    l.Add("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 0, 0, 50, 14);
    if (s.apply) l.Add("BUTTON", "&Apply", kApply, BS_PUSHBUTTON | WS_TABSTOP, 0, 0, 50, 14);
    return l;
}

// One unusable record fails the whole sheet, before a callback has run or a window exists.
bool readPages(Sheet& s) {
    const PROPSHEETHEADERA& h = *s.header;
    if (!(h.dwFlags & PSH_PROPSHEETPAGE) || !h.ppsp || h.nPages == 0 || h.nPages > 99) return false;
    const auto* at = reinterpret_cast<const char*>(h.ppsp);
    for (UINT i = 0; i < h.nPages; ++i) {
        const auto* rec = reinterpret_cast<const PROPSHEETPAGEA*>(at);
        // The size test also guards the walk below, which steps by dwSize.
        if (rec->dwSize < sizeof(PROPSHEETPAGEA) || (rec->dwFlags & PSP_DLGINDIRECT)) return false;
        const res::DialogDesc* desc = res::FindDialog(res::FromArg(rec->pszTemplate));
        if (!desc) return false;
        Page p;
        p.record = *rec;
        p.desc = *desc;
        p.title = (rec->dwFlags & PSP_USETITLE) ? resourceText(rec->hInstance, rec->pszTitle)
                                                : desc->caption;
        s.pages.push_back(std::move(p));
        at += rec->dwSize;  // records may be longer than this one
    }
    return true;
}

void releasePages(Sheet& s) {
    // Every page with a callback hears PSPCB_RELEASE, even one that was never made.
    for (Page& p : s.pages)
        if ((p.record.dwFlags & PSP_USECALLBACK) && p.record.pfnCallback)
            p.record.pfnCallback(nullptr, PSPCB_RELEASE, &p.record);
}

std::string titlesOf(const Sheet& s) {
    std::string out;
    for (const Page& p : s.pages) out += (out.empty() ? "" : "\n") + p.title;
    return out;
}

}  // namespace
}  // namespace plat::commctrl

using namespace plat;
using namespace plat::commctrl;

// Returns -1 for a header, page or dialog that cannot be used, otherwise what the listener
// answered or the modal loop returned.
INT_PTR WINAPI PropertySheetA(LPCPROPSHEETHEADERA header) {
    if (!header || header->dwSize < sizeof(PROPSHEETHEADERA) || (header->dwFlags & PSH_MODELESS))
        return -1;
    Sheet s;
    s.header = header;
    s.apply = !(header->dwFlags & PSH_NOAPPLYNOW);
    // Nothing to release on this path: no page callback has been called yet.
    if (!readPages(s)) return -1;
    std::string caption = resourceText(header->hInstance, header->pszCaption);
    if (header->dwFlags & PSH_PROPTITLE) caption = "Properties for " + caption;

    HWND owner = commdlg::OwnerWindow(header->hwndParent);
    INT_PTR result = -1;
    {
        // The enclosing block ends this object's life before the release callbacks run.
        commdlg::OwnerDisabled disabled(owner);
        HWND dlg = commdlg::CreateLayoutDialog(sheetLayout(s, caption), owner, SheetProc,
                                               reinterpret_cast<LPARAM>(&s));
        if (!dlg) {
            releasePages(s);
            return -1;
        }
        intptr_t answer = 0;
        // When a listener answers, no modal loop runs, so the pages are told the outcome and the
        // dialog is destroyed here.
        if (commdlg::AskListener("propertysheet", dlg, header->dwFlags,
                                 const_cast<PROPSHEETHEADERA*>(header), answer,
                                 [&](plat::ModalEvent& e) {
                                     e.text = caption;
                                     e.caption = titlesOf(s);
                                 })) {
            // An answer above 0 is OK pressed: the pages made so far apply.
            if (answer > 0)
                applyAll(s, true);
            else
                resetAll(s);
            DestroyWindow(dlg);
            result = answer;
        } else {
            result = commdlg::RunModalLoop(dlg, [&s](MSG& m) { return pageKeys(s, m); });
        }
    }
    releasePages(s);
    return result;
}

void WINAPI InitCommonControls(void) {}

BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* icc) {
    // Only the structure's size is checked; the classes asked for make no difference.
    return icc && icc->dwSize == sizeof(INITCOMMONCONTROLSEX);
}
