/*
 * Adds a half, truncates toward zero and saturates to 16 bits; NaN gives 0.
 */
#include "model/rounding.h"

#include <cmath>

int16_t RoundToI16(double v) {
    if (std::isnan(v)) return 0;
    double r = std::trunc(v + 0.5);
    if (r <= -32768.0) return -32768;
    if (r >= 32767.0) return 32767;
    return static_cast<int16_t>(r);
}
