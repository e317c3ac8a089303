// Pictures of the resources: XPM arrays (the C source that XPM files are)
// and BMP files decoded into plain ARGB pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat::res {

struct Picture {
    int width = 0, height = 0;
    int hotX = -1, hotY = -1;    // from the XPM header, when it gives one
    std::vector<uint32_t> argb;  // top row first; alpha 0 where transparent ("None")
    bool Empty() const { return width <= 0 || height <= 0; }
};

// Parses an XPM array: "W H NCOLORS CPP [XHOT YHOT]", the colour lines
// ("c #RRGGBB", "c None", "c black" ... the "c" key preferred over "m",
// "g" and "g4"), then the pixel rows. An empty picture when malformed.
Picture ParseXpm(const char* const* xpm);

// The colour of an XPM colour value: "#RGB", "#RRGGBB", "#RRRRGGGGBBBB", or
// a name (black, white, gray/grey and lightgray = 192, darkgray = 128,
// grayNN = NN percent, red ...). False when unknown;
// "None" is transparent (alpha 0).
bool ParseXpmColor(const std::string& value, uint32_t& argb);

// Nearest-neighbour scaling to a new size.
Picture Scale(const Picture& p, int width, int height);

}  // namespace plat::res
