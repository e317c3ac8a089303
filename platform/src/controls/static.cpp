// The "STATIC" class: text (left, centred, right, simple, without word
// wrap), frames and filled rectangles, etched lines, icons and bitmaps from
// the resources, and owner-drawn statics.
#include <cstdlib>

#include "controls.h"

namespace plat::ctl {
namespace {

// Paints fixed labels, shapes and pictures, choosing by the type bits of the window style, which
// are read again for each message. The state is attached at WM_NCCREATE and freed at WM_NCDESTROY.
// For picture types the window text names a resource: WM_CREATE and WM_SETTEXT pass it to
// loadImage, while STM_SETICON and STM_SETIMAGE bring a ready handle to setImage. Both ways end in
// fitToImage, which may resize the control. The ownsImage flag decides whether the control
// destroys the picture or leaves that to others.
struct StaticState {
    HFONT font = nullptr;
    HANDLE image = nullptr;  // icon or bitmap
    bool ownsImage = false;  // loaded by the control from its text
};

UINT typeOf(HWND hwnd) {
    return static_cast<UINT>(GetWindowLongA(hwnd, GWL_STYLE)) & SS_TYPEMASK;
}

bool isImageType(UINT t) {
    return t == SS_ICON || t == SS_BITMAP;
}

// Destroys the picture only if the control owns it, but clears the fields in either case, so a
// second call does nothing. The type must match the picture, as it picks the destroying call.
void freeImage(StaticState* s, UINT type) {
    if (s->ownsImage && s->image) {
        if (type == SS_BITMAP)
            DeleteObject(s->image);
        else
            DestroyIcon(static_cast<HICON>(s->image));
    }
    s->image = nullptr;
    s->ownsImage = false;
}

SIZE imageSize(HANDLE image, UINT type) {
    if (type == SS_BITMAP) {
        BITMAP bm{};
        if (image && GetObjectA(image, sizeof(bm), &bm)) return SIZE{bm.bmWidth, bm.bmHeight};
        return SIZE{0, 0};
    }
    // Icons are taken to have the system's icon size, whatever the handle holds.
    return SIZE{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
}

// An image static takes the size of its picture, unless told to centre it.
void fitToImage(HWND hwnd, StaticState* s, UINT type) {
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    if (!s->image || (style & SS_CENTERIMAGE)) return;
    SIZE sz = imageSize(s->image, type);
    // A bitmap that cannot be read measures 0 by 0, and the control then keeps its size instead of
    // collapsing.
    if (sz.cx <= 0 || sz.cy <= 0) return;
    SetWindowPos(hwnd, nullptr, 0, 0, sz.cx, sz.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The text of an image static names its picture ("#n" or a name).
void loadImage(HWND hwnd, StaticState* s, UINT type, const char* name) {
    // The old picture goes first, so an empty name or a failed load leaves the control without
    // one.
    freeImage(s, type);
    if (!name || !*name) return;
    HINSTANCE inst = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(hwnd, GWLP_HINSTANCE));
    // "#n" names the numbered resource n.
    LPCSTR key = name;
    // "#101" becomes resource number 101, while "#abc" has no digit after the sign and is looked
    // up as a name.
    if (name[0] == '#' && name[1] >= '0' && name[1] <= '9')
        key = MAKEINTRESOURCE(std::atoi(name + 1));
    if (type == SS_ICON) {
        s->image = LoadIconA(inst, key);
        // If the program's module has no such icon, the system's own icons are tried.
        if (!s->image && inst) s->image = LoadIconA(nullptr, key);
    } else {
        s->image = LoadBitmapA(inst, key);
        // LoadBitmapA makes a bitmap that the caller must delete. LoadIconA returns a shared icon
        // that must not be destroyed, so the flag stays false for icons.
        s->ownsImage = s->image != nullptr;
    }
    fitToImage(hwnd, s, type);
}

void drawImage(HDC hdc, StaticState* s, UINT type, const RECT& client) {
    if (!s->image) return;
    SIZE sz = imageSize(s->image, type);
    // A picture larger than the control is centred too and loses the same on both sides: 32 wide
    // in 20 starts at -6.
    int x = client.left + (client.right - client.left - sz.cx) / 2;
    int y = client.top + (client.bottom - client.top - sz.cy) / 2;
    if (type == SS_ICON) {
        int id = StandardIconId(static_cast<HICON>(s->image));
        if (!id || !DrawStandardIcon(hdc, x, y, id))
            DrawIcon(hdc, x, y, static_cast<HICON>(s->image));
        return;
    }
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, s->image);
    BitBlt(hdc, x, y, sz.cx, sz.cy, mem, 0, 0, SRCCOPY);
    // The bitmap must leave the memory DC, or it could not be selected elsewhere or deleted later.
    SelectObject(mem, old);
    DeleteDC(mem);
}

UINT textFormat(DWORD style) {
    UINT f = DT_EXPANDTABS;
    switch (style & SS_TYPEMASK) {
        case SS_CENTER: f |= DT_CENTER | DT_WORDBREAK; break;
        case SS_RIGHT: f |= DT_RIGHT | DT_WORDBREAK; break;
        case SS_SIMPLE: f |= DT_SINGLELINE | DT_NOCLIP; break;
        case SS_LEFTNOWORDWRAP: f |= DT_LEFT; break;
        default: f |= DT_LEFT | DT_WORDBREAK; break;
    }
    if (style & SS_NOPREFIX) f |= DT_NOPREFIX;
    // DT_VCENTER works just with single-line text, so it is added for the types that do not wrap.
    if ((style & SS_CENTERIMAGE) && !(f & DT_WORDBREAK)) f |= DT_VCENTER | DT_SINGLELINE;
    if (style & SS_ENDELLIPSIS) f |= DT_END_ELLIPSIS | DT_SINGLELINE;
    return f;
}

void paintText(HWND hwnd, HDC hdc, StaticState* s, RECT r, DWORD style) {
    HBRUSH bg = ControlColor(hwnd, hdc, WM_CTLCOLORSTATIC);
    FillRect(hdc, &r, bg);
    HGDIOBJ oldFont = SelectObject(hdc, s->font ? s->font : DefaultFont());
    std::string text = WindowText(hwnd);
    // Lets the background filled above show between the letters.
    SetBkMode(hdc, TRANSPARENT);
    if (IsWindowEnabled(hwnd))
        DrawTextA(hdc, text.c_str(), -1, &r, textFormat(style));
    else
        DrawDisabledText(hdc, text.c_str(), r, textFormat(style));
    SelectObject(hdc, oldFont);
}

void paintOwnerDraw(HWND hwnd, HDC hdc, const RECT& client) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_STATIC;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED;
    dis.hwndItem = hwnd;
    dis.hDC = hdc;
    dis.rcItem = client;
    ControlColor(hwnd, hdc, WM_CTLCOLORSTATIC);
    // The structure lives on this stack frame, which is enough because SendMessageA returns after
    // the parent has drawn.
    SendMessageA(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

void paint(HWND hwnd, HDC hdc) {
    StaticState* s = StateOf<StaticState>(hwnd);
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    UINT type = style & SS_TYPEMASK;
    RECT r;
    GetClientRect(hwnd, &r);
    // BF_ADJUST shrinks the rectangle by the edge, so the content drawn next stays inside it.
    if (style & SS_SUNKEN) DrawEdge(hdc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    switch (type) {
        case SS_BLACKRECT: Fill(hdc, r, COLOR_WINDOWFRAME); break;
        case SS_GRAYRECT: Fill(hdc, r, COLOR_3DSHADOW); break;
        case SS_WHITERECT: Fill(hdc, r, COLOR_3DHILIGHT); break;
        // Frames and etched lines leave their inside untouched. As WM_ERASEBKGND does nothing
        // either, whatever lies beneath remains visible there.
        case SS_BLACKFRAME: FrameRect(hdc, &r, GetSysColorBrush(COLOR_WINDOWFRAME)); break;
        case SS_GRAYFRAME: FrameRect(hdc, &r, GetSysColorBrush(COLOR_3DSHADOW)); break;
        case SS_WHITEFRAME: FrameRect(hdc, &r, GetSysColorBrush(COLOR_3DHILIGHT)); break;
        case SS_ETCHEDFRAME: DrawEdge(hdc, &r, EDGE_ETCHED, BF_RECT); break;
        case SS_ETCHEDHORZ: DrawEdge(hdc, &r, EDGE_ETCHED, BF_TOP); break;
        case SS_ETCHEDVERT: DrawEdge(hdc, &r, EDGE_ETCHED, BF_LEFT); break;
        case SS_OWNERDRAW: paintOwnerDraw(hwnd, hdc, r); break;
        case SS_ICON:
        case SS_BITMAP: {
            HBRUSH bg = ControlColor(hwnd, hdc, WM_CTLCOLORSTATIC);
            FillRect(hdc, &r, bg);
            drawImage(hdc, s, type, r);
            break;
        }
        case SS_USERITEM:
        case SS_ENHMETAFILE: break;
        default: paintText(hwnd, hdc, s, r, style); break;
    }
}

LRESULT setImage(HWND hwnd, StaticState* s, UINT type, HANDLE image) {
    // A picture the control owns is destroyed below, so null is returned rather than a dead
    // handle. A picture it does not own is handed back, and the new one stays the caller's to
    // destroy.
    HANDLE old = s->ownsImage ? nullptr : s->image;
    if (s->ownsImage) freeImage(s, type);
    s->image = image;
    s->ownsImage = false;
    fitToImage(hwnd, s, type);
    InvalidateRect(hwnd, nullptr, TRUE);
    return reinterpret_cast<LRESULT>(old);
}

LRESULT mouse(HWND hwnd, UINT msg) {
    if (GetWindowLongA(hwnd, GWL_STYLE) & SS_NOTIFY)
        Notify(hwnd, msg == WM_LBUTTONDBLCLK ? STN_DBLCLK : STN_CLICKED);
    return 0;
}

}  // namespace

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) AttachState<StaticState>(hwnd);
    StaticState* s = StateOf<StaticState>(hwnd);
    if (!s) return DefWindowProcA(hwnd, msg, wParam, lParam);
    UINT type = typeOf(hwnd);
    switch (msg) {
        case WM_NCCREATE:
            if (isImageType(type)) {
                // The window text names the picture and is not shown.
                auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
                // Here the name is a number in place of a pointer, and default handling would read
                // it as a string, so creation is approved without it.
                if (cs && cs->lpszName && IS_INTRESOURCE(cs->lpszName)) return TRUE;
            }
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        case WM_CREATE:
            if (isImageType(type)) {
                auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
                std::string name;
                if (cs && cs->lpszName) {
                    // Turns a numeric name such as 101 into "#101", the form that loadImage turns
                    // back into a number.
                    name = IS_INTRESOURCE(cs->lpszName)
                               ? '#' + std::to_string(reinterpret_cast<uintptr_t>(cs->lpszName))
                               : std::string(cs->lpszName);
                }
                loadImage(hwnd, s, type, name.c_str());
            }
            return 0;
        case WM_NCDESTROY:
            // Must come before DetachState, which ends the life of the state holding the picture.
            freeImage(s, type);
            DetachState<StaticState>(hwnd);
            return 0;
        case WM_NCHITTEST:
            // Without SS_NOTIFY the control lets the mouse through to the window beneath it, so
            // clicks do not arrive here.
            if (!(GetWindowLongA(hwnd, GWL_STYLE) & SS_NOTIFY)) return HTTRANSPARENT;
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: return mouse(hwnd, msg);
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: return PaintWith(hwnd, paint);
        case WM_GETDLGCODE: return DLGC_STATIC;
        case WM_SETFONT:
            // The font is just remembered, not owned: the program must keep it alive while the
            // control uses it.
            s->font = reinterpret_cast<HFONT>(wParam);
            if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
        case WM_SETTEXT: {
            // For picture types the new text loads another picture and is not stored as window
            // text.
            if (isImageType(type)) {
                loadImage(hwnd, s, type, reinterpret_cast<const char*>(lParam));
                InvalidateRect(hwnd, nullptr, TRUE);
                return TRUE;
            }
            LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return r;
        }
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, TRUE);
            if (GetWindowLongA(hwnd, GWL_STYLE) & SS_NOTIFY)
                Notify(hwnd, wParam ? STN_ENABLE : STN_DISABLE);
            return 0;
        case STM_GETICON: return type == SS_ICON ? reinterpret_cast<LRESULT>(s->image) : 0;
        case STM_SETICON:
            if (type != SS_ICON) return 0;
            return setImage(hwnd, s, type, reinterpret_cast<HANDLE>(wParam));
        case STM_GETIMAGE: return reinterpret_cast<LRESULT>(s->image);
        case STM_SETIMAGE:
            if (!isImageType(type)) return 0;
            // The kind of handle must fit the control: an icon static takes icons and cursors, and
            // a bitmap static refuses both.
            if ((type == SS_ICON) != (wParam == IMAGE_ICON || wParam == IMAGE_CURSOR)) return 0;
            return setImage(hwnd, s, type, reinterpret_cast<HANDLE>(lParam));
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace plat::ctl
