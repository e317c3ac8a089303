// The X11 backend: one X window shows the screen. It follows resizes; mouse
// and keys become input events; its close button closes the main window.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <map>

#include "backend.h"
#include "core/clock.h"
#include "core/screen.h"
#include "user/cursor.h"
#include "user/input.h"

namespace plat {
namespace {

int vkFromKeysym(KeySym ks) {
    if (ks >= XK_a && ks <= XK_z) return static_cast<int>('A' + (ks - XK_a));
    if (ks >= XK_A && ks <= XK_Z) return static_cast<int>('A' + (ks - XK_A));
    if (ks >= XK_0 && ks <= XK_9) return static_cast<int>('0' + (ks - XK_0));
    if (ks >= XK_F1 && ks <= XK_F24) return static_cast<int>(VK_F1 + (ks - XK_F1));
    if (ks >= XK_KP_0 && ks <= XK_KP_9) return static_cast<int>(VK_NUMPAD0 + (ks - XK_KP_0));
    switch (ks) {
        case XK_Escape: return VK_ESCAPE;
        case XK_Return:
        case XK_KP_Enter: return VK_RETURN;
        case XK_BackSpace: return VK_BACK;
        case XK_Tab:
        case XK_ISO_Left_Tab: return VK_TAB;
        case XK_space: return VK_SPACE;
        case XK_Left:
        case XK_KP_Left: return VK_LEFT;
        case XK_Right:
        case XK_KP_Right: return VK_RIGHT;
        case XK_Up:
        case XK_KP_Up: return VK_UP;
        case XK_Down:
        case XK_KP_Down: return VK_DOWN;
        case XK_Home:
        case XK_KP_Home: return VK_HOME;
        case XK_End:
        case XK_KP_End: return VK_END;
        case XK_Prior:
        case XK_KP_Prior: return VK_PRIOR;
        case XK_Next:
        case XK_KP_Next: return VK_NEXT;
        case XK_Insert:
        case XK_KP_Insert: return VK_INSERT;
        case XK_Delete:
        case XK_KP_Delete: return VK_DELETE;
        case XK_Shift_L:
        case XK_Shift_R: return VK_SHIFT;
        case XK_Control_L:
        case XK_Control_R: return VK_CONTROL;
        case XK_Alt_L:
        case XK_Alt_R:
        case XK_Meta_L:
        case XK_Meta_R: return VK_MENU;
        case XK_Caps_Lock: return VK_CAPITAL;
        case XK_Num_Lock: return VK_NUMLOCK;
        case XK_Scroll_Lock: return VK_SCROLL;
        case XK_Pause: return VK_PAUSE;
        case XK_Print: return VK_SNAPSHOT;
        case XK_Menu: return VK_APPS;
        case XK_KP_Multiply: return VK_MULTIPLY;
        case XK_KP_Add: return VK_ADD;
        case XK_KP_Subtract: return VK_SUBTRACT;
        case XK_KP_Decimal: return VK_DECIMAL;
        case XK_KP_Divide: return VK_DIVIDE;
        case XK_semicolon: return VK_OEM_1;
        case XK_equal: return VK_OEM_PLUS;
        case XK_comma: return VK_OEM_COMMA;
        case XK_minus: return VK_OEM_MINUS;
        case XK_period: return VK_OEM_PERIOD;
        case XK_slash: return VK_OEM_2;
        case XK_grave: return VK_OEM_3;
        case XK_bracketleft: return VK_OEM_4;
        case XK_backslash: return VK_OEM_5;
        case XK_bracketright: return VK_OEM_6;
        case XK_apostrophe: return VK_OEM_7;
        default: return 0;
    }
}

unsigned int fontCursorFor(int stdId) {
    switch (stdId) {
        case 32513: return XC_xterm;       // IDC_IBEAM
        case 32514: return XC_watch;       // IDC_WAIT
        case 32515: return XC_crosshair;   // IDC_CROSS
        case 32516: return XC_center_ptr;  // IDC_UPARROW
        case 32640:
        case 32646: return XC_fleur;                // IDC_SIZE, IDC_SIZEALL
        case 32642: return XC_bottom_right_corner;  // IDC_SIZENWSE
        case 32643: return XC_bottom_left_corner;   // IDC_SIZENESW
        case 32644: return XC_sb_h_double_arrow;    // IDC_SIZEWE
        case 32645: return XC_sb_v_double_arrow;    // IDC_SIZENS
        case 32648: return XC_X_cursor;             // IDC_NO
        case 32649: return XC_hand2;                // IDC_HAND
        case 32650: return XC_watch;                // IDC_APPSTARTING
        case 32651: return XC_question_arrow;       // IDC_HELP
        default: return XC_left_ptr;
    }
}

class X11Backend final : public Backend {
public:
    bool Open(int& width, int& height) override {
        if (!std::getenv("DISPLAY")) return false;
        dpy_ = XOpenDisplay(nullptr);
        if (!dpy_) return false;
        int scr = DefaultScreen(dpy_);
        Visual* vis = DefaultVisual(dpy_, scr);
        int depth = DefaultDepth(dpy_, scr);
        if (depth < 24 || vis->red_mask != 0xFF0000 || vis->green_mask != 0xFF00 ||
            vis->blue_mask != 0xFF) {
            XCloseDisplay(dpy_);
            dpy_ = nullptr;
            return false;
        }
        visual_ = vis;
        depth_ = depth;
        width = DisplayWidth(dpy_, scr);
        height = DisplayHeight(dpy_, scr);
        if (const char* s = std::getenv("PLATFORM_SCREEN")) {
            int w = 0, h = 0;
            if (std::sscanf(s, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
                width = w;
                height = h;
            }
        } else if (width > 1600 || height > 1200) {
            width = std::min(width * 3 / 4, 1400);
            height = std::min(height * 3 / 4, 1050);
        }
        XSetWindowAttributes attrs{};
        attrs.background_pixel = BlackPixel(dpy_, scr);
        attrs.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                           ButtonReleaseMask | PointerMotionMask | StructureNotifyMask |
                           FocusChangeMask;
        win_ = XCreateWindow(dpy_, RootWindow(dpy_, scr), 0, 0, width, height, 0, depth,
                             InputOutput, vis, CWBackPixel | CWEventMask, &attrs);
        wmDelete_ = XInternAtom(dpy_, "WM_DELETE_WINDOW", False);
        XSetWMProtocols(dpy_, win_, &wmDelete_, 1);
        XStoreName(dpy_, win_, "V!DECK");
        XClassHint hint{const_cast<char*>("vdeck"), const_cast<char*>("Vdeck")};
        XSetClassHint(dpy_, win_, &hint);
        gc_ = XCreateGC(dpy_, win_, 0, nullptr);
        XMapWindow(dpy_, win_);
        XFlush(dpy_);
        width_ = width;
        height_ = height;
        return true;
    }

    void Close() override {
        if (!dpy_) return;
        destroyImage();
        for (auto& [k, c] : cursors_) XFreeCursor(dpy_, c);
        cursors_.clear();
        XFreeGC(dpy_, gc_);
        XDestroyWindow(dpy_, win_);
        XCloseDisplay(dpy_);
        dpy_ = nullptr;
    }

    void Present(const Surface& s, const Region& dirty) override {
        if (!dpy_ || !s.Valid()) return;
        ensureImage(s);
        for (const RECT& r : dirty.Rects()) {
            int w = r.right - r.left, h = r.bottom - r.top;
            if (w > 0 && h > 0)
                XPutImage(dpy_, win_, gc_, image_, r.left, r.top, r.left, r.top, w, h);
        }
        XFlush(dpy_);
    }

    bool Pump(int timeoutMs) override {
        if (!dpy_) return false;
        bool any = drain();
        if (any || timeoutMs == 0) return any;
        // Messages from other programs end the wait as input does.
        pollfd p[2] = {{ConnectionNumber(dpy_), POLLIN, 0}, {MessageSourceFd(), POLLIN, 0}};
        ::poll(p, p[1].fd >= 0 ? 2 : 1, timeoutMs);
        bool got = drain();
        if (p[1].fd >= 0 && (p[1].revents & POLLIN)) {
            PollMessageSource();
            got = true;
        }
        return got;
    }

    void SetCursor(const CursorImage* c) override {
        if (!dpy_) return;
        Cursor xc = c ? cursorFor(*c) : invisibleCursor();
        XDefineCursor(dpy_, win_, xc);
        XFlush(dpy_);
    }

    void WarpPointer(int x, int y) override {
        if (!dpy_) return;
        XWarpPointer(dpy_, None, win_, 0, 0, 0, 0, x, y);
        XFlush(dpy_);
    }

    void SetTitle(const char* title) override {
        if (dpy_ && title) {
            XStoreName(dpy_, win_, title);
            XFlush(dpy_);
        }
    }

    void Beep() override {
        if (dpy_) XBell(dpy_, 0);
    }

    bool IsHeadless() const override { return false; }

private:
    bool drain() {
        bool any = false;
        while (XPending(dpy_)) {
            XEvent e;
            XNextEvent(dpy_, &e);
            handle(e);
            any = true;
        }
        return any;
    }

    void handle(XEvent& e) {
        uint32_t t = clock::Peek();
        switch (e.type) {
            case MotionNotify: input::MouseMove(e.xmotion.x, e.xmotion.y, t); break;
            case ButtonPress:
            case ButtonRelease: {
                bool down = e.type == ButtonPress;
                input::MouseMove(e.xbutton.x, e.xbutton.y, t);
                unsigned b = e.xbutton.button;
                if (b == Button4 || b == Button5) {
                    if (down) input::MouseWheel(b == Button4 ? 120 : -120, t);
                } else if (b >= Button1 && b <= Button3) {
                    input::MouseButton(b == Button1 ? 0 : b == Button2 ? 2 : 1, down, t);
                }
                break;
            }
            case KeyPress:
            case KeyRelease: key(e, t); break;
            case ConfigureNotify:
                if (e.xconfigure.width != width_ || e.xconfigure.height != height_) {
                    width_ = e.xconfigure.width;
                    height_ = e.xconfigure.height;
                    destroyImage();
                    input::DisplayResized(width_, height_);
                }
                break;
            case Expose: {
                RECT r{e.xexpose.x, e.xexpose.y, e.xexpose.x + e.xexpose.width,
                       e.xexpose.y + e.xexpose.height};
                screen::MarkDirty(r);
                if (e.xexpose.count == 0) screen::Flush(true);
                break;
            }
            case ClientMessage:
                if (static_cast<Atom>(e.xclient.data.l[0]) == wmDelete_) input::CloseRequested();
                break;
            case FocusOut:
                // Keys held when the window loses the keyboard would stay down.
                for (int vk : {VK_SHIFT, VK_CONTROL, VK_MENU}) input::Key(vk, false, 0, t);
                break;
            default: break;
        }
    }

    void key(XEvent& e, uint32_t t) {
        bool down = e.type == KeyPress;
        if (!down && XEventsQueued(dpy_, QueuedAfterReading)) {
            // X reports auto-repeat as release + press with the same time.
            XEvent next;
            XPeekEvent(dpy_, &next);
            if (next.type == KeyPress && next.xkey.keycode == e.xkey.keycode &&
                next.xkey.time == e.xkey.time)
                return;
        }
        KeySym base = XLookupKeysym(&e.xkey, 0);
        char buf[8] = {};
        KeySym sym = 0;
        int n = XLookupString(&e.xkey, buf, sizeof(buf), &sym, nullptr);
        int vk = vkFromKeysym(base);
        if (!vk) vk = vkFromKeysym(sym);
        int ch = 0;
        if (n == 1) {
            unsigned char c = static_cast<unsigned char>(buf[0]);
            if (c >= 0x20 && c != 0x7F) ch = c;
        }
        if (vk)
            input::Key(vk, down, ch, t);
        else if (down && ch)
            input::TypedChar(ch, t);
    }

    void ensureImage(const Surface& s) {
        if (image_ && imageBits_ == s.bits && imageW_ == s.width && imageH_ == s.height) return;
        destroyImage();
        image_ = XCreateImage(dpy_, visual_, depth_, ZPixmap, 0, reinterpret_cast<char*>(s.bits),
                              s.width, s.height, 32, static_cast<int>(s.stride));
        imageBits_ = s.bits;
        imageW_ = s.width;
        imageH_ = s.height;
    }

    void destroyImage() {
        if (!image_) return;
        image_->data = nullptr;  // the screen owns the pixels
        XDestroyImage(image_);
        image_ = nullptr;
    }

    Cursor cursorFor(const CursorImage& c) {
        auto key = reinterpret_cast<uintptr_t>(&c);
        if (c.stdId) key = static_cast<uintptr_t>(c.stdId);
        auto it = cursors_.find(key);
        if (it != cursors_.end()) return it->second;
        Cursor xc;
        if (c.stdId || c.argb.empty()) {
            xc = XCreateFontCursor(dpy_, fontCursorFor(c.stdId));
        } else {
            // A two-colour cursor: dark pixels black, light ones white.
            int w = c.width, h = c.height, stride = (w + 7) / 8;
            std::vector<char> src(stride * h), mask(stride * h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    uint32_t p = c.argb[static_cast<size_t>(y) * w + x];
                    if ((p >> 24) < 128) continue;
                    int lum = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
                    mask[y * stride + x / 8] |= static_cast<char>(1 << (x % 8));
                    if (lum < 384) src[y * stride + x / 8] |= static_cast<char>(1 << (x % 8));
                }
            Pixmap ps = XCreateBitmapFromData(dpy_, win_, src.data(), w, h);
            Pixmap pm = XCreateBitmapFromData(dpy_, win_, mask.data(), w, h);
            XColor black{}, white{};
            white.red = white.green = white.blue = 0xFFFF;
            xc = XCreatePixmapCursor(dpy_, ps, pm, &black, &white, c.hotX, c.hotY);
            XFreePixmap(dpy_, ps);
            XFreePixmap(dpy_, pm);
        }
        cursors_[key] = xc;
        return xc;
    }

    Cursor invisibleCursor() {
        auto it = cursors_.find(0);
        if (it != cursors_.end()) return it->second;
        char none[1] = {0};
        Pixmap p = XCreateBitmapFromData(dpy_, win_, none, 1, 1);
        XColor c{};
        Cursor xc = XCreatePixmapCursor(dpy_, p, p, &c, &c, 0, 0);
        XFreePixmap(dpy_, p);
        cursors_[0] = xc;
        return xc;
    }

    Display* dpy_ = nullptr;
    Visual* visual_ = nullptr;
    int depth_ = 24;
    Window win_ = 0;
    GC gc_ = nullptr;
    Atom wmDelete_ = 0;
    XImage* image_ = nullptr;
    uint8_t* imageBits_ = nullptr;
    int imageW_ = 0, imageH_ = 0;
    int width_ = 0, height_ = 0;
    std::map<uintptr_t, Cursor> cursors_;
};

}  // namespace

std::unique_ptr<Backend> MakeX11Backend() {
    return std::make_unique<X11Backend>();
}

}  // namespace plat
