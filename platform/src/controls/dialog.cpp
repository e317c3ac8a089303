// The dialog manager: dialogs from the templates of the resource registry
// (modal and modeless), the "#32770" class and DefDlgProc, keyboard
// navigation (Tab, arrows within groups, Enter for the default push button,
// Escape for IDCANCEL, mnemonics), the modal loop and the dialog item calls.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "controls.h"
#include "core/runtime.h"
#include "dialog_internal.h"
#include "plat/resource_registry.h"
#include "user/wm.h"

namespace plat::ctl {
namespace {

// Builds dialogs from resource templates, runs them modal or modeless and handles their keyboard.
// Creation goes from font to base units to frame, then adds the controls and sends WM_INITDIALOG;
// a modal run then disables windows, pumps messages through IsDialogMessageA and destroys the
// dialog. The shared state is one map from window to this record: BeginDialog adds the entry,
// EndDialog marks it ended and WM_NCDESTROY erases it. Messages can run code that destroys the
// dialog, so many steps test IsWindow or look the record up again afterwards.
struct DialogInfo {
    HFONT font = nullptr;
    // True when the font was made for this dialog and must be deleted with it; the shared
    // DialogFont must not be.
    bool ownsFont = false;
    SIZE units{6, 13};  // dialog base units of the font
    int defId = 0;      // DM_SETDEFID
    // The control that had the focus when the dialog was last deactivated. It may have been
    // destroyed since, so restoreFocus checks it before use.
    HWND savedFocus = nullptr;
    bool ended = false;
    INT_PTR result = 0;
    // Holds just those windows that were enabled before the run, so that one disabled for another
    // reason stays disabled afterwards.
    std::vector<HWND> disabled;  // the windows a modal run disabled
};

std::unordered_map<HWND, DialogInfo>& dialogs() {
    static std::unordered_map<HWND, DialogInfo> all;
    return all;
}

void clearDialogs() {
    dialogs().clear();
}

// The pointer stays good while other dialogs come and go, since an unordered_map does not move its
// elements, but it dies when this dialog's entry is erased. Look it up again after anything that
// can run a window procedure.
DialogInfo* infoOf(HWND hwnd) {
    auto it = dialogs().find(hwnd);
    return it == dialogs().end() ? nullptr : &it->second;
}

// The procedure of a dialog being created; DefDlgProc takes it at
// WM_NCCREATE, so the procedure sees WM_CREATE and WM_SETFONT.
DLGPROC& pendingProc() {
    static DLGPROC proc = nullptr;
    return proc;
}

// With a message, the control can answer for that very key; without one, it describes itself in
// general.
LRESULT dlgCode(HWND hwnd, const MSG* msg = nullptr) {
    return SendMessageA(hwnd, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

bool isPush(HWND hwnd) {
    return (dlgCode(hwnd) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// ---- The order of the controls ---------------------------------------------------------------

bool isControlParent(HWND hwnd) {
    return (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) != 0;
}

// Every control of a dialog in navigation order; the controls of children
// that are control parents (pages of a sheet) stand in for those children.
void collectItems(HWND parent, std::vector<HWND>& out) {
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        // A hidden or disabled control parent is listed as a single item, so the controls inside
        // it drop out of navigation.
        if (isControlParent(c) && IsWindowVisible(c) && IsWindowEnabled(c))
            collectItems(c, out);
        else
            out.push_back(c);
    }
}

std::vector<HWND> itemsOf(HWND dialog) {
    std::vector<HWND> out;
    collectItems(dialog, out);
    return out;
}

// The control of the dialog that holds a window (the window itself, or the
// combo box whose edit field it is).
HWND itemFor(HWND dialog, HWND hwnd) {
    // Climbs from the window towards the dialog until it meets a listed item. The result is null
    // when the window is the dialog itself, which callers take as having no starting point.
    std::vector<HWND> items = itemsOf(dialog);
    for (HWND w = hwnd; w && w != dialog; w = GetParent(w))
        if (std::find(items.begin(), items.end(), w) != items.end()) return w;
    return nullptr;
}

bool usable(HWND hwnd) {
    return IsWindowVisible(hwnd) && IsWindowEnabled(hwnd);
}
bool tabStop(HWND hwnd) {
    return usable(hwnd) && (GetWindowLongA(hwnd, GWL_STYLE) & WS_TABSTOP);
}
bool groupStart(HWND hwnd) {
    return (GetWindowLongA(hwnd, GWL_STYLE) & WS_GROUP) != 0;
}

int indexOf(const std::vector<HWND>& items, HWND hwnd) {
    auto it = std::find(items.begin(), items.end(), hwnd);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

// The group of a control: from the control with WS_GROUP at or before it to
// the one before the next WS_GROUP.
std::vector<HWND> groupOf(const std::vector<HWND>& items, int at) {
    // The index must be valid. With six items and WS_GROUP on items 0 and 3, index 4 walks back to
    // 3 and forward to 5, and index 1 gives items 0 to 2. The ends of the list close a group that
    // has no WS_GROUP there.
    int first = at;
    while (first > 0 && !groupStart(items[static_cast<size_t>(first)])) --first;
    int last = at;
    while (last + 1 < static_cast<int>(items.size()) &&
           !groupStart(items[static_cast<size_t>(last) + 1]))
        ++last;
    return std::vector<HWND>(items.begin() + first, items.begin() + last + 1);
}

// ---- Focus
// ---------------------------------------------------------------------------------------

// Gives a control the focus as the dialog manager does: edit fields get
// their text selected.
void focusControl(HWND control) {
    SetFocus(control);
    // Focus handlers may destroy the control, hence the IsWindow test. The range 0 to -1 selects
    // the whole text.
    if (IsWindow(control) && (dlgCode(control) & DLGC_HASSETSEL))
        SendMessageA(control, EM_SETSEL, 0, -1);
}

// Tabbing into a group of radio buttons lands on its checked one.
HWND checkedInGroup(HWND dialog, HWND control) {
    // Other kinds of control pass through unchanged, as does a radio button whose group has no
    // usable checked member.
    if (!(dlgCode(control) & DLGC_RADIOBUTTON)) return control;
    std::vector<HWND> items = itemsOf(dialog);
    int at = indexOf(items, control);
    if (at < 0) return control;
    for (HWND c : groupOf(items, at))
        if (usable(c) && (dlgCode(c) & DLGC_RADIOBUTTON) &&
            SendMessageA(c, BM_GETCHECK, 0, 0) == BST_CHECKED)
            return c;
    return control;
}

void restoreFocus(HWND dialog, DialogInfo* info) {
    HWND focus = GetFocus();
    if (focus && (focus == dialog || IsChild(dialog, focus))) {
        // Focus already on a control inside is left alone. When the dialog itself holds it, the
        // code goes on and tries to hand it to a control.
        if (focus != dialog) return;
    }
    // The remembered control counts if it still exists and is still inside this dialog; otherwise
    // the first tab stop takes its place.
    HWND target = info && IsWindow(info->savedFocus) && IsChild(dialog, info->savedFocus)
                      ? info->savedFocus
                      : nullptr;
    if (!target) {
        target = GetNextDlgTabItem(dialog, nullptr, FALSE);
        if (target) target = checkedInGroup(dialog, target);
    }
    // A dialog with nothing to focus keeps the keyboard itself.
    if (target)
        focusControl(target);
    else if (focus != dialog)
        SetFocus(dialog);
}

// ---- Keys
// -----------------------------------------------------------------------------------------

void pressDefault(HWND dialog) {
    // Three sources are tried in order: the button that CurrentDefaultButton finds, then the id
    // that DM_GETDEFID reports, then IDOK. A default id without a control is still sent, with a
    // null lParam. A disabled button beeps and sends nothing.
    HWND button = CurrentDefaultButton(dialog);
    int id = IDOK;
    if (button) {
        if (!IsWindowEnabled(button)) {
            MessageBeep(0);
            return;
        }
        id = GetDlgCtrlID(button);
    } else {
        LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
        if (HIWORD(def) == DC_HASDEFID) {
            id = LOWORD(def);
            button = GetDlgItem(dialog, id);
            if (button && !IsWindowEnabled(button)) {
                MessageBeep(0);
                return;
            }
        }
    }
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void pressCancel(HWND dialog) {
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    // A dialog without an IDCANCEL control still gets the command, with a null lParam; only a
    // disabled one blocks it.
    if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return;
    }
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(cancel));
}

bool sameGroup(HWND dialog, HWND a, HWND b) {
    std::vector<HWND> items = itemsOf(dialog);
    int at = indexOf(items, a);
    if (at < 0) return false;
    std::vector<HWND> g = groupOf(items, at);
    return std::find(g.begin(), g.end(), b) != g.end();
}

bool tabKey(HWND dialog, HWND focus, bool back) {
    HWND from = itemFor(dialog, focus);
    HWND next = GetNextDlgTabItem(dialog, from, back);
    // Backwards from a radio button, the tab stop of its own group is passed over.
    bool radio = from && (dlgCode(from) & DLGC_RADIOBUTTON);
    // Stops at the first tab stop outside the group, or on coming round to the starting control.
    // The guard ends the walk after 256 steps if neither happens.
    for (int guard = 0;
         back && radio && next && next != from && sameGroup(dialog, from, next) && guard < 256;
         ++guard)
        next = GetNextDlgTabItem(dialog, next, back);
    if (!next) return false;
    // The tab stop found may be an unchecked radio button, so the focus goes to the checked one of
    // its group.
    focusControl(checkedInGroup(dialog, next));
    return true;
}

bool arrowKey(HWND dialog, HWND focus, bool back) {
    HWND from = itemFor(dialog, focus);
    if (!from) return false;
    HWND next = GetNextDlgGroupItem(dialog, from, back);
    // With no other usable control in the group the key still counts as handled, so it is not
    // dispatched to the control.
    if (!next || next == from) return true;
    focusControl(next);
    // Moving onto a radio button checks it, as a click would.
    if (IsWindow(next) && (dlgCode(next) & DLGC_RADIOBUTTON)) SendMessageA(next, BM_CLICK, 0, 0);
    return true;
}

// A mnemonic picks the control whose caption has it: a static (or group
// box) passes the focus to the control after it; a button is clicked.
bool mnemonic(HWND dialog, HWND focus, int ch) {
    ch = std::tolower(ch & 0xFF);
    // Mnemonic returns 0 for a caption that has none, so a search for 0 would match every such
    // control.
    if (!ch) return false;
    std::vector<HWND> items = itemsOf(dialog);
    int n = static_cast<int>(items.size());
    // The search starts after the focused control and tries that one last, so repeating a key
    // steps through controls that share a mnemonic. With 5 items and the focus on item 2 the order
    // is 3, 4, 0, 1, 2. Without a focused item, start is -1 and the first index is 0.
    int start = indexOf(items, itemFor(dialog, focus));
    for (int k = 1; k <= n; ++k) {
        HWND c = items[static_cast<size_t>((start + k + n) % n)];
        if (!IsWindowVisible(c)) continue;
        LRESULT code = dlgCode(c);
        // With SS_NOPREFIX an '&' is plain text. The class is checked too, because a group box
        // also answers DLGC_STATIC and its style bits have other meanings.
        if ((code & DLGC_STATIC) && (GetWindowLongA(c, GWL_STYLE) & SS_NOPREFIX) &&
            IsClass(c, "Static"))
            continue;
        if (Mnemonic(WindowText(c)) != ch) continue;
        if (code & DLGC_STATIC) {
            int at = indexOf(items, c);
            // Looks onwards from the label, wrapping round, for the first usable control that is
            // not itself static. If there is none, the key is still used up.
            for (int j = 1; j < n; ++j) {
                HWND t = items[static_cast<size_t>((at + j) % n)];
                if (usable(t) && !(dlgCode(t) & DLGC_STATIC)) {
                    focusControl(checkedInGroup(dialog, t));
                    return true;
                }
            }
            return true;
        }
        if (!IsWindowEnabled(c)) continue;
        if (code & DLGC_BUTTON) {
            // Push buttons are clicked without taking the focus; check boxes and radio buttons
            // take it first.
            if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) focusControl(c);
            SendMessageA(c, BM_CLICK, 0, 0);
            return true;
        }
        // Reached by controls that are neither static nor buttons: the mnemonic in their own text
        // gives them the focus.
        focusControl(c);
        return true;
    }
    return false;
}

bool dialogKey(HWND dialog, MSG* msg) {
    HWND focus = msg->hwnd;
    LRESULT code = dlgCode(focus, msg);
    // The control is asked before any key is interpreted. A false result makes IsDialogMessageA
    // translate and dispatch the key as usual.
    if (code & DLGC_WANTMESSAGE) return false;
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    switch (msg->wParam) {
        case VK_TAB:
            if (code & DLGC_WANTTAB) return false;
            // The result is ignored: Tab counts as handled even when the dialog has no tab stop.
            tabKey(dialog, focus, shift);
            return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (code & DLGC_WANTARROWS) return false;
            return arrowKey(dialog, focus, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
        case VK_RETURN: pressDefault(dialog); return true;
        case VK_ESCAPE: pressCancel(dialog); return true;
        default: return false;
    }
}

// ---- Creation from a template
// -----------------------------------------------------------------------

HFONT templateFont(const res::DialogDesc& desc, bool& owns) {
    owns = false;
    if (!(desc.style & DS_SETFONT)) return DialogFont();
    LOGFONTA lf{};
    // Points to pixels at 96 dpi, negative to ask for character height rather than cell height: 8
    // points give -11 and 9 give -12. A size of 0 is read as 8.
    lf.lfHeight = -MulDiv(desc.fontSize ? desc.fontSize : 8, 96, 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    lstrcpynA(lf.lfFaceName, desc.fontFace.empty() ? "MS Sans Serif" : desc.fontFace.c_str(),
              LF_FACESIZE);
    HFONT f = CreateFontIndirectA(&lf);
    // The fallback is the shared font, so owns stays false and the dialog will not delete it.
    if (!f) return DialogFont();
    owns = true;
    return f;
}

RECT toPixels(SIZE u, int x, int y, int cx, int cy) {
    // The right and bottom edges are converted from x + cx and y + cy, so neighbours meet exactly.
    // With a unit width of 6, an item at x = 3 with cx = 3 spans pixels 5 to 9, and one at x = 6
    // starts at 9; rounding the width by itself would give 5 + 5 = 10.
    return RECT{MulDiv(x, u.cx, 4), MulDiv(y, u.cy, 8), MulDiv(x + cx, u.cx, 4),
                MulDiv(y + cy, u.cy, 8)};
}

bool isClassName(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

// Where a dialog goes: its template position from the owner's client area
// (the screen with DS_ABSALIGN), centred with DS_CENTER, kept on screen.
RECT placeDialog(const res::DialogDesc& desc, DWORD style, DWORD exStyle, SIZE u, HWND owner,
                 bool child) {
    RECT client = toPixels(u, 0, 0, desc.cx, desc.cy);
    RECT r = client;
    // The template gives the size of the client area; the frame and caption are added around it.
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    int w = r.right - r.left, h = r.bottom - r.top;
    RECT px = toPixels(u, desc.x, desc.y, 0, 0);
    POINT at{px.left, px.top};
    // A child's position is relative to its parent, so the screen placement and limits below do
    // not apply.
    if (child) return RECT{at.x, at.y, at.x + w, at.y + h};
    if (!(style & DS_ABSALIGN) && owner) ClientToScreen(owner, &at);
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    if (style & DS_CENTER) {
        at.x = (sw - w) / 2;
        at.y = (sh - h) / 2;
    } else if (style & DS_CENTERMOUSE) {
        GetCursorPos(&at);
        at.x -= w / 2;
        at.y -= h / 2;
    }
    // The outer max wins when the dialog is larger than the screen: 900 wide on 800 gives min(x,
    // -100), then 0, which keeps the top left corner in view.
    at.x = std::max(0, std::min<int>(at.x, sw - w));
    at.y = std::max(0, std::min<int>(at.y, sh - h));
    return RECT{at.x, at.y, at.x + w, at.y + h};
}

void addTemplateItem(HWND dialog, const res::DialogItemDesc& item, SIZE u) {
    DWORD style = (item.style | WS_CHILD) & ~WS_POPUP;
    // DLGITEM_HIDDEN is a marker of the template stored among the extended styles; it is taken out
    // here and turned into the absence of WS_VISIBLE.
    DWORD ex = item.exStyle & ~static_cast<DWORD>(DLGITEM_HIDDEN);
    if (!(item.exStyle & DLGITEM_HIDDEN)) style |= WS_VISIBLE;
    // The 3D look: bordered fields and lists get a sunken edge instead.
    if ((isClassName(item.className, "Edit") || isClassName(item.className, "ListBox")) &&
        (style & WS_BORDER)) {
        style &= ~WS_BORDER;
        ex |= WS_EX_CLIENTEDGE;
    }
    RECT r = toPixels(u, item.x, item.y, item.cx, item.cy);
    AddDialogControl(dialog, item.className.c_str(), item.text.c_str(), item.id, style, ex, r);
}

HWND createFromTemplate(HINSTANCE instance, const res::DialogDesc& desc, HWND owner, DLGPROC proc,
                        LPARAM param) {
    DialogFrame f;
    f.instance = instance;
    f.className = desc.className;
    f.style = desc.style;
    f.exStyle = desc.exStyle;
    f.caption = desc.caption;
    f.owner = owner;
    f.proc = proc;
    f.param = param;
    // The font comes first because the base units, and through them every position and size, are
    // measured from it. BeginDialog takes over its ownership.
    f.font = templateFont(desc, f.ownsFont);
    SIZE u = FontCell(f.font);
    bool child = (f.style & (DS_CONTROL | WS_CHILD)) != 0;
    if (f.style & DS_CONTROL) {
        // A DS_CONTROL dialog is a page inside another one: it loses its frame and becomes a
        // child, and WS_EX_CONTROLPARENT lets collectItems list its controls with those of the
        // outer dialog.
        f.style = (f.style & ~(WS_CAPTION | WS_SYSMENU | WS_POPUP | DS_MODALFRAME)) | WS_CHILD;
        f.exStyle |= WS_EX_CONTROLPARENT;
    }
    if (f.style & DS_MODALFRAME) f.exStyle |= WS_EX_DLGMODALFRAME;
    f.window = placeDialog(desc, f.style, f.exStyle, u, owner, child);
    HWND dialog = BeginDialog(f);
    if (!dialog) return nullptr;
    for (const auto& item : desc.items) {
        addTemplateItem(dialog, item, u);
        // Creating a control or setting its font can run code that destroys the dialog; adding
        // more controls to it would then fail.
        if (!IsWindow(dialog)) return nullptr;
    }
    if (!InitDialog(dialog, param)) return nullptr;
    return dialog;
}

// ---- Default processing
// ---------------------------------------------------------------------------------

bool returnsDirectly(UINT msg) {
    // For these messages the dialog procedure's own return value is the answer. For the others,
    // nonzero means handled and the answer lies in DWLP_MSGRESULT.
    return (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) || msg == WM_COMPAREITEM ||
           msg == WM_VKEYTOITEM || msg == WM_CHARTOITEM || msg == WM_QUERYDRAGICON ||
           msg == WM_INITDIALOG;
}

LRESULT setDefId(HWND dialog, DialogInfo* info, int id) {
    if (!info) return FALSE;
    HWND old = info->defId ? GetDlgItem(dialog, info->defId) : nullptr;
    // Only the two plain push button types are switched. Owner-drawn and other buttons keep their
    // type, since BM_SETSTYLE would replace it.
    if (old && IsClass(old, "Button") &&
        (GetWindowLongA(old, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
        SendMessageA(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    info->defId = id;
    HWND now = GetDlgItem(dialog, id);
    if (now && IsClass(now, "Button") &&
        (GetWindowLongA(now, GWL_STYLE) & BS_TYPEMASK) == BS_PUSHBUTTON)
        SendMessageA(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    return TRUE;
}

LRESULT nextControl(HWND dialog, WPARAM wParam, LPARAM lParam) {
    HWND target;
    // A nonzero low word means wParam is the handle of the control to focus; otherwise wParam
    // gives the direction, nonzero for the previous one.
    if (LOWORD(lParam))
        target = reinterpret_cast<HWND>(wParam);
    else
        target = GetNextDlgTabItem(dialog, itemFor(dialog, GetFocus()), wParam != 0);
    if (target && IsWindow(target)) focusControl(target);
    return 0;
}

LRESULT eraseBackground(HWND dialog, HDC hdc) {
    auto brush = reinterpret_cast<HBRUSH>(SendMessageA(
        dialog, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(dialog)));
    if (!brush) brush = GetSysColorBrush(COLOR_3DFACE);
    RECT r;
    // Filling the clip box limits the work to the part being erased.
    GetClipBox(hdc, &r);
    FillRect(hdc, &r, brush);
    return 1;
}

LRESULT defaultProcessing(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Null while the window is still being created, because BeginDialog adds the entry after
    // CreateWindowExA returns. Each case has to cope with that.
    DialogInfo* info = infoOf(dialog);
    switch (msg) {
        case WM_ERASEBKGND: return eraseBackground(dialog, reinterpret_cast<HDC>(wParam));
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (info && focus && IsChild(dialog, focus)) info->savedFocus = focus;
            } else if (!HIWORD(wParam)) {
                restoreFocus(dialog, info);
            }
            return 0;
        case WM_SETFOCUS: restoreFocus(dialog, info); return 0;
        // Closing does not destroy the dialog; it becomes the IDCANCEL command, and the dialog
        // procedure decides.
        case WM_CLOSE: pressCancel(dialog); return 0;
        case WM_NEXTDLGCTL: return nextControl(dialog, wParam, lParam);
        case DM_GETDEFID: return info && info->defId ? MAKELRESULT(info->defId, DC_HASDEFID) : 0;
        case DM_SETDEFID: return setDefId(dialog, info, static_cast<int>(wParam));
        case DM_REPOSITION: {
            RECT r;
            GetWindowRect(dialog, &r);
            int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
            int x = std::max(0, std::min<int>(r.left, sw - (r.right - r.left)));
            int y = std::max(0, std::min<int>(r.top, sh - (r.bottom - r.top)));
            SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_SETFONT:
            if (info) info->font = reinterpret_cast<HFONT>(wParam);
            return 0;
        case WM_GETFONT: return info ? reinterpret_cast<LRESULT>(info->font) : 0;
        case WM_VKEYTOITEM:
        // -1 tells the list box to carry out its own default action for the key.
        case WM_CHARTOITEM: return -1;
        case WM_NCDESTROY: {
            if (info) {
                if (info->ownsFont && info->font) DeleteObject(info->font);
                // From here on DialogEnded reports true for this window and a modal loop running
                // it stops.
                dialogs().erase(dialog);
            }
            return DefWindowProcA(dialog, msg, wParam, lParam);
        }
        default: return DefWindowProcA(dialog, msg, wParam, lParam);
    }
}

}  // namespace

// ---- Services of the dialog manager
// -------------------------------------------------------------------

HWND BeginDialog(const DialogFrame& f) {
    runtime::AtShutdown(clearDialogs);
    // The dialog is created hidden whatever its style says, so it can be filled and initialised
    // before it is shown.
    DWORD style = f.style & ~WS_VISIBLE;
    const char* cls = f.className.empty() ? WC_DIALOG : f.className.c_str();
    pendingProc() = f.proc;
    HWND owner = f.owner;
    // A popup is owned by a top-level window, so a control passed as owner is replaced by its
    // root. A child dialog keeps its direct parent.
    if (owner && !(style & WS_CHILD)) owner = GetAncestor(owner, GA_ROOT);
    HWND hwnd =
        CreateWindowExA(f.exStyle, cls, f.caption.c_str(), style, f.window.left, f.window.top,
                        f.window.right - f.window.left, f.window.bottom - f.window.top, owner,
                        nullptr, f.instance, reinterpret_cast<LPVOID>(f.param));
    // Cleared even if nobody took it, as when the window class has a procedure other than
    // DefDlgProcA; the next dialog must not inherit it.
    pendingProc() = nullptr;
    if (!hwnd) {
        // A font marked as owned is taken over on failure too, so the caller must not delete it.
        if (f.ownsFont && f.font) DeleteObject(f.font);
        return nullptr;
    }
    DialogInfo& info = dialogs()[hwnd];
    info.font = f.font;
    info.ownsFont = f.ownsFont;
    info.units = FontCell(f.font);
    if (f.style & DS_SETFONT)
        SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(f.font), FALSE);
    // The WM_SETFONT handler may have destroyed the dialog, so the entry is looked up afresh. The
    // font is stored again in case the dialog procedure handled the message and the default
    // processing did not see it.
    if (DialogInfo* again = infoOf(hwnd)) again->font = f.font;
    return IsWindow(hwnd) ? hwnd : nullptr;
}

HWND AddDialogControl(HWND dialog, const char* className, const char* text, int id, DWORD style,
                      DWORD exStyle, RECT r) {
    HINSTANCE inst = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(dialog, GWLP_HINSTANCE));
    // For a child window the menu argument carries the control id.
    HWND c = CreateWindowExA(exStyle | WS_EX_NOPARENTNOTIFY, className, text, style, r.left, r.top,
                             r.right - r.left, r.bottom - r.top, dialog,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), inst, nullptr);
    if (!c) return nullptr;
    DialogInfo* info = infoOf(dialog);
    if (info && info->font)
        SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(info->font), FALSE);
    // The first default push button added sets the default id; later ones leave it as it is.
    if (info && !info->defId && IsClass(c, "Button") && (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
        info->defId = id;
    return c;
}

bool InitDialog(HWND dialog, LPARAM param) {
    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    LRESULT r = SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    // The procedure may have destroyed the dialog while initialising. A dialog merely ended with
    // EndDialog still exists and passes on.
    if (!IsWindow(dialog)) return false;
    // A group of radio buttons takes the focus on its checked one.
    if (r && first && IsWindow(first)) focusControl(checkedInGroup(dialog, first));
    return IsWindow(dialog);
}

bool DialogEnded(HWND dialog) {
    DialogInfo* info = infoOf(dialog);
    // A dialog without an entry, such as one already destroyed, counts as ended.
    return !info || info->ended;
}

INT_PTR DialogResult(HWND dialog) {
    DialogInfo* info = infoOf(dialog);
    return info ? info->result : 0;
}

// A window of the disabled ones that holds the mouse (a drag under way)
// lets go, or the dialog could never be clicked.
void releaseCaptureOf(const std::vector<HWND>& disabled) {
    HWND capture = GetCapture();
    if (!capture) return;
    for (HWND w : disabled) {
        if (!w || (capture != w && !IsChild(w, capture))) continue;
        // The capturing window first gets the chance to cancel its drag properly; the capture is
        // taken away if it still holds on.
        SendMessageA(capture, WM_CANCELMODE, 0, 0);
        if (GetCapture() == capture) ReleaseCapture();
        return;
    }
}

// Gives back the windows a modal run disabled.
void enableAgain(HWND dialog) {
    DialogInfo* info = infoOf(dialog);
    if (!info) return;
    std::vector<HWND> windows;
    // The list is emptied before any window is enabled, as EnableWindow sends messages that may
    // lead back here. A second call, as when RunModalDialog follows EndDialog, finds nothing to
    // do.
    windows.swap(info->disabled);
    for (HWND w : windows)
        if (IsWindow(w)) EnableWindow(w, TRUE);
}

INT_PTR EndAnswered(HWND dialog, intptr_t answer) {
    if (IsWindow(dialog)) DestroyWindow(dialog);
    return static_cast<INT_PTR>(answer);
}

INT_PTR RunModalDialog(HWND dialog, const std::vector<HWND>& disable) {
    DialogInfo* info = infoOf(dialog);
    if (!info) return -1;
    // EndDialog may already have been called from WM_INITDIALOG. Nothing is then disabled, shown
    // or pumped, and the stored result is returned.
    if (!info->ended) {
        for (HWND w : disable) {
            if (!w || !IsWindow(w) || !IsWindowEnabled(w)) continue;
            EnableWindow(w, FALSE);
            // EnableWindow sends messages, so the entry may have gone by now.
            if ((info = infoOf(dialog))) info->disabled.push_back(w);
        }
    }
    releaseCaptureOf(disable);
    if ((info = infoOf(dialog)) && !info->ended) ShowWindow(dialog, SW_SHOWNORMAL);
    while (IsWindow(dialog) && (info = infoOf(dialog)) && !info->ended) {
        MSG m;
        if (!GetMessageA(&m, nullptr, 0, 0)) {
            // WM_QUIT was meant for the outer message loop, so it is posted again with its exit
            // code before this loop ends.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (!IsDialogMessageA(dialog, &m)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    // Read before DestroyWindow, which erases the entry. A dialog destroyed without EndDialog
    // gives 0.
    INT_PTR result = (info = infoOf(dialog)) ? info->result : 0;
    // The owner comes back first, so that it is activated when the dialog goes.
    enableAgain(dialog);
    if (IsWindow(dialog)) DestroyWindow(dialog);
    return result;
}

HWND CreateDialogFromDesc(HINSTANCE instance, const res::DialogDesc& desc, HWND owner, DLGPROC proc,
                          LPARAM param) {
    return createFromTemplate(instance, desc, owner, proc, param);
}

HWND OwningDialog(HWND control) {
    // The search starts from the top-level window, so a control on a child page yields the outer
    // dialog.
    HWND top = GetAncestor(control, GA_ROOT);
    return top && infoOf(top) ? top : nullptr;
}

HWND CurrentDefaultButton(HWND dialog) {
    HWND focus = GetFocus();
    // A focused push button comes before the dialog's own default id, so Enter presses the button
    // the user is on.
    if (focus && IsChild(dialog, focus) && IsClass(focus, "Button") && isPush(focus)) return focus;
    LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    if (HIWORD(def) != DC_HASDEFID) return nullptr;
    HWND button = GetDlgItem(dialog, LOWORD(def));
    return (button && isPush(button)) ? button : nullptr;
}

}  // namespace plat::ctl

// ---- Public calls
// ---------------------------------------------------------------------------------------------

using namespace plat;
using namespace plat::ctl;

LRESULT WINAPI DefDlgProcA(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The procedure is taken at the first WM_NCCREATE and the slot emptied at once, so a dialog
    // created from within this one's messages cannot pick it up.
    if (msg == WM_NCCREATE && pendingProc() && !GetWindowLongPtrA(dialog, DWLP_DLGPROC)) {
        SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(pendingProc()));
        pendingProc() = nullptr;
    }
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
    // These two messages of window creation go straight to the default processing.
    if (proc && msg != WM_NCCREATE && msg != WM_NCCALCSIZE) {
        // Reset so that an answer left over from an earlier message is not returned for this one.
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
        INT_PTR r = proc(dialog, msg, wParam, lParam);
        // The window data went with the window, so DWLP_MSGRESULT can no longer be read.
        if (!IsWindow(dialog)) return returnsDirectly(msg) ? r : 0;
        if (r) {
            // A procedure that "handles" WM_PAINT without painting would get
            // it forever: what it left unpainted counts as painted.
            RECT u;
            if (msg == WM_PAINT && GetUpdateRect(dialog, &u, FALSE)) ValidateRect(dialog, nullptr);
            return returnsDirectly(msg) ? r : GetWindowLongPtrA(dialog, DWLP_MSGRESULT);
        }
    }
    return defaultProcessing(dialog, msg, wParam, lParam);
}

INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc,
                               LPARAM param) {
    res::Name key = res::FromArg(name);
    const res::DialogDesc* desc = res::FindDialog(key);
    if (!desc) return -1;
    res::DialogDesc copy = *desc;  // the registry may change while the dialog runs
    HWND dialog = createFromTemplate(instance, copy, owner, proc, param);
    if (!dialog) return -1;
    // The owner's top-level window is disabled for the run, which blocks the controls inside it
    // too.
    return RunModalDialog(dialog, {owner ? GetAncestor(owner, GA_ROOT) : nullptr},
                          [&](plat::ModalEvent& event) {
                              event.kind = "dialog";
                              event.id = key.id;
                              event.text = key.text;
                              event.caption = WindowText(dialog);
                              event.flags = static_cast<UINT>(copy.style);
                          });
}

HWND WINAPI CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc,
                               LPARAM param) {
    const res::DialogDesc* desc = res::FindDialog(res::FromArg(name));
    if (!desc) return nullptr;
    res::DialogDesc copy = *desc;
    HWND dialog = createFromTemplate(instance, copy, owner, proc, param);
    // BeginDialog drops WS_VISIBLE, so the template's wish to be visible is honoured here, after
    // initialisation.
    if (dialog && (copy.style & WS_VISIBLE)) ShowWindow(dialog, SW_SHOWNORMAL);
    return dialog;
}

BOOL WINAPI EndDialog(HWND dialog, INT_PTR result) {
    DialogInfo* info = infoOf(dialog);
    if (!info) return FALSE;
    // Only marks the dialog; destroying it is left to RunModalDialog, so the procedure can call
    // this and still use its window. A modeless dialog is hidden but goes on existing.
    info->ended = true;
    info->result = result;
    // The owner is enabled before the dialog hides, so that it takes the
    // activation back.
    enableAgain(dialog);
    if (IsWindow(dialog) && IsWindowVisible(dialog)) ShowWindow(dialog, SW_HIDE);
    // Wakes the modal loop should it be waiting for a message.
    PostMessageA(dialog, WM_NULL, 0, 0);
    return TRUE;
}

BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG msg) {
    if (!msg || !IsWindow(dialog) || !msg->hwnd) return FALSE;
    // TRUE means the message has been dealt with, dispatched or not, and the caller must not
    // dispatch it again. Messages for windows outside the dialog are refused.
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    switch (msg->message) {
        case WM_KEYDOWN:
            if (dialogKey(dialog, msg)) return TRUE;
            break;
        case WM_CHAR: {
            LRESULT code = dlgCode(msg->hwnd, msg);
            if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) break;
            // Tab, Enter and Escape act on key down, so as characters they are dropped rather than
            // passed to a control that did not ask for them.
            if (msg->wParam == '\t' || msg->wParam == '\r' || msg->wParam == 27) return TRUE;
            if (mnemonic(dialog, msg->hwnd, static_cast<int>(msg->wParam))) return TRUE;
            break;
        }
        case WM_SYSCHAR:
            // Alt with a letter is tried without asking the control, so mnemonics work from an
            // edit field that wants characters.
            if (mnemonic(dialog, msg->hwnd, static_cast<int>(msg->wParam))) return TRUE;
            break;
        default: break;
    }
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return TRUE;
}

HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    if (!IsWindow(dialog)) return nullptr;
    std::vector<HWND> items = itemsOf(dialog);
    int n = static_cast<int>(items.size());
    if (n == 0) return nullptr;
    int at = indexOf(items, control);
    // Without a known start, the first step must land on an end of the list: backwards 0 - 1 wraps
    // to the last item, forwards n - 1 + 1 wraps to item 0.
    if (at < 0) at = previous ? 0 : n - 1;
    for (int k = 1; k <= n; ++k) {
        // The added n * 2 keeps the left side of % from going negative. With 5 items, item 1 and k
        // = 3 backwards gives 8 % 5 = 3. At k = n the starting control itself is tried.
        int i = previous ? (at - k + n * 2) % n : (at + k) % n;
        HWND c = items[static_cast<size_t>(i)];
        if (tabStop(c)) return c;
    }
    return control && tabStop(control) ? control : nullptr;
}

HWND WINAPI GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    if (!IsWindow(dialog)) return nullptr;
    std::vector<HWND> items = itemsOf(dialog);
    int at = indexOf(items, control);
    if (at < 0) return GetNextDlgTabItem(dialog, nullptr, previous);
    std::vector<HWND> group = groupOf(items, at);
    int n = static_cast<int>(group.size());
    int me = indexOf(group, control);
    // Stops short of n, so the control itself is not tried; it is returned below when no other
    // member of the group is usable.
    for (int k = 1; k < n; ++k) {
        HWND c = group[static_cast<size_t>(previous ? (me - k + n) % n : (me + k) % n)];
        if (usable(c)) return c;
    }
    return control;
}

UINT WINAPI GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // Ended before the lookup, so a missing control leaves an empty string in the buffer.
    buffer[0] = 0;
    HWND item = GetDlgItem(dialog, id);
    return item ? static_cast<UINT>(GetWindowTextA(item, buffer, size)) : 0;
}

BOOL WINAPI SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowTextA(item, text) : FALSE;
}

UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    // Cleared first, so that each early return below reports failure; it is the only way to tell a
    // real 0 from an error.
    if (translated) *translated = FALSE;
    HWND item = GetDlgItem(dialog, id);
    if (!item) return 0;
    std::string t = WindowText(item);
    size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    bool negative = false;
    if (isSigned && i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
    size_t digits = i;
    unsigned long long v = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
        v = v * 10 + static_cast<unsigned>(t[i++] - '0');
        // Checked after every digit, so v stays far below the 64-bit limit however long the text
        // is.
        if (v > 0xFFFFFFFFull) return 0;
    }
    // At least one digit is needed: an empty text or a lone sign fails, and so does "-5" when
    // unsigned, since its sign was not skipped.
    if (i == digits) return 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    // Anything but blanks after the digits fails: "12 " gives 12, "12a" does not convert.
    if (i != t.size()) return 0;
    // The negative range reaches one further: 2147483648 is accepted with a minus sign and refused
    // without one.
    if (isSigned && v > (negative ? 2147483648ull : 2147483647ull)) return 0;
    if (translated) *translated = TRUE;
    if (negative) return static_cast<UINT>(-static_cast<long long>(v));
    return static_cast<UINT>(v);
}

