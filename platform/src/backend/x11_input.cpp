/*
 * Translates key, button, motion and crossing events for the input sink and keeps the pointer grab
 * that a capture needs. Handle sends crossings to the focus code, while motion and buttons pass
 * through pointerAt, so the position is reported before a button or wheel turn. The button bits
 * and the grab together decide Held(), by which the focus code leaves the keyboard alone. Key,
 * button and motion events record their server time before the focus code or the sink hears of
 * them, since focus requests are stamped with it.
 */
#include "x11_input.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "user/input.h"
#include "x11_focus.h"
#include "x11_windows.h"

namespace plat::x11 {
namespace {

// Letters of either case give the same key, by their distance from the start of the range: XK_c
// and XK_C both give 'A' + 2, 'C'. 0 means no key, on which key() tries its other keysym.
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

}  // namespace

void Input::Handle(XEvent& e, uint32_t t) {
    switch (e.type) {
        case EnterNotify:
        case LeaveNotify: focus_.PointerCrossed(e.xcrossing, Held()); break;
        case MotionNotify:
            c_.lastTime = e.xmotion.time;
            pointerAt(e.xmotion.window, e.xmotion.x_root, e.xmotion.y_root, t);
            break;
        case ButtonPress:
        case ButtonRelease: button(e.xbutton, t); break;
        case KeyPress:
        case KeyRelease:
            // Recorded even when the key is then dropped as another program's.
            c_.lastTime = e.xkey.time;
            if (!focus_.KeysForOthers()) key(e, t);
            break;
        default: break;
    }
}

void Input::KeyboardLeft(uint32_t t) {
    // Keys held when the program loses the keyboard would stay down.
    for (int vk : {VK_SHIFT, VK_CONTROL, VK_MENU})
        if (heldModifiers_.count(vk)) input::Key(vk, false, 0, t);
    // Emptied so that a second call sends no further releases.
    heldModifiers_.clear();
}

void Input::Hold(bool hold, Cursor cursor) {
    if (!hold) {
        // A drag still held keeps the pointer until its last button goes
        // up, as the server's own hold of a press does.
        if (buttonsDown_) {
            // Only a grab made here waits for the last button; without one nothing is left
            // pending.
            ungrabOnRelease_ = grabbed_;
            return;
        }
        if (grabbed_) XUngrabPointer(c_.dpy, CurrentTime);
        grabbed_ = false;
        XFlush(c_.dpy);
        return;
    }
    // Holding again before the buttons go up cancels the pending release, and the grab already
    // made carries on.
    ungrabOnRelease_ = false;
    if (grabbed_) return;
    // The server refuses a grab on a window that is not viewable, so any viewable window of the
    // program stands in when the last one under the pointer is not. With none, grabbed_ stays
    // false and a later call tries again.
    Window on = 0;
    if (Win* w = windows_.Find(lastPointer_); w && w->viewable) on = w->xid;
    for (auto& [id, w] : windows_.All())
        if (!on && w.viewable) on = w.xid;
    if (!on) return;
    grabbed_ = XGrabPointer(c_.dpy, on, True, kGrabMask, GrabModeAsync, GrabModeAsync, None, cursor,
                            CurrentTime) == GrabSuccess;
    XFlush(c_.dpy);
}

void Input::CursorChanged(Cursor cursor) {
    if (grabbed_) XChangeActivePointerGrab(c_.dpy, kGrabMask, cursor, CurrentTime);
}

void Input::pointerAt(Window xid, int rootX, int rootY, uint32_t t, bool otherProgram) {
    uintptr_t id = windows_.IdOf(xid);
    // A point outside the program's windows leaves the last window remembered, for Hold to grab
    // on.
    if (id) lastPointer_ = id;
    focus_.PointerAt(id, rootX, rootY, otherProgram);
    if (otherProgram)
        input::PointerOverOtherProgram();
    else
        input::PointerOver(id);
    input::MouseMove(rootX, rootY, t);
}

void Input::button(const XButtonEvent& e, uint32_t t) {
    bool down = e.type == ButtonPress;
    c_.lastTime = e.time;
    // While the pointer is held (a press, the capture) its presses come
    // here wherever it is, over other programs' windows too.
    const int bx = e.x_root, by = e.y_root;
    // Held() here still has the state before this event: false for a first press without capture,
    // true for the release of the last button.
    pointerAt(e.window, bx, by, t, Held() && windows_.OtherProgramAt(bx, by));
    unsigned b = e.button;
    if (b == Button4 || b == Button5) {
        // X reports a wheel turn as a press and a release, so only the press counts; neither
        // touches buttonsDown_.
        if (down) input::MouseWheel(b == Button4 ? 120 : -120, t);
        return;
    }
    if (b < Button1 || b > Button3) return;
    if (down && !buttonsDown_) {
        pressedAt_ = POINT{bx, by};
        focus_.PressedWhileAway(e.window);
    }
    // With left held (1), pressing right adds 1 << 2 and gives 5; releasing left then leaves 4.
    unsigned bit = 1u << (b - Button1);
    buttonsDown_ = down ? (buttonsDown_ | bit) : (buttonsDown_ & ~bit);
    // X numbers left, middle and right 1, 2, 3; the sink takes them as 0, 2, 1.
    input::MouseButton(b == Button1 ? 0 : b == Button2 ? 2 : 1, down, t);
    // Ending the grab first makes Held() false for the focus calls below, which would otherwise
    // leave the keyboard where it is.
    if (!down && !buttonsDown_ && ungrabOnRelease_) {
        ungrabOnRelease_ = false;
        grabbed_ = false;
        XUngrabPointer(c_.dpy, CurrentTime);
    }
    // A release where the press was leaves the keyboard where it is,
    // though the window pressed on went from under the pointer (restored
    // from its minimised caption, closed): the pointer did not move.
    if (!down && !buttonsDown_) {
        if (bx == pressedAt_.x && by == pressedAt_.y)
            focus_.RestsOverOther(Held());
        else
            focus_.KeyboardToPointer(Held(), e.time);
    }
}

void Input::key(XEvent& e, uint32_t t) {
    bool down = e.type == KeyPress;
    if (!down && XEventsQueued(c_.dpy, QueuedAfterReading)) {
        // X reports auto-repeat as release + press with the same time.
        XEvent next;
        // XPeekEvent blocks on an empty queue, hence the count above. Dropping the release makes a
        // held key arrive as repeated presses with one release at the end.
        XPeekEvent(c_.dpy, &next);
        if (next.type == KeyPress && next.xkey.keycode == e.xkey.keycode &&
            next.xkey.time == e.xkey.time)
            return;
    }
    // The unshifted keysym names the key and the shifted one supplies the character: on a US
    // layout Shift+1 gives key '1' with character '!'.
    KeySym base = XLookupKeysym(&e.xkey, 0);
    char buf[8] = {};
    KeySym sym = 0;
    int n = XLookupString(&e.xkey, buf, sizeof(buf), &sym, nullptr);
    int vk = vkFromKeysym(base);
    if (!vk) vk = vkFromKeysym(sym);
    int ch = 0;
    if (n == 1) {
        // Unsigned, so that Latin-1 characters such as 0xE9 pass the range test; control codes,
        // such as 1 for Ctrl+A, leave ch at 0.
        unsigned char c = static_cast<unsigned char>(buf[0]);
        if (c >= 0x20 && c != 0x7F) ch = c;
    }
    if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) {
        if (down)
            heldModifiers_.insert(vk);
        else
            heldModifiers_.erase(vk);
    }
    // A key without a virtual key still types its character, on the press alone.
    if (vk)
        input::Key(vk, down, ch, t);
    else if (down && ch)
        input::TypedChar(ch, t);
}

}  // namespace plat::x11
