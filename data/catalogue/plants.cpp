/*
 * Holds the plant list and paints a picture for each entry. Plants() gathers the specs, and
 * DrawPlant sends one of them to the tree, shrub or flower painter according to its type. The
 * painters work from back to front on a PlantCanvas, take their variation from a Dice seeded by
 * the spec, and describe leafy areas as Region tests that Foliage and Blossoms scatter dabs into.
 * Resolve then reduces the samples to a picture in which pure black means empty ground, a
 * convention PlantPreview depends on when it shrinks that picture.
 */
#include "data/catalogue/plants.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace cat {

namespace {

// ---- The painter ----------------------------------------------------------------

// Samples at twice the picture's resolution; a sample is plant or empty.
// Picture units: 0 to 256 across, 0 at the top, the ground at 256.
class PlantCanvas {
public:
    // Drawing calls take picture units; multiplying by kScale gives sample indices, and sample s
    // has its centre at (s + 0.5) / kScale. The canvas therefore holds 512 x 512 samples.
    static constexpr int kSide = 256, kScale = 2, kSamples = kSide * kScale;

    // covered_ takes its size from color_, which works because color_ is declared first and
    // members are initialised in the order of declaration.
    PlantCanvas() : color_(size_t(kSamples) * kSamples), covered_(color_.size(), 0) {}

    // Paints each sample whose centre passes the test, replacing what was there, so the order of
    // calls decides what lies in front. The box only limits the search: it must enclose the whole
    // shape, or the shape is cut off at the box.
    template <class Inside>
    void Fill(double x0, double y0, double x1, double y1, Rgb c, Inside inside) {
        // The box is rounded outwards to samples and clipped to the canvas, so shapes may hang
        // over the edge. One that lies wholly outside gives an empty loop.
        const int sx0 = std::max(0, int(std::floor(x0 * kScale)));
        const int sy0 = std::max(0, int(std::floor(y0 * kScale)));
        const int sx1 = std::min(kSamples - 1, int(std::ceil(x1 * kScale)));
        const int sy1 = std::min(kSamples - 1, int(std::ceil(y1 * kScale)));
        for (int sy = sy0; sy <= sy1; ++sy) {
            const double y = (sy + 0.5) / kScale;
            for (int sx = sx0; sx <= sx1; ++sx) {
                const double x = (sx + 0.5) / kScale;
                if (!inside(x, y)) continue;
                const size_t i = size_t(sy) * kSamples + sx;
                color_[i] = c;
                covered_[i] = 1;
            }
        }
    }

    // The ellipse turned by the angle, filled span by span: on each row of
    // samples the inside is the interval between the roots of its equation.
    void Ellipse(double cx, double cy, double rx, double ry, Rgb c, double angle = 0) {
        // With dx and dy measured from the centre, the turned ellipse is A dx² + B dx dy + C dy² =
        // 1. As y points down, a positive angle turns it clockwise in the picture. Neither radius
        // may be zero, since both are divided by.
        const double ca = std::cos(angle), sa = std::sin(angle);
        const double irx = 1 / (rx * rx), iry = 1 / (ry * ry);
        const double A = ca * ca * irx + sa * sa * iry;
        const double B = 2 * ca * sa * (irx - iry);
        const double C = sa * sa * irx + ca * ca * iry;
        // For a circle of radius r, A and C are 1 / r² and B is 0, so this comes out as r.
        const double half = std::sqrt(A / (A * C - B * B / 4));  // the vertical extent
        const int sy0 = std::max(0, int(std::floor((cy - half) * kScale)));
        const int sy1 = std::min(kSamples - 1, int(std::ceil((cy + half) * kScale)));
        for (int sy = sy0; sy <= sy1; ++sy) {
            const double dy = (sy + 0.5) / kScale - cy;
            // For a fixed row the equation is a quadratic in dx. A negative discriminant means
            // that the row passes above or below the ellipse, which happens because the row range
            // was rounded outwards.
            const double b = B * dy, disc = b * b - 4 * A * (C * dy * dy - 1);
            if (disc < 0) continue;
            const double r = std::sqrt(disc);
            const double x0 = cx + (-b - r) / (2 * A), x1 = cx + (-b + r) / (2 * A);
            // The half sample converts an edge into the first and last sample centres inside it. A
            // span from 10.1 to 12.1 gives samples 20 to 23, with centres 10.25 to 11.75. A span
            // that falls between two centres paints nothing.
            const int sx0 = std::max(0, int(std::ceil(x0 * kScale - 0.5)));
            const int sx1 = std::min(kSamples - 1, int(std::floor(x1 * kScale - 0.5)));
            for (int sx = sx0; sx <= sx1; ++sx) {
                const size_t i = size_t(sy) * kSamples + sx;
                color_[i] = c;
                covered_[i] = 1;
            }
        }
    }

    // A stroke from a to b whose half width goes from ra to rb.
    void Stroke(double ax, double ay, double bx, double by, double ra, double rb, Rgb c) {
        // The box is widened by the larger half width, so that the round ends and the thick side
        // are not clipped.
        const double vx = bx - ax, vy = by - ay, len2 = vx * vx + vy * vy;
        const double r = std::max(ra, rb);
        Fill(std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r, std::max(ay, by) + r,
             c, [&](double x, double y) {
                 // t is the point's nearest position along the line. Clamping it to 0 and 1 rounds
                 // off the ends, and a stroke of no length becomes a disc of half width ra instead
                 // of dividing by zero.
                 const double t =
                     len2 > 0 ? std::clamp(((x - ax) * vx + (y - ay) * vy) / len2, 0.0, 1.0) : 0.0;
                 const double dx = x - (ax + t * vx), dy = y - (ay + t * vy);
                 const double w = ra + (rb - ra) * t;
                 return dx * dx + dy * dy <= w * w;
             });
    }

    // A quadratic curve from a over c to b, as short strokes.
    void Curve(double ax, double ay, double cx, double cy, double bx, double by, double ra,
               double rb, Rgb col) {
        // Each stroke begins at the width at which the one before it ended, and their round ends
        // overlap, so the bends show no gaps. The point c pulls the curve towards itself but is
        // not on it.
        const int n = 10;
        double px = ax, py = ay;
        for (int i = 1; i <= n; ++i) {
            const double t = double(i) / n, s = 1 - t;
            const double x = s * s * ax + 2 * s * t * cx + t * t * bx;
            const double y = s * s * ay + 2 * s * t * cy + t * t * by;
            Stroke(px, py, x, y, ra + (rb - ra) * (t - 1.0 / n), ra + (rb - ra) * t, col);
            px = x, py = y;
        }
    }

    // Reports what has been painted so far, so the snow that asks it must come after the leaves.
    // Points outside the canvas count as empty.
    bool Covered(double x, double y) const {
        const int sx = int(x * kScale), sy = int(y * kScale);
        return sx >= 0 && sy >= 0 && sx < kSamples && sy < kSamples &&
               covered_[size_t(sy) * kSamples + sx] != 0;
    }

    // The picture: a pixel is the plant where at least half its samples are,
    // in the mean colour of those samples only, so that no dark fringe of
    // the black ground is blended in; everything else is pure black.
    Picture Resolve() const {
        Picture pic(kSide, kSide);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                Rgb sum{0, 0, 0};
                int n = 0;
                for (int j = 0; j < kScale; ++j)
                    for (int i = 0; i < kScale; ++i) {
                        // Picture pixel (x, y) owns the kScale x kScale block of samples that
                        // starts at (x * kScale, y * kScale). With kScale 2 that is four samples,
                        // of which two must be covered.
                        const size_t k = size_t(y * kScale + j) * kSamples + x * kScale + i;
                        if (covered_[k]) sum = sum + color_[k], ++n;
                    }
                if (n * 2 < kScale * kScale) continue;
                Rgb c = sum * (1.0 / n);
                const Bytes b = ToBytes(c);
                // Empty ground is recognised by its zero bytes alone, here and in PlantPreview, so
                // a very dark leaf must not round down to them.
                if (b.r < 2 && b.g < 2 && b.b < 2) c = {2, 3, 2};  // never pure black
                pic.at(x, y) = c;
            }
        }
        // A lone pixel of ground between four of the plant is filled with
        // their colour: the black inside the plant would show as a pinhole.
        auto ground = [&](int x, int y) {
            const Bytes b = ToBytes(pic.at(x, y));
            return (b.r | b.g | b.b) == 0;
        };
        // Filling in place cannot spread: two ground pixels side by side block each other and both
        // stay. The outermost rows and columns are left out because they lack a neighbour on one
        // side.
        for (int y = 1; y + 1 < kSide; ++y)
            for (int x = 1; x + 1 < kSide; ++x)
                if (ground(x, y) && !ground(x - 1, y) && !ground(x + 1, y) && !ground(x, y - 1) &&
                    !ground(x, y + 1))
                    pic.at(x, y) = (pic.at(x - 1, y) + pic.at(x + 1, y) + pic.at(x, y - 1) +
                                    pic.at(x, y + 1)) *
                                   0.25;
        return pic;
    }

