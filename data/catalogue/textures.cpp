/*
 * Builds the catalogue's surface textures as functions from a position in inches to a colour, then
 * checks and renders them. The builders return closures that own copies of their settings, and the
 * list functions pair them with a folder, a file name, a title, the size of one repeat in inches
 * and a pixel count. SurfaceTextures joins those lists; CheckRepeats, RenderTexture and
 * RenderTexturePreview call the closures. These three first set the global gSampleInches, which
 * some patterns read to keep thin lines visible, so textures of different scales cannot be sampled
 * at the same time. x runs to the right and y runs down, and a pattern has to return the same
 * colour one repeat further on, so unit indices are wrapped before they are hashed.
 */
#include "data/catalogue/textures.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace cat {

namespace {

// ---- Shared helpers ---------------------------------------------------------------

// Noise whose cells are about `scale` inches over a repeat of W x H (the
// field repeats a whole number of times, so it repeats with the texture).
double Noise(int plane, double x, double y, double W, double H, double scale) {
    return Field(plane, x, y, W, H, scale, scale);
}

// A colour varied in brightness and a little in hue by r in [0, 1).
Rgb Vary(Rgb c, double r, double amount) {
    // amount is the full width of the brightness range: 0.3 gives factors from 0.85 to just under
    // 1.15. Red and blue also move by up to 2 percent in opposite directions, so brighter units
    // come out slightly warmer, even when amount is 0.
    const double k = 1.0 + amount * (r - 0.5);
    return {c.r * k * (1 + 0.04 * (r - 0.5)), c.g * k, c.b * k * (1 - 0.04 * (r - 0.5))};
}

// The palette must not be empty, because its size is the divisor.
Rgb Pick(const std::vector<Rgb>& palette, uint32_t id) {
    return palette[id % palette.size()];
}

// The distance from x to the nearest multiple of p.
double NearLine(double x, double p) {
    // For x = 7.5 and p = 2 the remainder is 1.5 and the result 0.5; the largest possible result
    // is p / 2.
    const double r = Wrap(x, p);
    return std::min(r, p - r);
}

// Plain weave threads: brightness near 1 with a fine over-and-under relief.
double Weave(double x, double y, double thread) {
    // The parity of the thread cell decides which of the two threads lies on top, and the relief
    // is then taken across that thread. The factor is 0.88 at the thread's edge and 1.04 along its
    // middle. A repeat must hold an even number of threads, or the parity would flip at the seam.
    const int i = int(std::floor(x / thread)), j = int(std::floor(y / thread));
    const double lx = x / thread - i, ly = y / thread - j;
    const bool warp = ((i + j) & 1) != 0;
    const double across = warp ? lx : ly;
    return 0.88 + 0.16 * std::sin(kPi * across);
}

// ---- Masonry: brick, block and pavers ------------------------------------------------

struct MasonryLook {
    // These structures are filled by position, not by field name, so a new or moved field has to
    // be carried through the brace lists in the builders below.
    Rgb face;
    Rgb alt;       // second colour of a blend (used when blend > 0)
    double blend;  // share of units in the second colour
    double vary;   // brightness variation from unit to unit
    Rgb mortar;
    double rough;   // speckle of the face
    double smears;  // mortar smears of used brick
    double bevel;   // inches of darkening at the face's edges
    double split;   // relief of split-face units (0 smooth)
};

// Colours one brick, block or paver at a time: the bond places the point in a unit, the unit's
// hash picks its colour and brightness, and noise, relief, edge darkening and smears are laid over
// that before the mortar is mixed in. The joint belongs to the left and top side of each unit, so
// the face reaches from joint to the unit's full width and height. That is why only one side
// subtracts joint in the edge distances.
Sampler Masonry(Bond bond, double len, double ht, double joint, double W, double H, MasonryLook k,
                uint32_t seed) {
    return [=](double x, double y) {
        const Unit2 u = LayBond(bond, x, y, len, ht);
        const uint32_t id = UnitId(u, x, y, W, H, seed);
        // Two separate random values keep the choice of the second colour independent of the
        // brightness. With a single value, the units in the second colour would also be the
        // darkest ones.
        const double r1 = Unit(id), r2 = Unit(Hash(id, 1));
        // With blend at 0 this test cannot succeed, since Unit is not negative, and alt goes
        // unused.
        Rgb face = r2 < k.blend ? k.alt : k.face;
        face = Vary(face, r1, k.vary);
        const double speck = Noise(7, x, y, W, H, 0.3);
        // The unit's hash selects one of three noise planes, so the mottling breaks off at the
        // joints instead of running on through neighbouring units.
        const double mottle = Noise(2 + int(id % 3), x, y, W, H, 3.0);
        face = Shade(face, 0.9 + 0.2 * mottle + k.rough * (speck - 0.5));
        if (k.split > 0) {
            face = Shade(face, Relief([&](double a, double b) { return Noise(4, a, b, W, H, 1.2); },
                                      x, y, 0.2, k.split));
        }
        const double ex = std::min(u.lx - joint, u.w - u.lx),
                     ey = std::min(u.ly - joint, u.h - u.ly);
        // At the rim of the face the factor is 0.84, and it rises to 1 at bevel inches inwards.
        // bevel must stay above zero, because SmoothStep divides by it.
        face = Shade(face, 1.0 - 0.16 * (1.0 - SmoothStep(0, k.bevel, std::min(ex, ey))));
        if (k.smears > 0) {
            // Noise below 0.6 leaves the brick bare, and from 0.78 up the mortar colour reaches
            // its full share, so the smears form separate patches with soft edges.
            const double s = Noise(3, x, y, W, H, 2.5);
            face = Mix(face, k.mortar, k.smears * SmoothStep(0.6, 0.78, s));
        }
        Rgb mortar = Shade(k.mortar, 0.86 + 0.24 * Noise(6, x, y, W, H, 0.4));
        // A small u.ly is the top of the unit, where the joint lies under the course above. The
        // test on u.lx leaves the upright joints at their normal brightness.
        if (u.ly < joint && u.lx > joint) mortar = Shade(mortar, 0.8);  // under the unit above
        return Mix(face, mortar, JointMask(u, joint, 0.07));
    };
}

const Rgb kGrayMortar = Hex(0xB5B1A8), kDarkMortar = Hex(0x6A6760), kBuffMortar = Hex(0xD6CAAE),
          kWhiteMortar = Hex(0xECEBE6);

struct BrickColor {
    const char* name;
    MasonryLook look;
};

std::vector<BrickColor> BrickColors() {
    // Single-colour brick: alt repeats the face, with no blend, smears or split relief. The used
    // and flashed bricks start from this look and then change the blend fields, so they share its
    // roughness and bevel.
    auto plain = [](uint32_t face, Rgb mortar, double vary = 0.22) {
        return MasonryLook{Hex(face), Hex(face), 0, vary, mortar, 0.22, 0, 0.35, 0};
    };
    // About 35 percent of the bricks take the darker second colour, and smears cover patches of
    // all of them with up to 45 percent mortar colour.
    MasonryLook used = plain(0x9A5540, kGrayMortar, 0.3);
    used.alt = Hex(0x7A4A3A);
    used.blend = 0.35;
    used.smears = 0.45;
    MasonryLook flashed = plain(0xA84A30, kGrayMortar, 0.25);
    flashed.alt = Hex(0x5E2E22);
    flashed.blend = 0.3;
    return {{"Red", plain(0xA8442F, kGrayMortar)},
            {"Dark Red", plain(0x7C2B21, kGrayMortar)},
            {"Brown", plain(0x74492F, Hex(0x9A958C))},
            {"Tan", plain(0xC29A6A, kBuffMortar)},
            {"Buff", plain(0xD8BF8A, kBuffMortar)},
            {"White", plain(0xE2DED3, kWhiteMortar, 0.08)},
            {"Gray", plain(0x8D8B87, kDarkMortar, 0.18)},
            {"Orange", plain(0xC4663A, kGrayMortar)},
            {"Rose", plain(0xB06B5E, kGrayMortar)},
            {"Used", used},
            {"Flashed", flashed}};
}

std::vector<TextureSpec> Bricks() {
    struct BondKind {
        const char* name;
        Bond bond;
        int w, h;
    };
    // The sizes are those of a whole repeat. With bricks 8 inches long and 8/3 inches high, 16
    // inches hold six courses and 32 inches hold four brick lengths; an even number of courses
    // lets a bond that alternates from row to row close at the seam.
    const BondKind bonds[] = {
        {"Running Bond", Bond::Running, 32, 16}, {"Stack Bond", Bond::Stack, 32, 16},
        {"Flemish Bond", Bond::Flemish, 24, 16}, {"English Bond", Bond::English, 32, 16},
        {"Common Bond", Bond::Common, 32, 16},   {"One-Third Bond", Bond::Third, 24, 16}};
    std::vector<TextureSpec> out;
    const auto colors = BrickColors();
    // One counter runs through all pairs of bond and colour, 6 times 11 or 66 textures, and feeds
    // both the file name and the seed. Red Stack Bond is therefore BRICK12, and inserting a colour
    // renames and reseeds every brick after it.
    int n = 1;
    for (const BondKind& b : bonds) {
        for (const BrickColor& c : colors) {
            const uint32_t seed = Hash(850, uint32_t(n));
            out.push_back({"BRICK", "BRICK" + std::to_string(n), std::string(c.name) + " " + b.name,
                           b.w, b.h, 128,
                           Masonry(b.bond, 8.0, 8.0 / 3.0, 0.375, b.w, b.h, c.look, seed)});
            ++n;
        }
    }
    return out;
}

Sampler GlassBlock(double W, double H) {
    return [=](double x, double y) {
        const Unit2 u = LayBond(Bond::Stack, x, y, 8, 8);
        // cx and cy run from -1 to 1 across the block with 0 at its middle. The nested sines give
        // a wave between -1 and 1, so the mix of the two glass colours stays between 0.15 and
        // 0.85, and the line below it darkens the glass by up to a quarter towards the rim.
        const double cx = (u.lx - 4) / 4, cy = (u.ly - 4) / 4;
        const double wave = std::sin(cx * 9 + 2 * std::sin(cy * 7)) * std::sin(cy * 9);
        Rgb glass = Mix(Hex(0xA9C7CF), Hex(0xE6F2F4), 0.5 + 0.35 * wave);
        glass = Shade(glass, 1.0 - 0.25 * std::max(std::fabs(cx), std::fabs(cy)));
        const Rgb mortar = Shade(kWhiteMortar, 0.9 + 0.1 * Noise(6, x, y, W, H, 0.4));
        return Mix(glass, mortar, JointMask(u, 0.5, 0.08));
    };
}

Sampler ScreenBlock(double W, double H) {
    return [=](double x, double y) {
        const Unit2 u = LayBond(Bond::Stack, x, y, 12, 12);
        // The opening is centred on the face, not on the unit. The joint takes the first 0.375
        // inches, so the middle of the face is (0.375 + 12) / 2, about 6.2.
        const double cx = u.lx - 6.2, cy = u.ly - 6.2, r = std::sqrt(cx * cx + cy * cy);
        Rgb face = Shade(Hex(0xE4E1D8), 0.92 + 0.12 * Noise(4, x, y, W, H, 1.0));
        // A round opening with its shadowed inner side.
        const Rgb hole =
            Mix(Hex(0x2C2A28), Hex(0x8A877F), SmoothStep(2.2, 3.6, r) * (cy < 0 ? 1 : 0.4));
        // The face takes over at a radius of about 3.55 inches. Inside it the hole brightens
        // outwards from 2.2 inches, fully in the upper half and at 0.4 of that in the lower half,
        // which makes the opening look deep.
        face = Mix(hole, face, Step(3.55, r, 0.15));
        return Mix(face, Shade(kWhiteMortar, 0.85), JointMask(u, 0.375, 0.07));
    };
}

Sampler RibbedBlock(double W, double H) {
    MasonryLook k{Hex(0x9E9B94), Hex(0x9E9B94), 0, 0.1, kGrayMortar, 0.3, 0, 0.3, 0};
    // The block pattern is built once here and captured by the closure below, so the inner sampler
    // is not rebuilt for each pixel.
    Sampler base = Masonry(Bond::Running, 16, 8, 0.375, W, H, k, 811);
    return [=](double x, double y) {
        // The ribs are 2 inches wide, 16 of them in the 32-inch repeat. They multiply the finished
        // block, so the mortar joints carry the ribbing too.
        const double rib = std::sin(2 * kPi * x / 2.0);
        return Shade(base(x, y), 1.0 + 0.12 * rib);
    };
}

std::vector<TextureSpec> Blocks() {
    auto look = [](uint32_t face, Rgb mortar, double split) {
        return MasonryLook{Hex(face), Hex(face), 0, 0.1, mortar, 0.35, 0, 0.3, split};
    };
    struct B {
        const char* name;
        Bond bond;
        MasonryLook k;
    };
    const B blocks[] = {
        {"Gray Concrete Block", Bond::Running, look(0xA3A09A, kGrayMortar, 0)},
        {"Gray Stack Block", Bond::Stack, look(0x9C9993, kGrayMortar, 0)},
        {"Tan Split-Face Block", Bond::Running, look(0xC7B08A, kBuffMortar, 0.9)},
        {"Gray Split-Face Block", Bond::Running, look(0x9B9892, kGrayMortar, 0.9)},
        {"White Painted Block", Bond::Running, look(0xE9E7E0, kWhiteMortar, 0)},
        {"Charcoal Block", Bond::Running, look(0x55534F, kDarkMortar, 0)},
        {"Tan Concrete Block", Bond::Running, look(0xC4B193, kBuffMortar, 0)},
        {"Red Split-Face Block", Bond::Running, look(0x9A5144, kGrayMortar, 0.9)},
    };
    std::vector<TextureSpec> out;
    int n = 1;
    for (const B& b : blocks) {
        out.push_back({"BLOCK", "BLOCK" + std::to_string(n), b.name, 32, 32, 128,
                       Masonry(b.bond, 16, 8, 0.375, 32, 32, b.k, Hash(800, uint32_t(n)))});
        ++n;
    }
    // These three numbers are fixed and continue from the eight entries of the table. A ninth row
    // in the table would also be called BLOCK9, so the names here have to move up with it.
    out.push_back({"BLOCK", "BLOCK9", "Glass Block", 32, 32, 128, GlassBlock(32, 32)});
    out.push_back({"BLOCK", "BLOCK10", "Ribbed Block", 32, 32, 128, RibbedBlock(32, 32)});
    out.push_back({"BLOCK", "BLOCK11", "Screen Block", 24, 24, 128, ScreenBlock(24, 24)});
    return out;
}

// ---- Concrete, asphalt and stucco --------------------------------------------------------

Sampler Concrete(Rgb base, double W, double H, double streaks, double pits) {
    // Adds up slow blotches, medium mottling and fine grain into one brightness factor around the
    // base colour. streaks is the strength of fine horizontal lines and pits the radius of small
    // holes; a value of 0 switches either one off.
    return [=](double x, double y) {
        double t = 0.9 + 0.14 * Noise(5, x, y, W, H, 24) + 0.08 * (Noise(2, x, y, W, H, 3) - 0.5);
        t += 0.07 * (Noise(7, x, y, W, H, 0.25) - 0.5);
        // The noise is 12 inches long in x but only 0.4 inches high in y, so it reads as lines
        // left by a broom.
        if (streaks > 0) t += streaks * (Field(3, x, y, W, H, 12, 0.4) - 0.5);
        Rgb c = Shade(base, t);
        if (pits > 0) {
            // The number of cells is rounded to a whole number so that the pits close at the seam:
            // 48 inches give 32 cells of 1.5 inches. h.d1 is measured in cells, so pits = 0.06
            // means a radius of 0.09 inches.
            const CellHit h = Cells(x / W * std::round(W / 1.5), y / H * std::round(H / 1.5),
                                    int(std::round(W / 1.5)), int(std::round(H / 1.5)), 951);
            if (h.d1 < pits) c = Shade(c, 0.75);
        }
        return c;
    };
}

Sampler Aggregate(double W, double H) {
    const std::vector<Rgb> stones = {Hex(0xB9A58A), Hex(0x8C7A66), Hex(0xD8D2C6),
                                     Hex(0x6E6860), Hex(0xA89070), Hex(0x5A4E44)};
    return [=](double x, double y) {
        const StoneHit s = StoneCells(x, y, W, H, int(W / 0.9), int(H / 0.9), 952, 0.9);
        const Rgb cement = Shade(Hex(0xA8A49C), 0.9 + 0.15 * Noise(4, x, y, W, H, 2));
        Rgb stone = Vary(Pick(stones, s.id), Unit(Hash(s.id, 3)), 0.3);
        // The stone is brightest, at 1.12, where s.round is 0, and falls to 0.82 where it reaches
        // 1, which makes it look domed.
        stone = Shade(stone, 1.12 - 0.3 * s.round * s.round);
        // The comparison acts as a factor of 0 or 1. About 15 percent of the stones are left out
        // whole, and plain cement shows in their place.
        return Mix(cement, stone, Step(0.2, s.edge, 0.04, 0.9) * (Unit(Hash(s.id, 5)) < 0.85));
    };
}

Sampler StampedFlagstone(double W, double H) {
    return [=](double x, double y) {
        const StoneHit s = StoneCells(x, y, W, H, 4, 4, 953, 1.0);
        Rgb stone = Vary(Hex(0xB79C80), Unit(s.id), 0.25);
        stone = Shade(stone, Relief([&](double a, double b) { return Noise(4, a, b, W, H, 3); }, x,
                                    y, 0.4, 0.9));
        const Rgb joint = Hex(0x6E5E50);
        // The repeat holds four cells across, so W / 4 is the width of one cell in inches, handed
        // on because s.edge belongs to the cell pattern and not to the inch grid.
        return Mix(joint, stone, Step(0.045, s.edge, 0.015, W / 4));
    };
}

Sampler ScoredSlabs(double W, double H) {
    Sampler base = Concrete(Hex(0xB2B0AA), W, H, 0.04, 0);
    return [=](double x, double y) {
        // Grooves lie on the multiples of half the repeat, so a 96-inch texture shows slabs of 48
        // inches. A point on a groove keeps 0.6 of its brightness.
        const double d = std::min(NearLine(x, W / 2), NearLine(y, H / 2));
        return Shade(base(x, y), 0.6 + 0.4 * Step(0.375, d, 0.125));
    };
}

Sampler Asphalt(double W, double H) {
    return [=](double x, double y) {
        Rgb c = Shade(Hex(0x3F3F41), 0.9 + 0.2 * Noise(5, x, y, W, H, 12));
        // Cells of 0.4 inches make 90 across the 36-inch repeat, one grain of stone for each.
        const CellHit h = Cells(x / W * std::round(W / 0.4), y / H * std::round(H / 0.4),
                                int(std::round(W / 0.4)), int(std::round(H / 0.4)), 955);
        const double r = Unit(Hash(h.id, 9));
        // Half of the grains are light and half dark. Their share is 0.6 at the centre and fades
        // to nothing at 0.3 of a cell, so the tar stays visible between them.
        if (h.d1 < 0.3) c = Mix(c, r < 0.5 ? Hex(0x8C8A86) : Hex(0x1E1E20), 0.6 * (1 - h.d1 / 0.3));
        return c;
    };
}

std::vector<TextureSpec> Concretes() {
    return {
        {"CONCRETE", "CONCRE1", "Smooth Concrete", 48, 48, 128,
         Concrete(Hex(0xAEACA5), 48, 48, 0, 0.06)},
        {"CONCRETE", "CONCRE2", "Broom Finish Concrete", 48, 48, 128,
         Concrete(Hex(0xABA9A2), 48, 48, 0.22, 0)},
        {"CONCRETE", "CONCRE3", "Exposed Aggregate Concrete", 24, 24, 128, Aggregate(24, 24)},
        {"CONCRETE", "CONCRE4", "Stamped Flagstone Concrete", 48, 48, 128,
         StampedFlagstone(48, 48)},
        {"CONCRETE", "CONCRE5", "Scored Concrete Slabs", 96, 96, 128, ScoredSlabs(96, 96)},
        {"CONCRETE", "CONCRE6", "Asphalt", 36, 36, 128, Asphalt(36, 36)},
    };
}

Sampler Stucco(Rgb base, double W, double H, bool straw) {
    // The chip field is built once and held by a shared pointer, because samplers are copied
    // freely and the copies can all read the same constant field.
    const auto flecks = std::make_shared<const ChipField>(int(W / 2), 1403, 0.5, 0.05, kPi, 0);
    return [=](double x, double y) {
        auto height = [&](double a, double b) {
            // The weights add up to 1, so the height keeps the range of a single noise value while
            // broad swells dominate the fine grain.
            return 0.6 * Noise(2, a, b, W, H, 6) + 0.3 * Noise(4, a, b, W, H, 1.5) +
                   0.1 * Noise(7, a, b, W, H, 0.3);
        };
        Rgb c = Shade(base, 0.92 + 0.1 * Noise(5, x, y, W, H, 24));
        c = Shade(c, Relief(height, x, y, 0.15, 1.4));
        if (straw) {
            const ChipHit s = (*flecks)(x / W, y / H);
            // s.d below 1 is the inside of a fleck, and the hash of its id keeps about half of
            // them, so a fleck is drawn whole or not at all.
            if (s.d < 1 && Unit(Hash(s.id, 7)) < 0.5) c = Mix(c, Hex(0xD9B56A), 0.7);
        }
        return c;
    };
}

std::vector<TextureSpec> Stuccos() {
    return {
        {"STUCCO", "STUCCO1", "White Stucco", 36, 36, 128, Stucco(Hex(0xE8E4DA), 36, 36, false)},
        {"STUCCO", "STUCCO2", "Tan Stucco", 36, 36, 128, Stucco(Hex(0xD2B88E), 36, 36, false)},
        {"STUCCO", "STUCCO3", "Gray Stucco", 36, 36, 128, Stucco(Hex(0xA9A7A1), 36, 36, false)},
        {"STUCCO", "STUCCO4", "Adobe Stucco", 36, 36, 128, Stucco(Hex(0xB9825A), 36, 36, true)}};
}

// ---- Stone ----------------------------------------------------------------------------

Sampler Fieldstone(std::vector<Rgb> stones, Rgb mortar, double W, double H, int cells, double joint,
                   double jitter, double roundness, uint32_t seed) {
    return [=](double x, double y) {
        // The number of rows follows from the shape of the repeat, so the cells stay roughly
        // square: 5 cells over 48 by 48 inches give 5 rows of 9.6 inches.
        const StoneHit s = StoneCells(x, y, W, H, cells, int(cells * H / W), seed, jitter);
        Rgb stone = Vary(Pick(stones, Hash(s.id, 1)), Unit(Hash(s.id, 2)), 0.35);
        stone = Shade(stone, 0.9 + 0.22 * Noise(4, x, y, W, H, 1.0));
        // roundness sets how strongly a stone darkens away from its middle: 0.1 leaves flagstones
        // nearly flat, while 0.7 drops the factor from 1.1 to 0.4 and gives domed cobbles.
        stone = Shade(stone, 1.1 - roundness * s.round * s.round);
        const Rgb m = Shade(mortar, 0.85 + 0.2 * Noise(7, x, y, W, H, 0.3));
        return Mix(m, stone, Step(joint + 0.025, s.edge, 0.025, W / cells));
    };
}

// Courses of cut stone: the heights repeat down the picture, the stones of
// each course have their own lengths.
Sampler Ashlar(std::vector<Rgb> stones, Rgb mortar, double W, double H, std::vector<double> heights,
               int perCourse, double joint, double relief, uint32_t seed) {
    return [=](double x, double y) {
        double top = 0;
        size_t c = 0;
        // The course heights must add up to H. For heights 6, 10 and 8 and yy = 17, the loop
        // passes the first course at 6 and the second at 16, and stops in the third with ly = 1.
        // It never walks past the last course, so a shorter total would stretch that one beyond
        // its stated height.
        const double yy = Wrap(y, H);
        while (c + 1 < heights.size() && yy >= top + heights[c]) top += heights[c++];
        const double ly = yy - top, ch = heights[c];
        // Each course is shifted by its own random part of a stone's length, which keeps the
        // upright joints of neighbouring courses from lining up.
        const double seg = W / perCourse, off = Rand(seed, int(c)) * seg;
        const double xs = Wrap(x - off, W);
        int i = int(xs / seg);
        auto edge = [&](int k) {
            // Each joint moves by up to 15 percent of the average length to either side, 2.4
            // inches for 16-inch stones. The wrapped index gives the joint at the end of the
            // course the same offset as the one at its start, so the course closes.
            return k * seg + 0.3 * seg * (Rand(seed, int(c), WrapInt(k, perCourse)) - 0.5);
        };
        // Because a joint moves by much less than half a stone, the first guess for i is wrong by
        // one at most, and a single step either way corrects it.
        if (xs < edge(i)) --i;
        if (xs >= edge(i + 1)) ++i;
        const double lx = xs - edge(i), len = edge(i + 1) - edge(i);
        // The correction can leave i at -1 or at perCourse, which are the same stones as the last
        // and the first, so the index is wrapped before hashing.
        const uint32_t id = Hash(seed, uint32_t(c), uint32_t(WrapInt(i, perCourse)));
        Rgb stone = Vary(Pick(stones, id), Unit(Hash(id, 4)), 0.3);
        stone = Shade(stone, 0.9 + 0.2 * Noise(4, x, y, W, H, 1.2));
        if (relief > 0)
            stone =
                Shade(stone, Relief([&](double a, double b) { return Noise(2, a, b, W, H, 2.5); },
                                    x, y, 0.3, relief));
        const double e = std::min({lx, len - lx, ly, ch - ly});
        stone = Shade(stone, 1.0 - 0.2 * (1 - SmoothStep(0, 0.6, e)));
        const Rgb m = Shade(mortar, 0.85 + 0.2 * Noise(7, x, y, W, H, 0.3));
        // The joint lies on the left and top of the stone, so the smaller of lx and ly decides it.
        const double inJoint = 1.0 - Step(joint, std::min(lx, ly), 0.06);
        // Mortar in the level joint is darkened because the course above throws its shadow on it.
        return Mix(stone, (ly < joint ? Shade(m, 0.75) : m), inJoint);
    };
}

Sampler Lava(Rgb base, double W, double H, double pores, uint32_t seed) {
    return [=](double x, double y) {
        Rgb c = Shade(base, 0.85 + 0.3 * Noise(4, x, y, W, H, 1.5));
        // The same count serves both directions, so the pores stay round while the repeat is
        // square, as in both uses at 24 by 24 inches, which gives 30 cells.
        const int n = int(std::round(W / 0.8));
        const CellHit h = Cells(x / W * n, y / H * n, n, n, seed);
        // The radius of a pore varies from half to one and a half times pores. Inside it the
        // brightness climbs from 0.45 at the centre to 0.85 at the rim.
        const double r = pores * (0.5 + Unit(Hash(h.id, 2)));
        if (h.d1 < r) c = Shade(c, 0.45 + 0.4 * h.d1 / r);
        return c;
    };
}

std::vector<TextureSpec> Stones() {
    const std::vector<Rgb> grays = {Hex(0x8E8C88), Hex(0xA6A29A), Hex(0x74726E), Hex(0xB8B3A8)};
    const std::vector<Rgb> browns = {Hex(0x8A6E55), Hex(0xA58667), Hex(0x6E5846), Hex(0xBFA383)};
    const std::vector<Rgb> tans = {Hex(0xC8B08C), Hex(0xD9C6A3), Hex(0xB59B78)};
    const std::vector<Rgb> limes = {Hex(0xDCD4C0), Hex(0xE6DFCE), Hex(0xCFC6B0)};
    const std::vector<Rgb> reds = {Hex(0xA0573F), Hex(0x8C4A36), Hex(0xB4694C)};
    const std::vector<Rgb> blues = {Hex(0x6E7A86), Hex(0x5E6A76), Hex(0x808A92)};
    const std::vector<Rgb> river = {Hex(0x9C958A), Hex(0x7E7A74), Hex(0xB5A994), Hex(0x6A635C),
                                    Hex(0xC4BBAA)};
    const std::vector<Rgb> slates = {Hex(0x5A5F66), Hex(0x6C6660), Hex(0x4E5258)};
    const std::vector<Rgb> golds = {Hex(0xCDB78E), Hex(0xE3D6B8), Hex(0xB99C6C), Hex(0xA88E68)};
    const std::vector<Rgb> granite = {Hex(0xA7A09A), Hex(0xB49A90), Hex(0x8E8A86)};
    const Rgb mortar = kGrayMortar, dark = Hex(0x3A3632);
    // The size of the repeat is written twice in each row, once for the renderer and once for the
    // sampler, and the two must agree. The sampler wraps on its own W and H, and a mismatch shows
    // up as a seam that CheckRepeats rejects. The numbers in braces are course heights and have to
    // add up to the height of the repeat, such as 6 + 10 + 8 = 24.
    return {
        {"STONE", "STONE1", "Gray Fieldstone", 48, 48, 128,
         Fieldstone(grays, mortar, 48, 48, 5, 0.1, 0.9, 0.4, 1350)},
        {"STONE", "STONE2", "Brown Fieldstone", 48, 48, 128,
         Fieldstone(browns, mortar, 48, 48, 5, 0.1, 0.9, 0.4, 1351)},
        {"STONE", "STONE3", "Tan Ashlar", 48, 24, 128,
         Ashlar(tans, kBuffMortar, 48, 24, {6, 10, 8}, 3, 0.4, 0.6, 1352)},
        {"STONE", "STONE4", "Gray Ashlar", 48, 24, 128,
         Ashlar(grays, mortar, 48, 24, {8, 6, 10}, 3, 0.4, 0.6, 1353)},
        {"STONE", "STONE5", "Limestone Ashlar", 48, 32, 128,
         Ashlar(limes, kWhiteMortar, 48, 32, {12, 8, 12}, 2, 0.3, 0.3, 1354)},
        {"STONE", "STONE6", "Red Sandstone Ashlar", 48, 24, 128,
         Ashlar(reds, kBuffMortar, 48, 24, {8, 8, 8}, 3, 0.4, 0.7, 1355)},
        {"STONE", "STONE7", "River Rock", 24, 24, 128,
         Fieldstone(river, dark, 24, 24, 7, 0.14, 0.8, 0.6, 1356)},
        {"STONE", "STONE8", "Gray Flagstone", 60, 60, 128,
         Fieldstone(grays, Hex(0x5F5A52), 60, 60, 4, 0.04, 1.0, 0.1, 1357)},
        {"STONE", "STONE9", "Red Flagstone", 60, 60, 128,
         Fieldstone(reds, Hex(0x5F5A52), 60, 60, 4, 0.04, 1.0, 0.1, 1358)},
        {"STONE", "STONE10", "Bluestone Flagstone", 60, 60, 128,
         Fieldstone(blues, Hex(0x4E4A44), 60, 60, 4, 0.04, 1.0, 0.1, 1359)},
        {"STONE", "STONE11", "Cobblestone", 24, 24, 128,
         Fieldstone(grays, Hex(0x4A4640), 24, 24, 5, 0.12, 0.35, 0.7, 1360)},
        {"STONE", "STONE12", "Slate Ledgestone", 48, 24, 128,
         Ashlar(slates, dark, 48, 24, {3, 2, 4, 3, 2, 3, 4, 3}, 4, 0.35, 1.0, 1361)},
        {"STONE", "STONE13", "Granite Blocks", 48, 24, 128,
         Ashlar(granite, mortar, 48, 24, {12, 12}, 3, 0.35, 0.3, 1362)},
        {"STONE", "STONE14", "Rubble Stone", 48, 48, 128,
         Fieldstone(browns, kBuffMortar, 48, 48, 6, 0.16, 1.0, 0.2, 1363)},
        {"STONE", "STONE15", "Stacked Ledgestone", 48, 24, 128,
         Ashlar(grays, dark, 48, 24, {2, 3, 2, 4, 2, 3, 2, 3, 3}, 5, 0.3, 1.0, 1364)},
        {"STONE", "STONE16", "Brown Ledgestone", 48, 24, 128,
         Ashlar(browns, dark, 48, 24, {3, 2, 4, 3, 2, 4, 3, 3}, 4, 0.3, 1.0, 1365)},
        {"STONE", "STONE17", "Quartzite", 48, 24, 128,
         Ashlar(golds, dark, 48, 24, {2, 3, 4, 2, 3, 2, 4, 4}, 4, 0.3, 0.9, 1366)},
        {"STONE", "STONE18", "Lava Stone", 24, 24, 128, Lava(Hex(0x5A3A32), 24, 24, 0.18, 1367)},
        {"STONE", "STONE19", "Coral Stone", 24, 24, 128, Lava(Hex(0xE3D6BC), 24, 24, 0.22, 1368)},
    };
}

// ---- Tile ---------------------------------------------------------------------------------

enum class TileFace { Plain, Marble, Slate, Mottled, Travertine };

// Settings shared by the square, diagonal and hexagonal tiles. A checker needs exactly two colours
// to choose from by position; otherwise the list may have any length above zero.
struct TileLook {
    std::vector<Rgb> colors;  // picked per tile (checker: by position)
    bool checker;
    double vary;
    Rgb grout;
    // Strength of the highlight; 0 leaves the tile matt.
    double gloss;
    TileFace face;
};

// Adds the material to a tile whose colour is already chosen. The noise is read at the position on
// the floor and not within the tile, so it repeats with the texture and marble veins run on from
// tile to tile.
Rgb TileSurface(const TileLook& k, Rgb base, double x, double y, double W, double H, uint32_t id) {
    Rgb c = base;
    switch (k.face) {
        case TileFace::Plain: c = Shade(c, 0.96 + 0.08 * Noise(4, x, y, W, H, 1.0)); break;
        case TileFace::Mottled:
            // The tile's hash picks one of four noise planes, so neighbouring tiles are mottled
            // differently.
            c = Shade(c, 0.85 + 0.3 * Noise(int(id % 4) + 2, x, y, W, H, 2.0));
            break;
        case TileFace::Slate:
            c = Shade(c, Relief([&](double a, double b) { return Noise(2, a, b, W, H, 2.0); }, x, y,
                                0.25, 1.0));
            break;
        case TileFace::Travertine: {
            c = Shade(c, 0.92 + 0.14 * Field(3, x, y, W, H, 6, 0.8));
            // Fine pits appear where the noise exceeds 0.82, over bands that are 6 inches long and
            // 0.8 inches high.
            if (Noise(7, x, y, W, H, 0.8) > 0.82) c = Shade(c, 0.8);
            break;
        }
        case TileFace::Marble: {
            // w bends the veins. The term (x / W + y / H) * 2 * pi grows by one full turn over a
            // repeat in either direction, so the sine returns to the same value at the seam.
            const double w = Noise(0, x, y, W, H, 6) * 6 + Noise(2, x, y, W, H, 2) * 1.5;
            const double vein = std::fabs(std::sin((x / W + y / H) * 2 * kPi + w));
            // A vein runs where the sine passes through zero, and the sixth power keeps it narrow:
            // at vein = 0.1 the share of the dark colour is 0.9^6 * 0.7 = 0.37, at 0.3 only about
            // 0.08.
            c = Mix(Shade(c, 0.95 + 0.1 * Noise(2, x, y, W, H, 4)), Shade(c, 0.6),
                    std::pow(1 - vein, 6) * 0.7);
            break;
        }
    }
    return c;
}

Sampler GridTile(double t, double grout, double W, double H, TileLook k, Bond bond = Bond::Stack,
                 double ht = 0) {
    // A height left at 0 means a square tile.
    if (ht <= 0) ht = t;
    return [=](double x, double y) {
        const Unit2 u = LayBond(bond, x, y, t, ht);
        const uint32_t id = UnitId(u, x, y, W, H, 1450);
        // Masking with 1 gives 0 or 1 for negative indices too. A checker needs an even number of
        // tiles in each direction of the repeat, such as 24 / 12 = 2, or equal colours would meet
        // at the seam.
        Rgb base = k.checker ? k.colors[size_t((u.ix + u.iy) & 1)] : Pick(k.colors, Hash(id, 3));
        base = Vary(base, Unit(id), k.vary);
        Rgb c = TileSurface(k, base, x, y, W, H, id);
        // fx and fy run from 0 to 1 over the tile's face, leaving out the grout on its left and
        // top.
        const double fx = (u.lx - grout) / (u.w - grout), fy = (u.ly - grout) / (u.h - grout);
        // The highlight sits up and left of the middle, at (0.3, 0.3). With a gloss of 0.12 the
        // factor is 1.084 there and about 0.965 in the far corner.
        c = Shade(c, 1.0 + k.gloss * (0.7 - std::sqrt((fx - 0.3) * (fx - 0.3) +
                                                      (fy - 0.3) * (fy - 0.3))));
        const Rgb g = Shade(k.grout, 0.9 + 0.15 * Noise(7, x, y, W, H, 0.3));
        return Mix(c, g, JointMask(u, grout, 0.05));
    };
}

// Square tiles turned by 45 degrees, k tiles along each diagonal of the
// repeat (so that the turned grid repeats with it).
Sampler DiagonalTile(int k, double grout, double W, double H, TileLook look) {
    // The step is taken from W alone, so the repeat has to be square. For W = 24 and k = 2 a tile
    // measures 24 / 1.414 / 2, about 8.49 inches.
    const double step = W / std::sqrt(2.0) / k;
    return [=](double x, double y) {
        const double a = (x + y) / std::sqrt(2.0), b = (y - x) / std::sqrt(2.0);
        const int i = int(std::floor(a / step)), j = int(std::floor(b / step));
        // The unit is filled in by hand so that the turned tile can use the same joint mask as the
        // bonds.
        Unit2 u{i, j, a - i * step, b - j * step, step, step, false};
        // A shift by the repeat moves (i, j) by (k, -k) or (k, k).
        const uint32_t id =
            Hash(1451, uint32_t(WrapInt(i + j, 2 * k)), uint32_t(WrapInt(i - j, 2 * k)));
        // Moving by one repeat changes i + j by 0 or 2k, which is even, so the checker closes for
        // any k. The hash for the tile uses i + j and i - j wrapped at 2k for the same reason.
        Rgb base = look.checker ? look.colors[size_t((i + j) & 1)] : Pick(look.colors, Hash(id, 3));
        base = Vary(base, Unit(id), look.vary);
        Rgb c = TileSurface(look, base, x, y, W, H, id);
        const double fx = (u.lx - grout) / (u.w - grout), fy = (u.ly - grout) / (u.h - grout);
        c = Shade(c, 1.0 + look.gloss * (0.7 - std::sqrt((fx - 0.3) * (fx - 0.3) +
                                                         (fy - 0.3) * (fy - 0.3))));
        const Rgb g = Shade(look.grout, 0.9 + 0.15 * Noise(7, x, y, W, H, 0.3));
        return Mix(c, g, JointMask(u, grout, 0.05));
    };
}

// Hexagons of `across` inches between parallel sides, flat sides up and down;
// the repeat holds whole columns and rows.
Sampler HexTile(double W, double H, int cols, int rows, TileLook k, double grout) {
    return [=](double x, double y) {
        // rows must be even, because every second row is shifted by half a tile and an odd count
        // would put two rows with the same shift next to each other at the seam.
        const double cw = W / cols, rh = H / rows;  // column pitch, row pitch (two rows offset)
        double best = 1e9, second = 1e9;
        uint32_t id = 0;
        const int ci = int(std::floor(x / cw)), ri = int(std::floor(y / rh));
        // The nearest of the nine centres around the point owns it, and the second-nearest is kept
        // to find the border between them.
        for (int j = ri - 1; j <= ri + 1; ++j) {
            for (int i = ci - 1; i <= ci + 1; ++i) {
                const double cx = (i + 0.5) * cw + ((j & 1) ? cw / 2 : 0), cy = (j + 0.5) * rh;
                // Regular hexagons have a row pitch of 0.866 times the column pitch, and 1.1547 is
                // the inverse of that, so both distances come out in column pitches. With 24 / 3 =
                // 8 and 28 / 4 = 7 inches the rows are 7 instead of 6.93 apart, a stretch too
                // small to see.
                const double dx = (x - cx) / cw, dy = (y - cy) / (rh * 1.1547);
                const double d = std::sqrt(dx * dx + dy * dy);
                if (d < best) {
                    second = best;
                    best = d;
                    id = Hash(1460, uint32_t(WrapInt(i, cols)), uint32_t(WrapInt(j, rows)));
                } else if (d < second) {
                    second = d;
                }
            }
        }
        Rgb c = Vary(Pick(k.colors, Hash(id, 2)), Unit(id), k.vary);
        c = TileSurface(k, c, x, y, W, H, id);
        c = Shade(c, 1.0 + k.gloss * (0.3 - best));
        // The difference between the two distances is 0 on the border and grows inwards, so a
        // narrow band around 0 becomes the grout.
        return Mix(k.grout, c, Step(grout + 0.02, second - best, 0.02, W / cols));
    };
}

Sampler OctagonDot(double t, double W, double H, Rgb oct, Rgb dot, Rgb grout) {
    return [=](double x, double y) {
        const double lx = Wrap(x, t) - t / 2, ly = Wrap(y, t) - t / 2;
        const double ax = std::fabs(lx), ay = std::fabs(ly);
        const double g = 0.15;
        // Distance to the nearest side of the octagon: to the straight sides at t / 2, or to the
        // cut corner where ax + ay = 0.71 t, divided by the square root of 2 to make it
        // perpendicular. For a regular octagon that sum is 0.707 t.
        const double octEdge = std::min(t / 2 - std::max(ax, ay), (0.71 * t - (ax + ay)) / 1.414);
        if (octEdge > g) return Shade(oct, 0.96 + 0.08 * Noise(4, x, y, W, H, 1));
        const double cx = t / 2 - ax, cy = t / 2 - ay;  // from the cell's corner
        // The cut corners of four cells form one diamond around their shared corner. 0.29 is what
        // 0.71 leaves of the cell, and the grout is taken off it: for t = 4 the dot ends at 1.16 -
        // 0.21 = 0.95.
        if (cx + cy < 0.29 * t - g * 1.4) return dot;
        return grout;
    };
}

std::vector<TextureSpec> Tiles() {
    const Rgb white = Hex(0xF2F0EA), grout = Hex(0xCFCBC2), darkGrout = Hex(0x6C665E);
    // Turns a short list of hex colours into a TileLook. The defaults describe a plain glazed
    // tile, so the rows below spell out only what differs, but the order of the arguments means
    // that a later one requires all those before it.
    auto plain = [&](std::vector<uint32_t> hex, Rgb g, double gloss = 0.12, bool checker = false,
                     TileFace face = TileFace::Plain, double vary = 0.06) {
        std::vector<Rgb> colors;
        for (uint32_t h : hex) colors.push_back(Hex(h));
        return TileLook{colors, checker, vary, g, gloss, face};
    };
    std::vector<TextureSpec> t;
    auto add = [&](const char* name, int w, int h, Sampler s) {
        // The file number is the position in the list, taken before the new entry is added. New
        // tiles therefore belong at the end; inserting one renames all that follow. The other
        // lists built with an add helper number their files in the same way.
        t.push_back({"TILE", "TILE" + std::to_string(t.size() + 1), name, w, h, 128, s});
    };
    add("White 4-Inch Ceramic Tile", 16, 16, GridTile(4, 0.2, 16, 16, plain({0xF4F2EC}, grout)));
    add("Blue 4-Inch Ceramic Tile", 16, 16, GridTile(4, 0.2, 16, 16, plain({0x4A73B5}, white)));
    add("Black and White Checkerboard Tile", 24, 24,
        GridTile(12, 0.15, 24, 24, plain({0x1E1E20, 0xF0EEE8}, Hex(0x909090), 0.1, true)));
    add("Terra Cotta Tile", 24, 24,
        GridTile(12, 0.4, 24, 24,
                 plain({0xB5653E}, Hex(0xBDB2A0), 0.03, false, TileFace::Mottled, 0.2)));
    add("Saltillo Tile", 24, 24,
        GridTile(12, 0.5, 24, 24,
                 plain({0xC77A45, 0xB86B3A}, Hex(0xC9BCA6), 0.02, false, TileFace::Mottled, 0.3)));
    add("Red Quarry Tile", 24, 24,
        GridTile(6, 0.3, 24, 24,
                 plain({0x9A3F2C}, Hex(0x8E8880), 0.04, false, TileFace::Mottled, 0.12)));
    add("White Marble Tile", 24, 24,
        GridTile(12, 0.08, 24, 24,
                 plain({0xECEAE4}, Hex(0xDCD8D0), 0.1, false, TileFace::Marble, 0.04)));
    add("Green Marble Tile", 24, 24,
        GridTile(12, 0.08, 24, 24,
                 plain({0x3E6E58}, Hex(0xC8C4BC), 0.1, false, TileFace::Marble, 0.06)));
    add("Gray Slate Tile", 24, 24,
        GridTile(
            12, 0.3, 24, 24,
            plain({0x5E6266, 0x6A645E, 0x545A60}, darkGrout, 0.0, false, TileFace::Slate, 0.15)));
    add("Travertine Tile", 32, 32,
        GridTile(
            16, 0.12, 32, 32,
            plain({0xD8C7A8, 0xCDBA98}, Hex(0xE2D8C6), 0.02, false, TileFace::Travertine, 0.1)));
    add("Beige 12-Inch Tile", 24, 24, GridTile(12, 0.2, 24, 24, plain({0xD9CBB0}, grout)));
    add("Gray 12-Inch Tile", 24, 24, GridTile(12, 0.2, 24, 24, plain({0xA8A7A3}, Hex(0x7D7A74))));
    add("Diagonal Beige Tile", 24, 24, DiagonalTile(2, 0.2, 24, 24, plain({0xD6C7AB}, grout)));
    add("Blue Mosaic Tile", 8, 8,
        GridTile(1, 0.12, 8, 8,
                 plain({0x2F5E9E, 0x4A7FC0, 0x3A6EB0, 0x6A98D0}, white, 0.1, false, TileFace::Plain,
                       0.15)));
    add("Green 4-Inch Ceramic Tile", 16, 16, GridTile(4, 0.2, 16, 16, plain({0x5B9A6A}, white)));
    add("Yellow 4-Inch Ceramic Tile", 16, 16, GridTile(4, 0.2, 16, 16, plain({0xE8CF62}, white)));
    add("White Hexagon Tile", 12, 10,
        HexTile(12, 10, 6, 6, plain({0xF2F0EA}, Hex(0x9A958C)), 0.05));
    add("Black Hexagon Tile", 12, 10,
        HexTile(12, 10, 6, 6, plain({0x26262A}, Hex(0xB8B4AC)), 0.05));
    add("Brown 6-Inch Tile", 24, 24,
        GridTile(6, 0.25, 24, 24,
                 plain({0x7A5236}, Hex(0xB8AE9C), 0.06, false, TileFace::Mottled, 0.15)));
    add("Rose 6-Inch Tile", 24, 24, GridTile(6, 0.25, 24, 24, plain({0xC98D86}, white)));
    // Courses of 3 inches make four in the 12-inch repeat, an even number, which the half-tile
    // shift of a running bond needs to close.
    add("White Subway Tile", 24, 12,
        GridTile(6, 0.15, 24, 12, plain({0xF3F2EE}, Hex(0xB9B5AD), 0.15), Bond::Running, 3));
    add("Green Subway Tile", 24, 12,
        GridTile(6, 0.15, 24, 12, plain({0x4F7F66}, white, 0.15, false, TileFace::Plain, 0.12),
                 Bond::Running, 3));
    add("Spanish Mission Tile", 24, 24,
        GridTile(8, 0.4, 24, 24,
                 plain({0xB0603A, 0xC27248, 0x9E5232}, Hex(0xCFC2AA), 0.02, false,
                       TileFace::Mottled, 0.25)));
    add("Black 12-Inch Tile", 24, 24,
        GridTile(12, 0.15, 24, 24, plain({0x242426}, Hex(0x5A5A5A), 0.18)));
    add("Checkerboard Terra Cotta Tile", 24, 24,
        GridTile(12, 0.35, 24, 24,
                 plain({0xB5653E, 0xE2D4B8}, Hex(0xB9AE9C), 0.03, true, TileFace::Mottled, 0.1)));
    add("Multicolor Mosaic Tile", 8, 8,
        GridTile(1, 0.12, 8, 8,
                 plain({0xC04A3A, 0x3A7FC0, 0xE0C040, 0x4AA060, 0xF0EEE8, 0x8A5AA8}, white, 0.08,
                       false, TileFace::Plain, 0.1)));
    add("Octagon and Dot Tile", 12, 12,
        OctagonDot(4, 12, 12, Hex(0xF1EFE9), Hex(0x2A2A2E), Hex(0xB0ACA4)));
    add("Cream 8-Inch Tile", 16, 16, GridTile(8, 0.2, 16, 16, plain({0xEDE3CC}, grout)));
    add("Peach 8-Inch Tile", 16, 16, GridTile(8, 0.2, 16, 16, plain({0xE8B896}, white)));
    add("Black Marble Tile", 24, 24,
        GridTile(12, 0.08, 24, 24,
                 plain({0x2E2D30}, Hex(0x707070), 0.12, false, TileFace::Marble, 0.04)));
    add("Diagonal Checkerboard Tile", 24, 24,
        DiagonalTile(2, 0.15, 24, 24, plain({0x2A2A2C, 0xEEECE6}, Hex(0x8A8A8A), 0.1, true)));
    add("Basket Weave Tile", 16, 16,
        GridTile(4, 0.15, 16, 16, plain({0xEFEDE7, 0xE6E3DB}, Hex(0xA8A49C), 0.08), Bond::Basket,
                 2));
    return t;
}

// ---- Wood, siding and roofing ----------------------------------------------------------

struct WoodLook {
    Rgb light;
    Rgb dark;
    double rings;   // rings per inch across the grain
    double figure;  // waviness of the rings
    int knots;      // knots per repeat
};

// Wood with its grain along x over a repeat of W x H; `seed` makes each board
// its own.
Rgb Wood(const WoodLook& k, double x, double y, double W, double H, uint32_t seed,
         double ringOffset = 0) {
    // yy is the position that the grain is read at. Knots push it aside, so the rings bend around
    // them, while the true y still measures the distance to the knot.
    double yy = y;
    double darken = 0;
    for (int i = 0; i < k.knots; ++i) {
        const double kx = Rand(seed, i, 1) * W, ky = Rand(seed, i, 2) * H;
        double dx = x - kx, dy = y - ky;
        // Takes the nearest copy of the knot across the seam: with W = 24, a distance of 20
        // becomes -4. A knot near the edge then appears on both sides of the repeat.
        dx -= W * std::round(dx / W);
        dy -= H * std::round(dy / H);
        // Dividing dx squared by 4 makes the knot twice as long along the grain as across it.
        const double d = std::sqrt(dx * dx / 4 + dy * dy);
        const double r = 0.6 + 0.5 * Rand(seed, i, 3);
        // The push acts within three knot radii and falls to zero at that distance, so the bent
        // grain joins the undisturbed grain around it without a step.
        if (d < 3 * r) yy += (3 * r - d) * (dy >= 0 ? 1 : -1) * 0.6;
        // Taking the largest value instead of a sum keeps two overlapping knots from turning
        // darker than one.
        darken = std::max(darken, 1 - SmoothStep(0.2 * r, r, d));
    }
    Rgb c = WoodGrain(x, yy, W, H, k.light, k.dark, seed, k.rings, k.figure, ringOffset);
    return Mix(c, Shade(k.dark, 0.55), 0.85 * darken);
}

const WoodLook kPine{Hex(0xE2C08A), Hex(0xB98A52), 0.9, 1.0, 0};
const WoodLook kCedar{Hex(0xC98B5E), Hex(0x8E5232), 1.1, 1.0, 0};
const WoodLook kRedwood{Hex(0xB56548), Hex(0x7A3A26), 1.2, 0.8, 0};
const WoodLook kOak{Hex(0xD2AA72), Hex(0x9E7442), 1.4, 1.4, 0};
const WoodLook kWalnut{Hex(0x7A5538), Hex(0x4A3020), 1.2, 1.2, 0};
const WoodLook kMahogany{Hex(0x9A5436), Hex(0x62301E), 1.6, 0.6, 0};
const WoodLook kTreated{Hex(0xC9B183), Hex(0x8E7C52), 0.9, 1.0, 0};
const WoodLook kCherry{Hex(0xB4704A), Hex(0x7E4228), 1.4, 0.8, 0};
const WoodLook kMaple{Hex(0xEAD3A8), Hex(0xC9A878), 1.6, 0.6, 0};
const WoodLook kFir{Hex(0xD7AE7A), Hex(0xA2703E), 1.0, 0.7, 0};
// Drawn under two titles in Woods, as Maple without knots and as Birch with one, so a change here
// alters both.
const WoodLook kBirch{Hex(0xEEDFC0), Hex(0xCDB48A), 1.4, 0.5, 0};
const WoodLook kGray{Hex(0xA29C92), Hex(0x6E6860), 0.9, 1.2, 0};
const WoodLook kTeak{Hex(0xB0804E), Hex(0x7A5530), 1.4, 0.7, 0};
const WoodLook kIpe{Hex(0x7A4A30), Hex(0x4E2C1C), 1.6, 0.6, 0};
const WoodLook kBrownStain{Hex(0x8A5E3A), Hex(0x5E3C22), 1.0, 1.0, 0};

// k is a copy, so the shared constants above keep their zero knots.
WoodLook WithKnots(WoodLook k, int knots) {
    k.knots = knots;
    return k;
}

Sampler WoodSurface(WoodLook k, double W, double H, uint32_t seed) {
    return [=](double x, double y) { return Wood(k, x, y, W, H, seed); };
}

// Painted wood: the colour over a faint grain.
Sampler Painted(Rgb paint, double W, double H, uint32_t seed) {
    return [=](double x, double y) {
        // Noise 8 inches long and half an inch high leaves a trace of brush marks or grain along
        // x; together with the broad term the factor stays between 0.95 and 1.06.
        const double g = Field(3, x, y, W, H, 8, 0.5);
        return Shade(paint, 0.95 + 0.07 * g + 0.04 * Noise(5, x, y, W, H, 12));
    };
}

// Boards side by side, their grain along x; vertical turns them on end.
Sampler Boards(WoodLook k, double board, double gap, double W, double H, bool vertical,
               uint32_t seed, Rgb gapColor = Hex(0x2A2018)) {
    return [=](double x, double y) {
        // From here on the code works along and across the board, and A and L are the repeat's
        // sizes in those two directions. Turning the boards on end only swaps the axes.
        const double across = vertical ? x : y, along = vertical ? y : x;
        const double A = vertical ? W : H, L = vertical ? H : W;
        const double pitch = board + gap;
        const int b = int(std::floor(across / pitch));
        const double l = across - b * pitch;
        // The pitch has to divide A, so that the last board ends on the seam: 36 / (5.5 + 0.5)
        // gives 6 boards. Board 6 then wraps to board 0 and gets the same hash.
        const uint32_t bs = Hash(seed, uint32_t(WrapInt(b, int(std::round(A / pitch)))));
        // Each board is cut from its own piece of wood: its hash seeds the grain and the knots and
        // moves the rings by up to 40. The pitch serves as the height of the wood's repeat,
        // because l stays below it.
        Rgb c = Wood(k, along, l, L, pitch, bs, Rand(bs, 5) * 40);
        c = Shade(c, 0.9 + 0.2 * Rand(bs, 6));
        c = Shade(c, 1.0 - 0.25 * (1 - SmoothStep(0, 0.4, std::min(l, board - l))));
        // The gap fills the end of the pitch, from l = board on.
        return Mix(c, gapColor, Step(board, l, 0.04));
    };
}

std::vector<TextureSpec> Woods() {
    std::vector<TextureSpec> t;
    auto add = [&](const char* name, int w, int h, Sampler s) {
        t.push_back({"WOOD", "WOOD" + std::to_string(t.size() + 1), name, w, h, 128, s});
    };
    add("Oak", 24, 24, WoodSurface(kOak, 24, 24, 1500));
    add("Light Pine", 24, 24, WoodSurface(kMaple, 24, 24, 1501));
    add("Pine", 24, 24, WoodSurface(WithKnots(kPine, 2), 24, 24, 1502));
    add("Redwood", 24, 24, WoodSurface(kRedwood, 24, 24, 1503));
    add("Walnut", 24, 24, WoodSurface(kWalnut, 24, 24, 1504));
    add("Mahogany", 24, 24, WoodSurface(kMahogany, 24, 24, 1505));
    add("Treated Pine", 24, 24, WoodSurface(WithKnots(kTreated, 1), 24, 24, 1506));
    add("Cherry", 24, 24, WoodSurface(kCherry, 24, 24, 1507));
    add("Maple", 24, 24, WoodSurface(kBirch, 24, 24, 1508));
    add("Fir", 24, 24, WoodSurface(kFir, 24, 24, 1509));
    add("Cedar Trim", 24, 24, WoodSurface(kCedar, 24, 24, 1510));
    add("Birch", 24, 24, WoodSurface(WithKnots(kBirch, 1), 24, 24, 1511));
    add("Privacy Fence Boards", 36, 36, Boards(WithKnots(kCedar, 1), 5.5, 0.5, 36, 36, true, 1512));
    add("Weathered Gray Wood", 24, 24, WoodSurface(WithKnots(kGray, 1), 24, 24, 1513));
    add("Cedar", 24, 24, WoodSurface(WithKnots(kCedar, 1), 24, 24, 1514));
    add("Teak", 24, 24, WoodSurface(kTeak, 24, 24, 1515));
    add("Knotty Pine Paneling", 36, 36,
        Boards(WithKnots(kPine, 2), 5.75, 0.25, 36, 36, true, 1516, Hex(0x6E4A28)));
    add("White Painted Wood", 24, 24, Painted(Hex(0xF1EFE8), 24, 24, 1517));
    return t;
}

// ---- Siding ------------------------------------------------------------------------------

// The paint or the wood of a board at (x, y).
struct Finish {
    bool wood;
    Rgb paint;
    WoodLook look;
};

// Gives the bare surface of one board, which the siding and shingle patterns then shade. along
// follows the grain and across goes over the board, whichever way it hangs, so upright boards pass
// y first. L and A are the sizes of the repeat in the same order and must be swapped together with
// the coordinates.
Rgb BoardFace(const Finish& f, double along, double across, double L, double A, uint32_t seed) {
    if (f.wood) return Wood(f.look, along, across, L, A, seed, Rand(seed, 9) * 30);
    const double g = Field(3, along, across, L, A, 10, 0.5);
    return Shade(f.paint, 0.96 + 0.06 * g + 0.04 * Field(5, along, across, L, A, 20, 20));
}

// Lap siding: boards of the exposure down the wall, each in the shadow of
// the one above at its top; dutch adds the cove of a Dutch lap board.
Sampler LapSiding(Finish f, double exposure, double W, double H, bool dutch, uint32_t seed) {
    return [=](double x, double y) {
        const int b = int(std::floor(y / exposure));
        const double ly = y - b * exposure;
        // The exposure must divide the height: 48 inches take 8 boards of 6 inches, 6 of 8 or 12
        // of 4.
        const uint32_t bs = Hash(seed, uint32_t(WrapInt(b, int(std::round(H / exposure)))));
        Rgb c = BoardFace(f, x, ly, W, exposure, bs);
        double shade = 0.9 + 0.12 * (ly / exposure);
        if (dutch) {
            const double cove = exposure * 0.4;
            // For an 8-inch board the cove is the top 3.2 inches and brightens from 0.78 to 1.0.
            // Below it the flat part starts again at 0.96, and that small drop draws the edge
            // between the two.
            shade = ly < cove ? 0.78 + 0.22 * std::sin(kPi / 2 * ly / cove)
                              : 0.92 + 0.1 * (ly / exposure);
        }
        shade *= 0.62 + 0.38 * Step(0.35, ly, 0.12);  // the shadow under the board above
        c = Shade(c, shade);
        if (ly > exposure - 0.25) c = Shade(c, 1.06);  // the lit bottom edge
        if (f.wood) {                                  // butt joints of the boards
            const double jx = Rand(bs, 3) * W;
            // Half a sample is added so that the joint is at least one pixel wide at any scale. At
            // 48 inches over 128 pixels a sample is 0.375 inches and the half width 0.08 + 0.19 =
            // 0.27. NearLine with the period W lets the joint cross the seam.
            if (NearLine(x - jx, W) < 0.08 + 0.5 * gSampleInches) c = Shade(c, 0.55);
        }
        return c;
    };
}

// Vertical boards with battens over the seams.
Sampler BoardAndBatten(Finish f, double board, double batten, double W, double H, uint32_t seed) {
    return [=](double x, double y) {
        const int b = int(std::floor(x / board));
        const double lx = x - b * board;
        const uint32_t bs = Hash(seed, uint32_t(WrapInt(b, int(std::round(W / board)))));
        // The board stands upright, so its grain follows y and lx is the position across it.
        Rgb c = BoardFace(f, y, lx, H, board, bs);
        if (lx < batten) {
            // The batten is a separate strip of wood: another hash and a shift of 7 inches keep
            // its grain from continuing that of the board beneath. It lies over the left edge of
            // each board and so hides the seam.
            c = Shade(BoardFace(f, y, lx + 7, H, board, Hash(bs, 4)), 1.08);
            if (lx < 0.2) c = Shade(c, 1.12);
        } else if (lx < batten + 0.6) {
            // The light comes from the left, where the batten has its bright edge, so the shadow
            // falls to its right and fades from 0.62 to 1 within 0.6 inches.
            c = Shade(c, 0.62 + 0.38 * (lx - batten) / 0.6);  // the batten's shadow
        }
        return c;
    };
}

// Vertical grooves every `pitch` inches (plywood siding, vertical vinyl).
Sampler Grooved(Finish f, double pitch, double W, double H, uint32_t seed) {
    return [=](double x, double y) {
        const double lx = Wrap(x, pitch);
        // The surface is one sheet for the full repeat with a single seed, so the grain runs on
        // across the grooves, unlike in the patterns made of separate boards. The pitch must
        // divide W for the grooves to close.
        Rgb c = BoardFace(f, y, x, H, W, seed);
        if (lx < 0.45) c = Shade(c, 0.45 + 0.3 * lx / 0.45);
        return c;
    };
}

// Shingles in courses: random widths, gaps between them, the shadow of the
// course above; scalloped shingles have round butts.
Sampler Shingles(Finish f, double exposure, double minW, double maxW, double W, double H,
                 bool scalloped, double gap, uint32_t seed) {
    return [=](double x, double y) {
        const int rows = int(std::round(H / exposure));
        int r = int(std::floor(y / exposure));
        double ly = y - r * exposure;
        // Finds the shingle of a given row at this x: it sets lx to the position within it and sw
        // to its width, and returns its id. It takes the row as an argument because the scalloped
        // pattern also asks for the row above.
        auto shingle = [&](int row, double& lx, double& sw) {
            const uint32_t rs = Hash(seed, uint32_t(WrapInt(row, rows)));
            if (scalloped) {
                // Scalloped shingles all have the width maxW, and odd rows are shifted by half of
                // it. That needs an even number of rows and a width that divides W, as with 28 / 7
                // = 4 rows and 36 / 6 = 6 shingles.
                sw = maxW;
                const double off = (WrapInt(row, 2) ? maxW / 2 : 0);
                const double xs = Wrap(x + off, W);
                const int i = int(xs / sw);
                lx = xs - i * sw;
                return Hash(rs, uint32_t(i));
            }
            // Widths from a walk across the course, scaled to fill the repeat.
            const int n = int(std::round(W / ((minW + maxW) / 2)));
            // edges has room for 64 shingles in a course, so W divided by the mean width must not
            // round to more than that. The present sizes give 5, from 36 / 7.
            double total = 0, edges[64];
            for (int i = 0; i < n; ++i) {
                edges[i] = total;
                total += minW + (maxW - minW) * Rand(rs, i);
            }
            // The random widths seldom add up to W, so all of them are scaled by W / total, and
            // the last shingle ends where the first begins. The random shift per row keeps the
            // gaps of neighbouring courses apart.
            const double k = W / total, off = Rand(rs, 99) * W;
            const double xs = Wrap(x + off, W);
            int i = 0;
            while (i + 1 < n && xs >= edges[i + 1] * k) ++i;
            lx = xs - edges[i] * k;
            sw = ((i + 1 < n ? edges[i + 1] : total) - edges[i]) * k;
            return Hash(rs, uint32_t(i));
        };
        double lx = 0, sw = 1;
        uint32_t id = shingle(r, lx, sw);
        if (scalloped) {  // the round butt of the shingle above reaches down into this course
            double ax = 0, aw = 1;
            const uint32_t above = shingle(r - 1, ax, aw);
            // t runs from -1 to 1 across the shingle, and the square root turns it into an arc
            // that hangs 0.35 of the exposure deep in the middle, 2.45 inches for 7, and not at
            // all at the sides. fmax guards the root against a tiny negative value from rounding.
            const double t = 2 * ax / aw - 1;
            const double butt = exposure * 0.35 * std::sqrt(std::fmax(0, 1 - t * t));
            if (ly < butt) {
                // The point now belongs to the shingle above, so its id, position and width
                // replace the others. Adding the exposure to ly makes it the lower end of that
                // shingle, which also keeps the shadow at the top of a course off the round butt.
                id = above, lx = ax, sw = aw;
                ly += exposure;
            }
        }
        // The random offset of up to 40 inches reads each shingle's grain from a different place.
        Rgb c = BoardFace(f, y, lx + Rand(id, 2) * 40, H, sw * 4, id);
        c = Vary(c, Rand(id, 1), 0.25);
        c = Shade(c, 0.88 + 0.14 * (ly / exposure));
        // The top half inch or so lies in the shadow of the course above.
        c = Shade(c, 0.6 + 0.4 * Step(0.5, ly, 0.25));
        if (!scalloped && (lx < gap || lx > sw - 0.05)) c = Shade(c, 0.35);
        if (scalloped && (lx < 0.12 || lx > sw - 0.12)) c = Shade(c, 0.6);
        return c;
    };
}

// Half logs stacked with chinking between them.
Sampler LogSiding(WoodLook k, double log, double W, double H, uint32_t seed) {
    return [=](double x, double y) {
        const int b = int(std::floor(y / log));
        const double ly = y - b * log;
        const uint32_t bs = Hash(seed, uint32_t(WrapInt(b, int(std::round(H / log)))));
        // Reading the wood at three times the distance across packs the grain more tightly. The
        // repeat height is tripled as well, so it still matches one log.
        Rgb c = Wood(k, x, ly * 3, W, log * 3, bs, Rand(bs, 2) * 30);
        const double t = ly / log;
        // The sine rounds the log, and the last factor makes the lower side darker than the upper
        // one. In the middle, at t = 0.5, the factor is 0.45 + 0.75 * 0.925, about 1.14.
        c = Shade(c, 0.45 + 0.75 * std::pow(std::sin(kPi * t), 0.6) * (1.1 - 0.35 * t));
        // The chinking covers the last 0.2 inches of one log and the first 0.35 of the next, one
        // band of 0.55 inches. It replaces the wood colour instead of shading it, so it has to
        // come last.
        if (ly < 0.35 || ly > log - 0.2)
            c = Shade(Hex(0xC8C0AC), 0.85 + 0.15 * Noise(7, x, y, W, H, 0.3));
        return c;
    };
}

// PaintF and WoodF fill only the half of a Finish that BoardFace reads for that kind; the other
// half stays zero.
Finish PaintF(uint32_t hex) {
    return {false, Hex(hex), {}};
}
Finish WoodF(const WoodLook& k) {
    return {true, {}, k};
}

std::vector<TextureSpec> Sidings() {
    std::vector<TextureSpec> t;
    auto add = [&](const char* name, int w, int h, Sampler s) {
        t.push_back({"SIDING", "SIDING" + std::to_string(t.size() + 1), name, w, h, 128, s});
    };
    const uint32_t seed = 1300;
    add("White Lap Siding", 48, 48, LapSiding(PaintF(0xF0EFEA), 6, 48, 48, false, seed + 1));
    add("Cream Lap Siding", 48, 48, LapSiding(PaintF(0xEBE0C2), 6, 48, 48, false, seed + 2));
    add("Yellow Lap Siding", 48, 48, LapSiding(PaintF(0xE9D27E), 6, 48, 48, false, seed + 3));
    add("Blue Lap Siding", 48, 48, LapSiding(PaintF(0x7F9BBE), 6, 48, 48, false, seed + 4));
    add("Gray Lap Siding", 48, 48, LapSiding(PaintF(0xA3A5A6), 6, 48, 48, false, seed + 5));
    add("Green Lap Siding", 48, 48, LapSiding(PaintF(0x8FA585), 6, 48, 48, false, seed + 6));
    add("Red Lap Siding", 48, 48, LapSiding(PaintF(0x8E3328), 6, 48, 48, false, seed + 7));
    add("Tan Lap Siding", 48, 48, LapSiding(PaintF(0xC9B28E), 6, 48, 48, false, seed + 8));
    add("Cedar Lap Siding", 48, 48, LapSiding(WoodF(kCedar), 6, 48, 48, false, seed + 9));
    add("White Dutch Lap Siding", 48, 48, LapSiding(PaintF(0xF1F0EB), 8, 48, 48, true, seed + 10));
    add("Beige Dutch Lap Siding", 48, 48, LapSiding(PaintF(0xD8CBAE), 8, 48, 48, true, seed + 11));
    add("White Board and Batten", 48, 48,
        BoardAndBatten(PaintF(0xEFEEE9), 12, 2.5, 48, 48, seed + 12));
    add("Red Board and Batten", 48, 48,
        BoardAndBatten(PaintF(0x8A2E24), 12, 2.5, 48, 48, seed + 13));
    add("Brown Board and Batten", 48, 48,
        BoardAndBatten(WoodF(kBrownStain), 12, 2.5, 48, 48, seed + 14));
    add("Cedar Board and Batten", 48, 48,
        BoardAndBatten(WoodF(kCedar), 12, 2.5, 48, 48, seed + 15));
    add("Natural T1-11 Siding", 48, 48, Grooved(WoodF(kFir), 8, 48, 48, seed + 16));
    add("Brown T1-11 Siding", 48, 48, Grooved(WoodF(kBrownStain), 8, 48, 48, seed + 17));
    // The odd height comes from the exposure: 35 inches are five courses of 7. The scalloped
    // shingles use 28 instead, because their alternating rows need an even count.
    add("Cedar Shingle Siding", 36, 35,
        Shingles(WoodF(kCedar), 7, 4, 10, 36, 35, false, 0.25, seed + 18));
    add("Gray Shingle Siding", 36, 35,
        Shingles(WoodF(kGray), 7, 4, 10, 36, 35, false, 0.25, seed + 19));
    add("White Shingle Siding", 36, 35,
        Shingles(PaintF(0xEEEDE6), 7, 4, 10, 36, 35, false, 0.2, seed + 20));
    add("Scalloped Shingle Siding", 36, 28,
        Shingles(PaintF(0xD9CDB0), 7, 6, 6, 36, 28, true, 0, seed + 21));
    add("Log Siding", 48, 48, LogSiding(kPine, 8, 48, 48, seed + 22));
    add("Gray Vertical Siding", 48, 48, Grooved(PaintF(0x9EA1A3), 12, 48, 48, seed + 23));
    add("White Vertical Siding", 48, 48, Grooved(PaintF(0xEFEFEA), 12, 48, 48, seed + 24));
    add("Blue Dutch Lap Siding", 48, 48, LapSiding(PaintF(0x6F8CB0), 8, 48, 48, true, seed + 25));
    add("Narrow White Clapboard", 48, 48, LapSiding(PaintF(0xF3F2EE), 4, 48, 48, false, seed + 26));
    add("Wide Gray Clapboard", 48, 48, LapSiding(PaintF(0x8F9495), 8, 48, 48, false, seed + 27));
    add("Green Shingle Siding", 36, 35,
        Shingles(PaintF(0x6E8A6A), 7, 4, 10, 36, 35, false, 0.2, seed + 28));
    return t;
}

// ---- Roofing -------------------------------------------------------------------------------

// The granules of an asphalt shingle.
Rgb Granules(const std::vector<Rgb>& tones, double x, double y, double W, double H) {
    // Granules are cells a quarter inch wide, 144 across a 36-inch repeat, counted in whole
    // numbers so that they close at the seam.
    const int n = int(std::round(W / 0.25));
    const CellHit h =
        Cells(x / W * n, y / H * int(std::round(H / 0.25)), n, int(std::round(H / 0.25)), 1250);
    return Vary(Pick(tones, Hash(h.id, 1)), Unit(Hash(h.id, 2)), 0.25);
}

Sampler ThreeTab(std::vector<Rgb> tones, double W, double H) {
    return [=](double x, double y) {
        const double e = 5, tab = 12;
        const int r = int(std::floor(y / e));
        const double ly = y - r * e;
        // Odd courses move by half a tab, so the repeat needs an even number of them: 30 / 5 = 6.
        // In the other direction 36 / 12 gives 3 whole tabs.
        const double xs = x + (WrapInt(r, 2) ? tab / 2 : 0);
        const double lx = Wrap(xs, tab);
        const uint32_t id = Hash(1251, uint32_t(WrapInt(r, int(H / e))),
                                 uint32_t(WrapInt(int(std::floor(xs / tab)), int(W / tab))));
        Rgb c = Shade(Granules(tones, x, y, W, H), 0.92 + 0.14 * Unit(id));
        c = Shade(c, 0.6 + 0.4 * Step(0.5, ly, 0.2));  // the course above
        // The slot begins 0.6 inches down, below the shadow line of the course above, and runs to
        // the lower edge of the tab.
        if (lx < 0.3 && ly > 0.6) c = Shade(c, 0.3);   // the slot between tabs
        return c;
    };
}

Sampler Architectural(std::vector<Rgb> tones, double W, double H, uint32_t seed) {
    return [=](double x, double y) {
        const double e = 5.5;
        const int rows = int(std::round(H / e));
        const int r = int(std::floor(y / e));
        const double ly = y - r * e;
        const uint32_t rs = Hash(seed, uint32_t(WrapInt(r, rows)));
        const double off = Rand(rs, 1) * W;
        const double xs = Wrap(x + off, W);
        // The number of tabs is rounded down and the width recomputed from it, so whole tabs fill
        // the repeat.
        const int n = int(W / 6);
        const double tw = W / n;
        const int i = int(xs / tw);
        const uint32_t id = Hash(rs, uint32_t(i));
        Rgb c = Shade(Granules(tones, x, y, W, H), 0.85 + 0.3 * Unit(id));
        // The second layer starts somewhere between 0.45 and 0.7 of the course, 2.5 to 3.9 inches
        // down for 5.5, and 55 percent of the tabs have one. The uneven dark patches give the roof
        // its thick, random look.
        const double teeth = 0.45 + 0.25 * Unit(Hash(id, 3));
        if (ly > e * teeth && Unit(Hash(id, 4)) < 0.55) c = Shade(c, 0.62);  // laminated layer
        c = Shade(c, 0.58 + 0.42 * Step(0.5, ly, 0.2));
        return c;
    };
}

Sampler Slate(std::vector<Rgb> tones, double W, double H, uint32_t seed) {
    return [=](double x, double y) {
        const double e = 7, sw = 12;
        const int r = int(std::floor(y / e));
        const double ly = y - r * e;
        const double xs = x + (WrapInt(r, 2) ? sw / 2 : 0);
        const int i = int(std::floor(xs / sw));
        const double lx = xs - i * sw;
        const uint32_t id =
            Hash(seed, uint32_t(WrapInt(r, int(H / e))), uint32_t(WrapInt(i, int(W / sw))));
        Rgb c = Vary(Pick(tones, id), Unit(Hash(id, 1)), 0.3);
        c = Shade(c, Relief([&](double a, double b) { return Field(2, a, b, W, H, 3, 1); }, x, y,
                            0.25, 0.6));
        // The lower edge of each slate is up to 0.3 inches short, and the strip left beneath it is
        // darkened, so the course line looks hand cut.
        const double butt = e - 0.3 * Rand(id, 5);
        c = Shade(c, 0.6 + 0.4 * Step(0.6, ly, 0.2));
        if (ly > butt) c = Shade(c, 0.8);
        if (lx < 0.25) c = Shade(c, 0.35);
        return c;
    };
}

Sampler BarrelTile(Rgb base, double W, double H, uint32_t seed) {
    return [=](double x, double y) {
        const double cw = 8, e = 12;
        const int col = int(std::floor(x / cw)), r = int(std::floor(y / e));
        const double lx = x - col * cw, ly = y - r * e;
        const uint32_t id =
            Hash(seed, uint32_t(WrapInt(col, int(W / cw))), uint32_t(WrapInt(r, int(H / e))));
        Rgb c = Vary(base, Unit(id), 0.25);
        c = Shade(c, 0.9 + 0.2 * Noise(4, x, y, W, H, 1.5));
        const double s = std::sin(kPi * lx / cw);
        // Odd columns are the raised tiles, going from 0.55 at the sides to 1.1 in the middle, and
        // even columns the troughs, from 0.95 down to 0.6. The repeat has to hold an even number
        // of columns, here 32 / 8 = 4.
        c = Shade(c, (col & 1) ? 0.55 + 0.55 * std::pow(s, 0.5) : 0.95 - 0.35 * s);
        c = Shade(c, 0.55 + 0.45 * Step(1.0, ly, 0.4));  // the lip of the tile above
        return c;
    };
}

Sampler StandingSeam(Rgb base, double W, double H, bool zinc) {
    return [=](double x, double y) {
        const double pitch = 16, lx = Wrap(x, pitch);
        Rgb c = Shade(base, 0.93 + 0.1 * Field(5, x, y, W, H, 40, 20));
        if (zinc) {
            // Sixteen cells over 48 inches make the spangles of the zinc 3 inches wide, each with
            // its own brightness.
            const CellHit h = Cells(x / W * 16, y / H * 16, 16, 16, 1262);
            c = Shade(c, 0.9 + 0.2 * Unit(Hash(h.id, 1)));
        }
        // A bright half inch followed by a dark one stands for the raised seam and its shadow,
        // with the light from the left. Seams are 16 inches apart, three to the 48-inch repeat.
        if (lx < 0.5)
            c = Shade(c, 1.3);
        else if (lx < 1.0)
            c = Shade(c, 0.55);
        return c;
    };
}

std::vector<Rgb> Tones(std::initializer_list<uint32_t> hex) {
    std::vector<Rgb> v;
    for (uint32_t h : hex) v.push_back(Hex(h));
    return v;
}

std::vector<TextureSpec> Roofings() {
    std::vector<TextureSpec> t;
    auto add = [&](const char* name, int w, int h, Sampler s) {
        t.push_back({"ROOFING", "ROOF" + std::to_string(t.size() + 1), name, w, h, 128, s});
    };
    add("Black Three-Tab Shingles", 36, 30,
        ThreeTab(Tones({0x2E2E30, 0x3C3C3E, 0x252527}), 36, 30));
    add("Gray Three-Tab Shingles", 36, 30, ThreeTab(Tones({0x7A7B7C, 0x8C8C8A, 0x606264}), 36, 30));
    add("Brown Three-Tab Shingles", 36, 30,
        ThreeTab(Tones({0x5E4434, 0x6E5240, 0x4A3628}), 36, 30));
    add("Green Three-Tab Shingles", 36, 30,
        ThreeTab(Tones({0x3E5A44, 0x4A6A50, 0x324A38}), 36, 30));
    add("Weathered Wood Architectural Shingles", 36, 33,
        Architectural(Tones({0x7A6E62, 0x8E8476, 0x5E544A, 0x9A9080}), 36, 33, 1254));
    add("Charcoal Architectural Shingles", 36, 33,
        Architectural(Tones({0x3A3A3C, 0x4A4A4C, 0x2A2A2C, 0x555558}), 36, 33, 1255));
    add("Cedar Shake Roofing", 36, 30,
        Shingles(WoodF(kCedar), 10, 4, 11, 36, 30, false, 0.35, 1256));
    add("Gray Slate Roofing", 36, 28, Slate(Tones({0x5C6166, 0x686C70, 0x52565A}), 36, 28, 1257));
    add("Red Clay Barrel Tile", 32, 36, BarrelTile(Hex(0xB0553A), 32, 36, 1258));
    add("Tan Clay Barrel Tile", 32, 36, BarrelTile(Hex(0xC99A6A), 32, 36, 1259));
    add("Red Standing Seam Metal", 48, 48, StandingSeam(Hex(0x9A3328), 48, 48, false));
    add("Green Standing Seam Metal", 48, 48, StandingSeam(Hex(0x3E6A4A), 48, 48, false));
    add("Galvanized Metal Roofing", 48, 48, StandingSeam(Hex(0xA9AEB2), 48, 48, true));
    add("Tar and Gravel Roofing", 24, 24, [](double x, double y) {
        const CellHit h = Cells(x / 24 * 48, y / 24 * 48, 48, 48, 1263);
        Rgb c = Vary(Pick(Tones({0x8E8A84, 0xA6A098, 0x6A6660, 0xB8B0A4}), Hash(h.id, 1)),
                     Unit(Hash(h.id, 2)), 0.3);
        c = Shade(c, 1.1 - 0.4 * h.d1);
        // d2 - d1 is 0 where two stones meet, so tar shows in the cracks between them. The stones
        // are half an inch wide, 48 to 24 inches, and the last argument is that size.
        return Mix(Hex(0x2A2A2A), c, Step(0.12, h.d2 - h.d1, 0.04, 0.5));
    });
    add("Blue Slate Roofing", 36, 28, Slate(Tones({0x4E5A6A, 0x5A6678, 0x46505E}), 36, 28, 1264));
    add("Red Three-Tab Shingles", 36, 30, ThreeTab(Tones({0x7E2E26, 0x8E3A30, 0x6A241E}), 36, 30));
    return t;
}

// ---- Decks -----------------------------------------------------------------------------------

struct DeckLook {
    // composite is tested first and painted second; the wood look is used when both are false. The
    // unused members may stay empty.
    bool composite;
    WoodLook wood;
    Rgb color;  // composite or paint
    bool painted;
};

// Boards along x with gaps, butt joints and screws over the joists.
Rgb DeckBoard(const DeckLook& k, double along, double across, double L, double board, uint32_t bs,
              double gapShade) {
    // Shared by the deck patterns: it takes a position within one board, adds that board's own
    // brightness and darkens its two long edges. Gaps, joints and screws are left to the callers,
    // which know the layout.
    Rgb c;
    if (k.composite) {
        c = Shade(k.color, 0.92 + 0.12 * Field(3, along, across, L, board, 4, 0.3));
    } else if (k.painted) {
        c = Shade(k.color, 0.95 + 0.06 * Field(3, along, across, L, board, 8, 0.4));
    } else {
        c = Wood(k.wood, along, across, L, board, bs, Rand(bs, 1) * 40);
    }
    c = Vary(c, Rand(bs, 2), 0.22);
    c = Shade(c, 1.0 - 0.2 * (1 - Step(0.3, std::min(across, board - across), 0.15)));
    (void)gapShade;
    return c;
}

Sampler DeckBoards(DeckLook k, double board, double gap, double W, double H, uint32_t seed) {
    return [=](double x, double y) {
        const double pitch = board + gap;
        const int b = int(std::floor(y / pitch));
        const double ly = y - b * pitch;
        // The odd repeat heights of the decks come from here: four pitches of 5.5 + 0.25 make 23
        // inches, four of 3.75 make 15 and four of 7.75 make 31. Another board width needs another
        // height.
        const uint32_t bs = Hash(seed, uint32_t(WrapInt(b, int(std::round(H / pitch)))));
        // In the gap ly is held at the edge of the board, so the soft transition to the gap colour
        // starts from a valid board colour.
        Rgb c = DeckBoard(k, x, std::min(ly, board), W, board, bs, 0);
        const double joint = Rand(bs, 3) * W;
        if (NearLine(x - joint, W) < 0.06 + 0.5 * gSampleInches) c = Shade(c, 0.4);
        // Two screws over every joist.
        const double jx = NearLine(x - 8, 16);
        // The joists lie 16 inches apart at x = 8, 24 and 40, and the screws sit 1 inch from
        // either edge of the board.
        for (double sy : {1.0, board - 1.0}) {
            const double dx = jx, dy = ly - sy;
            // The radius is 0.2 inches when sampled finely and grows with the sample size, to
            // about 0.26 at 48 inches over 128 pixels, so a screw does not fall between two
            // pixels.
            if (dx * dx + dy * dy < 0.04 + gSampleInches * gSampleInches * 0.2) c = Shade(c, 0.45);
        }
        return Mix(c, Hex(0x26201A), Step(board, ly, 0.03));
    };
}

Sampler DiagonalDeck(DeckLook k, double W, double H, uint32_t seed) {
    // Boards at 45 degrees: their pitch fits the repeat three times.
    const double pitch = W / std::sqrt(2.0) / 3.0, gap = 0.25, board = pitch - gap;
    return [=](double x, double y) {
        // Moving by one repeat in x or y changes both turned axes by exactly one period, W /
        // 1.414, so wrapping each of them on its own closes the pattern. This needs a square
        // repeat. For W = 24 the period is 16.97 and the pitch 5.66 inches.
        const double a = (x - y) / std::sqrt(2.0), b = (x + y) / std::sqrt(2.0);
        const double period = W / std::sqrt(2.0);  // of both turned axes
        const double bb = Wrap(b, period);
        const int i = int(bb / pitch);
        const double l = bb - i * pitch;
        if (l >= board) return Hex(0x2A241E);
        const uint32_t bs = Hash(seed, uint32_t(i));
        return DeckBoard(k, Wrap(a, period), l, period, board, bs, 0);
    };
}

Sampler ParquetDeck(DeckLook k, double W, double H, uint32_t seed) {
    return [=](double x, double y) {
        const double cell = 12;
        const int i = int(std::floor(x / cell)), j = int(std::floor(y / cell));
        double lx = x - i * cell, ly = y - j * cell;
        // Swapping the axes in every second cell turns its strips by a quarter. The repeat must
        // hold an even number of cells each way, here 24 / 12 = 2.
        if ((i + j) & 1) std::swap(lx, ly);
        // Each cell has four strips of 3 inches, of which 2.8 are wood. s is part of the hash, so
        // the strips differ within a cell.
        const int s = int(ly / 3);
        const double sl = ly - s * 3;
        if (sl > 2.8 || lx > 11.8) return Hex(0x2A241E);
        const uint32_t bs = Hash(seed, uint32_t(WrapInt(i, int(W / cell))),
                                 uint32_t(WrapInt(j, int(H / cell))), uint32_t(s));
        return DeckBoard(k, lx, sl, cell, 2.8, bs, 0);
    };
}

Sampler HerringboneDeck(DeckLook k, double W, double H, uint32_t seed) {
    return [=](double x, double y) {
        const Unit2 u = LayBond(Bond::Herringbone, x, y, 16, 8);
        const uint32_t id = UnitId(u, x, y, W, H, seed);
        // Herringbone pieces lie both ways, so position and size are swapped for the upright ones
        // to make the grain follow the long side.
        const double along = u.vertical ? u.ly : u.lx, across = u.vertical ? u.lx : u.ly;
        const double len = u.vertical ? u.h : u.w, wid = u.vertical ? u.w : u.h;
        Rgb c = DeckBoard(k, along, across, len, wid, id, 0);
        return Mix(c, Hex(0x2A241E), JointMask(u, 0.25, 0.04));
    };
}

std::vector<TextureSpec> Decks() {
    std::vector<TextureSpec> t;
    auto add = [&](const char* name, int w, int h, Sampler s) {
        t.push_back({"DECK", "DECK" + std::to_string(t.size() + 1), name, w, h, 128, s});
    };
    auto wood = [](const WoodLook& w) { return DeckLook{false, w, {}, false}; };
    auto comp = [](uint32_t hex) { return DeckLook{true, {}, Hex(hex), false}; };
    auto paint = [](uint32_t hex) { return DeckLook{false, {}, Hex(hex), true}; };
    const uint32_t s = 1525;
    add("Treated Pine Deck Boards", 48, 23,
        DeckBoards(wood(WithKnots(kTreated, 2)), 5.5, 0.25, 48, 23, s));
    add("Cedar Deck Boards", 48, 23,
        DeckBoards(wood(WithKnots(kCedar, 1)), 5.5, 0.25, 48, 23, s + 1));
    add("Redwood Deck Boards", 48, 23, DeckBoards(wood(kRedwood), 5.5, 0.25, 48, 23, s + 2));
    add("Weathered Gray Deck Boards", 48, 23,
        DeckBoards(wood(WithKnots(kGray, 1)), 5.5, 0.25, 48, 23, s + 3));
    add("Mahogany Deck Boards", 48, 23, DeckBoards(wood(kMahogany), 5.5, 0.25, 48, 23, s + 4));
    add("Ipe Deck Boards", 48, 23, DeckBoards(wood(kIpe), 5.5, 0.25, 48, 23, s + 5));
    add("Gray Composite Decking", 48, 23, DeckBoards(comp(0x8A8884), 5.5, 0.25, 48, 23, s + 6));
    add("Brown Composite Decking", 48, 23, DeckBoards(comp(0x6E5442), 5.5, 0.25, 48, 23, s + 7));
    add("Tan Composite Decking", 48, 23, DeckBoards(comp(0xB49A7A), 5.5, 0.25, 48, 23, s + 8));
    add("Diagonal Cedar Decking", 24, 24, DiagonalDeck(wood(kCedar), 24, 24, s + 9));
    add("Diagonal Pine Decking", 24, 24, DiagonalDeck(wood(kTreated), 24, 24, s + 10));
    add("Narrow Pine Deck Boards", 48, 15, DeckBoards(wood(kPine), 3.5, 0.25, 48, 15, s + 11));
    add("Wide Cedar Deck Boards", 48, 31, DeckBoards(wood(kCedar), 7.5, 0.25, 48, 31, s + 12));
    add("Stained Brown Deck Boards", 48, 23,
        DeckBoards(wood(kBrownStain), 5.5, 0.25, 48, 23, s + 13));
    add("White Painted Decking", 48, 23, DeckBoards(paint(0xEDECE6), 5.5, 0.25, 48, 23, s + 14));
    add("Gray Painted Decking", 48, 23, DeckBoards(paint(0x8E9090), 5.5, 0.25, 48, 23, s + 15));
    add("Parquet Deck Tiles", 24, 24, ParquetDeck(wood(kTeak), 24, 24, s + 16));
    add("Herringbone Cedar Decking", 32, 32, HerringboneDeck(wood(kCedar), 32, 32, s + 17));
    add("Teak Deck Boards", 48, 23, DeckBoards(wood(kTeak), 5.5, 0.25, 48, 23, s + 18));
    return t;
}

// ---- Fabrics -----------------------------------------------------------------------------------

struct FabricColor {
    const char* name;
    Rgb main;
    Rgb accent;  // a second colour of plaids and argyles
};

using FabricPattern = Rgb (*)(const FabricColor& c, double x, double y);

const Rgb kCream = Hex(0xF2ECDC);

Rgb CanvasWeave(const FabricColor& c, double x, double y) {
    return Shade(c.main, 0.96 + 0.06 * Field(4, x, y, 8, 8, 1, 1));
}
Rgb AwningStripe(const FabricColor& c, double x, double y) {
    return Wrap(x, 2.0) < 1.0 ? c.main : kCream;
}
Rgb Pinstripe(const FabricColor& c, double x, double y) {
    return Wrap(x, 1.0) < 0.12 ? kCream : c.main;
}
// The bands cross in both directions. The values returned by band are labels, not strengths: 1 is
// the wide stripe, 0 the narrow one, 2 the thin thread and 0.5 the ground. They are compared
// exactly, which works because the literals are returned unchanged.
Rgb Plaid(const FabricColor& c, double x, double y) {
    auto band = [](double v) {
        const double r = Wrap(v, 4.0);
        return r < 1.5 ? 1.0 : (r < 2.0 ? 0.0 : (r > 3.2 && r < 3.35 ? 2.0 : 0.5));
    };
    const double bx = band(x), by = band(y);
    // A narrow band in one direction adds half of the accent colour, and where two of them cross
    // the accent is complete.
    Rgb base = Mix(c.main, c.accent, 0.5 * (bx == 0) + 0.5 * (by == 0));
    if (bx == 1.0 && by == 1.0) base = Shade(c.accent, 0.8);
    // This test comes last, so the yellow thread lies on top of the other bands.
    if (bx == 2.0 || by == 2.0) base = Hex(0xE8D070);
    return base;
}
Rgb Gingham(const FabricColor& c, double x, double y) {
    const bool a = Wrap(x, 1.0) < 0.5, b = Wrap(y, 1.0) < 0.5;
    return a && b ? Shade(c.main, 0.8) : (a || b ? Mix(c.main, kCream, 0.45) : kCream);
}
Rgb PolkaDot(const FabricColor& c, double x, double y) {
    auto dot = [](double x, double y) {
        const double dx = Wrap(x, 2.0) - 1.0, dy = Wrap(y, 2.0) - 1.0;
        return dx * dx + dy * dy;
    };
    // The second grid is shifted by half a repeat both ways, which puts a dot in the middle of
    // each square of four. The dots have a radius of 0.4 inches.
    const double d = std::min(dot(x, y), dot(x + 1, y + 1));
    return Mix(kCream, c.main, Step(0.4, std::sqrt(d), 0.02));
}
Rgb Floral(const FabricColor& c, double x, double y) {
    // Small five-petal flowers with leaves on a cream ground.
    const double cell = 2.0;
    const int i = int(std::floor(x / cell)), j = int(std::floor(y / cell));
    const double ox = (j & 1) ? cell / 2 : 0;
    const double lx = Wrap(x + ox, cell) - cell / 2, ly = Wrap(y, cell) - cell / 2;
    (void)i;
    const double r = std::sqrt(lx * lx + ly * ly), a = std::atan2(ly, lx);
    // The cosine gives the flower its five petals, with an outline between 0.25 and 0.65 inches
    // from the centre. The tests run from the centre outwards, so the leaves show only beyond the
    // petals.
    const double petal = 0.45 + 0.2 * std::cos(5 * a);
    if (r < 0.14) return Hex(0xE8C040);
    if (r < petal) return Shade(c.main, 0.9 + 0.2 * (r / petal));
    const double leaf = std::fabs(std::sin(2 * a + 0.8));
    if (r < 0.85 && leaf > 0.92) return Hex(0x5E8A4A);
    return kCream;
}
Rgb Herringbone(const FabricColor& c, double x, double y) {
    const double band = Wrap(x, 1.0) < 0.5 ? 1 : -1;
    // The stripes slope one way in one half-inch band and the other way in the next. At the border
    // x = 0.5 the two phases are y + 0.5 and y - 0.5, which differ by four whole stripes of 0.25,
    // so the lines meet in a point.
    const double t = Wrap(y + band * x * 1.0, 0.25) / 0.25;
    return Shade(c.main, 0.8 + 0.35 * (t < 0.5 ? 1 : 0));
}
Rgb Houndstooth(const FabricColor& c, double x, double y) {
    // The classic check: on an 8 x 8 cell of a 1-inch repeat.
    const int i = int(Wrap(x, 1.0) * 8), j = int(Wrap(y, 1.0) * 8);
    // Starts with one dark quarter of the cell, where both i and j are below 4; the two tests
    // below add the teeth in the mixed quarters. For example i = 6 and j = 1 is dark because 2 >
    // 1, while i = 5 and j = 1 is not.
    bool dark = (i < 4) == (j < 4) ? (i < 4) : false;
    if (i >= 4 && j < 4 && (i - 4) > j) dark = true;  // the teeth
    if (i < 4 && j >= 4 && (j - 4) >= i + 1) dark = true;
    return dark ? Shade(c.main, 0.75) : kCream;
}
Rgb Argyle(const FabricColor& c, double x, double y) {
    // u and v run from -1 to 1 over a field 2 inches wide and 4 high, so d = 1 outlines a tall
    // diamond.
    const double u = Wrap(x, 2.0) - 1.0, v = (Wrap(y, 4.0) - 2.0) / 2.0;
    const double d = std::fabs(u) + std::fabs(v);
    Rgb base = d < 1.0 ? c.main : c.accent;
    // These two sets of lines run parallel to the sides of the diamonds and cross at their
    // centres: at x = 1, y = 2 the sum is 2 and the difference 0, and both wrap to 0.
    const double lx = Wrap(x + y / 2.0, 2.0), ly = Wrap(x - y / 2.0, 2.0);
    if (lx < 0.06 || ly < 0.06) base = kCream;
    return base;
}

std::vector<TextureSpec> Fabrics() {
    const FabricColor colors[] = {
        {"Red", Hex(0xB02A2A), Hex(0x5E1414)},   {"Blue", Hex(0x2F5AA8), Hex(0x1C305E)},
        {"Green", Hex(0x2E7A3A), Hex(0x18401E)}, {"Yellow", Hex(0xE2BE3A), Hex(0x8A6A1A)},
        {"Navy", Hex(0x1E2A56), Hex(0x5A6A9A)},  {"Burgundy", Hex(0x72202E), Hex(0x3A1018)},
        {"Tan", Hex(0xC4A878), Hex(0x7A6440)},   {"Gray", Hex(0x85888C), Hex(0x4A4C50)},
        {"Pink", Hex(0xE294AE), Hex(0x9A4A66)},  {"Teal", Hex(0x1E8686), Hex(0x0E4646)},
        {"Brown", Hex(0x6A4A2E), Hex(0x3A2816)},
    };
    struct P {
        const char* name;
        FabricPattern f;
    };
    const P patterns[] = {{"Canvas", CanvasWeave},      {"Awning Stripe", AwningStripe},
                          {"Pinstripe", Pinstripe},     {"Plaid", Plaid},
                          {"Gingham", Gingham},         {"Polka Dot", PolkaDot},
                          {"Floral", Floral},           {"Herringbone", Herringbone},
                          {"Houndstooth", Houndstooth}, {"Argyle", Argyle}};
    std::vector<TextureSpec> t;
    for (const P& p : patterns) {
        for (const FabricColor& c : colors) {
            // The closure copies the function pointer and the colours, because the tables are gone
            // when this function returns. The pattern periods of 1, 2 and 4 inches divide the
            // 8-inch repeat, and threads of 0.08 inches make 100 across, an even number as Weave
            // needs.
            const FabricPattern f = p.f;
            t.push_back(
                {"FABRICS", "FABRIC" + std::to_string(t.size() + 1),
                 std::string(c.name) + " " + p.name + " Fabric", 8, 8, 128,
                 [f, c](double x, double y) { return Shade(f(c, x, y), Weave(x, y, 0.08)); }});
        }
    }
    return t;
}

// ---- Loose fills, ground covers and water ---------------------------------------------

// Pebbles in a bed: cells of about `size` inches, rounded, each its colour.
Sampler Pebbles(std::vector<Rgb> tones, Rgb bed, double size, double gaps, double roundness,
                double W, double H, uint32_t seed, double jitter = 0.9) {
    return [=](double x, double y) {
        // Rounds to whole cells and keeps at least one, since a stone larger than the repeat would
        // otherwise leave no cell at all. With size 2.2 over 24 inches the count is 11.
        const int cx = std::max(1, int(std::round(W / size))),
                  cy = std::max(1, int(std::round(H / size)));
        const StoneHit s = StoneCells(x, y, W, H, cx, cy, seed, jitter);
        Rgb c = Vary(Pick(tones, Hash(s.id, 1)), Unit(Hash(s.id, 2)), 0.3);
        c = Shade(c, 1.12 - roundness * s.round * s.round);
        c = Shade(c, 0.92 + 0.16 * Noise(7, x, y, W, H, size / 4));
        const Rgb b = Shade(bed, 0.8 + 0.3 * Noise(6, x, y, W, H, size));
        // gaps is measured on s.edge, in cells and not in inches, so pass the cell size along when
        // changing it.
        return Mix(b, c, Step(gaps, s.edge, 0.03, size));
    };
}

// Chips or blades in layers over a ground colour.
struct ChipLayer {
    // One layer of a ChipBed. cells counts the cells across the whole repeat, so the same number
    // gives larger chips on a larger texture.
    std::vector<Rgb> tones;
    int cells;
    double length, width, spread, angle;
};

Sampler ChipBed(std::vector<ChipLayer> layers, Rgb ground, double W, double H, uint32_t seed,
                double tipLight = 0) {
    // The fields are built once per layer and shared by the copies of the sampler. Their seeds lie
    // 101 apart, so layers with equal settings still fall differently.
    std::vector<std::shared_ptr<const ChipField>> fields;
    for (size_t i = 0; i < layers.size(); ++i) {
        const ChipLayer& l = layers[i];
        fields.push_back(std::make_shared<const ChipField>(l.cells, seed + uint32_t(i) * 101,
                                                           l.length, l.width, l.spread, l.angle));
    }
    return [=](double x, double y) {
        Rgb c = Shade(ground, 0.8 + 0.35 * Noise(2, x, y, W, H, 3));
        const double u = x / W, v = y / H;
        for (size_t i = 0; i < layers.size(); ++i) {
            const ChipLayer& l = layers[i];
            const ChipHit h = (*fields[i])(u, v);
            // Converts three samples from inches into cells to soften the outline. At 24 inches
            // over 128 pixels and 24 cells this is 0.1875 * 3 = 0.56, which fades thin blades
            // instead of breaking them into dots.
            const double soft = gSampleInches * l.cells / W * 3;
            if (h.d < 1.0 + soft) {
                Rgb chip = Vary(Pick(l.tones, Hash(h.id, 1)), Unit(Hash(h.id, 2)), 0.3);
                chip = Shade(chip, 0.85 + 0.2 * (1 - h.d) + tipLight * h.along);
                // Layers are painted in order, so a later one covers those before it.
                c = Mix(c, chip, 1 - SmoothStep(1.0 - soft, 1.0 + soft, h.d));
            }
        }
        return c;
    };
}

Sampler Grass(std::vector<Rgb> blades, Rgb ground, double W, double H, uint32_t seed, int density) {
    // density is the number of layers, which all use the same blades; 24 inches give 52 cells
    // across.
    std::vector<ChipLayer> layers;
    for (int i = 0; i < density; ++i)
        layers.push_back({blades, int(W * 2.2), 0.9, 0.16, 2 * kPi, 0});
    return ChipBed(layers, ground, W, H, seed, 0.15);
}

Sampler Soil(Rgb base, double W, double H, uint32_t seed, double stones) {
    Sampler pebbles =
        Pebbles(Tones({0x8A7E70, 0x6E6458, 0xA69A88}), base, 1.5, 0.5, 0.5, W, H, seed);
    return [=](double x, double y) {
        Rgb c =
            Shade(base, Relief(
                            [&](double a, double b) {
                                return Noise(2, a, b, W, H, 3) + 0.4 * Noise(4, a, b, W, H, 0.8);
                            },
                            x, y, 0.2, 0.6));
        c = Shade(c, 0.85 + 0.25 * Noise(7, x, y, W, H, 0.3));
        // stones is roughly the height of the noise range that counts as stony: at 0.15 the noise
        // must exceed 0.85, so pebbles appear in a few patches.
        if (stones > 0 && Noise(5, x, y, W, H, 6) > 1 - stones) {
            const Rgb p = pebbles(x, y);
            if (p.r != c.r) c = Mix(c, p, 0.9);
        }
        return c;
    };
}

Sampler Water(Rgb deep, Rgb light, double W, double H, bool pool) {
    return [=](double x, double y) {
        // w is noise that repeats with the texture and bends the ripples. The y term counts six
        // whole waves per repeat, so the sine closes at the seam; a fraction there would leave a
        // visible line.
        const double w = Noise(0, x, y, W, H, 12) * 4 + Noise(2, x, y, W, H, 4);
        const double ripple = std::sin(2 * kPi * (y / H * 6 + w * (pool ? 1.0 : 0.5)));
        Rgb c = Mix(deep, light, 0.35 + 0.25 * ripple + 0.2 * Noise(4, x, y, W, H, 3));
        if (pool) {
            // The net of light on a pool is drawn along the borders of six by six cells, where d2
            // - d1 is near 0. Shifting x by the sine of w bends the lines in step with the
            // ripples.
            const CellHit h = Cells(x / W * 6 + 0.3 * std::sin(w), y / H * 6, 6, 6, 1114);
            c = Mix(c, Hex(0xE8FAFF), 0.6 * (1 - Step(0.08, h.d2 - h.d1, 0.04, W / 6)));
        } else {
            // Pond water gets only faint glints, on the crests where ripple exceeds 0.75.
            c = Mix(c, Hex(0xB8D0C8),
                    0.25 * SmoothStep(0.75, 1.0, ripple) * Noise(5, x, y, W, H, 16));
        }
        return c;
    };
}

Sampler Sand(Rgb base, double W, double H, double ripples) {
    return [=](double x, double y) {
        const double w = Noise(0, x, y, W, H, 10) * 3;
        // Eight whole waves per repeat keep the seam closed, and ripples = 0 leaves a flat factor
        // of 0.9, as for the decomposed granite.
        Rgb c = Shade(base, 0.9 + 0.1 * std::sin(2 * kPi * (y / H * 8 + w)) * ripples);
        c = Shade(c, 0.88 + 0.24 * Noise(7, x, y, W, H, 0.12));
        return c;
    };
}

std::vector<TextureSpec> Fills() {
    std::vector<TextureSpec> t;
    auto add = [&](const char* name, int w, int h, Sampler s) {
        t.push_back({"FILLS", "FILL" + std::to_string(t.size() + 1), name, w, h, 128, s});
    };
    auto mulch = [](std::initializer_list<uint32_t> hex, Rgb ground, uint32_t seed) {
        // Three layers of chips share one palette. The last has fewer cells, so its chips are
        // larger and lie on top.
        const std::vector<Rgb> tones = Tones(hex);
        return ChipBed({{tones, 24, 0.9, 0.3, 2 * kPi, 0},
                        {tones, 24, 0.9, 0.3, 2 * kPi, 0},
                        {tones, 20, 0.8, 0.35, 2 * kPi, 0}},
                       ground, 24, 24, seed);
    };
    add("Red Bark Mulch", 24, 24,
        mulch({0x8A3A28, 0x9E4A30, 0x6E2C1E, 0xA85A3A}, Hex(0x3A1E14), 1100));
    add("Black Mulch", 24, 24,
        mulch({0x2E2A28, 0x3E3834, 0x24201E, 0x4A4440}, Hex(0x141210), 1101));
    add("Cedar Mulch", 24, 24,
        mulch({0xB07A4E, 0xC48E5E, 0x8E5E3A, 0xD4A070}, Hex(0x4A3020), 1102));
    add("Light Concrete", 48, 48, Concrete(Hex(0xC2C0B8), 48, 48, 0.06, 0.05));
    add("River Pebbles", 24, 24,
        Pebbles(Tones({0x9C958A, 0x7E7A74, 0xB5A994, 0x6A635C, 0xC4BBAA}), Hex(0x3A342E), 2.2, 0.1,
                0.6, 24, 24, 1104));
    add("Lava Rock", 24, 24,
        Pebbles(Tones({0x8A3A2A, 0x6E2A20, 0x9A4A36, 0x5A2418}), Hex(0x2A1410), 1.8, 0.15, 0.3, 24,
                24, 1105, 1.0));
    add("Crushed Gravel", 24, 24,
        Pebbles(Tones({0x8E8C88, 0xA6A29A, 0x74726E, 0xB8B3A8, 0x5E5C58}), Hex(0x4A4744), 0.9, 0.05,
                0.15, 24, 24, 1106, 1.0));
    add("White Marble Chips", 24, 24,
        Pebbles(Tones({0xF2F0EA, 0xE4E2DA, 0xD8D6CE, 0xFAFAF6}), Hex(0x8A8880), 1.0, 0.06, 0.25, 24,
                24, 1107, 1.0));
    add("Pine Straw", 24, 24,
        ChipBed({{Tones({0xA8683A, 0xB87A46, 0x8E5630, 0xC48A52}), 16, 1.0, 0.06, 2 * kPi, 0},
                 {Tones({0xA8683A, 0xB87A46, 0x8E5630}), 16, 1.0, 0.06, 2 * kPi, 0},
                 {Tones({0x9A5E34, 0xB07040}), 14, 1.0, 0.06, 2 * kPi, 0}},
                Hex(0x4A3020), 24, 24, 1108));
    add("Pea Gravel", 24, 24,
        Pebbles(Tones({0xB8A890, 0x9C8C76, 0xCFC2AA, 0x8A7A66, 0xA89A86}), Hex(0x5A5046), 0.7, 0.08,
                0.55, 24, 24, 1109));
    add("Wood Chips", 24, 24, mulch({0xD2B486, 0xC2A070, 0xE0C698, 0xB08E60}, Hex(0x5A4430), 1110));
    add("Brown Mulch", 24, 24,
        mulch({0x6E4A30, 0x7E5638, 0x5A3C26, 0x8E6444}, Hex(0x2A1C12), 1111));
    add("Decomposed Granite", 24, 24, Sand(Hex(0xC8A878), 24, 24, 0.0));
    add("Pond Water", 48, 48, Water(Hex(0x1E4A4A), Hex(0x4E8A86), 48, 48, false));
    add("Pool Water", 48, 48, Water(Hex(0x3AA6C8), Hex(0x7AD2E6), 48, 48, true));
    add("Dirt", 36, 36, Soil(Hex(0x7A5A3E), 36, 36, 1115, 0.15));
    add("Sand", 36, 36, Sand(Hex(0xDCC9A0), 36, 36, 1.0));
    return t;
}

std::vector<TextureSpec> Grounds() {
    std::vector<TextureSpec> t;
    auto add = [&](const char* name, int w, int h, Sampler s) {
        t.push_back({"GROUND", "GROUND" + std::to_string(t.size() + 1), name, w, h, 128, s});
    };
    const auto lawn = Tones({0x4E8A34, 0x5E9A3E, 0x3E7A2C, 0x6AA848, 0x467E30});
    add("Lawn Grass", 24, 24, Grass(lawn, Hex(0x2E5A1E), 24, 24, 1150, 2));
    add("Dark Green Grass", 24, 24,
        Grass(Tones({0x2E6A26, 0x3A7A2E, 0x24581E, 0x44843A}), Hex(0x1A3A14), 24, 24, 1151, 2));
    add("Dry Grass", 24, 24,
        Grass(Tones({0xB8A868, 0xA89858, 0xC8B878, 0x98884A}), Hex(0x6A5A34), 24, 24, 1152, 2));
    add("Meadow Grass", 24, 24,
        ChipBed({{lawn, 40, 1.0, 0.12, 0.8, kPi / 2},
                 {Tones({0x7AA850, 0x8EB85A, 0x5E9440}), 40, 1.0, 0.12, 0.8, kPi / 2},
                 {Tones({0xE8D050, 0xF0F0E8, 0xB070C0}), 12, 0.15, 0.15, 0, 0}},
                Hex(0x2E5A1E), 24, 24, 1153, 0.2));
    add("Clover", 24, 24,
        ChipBed({{lawn, 48, 0.9, 0.16, 2 * kPi, 0},
                 {Tones({0x4A8E3E, 0x58A048}), 18, 0.5, 0.42, 2 * kPi, 0},
                 {Tones({0x4A8E3E, 0x58A048}), 18, 0.5, 0.42, 2 * kPi, 0}},
                Hex(0x2A5A1E), 24, 24, 1154));
    add("Bare Soil", 36, 36, Soil(Hex(0x6E5038), 36, 36, 1155, 0.1));
    add("Red Clay Soil", 36, 36, Soil(Hex(0xA05A3A), 36, 36, 1156, 0.05));
    add("Moss", 24, 24, [](double x, double y) {
        Rgb c = Shade(Hex(0x4E7A2A), 0.8 + 0.4 * Noise(4, x, y, 24, 24, 0.5));
        c = Shade(c, 0.85 + 0.3 * Noise(7, x, y, 24, 24, 0.15));
        return Shade(c, Relief([](double a, double b) { return Noise(2, a, b, 24, 24, 3); }, x, y,
                               0.3, 0.25));
    });
    add("Pine Needles", 24, 24,
        ChipBed({{Tones({0xA86A3A, 0x8E5630, 0xB87A46}), 14, 1.0, 0.05, 2 * kPi, 0},
                 {Tones({0x9A5E34, 0xC48A52}), 14, 1.0, 0.05, 2 * kPi, 0},
                 {Tones({0x7A4A2A, 0xA86A3A}), 12, 1.0, 0.05, 2 * kPi, 0},
                 {Tones({0xB87A46, 0x8E5630}), 12, 1.0, 0.05, 2 * kPi, 0}},
                Hex(0x3A2818), 24, 24, 1158));
    add("Fallen Leaves", 36, 36,
        ChipBed(
            {{Tones({0xB8562A, 0xD88A2E, 0x8E3A22, 0xC8A040, 0x7A4A26}), 10, 0.8, 0.45, 2 * kPi, 0},
             {Tones({0xD07A2A, 0xA84A22, 0xE0B048, 0x8A5A2E}), 10, 0.8, 0.45, 2 * kPi, 0},
             {Tones({0xC06A2E, 0x9A3E20, 0xD8A040}), 9, 0.8, 0.45, 2 * kPi, 0}},
            Hex(0x3E2A1A), 36, 36, 1159));
    add("Desert Sand", 36, 36, Sand(Hex(0xE0C690), 36, 36, 1.0));
    add("Rocky Soil", 36, 36, Soil(Hex(0x7E6A52), 36, 36, 1161, 0.45));
    add("Snow", 36, 36, [](double x, double y) {
        Rgb c = Shade(
            Hex(0xF2F6FA),
            Relief([](double a, double b) { return Noise(2, a, b, 36, 36, 6); }, x, y, 0.3, 1.2));
        c = Mix(c, Hex(0xC8D6E8), 0.3 * Noise(5, x, y, 36, 36, 12));
        if (Noise(7, x, y, 36, 36, 0.2) > 0.9) c = Hex(0xFFFFFF);
        return c;
    });
    add("Ground Ivy", 24, 24,
        ChipBed({{Tones({0x2E5A26, 0x3A6A2E, 0x24481E}), 16, 0.55, 0.45, 2 * kPi, 0},
                 {Tones({0x3E7434, 0x2E5E28, 0x4A8040}), 16, 0.55, 0.45, 2 * kPi, 0},
                 {Tones({0x467C3A, 0x36642C}), 14, 0.55, 0.45, 2 * kPi, 0}},
                Hex(0x142810), 24, 24, 1163));
    add("Bermuda Grass", 24, 24,
        Grass(Tones({0x6A9A3A, 0x7AAA46, 0x5A8A30, 0x86B452}), Hex(0x3A5A20), 24, 24, 1164, 3));
    const Sampler patchGrass = Grass(lawn, Hex(0x2E5A1E), 36, 36, 1165, 2);
    const Sampler patchSoil = Soil(Hex(0x7A6044), 36, 36, 1166, 0);
    // The two samplers are copied into the closure. Both are evaluated for each point, and noise
    // with patches of about 9 inches picks between them: grass above 0.35, bare soil below.
    add("Patchy Lawn", 36, 36, [grass = patchGrass, soil = patchSoil](double x, double y) {
        const double p = Noise(0, x, y, 36, 36, 9);
        return Mix(soil(x, y), grass(x, y), Step(0.35, p, 0.05));
    });
    return t;
}

// ---- Pavers ------------------------------------------------------------------------------------

std::vector<TextureSpec> Pavers() {
    std::vector<TextureSpec> t;
    auto add = [&](const char* name, int w, int h, Sampler s) {
        t.push_back({"PAVERS", "PAVER" + std::to_string(t.size() + 1), name, w, h, 128, s});
    };
    // Pavers always blend two colours and have a wider bevel than brick, 0.5 against 0.35 inches.
    // The sand colour fills the place of the mortar.
    auto look = [](uint32_t face, uint32_t alt, double blend, Rgb joint) {
        return MasonryLook{Hex(face), Hex(alt), blend, 0.22, joint, 0.2, 0, 0.5, 0};
    };
    const Rgb sand = Hex(0xBCAE92);
    add("Red Running Bond Pavers", 32, 32,
        Masonry(Bond::Running, 8, 4, 0.2, 32, 32, look(0xA4463A, 0x8A3A30, 0.3, sand), 1200));
    add("Red Basket Weave Pavers", 32, 32,
        Masonry(Bond::Basket, 8, 4, 0.2, 32, 32, look(0xA84A3A, 0x8E3C30, 0.3, sand), 1201));
    add("Charcoal Herringbone Pavers", 32, 32,
        Masonry(Bond::Herringbone, 8, 4, 0.2, 32, 32, look(0x55534F, 0x6A6762, 0.4, sand), 1202));
    add("Red Herringbone Brick Pavers", 32, 32,
        Masonry(Bond::Herringbone, 8, 4, 0.2, 32, 32, look(0xA8483A, 0x8C3A2E, 0.35, sand), 1203));
    add("Tan Holland Stone Pavers", 32, 32,
        Masonry(Bond::Running, 8, 4, 0.2, 32, 32, look(0xC8AE86, 0xB49872, 0.4, Hex(0x9A9080)),
                1204));
    add("Gray Cobblestone Pavers", 24, 24,
        Fieldstone(Tones({0x8E8C88, 0x7A7874, 0xA29E96}), Hex(0x4A4640), 24, 24, 6, 0.1, 0.3, 0.6,
                   1205));
    // Four rows of 7 inches and three columns of 8 inches fill the repeat, with the even row count
    // that HexTile requires.
    add("Hexagon Concrete Pavers", 24, 28,
        HexTile(24, 28, 3, 4,
                TileLook{Tones({0xA8A49C, 0x9A968E, 0xB4B0A8}), false, 0.15, Hex(0x6E6A62), 0.0,
                         TileFace::Mottled},
                0.05));
    add("Square Concrete Pavers", 48, 48,
        GridTile(24, 0.4, 48, 48,
                 TileLook{Tones({0xB4B0A8, 0xA8A49C}), false, 0.1, Hex(0x7A766E), 0.0,
                          TileFace::Mottled}));
    add("Tumbled Stone Pavers", 36, 36,
        Ashlar(Tones({0xC8B490, 0xB09C7A, 0xA0A098, 0xD4C4A4}), Hex(0x8A8070), 36, 36,
               {6, 6, 6, 6, 6, 6}, 4, 0.35, 0.6, 1208));
    add("Blended Running Bond Pavers", 32, 32,
        Masonry(Bond::Running, 8, 4, 0.2, 32, 32, look(0xB46A4A, 0x7A6A5E, 0.45, sand), 1209));
    return t;
}

// ---- Wall coverings -------------------------------------------------------------------------

std::vector<TextureSpec> WallCovers() {
    std::vector<TextureSpec> t;
    auto add = [&](const char* name, int w, int h, Sampler s) {
        t.push_back({"WALLCVRS", "COVER" + std::to_string(t.size() + 1), name, w, h, 128, s});
    };
    // The paper grain shared by most of the wallpapers. It repeats every 24 inches by a fixed
    // number, so a wallpaper that uses it has to be 24 by 24.
    auto paper = [](Rgb c, double x, double y) {
        return Shade(c, 0.97 + 0.05 * Noise(7, x, y, 24, 24, 0.3));
    };
    add("Cream Pinstripe Wallpaper", 24, 24, [paper](double x, double y) {
        return paper(NearLine(x, 2) < 0.08 ? Hex(0xB89A6A) : Hex(0xF0E6CC), x, y);
    });
    add("Blue Striped Wallpaper", 24, 24, [paper](double x, double y) {
        const double r = Wrap(x, 4);
        return paper(r < 2 ? Hex(0x7A94C0) : (r < 2.2 || r > 3.8 ? Hex(0xE8ECF4) : Hex(0xC8D4EA)),
                     x, y);
    });
    add("Rose Floral Wallpaper", 24, 24, [paper](double x, double y) {
        const FabricColor c{"Rose", Hex(0xC8606E), Hex(0x7A2A36)};
        // Halving the coordinates doubles the flowers, from a 2-inch to a 4-inch cell. Six rows
        // then fill the 24 inches, an even number, as the shifted rows of Floral need.
        return paper(Floral(c, x / 2, y / 2), x, y);
    });
    auto damask = [paper](Rgb ground, Rgb figure) {
        return [=](double x, double y) {
            // The motif is 6 inches wide and 8 high, and every second column moves down or up by
            // half its height, so the pattern closes after 12 by 8 inches.
            const double u = Wrap(x, 6) - 3, v = Wrap(y + (Wrap(x, 12) < 6 ? 0 : 4), 8) - 4;
            const double r = std::sqrt(u * u / 4 + v * v / 9);
            // Taking the absolute value of u mirrors the figure about its upright axis. The radius
            // in the phase twists the five lobes into curls.
            const double curl = std::sin(5 * std::atan2(v, std::fabs(u)) + r * 6);
            const bool fig = r < 0.9 && curl > 0.2 - r * 0.4;
            return paper(fig ? figure : ground, x, y);
        };
    };
    add("Green Damask Wallpaper", 24, 24, damask(Hex(0x3E6A4E), Hex(0x5E8A6A)));
    add("Gold Damask Wallpaper", 24, 24, damask(Hex(0xD8C08A), Hex(0xB8984E)));
    add("Grasscloth Wallcovering", 24, 24, [](double x, double y) {
        const double f = Field(3, x, y, 24, 24, 8, 0.25);
        return Shade(Hex(0xC8B48A), 0.8 + 0.35 * f);
    });
    add("Oak Wood Paneling", 48, 48, Boards(kOak, 7.75, 0.25, 48, 48, true, 1606, Hex(0x3A2814)));
    add("White Beadboard", 24, 24, [](double x, double y) {
        const double r = Wrap(x, 2);
        Rgb c = Shade(Hex(0xF0EEE8), 0.97 + 0.05 * Field(3, x, y, 24, 24, 6, 0.4));
        if (r < 0.18)
            c = Shade(c, 0.6);
        else if (r < 0.5)
            c = Shade(c, 1.05);
        return c;
    });
    add("Red Plaid Wallpaper", 24, 24, [paper](double x, double y) {
        const FabricColor c{"Red", Hex(0xA8302E), Hex(0x3A2A20)};
        // Dividing by 1.5 stretches the 4-inch plaid to 6 inches, which fits four times into 24.
        return paper(Plaid(c, x / 1.5, y / 1.5), x, y);
    });
    add("Trellis Wallpaper", 24, 24, [paper](double x, double y) {
        // The lines run diagonally, 6 inches apart along x. The limit of 0.35 is measured along x
        // as well, so across the slat it is 0.35 / 1.414, about 0.25 inches to either side.
        const double a = NearLine(x + y, 6), b = NearLine(x - y, 6);
        return paper(std::min(a, b) < 0.35 ? Hex(0xFFFFFF) : Hex(0x9EB8A8), x, y);
    });
    add("Cork Wallcovering", 24, 24,
        Pebbles(Tones({0xB88A5A, 0xA47A4E, 0xC89A68, 0x946A42}), Hex(0x6E4A2E), 0.35, 0.06, 0.2, 24,
                24, 1610));
    return t;
}

// ---- Sky ---------------------------------------------------------------------------------------

Sampler Sky() {
    return [](double x, double y) {
        const double t = y / 100;  // 0 at the zenith, 1 at the horizon
        // The power above 1 keeps the deep blue high up the picture and moves most of the change
        // towards the horizon.
        Rgb c = Mix(Hex(0x2E64B0), Hex(0xC2DCF0), std::pow(t, 1.6));
        const double n = Fbm(x / 100, y / 100, 3, 8, 5, 1550) - 0.5;
        // A soft band centred at 0.62 of the way down, where clouds gather.
        const double band = std::exp(-std::pow((t - 0.62) / 0.22, 2));
        // Within the band the average noise of n = 0 already gives (0.55 - 0.35) * 2.2 = 0.44 of
        // cloud. Far from it n has to exceed 0.35 / 2.4, about 0.15, before a cloud appears.
        const double cloud = Clamp01((n * 2.4 + band * 0.55 - 0.35) * 2.2);
        // Thick parts of a cloud, where n is high, are white, and thin ones turn grey.
        const Rgb white = Mix(Hex(0xFFFFFF), Hex(0xC8CCD6), Clamp01(0.5 - n));
        return Mix(c, white, cloud * 0.9);
    };
}

}  // namespace

