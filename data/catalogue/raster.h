// Pictures of the catalogue: colours, pictures in memory, deterministic
// noise that repeats seamlessly, and the writers of the two image formats the
// program reads (24-bit BMP files and the billboard images of plants).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cat {

constexpr double kPi = 3.14159265358979323846;

struct Rgb {
    double r, g, b;
};

inline Rgb operator+(Rgb a, Rgb b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Rgb operator*(Rgb a, double k) {
    return {a.r * k, a.g * k, a.b * k};
}
Rgb Mix(Rgb a, Rgb b, double t);
// The colour made lighter (k > 1) or darker (k < 1).
Rgb Shade(Rgb c, double k);
// A colour from its hex form 0xRRGGBB.
Rgb Hex(uint32_t rgb);

double Clamp01(double v);
double SmoothStep(double e0, double e1, double x);
// x mod m in [0, m).
double Wrap(double x, double m);
int WrapInt(int x, int m);

// A picture of width x height colours, row 0 at the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> px;

    Picture() = default;
    Picture(int w, int h, Rgb fill = {0, 0, 0});
    Rgb& at(int x, int y) { return px[size_t(y) * width + x]; }
    const Rgb& at(int x, int y) const { return px[size_t(y) * width + x]; }
    // Bilinear sample with wrap-around at (u, v) in [0, 1) picture units.
    Rgb SampleWrapped(double u, double v) const;
};

// ---- Deterministic pseudo-random values -------------------------------------

uint32_t Hash(uint32_t a, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0);
// A value in [0, 1) from a hash.
double Unit(uint32_t h);
double Rand(uint32_t seed, int a, int b = 0, int c = 0);

// Value noise on an integer lattice that repeats every (px, py) cells; (x, y)
// in lattice units. Result in [0, 1].
double LatticeNoise(double x, double y, int px, int py, uint32_t seed);
// Fractal sum of octaves, the first of (px, py) cells over one repeat of
// (u, v) in [0, 1); each octave doubles the cells. Result about [0, 1].
double Fbm(double u, double v, int px, int py, int octaves, uint32_t seed, double gain = 0.5);

// A field of fractal noise sampled once on a grid and read back bilinearly:
// cheap for the many samples a picture takes. Repeats over [0, 1) in both
// directions.
class NoisePlane {
public:
    NoisePlane(int size, int cells, int octaves, uint32_t seed, double gain = 0.5);
    // (u, v) in repeat units; any real value.
    double operator()(double u, double v) const;

private:
    int size_;
    std::vector<float> v_;
};

// The nearest and second-nearest feature points of a cellular pattern that
// repeats every (cx, cy) cells; (x, y) in cell units. jitter 0..1 moves the
// points away from the cell centres.
struct CellHit {
    double d1, d2;  // distances to the nearest and the second-nearest point
    uint32_t id;    // the nearest point's cell, stable across the repeat
    double fx, fy;  // position relative to the nearest point
};
CellHit Cells(double x, double y, int cx, int cy, uint32_t seed, double jitter = 0.9);

// ---- Files -------------------------------------------------------------------

// 8-bit channels, rounded and clamped.
struct Bytes {
    uint8_t r, g, b;
};
Bytes ToBytes(Rgb c);

// A 24-bit bottom-up BMP file with a 40-byte info header.
std::vector<uint8_t> EncodeBmp(const Picture& pic);
// The billboard image: a magic word, an optional comment line, "256 256",
// "255", a line feed, then the RGB bytes with the top row first.
std::vector<uint8_t> EncodeBillboard(const Picture& pic, const char* comment);

// Writes the bytes, making the folders on the way; throws on failure.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
void WriteText(const std::string& path, const std::string& text);

}  // namespace cat