private:
    // Row by row, kSamples to a row. A colour means something only where covered_ is 1 for the
    // same index.
    std::vector<Rgb> color_;
    std::vector<uint8_t> covered_;
};

// A pseudo-random stream for one plant.
class Dice {
public:
    explicit Dice(uint32_t seed) : seed_(seed) {}
    // Each number depends only on the seed and on how many were drawn before it. An extra or
    // missing draw in a painter therefore changes everything drawn after it for that plant.
    double operator()() { return Unit(Hash(seed_, n_++)); }
    double In(double a, double b) { return a + (b - a) * (*this)(); }

private:
    uint32_t seed_;
    uint32_t n_ = 0;
};

// Maps r onto the list in equal shares: with five colours, 0.5 picks index 2. The minimum keeps r
// = 1 on the last entry. The list must not be empty, since size() - 1 would wrap round.
Rgb Pick(const std::vector<Rgb>& v, double r) {
    return v[std::min(v.size() - 1, size_t(r * v.size()))];
}

using Region = std::function<bool(double, double)>;

// Leaves as small dabs inside a region (centre cx, cy, radius r for the
// lighting): darker at the back and lower right, lighter at the front and
// upper left, with gaps where the ground shows through.
void Foliage(PlantCanvas& cv, Dice& d, const Region& inside, double x0, double y0, double x1,
             double y1, double cx, double cy, double r, const std::vector<Rgb>& leaves, double dab,
             int count, double stretch = 1.0) {
    // Each pass places a third of the dabs over the ones before, so the last pass is in front.
    // Pass brightness starts at 0.62, 0.84 and 1.06, which gives the crown its depth.
    for (int pass = 0; pass < 3; ++pass) {
        const int n = count / 3;
        // Points are drawn from the box and rejected outside the region. The limit of 20 tries a
        // dab ends the loop when the region fills little of its box or none of it, at the price of
        // fewer dabs.
        for (int k = 0, tries = 0; k < n && tries < n * 20; ++tries) {
            const double x = d.In(x0, x1), y = d.In(y0, y1);
            if (!inside(x, y)) continue;
            ++k;
            // Later passes stay towards the light and in front.
            const double lx = (x - cx) / r, ly = (y - cy) / r;
            // lx + ly grows towards the lower right. Pass 1 skips points above a limit drawn from
            // 0.45 to 0.95, pass 2 above one from 0 to 0.5. A skipped point has already been
            // counted, so later passes paint fewer dabs and leave the darker ones in view.
            if (pass > 0 && lx + ly > 0.9 - pass * 0.45 + d() * 0.5) continue;
            // In the last pass a point at lx = ly = -0.5 gets 1.06 + 0.22 * 0.7, about 1.21,
            // before the random part. The clamp keeps far corners from going black or washing out.
            const double light =
                0.62 + 0.22 * pass - 0.22 * (lx * 0.6 + ly * 0.8) + d.In(-0.1, 0.1);
            const Rgb c = Shade(Pick(leaves, d()), std::clamp(light, 0.35, 1.35));
            const double s = dab * d.In(0.7, 1.3);
            // Only the dab's centre was tested against the region, so leaves stick out over its
            // outline and roughen it. A stretch above 1 makes them wider than tall.
            cv.Ellipse(x, y, s * stretch, s, c, d.In(-0.6, 0.6));
        }
    }
}

// Flowers as small discs with a lighter middle over the front of a region.
void Blossoms(PlantCanvas& cv, Dice& d, const Region& inside, double x0, double y0, double x1,
              double y1, const std::vector<Rgb>& flowers, double size, int count) {
    // Works by rejection like Foliage, with up to 30 tries a flower. A count of zero draws nothing
    // and uses up no random numbers.
    for (int k = 0, tries = 0; k < count && tries < count * 30; ++tries) {
        const double x = d.In(x0, x1), y = d.In(y0, y1);
        if (!inside(x, y)) continue;
        ++k;
        const Rgb c = Pick(flowers, d());
        const double s = size * d.In(0.7, 1.3);
        // Three discs make one flower: a darker one shifted to the lower right as its shadow, the
        // flower itself, and a small light one towards the upper left, matching the light on the
        // leaves.
        cv.Ellipse(x + s * 0.2, y + s * 0.2, s, s, Shade(c, 0.7));
        cv.Ellipse(x, y, s, s, c);
        cv.Ellipse(x - s * 0.25, y - s * 0.25, s * 0.45, s * 0.45, Shade(c, 1.25));
    }
}

Region EllipseRegion(double cx, double cy, double rx, double ry) {
    // Captures by value, because the returned test is used after the parameters of this call are
    // gone.
    return [=](double x, double y) {
        const double u = (x - cx) / rx, v = (y - cy) / ry;
        return u * u + v * v <= 1.0;
    };
}

// Paints the trunk on the centre line x = 128 with branches to alternate sides. The tree shapes
// call it before their leaves, so the crown covers most of it. As y points down, topY is the
// smaller of the two heights.
void Trunk(PlantCanvas& cv, Dice& d, const PlantSpec& p, double baseY, double topY, double w,
           int branches, double spread) {
    const Rgb bark = p.whiteBark ? Hex(0xE8E4DC) : p.bark;
    cv.Stroke(128, baseY, 128 + d.In(-3, 3), topY, w, w * 0.45, bark);
    for (int i = 0; i < branches; ++i) {
        // Branches leave the trunk between 35 and 95 per cent of its height. With the base at 256
        // and the top at 110, t = 0.5 starts one at y = 183, and it ends 15 to 45 units higher.
        const double t = d.In(0.35, 0.95);
        const double sy = baseY + (topY - baseY) * t;
        const double side = (i & 1) ? 1 : -1;
        const double ex = 128 + side * spread * d.In(0.4, 1.0), ey = sy - d.In(15, 45);
        cv.Stroke(128, sy, ex, ey, w * 0.45, w * 0.15, Shade(bark, 0.85));
    }
    if (p.whiteBark) {  // the dark marks of a birch
        for (int i = 0; i < 14; ++i) {
            const double y = d.In(topY, baseY - 4);
            cv.Ellipse(128 + d.In(-w * 0.5, w * 0.5), y, w * 0.5, 1.2, Hex(0x3A3430));
        }
    }
}

// ---- The shapes ---------------------------------------------------------------------

