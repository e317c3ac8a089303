// Rasterising services shared inside GDI: the coordinate transform of a DC
// and the pixel writers that the text module draws with.
#pragma once

#include <cstdint>
#include <vector>

#include "dc.h"

namespace plat::gdi {

// Logical -> device (relative to the DC origin), as the DC's mapping mode,
// window and viewport origins and extents say.
void LogicalToDevice(const DC& dc, double& x, double& y);
void DeviceToLogical(const DC& dc, double& x, double& y);
POINT LogicalToDevicePoint(const DC& dc, int x, int y);
// Device units per logical unit along each axis (signed).
double ScaleX(const DC& dc);
double ScaleY(const DC& dc);

// Fills a device rectangle (relative to the DC origin) with a colour,
// clipped, ignoring the ROP2 mode (text backgrounds, ETO_OPAQUE).
void FillDeviceRect(DC& dc, const RECT& r, COLORREF color);
// Blends a coverage mask (0..255 per pixel) of one colour at device (x, y)
// relative to the DC origin, clipped, ignoring the ROP2 mode. On 1-bpp
// surfaces coverage of 128 or more sets the pixel to the colour's nearest
// of the two.
void BlendMask(DC& dc, int x, int y, int width, int height, const uint8_t* mask,
               ptrdiff_t maskStride, COLORREF color);
// The masks of one colour blended one after another (the glyphs of a text
// run): each Blend paints and marks what a BlendMask call of its own would,
// with the colour resolved once for the run. The DC's palette, clip and
// device must not change while it is used.
class MaskRun {
public:
    MaskRun(DC& dc, COLORREF color);
    void Blend(int x, int y, int width, int height, const uint8_t* mask, ptrdiff_t maskStride);

private:
    DC& dc_;
    COLORREF color_;
    const Surface* surface_ = nullptr;  // what the resolved colour is for
    COLORREF resolved_ = 0;
    uint32_t solid_ = 0;
};
// Adds a figure (device coordinates relative to the DC origin) to the DC's
// open path; used to record glyph outlines between BeginPath and EndPath.
// FillPath fills pixel (x, y) when the point (x + 1/64, y + 1/64) lies
// inside (so integer polygons leave out their right and bottom edges); an
// outline in pixel-area coordinates fills by pixel centres when shifted by
// -31/64 on both axes.
void PathAddFigure(DC& dc, const std::vector<PathPoint>& points, bool closed);

}  // namespace plat::gdi
