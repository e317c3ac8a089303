// The "BUTTON" class: push buttons (the default one framed in black), check
// boxes, three-state boxes, radio buttons, group boxes and owner-drawn
// buttons, in the Windows 95 look.
#include <algorithm>

#include "controls.h"

namespace plat::ctl {
namespace {

// Implements one window procedure for all the button kinds, told apart by the type bits of the
// window style, which are read anew on each use. Each window carries a ButtonState from
// WM_NCCREATE to WM_NCDESTROY. Mouse and space bar lead through setPushed to click, which changes
// automatic buttons by sending BM_SETCHECK and then notifies the parent. State changes draw at
// once through redraw, while WM_PAINT comes through PaintWith; both end in paint, which chooses
// the drawing for the type. Code that may run foreign handlers, such as a focus change or a
// notification, must not count on the state afterwards.
struct ButtonState {
    // Null means DefaultFont() when painting. The handle is only borrowed: nothing here deletes
    // it.
    HFONT font = nullptr;
    UINT check = BST_UNCHECKED;
    bool pushed = false;     // drawn pressed
    bool tracking = false;   // the mouse is captured
    bool spaceDown = false;  // pressed by the space bar
    HANDLE image = nullptr;  // BM_SETIMAGE
    // The wParam of the last BM_SETIMAGE; drawImage treats IMAGE_ICON as an icon and anything else
    // as a bitmap.
    UINT imageType = IMAGE_BITMAP;
};

UINT typeOf(HWND hwnd) {
    return static_cast<UINT>(GetWindowLongA(hwnd, GWL_STYLE)) & BS_TYPEMASK;
}
DWORD styleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
}

bool isPushType(UINT t) {
    return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_PUSHBOX;
}
bool isCheckType(UINT t) {
    return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
}
bool isRadioType(UINT t) {
    return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
}

// The class must be checked along with the type, because the low style bits mean something else in
// other classes: a left-aligned STATIC also has 0 there, the value of BS_PUSHBUTTON.
bool isPushButton(HWND hwnd) {
    return IsClass(hwnd, "Button") && isPushType(typeOf(hwnd));
}

// Whether a push button shows the black frame of the default button: the
// focused push button does; while none has the focus, the default one does.
bool showsDefault(HWND hwnd) {
    // With OK as the default and the focus on Cancel beside it, Cancel has the frame. With the
    // focus in an edit field, OK has it again. A focused button under another parent does not
    // count.
    HWND focus = GetFocus();
    if (focus && GetParent(focus) == GetParent(hwnd) && isPushButton(focus)) return focus == hwnd;
    return typeOf(hwnd) == BS_DEFPUSHBUTTON;
}

// The default push buttons beside a button redraw when the focus moves
// between push buttons (the frame moves with it).
void refreshDefaultSiblings(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    // The button itself is left out, as focusChange redraws it. The others are only invalidated,
    // so they work out their frame when they paint.
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (c != hwnd && isPushButton(c) && typeOf(c) == BS_DEFPUSHBUTTON)
            InvalidateRect(c, nullptr, FALSE);
}

UINT textFormat(DWORD style, UINT type) {
    UINT f = DT_EXPANDTABS;
    f |= (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    // BS_CENTER is BS_LEFT and BS_RIGHT together, so it serves as the mask for both. With neither
    // bit set, the type decides: centred on push buttons, left elsewhere.
    switch (style & BS_CENTER) {
        case BS_LEFT: f |= DT_LEFT; break;
        case BS_RIGHT: f |= DT_RIGHT; break;
        case BS_CENTER: f |= DT_CENTER; break;
        default: f |= isPushType(type) ? DT_CENTER : DT_LEFT; break;
    }
    return f;
}

// Draws text inside r with the vertical placement of the style; returns the
// rectangle the text took.
RECT drawLabel(HDC hdc, HWND hwnd, const std::string& text, RECT r, UINT format, DWORD style) {
    RECT calc = r;
    // A measuring pass that draws nothing; it sets calc to the size of the text, wrapped if the
    // format says so.
    DrawTextA(hdc, text.c_str(), -1, &calc, format | DT_CALCRECT);
    int h = calc.bottom - calc.top, w = calc.right - calc.left;
    int top = r.top;
    // BS_VCENTER is likewise BS_TOP and BS_BOTTOM together. No bits or both bits mean centred: a
    // text 13 high in a space of 20 starts 3 below the top.
    switch (style & BS_VCENTER) {
        case BS_TOP: break;
        case BS_BOTTOM: top = r.bottom - h; break;
        default: top = r.top + (r.bottom - r.top - h) / 2; break;
    }
    RECT place{r.left, top, r.right, top + h};
    // DT_VCENTER is taken out because the height is already settled in place; that also works for
    // wrapped text, where DrawText ignores the flag.
    if (IsWindowEnabled(hwnd))
        DrawTextA(hdc, text.c_str(), -1, &place, format & ~DT_VCENTER);
    else
        DrawDisabledText(hdc, text.c_str(), place, format & ~DT_VCENTER);
    // DrawText aligned the text itself; this works out again where it went, so that the caller can
    // frame it. DT_LEFT is zero and needs no test.
    int left = r.left;
    if (format & DT_CENTER) left = r.left + (r.right - r.left - w) / 2;
    if (format & DT_RIGHT) left = r.right - w;
    return RECT{left, top, left + w, top + h};
}

// Draws the image centred in r. False means there was nothing to draw, and paintPush then shows
// the text instead.
bool drawImage(HDC hdc, const ButtonState& s, const RECT& r, int offset) {
    if (!s.image) return false;
    if (s.imageType == IMAGE_ICON) {
        int id = StandardIconId(static_cast<HICON>(s.image));
        // Icons are placed as 32 x 32: in a space from 0 to 100 the icon starts at (100 - 32) / 2
        // = 34.
        int x = (r.left + r.right - 32) / 2 + offset, y = (r.top + r.bottom - 32) / 2 + offset;
        if (!id || !DrawStandardIcon(hdc, x, y, id))
            DrawIcon(hdc, x, y, static_cast<HICON>(s.image));
        return true;
    }
    BITMAP bm{};
    if (!GetObjectA(s.image, sizeof(bm), &bm)) return false;
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, s.image);
    int x = (r.left + r.right - bm.bmWidth) / 2 + offset;
    int y = (r.top + r.bottom - bm.bmHeight) / 2 + offset;
    BitBlt(hdc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    // The bitmap belongs to the caller and must leave the memory DC before that is deleted, or it
    // could not be selected elsewhere.
    SelectObject(mem, old);
    DeleteDC(mem);
    return true;
}

void paintPush(HWND hwnd, HDC hdc, ButtonState& s, const RECT& client) {
    DWORD style = styleOf(hwnd);
    // A push-like check box or radio button stays down while checked, even when nothing presses
    // it.
    bool pushed = s.pushed || ((style & BS_PUSHLIKE) && s.check == BST_CHECKED);
    ControlColor(hwnd, hdc, WM_CTLCOLORBTN);
    RECT r = client;
    if (isPushType(typeOf(hwnd)) && showsDefault(hwnd)) {
        FrameRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        // The frame takes one pixel on each side, and the face is drawn inside it.
        InflateRect(&r, -1, -1);
    }
    DrawPushFace(hdc, r, pushed);
    int shift = pushed ? 1 : 0;
    RECT inner = r;
    InflateRect(&inner, -3, -2);
    // The content moves one pixel right and down with the press. The focus rectangle below is
    // based on the client area and stays put.
    OffsetRect(&inner, shift, shift);
    if (!drawImage(hdc, s, inner, 0)) {
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
        // Passing BS_PUSHBUTTON as the type centres the label by default, also for a push-like
        // check box.
        drawLabel(hdc, hwnd, WindowText(hwnd), inner, textFormat(style, BS_PUSHBUTTON), style);
    }
    if (GetFocus() == hwnd) {
        RECT f = client;
        InflateRect(&f, -4, -4);
        DrawFocusRect(hdc, &f);
    }
}

// The check mark of a check box, 7 x 7 pixels at (x, y).
void checkMark(HDC hdc, int x, int y, int color) {
    HBRUSH b = GetSysColorBrush(color);
    for (int i = 0; i < 7; ++i) {
        // For i from 0 to 6 this gives 2, 3, 4, 3, 2, 1, 0: the stroke goes down for three
        // columns, then up for four. With bars 3 pixels high, the lowest ends at row 6 and the
        // mark stays within its 7 rows.
        int top = i <= 2 ? 2 + i : 6 - i;
        RECT col{x + i, y + top, x + i + 1, y + top + 3};
        FillRect(hdc, &col, b);
    }
}

void drawCheckBox(HDC hdc, HWND hwnd, const ButtonState& s, RECT box) {
    RECT e = box;
    // BF_ADJUST shrinks e to the inside of the two-pixel edge: a box of 13 leaves 9, so the
    // 7-pixel mark placed at 1 has a margin of one pixel all round.
    DrawEdge(hdc, &e, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    bool enabled = IsWindowEnabled(hwnd);
    // A grey inside stands for disabled, pressed and indeterminate alike; the mark then tells them
    // apart.
    bool grey = !enabled || s.pushed || s.check == BST_INDETERMINATE;
    Fill(hdc, e, grey ? COLOR_3DFACE : COLOR_WINDOW);
    if (s.check == BST_CHECKED)
        checkMark(hdc, e.left + 1, e.top + 1, enabled ? COLOR_WINDOWTEXT : COLOR_3DSHADOW);
    else if (s.check == BST_INDETERMINATE)
        checkMark(hdc, e.left + 1, e.top + 1, COLOR_3DSHADOW);
}

// A 12 x 12 radio circle: an outer and an inner ring, dark above the
// diagonal and light below it, around a white middle with the dot.
void drawRadio(HDC hdc, HWND hwnd, const ButtonState& s, int x0, int y0) {
    static const char* const kShape[12] = {
        "    oooo    ", "  ooiiiioo  ", " oiiwwwwiio ", " oiwwwwwwio ",
        "oiwwwwwwwwio", "oiwwwwwwwwio", "oiwwwwwwwwio", "oiwwwwwwwwio",
        " oiwwwwwwio ", " oiiwwwwiio ", "  ooiiiioo  ", "    oooo    ",
    };
    bool enabled = IsWindowEnabled(hwnd);
    int middle = (!enabled || s.pushed) ? COLOR_3DFACE : COLOR_WINDOW;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            char c = kShape[y][x];
            if (c == ' ') continue;
            // Cells on the diagonal itself, where x + y is 11, count as the light side.
            bool topLeft = x + y < 11;
            int color = middle;
            if (c == 'o') color = topLeft ? COLOR_3DSHADOW : COLOR_3DHILIGHT;
            if (c == 'i') color = topLeft ? COLOR_3DDKSHADOW : COLOR_3DLIGHT;
            // A 4 x 4 square without its corners: columns 5 and 6 in rows 4 and 7, columns 4 to 7
            // in rows 5 and 6.
            bool dot =
                (y == 4 || y == 7) ? (x == 5 || x == 6) : (y == 5 || y == 6) && x >= 4 && x <= 7;
            if (c == 'w' && dot && s.check) color = enabled ? COLOR_WINDOWTEXT : COLOR_3DSHADOW;
            SetPixelV(hdc, x0 + x, y0 + y, GetSysColor(color));
        }
    }
}

void paintCheckOrRadio(HWND hwnd, HDC hdc, ButtonState& s, const RECT& client) {
    DWORD style = styleOf(hwnd);
    UINT type = typeOf(hwnd);
    // Push-like boxes and radio buttons look like push buttons; paintPush shows their check as
    // pressed.
    if (style & BS_PUSHLIKE) return paintPush(hwnd, hdc, s, client);
    HBRUSH bg = ControlColor(hwnd, hdc, WM_CTLCOLORSTATIC);
    FillRect(hdc, &client, bg);
    int size = isRadioType(type) ? 12 : 13;
    bool right = (style & BS_LEFTTEXT) != 0;
    // Centred unless exactly one of the vertical bits is set; a client area 20 high puts a box of
    // 13 at 3.
    int top = (client.bottom - client.top - size) / 2;
    if ((style & BS_VCENTER) == BS_TOP) top = 1;
    if ((style & BS_VCENTER) == BS_BOTTOM) top = client.bottom - size - 1;
    int left = right ? client.right - size : client.left;
    if (isRadioType(type))
        drawRadio(hdc, hwnd, s, left, top);
    else
        drawCheckBox(hdc, hwnd, s, RECT{left, top, left + size, top + size});
    RECT text = client;
    if (right)
        text.right = left - 4;
    else
        text.left = left + size + 4;
    SetBkMode(hdc, TRANSPARENT);
    std::string label = WindowText(hwnd);
    RECT used = drawLabel(hdc, hwnd, label, text, textFormat(style, type), style);
    // The focus frame goes around the text, not the box, so a button without a label shows none.
    // It is cut to the client area, since growing it by a pixel could pass the edge.
    if (GetFocus() == hwnd && !label.empty()) {
        InflateRect(&used, 1, 1);
        IntersectRect(&used, &used, &client);
        DrawFocusRect(hdc, &used);
    }
}

// Only the strip behind the caption is filled. The rest of the area is left alone, so the controls
// lying inside the box are not painted over.
void paintGroupBox(HWND hwnd, HDC hdc, const RECT& client) {
    HBRUSH bg = ControlColor(hwnd, hdc, WM_CTLCOLORSTATIC);
    std::string label = WindowText(hwnd);
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    RECT frame = client;
    // The top line runs through the middle of the caption: with a font 13 high, it lies 6 below
    // the top.
    frame.top += tm.tmHeight / 2;
    DrawEdge(hdc, &frame, EDGE_ETCHED, BF_RECT);
    if (label.empty()) return;
    RECT t{client.left + 8, client.top, client.right - 8, client.top + tm.tmHeight};
    RECT calc = t;
    DrawTextA(hdc, label.c_str(), -1, &calc, DT_SINGLELINE | DT_LEFT | DT_CALCRECT);
    // The cleared strip reaches two pixels past the text on both sides, which breaks the line
    // there, but on the right never beyond the caption's space.
    calc.right = std::min(calc.right + 2, t.right);
    calc.left -= 2;
    FillRect(hdc, &calc, bg);
    SetBkMode(hdc, TRANSPARENT);
    if (IsWindowEnabled(hwnd))
        DrawTextA(hdc, label.c_str(), -1, &t, DT_SINGLELINE | DT_LEFT);
    else
        DrawDisabledText(hdc, label.c_str(), t, DT_SINGLELINE | DT_LEFT);
}

// Leaves the drawing to the parent. The message is sent, not posted, because the structure lives
// on this stack and the DC is only lent for the call.
void paintOwnerDraw(HWND hwnd, HDC hdc, ButtonState& s, const RECT& client, UINT action) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    dis.itemAction = action;
    if (s.pushed) dis.itemState |= ODS_SELECTED;
    if (GetFocus() == hwnd) dis.itemState |= ODS_FOCUS;
    if (!IsWindowEnabled(hwnd)) dis.itemState |= ODS_DISABLED;
    dis.hwndItem = hwnd;
    dis.hDC = hdc;
    dis.rcItem = client;
    ControlColor(hwnd, hdc, WM_CTLCOLORBTN);
    SendMessageA(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

void paint(HWND hwnd, HDC hdc, UINT action) {
    ButtonState* s = StateOf<ButtonState>(hwnd);
    if (!s) return;
    RECT client;
    GetClientRect(hwnd, &client);
    // Selected before the drawing functions run, as they measure text with it. The former font is
    // put back because the DC belongs to the caller.
    HGDIOBJ oldFont = SelectObject(hdc, s->font ? s->font : DefaultFont());
    UINT type = typeOf(hwnd);
    if (type == BS_OWNERDRAW)
        paintOwnerDraw(hwnd, hdc, *s, client, action);
    else if (type == BS_GROUPBOX)
        paintGroupBox(hwnd, hdc, client);
    else if (isCheckType(type) || isRadioType(type))
        paintCheckOrRadio(hwnd, hdc, *s, client);
    else
        paintPush(hwnd, hdc, *s, client);
    SelectObject(hdc, oldFont);
}

// Draws at once (state changes), as a paint would.
void redraw(HWND hwnd, UINT action = ODA_DRAWENTIRE) {
    if (!IsWindowVisible(hwnd)) return;
    HDC hdc = GetDC(hwnd);
    paint(hwnd, hdc, action);
    ReleaseDC(hwnd, hdc);
}

void setPushed(HWND hwnd, ButtonState* s, bool on) {
    // Mouse moves call this again and again; only a real change draws.
    if (s->pushed == on) return;
    s->pushed = on;
    redraw(hwnd, ODA_SELECT);
}

// The other automatic radio buttons of a button's group are cleared.
void clearGroup(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    HWND start = hwnd;
    // Back to the first control of the group (the one with WS_GROUP).
    while (!(GetWindowLongA(start, GWL_STYLE) & WS_GROUP)) {
        HWND prev = GetWindow(start, GW_HWNDPREV);
        if (!prev) break;
        start = prev;
    }
    for (HWND c = start; c; c = GetWindow(c, GW_HWNDNEXT)) {
        // The start normally has WS_GROUP itself and must not end the walk. With A (WS_GROUP), B,
        // C and D (WS_GROUP), a click on C goes back to A, clears A and B, and stops at D.
        if (c != start && (GetWindowLongA(c, GWL_STYLE) & WS_GROUP)) break;
        if (c != hwnd && GetParent(c) == parent && IsClass(c, "Button") &&
            typeOf(c) == BS_AUTORADIOBUTTON)
            SendMessageA(c, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// A click: automatic buttons change their state, then the parent hears of it.
void click(HWND hwnd) {
    ButtonState* s = StateOf<ButtonState>(hwnd);
    if (!s) return;
    switch (typeOf(hwnd)) {
        case BS_AUTOCHECKBOX:
            SendMessageA(hwnd, BM_SETCHECK, s->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED,
                         0);
            break;
        // Goes round from unchecked (0) to checked (1) to indeterminate (2) and back to 0.
        case BS_AUTO3STATE: SendMessageA(hwnd, BM_SETCHECK, (s->check + 1) % 3, 0); break;
        case BS_AUTORADIOBUTTON:
            SendMessageA(hwnd, BM_SETCHECK, BST_CHECKED, 0);
            clearGroup(hwnd);
            break;
        default: break;
    }
    // Last, so that the parent reads the new state. Its handler may destroy the button, so neither
    // this function nor its callers use s after this.
    Notify(hwnd, BN_CLICKED);
}

// Tells the dialog manager what kind of control this is; it uses the answer to move the default
// button and to step through radio buttons.
LRESULT dlgCode(HWND hwnd) {
    UINT t = typeOf(hwnd);
    if (t == BS_GROUPBOX) return DLGC_STATIC;
    if (isRadioType(t)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
    if (t == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    if (t == BS_PUSHBUTTON || t == BS_PUSHBOX) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    return DLGC_BUTTON;
}

void mouseDown(HWND hwnd, ButtonState* s) {
    if (typeOf(hwnd) == BS_GROUPBOX) return;
    if (GetFocus() != hwnd) SetFocus(hwnd);
    // Taking the focus runs other windows' handlers, which may destroy this button and with it the
    // state s points to.
    if (!IsWindow(hwnd)) return;
    SetCapture(hwnd);
    s->tracking = true;
    setPushed(hwnd, s, true);
}

void mouseMove(HWND hwnd, ButtonState* s, LPARAM lParam) {
    if (!s->tracking) return;
    RECT client;
    GetClientRect(hwnd, &client);
    // While captured, the mouse can be left of or above the button. The cast to SHORT keeps such
    // positions negative: 0xFFFF becomes -1, not 65535.
    POINT p{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    setPushed(hwnd, s, PtInRect(&client, p) != 0);
}

void mouseUp(HWND hwnd, ButtonState* s) {
    if (!s->tracking) return;
    // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED, which would
    // otherwise be handled as a cancelled press.
    s->tracking = false;
    bool wasPushed = s->pushed;
    if (GetCapture() == hwnd) ReleaseCapture();
    setPushed(hwnd, s, false);
    // Letting go outside the button does not click, because mouseMove has already lifted it.
    if (wasPushed) click(hwnd);
}

// Leaves any press without clicking (focus or capture went elsewhere).
void cancelPress(HWND hwnd, ButtonState* s) {
    bool tracking = s->tracking;
    // Cleared before ReleaseCapture, so that the WM_CAPTURECHANGED it sends does not lead back in
    // here.
    s->tracking = false;
    s->spaceDown = false;
    if (tracking && GetCapture() == hwnd) ReleaseCapture();
    setPushed(hwnd, s, false);
}

LRESULT setCheck(HWND hwnd, ButtonState* s, WPARAM value) {
    UINT t = typeOf(hwnd);
    UINT v = static_cast<UINT>(value);
    // Only three-state types can be indeterminate. Elsewhere 2 becomes checked, as does any value
    // above 2 for every type.
    if (v == BST_INDETERMINATE && t != BS_3STATE && t != BS_AUTO3STATE) v = BST_CHECKED;
    if (v > BST_INDETERMINATE) v = BST_CHECKED;
    // Ordinary push buttons, group boxes and owner-drawn buttons have no check, so the message
    // does nothing to them.
    if (!isCheckType(t) && !isRadioType(t) && !(GetWindowLongA(hwnd, GWL_STYLE) & BS_PUSHLIKE))
        return 0;
    if (s->check != v) {
        s->check = v;
        redraw(hwnd);
    }
    return 0;
}

LRESULT focusChange(HWND hwnd, ButtonState* s, bool gained) {
    // A press under way ends without a click, so a space bar released after the focus has left
    // does not count.
    if (!gained) cancelPress(hwnd, s);
    if (isPushType(typeOf(hwnd))) refreshDefaultSiblings(hwnd);
    redraw(hwnd, ODA_FOCUS);
    if (GetWindowLongA(hwnd, GWL_STYLE) & BS_NOTIFY)
        Notify(hwnd, gained ? BN_SETFOCUS : BN_KILLFOCUS);
    return 0;
}

LRESULT keyMessage(HWND hwnd, ButtonState* s, UINT msg, WPARAM key) {
    if (key != VK_SPACE || typeOf(hwnd) == BS_GROUPBOX) return 0;
    if (msg == WM_KEYDOWN) {
        // A held key repeats WM_KEYDOWN, and only the first one presses. The space bar is also
        // ignored while the mouse holds the button.
        if (!s->spaceDown && !s->tracking) {
            s->spaceDown = true;
            setPushed(hwnd, s, true);
        }
    } else if (s->spaceDown) {
        s->spaceDown = false;
        setPushed(hwnd, s, false);
        click(hwnd);
    }
    return 0;
}

}  // namespace

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Messages that arrive before this one or after WM_NCDESTROY find no state and go to the
    // default handling below.
    if (msg == WM_NCCREATE) AttachState<ButtonState>(hwnd);
    ButtonState* s = StateOf<ButtonState>(hwnd);
    if (!s) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_NCDESTROY: DetachState<ButtonState>(hwnd); return 0;
        case WM_NCHITTEST:
            // Lets the mouse through to the windows that the group box surrounds.
            if (typeOf(hwnd) == BS_GROUPBOX) return HTTRANSPARENT;
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: return PaintWith(hwnd, [](HWND h, HDC dc) { paint(h, dc, ODA_DRAWENTIRE); });
        case WM_GETDLGCODE: return dlgCode(hwnd);
        case WM_SETFONT:
            s->font = reinterpret_cast<HFONT>(wParam);
            if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
        case WM_SETTEXT: {
            // The default handling stores the text first; the repaint then reads it back.
            LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return r;
        }
        case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
        case WM_LBUTTONDOWN: mouseDown(hwnd, s); return 0;
        case WM_LBUTTONDBLCLK:
            // These types report a double click instead of a second press. For the others it
            // counts as an ordinary press, so two fast clicks on a check box change it twice.
            if (typeOf(hwnd) == BS_RADIOBUTTON || typeOf(hwnd) == BS_AUTORADIOBUTTON ||
                typeOf(hwnd) == BS_OWNERDRAW || (GetWindowLongA(hwnd, GWL_STYLE) & BS_NOTIFY)) {
                Notify(hwnd, BN_DOUBLECLICKED);
                return 0;
            }
            mouseDown(hwnd, s);
            return 0;
        case WM_MOUSEMOVE: mouseMove(hwnd, s, lParam); return 0;
        case WM_LBUTTONUP: mouseUp(hwnd, s); return 0;
        case WM_CAPTURECHANGED:
            // Another window took the capture, so no WM_LBUTTONUP can be counted on and the press
            // is dropped.
            if (s->tracking && reinterpret_cast<HWND>(lParam) != hwnd) cancelPress(hwnd, s);
            return 0;
        case WM_KEYDOWN:
        case WM_KEYUP: return keyMessage(hwnd, s, msg, wParam);
        case WM_SETFOCUS: return focusChange(hwnd, s, true);
        case WM_KILLFOCUS: return focusChange(hwnd, s, false);
        case BM_GETCHECK: return s->check;
        case BM_SETCHECK: return setCheck(hwnd, s, wParam);
        case BM_GETSTATE:
            // The check takes the low two bits, pressed adds 4 and the focus 8: a checked, pressed
            // and focused button returns 13.
            return s->check | (s->pushed ? BST_PUSHED : 0) | (GetFocus() == hwnd ? BST_FOCUS : 0);
        case BM_SETSTATE: setPushed(hwnd, s, wParam != 0); return 0;
        case BM_SETSTYLE: {
            DWORD style = styleOf(hwnd);
            // Replaces the low half, which holds the button's own styles, and keeps the window
            // styles above: 0x50010000 with wParam 1 becomes 0x50010001.
            SetWindowLongA(hwnd, GWL_STYLE,
                           static_cast<LONG>((style & 0xFFFF0000u) | (wParam & 0xFFFF)));
            if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        case BM_CLICK:
            // Clicks without showing a press or taking the focus. A disabled button ignores it.
            if (IsWindowEnabled(hwnd) && typeOf(hwnd) != BS_GROUPBOX) click(hwnd);
            return 0;
        case BM_GETIMAGE: return reinterpret_cast<LRESULT>(s->image);
        case BM_SETIMAGE: {
            // The former image goes back to the sender, who stays responsible for deleting it; the
            // button frees neither.
            HANDLE old = s->image;
            s->image = reinterpret_cast<HANDLE>(lParam);
            s->imageType = static_cast<UINT>(wParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return reinterpret_cast<LRESULT>(old);
        }
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace plat::ctl