std::vector<TextureSpec> SurfaceTextures() {
    std::vector<TextureSpec> all;
    all.push_back({"SKY", "SKY1", "Blue Sky with Clouds", 100, 100, 256, Sky()});
    // The order here sets the order of the result but not the file names, which each list numbers
    // on its own. Patterns are only prepared at this point; no pixel is computed until a sampler
    // is called.
    for (auto part : {Grounds, Woods, Blocks, Bricks, Concretes, Fabrics, Fills, Pavers, Roofings,
                      Sidings, Stones, Stuccos, Tiles, Decks, WallCovers}) {
        auto v = part();
        all.insert(all.end(), v.begin(), v.end());
    }
    return all;
}

// Compares 200 fixed pseudo-random points with the same points one repeat further on and throws at
// the first that differs. The points do not change between runs, so a failure can be reproduced.
// It finds mistakes such as an odd number of alternating rows or a board width that does not
// divide the repeat.
void CheckRepeats(const TextureSpec& t) {
    // The same sample size as in RenderTexture, so that the lines and soft edges under test are
    // those of the final picture.
    gSampleInches = double(std::max(t.width, t.height)) / t.pixels;
    const bool wrapsUp = t.folder != "SKY";  // the sky wraps only around
    for (int i = 0; i < 200; ++i) {
        const double x = Rand(77, i, 1) * t.width, y = Rand(77, i, 2) * t.height;
        const Bytes a = ToBytes(t.sample(x, y));
        for (int k = 0; k < (wrapsUp ? 2 : 1); ++k) {
            const Bytes b = ToBytes(k ? t.sample(x, y + t.height) : t.sample(x + t.width, y));
            // A difference of one step is allowed, because the shifted position rounds a little
            // differently and can tip a channel to the next byte.
            if (std::abs(a.r - b.r) > 1 || std::abs(a.g - b.g) > 1 || std::abs(a.b - b.b) > 1)
                throw std::runtime_error(t.folder + "\\" + t.file + " does not repeat at " +
                                         std::to_string(x) + "," + std::to_string(y) + " " +
                                         (k ? "up" : "across"));
        }
    }
}

