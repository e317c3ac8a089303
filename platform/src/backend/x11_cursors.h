// The pointer's shape on an X display: the platform's standard cursors as
// the display's font cursors, its own pictures as two-colour cursors, and
// no cursor as an invisible one; each made once and kept until the
// backend closes.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <map>

#include "x11_connection.h"

namespace plat {
struct CursorImage;
}

namespace plat::x11 {

class Cursors {
public:
    explicit Cursors(Connection& c) : c_(c) {}
    void Close();

    // Makes the cursor for the platform's (none: invisible) the current one.
    Cursor Set(const CursorImage* image);
    // The current cursor; 0 (the parent's) until one is set.
    Cursor Current() const { return cursor_; }

private:
    Cursor cursorFor(const CursorImage& c);
    Cursor invisibleCursor();

    Connection& c_;
    Cursor cursor_ = 0;
    std::map<uintptr_t, Cursor> cursors_;  // by standard id or picture; 0: invisible
};

}  // namespace plat::x11
