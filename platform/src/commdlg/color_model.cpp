/*
 * Converts colours between RGB and hue, luminance and saturation, using integers only. ToHls works
 * from the largest and smallest channel, and FromHls rebuilds each channel by reading one ramp at
 * three points a third of the hue circle apart. Most divisions first add half the divisor, so they
 * round to nearest rather than down; a round trip can still shift a channel slightly.
 */
#include "color_model.h"

namespace plat::commdlg {
namespace {

constexpr int kRgbMax = 255;
// Works out to 160, the same hue a default Hls has; greys get it because they have no hue of their
// own.
constexpr int kUndefinedHue = kHlsMax * 2 / 3;

// Reads a channel level off the hue circle: rising from n1 to n2 over 0..40, flat at n2 up to 120,
// falling back until 160, then n1. The wrap covers a single turn, enough for a hue in range
// shifted by a third.
int hueToValue(int n1, int n2, int hue) {
    if (hue < 0) hue += kHlsMax;
    if (hue > kHlsMax) hue -= kHlsMax;
    if (hue < kHlsMax / 6) return n1 + (((n2 - n1) * hue + kHlsMax / 12) / (kHlsMax / 6));
    if (hue < kHlsMax / 2) return n2;
    if (hue < kHlsMax * 2 / 3)
        return n1 + (((n2 - n1) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6));
    return n1;
}

// RGB narrows its arguments to bytes, so a value past 255 would wrap round to a dark one.
int clamp255(int v) {
    return v < 0 ? 0 : v > kRgbMax ? kRgbMax : v;
}

}  // namespace

// RGB(64, 0, 64) stands in both the fifth and the sixth row, so a colour alone does not identify a
// cell.
const COLORREF kBasic[kBasicColors] = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),
    RGB(128, 255, 255), RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255),
    RGB(255, 0, 0),     RGB(255, 255, 0),   RGB(128, 255, 0),   RGB(0, 255, 64),
    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192), RGB(255, 0, 255),
    RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
    RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),
    RGB(128, 0, 0),     RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),
    RGB(0, 0, 255),     RGB(0, 0, 160),     RGB(128, 0, 128),   RGB(128, 0, 255),
    RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),      RGB(0, 64, 64),
    RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128),
    RGB(64, 128, 128),  RGB(192, 192, 192), RGB(64, 0, 64),     RGB(255, 255, 255),
};

Hls ToHls(COLORREF c) {
    int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    int hi = r > g ? (r > b ? r : b) : (g > b ? g : b);
    int lo = r < g ? (r < b ? r : b) : (g < b ? g : b);
    Hls out;
    out.l = ((hi + lo) * kHlsMax + kRgbMax) / (2 * kRgbMax);
    if (hi == lo) {
        out.s = 0;
        out.h = kUndefinedHue;
        return out;
    }
    int span = hi - lo;
    // Neither divisor can be zero: black and white both have hi == lo and have returned already.
    if (out.l <= kHlsMax / 2)
        out.s = (span * kHlsMax + (hi + lo) / 2) / (hi + lo);
    else
        out.s = (span * kHlsMax + (2 * kRgbMax - hi - lo) / 2) / (2 * kRgbMax - hi - lo);
    // Distance of each channel below the largest, scaled to 0..40, a sixth of the circle.
    int dr = ((hi - r) * (kHlsMax / 6) + span / 2) / span;
    int dg = ((hi - g) * (kHlsMax / 6) + span / 2) / span;
    int db = ((hi - b) * (kHlsMax / 6) + span / 2) / span;
    if (r == hi)
        out.h = db - dg;
    else if (g == hi)
        out.h = kHlsMax / 3 + dr - db;
    else
        out.h = 2 * kHlsMax / 3 + dg - dr;
    // RGB(255, 0, 128) gives dg = 40 and db = 20, so h is -20 and becomes 220.
    if (out.h < 0) out.h += kHlsMax;
    if (out.h >= kHlsMax) out.h -= kHlsMax;
    return out;
}

COLORREF FromHls(const Hls& hls) {
    int l = hls.l, s = hls.s, h = hls.h;
    if (s == 0) {
        int v = clamp255(l * kRgbMax / kHlsMax);
        return RGB(v, v, v);
    }
    // m2 is the highest channel level and m1 the lowest, placed evenly about l. Pure red (h 0, l
    // 120, s 240) gives m2 = 240 and m1 = 0, hence 255, 0, 0.
    int m2 = l <= kHlsMax / 2 ? (l * (kHlsMax + s) + kHlsMax / 2) / kHlsMax
                              : l + s - (l * s + kHlsMax / 2) / kHlsMax;
    int m1 = 2 * l - m2;
    auto channel = [&](int hue) {
        return clamp255((hueToValue(m1, m2, hue) * kRgbMax + kHlsMax / 2) / kHlsMax);
    };
    return RGB(channel(h + kHlsMax / 3), channel(h), channel(h - kHlsMax / 3));
}

}  // namespace plat::commdlg