void DrawTree(PlantCanvas& cv, Dice& d, const PlantSpec& p) {
    // Paints wood first, then leaves, then blossoms or snow, each over the last. A shape without a
    // case here leaves the canvas empty, and snow is drawn only by the Pyramid, Column and Pine
    // cases.
    const auto& L = p.leaves;
    const bool flowers = !p.flowers.empty();
    switch (p.shape) {
        case PlantShape::Round:
        case PlantShape::Oval:
        case PlantShape::Spreading:
        case PlantShape::Vase: {
            // These are the values for Round; the lines below replace what differs for the other
            // three shapes. The crown is centred on (cx, cy) with half sizes rx and ry, and
            // trunkTop is the height at which the trunk ends inside it.
            double cx = 128, cy = 92, rx = 100, ry = 82, trunkTop = 110;
            if (p.shape == PlantShape::Oval) cy = 88, rx = 78, ry = 86;
            if (p.shape == PlantShape::Spreading) cy = 100, rx = 122, ry = 64, trunkTop = 120;
            if (p.shape == PlantShape::Vase) cy = 84, rx = 108, ry = 76, trunkTop = 150;
            Trunk(cv, d, p, 256, trunkTop, p.shape == PlantShape::Spreading ? 9 : 7, 6, rx * 0.7);
            // The crown: a few overlapping lobes.
            std::vector<std::array<double, 4>> lobes;
            // Each lobe sits on an ellipse about half the crown's size and measures 0.65 to 0.73
            // of the crown, so neighbouring lobes overlap and the outline turns out uneven. The
            // central lobe added afterwards closes the middle.
            for (int i = 0; i < 6; ++i) {
                const double a = d.In(0, 2 * kPi), rr = d.In(0.25, 0.45);
                lobes.push_back({cx + std::cos(a) * rx * 0.5, cy + std::sin(a) * ry * 0.45,
                                 rx * (0.55 + rr * 0.4), ry * (0.55 + rr * 0.4)});
            }
            lobes.push_back({cx, cy, rx * 0.8, ry * 0.8});
            // For Vase a wedge that widens downwards is left free of leaves, so that the limbs
            // show. With cy = 84 and ry = 76 it can begin below y = 106.8, and at y = 134 it is 35
            // units wide to each side.
            const Region crown = [=](double x, double y) {
                if (p.shape == PlantShape::Vase && y > cy + ry * 0.3 &&
                    std::fabs(x - cx) < (y - cy) * 0.9 - 10)
                    return false;
                for (const auto& l : lobes) {
                    const double u = (x - l[0]) / l[2], v = (y - l[1]) / l[3];
                    if (u * u + v * v <= 1) return x > 2 && x < 254 && y > 2;
                }
                return false;
            };
            // The box is the plain crown size. Lobes may reach past it, but points are drawn only
            // inside the box, so the crown's centres of leaves stay within rx and ry.
            Foliage(cv, d, crown, cx - rx, cy - ry, cx + rx, cy + ry, cx, cy, rx, L, 7.5, 2400);
            if (flowers)
                Blossoms(cv, d, crown, cx - rx, cy - ry, cx + rx, cy + ry, p.flowers, 3.2,
                         int(900 * p.bloom));
            break;
        }
        case PlantShape::Weeping: {
            Trunk(cv, d, p, 256, 70, 8, 5, 60);
            const Region dome = EllipseRegion(128, 80, 96, 62);
            Foliage(cv, d, dome, 30, 18, 226, 142, 128, 80, 96, L, 7, 1200);
            // Curtains of hanging leaves.
            for (int i = 0; i < 70; ++i) {
                // Each strand starts from the upper arc of an ellipse 100 wide and 58 high to each
                // side of (128, 80), close to the dome's outline. The maximum guards the root at
                // the far ends, where rounding could make it negative.
                const double x = d.In(28, 228),
                             top = 80 -
                                   58 * std::sqrt(std::max(0.0, 1 - std::pow((x - 128) / 100, 2)));
                const double bottom = d.In(190, 246);
                const Rgb c = Shade(Pick(L, d()), d.In(0.7, 1.2));
                for (double y = top + 10; y < bottom; y += 4.5) {
                    // Strands lean outwards the further they hang: at x = 228 and 150 units below
                    // the top the shift is 8 units to the right, and on the left side it is
                    // mirrored.
                    const double sway = (x - 128) * 0.08 * (y - top) / 150;
                    cv.Ellipse(x + sway + d.In(-1.5, 1.5), y, 2.0, 3.6, Shade(c, d.In(0.85, 1.15)));
                }
            }
            break;
        }
        case PlantShape::Pyramid: {
            cv.Stroke(128, 256, 128, 20, 6, 2, p.bark);
            const int tiers = 9;
            // Tiers start 24 units apart but are 44 high, so each overlaps the next by 20. Going
            // downwards, every new tier is painted over the skirt of the one above. The half width
            // grows from about 38 at the first to about 119 at the last.
            for (int t = 0; t < tiers; ++t) {
                const double top = 8 + t * 24.0, bottom = top + 44;
                const double half = 20 + (bottom - 8) * 0.42;
                const Region tier = [=](double x, double y) {
                    if (y < top || y > bottom) return false;
                    // The tier is a triangle: no width at its top, the full half width at its
                    // bottom.
                    const double w = half * (y - top) / (bottom - top);
                    return std::fabs(x - 128) <= w && y < 248;
                };
                Foliage(cv, d, tier, 128 - half, top, 128 + half, bottom, 128, top + 20, half, L,
                        4.5, 420, 1.6);
            }
            if (p.snow) {
                for (int k = 0; k < 260; ++k) {
                    const double y = d.In(10, 240), w = 20 + (y - 8) * 0.42;
                    const double x = 128 + d.In(-w, w) * 0.9;
                    // Snow lies only in the upper 8 units of each 24-unit tier step. At y = 35 the
                    // offset is 3 and snow may fall; at y = 50 it is 18 and does not. Covered
                    // keeps it off the empty ground beside the tree.
                    if (Wrap(y - 8, 24) < 8 && cv.Covered(x, y))
                        cv.Ellipse(x, y, 5, 1.8, Hex(0xF4F8FC));
                }
            }
            break;
        }
        case PlantShape::Column: {
            cv.Stroke(128, 256, 128, 30, 5, 2, p.bark);
            const Region col = [](double x, double y) {
                // The square root gives a blunt, quickly widening tip. Below t = 0.85 the column
                // draws in again, down to 0.625 of its width at the foot, which is 32.5 units to
                // each side.
                const double t = (y - 6) / 244;  // 0 at the tip
                const double w =
                    52 * std::sqrt(std::max(0.0, t)) * (t > 0.85 ? (1.0 - (t - 0.85) * 2.5) : 1.0);
                return y > 6 && y < 250 && std::fabs(x - 128) <= w;
            };
            Foliage(cv, d, col, 70, 6, 186, 250, 118, 110, 60, L, 5, 2600);
            if (p.snow) {
                for (int k = 0; k < 160; ++k) {
                    const double x = d.In(80, 176), y = d.In(20, 240);
                    // Both tests are needed: col keeps the snow inside the column, and Covered
                    // leaves the gaps between the leaves open.
                    if (col(x, y) && cv.Covered(x, y)) cv.Ellipse(x, y, 3.5, 1.6, Hex(0xF4F8FC));
                }
            }
            break;
        }
        case PlantShape::Pine: {
            cv.Stroke(128, 256, 126, 20, 8, 3, p.bark);
            for (int i = 0; i < 12; ++i) {
                // Branches go down the trunk about 15 units apart, on alternate sides, and
                // lengthen with depth: from 30 units plus a little near the top to at most about
                // 111 at the lowest.
                const double y = 40 + i * 15.0 + d.In(-5, 5);
                const double side = (i & 1) ? 1 : -1;
                const double len = 30 + (y - 30) * 0.45 * d.In(0.7, 1.0);
                const double ex = 128 + side * len, ey = y - d.In(5, 20);
                cv.Stroke(128, y + 10, ex, ey, 3, 1.2, Shade(p.bark, 0.85));
                // The tuft is centred at three quarters of the branch and reaches 0.55 of its
                // length each way, so it covers the branch from 0.2 to 1.3 of its length and hides
                // the tip while the inner part stays bare.
                const Region tuft = EllipseRegion(ex - side * len * 0.25, ey - 4, len * 0.55, 17);
                Foliage(cv, d, tuft, ex - side * len * 0.25 - len * 0.55, ey - 21,
                        ex - side * len * 0.25 + len * 0.55, ey + 13, ex, ey - 8, len * 0.5, L, 4,
                        300, 1.3);
            }
            // Covers the upper end of the trunk, which stops at y = 20, inside this ellipse.
            const Region top = EllipseRegion(128, 36, 34, 30);
            Foliage(cv, d, top, 94, 6, 162, 66, 128, 36, 34, L, 4, 320, 1.3);
            if (p.snow) {
                for (int k = 0; k < 200; ++k) {
                    const double x = d.In(20, 236), y = d.In(10, 220);
                    if (cv.Covered(x, y)) cv.Ellipse(x, y, 3, 1.3, Hex(0xF4F8FC));
                }
            }
            break;
        }
        case PlantShape::Palm:
        case PlantShape::FanPalm: {
            const double lean = d.In(-14, 14);
            for (int i = 0; i < 20; ++i) {
                // The sideways shift grows with the square of the height, so the trunk leaves the
                // ground upright and bends further up. The alternating shade of the twenty pieces
                // makes the rings of the bark.
                const double t0 = i / 20.0, t1 = (i + 1) / 20.0;
                const double y0 = 256 - t0 * 190, y1 = 256 - t1 * 190;
                const double x0 = 128 + lean * t0 * t0, x1 = 128 + lean * t1 * t1;
                cv.Stroke(x0, y0, x1, y1, 7 - 2 * t0, 7 - 2 * t1,
                          Shade(p.bark, (i & 1) ? 0.85 : 1.05));
            }
            // The point where the last trunk piece ends, at t = 1. The fronds are hung from it, so
            // it must follow any change to the trunk's lean or its height of 190.
            const double hx = 128 + lean, hy = 66;
            if (p.shape == PlantShape::Palm) {
                for (int f = 0; f < 11; ++f) {
                    // Eleven fronds fan out from left over the top to right, from -0.05 to 1.05 of
                    // a half turn, each a little off its place so that the fan does not look
                    // regular.
                    const double a = -kPi * 0.05 + f * kPi * 1.1 / 10 + d.In(-0.1, 0.1);
                    const double len = d.In(80, 108);
                    // The tips droop: a frond pointing straight up ends back at the height of the
                    // head, and a level one 0.55 of its length below it. The middle point lies
                    // higher, which gives the arch.
                    const double ex = hx - std::cos(a) * len,
                                 ey = hy - std::sin(a) * len * 0.55 + len * 0.55;
                    const double mx = hx - std::cos(a) * len * 0.5,
                                 my = hy - std::sin(a) * len * 0.7;
                    const Rgb c = Shade(Pick(L, d()), d.In(0.8, 1.15));
                    cv.Curve(hx, hy, mx, my, ex, ey, 1.6, 0.6, Shade(c, 0.7));
                    for (int k = 2; k < 20; ++k) {  // leaflets down both sides
                        // Uses the same curve formula as Curve, so that the leaflets grow from the
                        // frond's rib. It starts at k = 2 to leave the stalk bare, and the
                        // leaflets shorten from about 15 units to about 7.
                        const double t = k / 20.0, s = 1 - t;
                        const double x = s * s * hx + 2 * s * t * mx + t * t * ex;
                        const double y = s * s * hy + 2 * s * t * my + t * t * ey;
                        const double l = 16 * (1 - t * 0.6);
                        cv.Stroke(x, y, x - 3, y + l, 1.2, 0.4, c);
                        cv.Stroke(x, y, x + 3, y + l * 0.9, 1.2, 0.4, Shade(c, 0.85));
                    }
                }
            } else {
                const Region head = EllipseRegion(hx, hy, 70, 56);
                // Here the fronds are straight rays in all directions, flattened to 0.8 in height.
                // The leaves that follow cover their inner ends, so only the tips stand out of the
                // head as spikes.
                for (int k = 0; k < 160; ++k) {
                    const double a = d.In(0, 2 * kPi), len = d.In(50, 92);
                    const Rgb c = Shade(Pick(L, d()), d.In(0.7, 1.2));
                    cv.Stroke(hx, hy, hx + std::cos(a) * len, hy + std::sin(a) * len * 0.8, 2.2,
                              0.8, c);
                }
                Foliage(cv, d, head, hx - 70, hy - 56, hx + 70, hy + 56, hx, hy, 60, L, 6, 500);
                // The skirt of dry fronds.
                for (int k = 0; k < 40; ++k)
                    cv.Stroke(hx + d.In(-14, 14), hy + 20, hx + d.In(-10, 10), hy + d.In(50, 70),
                              1.6, 1.0, Hex(0x9A7A4A));
            }
            break;
        }
        default: break;
    }
}

