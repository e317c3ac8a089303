// Colours as the colour chooser shows them: hue, saturation and luminance on
// the 0..240 scale of Windows (hue up to 239), and the basic colours.
#pragma once

#include "windows.h"

namespace plat::commdlg {

constexpr int kHlsMax = 240;

struct Hls {
    int h = 160, l = 0, s = 0;
};

Hls ToHls(COLORREF c);
COLORREF FromHls(const Hls& hls);

// The 48 basic colours, 8 a row.
constexpr int kBasicColors = 48;
extern const COLORREF kBasic[kBasicColors];

}  // namespace plat::commdlg
