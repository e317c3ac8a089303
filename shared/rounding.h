// Rounding of plan values to signed 16-bit coordinates.
#pragma once

#include <cmath>
#include <cstdint>

// Rounds a plan value to a signed 16-bit coordinate: adds 0.5 and truncates
// toward zero (so -2.5 gives -2), saturating at -32768 and 32767; NaN gives 0.
// Every conversion of a float to a device or plan coordinate goes through
// here instead of relying on an undefined float-to-integer conversion.
// (A value is truncated by the conversion to an integer once it is known to
// be in range: a whole limit is reached exactly when the value reaches it.)
inline int16_t RoundToI16(double v) {
    if (std::isnan(v)) return 0;
    const double r = v + 0.5;
    if (r <= -32768.0) return INT16_MIN;
    if (r >= 32767.0) return INT16_MAX;
    return static_cast<int16_t>(static_cast<int32_t>(r));
}

// Truncates a plan value toward zero to a signed 16-bit value, saturating as
// RoundToI16 does (NaN gives 0).
inline int16_t TruncToI16(double v) {
    if (std::isnan(v)) return 0;
    if (v <= -32768.0) return INT16_MIN;
    if (v >= 32767.0) return INT16_MAX;
    return static_cast<int16_t>(static_cast<int32_t>(v));
}

// Rounds to a 32-bit integer the same way (add 0.5, truncate toward zero),
// saturating at the 32-bit range; NaN gives 0.
inline int32_t RoundToI32(double v) {
    if (std::isnan(v)) return 0;
    const double r = v + 0.5;
    if (r <= -2147483648.0) return INT32_MIN;
    if (r >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(r);
}

// Truncates toward zero to a 32-bit integer, saturating at the 32-bit range;
// NaN gives 0.
inline int32_t TruncToI32(double v) {
    if (std::isnan(v)) return 0;
    if (v <= -2147483648.0) return INT32_MIN;
    if (v >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(v);
}

// Truncates toward zero into 0..65535 (a colour channel or an HSV component
// worked out in floating point): below 0 gives 0, above 65535 gives 65535,
// NaN gives 0.
inline uint16_t TruncToU16(double v) {
    if (!(v > 0.0)) return 0;
    if (v >= 65535.0) return UINT16_MAX;
    return static_cast<uint16_t>(v);
}

// A 64-bit integer narrowed to 32 bits, saturating at the 32-bit range.
inline int32_t ClampToI32(int64_t v) {
    if (v < INT32_MIN) return INT32_MIN;
    if (v > INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(v);
}

// The sum of two 32-bit integers, saturating at the 32-bit range.
inline int32_t SaturatingAddI32(int32_t a, int32_t b) {
    return ClampToI32(int64_t(a) + int64_t(b));
}

// Narrows an integer to 16 bits modulo 65536, for the places where a value is
// kept as a 16-bit integer and wraps (40000 becomes 40000 - 65536).
inline int16_t WrapToI16(int64_t v) {
    return static_cast<int16_t>(static_cast<uint16_t>(v));
}