// The counterpart of DrawTree for shrubs, with its own set of shapes. Pyramid means a single cone
// here instead of tiers, and a shape without a case leaves the canvas empty.
void DrawShrub(PlantCanvas& cv, Dice& d, const PlantSpec& p) {
    const auto& L = p.leaves;
    const bool flowers = !p.flowers.empty();
    switch (p.shape) {
        case PlantShape::Mound:
        case PlantShape::Upright:
        case PlantShape::Creeping: {
            // Mound is the default, and the other two replace what differs. The values put the
            // lower edge of each body close to the ground at 256; Creeping would reach 266, and
            // the y < 254 test in the body cuts it flat.
            double cx = 128, cy = 150, rx = 120, ry = 106;
            if (p.shape == PlantShape::Upright) cy = 128, rx = 86, ry = 124;
            if (p.shape == PlantShape::Creeping) cy = 214, rx = 126, ry = 52;
            // The stems start close together at the ground and fan out into the body. They are
            // painted first, so they show only through gaps in the leaves.
            for (int i = 0; i < 9; ++i) {  // stems
                const double ex = cx + d.In(-rx, rx) * 0.7, ey = cy - d.In(0, ry) * 0.6;
                cv.Stroke(128 + d.In(-10, 10), 255, ex, ey, 2.5, 1.0, p.bark);
            }
            const Region body = [=](double x, double y) {
                const double u = (x - cx) / rx, v = (y - cy) / ry;
                return u * u + v * v <= 1.0 && y < 254;
            };
            Foliage(cv, d, body, cx - rx, cy - ry, cx + rx, cy + ry, cx - 10, cy - 10, rx, L,
                    p.shape == PlantShape::Creeping ? 4.5 : 6, 2600,
                    p.shape == PlantShape::Creeping ? 1.6 : 1.0);
            if (flowers)
                Blossoms(cv, d, body, cx - rx, cy - ry, cx + rx, cy + ry, p.flowers,
                         p.bloom > 0.6 ? 6 : 3.6, int(p.bloom * 260));
            break;
        }
        case PlantShape::Fountain: {
            for (int i = 0; i < 44; ++i) {
                const double side = d.In(-1, 1);
                // The end lies low, and the middle point far above it near the top of the picture,
                // so each stem rises from the centre and arches over to the side.
                const double ex = 128 + side * 126, ey = d.In(150, 245);
                const double mx = 128 + side * 60, my = d.In(0, 40);
                const Rgb stem = Shade(p.bark, 0.9);
                cv.Curve(128, 256, mx, my, ex, ey, 2.2, 0.8, stem);
                // Starts at 3 to keep the foot of the stem bare. The points follow the same curve
                // as the stem, and the dabs are scattered up to 5 units around it.
                for (int k = 3; k <= 40; ++k) {
                    const double t = k / 40.0, s = 1 - t;
                    const double x = s * s * 128 + 2 * s * t * mx + t * t * ex;
                    const double y = s * s * 256 + 2 * s * t * my + t * t * ey;
                    // Bloom is the chance that a dab is a flower instead of a leaf. The flowers
                    // test comes first, so Pick is not asked for a colour from an empty list.
                    const bool bloom = flowers && d() < p.bloom;
                    const Rgb c =
                        bloom ? Pick(p.flowers, d()) : Shade(Pick(L, d()), d.In(0.7, 1.2));
                    cv.Ellipse(x + d.In(-5, 5), y + d.In(-5, 5), bloom ? 3.6 : 5.5,
                               bloom ? 3.6 : 3.4, c, d.In(-1, 1));
                }
            }
            break;
        }
        case PlantShape::Pyramid:
        case PlantShape::Column: {
            // A plain cone from the tip at y = 4, widening evenly to 96 units on each side. The
            // leaf box is given separately and reaches 98, so it encloses the cone.
            const Region cone = [](double x, double y) {
                const double t = (y - 4) / 250;
                return y > 4 && y < 254 && std::fabs(x - 128) <= 96 * t;
            };
            Foliage(cv, d, cone, 30, 4, 226, 254, 118, 120, 80, L, 5, 3000);
            if (flowers) Blossoms(cv, d, cone, 30, 4, 226, 254, p.flowers, 2.8, int(p.bloom * 500));
            break;
        }
        case PlantShape::Grass: {
            for (int i = 0; i < 150; ++i) {
                // The blade's angle from upright, in radians. The last term of ey lets leaning
                // blades droop: a blade of length 200 ends at y = 96 when upright, and at about
                // 230 when it leans by 1.
                const double a = d.In(-1.25, 1.25);
                const double len = d.In(150, 250);
                const double ex = 128 + std::sin(a) * len * 0.75,
                             ey = 256 - std::cos(a) * len * 0.8 + std::fabs(a) * 60;
                const double mx = 128 + std::sin(a) * len * 0.3, my = 256 - len * 0.85;
                const Rgb c = Shade(Pick(L, d()), d.In(0.75, 1.25));
                cv.Curve(128 + d.In(-14, 14), 256, mx, my, ex, ey, 1.5, 0.5, c);
                if (flowers && d() < p.bloom) {
                    // The head is taller than wide, and turning it by the blade's angle lines it
                    // up with the direction in which the blade leans.
                    cv.Ellipse(ex, ey, 3.5, 9, Pick(p.flowers, d()), a);
                }
            }
            break;
        }
        default: break;
    }
}

