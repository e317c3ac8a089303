// MessageBox: a dialog built in code, sized to its text, with one of the
// four pictures and the button set of its flags, centred on the screen.
#include <algorithm>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "controls.h"
#include "dialog_internal.h"
#include "user/messages_internal.h"

namespace plat::ctl {
namespace {

constexpr int kMargin = 12;
constexpr int kButtonW = 75;  // 50 x 14 dialog units
constexpr int kButtonH = 23;
constexpr int kButtonGap = 6;
constexpr int kIconId = 20;
constexpr int kTextId = 0xFFFF;
constexpr int kTryAgain = 10;
constexpr int kContinue = 11;

struct Button {
    int id;
    const char* text;
};

// The order is the left-to-right order on screen and the one the default button is counted in. The
// list is never empty: an unknown type gets a lone OK, so buttons.size() - 1 in the callers cannot
// wrap around.
std::vector<Button> buttonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
        case MB_ABORTRETRYIGNORE:
            return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
        case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
        case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
        case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
        case MB_CANCELTRYCONTINUE:
            return {{IDCANCEL, "Cancel"}, {kTryAgain, "&Try Again"}, {kContinue, "&Continue"}};
        default: return {{IDOK, "OK"}};
    }
}

// layout and build both ask here, so room for a picture is reserved exactly when one is to be
// created; nullptr means none.
LPCSTR iconOf(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND: return IDI_HAND;
        case MB_ICONQUESTION: return IDI_QUESTION;
        case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
        case MB_ICONASTERISK: return IDI_ASTERISK;
        default: return nullptr;
    }
}

bool hasButton(UINT type, int id) {
    for (const Button& b : buttonsOf(type))
        if (b.id == id) return true;
    return false;
}

// The box's procedure: its flags sit in DWLP_USER.
INT_PTR CALLBACK MessageBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG: {
            SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
            UINT type = static_cast<UINT>(lParam);
            std::vector<Button> buttons = buttonsOf(type);
            // MB_DEFBUTTON2 is 0x100 and shifts down to index 1. The cap covers flags that name a
            // button the box lacks: MB_DEFBUTTON3 with two buttons gives index 1, the last. build
            // and answerUnshown use the same formula, and the three must agree.
            size_t def = std::min<size_t>((type & MB_DEFMASK) >> 8, buttons.size() - 1);
            SetFocus(GetDlgItem(hwnd, buttons[def].id));
            // FALSE tells the dialog code that the focus has been set here and must be left alone.
            return FALSE;
        }
        case WM_COMMAND: {
            UINT type = static_cast<UINT>(GetWindowLongPtrA(hwnd, DWLP_USER));
            int id = LOWORD(wParam);
            // Escape and the close box: Cancel where there is one, OK alone.
            if (id == IDCANCEL && !hasButton(type, IDCANCEL)) {
                if ((type & MB_TYPEMASK) != MB_OK) return TRUE;
                id = IDOK;
            }
            // The filter keeps other command IDs from ending the box, whose result here is thus
            // the ID of one of its buttons.
            if (hasButton(type, id)) EndDialog(hwnd, id);
            return TRUE;
        }
        default: return FALSE;
    }
}

struct Layout {
    SIZE client{};
    RECT icon{}, text{};
    std::vector<RECT> buttons;
};

Layout layout(const std::string& text, const std::string& caption, UINT type, HFONT font) {
    Layout l;
    bool icon = iconOf(type) != nullptr;
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, font);
    // Text may take five eighths of the screen before it wraps, 1200 pixels of 1920. DT_CALCRECT
    // draws nothing but fits the rectangle to the text; a blank replaces empty text so that a line
    // height is still measured.
    RECT t{0, 0, GetSystemMetrics(SM_CXSCREEN) * 5 / 8, 0};
    DrawTextA(hdc, text.empty() ? " " : text.c_str(), -1, &t,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SIZE cap{};
    GetTextExtentPoint32A(hdc, caption.c_str(), static_cast<int>(caption.size()), &cap);
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    int textW = t.right - t.left, textH = t.bottom - t.top;
    int iconSize = icon ? GetSystemMetrics(SM_CXICON) : 0;
    int textX = kMargin + (icon ? iconSize + kMargin : 0);
    // Text and picture are both centred on the taller of the two. A 13 pixel line beside a 32
    // pixel icon starts at 12 + (32 - 13) / 2 = 21.
    int contentH = std::max(textH, iconSize);
    int textY = kMargin + (contentH - textH) / 2;
    if (icon)
        l.icon = RECT{kMargin, kMargin + (contentH - iconSize) / 2, kMargin + iconSize,
                      kMargin + (contentH - iconSize) / 2 + iconSize};
    l.text = RECT{textX, textY, textX + textW, textY + textH};
    size_t n = buttonsOf(type).size();
    int rowW = static_cast<int>(n) * kButtonW + static_cast<int>(n - 1) * kButtonGap;
    // The widest of text, button row and caption wins. Three buttons take 3 * 75 + 2 * 6 = 237, so
    // such a box is at least 261 wide; the 48 is spare room beside the caption text.
    int width =
        std::max({textX + textW + kMargin, rowW + 2 * kMargin, static_cast<int>(cap.cx) + 48});
    int top = kMargin + contentH + kMargin;
    int x = (width - rowW) / 2;
    for (size_t i = 0; i < n; ++i) {
        l.buttons.push_back(RECT{x, top, x + kButtonW, top + kButtonH});
        x += kButtonW + kButtonGap;
    }
    l.client = SIZE{width, top + kButtonH + kMargin - 2};
    return l;
}

