// Non-client areas in a plain Windows 95 look: frames, captions with their
// buttons, the menu bar place, scroll bar places and client edges; hit
// tests and the modal move and size loop.
#include <algorithm>
#include <cstring>

#include "backend/backend.h"
#include "caption_button.h"
#include "core/screen.h"
#include "cursor.h"
#include "kernel/cp1252.h"
#include "wgl/wgl.h"
#include "wm.h"

namespace plat::wm {

// The window's own flag is checked first, so a child with it unset is drawn inactive whatever its
// top-level window shows. drawCaption and drawFrame both ask here, which keeps the caption and the
// sizing border in the same state.
bool CaptionShowsActive(Window* w) {
    if (!w->activeCaption) return false;
    // A child window's caption is active only while its top-level window's
    // is: inactive while another window or program has the keyboard.
    Window* top = w->IsChild() ? TopLevelOf(w) : nullptr;
    // With no top-level window to consult, the window's own flag decides alone.
    return !top || top == w || top->activeCaption;
}

// The order of the tests matters: WS_CAPTION is made of WS_BORDER and WS_DLGFRAME, so a captioned
// window without a sizing border takes the dialog width, not the thin one. drawFrame tests the
// styles in the same order and must stay in step, or it would paint a frame of another width than
// layout reserves.
RECT FrameInsets(DWORD style, DWORD exStyle) {
    int f = 0;
    if (style & WS_THICKFRAME)
        f = GetSystemMetrics(SM_CXFRAME);
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        f = GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
        f = GetSystemMetrics(SM_CXBORDER);
    return RECT{f, f, f, f};
}

int CaptionHeight(DWORD style, DWORD exStyle) {
    // WS_CAPTION is two bits, so both must be set. A plain test for non-zero would give a caption
    // to a window that has WS_BORDER alone.
    if ((style & WS_CAPTION) != WS_CAPTION) return 0;
    // The height includes the separator row under the coloured bar, which layout splits off again.
    return GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
}

namespace {

// Where every non-client part lies, in window coordinates.
struct NcLayout {
    // A part that the window lacks keeps its zero rectangle. Painting tests for that with
    // IsRectEmpty, and PtInRect finds no point in it, so hit tests need no separate flags.
    RECT window{};
    RECT inner{};    // inside the frame
    RECT caption{};  // empty when there is none
    RECT menu{};     // empty when there is none
    RECT edge{};     // the part the client edge surrounds (client and scroll bars)
    RECT vscroll{};
    RECT hscroll{};
    RECT sizebox{};
    RECT client{};
    RECT sysIcon{};
    RECT closeBtn{}, maxBtn{}, minBtn{};
};

// A child window gets no bar even when its menu field is set.
bool hasMenuBar(const Window* w) {
    return !w->IsChild() && w->menu != nullptr;
}

// Works from the outside in: each part takes its strip from r, and what remains at the end is the
// client area. Painting, hit tests and DefNcCalcSize all use this one result, so a change here
// moves all three together. Only the size of windowRect counts, which lets DefNcCalcSize pass a
// proposed rectangle that the window does not have yet.
NcLayout layout(Window* w, const RECT& windowRect) {
    NcLayout l;
    int width = windowRect.right - windowRect.left, height = windowRect.bottom - windowRect.top;
    l.window = RECT{0, 0, width, height};
    RECT in = FrameInsets(w->style, w->exStyle);
    l.inner = RECT{in.left, in.top, width - in.right, height - in.bottom};
    RECT r = l.inner;
    int ch = CaptionHeight(w->style, w->exStyle);
    if (ch) {
        // The last row of the caption height is left out for the separator that drawCaption
        // paints. With a width of 200, a frame of 4 and a height of 19, the caption is {4, 4, 196,
        // 22}, row 22 is the separator and the next part starts at 23.
        l.caption = RECT{r.left, r.top, r.right, r.top + ch - 1};
        r.top += ch;
        bool tool = (w->exStyle & WS_EX_TOOLWINDOW) != 0;
        // Buttons keep 2 pixels free above and below. In the example above bh is 14 and bw 16, so
        // Close is {178, 6, 194, 20}, Maximize spans 160 to 176 and Minimize 144 to 160: a gap of
        // 2 before Close, none between the other two.
        int bh = l.caption.bottom - l.caption.top - 4;
        int bw = tool ? bh : bh + 2;
        if (w->style & WS_SYSMENU) {
            l.closeBtn = RECT{l.caption.right - 2 - bw, l.caption.top + 2, l.caption.right - 2,
                              l.caption.top + 2 + bh};
            // Either box style makes room for both buttons. The one whose style is missing is
            // drawn disabled by drawCaption and ignored by DefNcMouse.
            if (!tool && (w->style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX))) {
                l.maxBtn = l.closeBtn;
                OffsetRect(&l.maxBtn, -(bw + 2), 0);
                l.minBtn = l.maxBtn;
                OffsetRect(&l.minBtn, -bw, 0);
            }
            // The icon slot is 16 by 16. Tool windows and modal dialog frames have none, so their
            // title text starts further left.
            if (!tool && !(w->exStyle & WS_EX_DLGMODALFRAME))
                l.sysIcon = RECT{l.caption.left + 1, l.caption.top + 1, l.caption.left + 17,
                                 l.caption.top + 17};
        }
    }
    if (hasMenuBar(w)) {
        int mh = MenuBarHeight(w, r.right - r.left);
        if (mh > 0) {
            l.menu = RECT{r.left, r.top, r.right, r.top + mh};
            r.top += mh;
        }
    }
    // A minimised window ends below its caption and menu: edge and client become empty rectangles
    // of no height, and the scroll bar places are never set.
    if (w->style & WS_MINIMIZE) {
        r.bottom = r.top;
        l.edge = l.client = r;
        return l;
    }
    if (w->exStyle & WS_EX_CLIENTEDGE)
        InflateRect(&r, -2, -2);
    else if (w->exStyle & WS_EX_STATICEDGE)
        InflateRect(&r, -1, -1);
    l.edge = r;
    // The one metric serves as the width of the vertical bar and the height of the horizontal bar.
    int sb = GetSystemMetrics(SM_CXVSCROLL);
    // A bar gets a place only when the area is at least as wide, or as high, as the bar itself, so
    // a tiny window drops it although the style is set.
    bool v = (w->style & WS_VSCROLL) && r.right - r.left >= sb;
    bool h = (w->style & WS_HSCROLL) && r.bottom - r.top >= sb;
    if (v) {
        // The vertical bar stops above the horizontal one, which leaves the corner for the size
        // box. An area of {0, 0, 100, 80} with bars of 16 gives a vertical bar {84, 0, 100, 64}, a
        // horizontal bar {0, 64, 84, 80}, a size box {84, 64, 100, 80} and a client of {0, 0, 84,
        // 64}.
        l.vscroll = RECT{r.right - sb, r.top, r.right, r.bottom - (h ? sb : 0)};
        r.right -= sb;
    }
    if (h) {
        l.hscroll = RECT{r.left, r.bottom - sb, r.right, r.bottom};
        r.bottom -= sb;
    }
    if (v && h) l.sizebox = RECT{l.vscroll.left, l.hscroll.top, l.vscroll.right, l.hscroll.bottom};
    // Frame, caption and edges can take more than a small window has. The client area then becomes
    // empty rather than inverted, so widths and heights computed from it are not negative.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    l.client = r;
    return l;
}

// The position in w->rect plays no part, as the result counts from the window's own corner.
NcLayout layout(Window* w) {
    return layout(w, w->rect);
}

// Keeps one font for normal and one for tool captions between calls. The cache owns them: callers
// select the font and put the old one back, but must not delete it.
HFONT captionFont(bool tool) {
    static HFONT fonts[2] = {};
    HFONT& f = fonts[tool ? 1 : 0];
    LOGFONTA check;
    // Only the success of GetObjectA counts, the data is not used. It fails for a handle that is
    // no longer a font, and the font is then made anew.
    if (!f || !GetObjectA(f, sizeof(check), &check)) {
        LOGFONTA lf{};
        // A negative height asks for the character height in pixels, without the internal leading.
        lf.lfHeight = tool ? -10 : -11;
        lf.lfWeight = FW_BOLD;
        std::strcpy(lf.lfFaceName, "MS Sans Serif");
        f = CreateFontIndirectA(&lf);
    }
    return f;
}

void fill(HDC hdc, const RECT& r, int color) {
    FillRect(hdc, &r, GetSysColorBrush(color));
}

// An icon larger than the caption's slot is shrunk into it (nearest pixel),
// as the small icon of a caption is.
bool drawIconInSlot(HDC hdc, const RECT& r, HICON icon) {
    // False means nothing was drawn, and drawSysIcon then paints its generic picture instead.
    CursorImage* img = GetCursorImage(icon);
    int sw = r.right - r.left, sh = r.bottom - r.top;
    if (!img || img->argb.empty() || sw <= 0 || sh <= 0) return false;
    // An icon that fits is drawn at its own size from the slot's top left corner, it is not
    // enlarged.
    if (img->width <= sw && img->height <= sh) return DrawIcon(hdc, r.left, r.top, icon) != FALSE;
    for (int j = 0; j < sh; ++j)
        for (int i = 0; i < sw; ++i) {
            // Each slot pixel takes one source pixel: for an icon 32 wide in a slot of 16, column
            // 5 reads column 10 and column 15 reads column 30. The index stays below the image
            // size because i is below sw.
            int sx = i * img->width / sw, sy = j * img->height / sh;
            uint32_t p = img->argb[static_cast<size_t>(sy) * img->width + sx];
            // Alpha is the top byte and is cut at half: a pixel is either left out or drawn solid,
            // with no blending.
            if ((p >> 24) < 128) continue;
            SetPixelV(hdc, r.left + i, r.top + j, RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
        }
    return true;
}

void drawSysIcon(HDC hdc, const RECT& r, Window* w) {
    HICON icon = w->cls->iconSmall ? w->cls->iconSmall : w->cls->icon;
    if (icon && drawIconInSlot(hdc, r, icon)) return;
    // A small generic window picture.
    RECT frame{r.left + 2, r.top + 3, r.right - 2, r.bottom - 3};
    fill(hdc, frame, COLOR_WINDOW);
    FrameRect(hdc, &frame, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT bar{frame.left, frame.top, frame.right, frame.top + 3};
    fill(hdc, bar, COLOR_ACTIVECAPTION);
}

// pushedHit is the hit code of the button to draw pressed, or 0 for none. The buttons take their
// state from this and from the styles, so a repaint needs no other record of a press.
void drawCaption(HDC hdc, Window* w, const NcLayout& l, int pushedHit) {
    if (IsRectEmpty(&l.caption)) return;
    bool active = CaptionShowsActive(w);
    fill(hdc, l.caption, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    RECT sep{l.caption.left, l.caption.bottom, l.caption.right, l.caption.bottom + 1};
    fill(hdc, sep, COLOR_3DFACE);
    int textLeft = l.caption.left + 3;
    if (!IsRectEmpty(&l.sysIcon)) {
        drawSysIcon(hdc, l.sysIcon, w);
        textLeft = l.sysIcon.right + 3;
    }
    int textRight = l.caption.right - 2;
    // Minimize is the leftmost button, so it is tried first. Where the pair is absent the text
    // runs up to Close, and without Close up to the caption's own margin.
    if (!IsRectEmpty(&l.minBtn))
        textRight = l.minBtn.left - 2;
    else if (!IsRectEmpty(&l.closeBtn))
        textRight = l.closeBtn.left - 2;
    if (!w->text.empty() && textRight > textLeft) {
        RECT tr{textLeft, l.caption.top, textRight, l.caption.bottom};
        HGDIOBJ oldFont = SelectObject(hdc, captionFont((w->exStyle & WS_EX_TOOLWINDOW) != 0));
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        // A file's name in the title shows one mark for each character that
        // cp1252 cannot hold.
        const std::string shown = cp1252::ShownText(w->text);
        DrawTextA(hdc, shown.c_str(), -1, &tr,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        // The cached font must not stay selected in a device context that is about to be released.
        SelectObject(hdc, oldFont);
    }
    bool maximized = (w->style & WS_MAXIMIZE) != 0, minimized = (w->style & WS_MINIMIZE) != 0;
    DrawCaptionButton(hdc, l.closeBtn, CaptionGlyph::Close, pushedHit == HTCLOSE,
                      !(w->cls->style & CS_NOCLOSE));
    DrawCaptionButton(hdc, l.maxBtn, maximized ? CaptionGlyph::Restore : CaptionGlyph::Maximize,
                      pushedHit == HTMAXBUTTON, (w->style & WS_MAXIMIZEBOX) != 0);
    DrawCaptionButton(hdc, l.minBtn, minimized ? CaptionGlyph::Restore : CaptionGlyph::Minimize,
                      pushedHit == HTMINBUTTON, (w->style & WS_MINIMIZEBOX) != 0);
}

void drawFrame(HDC hdc, Window* w, const NcLayout& l) {
    RECT r = l.window;
    if (w->style & WS_THICKFRAME) {
        DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        int color = CaptionShowsActive(w) ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER;
        // EDGE_RAISED uses 2 pixels on each side and BF_ADJUST shrinks r by them. One-pixel rings
        // then fill the rest of the inset, so a frame of 4 gets two rings and ends where l.inner
        // begins.
        for (int i = 0; i < l.inner.left - 2; ++i) {
            HBRUSH b = GetSysColorBrush(color);
            FrameRect(hdc, &r, b);
            InflateRect(&r, -1, -1);
        }
    } else if ((w->style & WS_DLGFRAME) || (w->exStyle & WS_EX_DLGMODALFRAME)) {
        DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        for (int i = 0; i < l.inner.left - 2; ++i) {
            FrameRect(hdc, &r, GetSysColorBrush(COLOR_3DFACE));
            InflateRect(&r, -1, -1);
        }
    } else if (w->style & WS_BORDER) {
        FrameRect(hdc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
    // layout has already moved this rectangle inside the client edge. It is widened again by the
    // same 2 or 1 pixels, so that the edge falls into the strip reserved for it.
    RECT e = l.edge;
    if (w->exStyle & WS_EX_CLIENTEDGE) {
        InflateRect(&e, 2, 2);
        DrawEdge(hdc, &e, EDGE_SUNKEN, BF_RECT);
    } else if (w->exStyle & WS_EX_STATICEDGE) {
        InflateRect(&e, 1, 1);
        DrawEdge(hdc, &e, BDR_SUNKENOUTER, BF_RECT);
    }
}

// Paints the frame; only inside `part` (a region in screen coordinates)
// when one is given.
void paintNonClient(Window* w, int pushedHit, HRGN part = nullptr) {
    HDC hdc = GetWindowDC(w->handle);
    if (!hdc) return;
    if (part) {
        // The caller's region stays untouched: a copy is shifted from screen to window
        // coordinates, which the window's device context uses. The clip keeps its own copy, so
        // this one can be deleted at once.
        HRGN local = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(local, part, nullptr, RGN_COPY);
        POINT o = WindowOrigin(w);
        OffsetRgn(local, -o.x, -o.y);
        ExtSelectClipRgn(hdc, local, RGN_AND);
        DeleteObject(local);
    }
    NcLayout l = layout(w);
    // Must come before the drawing below, so that no frame part can paint over what the window
    // shows in its client area.
    ExcludeClipRect(hdc, l.client.left, l.client.top, l.client.right, l.client.bottom);
    drawFrame(hdc, w, l);
    drawCaption(hdc, w, l, pushedHit);
    if (!IsRectEmpty(&l.menu)) DrawMenuBar(w, hdc, l.menu);
    if (!IsRectEmpty(&l.vscroll) || !IsRectEmpty(&l.hscroll)) DrawWindowScrollBars(w, hdc);
    if (!IsRectEmpty(&l.sizebox)) fill(hdc, l.sizebox, COLOR_3DFACE);
    ReleaseDC(w->handle, hdc);
}

// Follows a press on a caption button until the button goes up; true when
// it went up over the button.
bool trackCaptionButton(Window* w, int hit) {
    // The handle is kept because the window may be destroyed while the loop runs. After each step
    // that can run other code, IsWindow(hwnd) is asked before w is used again.
    HWND hwnd = w->handle;
    SetCapture(hwnd);
    bool inside = true;
    paintNonClient(w, hit);
    while (true) {
        MSG m;
        // Only mouse messages are taken, and they are not dispatched, so the window procedure does
        // not see the clicks of this press.
        if (!PeekMessageA(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
            if (!IsWindow(hwnd)) return false;
            // Ends the loop when the button is already up but no button-up message arrived, which
            // would otherwise wait for ever.
            if (!(GetAsyncKeyState(VK_LBUTTON) & 0x8000)) break;
            WaitMessage();
            continue;
        }
        if (!IsWindow(hwnd)) return false;
        POINT p;
        GetCursorPos(&p);
        // The hit test uses the pointer's present place, not the one in the message. The button is
        // repainted only when the pointer crosses its border.
        bool now = DefNcHitTest(w, p) == hit;
        if (now != inside) {
            inside = now;
            paintNonClient(w, inside ? hit : 0);
        }
        // Tested after inside is brought up to date, so the place of the release decides: leaving
        // the button before letting go cancels the press.
        if (m.message == WM_LBUTTONUP) break;
    }
    ReleaseCapture();
    if (!IsWindow(hwnd)) return false;
    paintNonClient(w, 0);
    return inside;
}

// The inverted outline shown while a window is moved or sized.
void invertFrame(HDC hdc, const RECT& r, int t) {
    // Inverting twice restores the screen, so the same call with the same rectangle and thickness
    // both draws and erases.
    int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return;
    // Limits the strips to half the size, as opposite strips that overlapped would invert their
    // common part back. For 100 by 60 and a thickness of 3, top and bottom are 100 by 3 and the
    // sides 3 by 54, so the corners are inverted once.
    t = std::min({t, w / 2, h / 2});
    if (t <= 0) return;
    PatBlt(hdc, r.left, r.top, w, t, DSTINVERT);
    PatBlt(hdc, r.left, r.bottom - t, w, t, DSTINVERT);
    PatBlt(hdc, r.left, r.top + t, t, h - 2 * t, DSTINVERT);
    PatBlt(hdc, r.right - t, r.top + t, t, h - 2 * t, DSTINVERT);
}

}  // namespace

// Lets the window itself decide its client area: the message receives the window rectangle and
// hands back the client rectangle in the same coordinates, which is then stored relative to the
// window's corner. DefNcCalcSize gives the standard answer.
void CalcClient(Window* w) {
    RECT r = w->rect;
    HWND hwnd = w->handle;
    Send(w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
    // The handler may have destroyed the window, so w must not be touched before this check.
    if (!FromHandle(hwnd)) return;
    // A window procedure can return an inverted rectangle, which is made empty here.
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    SIZE before{w->client.right - w->client.left, w->client.bottom - w->client.top};
    w->client = RECT{r.left - w->rect.left, r.top - w->rect.top, r.right - w->rect.left,
                     r.bottom - w->rect.top};
    // OpenGL framebuffers follow the client area before the window hears of it.
    SIZE after{w->client.right - w->client.left, w->client.bottom - w->client.top};
    if (after.cx != before.cx || after.cy != before.cy)
        wgl::ClientResized(hwnd, after.cx, after.cy);
}

// Both forms of the message lead to one rectangle that is input and output: the window rectangle
// comes in, the client rectangle goes out. With a frame of 4 and a caption of 19, {100, 50, 300,
// 200} becomes {104, 73, 296, 196}.
LRESULT DefNcCalcSize(Window* w, bool calcValidRects, LPARAM lParam) {
    RECT* r = reinterpret_cast<RECT*>(lParam);
    if (calcValidRects) r = &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0];
    if (!r) return 0;
    NcLayout l = layout(w, *r);
    RECT c = l.client;
    OffsetRect(&c, r->left, r->top);
    *r = c;
    return 0;
}

LRESULT DefNcHitTest(Window* w, POINT screenPt) {
    RECT wr = ScreenWindowRect(w);
    if (!PtInRect(&wr, screenPt)) return HTNOWHERE;
    NcLayout l = layout(w);
    POINT p{screenPt.x - wr.left, screenPt.y - wr.top};
    if (PtInRect(&l.client, p)) return HTCLIENT;
    if (!PtInRect(&l.inner, p)) {
        // A frame that cannot be sized reports HTBORDER, on which DefNcMouse does nothing.
        if (!(w->style & WS_THICKFRAME) || (w->style & (WS_MAXIMIZE | WS_MINIMIZE)))
            return HTBORDER;
        // A corner reaches along both edges by the caption height plus the frame, so it is easier
        // to hit than the frame's own small square. With 19 and 4, a point on the left frame at y
        // 10 is the top left corner and one at y 30 the left edge, if the window is high enough.
        int corner = GetSystemMetrics(SM_CYCAPTION) + l.inner.left;
        int width = l.window.right, height = l.window.bottom;
        bool left = p.x < l.inner.left, right = p.x >= l.inner.right;
        bool top = p.y < l.inner.top, bottom = p.y >= l.inner.bottom;
        if (top || bottom) {
            if (p.x < corner) return top ? HTTOPLEFT : HTBOTTOMLEFT;
            if (p.x >= width - corner) return top ? HTTOPRIGHT : HTBOTTOMRIGHT;
            return top ? HTTOP : HTBOTTOM;
        }
        if (p.y < corner) return left ? HTTOPLEFT : HTTOPRIGHT;
        if (p.y >= height - corner) return left ? HTBOTTOMLEFT : HTBOTTOMRIGHT;
        return left ? HTLEFT : (right ? HTRIGHT : HTBORDER);
    }
    if (PtInRect(&l.caption, p)) {
        if (PtInRect(&l.sysIcon, p)) return HTSYSMENU;
        if (PtInRect(&l.closeBtn, p)) return HTCLOSE;
        if (PtInRect(&l.maxBtn, p)) return HTMAXBUTTON;
        if (PtInRect(&l.minBtn, p)) return HTMINBUTTON;
        return HTCAPTION;
    }
    if (PtInRect(&l.menu, p)) return HTMENU;
    // The box between the scroll bars sizes the window only when it has a sizing border.
    if (PtInRect(&l.sizebox, p)) return (w->style & WS_THICKFRAME) ? HTBOTTOMRIGHT : HTGROWBOX;
    if (PtInRect(&l.vscroll, p)) return HTVSCROLL;
    if (PtInRect(&l.hscroll, p)) return HTHSCROLL;
    // What is left is the separator row under the caption and the strips of the client edge.
    return HTBORDER;
}

void DefNcPaint(Window* w, HRGN rgn) {
    // WM_NCPAINT's 1 stands for the whole frame, a region for a part of it.
    paintNonClient(w, 0, reinterpret_cast<uintptr_t>(rgn) > 1 ? rgn : nullptr);
}

// Turns presses into WM_SYSCOMMAND messages sent to the window, so its procedure can handle or
// refuse a command before DefSysCommand carries it out. The low four bits of the command tell
// which part was pressed.
LRESULT DefNcMouse(Window* w, UINT msg, WPARAM hit, LPARAM lParam) {
    POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    HWND hwnd = w->handle;
    switch (msg) {
        case WM_NCLBUTTONDOWN:
            switch (hit) {
                case HTCAPTION:
                    // Activation comes before the move, and it can run code that destroys the
                    // window, hence the check on the next line.
                    if (IsTopLevel(w) && ActiveWindow() != w) Activate(w, WA_CLICKACTIVE);
                    if (IsWindow(hwnd)) Send(w, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam);
                    return 0;
                case HTLEFT:
                case HTRIGHT:
                case HTTOP:
                case HTTOPLEFT:
                case HTTOPRIGHT:
                case HTBOTTOM:
                case HTBOTTOMLEFT:
                case HTBOTTOMRIGHT:
                    // The eight hit codes run from HTLEFT to HTBOTTOMRIGHT without a gap, so they
                    // become 1 to 8. Zero stays free for a size started from the keyboard.
                    Send(w, WM_SYSCOMMAND, SC_SIZE + (hit - HTLEFT + 1), lParam);
                    return 0;
                case HTCLOSE:
                    // The tracking must come first: it returns false when the window is gone, and
                    // w->cls is then not read.
                    if (trackCaptionButton(w, HTCLOSE) && !(w->cls->style & CS_NOCLOSE))
                        Send(w, WM_SYSCOMMAND, SC_CLOSE, lParam);
                    return 0;
                case HTMAXBUTTON:
                    // The style is tested before the tracking, so a disabled button does not go
                    // down. It is read again afterwards to choose between restore and maximise.
                    if ((w->style & WS_MAXIMIZEBOX) && trackCaptionButton(w, HTMAXBUTTON))
                        Send(w, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE,
                             lParam);
                    return 0;
                case HTMINBUTTON:
                    if ((w->style & WS_MINIMIZEBOX) && trackCaptionButton(w, HTMINBUTTON))
                        Send(w, WM_SYSCOMMAND, (w->style & WS_MINIMIZE) ? SC_RESTORE : SC_MINIMIZE,
                             lParam);
                    return 0;
                case HTMENU: Send(w, WM_SYSCOMMAND, SC_MOUSEMENU + HTMENU, lParam); return 0;
                case HTSYSMENU: Send(w, WM_SYSCOMMAND, SC_MOUSEMENU + HTSYSMENU, lParam); return 0;
                case HTVSCROLL: Send(w, WM_SYSCOMMAND, SC_VSCROLL + HTVSCROLL, lParam); return 0;
                case HTHSCROLL: Send(w, WM_SYSCOMMAND, SC_HSCROLL + HTHSCROLL, lParam); return 0;
                default: return 0;
            }
        // Outside the caption and the icon, a double click counts as another press, so quick
        // clicks on a button or scroll bar are not lost.
        case WM_NCLBUTTONDBLCLK:
            // A minimised window's caption restores it, maximise box or not.
            if (hit == HTCAPTION && (w->style & (WS_MAXIMIZEBOX | WS_MINIMIZE)))
                Send(w, WM_SYSCOMMAND,
                     (w->style & (WS_MAXIMIZE | WS_MINIMIZE)) ? SC_RESTORE : SC_MAXIMIZE, lParam);
            else if (hit == HTSYSMENU && !(w->cls->style & CS_NOCLOSE))
                Send(w, WM_SYSCOMMAND, SC_CLOSE, lParam);
            else if (hit != HTCAPTION)
                return DefNcMouse(w, WM_NCLBUTTONDOWN, hit, lParam);
            return 0;
        default: (void)pt; return 0;
    }
}

LRESULT DefSysCommand(Window* w, WPARAM cmd, LPARAM lParam) {
    POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    // The low four bits hold the part or edge and must be masked off before the command is
    // compared.
    switch (cmd & 0xFFF0) {
        case SC_CLOSE: Send(w, WM_CLOSE, 0, 0); return 0;
        case SC_MINIMIZE: ShowWindow(w->handle, SW_MINIMIZE); return 0;
        case SC_MAXIMIZE: ShowWindow(w->handle, SW_SHOWMAXIMIZED); return 0;
        case SC_RESTORE: ShowWindow(w->handle, SW_RESTORE); return 0;
        // A maximised top-level window stays where it is, while a maximised child can still be
        // moved.
        case SC_MOVE:
            // The mouse on the caption asks with HTCAPTION; the system menu
            // with nothing, for the keyboard.
            if (!(w->style & WS_MAXIMIZE) || !IsTopLevel(w))
                MoveSizeLoop(w, HTCAPTION, pt, (cmd & 0x0F) == 0);
            return 0;
        case SC_SIZE: {
            // Undoes the coding of DefNcMouse: 1 is HTLEFT and 8 is HTBOTTOMRIGHT. For 0 the loop
            // starts with no edge, and the arrow keys pick one.
            int edge = static_cast<int>(cmd & 0x0F);
            if (w->style & (WS_MAXIMIZE | WS_MINIMIZE)) return 0;
            if (edge >= 1 && edge <= 8)
                MoveSizeLoop(w, HTLEFT + edge - 1, pt, false);
            else if (edge == 0 && (w->style & WS_THICKFRAME))
                MoveSizeLoop(w, 0, pt, true);
            return 0;
        }
        case SC_MOUSEMENU:
            if ((cmd & 0x0F) == HTMENU || (cmd & 0x0F) == HTSYSMENU) TrackMenuBar(w, pt, 0);
            return 0;
        // There is no mouse point for a menu opened by key, so -1, -1 is passed, and lParam goes
        // along as the key.
        case SC_KEYMENU: TrackMenuBar(w, POINT{-1, -1}, static_cast<int>(lParam)); return 0;
        case SC_VSCROLL: TrackWindowScrollBar(w, HTVSCROLL, pt); return 0;
        case SC_HSCROLL: TrackWindowScrollBar(w, HTHSCROLL, pt); return 0;
        default: return 0;
    }
}

namespace {

// The edge or corner a keyboard size reaches with an arrow key: the first
// arrow picks the edge it points to, a second one across it the corner.
int edgeForArrow(int hit, int vk) {
    // Left and then Up goes from 0 to HTLEFT to HTTOPLEFT. An arrow along the axis already chosen
    // returns hit unchanged, which tells MoveSizeLoop to move the edge instead of picking another:
    // after HTLEFT, Right pulls the left edge inwards. A corner no longer changes.
    bool horizontal = vk == VK_LEFT || vk == VK_RIGHT;
    int edge = vk == VK_LEFT ? HTLEFT : vk == VK_RIGHT ? HTRIGHT : vk == VK_UP ? HTTOP : HTBOTTOM;
    switch (hit) {
        case 0: return edge;
        case HTLEFT:
        case HTRIGHT:
            if (horizontal) return hit;
            return hit == HTLEFT ? (vk == VK_UP ? HTTOPLEFT : HTBOTTOMLEFT)
                                 : (vk == VK_UP ? HTTOPRIGHT : HTBOTTOMRIGHT);
        case HTTOP:
        case HTBOTTOM:
            if (!horizontal) return hit;
            return hit == HTTOP ? (vk == VK_LEFT ? HTTOPLEFT : HTTOPRIGHT)
                                : (vk == VK_LEFT ? HTBOTTOMLEFT : HTBOTTOMRIGHT);
        default: return hit;
    }
}

// The point of a window rectangle that the pointer holds for an edge or
// corner (the middle for none).
POINT gripPoint(const RECT& r, int hit) {
    // Right and bottom lie just outside a rectangle, hence the 1 taken off. For {100, 50, 300,
    // 200}, no edge gives {200, 125} and HTRIGHT gives {299, 125}.
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT) p.x = r.left;
    if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT) p.x = r.right - 1;
    if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT) p.y = r.top;
    if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT) p.y = r.bottom - 1;
    return p;
}

bool isArrow(WPARAM vk) {
    return vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN;
}

}  // namespace

// Runs its own message loop until the user keeps or cancels the change. The new rectangle is
// always orig plus the pointer's distance from start, not a sum of small steps, so limits met on
// the way leave no error behind.
void MoveSizeLoop(Window* w, int hit, POINT start, bool keyboard) {
    HWND hwnd = w->handle;
    const RECT initial = ScreenWindowRect(w);
    RECT orig = initial;  // the rectangle the pointer's offset from start applies to
    RECT cur = orig;
    MINMAXINFO mmi{};
    // The system limits are filled in before the message is sent, so a window that ignores it gets
    // these values and one that answers can change them.
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize =
        POINT{GetSystemMetrics(SM_CXMAXTRACK) + 32, GetSystemMetrics(SM_CYMAXTRACK) + 32};
    Send(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    Send(w, WM_ENTERSIZEMOVE, 0, 0);
    if (!IsWindow(hwnd)) return;
    SetCapture(hwnd);
    HDC screenDC = GetDC(nullptr);
    // A child window moves and sizes inside its parent's client area: the
    // cursor is held there and the outline is clipped to it.
    bool child = w->IsChild() && w->parent && w->parent != Desktop();
    RECT bounds = child ? ScreenClientRect(w->parent) : RECT{0, 0, 0, 0};
    if (child) IntersectClipRect(screenDC, bounds.left, bounds.top, bounds.right, bounds.bottom);
    int thickness = hit == HTCAPTION
                        ? 3
                        : std::max(3, static_cast<int>(FrameInsets(w->style, w->exStyle).left));
    // Where the display shows each top-level window on its own, an outline
    // on the screen outside the window would show nowhere: the window itself
    // follows the pointer.
    Backend* b = CurrentBackend();
    bool live = !child && IsTopLevel(w) && b && !b->ShowsDesktop();
    // Used for top-level windows only, so the screen coordinates need no conversion.
    auto place = [&](const RECT& r) {
        SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    };
    // From the keyboard (the system menu's Move and Size), the pointer goes
    // to the middle of the caption, or of the window until an arrow picks
    // the edge to size, and the arrow keys move it until Enter or a click
    // keeps the place and Escape puts the window back. The loop keeps the
    // pointer's place itself: the display's reports of the moves it makes
    // come late.
    HCURSOR oldCursor = nullptr;
    POINT keyPoint{};
    if (keyboard) {
        RECT grip = orig;
        if (hit == HTCAPTION) {
            int top = orig.top + FrameInsets(w->style, w->exStyle).top;
            grip = RECT{orig.left, top, orig.right, top + CaptionHeight(w->style, w->exStyle)};
        }
        start = keyPoint = gripPoint(grip, 0);
        SetCursorPos(start.x, start.y);
        oldCursor = SetCursor(LoadCursorA(nullptr, IDC_SIZEALL));
    }
    // From here on cur must be the rectangle whose outline is on the screen. Each later change
    // inverts the old one away before it draws the new one, and one last call after the loop
    // removes it.
    if (!live) invertFrame(screenDC, cur, thickness);
    bool cancelled = false;
    // The window's rectangle for the pointer at p.
    auto follow = [&](POINT p) {
        // An empty parent area is skipped, because std::clamp needs its lower bound not to exceed
        // the upper one.
        if (child && bounds.right > bounds.left && bounds.bottom > bounds.top) {
            p.x = std::clamp<LONG>(p.x, bounds.left, bounds.right - 1);
            p.y = std::clamp<LONG>(p.y, bounds.top, bounds.bottom - 1);
        }
        int dx = p.x - start.x, dy = p.y - start.y;
        RECT next = orig;
        if (hit == HTCAPTION) {
            OffsetRect(&next, dx, dy);
        } else {
            if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT) next.left += dx;
            if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT) next.right += dx;
            if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT) next.top += dy;
            if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT) next.bottom += dy;
            int minW = mmi.ptMinTrackSize.x, minH = mmi.ptMinTrackSize.y;
            // At the minimum the dragged edge gives way and the opposite one stays. With edges at
            // 100 and 300 and a minimum of 112, moving the left edge by 150 gives 250, which is
            // put back to 188. Without this choice the window would be pushed along.
            if (next.right - next.left < minW) {
                if (next.left != orig.left)
                    next.left = next.right - minW;
                else
                    next.right = next.left + minW;
            }
            if (next.bottom - next.top < minH) {
                if (next.top != orig.top)
                    next.top = next.bottom - minH;
                else
                    next.bottom = next.top + minH;
            }
            // Sent before the comparison with cur, so a handler that changes the rectangle has its
            // result shown. The minimum is applied earlier and not again afterwards. The hit code
            // is never 0 here, as the first arrow only picks an edge.
            Send(w, WM_SIZING, hit - HTLEFT + 1, reinterpret_cast<LPARAM>(&next));
        }
        if (hit == HTCAPTION) Send(w, WM_MOVING, 0, reinterpret_cast<LPARAM>(&next));
        if (!IsWindow(hwnd) || EqualRect(&next, &cur)) return;
        if (live) {
            cur = next;
            place(cur);
            return;
        }
        invertFrame(screenDC, cur, thickness);
        cur = next;
        invertFrame(screenDC, cur, thickness);
    };
    while (true) {
        MSG m;
        if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (!IsWindow(hwnd)) break;
            // A button-up message may go to another place or be missed, so the state of the button
            // also ends a mouse drag. A keyboard move has no button held and must not stop here.
            if (!keyboard && !(GetAsyncKeyState(VK_LBUTTON) & 0x8000)) break;
            WaitMessage();
            continue;
        }
        if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) {
            cancelled = true;
            break;
        }
        if (m.message == WM_KEYDOWN && m.wParam == VK_RETURN) break;
        if (m.message == WM_QUIT) break;
        if (keyboard ? (m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN)
                     : m.message == WM_LBUTTONUP)
            break;
        if (keyboard && m.message == WM_KEYDOWN && isArrow(m.wParam)) {
            if (hit != HTCAPTION) {
                int edge = edgeForArrow(hit, static_cast<int>(m.wParam));
                if (edge != hit) {
                    // The pointer goes to the edge or corner picked, which
                    // the keys then move.
                    hit = edge;
                    // Sizing done so far becomes the new base, since start moves to the new grip
                    // point. With the old base, the earlier change would be lost at the next step.
                    orig = cur;
                    start = keyPoint = gripPoint(cur, hit);
                    SetCursorPos(start.x, start.y);
                    continue;
                }
            }
            const int step = 8;
            if (m.wParam == VK_LEFT) keyPoint.x -= step;
            if (m.wParam == VK_RIGHT) keyPoint.x += step;
            if (m.wParam == VK_UP) keyPoint.y -= step;
            if (m.wParam == VK_DOWN) keyPoint.y += step;
            // keyPoint itself is held on the screen, so presses beyond the border do not add up
            // and the first arrow back takes effect at once.
            keyPoint.x = std::clamp<LONG>(keyPoint.x, 0, std::max(0, screen::Width() - 1));
            keyPoint.y = std::clamp<LONG>(keyPoint.y, 0, std::max(0, screen::Height() - 1));
            SetCursorPos(keyPoint.x, keyPoint.y);
            follow(keyPoint);
            if (!IsWindow(hwnd)) break;
            continue;
        }
        if (m.message != WM_MOUSEMOVE) {
            // Other work waits: painting under the outline would spoil it.
            // A window that moves itself paints where it goes.
            if ((live || m.message != WM_PAINT) &&
                (m.message < WM_KEYFIRST || m.message > WM_KEYLAST) &&
                (m.message < WM_MOUSEFIRST || m.message > WM_MOUSELAST))
                DispatchMessageA(&m);
            continue;
        }
        if (keyboard) continue;
        POINT p;
        GetCursorPos(&p);
        follow(p);
        if (!IsWindow(hwnd)) break;
    }
    if (keyboard) SetCursor(oldCursor);
    if (live) {
        ReleaseDC(nullptr, screenDC);
        // Capture may have passed to another window during the loop, and that one must keep it.
        if (GetCapture() == hwnd) ReleaseCapture();
        if (!IsWindow(hwnd)) return;
        // The window has already followed the pointer, so Escape has to move it back. The
        // comparison uses initial, because orig may have been replaced when an arrow picked an
        // edge.
        if (cancelled && !EqualRect(&cur, &initial)) place(initial);
        if (IsWindow(hwnd)) Send(w, WM_EXITSIZEMOVE, 0, 0);
        return;
    }
    // The outline has to go before the window moves: afterwards the pixels beneath may have
    // changed, and inverting them would leave marks.
    invertFrame(screenDC, cur, thickness);
    ReleaseDC(nullptr, screenDC);
    if (GetCapture() == hwnd) ReleaseCapture();
    if (!IsWindow(hwnd)) return;
    // With an outline the window has not moved yet, so a cancelled loop needs no undoing and only
    // a kept, changed rectangle is applied.
    if (!cancelled && !EqualRect(&cur, &initial)) {
        POINT o{cur.left, cur.top};
        // The loop works in screen coordinates, but a child's position counts from its parent's
        // client area.
        if (w->parent && w->parent != Desktop()) ScreenToClient(w->parent->handle, &o);
        SetWindowPos(hwnd, nullptr, o.x, o.y, cur.right - cur.left, cur.bottom - cur.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (IsWindow(hwnd)) Send(w, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace plat::wm