// Paints the plants that are neither trees nor shrubs. These cases read the first leaf colour and
// pick flowers without a test, so both lists of the spec must hold at least one colour.
void DrawFlower(PlantCanvas& cv, Dice& d, const PlantSpec& p) {
    const auto& L = p.leaves;
    switch (p.shape) {
        case PlantShape::FlowerMound:
        case PlantShape::Carpet: {
            const bool carpet = p.shape == PlantShape::Carpet;
            // Carpet is the same half-buried ellipse as FlowerMound, only lower and flatter. Both
            // reach past the ground, and the y < 254 test cuts them off there.
            const double cy = carpet ? 200 : 160, ry = carpet ? 56 : 96;
            const Region body = [=](double x, double y) {
                const double u = (x - 128) / 124, v = (y - cy) / ry;
                return u * u + v * v <= 1.0 && y < 254;
            };
            for (int i = 0; i < 16; ++i)
                cv.Stroke(128 + d.In(-20, 20), 256, 128 + d.In(-100, 100), cy + d.In(-ry, 0) * 0.7,
                          1.6, 0.8, Shade(L[0], 0.8));
            Foliage(cv, d, body, 4, cy - ry, 252, cy + ry, 118, cy - 20, 124, L, carpet ? 4 : 7,
                    1600);
            // For a mound, bloom is the size of the flowers, and their number falls as they grow:
            // 0.55 gives about 109 of size 7.7, and 1.1 gives 54 of size 15.4. The floor of 0.3
            // limits the number to 200 and avoids dividing by zero.
            Blossoms(cv, d, body, 4, cy - ry, 252, cy + ry, p.flowers, carpet ? 3.4 : p.bloom * 14,
                     carpet ? 520 : int(60 / std::max(0.3, p.bloom)));
            break;
        }
        case PlantShape::Spikes: {
            const Region base = EllipseRegion(128, 214, 118, 46);
            Foliage(cv, d, base, 10, 168, 246, 256, 120, 200, 110, L, 7, 900);
            for (int s = 0; s < 11; ++s) {
                // Eleven spikes stand 20.8 units apart from x = 24 to 232, each moved by up to 6
                // and with a height of its own. Their stems start inside the leaves already
                // painted and run over them.
                const double x = 24 + s * 20.8 + d.In(-6, 6), top = d.In(14, 60), bottom = 200;
                cv.Stroke(x, 250, x + d.In(-4, 4), top, 2.4, 1.4, Shade(L[0], 0.8));
                const Rgb c = Pick(p.flowers, d());
                // Ends 30 units above bottom, so part of the stem stays bare. The florets widen
                // downwards from the tip, and the darker left and lighter right ones are set 2.5
                // units apart in height so that they interlock.
                for (double y = top; y < bottom - 30; y += 5.5) {
                    const double w = 6.5 * (0.5 + 0.5 * (y - top) / (bottom - top));
                    cv.Ellipse(x - w * 0.4, y, w * 0.6, 3.4, Shade(c, 0.85));
                    cv.Ellipse(x + w * 0.4, y + 2.5, w * 0.6, 3.4, Shade(c, 1.1));
                }
            }
            break;
        }
        case PlantShape::Tall: {
            cv.Stroke(128, 256, 124, 50, 5, 3.5, Shade(L[0], 0.75));
            for (int k = 0; k < 8; ++k) {
                // Leaves climb the stem in steps of 22 on alternate sides and get smaller upwards.
                // The sign of the tilt follows the side, so the outer tip droops on both.
                const double y = 230 - k * 22.0, side = (k & 1) ? 1 : -1;
                const Rgb c = Shade(Pick(L, d()), d.In(0.8, 1.1));
                cv.Stroke(126, y, 126 + side * 30, y - 10, 1.5, 1.0, c);
                cv.Ellipse(126 + side * 52, y - 8, 28 - k * 1.5, 17 - k, c, side * 0.3);
            }
            const Rgb petals = p.flowers[0];
            // The 24 petals stand around an ellipse, each turned to point away from the middle.
            // The brown disc goes on afterwards and covers their inner ends, so this order must
            // stay.
            for (int k = 0; k < 24; ++k) {
                const double a = k * 2 * kPi / 24;
                cv.Ellipse(124 + std::cos(a) * 36, 48 + std::sin(a) * 30, 14, 6,
                           Shade(petals, d.In(0.85, 1.15)), a);
            }
            cv.Ellipse(124, 48, 28, 24, Hex(0x4A2E16));
            for (int k = 0; k < 40; ++k)
                cv.Ellipse(124 + d.In(-22, 22) * 0.9, 48 + d.In(-18, 18) * 0.9, 1.6, 1.6,
                           Hex(0x6E4A22));
            break;
        }
        default: break;
    }
}

// ---- The plants ------------------------------------------------------------------------

std::vector<Rgb> Colors(std::initializer_list<uint32_t> hex) {
    std::vector<Rgb> v;
    for (uint32_t h : hex) v.push_back(Hex(h));
    return v;
}

// These lists are filled at program start, before main. Code that calls Plants() from a static
// initialiser in another source file could run before them and find them empty.
const auto kGreen = Colors({0x3E7A2E, 0x4E8A36, 0x2E6626, 0x5E9A40, 0x467E30});
const auto kDarkGreen = Colors({0x24521E, 0x2E5E26, 0x1E461A, 0x386A2E});
const auto kLightGreen = Colors({0x6AA042, 0x7AB04C, 0x5A9038, 0x8CBE58});
const auto kBlueGreen = Colors({0x5E8A8A, 0x6E9A9C, 0x4E7A7C, 0x80A8AA});
const auto kConifer = Colors({0x1E4A2A, 0x245634, 0x183E22, 0x2E623A});
const auto kYellowGreen = Colors({0x8AA83E, 0x9AB84A, 0x7A9834, 0xAAC858});
const auto kRedLeaf = Colors({0x9A2E24, 0xB23A2A, 0x7A241C, 0xC24A32});
const auto kPurpleLeaf = Colors({0x5A2A3A, 0x6A3444, 0x4A2230, 0x7A4050});
const auto kFall = Colors({0xD2601E, 0xE08A2A, 0xB83A1E, 0xE8B040, 0xC84A22});
const auto kFallRed = Colors({0xB8281E, 0xD03A22, 0x9A1E18, 0xE05A2A});
const auto kFallYellow = Colors({0xE0B83A, 0xE8C84A, 0xC89A2A, 0xF0D860});
const Rgb kBark = Hex(0x5E4432), kGrayBark = Hex(0x7A726A), kRedBark = Hex(0x8A4A3A);

// Fills in a spec of type 3. Numbers start at id 500 and the last tree, 52, takes 551. SecondLooks
// begins at 552, so a further tree would collide with it.
PlantSpec Tree(int n, const char* common, const char* botanical, PlantShape shape,
               std::vector<Rgb> leaves, int height, int z0, int z1, int rate, int sun = 4,
               int water = 2, int soil = 3, int season = 2, std::vector<Rgb> flowers = {},
               double bloom = 0, Rgb bark = kBark, bool white = false) {
    // The values are matched to the fields of PlantSpec by position, so a field added or moved
    // there must be followed here and in Shrub and Flower. The seed comes from the plant's number,
    // which keeps its picture the same when the list is reordered.
    return {499 + n,
            "TREES",
            "TREE" + std::to_string(n),
            true,
            common,
            botanical,
            3,
            season,
            sun,
            water,
            soil,
            height,
            z0,
            z1,
            rate,
            shape,
            leaves,
            flowers,
            bloom,
            bark,
            white,
            false,
            Hash(500, uint32_t(n))};
}

// Like Tree, with type 2, ids from 300 and a fixed bark colour. The optional arguments come in
// another order: flowers and bloom stand before sun, water, soil and season.
PlantSpec Shrub(int n, const char* common, const char* botanical, PlantShape shape,
                std::vector<Rgb> leaves, int height, int z0, int z1, int rate,
                std::vector<Rgb> flowers = {}, double bloom = 0, int sun = 3, int water = 2,
                int soil = 3, int season = 2) {
    return {299 + n,
            "SHRUBS",
            "SHRUB" + std::to_string(n),
            true,
            common,
            botanical,
            2,
            season,
            sun,
            water,
            soil,
            height,
            z0,
            z1,
            rate,
            shape,
            leaves,
            flowers,
            bloom,
            Hex(0x5A4630),
            false,
            false,
            Hash(300, uint32_t(n))};
}

// Type 1 with ids from 400. Season, soil and the zone range 1 to 10 are the same for all flowers,
// and the bark colour is a green. A flower colour list is required, since DrawFlower does not cope
// without one.
PlantSpec Flower(int n, const char* common, const char* botanical, PlantShape shape,
                 std::vector<Rgb> flowers, int height, int rate, double bloom = 0.5, int sun = 4,
                 int water = 3, std::vector<Rgb> leaves = kGreen) {
    return {399 + n,
            "FLOWERS",
            "FLOWER" + std::to_string(n),
            true,
            common,
            botanical,
            1,
            2,
            sun,
            water,
            3,
            height,
            1,
            10,
            rate,
            shape,
            leaves,
            flowers,
            bloom,
            Hex(0x4A6A2A),
            false,
            false,
            Hash(400, uint32_t(n))};
}