// Creates the frame, picture, text and buttons, then calls InitDialog with the flags that
// MessageBoxProc stores. The buttons must exist by then, because WM_INITDIALOG puts the focus on
// one. Returns null on failure, which MessageBoxA turns into 0.
HWND build(HWND owner, const std::string& text, const std::string& caption, UINT type) {
    HFONT font = DialogFont();
    Layout l = layout(text, caption, type, font);
    DialogFrame f;
    f.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_3DLOOK;
    // Without Cancel (and not a lone OK) the box can only be answered.
    if (hasButton(type, IDCANCEL) || (type & MB_TYPEMASK) == MB_OK) f.style |= WS_SYSMENU;
    f.exStyle = WS_EX_DLGMODALFRAME;
    if (type & (MB_TOPMOST | MB_SYSTEMMODAL)) f.exStyle |= WS_EX_TOPMOST;
    f.caption = caption;
    f.owner = owner;
    f.proc = MessageBoxProc;
    f.font = font;
    RECT r{0, 0, l.client.cx, l.client.cy};
    // The layout is in client pixels; this adds caption and frame for the given styles, so the
    // styles must be settled first.
    AdjustWindowRectEx(&r, f.style, FALSE, f.exStyle);
    int w = r.right - r.left, h = r.bottom - r.top;
    int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
    // A box larger than the screen starts at its left or top edge, which keeps the caption and the
    // beginning of the text in view.
    f.window = RECT{std::max(0, x), std::max(0, y), std::max(0, x) + w, std::max(0, y) + h};
    HWND box = BeginDialog(f);
    if (!box) return nullptr;
    if (LPCSTR icon = iconOf(type)) {
        HWND pic = AddDialogControl(box, "Static", "", kIconId, WS_CHILD | WS_VISIBLE | SS_ICON, 0,
                                    l.icon);
        if (pic)
            SendMessageA(pic, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, icon)), 0);
    }
    AddDialogControl(box, "Static", text.c_str(), kTextId,
                     WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, l.text);
    std::vector<Button> buttons = buttonsOf(type);
    size_t def = std::min<size_t>((type & MB_DEFMASK) >> 8, buttons.size() - 1);
    for (size_t i = 0; i < buttons.size(); ++i) {
        DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                      (i == def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        AddDialogControl(box, "Button", buttons[i].text, buttons[i].id, style, 0, l.buttons[i]);
    }
    SendMessageA(box, DM_SETDEFID, static_cast<WPARAM>(buttons[def].id), 0);
    if (!InitDialog(box, static_cast<LPARAM>(type))) return nullptr;
    return box;
}

// What a box disables while it runs: its owner, or for task-modal boxes
// without one, every top-level window of the program.
std::vector<HWND> modalSet(HWND owner, HWND box, UINT type) {
    // Disabling the root window blocks input to the child windows in it too, so an owner that is
    // itself a child will do.
    if (owner) return {GetAncestor(owner, GA_ROOT)};
    std::vector<HWND> tops;
    if (!(type & MB_TASKMODAL)) return tops;
    for (HWND t = GetTopWindow(nullptr); t; t = GetWindow(t, GW_HWNDNEXT))
        if (t != box && IsWindowVisible(t)) tops.push_back(t);
    return tops;
}

// Headless without the test harness no input can ever come (the code of a
// test that drives no windows): the box is not shown and answers with its
// default button, unless a test hook answers it.
bool nobodyCanAnswer() {
    Backend* b = CurrentBackend();
    return (!b || b->IsHeadless()) && !wm::GetStallHandler();
}

template <class Describe>
int answerUnshown(Describe&& describe, UINT type) {
    intptr_t answer = 0;
    if (AskModalListener(describe, answer)) return static_cast<int>(answer);
    std::vector<Button> buttons = buttonsOf(type);
    return buttons[std::min<size_t>((type & MB_DEFMASK) >> 8, buttons.size() - 1)].id;
}

}  // namespace
}  // namespace plat::ctl

using namespace plat::ctl;

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    std::string body = text ? text : "";
    std::string title = caption ? caption : "Error";
    // A handle to a window already gone is treated as no owner.
    if (owner && !IsWindow(owner)) owner = nullptr;
    MessageBeep(type & MB_ICONMASK);
    // Captures by reference, so body, title and type must outlive its use; they do, as both paths
    // below finish with it inside this call.
    auto describe = [&](plat::ModalEvent& event) {
        event.kind = "messagebox";
        event.text = body;
        event.caption = title;
        event.flags = type;
    };
    if (nobodyCanAnswer()) return answerUnshown(describe, type);
    HWND box = build(owner, body, title, type);
    if (!box) return 0;
    return static_cast<int>(RunModalDialog(box, modalSet(owner, box, type), describe));
}
