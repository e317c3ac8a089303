// "More Windows..." of the Window menu: a modal list of every MDI child from
// which the user picks the one to activate.
#include "mdi/select_window.h"

#include <algorithm>
#include <string>

#include "controls/controls.h"
#include "controls/dialog_internal.h"
#include "kernel/cp1252.h"

namespace plat::mdi {
namespace {

constexpr int kListId = 100;
constexpr int kWidth = 260;
constexpr int kListHeight = 150;
constexpr int kMargin = 8;
constexpr int kButtonW = 75;
constexpr int kButtonH = 23;

// A window's title as the list shows it.
std::string titleOf(HWND h) {
    char buf[256] = {};
    GetWindowTextA(h, buf, sizeof(buf));
    return cp1252::ShownText(buf);
}

// The dialog's result is the list row plus one, so that 0 stays free for Cancel: picking the third
// row (index 2) ends the dialog with 3. OK with no row selected also ends with 0 and so counts as
// a cancel.
INT_PTR CALLBACK SelectProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) {
        // The focus is set by hand, and returning FALSE keeps the dialog manager from moving it to
        // its own default control.
        SetFocus(GetDlgItem(hwnd, kListId));
        return FALSE;
    }
    if (msg != WM_COMMAND) return FALSE;
    int id = LOWORD(wParam);
    bool pick = id == IDOK || (id == kListId && HIWORD(wParam) == LBN_DBLCLK);
    if (pick) {
        LRESULT sel = SendDlgItemMessageA(hwnd, kListId, LB_GETCURSEL, 0, 0);
        EndDialog(hwnd, sel == LB_ERR ? 0 : sel + 1);
    } else if (id == IDCANCEL) {
        EndDialog(hwnd, 0);
    }
    return TRUE;
}

HWND build(HWND owner, const std::vector<HWND>& children, HWND active) {
    ctl::DialogFrame f;
    f.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK;
    f.exStyle = WS_EX_DLGMODALFRAME;
    f.caption = "Select Window";
    f.owner = owner;
    f.proc = SelectProc;
    f.font = ctl::DialogFont();
    // This is the client height, 8 + 150 + 8 + 23 + 8 = 197; AdjustWindowRectEx then adds the
    // caption and frame around it.
    int height = kMargin + kListHeight + kMargin + kButtonH + kMargin;
    RECT r{0, 0, kWidth, height};
    AdjustWindowRectEx(&r, f.style, FALSE, f.exStyle);
    int w = r.right - r.left, h = r.bottom - r.top;
    // Centred on the screen, but never past the left or top edge when the box is larger than the
    // screen.
    int x = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - w) / 2);
    int y = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - h) / 2);
    f.window = RECT{x, y, x + w, y + h};
    HWND box = ctl::BeginDialog(f);
    if (!box) return nullptr;
    // The list has no LBS_SORT, so a row's index equals the child's index in the vector;
    // SelectWindow maps the result back on that basis.
    HWND list = ctl::AddDialogControl(
        box, "ListBox", "", kListId,
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOTIFY, 0,
        RECT{kMargin, kMargin, kWidth - kMargin, kMargin + kListHeight});
    for (HWND child : children)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(titleOf(child).c_str()));
    // When the active window is not among the children, no row starts out selected.
    auto at = std::find(children.begin(), children.end(), active);
    if (at != children.end()) SendMessageA(list, LB_SETCURSEL, at - children.begin(), 0);
    int top = kMargin + kListHeight + kMargin;
    // The buttons are right-aligned with a gap of 6: OK spans 96 to 171 and Cancel 177 to 252 of
    // the 260 wide client area.
    int okLeft = kWidth - kMargin - 2 * kButtonW - 6;
    ctl::AddDialogControl(box, "Button", "OK", IDOK,
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0,
                          RECT{okLeft, top, okLeft + kButtonW, top + kButtonH});
    ctl::AddDialogControl(box, "Button", "Cancel", IDCANCEL,
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0,
                          RECT{kWidth - kMargin - kButtonW, top, kWidth - kMargin, top + kButtonH});
    SendMessageA(box, DM_SETDEFID, IDOK, 0);
    if (!ctl::InitDialog(box, 0)) return nullptr;
    return box;
}

}  // namespace

HWND SelectWindow(HWND frame, const std::vector<HWND>& children, HWND active) {
    if (children.empty()) return nullptr;
    HWND box = build(frame, children, active);
    if (!box) return nullptr;
    // The frame's top-level ancestor is what gets disabled while the list runs; without a frame
    // nothing is.
    HWND root = frame ? GetAncestor(frame, GA_ROOT) : nullptr;
    std::vector<HWND> disable;
    if (root) disable.push_back(root);
    INT_PTR chosen = ctl::RunModalDialog(box, disable, [&](plat::ModalEvent& event) {
        event.kind = "selectwindow";
        event.caption = "Select Window";
        for (HWND child : children) event.text += titleOf(child) + "\n";
    });
    // Rejects 0 (cancelled) and any answer beyond the list before it is used as an index.
    if (chosen < 1 || static_cast<size_t>(chosen) > children.size()) return nullptr;
    HWND pick = children[static_cast<size_t>(chosen) - 1];
    // The child may have been destroyed while the modal loop ran, so its handle is checked again.
    return IsWindow(pick) ? pick : nullptr;
}

}  // namespace plat::mdi