std::vector<PlantSpec> Trees() {
    using S = PlantShape;
    const auto pink = Colors({0xF2A6C4, 0xE88AB0, 0xF8C8DA});
    const auto white = Colors({0xF8F6F0, 0xECEAE2, 0xFFFFFF});
    // The first fourteen entries must keep their order, because SecondLooks picks them by
    // position. To set the bark, an entry has to fill in the arguments before it, which is why
    // many pass an empty flower list and a bloom of 0.
    return {
        Tree(1, "Sugar Maple", "Acer saccharum", S::Round, kGreen, 900, 3, 8, 12),
        Tree(2, "Red Maple", "Acer rubrum", S::Oval, kGreen, 720, 3, 9, 15, 4, 3, 8),
        Tree(3, "White Oak", "Quercus alba", S::Spreading, kDarkGreen, 960, 3, 9, 8, 4, 2, 3, 4),
        Tree(4, "Pin Oak", "Quercus palustris", S::Oval, kDarkGreen, 840, 4, 8, 12, 4, 3, 8, 4),
        Tree(5, "Paper Birch", "Betula papyrifera", S::Oval, kLightGreen, 600, 2, 7, 15, 4, 3, 2, 2,
             {}, 0, kBark, true),
        Tree(6, "Weeping Willow", "Salix babylonica", S::Weeping, kYellowGreen, 480, 6, 8, 25, 4, 4,
             5),
        Tree(7, "Flowering Dogwood", "Cornus florida", S::Spreading, kGreen, 300, 5, 9, 10, 3, 3, 8,
             4, white, 0.9),
        Tree(8, "Eastern Redbud", "Cercis canadensis", S::Round, kGreen, 300, 4, 9, 12, 3, 2, 3, 2,
             Colors({0xC0408A, 0xD05AA0, 0xB0307A}), 1.0),
        Tree(9, "Kwanzan Cherry", "Prunus serrulata 'Kwanzan'", S::Vase, kGreen, 360, 5, 9, 12, 4,
             2, 3, 2, pink, 1.2),
        Tree(10, "Saucer Magnolia", "Magnolia x soulangeana", S::Round, kGreen, 300, 4, 9, 10, 4, 2,
             8, 2, Colors({0xF4D2DE, 0xE8A8C0, 0xFAF0F2}), 1.0),
        Tree(11, "Colorado Blue Spruce", "Picea pungens", S::Pyramid, kBlueGreen, 720, 2, 7, 8, 4,
             2, 3, 4, {}, 0, kGrayBark),
        Tree(12, "Eastern White Pine", "Pinus strobus", S::Pine, kConifer, 960, 3, 8, 15, 4, 2, 2,
             4, {}, 0, kGrayBark),
        Tree(13, "Douglas Fir", "Pseudotsuga menziesii", S::Pyramid, kConifer, 960, 4, 6, 12, 4, 3,
             8, 4, {}, 0, kBark),
        Tree(14, "American Arborvitae", "Thuja occidentalis", S::Column, kDarkGreen, 360, 2, 7, 10,
             4, 3, 3, 2),
        Tree(15, "Italian Cypress", "Cupressus sempervirens", S::Column, kConifer, 480, 7, 10, 10,
             4, 1, 1),
        Tree(16, "Honey Locust", "Gleditsia triacanthos", S::Spreading, kYellowGreen, 720, 3, 8, 15,
             4, 1, 7),
        Tree(17, "Ginkgo", "Ginkgo biloba", S::Oval, kLightGreen, 720, 3, 8, 8, 4, 2, 2),
        Tree(18, "Japanese Maple", "Acer palmatum", S::Spreading, kRedLeaf, 240, 5, 8, 8, 2, 3, 8),
        Tree(19, "Sweetgum", "Liquidambar styraciflua", S::Oval, kGreen, 780, 5, 9, 12, 4, 3, 8),
        Tree(20, "Tulip Tree", "Liriodendron tulipifera", S::Oval, kLightGreen, 1080, 4, 9, 15, 4,
             3, 3),
        Tree(21, "American Sycamore", "Platanus occidentalis", S::Spreading, kGreen, 1080, 4, 9, 15,
             4, 4, 4, 2, {}, 0, Hex(0xB8AE9A)),
        Tree(22, "Littleleaf Linden", "Tilia cordata", S::Oval, kGreen, 720, 3, 7, 10, 4, 2, 7),
        Tree(23, "Quaking Aspen", "Populus tremuloides", S::Oval, kYellowGreen, 600, 1, 6, 20, 4, 3,
             2, 2, {}, 0, kBark, true),
        Tree(24, "River Birch", "Betula nigra", S::Oval, kGreen, 720, 4, 9, 20, 4, 4, 8, 2, {}, 0,
             kRedBark),
        Tree(25, "Prairifire Crabapple", "Malus 'Prairifire'", S::Round, kPurpleLeaf, 240, 4, 8, 10,
             4, 2, 3, 2, Colors({0xD0306A, 0xE04A80, 0xB8205A}), 0.9),
        Tree(26, "Callery Pear", "Pyrus calleryana", S::Oval, kGreen, 480, 5, 9, 15, 4, 2, 5, 2,
             white, 1.1),
        Tree(27, "Southern Magnolia", "Magnolia grandiflora", S::Oval, kDarkGreen, 900, 6, 10, 10,
             4, 3, 8, 2, white, 0.35),
        Tree(28, "Southern Live Oak", "Quercus virginiana", S::Spreading, kDarkGreen, 720, 8, 10, 8,
             4, 2, 2, 4),
        Tree(29, "American Elm", "Ulmus americana", S::Vase, kGreen, 960, 3, 9, 12, 4, 3, 3),
        Tree(30, "Green Ash", "Fraxinus pennsylvanica", S::Oval, kGreen, 720, 3, 9, 15, 4, 3, 5),
        Tree(31, "Black Walnut", "Juglans nigra", S::Round, kYellowGreen, 900, 4, 9, 10, 4, 3, 4, 4,
             {}, 0, Hex(0x3E3028)),
        Tree(32, "American Beech", "Fagus grandifolia", S::Round, kGreen, 840, 3, 9, 6, 3, 3, 8, 4,
             {}, 0, kGrayBark),
        Tree(33, "Norway Maple", "Acer platanoides", S::Round, kDarkGreen, 600, 4, 7, 12),
        Tree(34, "Scotch Pine", "Pinus sylvestris", S::Pine, kBlueGreen, 720, 3, 7, 12, 4, 1, 1, 4,
             {}, 0, Hex(0xA0603E)),
        Tree(35, "Austrian Pine", "Pinus nigra", S::Pine, kDarkGreen, 720, 4, 7, 12, 4, 1, 7, 4, {},
             0, kGrayBark),
        Tree(36, "Norway Spruce", "Picea abies", S::Pyramid, kDarkGreen, 960, 2, 7, 12, 4, 3, 8, 4,
             {}, 0, kBark),
        Tree(37, "Eastern Hemlock", "Tsuga canadensis", S::Pyramid, kGreen, 840, 3, 7, 10, 2, 3, 8,
             4),
        Tree(38, "Balsam Fir", "Abies balsamea", S::Pyramid, kConifer, 720, 3, 5, 10, 3, 3, 8, 4),
        Tree(39, "Eastern Red Cedar", "Juniperus virginiana", S::Column, kBlueGreen, 540, 2, 9, 10,
             4, 1, 7, 2),
        Tree(40, "Leyland Cypress", "x Cuprocyparis leylandii", S::Column, kGreen, 720, 6, 10, 25,
             4, 2, 3, 2),
        Tree(41, "Cabbage Palmetto", "Sabal palmetto", S::FanPalm, kGreen, 600, 8, 10, 5, 4, 2, 1,
             3, {}, 0, Hex(0x8A7A62)),
        Tree(42, "Queen Palm", "Syagrus romanzoffiana", S::Palm, kGreen, 600, 9, 10, 10, 4, 3, 2, 3,
             {}, 0, Hex(0x9A9080)),
        Tree(43, "Mexican Fan Palm", "Washingtonia robusta", S::FanPalm, kLightGreen, 960, 8, 10,
             12, 4, 2, 1, 3, {}, 0, Hex(0x7A6A52)),
        Tree(44, "Jacaranda", "Jacaranda mimosifolia", S::Spreading, kLightGreen, 480, 9, 10, 15, 4,
             2, 1, 2, Colors({0x8A70D0, 0x9A82E0, 0x7460C0}), 1.1),
        Tree(45, "Crape Myrtle", "Lagerstroemia indica", S::Vase, kGreen, 300, 7, 10, 12, 4, 2, 5,
             2, Colors({0xE0508E, 0xF070A8, 0xD04080}), 0.9, Hex(0xA08070)),
        Tree(46, "Mimosa", "Albizia julibrissin", S::Spreading, kLightGreen, 360, 6, 9, 20, 4, 1, 1,
             2, Colors({0xF4A0C8, 0xFAC0DA, 0xE880B0}), 0.6),
        Tree(47, "Golden Rain Tree", "Koelreuteria paniculata", S::Round, kGreen, 420, 5, 9, 12, 4,
             1, 7, 2, Colors({0xF0D040, 0xE8C030, 0xF8E060}), 0.8),
        Tree(48, "Downy Serviceberry", "Amelanchier arborea", S::Oval, kGreen, 300, 4, 8, 10, 3, 3,
             8, 2, white, 0.8, kGrayBark),
        Tree(49, "Washington Hawthorn", "Crataegus phaenopyrum", S::Round, kDarkGreen, 300, 4, 8,
             10, 4, 2, 7, 2, white, 0.7),
        Tree(50, "Purple Leaf Plum", "Prunus cerasifera 'Atropurpurea'", S::Round, kPurpleLeaf, 300,
             5, 8, 15, 4, 2, 3),
        Tree(51, "Northern Red Oak", "Quercus rubra", S::Round, kGreen, 900, 4, 8, 15, 4, 2, 8, 4),
        Tree(52, "London Plane Tree", "Platanus x acerifolia", S::Spreading, kGreen, 1020, 5, 8, 12,
             4, 3, 3, 2, {}, 0, Hex(0xA89A84)),
    };
}

