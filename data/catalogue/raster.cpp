/*
 * Computes the colours, repeating noise and image bytes that the catalogue's pictures are made
 * from. Colours are doubles on a 0 to 255 scale and may leave that range during the arithmetic;
 * ToBytes clamps them when an encoder writes them out. All randomness comes from Hash on integers,
 * so the same seeds give the same picture on each run. The noise and cell functions wrap their
 * lattice indices before hashing, which makes opposite edges of a repeat meet. A finished Picture
 * goes through EncodeBmp or EncodeBillboard, and the resulting bytes through WriteFile.
 */
#include "data/catalogue/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace cat {

// t is not clamped, so a value outside 0 to 1 extrapolates past a or b.
Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Darkening scales the channels, while lightening mixes towards white so that a strong channel
// does not simply clip. With k = 1.2 a channel of 100 becomes 100 + 155 * 0.2 = 131; from k = 2 on
// the result is pure white.
Rgb Shade(Rgb c, double k) {
    if (k <= 1.0) return c * k;
    return Mix(c, {255, 255, 255}, std::min(1.0, k - 1.0));
}

Rgb Hex(uint32_t rgb) {
    return {double((rgb >> 16) & 0xFF), double((rgb >> 8) & 0xFF), double(rgb & 0xFF)};
}

double Clamp01(double v) {
    return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
}

// The edges must differ, since their distance is the divisor.
double SmoothStep(double e0, double e1, double x) {
    const double t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0 - 2.0 * t);
}

double Wrap(double x, double m) {
    const double r = x - m * std::floor(x / m);
    // Rounding can bring r up to m itself: for x = -1e-20 and m = 6 the floor is -1 and the sum
    // rounds to 6. Returning 0 there keeps the result below m, which callers rely on when they
    // turn it into an index.
    return r >= m || r < 0 ? 0.0 : r;
}

int WrapInt(int x, int m) {
    // The remainder takes the sign of x, so -1 % 4 is -1 and has to be moved up to 3.
    int r = x % m;
    return r < 0 ? r + m : r;
}

Picture::Picture(int w, int h, Rgb fill) : width(w), height(h), px(size_t(w) * h, fill) {}

Rgb Picture::SampleWrapped(double u, double v) const {
    // Pixel centres lie at half units, hence the shift by 0.5. For a width of 4, u = 0 wraps to
    // 3.5 and blends columns 3 and 0 equally, which closes the seam.
    const double x = Wrap(u * width - 0.5, width), y = Wrap(v * height - 0.5, height);
    const int x0 = int(x), y0 = int(y);
    const int x1 = (x0 + 1) % width, y1 = (y0 + 1) % height;
    const double fx = x - x0, fy = y - y0;
    const Rgb top = Mix(at(x0, y0), at(x1, y0), fx);
    const Rgb bottom = Mix(at(x0, y1), at(x1, y1), fx);
    return Mix(top, bottom, fy);
}

// ---- Pseudo-random values ------------------------------------------------------