BOOL WINAPI SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // Enough for the longest value, "-2147483648", which takes 11 characters and the terminator.
    char buf[16];
    wsprintfA(buf, isSigned ? "%d" : "%u", value);
    return SetDlgItemTextA(dialog, id, buf);
}

BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND item = GetDlgItem(dialog, id);
    if (!item) return FALSE;
    SendMessageA(item, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    return item ? static_cast<UINT>(SendMessageA(item, BM_GETCHECK, 0, 0)) : 0;
}

BOOL WINAPI CheckRadioButton(HWND dialog, int first, int last, int check) {
    if (!IsWindow(dialog)) return FALSE;
    // Ids in the range that have no control are skipped. A check id outside the range leaves the
    // whole range unchecked.
    for (int id = first; id <= last; ++id)
        if (HWND item = GetDlgItem(dialog, id))
            SendMessageA(item, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

LRESULT WINAPI SendDlgItemMessageA(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessageA(item, msg, wParam, lParam) : 0;
}

BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect) {
    if (!rect || !IsWindow(dialog)) return FALSE;
    DialogInfo* info = infoOf(dialog);
    // A dialog without an entry is measured with the standard dialog font. With units of 6 x 13, a
    // right edge of 40 becomes 60 and a bottom of 14 becomes 23 (22.75 rounded).
    SIZE u = info ? info->units : FontCell(DialogFont());
    rect->left = MulDiv(rect->left, u.cx, 4);
    rect->right = MulDiv(rect->right, u.cx, 4);
    rect->top = MulDiv(rect->top, u.cy, 8);
    rect->bottom = MulDiv(rect->bottom, u.cy, 8);
    return TRUE;
}

LONG WINAPI GetDialogBaseUnits() {
    SIZE u = FontCell(DialogFont());
    // Width in the low word, height in the high word, for the standard dialog font; a dialog with
    // its own font needs MapDialogRect.
    return MAKELONG(u.cx, u.cy);
}