// The second look of the first fourteen trees: the deciduous ones in autumn
// colours, the evergreens under snow.
std::vector<PlantSpec> SecondLooks(const std::vector<PlantSpec>& trees) {
    // One list for each of the first ten trees, in the order of Trees(): the third, a brown one,
    // belongs to the White Oak.
    const std::vector<Rgb> fall[] = {
        kFall,      kFallRed,    Colors({0x8A4A22, 0xA85A2A, 0x6E3A1E}),
        kFallRed,   kFallYellow, kFallYellow,
        kFallRed,   kFallYellow, kFall,
        kFallYellow};
    std::vector<PlantSpec> out;
    for (int i = 0; i < 14; ++i) {
        // Starts from a full copy, so name, shape, height and growing conditions carry over, and
        // only the lines below make the second look different. The source list is left untouched.
        PlantSpec p = trees[size_t(i)];
        p.id = 552 + i;
        p.file = "VARKO" + std::to_string(i + 1);
        p.preview = false;
        // A seed of its own gives the second look different branches and leaves from the first.
        // Clearing the flowers below makes DrawTree skip the blossoms.
        p.seed = Hash(552, uint32_t(i));
        p.flowers.clear();
        // The limit matches the ten colour lists. Entries 11 to 14 have the shapes Pyramid, Pine
        // and Column, which are the ones that DrawTree can cover with snow.
        if (i < 10) {
            p.leaves = fall[i];
            p.common += " in Autumn";
        } else {
            p.snow = true;
            p.common += " in Winter";
        }
        out.push_back(p);
    }
    return out;
}

std::vector<PlantSpec> Shrubs() {
    using S = PlantShape;
    // A shrub without flowers passes an empty list and a bloom of 0 to reach the arguments behind
    // them. Only shapes that DrawShrub has a case for give a picture.
    return {
        Shrub(1, "Common Boxwood", "Buxus sempervirens", S::Mound, kDarkGreen, 72, 5, 8, 5),
        Shrub(2, "Gumpo Azalea", "Rhododendron 'Gumpo Pink'", S::Mound, kDarkGreen, 48, 6, 9, 8,
              Colors({0xF07AA8, 0xE8609A, 0xF898BE}), 1.0, 2, 3, 8),
        Shrub(3, "Catawba Rhododendron", "Rhododendron catawbiense", S::Mound, kDarkGreen, 96, 4, 8,
              8, Colors({0xA860B8, 0xB870C8, 0x9850A8}), 0.9, 2, 3, 8),
        Shrub(4, "Bigleaf Hydrangea", "Hydrangea macrophylla", S::Mound, kGreen, 60, 6, 9, 15,
              Colors({0x7A90E0, 0x8AA0F0, 0x6A80D0}), 0.9, 2, 4, 8),
        Shrub(5, "Common Lilac", "Syringa vulgaris", S::Upright, kGreen, 144, 3, 7, 12,
              Colors({0xA888D0, 0xB898E0, 0x9878C0}), 0.7, 4, 2, 7),
        Shrub(6, "Border Forsythia", "Forsythia x intermedia", S::Fountain, kGreen, 108, 5, 8, 20,
              Colors({0xF0D030, 0xF8E050, 0xE8C020}), 0.7, 4, 2, 3),
        Shrub(7, "Knock Out Rose", "Rosa 'Radrazz'", S::Mound, kDarkGreen, 48, 5, 9, 15,
              Colors({0xD02040, 0xE03050, 0xB81830}), 0.8, 4, 3, 3),
        Shrub(8, "Bridal Wreath Spirea", "Spiraea prunifolia", S::Fountain, kGreen, 84, 4, 8, 15,
              Colors({0xF8F8F2, 0xFFFFFF, 0xECECE4}), 0.6, 4, 2, 3),
        Shrub(9, "Burning Bush", "Euonymus alatus", S::Mound, kRedLeaf, 120, 4, 8, 10, {}, 0, 4, 2,
              3, 4),
        Shrub(10, "Creeping Juniper", "Juniperus horizontalis", S::Creeping, kBlueGreen, 18, 3, 9,
              10, {}, 0, 4, 1, 1, 2),
        Shrub(11, "English Yew", "Taxus baccata", S::Upright, kConifer, 120, 6, 7, 5, {}, 0, 2, 2,
              3, 4),
        Shrub(12, "American Holly", "Ilex opaca", S::Pyramid, kDarkGreen, 180, 5, 9, 6,
              Colors({0xC01818, 0xD82020}), 0.4, 3, 3, 8, 4),
        Shrub(13, "Butterfly Bush", "Buddleja davidii", S::Fountain, kBlueGreen, 96, 5, 9, 25,
              Colors({0x8A50B0, 0x9A60C0, 0x7A40A0}), 0.5, 4, 2, 3),
        Shrub(14, "Mountain Laurel", "Kalmia latifolia", S::Mound, kDarkGreen, 96, 5, 9, 6,
              Colors({0xF8D8E4, 0xF0C0D2, 0xFFFFFF}), 0.8, 2, 3, 8),
        Shrub(15, "Red Japanese Barberry", "Berberis thunbergii 'Atropurpurea'", S::Mound,
              kPurpleLeaf, 48, 4, 8, 10, {}, 0, 4, 1, 3),
        Shrub(16, "Red Twig Dogwood", "Cornus sericea", S::Upright, kGreen, 96, 2, 8, 15,
              Colors({0xF4F2EA}), 0.3, 3, 4, 5),
        Shrub(17, "Oakleaf Hydrangea", "Hydrangea quercifolia", S::Mound, kGreen, 84, 5, 9, 12,
              Colors({0xF6F4EA, 0xECEADC, 0xFFFFFF}), 0.8, 2, 3, 8),
        Shrub(18, "Japanese Camellia", "Camellia japonica", S::Upright, kDarkGreen, 144, 7, 9, 6,
              Colors({0xE05A80, 0xF07A98, 0xD04A70}), 0.7, 2, 3, 8, 4),
        Shrub(19, "Cape Jasmine", "Gardenia jasminoides", S::Mound, kDarkGreen, 60, 8, 10, 8,
              Colors({0xFBFAF2, 0xF2F0E2}), 0.6, 3, 3, 8),
        Shrub(20, "Oleander", "Nerium oleander", S::Upright, kGreen, 144, 8, 10, 15,
              Colors({0xF08AA8, 0xE870A0, 0xF8A8C0}), 0.7, 4, 1, 1),
        Shrub(21, "Common Privet", "Ligustrum vulgare", S::Upright, kGreen, 144, 4, 7, 20, {}, 0, 3,
              2, 7),
        Shrub(22, "Mugo Pine", "Pinus mugo", S::Creeping, kConifer, 60, 2, 7, 6, {}, 0, 4, 1, 1, 4),
        Shrub(23, "Dwarf Alberta Spruce", "Picea glauca 'Conica'", S::Pyramid, kGreen, 120, 3, 6, 4,
              {}, 0, 4, 3, 3, 4),
        Shrub(24, "Fountain Grass", "Pennisetum alopecuroides", S::Grass, kLightGreen, 36, 5, 9, 30,
              Colors({0xD8C8A8, 0xE4D8BE, 0xC8B494}), 0.5, 4, 2, 3),
        Shrub(25, "Maiden Grass", "Miscanthus sinensis", S::Grass, kGreen, 84, 5, 9, 30,
              Colors({0xC8A890, 0xD8BCA4}), 0.25, 4, 2, 3),
        Shrub(26, "Winterberry Holly", "Ilex verticillata", S::Upright, kGreen, 96, 3, 9, 10,
              Colors({0xD01818, 0xE02A1E}), 0.5, 3, 4, 8, 4),
        Shrub(27, "Shrubby Cinquefoil", "Potentilla fruticosa", S::Mound, kLightGreen, 36, 2, 7, 10,
              Colors({0xF4D43A, 0xF8E050}), 0.7, 4, 2, 7),
    };
}

