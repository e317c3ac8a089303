// The default handling of window messages.
#include <cstring>

#include "core/screen.h"
#include "cursor.h"
#include "gdi/dc.h"
#include "wm.h"

using namespace plat;
using namespace plat::wm;

namespace {

// Opposite edges and corners share a cursor, since both are dragged along the same line.
HCURSOR sizingCursor(int hit) {
    switch (hit) {
        case HTLEFT:
        case HTRIGHT: return LoadCursorA(nullptr, IDC_SIZEWE);
        case HTTOP:
        case HTBOTTOM: return LoadCursorA(nullptr, IDC_SIZENS);
        case HTTOPLEFT:
        case HTBOTTOMRIGHT: return LoadCursorA(nullptr, IDC_SIZENWSE);
        case HTTOPRIGHT:
        case HTBOTTOMLEFT: return LoadCursorA(nullptr, IDC_SIZENESW);
        default: return LoadCursorA(nullptr, IDC_ARROW);
    }
}

LRESULT defSetCursor(Window* w, WPARAM wParam, LPARAM lParam) {
    // The hit code is signed: HTERROR is -2 and arrives as 0xFFFE, so without the cast the
    // comparison below would fail.
    int hit = static_cast<SHORT>(LOWORD(lParam));
    // A child first lets its parent decide.
    if (w->IsChild() && w->parent) {
        // The message goes up unchanged. A parent that also ends in this default asks its own
        // parent first, so the outermost window to answer nonzero decides.
        if (Send(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
    }
    if (hit == HTERROR) {
        // The high word holds the mouse message behind the request; only a button press beeps, not
        // mere movement over the window.
        UINT mouse = HIWORD(lParam);
        if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN)
            MessageBeep(0);
        return FALSE;
    }
    if (hit == HTCLIENT) {
        if (w->cls->cursor) {
            SetCursor(w->cls->cursor);
            return TRUE;
        }
        // With no class cursor the current one is left alone, so a window can manage its own.
        return FALSE;
    }
    // Relies on the eight sizing codes being consecutive, from HTLEFT to HTBOTTOMRIGHT. A
    // maximised or minimised window gets the arrow instead.
    if ((w->style & WS_THICKFRAME) && !(w->style & (WS_MAXIMIZE | WS_MINIMIZE)) && hit >= HTLEFT &&
        hit <= HTBOTTOMRIGHT) {
        SetCursor(sizingCursor(hit));
        return TRUE;
    }
    // The arrow is set, yet FALSE is returned, so a child that asked this window still goes on to
    // choose its own cursor.
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    return FALSE;
}

LRESULT defEraseBackground(Window* w, HDC hdc) {
    HBRUSH brush = w->cls->background;
    // 0 reports that the background was not erased.
    if (!brush || !hdc) return 0;
    RECT r;
    // The clip box limits the fill to the part that can be drawn on at present.
    GetClipBox(hdc, &r);
    FillRect(hdc, &r, brush);
    return 1;
}

// Turns system keys into WM_SYSCOMMAND requests for a window further up, and returns 0 whether or
// not the key was used.
LRESULT defKey(Window* w, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SYSKEYDOWN) {
        // Bit 29 of lParam is set while Alt is held, which tells Alt+F4 from an F4 without it.
        if (wParam == VK_F4 && (lParam & (1L << 29))) {
            Window* top = TopLevelOf(w);
            // Posted instead of sent, so the window is closed only after this key message has been
            // dealt with.
            if (top && !(top->cls->style & CS_NOCLOSE))
                PostMessageA(top->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        }
        return 0;
    }
    if (msg == WM_SYSKEYUP) {
        // A lone Alt or F10 opens the menu bar.
        if ((wParam == VK_MENU && LoneAltReleased()) || wParam == VK_F10) {
            Window* top = TopLevelOf(w);
            // An lParam of 0 opens the bar without choosing an item; the WM_SYSCHAR branch passes
            // the typed character there instead.
            if (top && top->menu) Send(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    }
    if (msg == WM_SYSCHAR) {
        // Alt+'-' opens the system menu of the MDI child the key is typed in.
        if (wParam == '-')
            for (Window* x = w; x && x != Desktop(); x = x->parent)
                if (x->exStyle & WS_EX_MDICHILD) {
                    // The walk starts at the focused window itself and takes the nearest MDI
                    // child; if there is none, '-' is treated like other characters below.
                    Send(x, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
                    return 0;
                }
        // Alt+Space opens the window's system menu, other letters the bar.
        Window* top = TopLevelOf(w);
        // Lets Alt+Space work in a window that has a system menu but no menu bar. If neither is
        // there the key beeps, apart from Enter and Escape, which stay silent.
        bool sysMenu = wParam == VK_SPACE && top && (top->style & WS_SYSMENU);
        if (top && (top->menu || sysMenu))
            Send(top, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        else if (wParam != VK_RETURN && wParam != VK_ESCAPE)
            MessageBeep(0);
        return 0;
    }
    return 0;
}

// WS_CAPTION is made of two bits, so it is compared whole: a window with just a border must not
// pass. Only children already marked active are repainted.
void repaintChildCaptions(Window* top) {
    for (Window* c : AllWindows())
        if (c != top && c->IsChild() && (c->style & WS_CAPTION) == WS_CAPTION && c->activeCaption &&
            TopLevelOf(c) == top && ReallyVisible(c))
            InvalidateNonClient(c);
}

}  // namespace

// An unknown handle, such as that of a destroyed window, gets 0 for any message.
LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = FromHandle(hwnd);
    if (!w) return 0;
    switch (msg) {
        case WM_NCCREATE: {
            auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
            // The name may be a resource number in place of a pointer, which must not be read as
            // text. Returning TRUE lets the creation go on.
            if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
            return TRUE;
        }
        case WM_NCCALCSIZE: return DefNcCalcSize(w, wParam != 0, lParam);
        case WM_NCHITTEST:
            // Screen coordinates can be negative: the cast turns a low word of 0xFFFB into -5
            // instead of 65531.
            return DefNcHitTest(
                w, POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))});
        case WM_NCPAINT: DefNcPaint(w, reinterpret_cast<HRGN>(wParam)); return 0;
        case WM_NCACTIVATE:
            // The caption and frame show the state; lParam -1 asks for no repaint.
            w->activeCaption = wParam != 0;
            if (w->Visible() && lParam != -1) {
                DefNcPaint(w, nullptr);
                // The captions of its child windows follow a top-level
                // window's.
                if (IsTopLevel(w)) repaintChildCaptions(w);
            }
            return TRUE;
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK: return DefNcMouse(w, msg, wParam, lParam);
        case WM_NCRBUTTONUP:
        case WM_NCMOUSEMOVE:
        case WM_NCLBUTTONUP: return 0;
        case WM_SYSCOMMAND: return DefSysCommand(w, wParam, lParam);
        // w may be gone once this returns, so nothing may use it afterwards.
        case WM_CLOSE: DestroyWindow(hwnd); return 0;
        case WM_PAINT: {
            // Nothing is drawn, but BeginPaint validates the update region; without that, WM_PAINT
            // would keep coming back.
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
        case WM_ICONERASEBKGND: return defEraseBackground(w, reinterpret_cast<HDC>(wParam));
        case WM_SETCURSOR: return defSetCursor(w, wParam, lParam);
        case WM_MOUSEACTIVATE:
            // Parents are asked first, and the first nonzero answer stands; otherwise the click
            // activates.
            if (w->IsChild() && w->parent) {
                LRESULT r = Send(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
                if (r) return r;
            }
            return MA_ACTIVATE;
        case WM_ACTIVATE:
            // The high word is set for a minimised window, which is activated without taking the
            // keyboard. ApplyShowWindow makes up for that when the window is restored.
            if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(hwnd);
            return 0;
        case WM_SETTEXT: {
            const char* text = reinterpret_cast<const char*>(lParam);
            // The text is stored first, so that the retitling and the caption painting work with
            // the new one. Null clears it.
            w->text = text ? text : "";
            if (IsTopLevel(w)) TopLevelRetitled(w);
            if (w->Visible() && (w->style & WS_CAPTION) == WS_CAPTION) DefNcPaint(w, nullptr);
            return TRUE;
        }
        case WM_GETTEXT: {
            char* buf = reinterpret_cast<char*>(lParam);
            if (!buf || wParam == 0) return 0;
            // wParam counts the terminating NUL: for "Hello" and a buffer of 5, four characters
            // are copied and 4 is returned. The size of 0 was refused above because wParam - 1
            // would wrap round.
            size_t n = std::min<size_t>(w->text.size(), wParam - 1);
            std::memcpy(buf, w->text.data(), n);
            buf[n] = 0;
            return static_cast<LRESULT>(n);
        }
        case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
        case WM_SETREDRAW:
            // FALSE hides the window from painting without hiding it; TRUE shows
            // it again (the caller invalidates what it wants redrawn).
            if (wParam)
                w->style |= WS_VISIBLE;
            else
                w->style &= ~WS_VISIBLE;
            // Visibility changed, so this is called just as SetPos does after changing the same
            // bit.
            BumpGeometry();
            return 0;
        case WM_WINDOWPOSCHANGED: {
            auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
            if (!wp) return 0;
            // WM_SIZE and WM_MOVE come from here, so a window procedure that keeps this message to
            // itself gets neither. SetPos sets SWP_NOSIZE or SWP_NOMOVE when that part didn't
            // change, which avoids needless messages.
            if (!(wp->flags & SWP_NOSIZE)) {
                WPARAM kind = (w->style & WS_MAXIMIZE)   ? SIZE_MAXIMIZED
                              : (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED
                                                         : SIZE_RESTORED;
                Send(
                    w, WM_SIZE, kind,
                    MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
            }
            // The WM_SIZE handler may have destroyed the window, so the handle is looked up again
            // before w is used. The position sent is the client area's corner: a window at 10 with
            // its client area 4 further in reports 14.
            if (!(wp->flags & SWP_NOMOVE) && FromHandle(hwnd))
                Send(w, WM_MOVE, 0,
                     MAKELPARAM(static_cast<WORD>(w->rect.left + w->client.left),
                                static_cast<WORD>(w->rect.top + w->client.top)));
            return 0;
        }
        case WM_GETMINMAXINFO: return 0;
        case WM_QUERYENDSESSION:
        case WM_QUERYOPEN: return TRUE;
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_SYSCHAR: return defKey(w, msg, wParam, lParam);
        case WM_KEYUP:
            // An F10 release that arrives as an ordinary key is passed on as a system one, so it
            // opens the menu bar too.
            if (wParam == VK_F10) return defKey(w, WM_SYSKEYUP, wParam, lParam);
            return 0;
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC: {
            HDC hdc = reinterpret_cast<HDC>(wParam);
            // Edits and list boxes get the window colour, the rest the face colour. The background
            // colour and the brush must match, or text would stand in boxes of another shade.
            bool white = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
            SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(hdc, GetSysColor(white ? COLOR_WINDOW : COLOR_3DFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(white ? COLOR_WINDOW : COLOR_3DFACE));
        }
        case WM_SHOWWINDOW:
        case WM_CANCELMODE:
            // Both messages share this branch, but only WM_CANCELMODE gives up the mouse, and only
            // if this window holds it.
            if (msg == WM_CANCELMODE && GetCapture() == hwnd) ReleaseCapture();
            return 0;
        case WM_GETFONT:
        case WM_GETICON: return 0;
        default: return 0;
    }
}
