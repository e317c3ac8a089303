/*
 * Turns cursor images into X cursors, each made on first use and kept in cursors_ until Close
 * frees it, which needs the display still open. Set records the chosen cursor and returns it: a
 * standard id gives a glyph of the X cursor font, pixels give a two-colour cursor, and no image
 * gives an invisible one.
 */
#include "x11_cursors.h"

#include <X11/cursorfont.h>

#include <vector>

#include "user/cursor.h"

namespace plat::x11 {
namespace {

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

}  // namespace

void Cursors::Close() {
    for (auto& [k, c] : cursors_) XFreeCursor(c_.dpy, c);
    cursors_.clear();
}

Cursor Cursors::Set(const CursorImage* image) {
    cursor_ = image ? cursorFor(*image) : invisibleCursor();
    return cursor_;
}

Cursor Cursors::cursorFor(const CursorImage& c) {
    // The key is the standard id, else the image's address, so pixels are read only when an image
    // is first seen. Key 0 is left to the invisible cursor.
    auto key = reinterpret_cast<uintptr_t>(&c);
    if (c.stdId) key = static_cast<uintptr_t>(c.stdId);
    auto it = cursors_.find(key);
    if (it != cursors_.end()) return it->second;
    Cursor xc;
    if (c.stdId || c.argb.empty()) {
        xc = XCreateFontCursor(c_.dpy, fontCursorFor(c.stdId));
    } else {
        // A two-colour cursor: dark pixels black, light ones white.
        int w = c.width, h = c.height, stride = (w + 7) / 8;
        std::vector<char> src(stride * h), mask(stride * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t p = c.argb[static_cast<size_t>(y) * w + x];
                // Less than half opaque: both bits stay 0 and the screen shows through.
                if ((p >> 24) < 128) continue;
                int lum = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
                // Rows are whole bytes, lowest bit leftmost: at width 10 a row takes 2 bytes, and
                // x = 9 sets bit 1 of the second.
                mask[y * stride + x / 8] |= static_cast<char>(1 << (x % 8));
                // The sum runs to 765: grey 127 gives 381 and turns black, grey 128 gives 384 and
                // stays white.
                if (lum < 384) src[y * stride + x / 8] |= static_cast<char>(1 << (x % 8));
            }
        Pixmap ps = XCreateBitmapFromData(c_.dpy, c_.root, src.data(), w, h);
        Pixmap pm = XCreateBitmapFromData(c_.dpy, c_.root, mask.data(), w, h);
        XColor black{}, white{};
        white.red = white.green = white.blue = 0xFFFF;
        xc = XCreatePixmapCursor(c_.dpy, ps, pm, &black, &white, c.hotX, c.hotY);
        XFreePixmap(c_.dpy, ps);
        XFreePixmap(c_.dpy, pm);
    }
    cursors_[key] = xc;
    return xc;
}

Cursor Cursors::invisibleCursor() {
    auto it = cursors_.find(0);
    if (it != cursors_.end()) return it->second;
    char none[1] = {0};
    // One clear bit serves as both source and mask; a mask of 0 draws nothing.
    Pixmap p = XCreateBitmapFromData(c_.dpy, c_.root, none, 1, 1);
    XColor c{};
    Cursor xc = XCreatePixmapCursor(c_.dpy, p, p, &c, &c, 0, 0);
    XFreePixmap(c_.dpy, p);
    cursors_[0] = xc;
    return xc;
}

}  // namespace plat::x11
