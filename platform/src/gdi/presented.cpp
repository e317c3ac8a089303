// Reads from the DC of a window that presented an OpenGL picture: where the
// client area shows on the screen they read the screen (the picture and any
// GDI drawn over it since); where it is covered, hidden or off the screen
// they read the presented picture itself.
#include <algorithm>

#include "internal.h"
#include "wgl/wgl.h"

namespace plat::gdi {
namespace {

const Surface* pictureOf(const DC& dc) {
    if (dc.type != DCType::Window || dc.windowArea) return nullptr;
    return wgl::PresentedPicture(dc.hwnd);
}

// The client rectangle of the DC's window covered by its picture, in
// surface coordinates, and the part of it that shows.
bool pictureArea(DC& dc, const Surface& picture, RECT& area, Region& shown) {
    Surface* screen = nullptr;
    POINT origin{0, 0};
    if (!wm::GetDCVisibility(dc.hwnd, false, false, screen, origin, shown)) return false;
    RECT client{0, 0, 0, 0};
    GetClientRect(dc.hwnd, &client);
    area = RECT{origin.x, origin.y, origin.x + std::min<LONG>(client.right, picture.width),
                origin.y + std::min<LONG>(client.bottom, picture.height)};
    return area.right > area.left && area.bottom > area.top;
}

}  // namespace

bool PresentedSource(DC& src, int64_t x0, int64_t y0, int64_t x1, int64_t y1, Surface& out,
                     std::vector<uint8_t>& bytes, POINT& offset) {
    const Surface* picture = pictureOf(src);
    RECT area;
    Region shown;
    if (!picture || !pictureArea(src, *picture, area, shown)) return false;
    RECT r{static_cast<LONG>(std::max<int64_t>(x0, area.left)),
           static_cast<LONG>(std::max<int64_t>(y0, area.top)),
           static_cast<LONG>(std::min<int64_t>(x1, area.right)),
           static_cast<LONG>(std::min<int64_t>(y1, area.bottom))};
    if (r.right <= r.left || r.bottom <= r.top) return false;
    out = Surface{};
    out.width = r.right - r.left;
    out.height = r.bottom - r.top;
    out.bpp = 32;
    out.stride = static_cast<ptrdiff_t>(out.width) * 4;
    bytes.assign(static_cast<size_t>(out.stride) * out.height, 0);
    out.bits = bytes.data();
    for (int y = 0; y < out.height; ++y)
        std::copy_n(picture->Row32(r.top + y - area.top) + (r.left - area.left), out.width,
                    out.Row32(y));
    const Surface& screen = *src.surface;
    RECT onScreen{0, 0, screen.width, screen.height};
    for (const RECT& s : shown.Intersect(r).Intersect(onScreen).Rects())
        for (int y = s.top; y < s.bottom; ++y)
            std::copy_n(screen.Row32(y) + s.left, s.right - s.left,
                        out.Row32(y - r.top) + (s.left - r.left));
    offset = POINT{r.left, r.top};
    return true;
}

bool PresentedPixel(DC& dc, int x, int y, COLORREF& out) {
    const Surface* picture = pictureOf(dc);
    RECT area;
    Region shown;
    if (!picture || !pictureArea(dc, *picture, area, shown)) return false;
    if (x < area.left || x >= area.right || y < area.top || y >= area.bottom) return false;
    if (dc.s.hasClip && !dc.s.clip.Contains(x - area.left, y - area.top)) return false;
    bool onScreen = x >= 0 && y >= 0 && x < dc.surface->width && y < dc.surface->height;
    out = PixelToColor(onScreen && shown.Contains(x, y)
                           ? dc.surface->Row32(y)[x]
                           : picture->Row32(y - area.top)[x - area.left]);
    return true;
}

}  // namespace plat::gdi