Picture RenderTexture(const TextureSpec& t) {
    const int n = t.pixels;
    // The picture is square in pixels even when the repeat is not: 48 by 24 inches at 128 pixels
    // gives 0.375 by 0.1875 inches per pixel. The larger of the two is used, so thin lines survive
    // in the coarser direction.
    gSampleInches = double(std::max(t.width, t.height)) / n;
    Picture pic(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            pic.at(x, y) = t.sample((x + 0.5) / n * t.width, (y + 0.5) / n * t.height);
    return pic;
}

// Shows a square piece of the surface in true proportion. A repeat of 48 by 24 inches appears
// twice, one above the other, instead of being stretched as in RenderTexture.
Picture RenderTexturePreview(const TextureSpec& t) {
    const int n = 51;
    const double side = std::max(t.width, t.height);
    // Half a pixel, because each pixel is the mean of two by two samples.
    gSampleInches = side / n / 2;
    Picture pic(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            Rgb sum{0, 0, 0};
            for (int s = 0; s < 4; ++s) {
                // Bit 0 of s chooses the column and bit 1 the row, which puts the four samples at
                // a quarter and three quarters of the pixel.
                const double fx = (x + 0.25 + 0.5 * (s & 1)) / n,
                             fy = (y + 0.25 + 0.5 * (s >> 1)) / n;
                // The shorter side runs past its repeat, so the position is wrapped back into it.
                sum = sum + t.sample(Wrap(fx * side, t.width), Wrap(fy * side, t.height));
            }
            pic.at(x, y) = sum * 0.25;
        }
    }
    return pic;
}

}  // namespace cat
