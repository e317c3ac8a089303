/*
 * Computes the repeating shapes and noise that textures are sampled from, one point per call.
 * Noise comes through Plane and Field from planes built once, while LayBond finds the unit under a
 * point for JointMask and UnitId to work on. Seams are avoided by rounding counts to whole numbers
 * over the repeat or by wrapping indices into it. Step reads a per-thread sample size, which must
 * be set before sampling if edges are to soften with the resolution.
 */
#include "data/catalogue/patterns.h"

#include <array>
#include <cmath>
#include <memory>

namespace cat {

namespace {

// Built on the first call and then kept; a function-local static is initialised once even if
// several threads arrive together.
const std::array<std::unique_ptr<NoisePlane>, kPlaneCount>& Planes() {
    static const auto planes = [] {
        std::array<std::unique_ptr<NoisePlane>, kPlaneCount> p;
        for (int i = 0; i < kPlaneCount; ++i)
            p[size_t(i)] = std::make_unique<NoisePlane>(
                256, PlaneCells(i), 5, 1000u + uint32_t(i) * 31u, i == 5 ? 0.6 : 0.5);
        return p;
    }();
    return planes;
}

// Rounds down, not towards zero, so -0.25 gives 0.75. WoodGrain relies on this, as its warp can
// push the ring coordinate below zero.
double Frac(double v) {
    return v - std::floor(v);
}

}  // namespace

thread_local double gSampleInches = 0.0;

int PlaneCells(int index) {
    static const int cells[kPlaneCount] = {4, 4, 8, 8, 16, 2, 6, 32};
    return cells[index % kPlaneCount];
}

double Step(double edge, double x, double soft, double unitInches) {
    // Dividing by unitInches brings the sample size into the units of x. The band reaches s to
    // either side of the edge, so it is 2s wide in full.
    const double s = std::fmax(soft, 0.6 * gSampleInches / unitInches);
    return SmoothStep(edge - s, edge + s, x);
}

double Plane(int index, double u, double v) {
    return (*Planes()[size_t(index % kPlaneCount)])(u, v);
}

double Field(int plane, double x, double y, double W, double H, double sx, double sy) {
    const double cells = PlaneCells(plane);
    // The plane is laid a whole number of times over the repeat. With W = 48, sx = 3 and a plane
    // of 4 cells, m is 4, which makes 16 cells of 3 inches. The floor of 1 stretches the noise
    // when the repeat is small.
    const double m = std::fmax(1.0, std::round(W / sx / cells));
    const double n = std::fmax(1.0, std::round(H / sy / cells));
    return Plane(plane, x / W * m, y / H * n);
}

Unit2 LayBond(Bond bond, double x, double y, double len, double ht) {
    Unit2 u{};
    // Lays one row of units of width w, shifted left by off. With len 8 an odd Running course has
    // off 4, so x = 5 falls in unit 1 at lx = 1, and that unit's corner is at x = 4.
    auto course = [&](double off, double w) {
        const int c = int(std::floor(y / ht));
        const double xs = x + off;
        const int i = int(std::floor(xs / w));
        u = {i, c, xs - i * w, y - c * ht, w, ht, false};
    };
    const int c = int(std::floor(y / ht));
    const bool odd = (c & 1) != 0;
    switch (bond) {
        case Bond::Running: course(odd ? len / 2 : 0, len); break;
        case Bond::Stack: course(0, len); break;
        case Bond::Third: course(WrapInt(c, 3) * len / 3.0, len); break;
        case Bond::English: odd ? course(len / 4, len / 2) : course(0, len); break;
        case Bond::Common:
            if (WrapInt(c, 6) == 0)
                course(0, len / 2);
            else
                course(odd ? len / 2 : 0, len);
            break;
        case Bond::Flemish: {
            // One period is a stretcher and a header, 1.5 len. For len 8 the odd courses shift by
            // 6, which puts their header at 2 to 6, centred over the stretcher at 0 to 8.
            const double p = 1.5 * len, xs = x + (odd ? 0.75 * len : 0.0);
            const int k = int(std::floor(xs / p));
            const double r = xs - k * p;
            if (r < len)
                u = {2 * k, c, r, y - c * ht, len, ht, false};
            else
                u = {2 * k + 1, c, r - len, y - c * ht, len / 2, ht, false};
            break;
        }
        case Bond::Basket: {
            const int i = int(std::floor(x / len)), j = int(std::floor(y / len));
            const double lx = x - i * len, ly = y - j * len, half = len / 2;
            if (((i + j) & 1) == 0) {
                const int s = ly < half ? 0 : 1;
                u = {i * 2, j * 2 + s, lx, ly - s * half, len, half, false};
            } else {
                const int s = lx < half ? 0 : 1;
                u = {i * 2 + s, j * 2, lx - s * half, ly, half, len, true};
            }
            break;
        }
        case Bond::Herringbone: {
            // Units of len x len/2 on a grid of half-length squares: the square
            // (a, b) belongs to a horizontal unit when (a - b) mod 4 is 0 or 1,
            // else to a vertical one.
            const double s = len / 2;
            const int a = int(std::floor(x / s)), b = int(std::floor(y / s));
            int ox = a, oy = b;
            bool vertical = false;
            // Finds the unit's corner square. Remainders 0 and 3 are already at the corner; 1 is
            // the right half of a horizontal unit, so it steps left, and 2 is the lower half of a
            // vertical one, so it steps up.
            switch (WrapInt(a - b, 4)) {
                case 0: break;
                case 1: ox = a - 1; break;
                case 3: vertical = true; break;
                default: vertical = true, oy = b - 1; break;
            }
            u = {ox, oy, x - ox * s, y - oy * s, vertical ? s : len, vertical ? len : s, vertical};
            break;
        }
    }
    return u;
}

double JointMask(const Unit2& u, double j, double soft) {
    const double d = std::fmin(u.lx, u.ly);
    return 1.0 - Step(j, d, soft);
}

uint32_t UnitId(const Unit2& u, double x, double y, double W, double H, uint32_t seed) {
    // The unit's corner, wrapped into the repeat, names it.
    const long qw = std::lround(W * 16), qh = std::lround(H * 16);
    // Subtracting the local position gives the same corner for each point of a unit. With W = 24,
    // corners at -4 and 20 both become 320 sixteenths. The second remainder is needed because %
    // keeps the sign of a negative value.
    const long qx = std::lround((x - u.lx) * 16), qy = std::lround((y - u.ly) * 16);
    return Hash(seed, uint32_t(((qx % qw) + qw) % qw), uint32_t(((qy % qh) + qh) % qh),
                u.vertical ? 1u : 0u);
}

double Relief(const std::function<double(double, double)>& h, double x, double y, double eps,
              double strength) {
    // Central differences: height that grows to the right and downwards faces the upper left and
    // so adds light. It costs four calls of h, and eps must not be zero.
    const double dx = h(x + eps, y) - h(x - eps, y);
    const double dy = h(x, y + eps) - h(x, y - eps);
    return 1.0 + strength * (dx + dy) / (2 * eps);
}

Rgb WoodGrain(double x, double y, double W, double H, Rgb light, Rgb dark, uint32_t seed,
              double ringScale, double figure, double ringOffset) {
    const int p = int(seed % kPlaneCount);
    // Long, gently wandering growth rings along x: the pale early wood of a
    // ring darkens into its late wood, which ends sharply at the next ring.
    const double warp = Field(p, x, y, W, H, 24, 4) - 0.5;
    const double sway =
        std::sin(2 * kPi * x / W * std::fmax(1, std::round(W / 24)) + double(seed % 100));
    // A whole number of rings over the repeat, so that they repeat with it.
    const double rings = std::fmax(1.0, std::round(H * ringScale)) / H;
    const double t = (y + ringOffset + figure * warp * 1.6 + sway * 0.3) * rings;
    const double f = Frac(t);
    const double ring = SmoothStep(0.5, 0.9, f) * (1.0 - SmoothStep(0.92, 1.0, f));
    const double fibre = Field(1, x, y, W, H, 3, 0.2);
    const double tone = Field((p + 5) % kPlaneCount, x, y, W, H, 8, 3);
    const Rgb c = Mix(light, dark, 0.75 * ring + 0.3 * (fibre - 0.3));
    return Shade(c, 0.92 + 0.16 * tone);
}

StoneHit StoneCells(double x, double y, double W, double H, int cellsX, int cellsY, uint32_t seed,
                    double jitter) {
    const CellHit c = Cells(x / W * cellsX, y / H * cellsY, cellsX, cellsY, seed, jitter);
    const double edge = c.d2 - c.d1;
    // At the middle d1 is 0 and so is the result; on the joint edge is 0 and the result is 1. The
    // small floor avoids dividing zero by zero.
    const double round = c.d1 / std::fmax(1e-6, c.d1 + 0.5 * edge);
    return {edge, round, c.id};
}

ChipField::ChipField(int cells, uint32_t seed, double length, double width, double angleSpread,
                     double baseAngle)
    : cells_(cells), width_(width), chips_(size_t(cells) * cells) {
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            const uint32_t h = Hash(seed, uint32_t(i), uint32_t(j));
            const double a = baseAngle + (Unit(Hash(h, 2)) - 0.5) * angleSpread;
            chips_[size_t(j) * cells + i] = {Unit(h),
                                             Unit(Hash(h, 1)),
                                             std::cos(a),
                                             std::sin(a),
                                             length * (0.6 + 0.4 * Unit(Hash(h, 3))),
                                             uint32_t(j) * 4099u + uint32_t(i)};
        }
    }
}

ChipHit ChipField::operator()(double u, double v) const {
    const double x = u * cells_, y = v * cells_;
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    ChipHit best{1e9, 0, 0};
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            // The chip is looked up by its wrapped cell, but its distance is measured from the
            // unwrapped one, which carries chips across the repeat's edge. Only the adjacent cells
            // are searched, so a chip reaching more than one cell from its centre would be cut
            // off.
            const int gx = ix + i, gy = iy + j;
            const Chip& c =
                chips_[size_t(WrapInt(gy, cells_)) * cells_ + size_t(WrapInt(gx, cells_))];
            const double dx = x - (gx + c.px), dy = y - (gy + c.py);
            const double along = (dx * c.ca + dy * c.sa) / c.length;
            const double across = (-dx * c.sa + dy * c.ca) / width_;
            const double d2 = along * along + across * across;
            if (d2 < best.d) best = {d2, c.id, along};
        }
    }
    best.d = std::sqrt(best.d);
    return best;
}

}  // namespace cat
