// Building blocks of the surface textures: each pattern is a colour for a
// point (x, y) in inches of one repeat (x across, y down from the top), and
// repeats exactly every width by height inches.
#pragma once

#include <functional>
#include <vector>

#include "data/catalogue/raster.h"

namespace cat {

using Sampler = std::function<Rgb(double x, double y)>;

// The size of one picture sample in inches, set by the renderer: edges are
// at least that soft, so that one sample a pixel draws them without jaggies.
extern thread_local double gSampleInches;

// 0 below the edge, 1 above it, over a band of about `soft` (in units of
// unitInches inches each) or one sample, whichever is wider.
double Step(double edge, double x, double soft, double unitInches = 1.0);

// Shared noise fields, each repeating over [0, 1): index 0 to kPlaneCount - 1.
inline constexpr int kPlaneCount = 8;
double Plane(int index, double u, double v);
// The number of noise cells of a field across one repeat.
int PlaneCells(int index);
// A field over a repeat of W x H inches whose cells are about sx by sy
// inches (it repeats a whole number of times, so it repeats with the
// texture).
double Field(int plane, double x, double y, double W, double H, double sx, double sy);

// A unit that lies in a grid: which unit a point falls in and where in it.
struct Unit2 {
    int ix, iy;     // the unit's cell (wrapped to the repeat by the caller)
    double lx, ly;  // position inside the unit, inches from its top-left corner
    double w, h;    // the unit's size
    bool vertical;  // a unit laid on end (herringbone, basket weave)
};

// Masonry bonds and paver layouts. Each lays units of length len and
// height ht (inches, joints included) over a repeat of W x H.
enum class Bond { Running, Stack, Flemish, English, Common, Basket, Herringbone, Third };
Unit2 LayBond(Bond bond, double x, double y, double len, double ht);

// 0 inside the unit face, 1 in the joint, soft over `soft` inches; the joint
// of width j lies along the unit's top and left edges.
double JointMask(const Unit2& u, double j, double soft);

// A stable number for the unit that holds (x, y), wrapped so that units cut
// by the repeat's edge keep their colour on both sides.
uint32_t UnitId(const Unit2& u, double x, double y, double W, double H, uint32_t seed);

// Relief lighting of a height field h (light from the upper left): about 1
// on flat ground, brighter on slopes facing the light.
double Relief(const std::function<double(double, double)>& h, double x, double y, double eps,
              double strength);

// Wood: rings and fibres along x over a repeat of W x H; the seed and the
// ring offset make each board its own.
Rgb WoodGrain(double x, double y, double W, double H, Rgb light, Rgb dark, uint32_t seed,
              double ringScale, double figure, double ringOffset = 0);

// Cellular stones: the cell of (x, y) over a repeat of W x H inches with
// about `cells` stones across.
struct StoneHit {
    double edge;   // distance to the joint in cell units (0 on the joint)
    double round;  // 0 at the stone's middle to 1 at its edge
    uint32_t id;
};
StoneHit StoneCells(double x, double y, double W, double H, int cellsX, int cellsY, uint32_t seed,
                    double jitter = 0.9);

// Elongated chips of random direction (mulch, grass blades, straw): one chip
// in each of cells x cells cells over [0, 1), repeating.
struct ChipHit {
    double d;  // 0 on the chip's axis, 1 at its outline, more outside
    uint32_t id;
    double along;  // position along the chip, -1 to 1
};
class ChipField {
public:
    ChipField(int cells, uint32_t seed, double length, double width, double angleSpread,
              double baseAngle);
    ChipHit operator()(double u, double v) const;

private:
    struct Chip {
        double px, py;  // in its cell
        double ca, sa;  // its direction
        double length;
        uint32_t id;
    };
    int cells_;
    double width_;
    std::vector<Chip> chips_;
};

}  // namespace cat
