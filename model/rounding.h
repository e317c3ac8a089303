// Rounding of plan values to whole 16-bit coordinates.
#pragma once

#include <cstdint>

// Rounds a plan value to a signed 16-bit coordinate: trunc(v + 0.5), saturated
// to -32768..32767; NaN gives 0. Used wherever a plan value becomes a whole
// number or a device coordinate, instead of an unchecked float-to-int cast.
int16_t RoundToI16(double v);
