/*
 * Holds the plumbing that modal dialogs here run on. A caller disables the owner with
 * OwnerDisabled, creates a dialog from a Layout and hands it to RunModalLoop, which pumps messages
 * and destroys the dialog; the owner comes back when the guard leaves scope. Failures are recorded
 * in one process-wide error code that CommDlgExtendedError reads.
 */
#include "common.h"

#include <cstring>

#include "commdlg.h"
#include "controls/dialog_internal.h"

namespace plat::commdlg {
namespace {
// Reading does not reset it, so each dialog entry point has to clear it first or an old error
// stays visible.
DWORD gExtendedError = 0;
}  // namespace

void SetExtendedError(DWORD code) {
    gExtendedError = code;
}

HWND OwnerWindow(HWND owner) {
    if (!owner || !IsWindow(owner)) return nullptr;
    HWND top = GetAncestor(owner, GA_ROOT);
    return top ? top : owner;
}

OwnerDisabled::OwnerDisabled(HWND owner) : owner_(owner), wasEnabled_(false) {
    // An owner that was already disabled is left so afterwards; only a change made here is undone.
    if (owner_ && IsWindowEnabled(owner_)) {
        wasEnabled_ = true;
        EnableWindow(owner_, FALSE);
    }
}

OwnerDisabled::~OwnerDisabled() {
    // The owner may have been destroyed while the loop ran.
    if (!owner_ || !IsWindow(owner_)) return;
    // Enabled before it is activated, as a disabled window cannot take input.
    if (wasEnabled_) EnableWindow(owner_, TRUE);
    SetActiveWindow(owner_);
}

Layout::Layout(const char* caption, short cx, short cy, DWORD extraStyle) {
    // There is no WS_VISIBLE here: RunModalLoop shows the dialog.
    desc.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK |
                 DS_CENTER | extraStyle;
    desc.cx = cx;
    desc.cy = cy;
    desc.caption = caption;
}

void Layout::Add(const char* cls, const char* text, int id, DWORD style, short x, short y, short cx,
                 short cy, bool hidden) {
    res::DialogItemDesc it;
    it.className = cls;
    it.text = text;
    it.id = id;
    it.style = style;
    it.exStyle = hidden ? DLGITEM_HIDDEN : 0;
    it.x = x;
    it.y = y;
    it.cx = cx;
    it.cy = cy;
    desc.items.push_back(it);
}

HWND CreateLayoutDialog(const Layout& layout, HWND owner, DLGPROC proc, LPARAM param) {
    return ctl::CreateDialogFromDesc(nullptr, layout.desc, owner, proc, param);
}

std::string ItemText(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    int n = item ? GetWindowTextLengthA(item) : 0;
    std::string s(static_cast<size_t>(n) + 1, '\0');
    if (item) GetWindowTextA(item, s.data(), n + 1);
    // Cuts the spare byte and whatever the control did not fill; a missing control gives an empty
    // string.
    s.resize(strnlen(s.c_str(), s.size()));
    return s;
}

INT_PTR RunModalLoop(HWND dialog, const std::function<bool(MSG&)>& before) {
    if (!IsWindow(dialog)) return -1;
    // A dialog that ended itself during WM_INITDIALOG is never shown, but its result is still
    // returned below.
    if (!ctl::DialogEnded(dialog)) ShowWindow(dialog, SW_SHOWNORMAL);
    MSG m;
    while (IsWindow(dialog) && !ctl::DialogEnded(dialog)) {
        if (!GetMessageA(&m, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(m.wParam));
            if (IsWindow(dialog)) DestroyWindow(dialog);
            return IDCANCEL;
        }
        // The hook runs ahead of IsDialogMessageA, which would otherwise consume keys such as Tab
        // and Enter.
        if (before && before(m)) continue;
        if (IsDialogMessageA(dialog, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    // The result has to be read before the window is destroyed. A dialog destroyed without
    // EndDialog counts as cancelled.
    INT_PTR result = IsWindow(dialog) ? ctl::DialogResult(dialog) : IDCANCEL;
    if (IsWindow(dialog)) DestroyWindow(dialog);
    return result;
}

}  // namespace plat::commdlg

DWORD WINAPI CommDlgExtendedError(void) {
    return plat::commdlg::gExtendedError;
}