uint32_t Hash(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // The inputs mixed by odd multipliers, then the murmur finaliser.
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^
                 (c + 0x165667B1u) * 0xC2B2AE3Du ^ (d + 0x27D4EB2Fu) * 0x27D4EB2Du;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

double Unit(uint32_t h) {
    // Dropping the low 8 bits leaves 24, so the largest result is (2^24 - 1) / 2^24, still below
    // 1.
    return double(h >> 8) / double(1u << 24);
}

double Rand(uint32_t seed, int a, int b, int c) {
    return Unit(Hash(seed, uint32_t(a), uint32_t(b), uint32_t(c)));
}

double LatticeNoise(double x, double y, int px, int py, uint32_t seed) {
    const double fx0 = std::floor(x), fy0 = std::floor(y);
    const int ix = int(fx0), iy = int(fy0);
    const double fx = x - fx0, fy = y - fy0;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    // The wrapped indices give the corner at px the value of the corner at 0.
    auto corner = [&](int i, int j) {
        return Unit(Hash(seed, uint32_t(WrapInt(i, px)), uint32_t(WrapInt(j, py))));
    };
    const double a = corner(ix, iy), b = corner(ix + 1, iy);
    const double c = corner(ix, iy + 1), d = corner(ix + 1, iy + 1);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

double Fbm(double u, double v, int px, int py, int octaves, uint32_t seed, double gain) {
    double sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        const int cx = px << o, cy = py << o;
        sum += amp * LatticeNoise(u * cx, v * cy, cx, cy, seed + uint32_t(o) * 7919u);
        norm += amp;
        amp *= gain;
    }
    // Dividing by the summed amplitudes (1.75 for three octaves at gain 0.5) keeps the range of a
    // single octave. At least one octave is needed, or this is 0 / 0.
    return sum / norm;
}

NoisePlane::NoisePlane(int size, int cells, int octaves, uint32_t seed, double gain)
    : size_(size), v_(size_t(size) * size, 0.0f) {
    // The octaves of Fbm, each from its own lattice; octaves finer than the
    // grid add nothing and are left out.
    double amp = 1;
    for (int o = 0; o < octaves && (cells << o) <= size; ++o) {
        const int c = cells << o;
        std::vector<double> lattice(size_t(c) * c);
        for (int j = 0; j < c; ++j)
            for (int i = 0; i < c; ++i)
                lattice[size_t(j) * c + i] =
                    Unit(Hash(seed + uint32_t(o) * 7919u, uint32_t(i), uint32_t(j)));
        for (int y = 0; y < size; ++y) {
            const double ly = (y + 0.5) * c / size;
            const int j0 = int(ly) % c, j1 = (j0 + 1) % c;
            const double fy = ly - int(ly), sy = fy * fy * (3 - 2 * fy);
            for (int x = 0; x < size; ++x) {
                const double lx = (x + 0.5) * c / size;
                const int i0 = int(lx) % c, i1 = (i0 + 1) % c;
                const double fx = lx - int(lx), sx = fx * fx * (3 - 2 * fx);
                const double a = lattice[size_t(j0) * c + i0], b = lattice[size_t(j0) * c + i1];
                const double d = lattice[size_t(j1) * c + i0], e = lattice[size_t(j1) * c + i1];
                const double top = a + (b - a) * sx, bottom = d + (e - d) * sx;
                v_[size_t(y) * size + x] += float(amp * (top + (bottom - top) * sy));
            }
        }
        amp *= gain;
    }
    // Stretch to [0, 1] so that thresholds mean the same on every plane.
    const auto [lo, hi] = std::minmax_element(v_.begin(), v_.end());
    // The lower bound on the span avoids a division by zero on a flat plane. The grid must not be
    // empty, because lo and hi are dereferenced.
    const float a = *lo, span = std::max(1e-6f, *hi - *lo);
    for (float& f : v_) f = (f - a) / span;
}

double NoisePlane::operator()(double u, double v) const {
    // The size is a power of two: the cell wraps by masking.
    const double x = u * size_ - 0.5, y = v * size_ - 0.5;
    const double flx = std::floor(x), fly = std::floor(y);
    const int mask = size_ - 1;
    // Masking also wraps negative cells: -1 & 255 is 255.
    const int x0 = int(int64_t(flx) & mask), y0 = int(int64_t(fly) & mask);
    const int x1 = (x0 + 1) & mask, y1 = (y0 + 1) & mask;
    const double fx = x - flx, fy = y - fly;
    auto at = [&](int i, int j) { return double(v_[size_t(j) * size_ + i]); };
    const double top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * fx;
    const double bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * fx;
    return top + (bottom - top) * fy;
}

CellHit Cells(double x, double y, int cx, int cy, uint32_t seed, double jitter) {
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    CellHit hit{1e9, 1e9, 0, 0, 0};
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            const int gx = ix + i, gy = iy + j;
            // The hash takes the wrapped cell but the distance below uses the unwrapped one, so a
            // point near the seam is found at its true distance from both sides.
            const uint32_t wx = uint32_t(WrapInt(gx, cx)), wy = uint32_t(WrapInt(gy, cy));
            const uint32_t h = Hash(seed, wx, wy);
            const double px = gx + 0.5 + (Unit(h) - 0.5) * jitter;
            const double py = gy + 0.5 + (Unit(Hash(h, 17)) - 0.5) * jitter;
            const double dx = x - px, dy = y - py, d = std::sqrt(dx * dx + dy * dy);
            if (d < hit.d1) {
                // The old nearest point becomes the second before d1 is overwritten.
                hit.d2 = hit.d1;
                hit.d1 = d;
                hit.id = wy * 4099u + wx;
                hit.fx = dx;
                hit.fy = dy;
            } else if (d < hit.d2) {
                hit.d2 = d;
            }
        }
    }
    return hit;
}

// ---- Files -----------------------------------------------------------------------

Bytes ToBytes(Rgb c) {
    // The cast truncates, so adding 0.5 rounds; clamping first keeps 255.5 from overflowing the
    // byte.
    auto ch = [](double v) { return uint8_t(std::clamp(v, 0.0, 255.0) + 0.5); };
    return {ch(c.r), ch(c.g), ch(c.b)};
}

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

std::vector<uint8_t> EncodeBmp(const Picture& pic) {
    // BMP rows are padded to a multiple of four bytes: a width of 51 gives 153 bytes, padded to
    // 156.
    const uint32_t stride = (uint32_t(pic.width) * 3 + 3) & ~3u;
    const uint32_t bits = stride * uint32_t(pic.height);
    std::vector<uint8_t> out;
    out.reserve(54 + bits);
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + bits);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, uint32_t(pic.width));
    // A positive height marks the rows as stored bottom-up, which the loop below must match.
    Put32(out, uint32_t(pic.height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);  // BI_RGB
    Put32(out, bits);
    Put32(out, 2835);  // 72 dots per inch
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = pic.height - 1; y >= 0; --y) {
        for (int x = 0; x < pic.width; ++x) {
            const Bytes b = ToBytes(pic.at(x, y));
            out.push_back(b.b);
            out.push_back(b.g);
            out.push_back(b.r);
        }
        for (uint32_t pad = uint32_t(pic.width) * 3; pad < stride; ++pad) out.push_back(0);
    }
    return out;
}

std::vector<uint8_t> EncodeBillboard(const Picture& pic, const char* comment) {
    std::string head = "P6\n";
    // The comment has to be a single line, because a line break would end it and leave the rest to
    // be read as header fields.
    if (comment) head += std::string("# ") + comment + "\n";
    head += std::to_string(pic.width) + " " + std::to_string(pic.height) + "\n255\n";
    std::vector<uint8_t> out(head.begin(), head.end());
    out.reserve(out.size() + pic.px.size() * 3);
    for (const Rgb& c : pic.px) {
        const Bytes b = ToBytes(c);
        out.push_back(b.r);
        out.push_back(b.g);
        out.push_back(b.b);
    }
    return out;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the buffer, so a write that fails late, as on a full disk, still shows up in
    // the check below.
    f.close();
    if (!f) throw std::runtime_error("cannot write " + path);
}

void WriteText(const std::string& path, const std::string& text) {
    WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace cat
