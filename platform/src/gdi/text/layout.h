// Line layout of DrawText: mnemonic prefixes, hard and word breaks, tab
// expansion and end ellipses, independent of any device (widths come from
// a callback).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "windows.h"

namespace plat::text {

struct TextLine {
    std::string text;        // the bytes to draw (prefixes removed)
    std::vector<int> marks;  // indices into text of characters to underline
};

// Width of a piece of one line (no tabs) in logical units.
using MeasureFn = std::function<int(const std::string& piece)>;

struct LayoutParams {
    UINT format = 0;      // DT_ flags (DT_TABSTOP's count already removed)
    int maxWidth = 0;     // width of the formatting rectangle
    int tabWidth = 64;    // distance between tab stops (logical)
    bool noWrap = false;  // TA_UPDATECP: never break words
};

// Removes '&' prefixes ("&&" is one '&'), recording which characters they
// mark, unless DT_NOPREFIX.
TextLine StripPrefixes(const std::string& text, UINT format);

// Width of a line, tabs expanded when DT_EXPANDTABS.
int LineWidth(const std::string& line, const LayoutParams& p, const MeasureFn& measure);

// Splits text into the lines DrawText draws.
std::vector<TextLine> LayoutLines(const TextLine& text, const LayoutParams& p,
                                  const MeasureFn& measure);

}  // namespace plat::text
