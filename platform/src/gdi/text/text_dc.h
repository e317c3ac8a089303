// The text module's view of a device context: the font selected into it,
// realised at the DC's scale, and the text output shared by TextOut,
// ExtTextOut and DrawText.
#pragma once

#include "font.h"
#include "gdi/dc.h"

namespace plat::text {

// The DC's font (the system font when none or a dead one is selected) at
// the DC's scale, with its character extra. False when no face opens.
bool RealizeForDC(gdi::DC& dc, Realized& out);

// Draws (or, inside a path bracket, records) a run of ANSI bytes with the
// reference point (x, y) in logical units and TA_ alignment `align`
// (TA_UPDATECP: the current position instead of x, y, moved past the
// text). `options` takes ETO_OPAQUE and ETO_CLIPPED with `rect` (logical);
// `dx` gives the logical distances between character origins. Returns
// false when the DC cannot draw.
bool OutputText(gdi::DC& dc, Realized& r, int x, int y, UINT align, UINT options, const RECT* rect,
                const uint8_t* s, int n, const INT* dx);

// Fills a device rectangle with the text colour, limited to a logical
// clip rectangle when given (the mnemonic underline of DrawText).
void FillTextRect(gdi::DC& dc, RECT deviceRect, const RECT* logicalClip);

// A logical rectangle in device pixels, normalised.
RECT DeviceRect(const gdi::DC& dc, const RECT& logical);

}  // namespace plat::text
