// Fonts of the text module: what an HFONT holds, and a font realised at
// the scale of a device context.
#pragma once

#include <string>

#include "font_match.h"
#include "glyphs.h"
#include "windows.h"

namespace plat::gdi {

// Behind Font::impl: the request and the installed face chosen for it.
struct FontImpl {
    LOGFONTA lf{};
    text::FaceChoice face;
    text::FaceUnits units;
    std::string faceName;  // what GetTextFace reports
    bool synthBold = false;
    bool synthItalic = false;
    // The last realisation: the scale it was asked at and the strike it
    // found, good while no strike has been released since (StrikeEpoch).
    double memoSx = 0, memoSy = 0;
    text::Strike* memoStrike = nullptr;
    uint64_t memoEpoch = 0;
};

}  // namespace plat::gdi

namespace plat::text {

// Bold is asked for from semibold up.
inline bool WantsBold(LONG weight) {
    return weight >= FW_SEMIBOLD;
}

gdi::FontImpl* NewFontImpl(const LOGFONTA& lf);
// Drops what NewFontImpl remembers of the last face chosen (at shutdown).
void ForgetFaceMemo();

// A font at the scale of a DC: `sx`, `sy` are device pixels per logical
// unit (absolute), `angle` the escapement in tenths of a degree (0..3599).
struct Realized {
    gdi::FontImpl* font = nullptr;
    Strike* strike = nullptr;
    double sx = 1, sy = 1;
    int angle = 0;
    int extraDev = 0;  // character extra, device pixels
};

// The ppem sizes (x, y) for a font at a scale.
void ChooseSize(const gdi::FontImpl& f, double sx, double sy, int& ppemX, int& ppemY);

// Realises a font at a scale; false when no face could be opened.
bool Realize(gdi::FontImpl& f, double sx, double sy, Realized& out);

// Text metrics in logical units.
void LogicalMetrics(const Realized& r, TEXTMETRICA& tm);
// Their tmHeight alone.
int LogicalHeight(const Realized& r);

// Width of a run in device pixels: advances plus the character extra.
int DeviceWidth(Realized& r, const uint8_t* s, int n);
// The same in logical units.
int LogicalWidth(Realized& r, const uint8_t* s, int n);

}  // namespace plat::text