std::vector<PlantSpec> Flowers() {
    using S = PlantShape;
    // The number after the flower colours is the height, then comes the rate. Bloom is left at 0.5
    // for Spikes, Tall and Carpet, whose painting does not read it.
    return {
        Flower(1, "Petunia", "Petunia x hybrida", S::FlowerMound,
               Colors({0x8A3AA8, 0xA04ABE, 0x7A2E98}), 12, 40, 0.55),
        Flower(2, "French Marigold", "Tagetes patula", S::FlowerMound,
               Colors({0xF08A1A, 0xF8A82A, 0xD86A12}), 10, 40, 0.6),
        Flower(3, "Zinnia", "Zinnia elegans", S::FlowerMound,
               Colors({0xD8286A, 0xF05A30, 0xF8C030}), 30, 45, 0.8),
        Flower(4, "Impatiens", "Impatiens walleriana", S::FlowerMound,
               Colors({0xF06AA0, 0xF8F4F0, 0xE0306A}), 12, 40, 0.5, 1, 3),
        Flower(5, "Zonal Geranium", "Pelargonium x hortorum", S::FlowerMound,
               Colors({0xD82424, 0xE83A30, 0xC01818}), 18, 30, 0.9),
        Flower(6, "Garden Pansy", "Viola x wittrockiana", S::FlowerMound,
               Colors({0x6A3AA0, 0xF0D040, 0x3A50B8}), 8, 30, 0.6, 3),
        Flower(7, "Wax Begonia", "Begonia semperflorens", S::FlowerMound,
               Colors({0xF07898, 0xF8A0B8, 0xE8506E}), 10, 30, 0.45, 2, 3, kDarkGreen),
        Flower(8, "Snapdragon", "Antirrhinum majus", S::Spikes,
               Colors({0xF070A0, 0xF8D040, 0xF8F0E8, 0xD83A3A}), 30, 45),
        Flower(9, "Scarlet Sage", "Salvia splendens", S::Spikes, Colors({0xD81E1E, 0xE8302A}), 18,
               35),
        Flower(10, "Common Sunflower", "Helianthus annuus", S::Tall, Colors({0xF8C818}), 96, 60),
        Flower(11, "Garden Cosmos", "Cosmos bipinnatus", S::FlowerMound,
               Colors({0xF08AB8, 0xE0508E, 0xFAF0F4}), 48, 50, 0.8, 4, 2, kLightGreen),
        Flower(12, "Sweet Alyssum", "Lobularia maritima", S::Carpet,
               Colors({0xFAFAF6, 0xF0F0EA, 0xFFFFFF}), 6, 30),
        Flower(13, "Edging Lobelia", "Lobelia erinus", S::Carpet,
               Colors({0x3A4AC8, 0x5060D8, 0x2A38B0}), 6, 30, 0.5, 3),
        Flower(14, "Garden Verbena", "Verbena x hybrida", S::FlowerMound,
               Colors({0x8A3AB0, 0xA050C8, 0xF0F0F0}), 12, 35, 0.6),
        Flower(15, "Garden Dahlia", "Dahlia pinnata", S::FlowerMound,
               Colors({0xE84A2A, 0xF07030, 0xD02830}), 48, 40, 1.1),
        Flower(16, "Floss Flower", "Ageratum houstonianum", S::FlowerMound,
               Colors({0x8A8AE0, 0x9A9AF0, 0x7A7AD0}), 12, 30, 0.55),
        Flower(17, "Plumed Celosia", "Celosia argentea var. plumosa", S::Spikes,
               Colors({0xE02A2A, 0xF8C020, 0xF07A1A}), 24, 35),
        Flower(18, "Garden Nasturtium", "Tropaeolum majus", S::FlowerMound,
               Colors({0xF07A1A, 0xE83A18, 0xF8C030}), 12, 45, 0.7, 4, 2, kLightGreen),
        Flower(19, "Coleus", "Coleus scutellarioides", S::FlowerMound, Colors({0xA02A4A, 0xC84A6A}),
               24, 40, 0.3, 2, 3, Colors({0x6A2A3A, 0x8AB040, 0x9A3A50})),
        Flower(20, "Madagascar Periwinkle", "Catharanthus roseus", S::FlowerMound,
               Colors({0xF078B0, 0xFAF0F6, 0xE05090}), 12, 35, 0.6, 4, 2, kDarkGreen),
        Flower(21, "Moss Rose", "Portulaca grandiflora", S::Carpet,
               Colors({0xE8207A, 0xF8C020, 0xF06030}), 6, 35, 0.5, 4, 1),
        Flower(22, "Treasure Flower", "Gazania rigens", S::FlowerMound,
               Colors({0xF08A1A, 0xF8C82A}), 10, 30, 0.9, 4, 1, kBlueGreen),
        Flower(23, "Pot Marigold", "Calendula officinalis", S::FlowerMound,
               Colors({0xF8A818, 0xF0C030}), 20, 40, 0.8),
        Flower(24, "Bachelor's Button", "Centaurea cyanus", S::FlowerMound,
               Colors({0x3A5AD8, 0x4A6AE8}), 30, 45, 0.5, 4, 2, kBlueGreen),
        Flower(25, "African Marigold", "Tagetes erecta", S::FlowerMound,
               Colors({0xF8C018, 0xF8A010}), 30, 45, 1.2),
        Flower(26, "Shasta Daisy", "Leucanthemum x superbum", S::FlowerMound,
               Colors({0xFAFAF4, 0xF4F4EC}), 30, 30, 0.9),
    };
}

}  // namespace

// Shrubs, flowers, trees and second looks follow one another, 119 specs in all, which also puts
// the ids in rising order from 300 to 565.
std::vector<PlantSpec> Plants() {
    std::vector<PlantSpec> all = Shrubs();
    for (auto& f : Flowers()) all.push_back(f);
    // Kept in a variable of its own because it is needed twice: for the list itself and as the
    // source that SecondLooks copies from.
    const std::vector<PlantSpec> trees = Trees();
    for (auto& t : trees) all.push_back(t);
    for (auto& t : SecondLooks(trees)) all.push_back(t);
    return all;
}

// Starts with an empty canvas and a fresh random stream, so a picture depends on its own spec and
// not on the plants drawn before. Every type other than 3 and 2 is painted as a flower.
Picture DrawPlant(const PlantSpec& p) {
    PlantCanvas cv;
    Dice d(p.seed);
    if (p.type == 3)
        DrawTree(cv, d, p);
    else if (p.type == 2)
        DrawShrub(cv, d, p);
    else
        DrawFlower(cv, d, p);
    return cv.Resolve();
}

// Shrinks a DrawPlant picture to 51 x 51 by averaging blocks and puts a pale gradient in place of
// the black ground. The source must be at least 51 pixels each way, or a block would be empty and
// the mean would divide by zero.
Picture PlantPreview(const Picture& b) {
    const int n = 51;
    Picture pic(n, n);
    const Rgb top = Hex(0xF4F6F0), bottom = Hex(0xE2E8D8);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // The mean of the billboard's pixels under this one, the black
            // ground counting as the preview's own ground.
            const Rgb ground = Mix(top, bottom, double(y) / (n - 1));
            Rgb sum{0, 0, 0};
            int count = 0;
            // Each block ends where the next begins, so every source pixel counts exactly once.
            // From 256 pixels the blocks come out 5 or 6 wide: the first covers 0 to 4, the last
            // 250 to 255.
            const int x0 = x * b.width / n, x1 = (x + 1) * b.width / n;
            const int y0 = y * b.height / n, y1 = (y + 1) * b.height / n;
            for (int j = y0; j < y1; ++j)
                for (int i = x0; i < x1; ++i) {
                    const Rgb& c = b.at(i, j);
                    const Bytes k = ToBytes(c);
                    // Replacing the ground before averaging blends the plant's outline into the
                    // gradient; averaging the black itself would leave a dark rim around it.
                    sum = sum + ((k.r | k.g | k.b) ? c : ground);
                    ++count;
                }
            pic.at(x, y) = sum * (1.0 / count);
        }
    }
    return pic;
}

}  // namespace cat
