// Cursors and icons: the standard ones are named by their id; the program's
// own come from resources as pictures with a hot spot.
#pragma once

#include <cstdint>
#include <vector>

#include "windows.h"

namespace plat {

struct CursorImage {
    int stdId = 0;  // IDC_* / IDI_* value, 0 for pictures
    int width = 0, height = 0;
    int hotX = 0, hotY = 0;
    std::vector<uint32_t> argb;  // width × height, 0xAARRGGBB, top row first
    bool shared = true;          // standard and resource cursors are never destroyed
    bool icon = false;
};

CursorImage* GetCursorImage(HCURSOR cursor);
HCURSOR MakeCursor(CursorImage* image);  // takes ownership

namespace wm {
// Loads a cursor or icon from the program's resources (filled in by the
// resource registry); null when there is none.
HCURSOR LoadResourceCursor(HINSTANCE instance, LPCSTR name, bool icon);
}  // namespace wm

}  // namespace plat
