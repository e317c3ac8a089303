/*
 * Builds the models of an object library from code and writes them as object files with a
 * description and a preview picture. Small shape builders turn boxes, bars, turned profiles and
 * flat outlines into rows of points in inches, and a table pairs each function that assembles them
 * with its folder, file name and layout. For each entry the solids become selected objects in a
 * design of their own, are grouped if the layout asks for it, and are written through the
 * selection. The preview is drawn by a small software renderer from the same solids, after the
 * model step has checked their rows. Failures are thrown, so the first one ends the run.
 */
#include "data/catalogue/objects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <vector>

#include "data/catalogue/presets.h"
#include "data/catalogue/raster.h"
#include "files/files.h"
#include "files/object_files.h"
#include "files/stream_write.h"
#include "model/rows.h"

namespace cat {

namespace {

// ---- Solids in inches ------------------------------------------------------------------

// x across, y up, z towards the front.
struct P3 {
    // Inches in the solids. ObjectPreview uses the type for its view coordinates too, where y
    // points down and z towards the eye.
    double x, y, z;
};
P3 operator+(P3 a, P3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
P3 operator-(P3 a, P3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
P3 operator*(P3 a, double k) {
    return {a.x * k, a.y * k, a.z * k};
}
P3 Cross(P3 a, P3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(P3 a, P3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// A zero vector comes back unchanged instead of being divided by zero, so a face without area
// still gets a usable, if zero, normal.
P3 Unit3(P3 a) {
    const double n = std::sqrt(Dot(a, a));
    return n > 0 ? a * (1 / n) : a;
}

// One object: closed rows of equal length; the 3D view makes side faces
// between neighbouring rows and caps of the first and the last.
struct Solid {
    // Point i of one row is joined to point i of the next, so all rows need the same count and the
    // same direction round. MakeModel throws on unequal rows; ObjectPreview only reads the first
    // row's length and needs at least one row.
    std::vector<std::vector<P3>> rows;
    uint32_t colour;  // 0xRRGGBB
};

// The bottom and top rings are the two rows, so the caps become floor and lid and the sides the
// four walls. Keep lo below hi on each axis: swapping one pair reverses the way the ring runs.
Solid Box(P3 lo, P3 hi, uint32_t c) {
    auto ring = [&](double y) {
        return std::vector<P3>{{lo.x, y, lo.z}, {hi.x, y, lo.z}, {hi.x, y, hi.z}, {lo.x, y, hi.z}};
    };
    return {{ring(lo.y), ring(hi.y)}, c};
}

// A bar of w x h from a to b (legs, slats, beams, chains).
Solid Beam(P3 a, P3 b, double w, double h, uint32_t c) {
    // The ends must differ: with a equal to b all three axes are zero and the bar shrinks to a
    // point.
    const P3 d = Unit3(b - a);
    // The width runs along u, which is level and square to the bar. For an upright bar {-d.z, 0,
    // d.x} vanishes, so within about 8 degrees of vertical the x axis is taken instead.
    const P3 u = std::fabs(d.y) > 0.99 ? P3{1, 0, 0} : Unit3(P3{-d.z, 0, d.x});
    // The height runs along v. For a bar along x, d = (1, 0, 0) gives u = (0, 0, 1) and v = (0, 1,
    // 0), so w is measured in z and h in y: the bench's 1.2 x 3.6 back slats are 1.2 deep and 3.6
    // tall.
    const P3 v = Unit3(Cross(u, d));
    auto ring = [&](P3 p) {
        return std::vector<P3>{p - u * (w / 2) - v * (h / 2), p + u * (w / 2) - v * (h / 2),
                               p + u * (w / 2) + v * (h / 2), p - u * (w / 2) + v * (h / 2)};
    };
    return {{ring(a), ring(b)}, c};
}

// Rings about a vertical axis: each (x radius, z radius, height) of the
// profile becomes one row of n points.
Solid Lathe(P3 centre, std::initializer_list<std::array<double, 3>> profile, int n, uint32_t c) {
    // Rows follow the profile's order, which may turn inwards or go down again; two entries at one
    // height make a flat ring such as a rim. The first and last entries are closed by caps.
    Solid s{{}, c};
    for (const auto& [rx, rz, y] : profile) {
        std::vector<P3> row;
        for (int i = 0; i < n; ++i) {
            // The half step puts flat sides, not corners, across the axes: with n = 8 the corners
            // lie at 22.5, 67.5 degrees and so on. The radii reach to the corners, so a radius of
            // 48 comes to about 44.3 at the middle of a side.
            const double a = (i + 0.5) * 2 * kPi / n;
            row.push_back({centre.x + rx * std::cos(a), centre.y + y, centre.z + rz * std::sin(a)});
        }
        s.rows.push_back(row);
    }
    return s;
}

// A flat closed outline at height y (the 2D symbols): one row.
Solid Flat(std::initializer_list<std::pair<double, double>> xz, double y, uint32_t c) {
    // The inner braces make one empty row, which the loop fills through rows[0]; the plain {} in
    // Lathe makes no row at all.
    Solid s{{{}}, c};
    for (auto [x, z] : xz) s.rows[0].push_back({x, y, z});
    return s;
}

// A flat oval at height y: one row (the 2D symbols).
Solid Disc(double cx, double cz, double rx, double rz, double y, int n, uint32_t c) {
    Solid s{{{}}, c};
    for (int i = 0; i < n; ++i) {
        const double a = (i + 0.5) * 2 * kPi / n;
        s.rows[0].push_back({cx + rx * std::cos(a), y, cz + rz * std::sin(a)});
    }
    return s;
}

// A thin round slab on top of y: the water in a basin.
Solid Slab(double r, double y, int n, uint32_t c) {
    // The half inch lifts the water's top face clear of the cap that closes the basin at y. Give
    // it the basin's n, so that the corners of both fall at the same angles.
    return Lathe({0, 0, 0}, {{r, r, y}, {r, r, y + 0.5}}, n, c);
}

// ---- The library ------------------------------------------------------------------------

// How an object file holds its solids.
enum class Layout {
    Several,  // loose objects, one record each
    Grouped,  // the objects bracketed as one group
};

// One entry of the table. Folder and file together name all the files written for the object, so a
// repeated pair would overwrite the earlier one.
struct LibraryObject {
    const char* folder;  // "Exterior"
    const char* file;    // "BENCH"
    const char* name;    // "Park Bench"
    Layout layout;
    // Also turns the preview to look straight down.
    bool flat;  // a 2D symbol: the ".OBD" profile asks for kind 31
    // Called once per pass of WriteObjects; the one result feeds both the object file and the
    // preview.
    std::function<std::vector<Solid>()> make;
};

constexpr uint32_t kCedar = 0xA8673E, kTeak = 0x8A5A32, kWhite = 0xF2F0EA, kGreen = 0x3E6B47;
constexpr uint32_t kBlack = 0x2C2C2E, kSteel = 0x9DA3A8, kWater = 0x4FA8D8, kConcrete = 0xC9C4B8;
constexpr uint32_t kTerraCotta = 0xB5603A, kRed = 0xB8372E, kYellow = 0xE3B93A, kSand = 0xE2CC97;

// Four legs of w x w at the corners of a footprint, inset by m.
void Legs(std::vector<Solid>& out, double x0, double z0, double x1, double z1, double m, double h,
          double w, uint32_t c) {
    // The inset m is measured to the middle of a leg: the patio chair's edge at -9 with m = 1 and
    // w = 1.5 puts a leg from -8.75 to -7.25.
    for (double x : {x0 + m, x1 - m})
        for (double z : {z0 + m, z1 - m})
            out.push_back(Box({x - w / 2, 0, z - w / 2}, {x + w / 2, h, z + w / 2}, c));
}

std::vector<Solid> ParkBench() {
    std::vector<Solid> s;
    for (double x : {-26.0, 26.0}) {  // cast-iron ends
        s.push_back(Box({x - 1, 0, -9}, {x + 1, 17, 9}, kBlack));
        s.push_back(Beam({x, 17, 8}, {x, 32, 10}, 2, 2, kBlack));
    }
    // Slats 4 wide at a pitch of 5 leave gaps of 1 inch; they rest on the ends, which stop at 17.
    for (double z : {-7.5, -2.5, 2.5, 7.5})
        s.push_back(Box({-30, 17, z - 2}, {30, 18.5, z + 2}, kCedar));
    for (double y : {22.0, 27.0}) s.push_back(Beam({-30, y, 9.5}, {30, y, 9.5}, 1.2, 3.6, kCedar));
    return s;
}

std::vector<Solid> PicnicTable() {
    std::vector<Solid> s;
    for (double z : {-14.0, -7.0, 0.0, 7.0, 14.0})
        s.push_back(Box({-36, 28, z - 3.2}, {36, 29.5, z + 3.2}, kCedar));
    for (double z : {-27.0, 27.0}) s.push_back(Box({-36, 16, z - 5}, {36, 17.5, z + 5}, kCedar));
    for (double x : {-26.0, 26.0}) {
        // The two legs cross: each starts 24 out on the ground and ends 6 past the middle under
        // the top at 28, so they meet at z = 0, 22.4 up.
        s.push_back(Beam({x, 0, -24}, {x, 28, 6}, 1.5, 5.5, kCedar));
        s.push_back(Beam({x, 0, 24}, {x, 28, -6}, 1.5, 5.5, kCedar));
        // The crossbar carries both benches: its top is at 16, where they begin, and it reaches
        // their outer edges at 27 + 5 = 32.
        s.push_back(Box({x - 0.75, 14, -32}, {x + 0.75, 16, 32}, kCedar));
    }
    return s;
}

std::vector<Solid> KettleGrill() {
    std::vector<Solid> s;
    s.push_back(Lathe({0, 0, 0},
                      {{3, 3, 24}, {10, 10, 25}, {14, 14, 29}, {11.5, 11.5, 34}, {4, 4, 36.5}}, 16,
                      kBlack));
    // The lid starts on the bowl's ring of 11.5 at height 34. The bowl's own last ring, 4 wide at
    // 36.5, lies inside the lid, which hides its cap.
    s.push_back(Lathe({0, 0, 0}, {{11.5, 11.5, 34}, {9, 9, 40}, {1.5, 1.5, 42}}, 16, kBlack));
    for (int i = 0; i < 3; ++i) {
        const double a = i * 2 * kPi / 3;
        // The legs end at radius 8 and height 26, inside the bowl, so their square ends do not
        // show.
        s.push_back(Beam({13 * std::cos(a), 0, 13 * std::sin(a)},
                         {8 * std::cos(a), 26, 8 * std::sin(a)}, 1.2, 1.2, kSteel));
    }
    return s;
}

std::vector<Solid> RoundPlanter() {
    // The foliage begins at 17.5, below the pot's closed top at 19, so no gap opens between them.
    return {
        Lathe({0, 0, 0}, {{9, 9, 0}, {10, 10, 2}, {13, 13, 16}, {14.5, 14.5, 17}, {14.5, 14.5, 19}},
              20, kTerraCotta),
        Lathe({0, 0, 0}, {{12.5, 12.5, 17.5}, {9, 9, 24}, {4, 4, 28}}, 12, kGreen)};
}

std::vector<Solid> Birdbath() {
    return {
        Lathe({0, 0, 0},
              {{9, 9, 0}, {9, 9, 3}, {4, 4, 5}, {3, 3, 22}, {5, 5, 25}, {14, 14, 28}, {15, 15, 31}},
              16, kConcrete),
        Slab(13, 31, 16, kWater)};
}

std::vector<Solid> SteppingStones() {
    std::vector<Solid> s;
    // The x and z of each stone's centre.
    const double at[4][2] = {{-30, 12}, {-10, -4}, {10, 8}, {30, -6}};
    for (const auto& p : at) s.push_back(Disc(p[0], p[1], 8, 7, 0, 9, 0x8E8B84));
    return s;
}

std::vector<Solid> NorthArrow() {
    // The tip is at z = -24, which is up in the preview, since seen from above z runs down the
    // picture.
    return {Flat({{0, -24}, {10, 12}, {0, 6}, {-10, 12}}, 0, kBlack),
            Flat({{-2, 16}, {2, 16}, {2, 22}, {-2, 22}}, 0, kBlack)};
}

std::vector<Solid> PatioTable() {
    // The pole starts at 2, inside the foot that rises to 2.5, and ends where the top begins.
    return {Lathe({0, 0, 0}, {{21, 21, 28}, {21, 21, 29.5}}, 24, kWhite),
            Lathe({0, 0, 0}, {{1.2, 1.2, 2}, {1.2, 1.2, 28}}, 8, kWhite),
            Lathe({0, 0, 0}, {{12, 12, 0}, {12, 12, 1}, {3, 3, 2.5}}, 16, kWhite)};
}

std::vector<Solid> PatioChair() {
    std::vector<Solid> s;
    s.push_back(Box({-9, 16, -9}, {9, 17.5, 9}, kWhite));
    // A beam this wide is a board: it leans only in z, so its width of 18 runs along x.
    s.push_back(Beam({0, 17.5, 8.5}, {0, 34, 11}, 18, 1.5, kWhite));
    Legs(s, -9, -9, 9, 9, 1, 16, 1.5, kWhite);
    return s;
}

std::vector<Solid> ChaiseLounge() {
    std::vector<Solid> s;
    s.push_back(Box({-13, 12, -36}, {13, 14, 20}, kTeak));
    s.push_back(Beam({0, 13, 20}, {0, 30, 36}, 26, 2, kTeak));
    s.push_back(Box({-12, 14, -34}, {12, 16.5, 19}, 0xE9E1CC));  // the cushion
    Legs(s, -13, -36, 13, 34, 1.5, 12, 2, kTeak);
    return s;
}

std::vector<Solid> PatioUmbrella() {
    // The pole stops at 86, inside the canopy that closes at 88. Eight points a row give the
    // canopy eight panels.
    return {Lathe({0, 0, 0}, {{1, 1, 0}, {1, 1, 86}}, 8, kSteel),
            Lathe({0, 0, 0}, {{54, 54, 70}, {54, 54, 72}, {28, 28, 80}, {2, 2, 88}}, 8, 0x2F6E6A),
            Lathe({0, 0, 0}, {{11, 11, 0}, {11, 11, 3}, {3, 3, 5}}, 12, kBlack)};
}

std::vector<Solid> AdirondackChair() {
    std::vector<Solid> s;
    // The seat drops from 16 at z = -16 to 13 at z = 6, where the back boards start.
    s.push_back(Beam({0, 16, -16}, {0, 13, 6}, 22, 1.5, kWhite));  // seat
    for (double x : {-7.0, 0.0, 7.0})
        s.push_back(Beam({x, 12, 6}, {x, 38, 18}, 5, 1, kWhite));  // back
    for (double x : {-14.0, 14.0}) {
        s.push_back(Box({x - 3, 24, -20}, {x + 3, 25, 8}, kWhite));  // arms
        s.push_back(Box({x - 1, 0, -18}, {x + 1, 24, -15}, kWhite));
        s.push_back(Box({x - 1, 0, 4}, {x + 1, 13, 7}, kWhite));
    }
    return s;
}

std::vector<Solid> TableSymbol() {
    std::vector<Solid> s{Disc(0, 0, 21, 21, 0, 24, kWhite)};
    for (int i = 0; i < 4; ++i) {
        // The chairs' distance of 30 is the table's radius of 21 plus their own 9, so the circles
        // just touch.
        const double a = i * kPi / 2, cx = 30 * std::cos(a), cz = 30 * std::sin(a);
        s.push_back(Disc(cx, cz, 9, 9, 0, 12, kWhite));
    }
    return s;
}

std::vector<Solid> SwingSet() {
    std::vector<Solid> s;
    for (double x : {-60.0, 60.0}) {  // A-frames
        s.push_back(Beam({x - 8, 0, -36}, {x, 90, 0}, 3.5, 3.5, kGreen));
        s.push_back(Beam({x - 8, 0, 36}, {x, 90, 0}, 3.5, 3.5, kGreen));
    }
    s.push_back(Beam({-64, 90, 0}, {64, 90, 0}, 4, 4, kGreen));
    for (double x : {-24.0, 24.0}) {
        // The chains run from 88, the underside of the 4 inch beam centred at 90, down to the top
        // of the seat at 18.
        for (double dx : {-9.0, 9.0})
            s.push_back(Beam({x + dx, 88, 0}, {x + dx, 18, 0}, 0.5, 0.5, kSteel));
        s.push_back(Box({x - 10, 16, -3.5}, {x + 10, 18, 3.5}, kYellow));
    }
    return s;
}

std::vector<Solid> Slide() {
    std::vector<Solid> s;
    // The ladder and the platform at the back.
    for (double x : {-9.0, 9.0}) s.push_back(Beam({x, 0, -50}, {x, 66, -40}, 2, 2, kSteel));
    // Rungs at 10, 20, 30, 40 and 50 inches; steps 0 and 6 are left out because they would be the
    // ground and the top of the platform.
    for (int i = 1; i <= 5; ++i) {
        const double t = i / 6.0;
        s.push_back(Beam({-9, 60 * t, -50 + 10 * t}, {9, 60 * t, -50 + 10 * t}, 1, 1, kSteel));
    }
    s.push_back(Box({-11, 58, -42}, {11, 60, -28}, kSteel));
    // The chute: cross-sections along a curve from the platform to the ground.
    Solid chute{{}, kRed};
    for (int i = 0; i <= 8; ++i) {
        const double t = i / 8.0;
        const double z = -28 + 90 * t;
        // The factor 1.15 ends the drop early: from i = 7 on, 0.875 * 1.15 exceeds 1 and is held
        // there, so the last two rows both lie at 59 - 54 = 5 and make a level run-out.
        const double y = 59 - 54 * SmoothStep(0.0, 1.0, std::min(1.0, t * 1.15));
        chute.rows.push_back({{-10, y, z}, {10, y, z}, {10, y + 2, z}, {-10, y + 2, z}});
    }
    s.push_back(chute);
    for (double x : {-10.5, 10.5}) s.push_back(Beam({x, 0, 56}, {x, 6, 56}, 2, 2, kSteel));
    return s;
}

std::vector<Solid> Sandbox() {
    std::vector<Solid> s;
    s.push_back(Box({-48, 0, -48}, {48, 10, -45}, kCedar));
    s.push_back(Box({-48, 0, 45}, {48, 10, 48}, kCedar));
    // The side boards stop at 45 so that they meet the full-length boards without overlapping
    // them.
    s.push_back(Box({-48, 0, -45}, {-45, 10, 45}, kCedar));
    s.push_back(Box({45, 0, -45}, {48, 10, 45}, kCedar));
    s.push_back(Box({-45, 0, -45}, {45, 7, 45}, kSand));
    return s;
}

std::vector<Solid> Playhouse() {
    std::vector<Solid> s;
    // The walls reach 48 while the roof starts at 46 and overhangs by 3 in x and 4 in z, so no gap
    // shows under the eaves.
    s.push_back(Box({-30, 0, -24}, {30, 48, 24}, 0xE8D9B0));
    // The roof: a ridge along x, one row per gable end.
    s.push_back({{{{-33, 46, -28}, {-33, 46, 28}, {-33, 68, 0}},
                  {{33, 46, -28}, {33, 46, 28}, {33, 68, 0}}},
                 kRed});
    s.push_back(Box({-8, 0, 24}, {8, 36, 25}, kGreen));  // the door
    return s;
}

std::vector<Solid> InGroundPool() {
    return {
        Box({-90, 0, -192}, {90, 2, -180}, kConcrete), Box({-90, 0, 180}, {90, 2, 192}, kConcrete),
        Box({-102, 0, -192}, {-90, 2, 192}, kConcrete),
        Box({90, 0, -192}, {102, 2, 192}, kConcrete), Box({-90, 0, -180}, {90, 1, 180}, kWater)};
}

std::vector<Solid> AboveGroundPool() {
    // The profile climbs the wall, steps out to 150 for the rim and comes back in to 140, where
    // the water takes over with the same radius and point count.
    return {Lathe({0, 0, 0},
                  {{144, 144, 0}, {144, 144, 52}, {150, 150, 52}, {150, 150, 54}, {140, 140, 54}},
                  32, 0x6F8CA8),
            Slab(140, 54, 32, kWater)};
}

std::vector<Solid> HotTub() {
    // The last step goes back down from 36 to 34, so the closing cap becomes a sunken floor and
    // the water, 34 to 34.5, stays below the rim.
    return {Lathe({0, 0, 0}, {{48, 48, 0}, {48, 48, 36}, {40, 40, 36}, {40, 40, 34}}, 8, kTeak),
            Slab(40, 34, 8, kWater)};
}

std::vector<Solid> KiddiePool() {
    return {Lathe({0, 0, 0}, {{40, 40, 0}, {42, 42, 6}, {42, 42, 12}, {36, 36, 12}}, 24, kYellow),
            Slab(36, 12, 24, kWater)};
}

std::vector<Solid> PoolSymbol() {
    // The water is half an inch higher than the surround: seen from above height is depth, so it
    // is painted after the concrete and stays visible.
    return {Flat({{-102, -192}, {102, -192}, {102, 192}, {-102, 192}}, 0, kConcrete),
            Flat({{-90, -180}, {90, -180}, {90, 180}, {-90, 180}}, 0.5, kWater)};
}

// Built on the first call and kept, so the reference stays good for the rest of the run. To add an
// object, write its function and add a line here; entries marked flat should consist of single-row
// solids.
const std::vector<LibraryObject>& Library() {
    static const std::vector<LibraryObject> objects = {
        {"Exterior", "BENCH", "Park Bench", Layout::Several, false, ParkBench},
        {"Exterior", "PICNIC", "Picnic Table", Layout::Grouped, false, PicnicTable},
        {"Exterior", "GRILL", "Kettle Grill", Layout::Grouped, false, KettleGrill},
        {"Exterior", "PLANTER", "Round Planter", Layout::Grouped, false, RoundPlanter},
        {"Exterior", "BIRDBATH", "Birdbath", Layout::Grouped, false, Birdbath},
        {"Exterior", "STONES", "Stepping Stones Symbol", Layout::Several, true, SteppingStones},
        {"Exterior", "NORTH", "North Arrow Symbol", Layout::Grouped, true, NorthArrow},
        {"Furniture", "TABLE", "Round Patio Table", Layout::Grouped, false, PatioTable},
        {"Furniture", "CHAIR", "Patio Chair", Layout::Grouped, false, PatioChair},
        {"Furniture", "LOUNGE", "Chaise Lounge", Layout::Grouped, false, ChaiseLounge},
        {"Furniture", "UMBRELLA", "Patio Umbrella", Layout::Grouped, false, PatioUmbrella},
        {"Furniture", "ADIRONDK", "Adirondack Chair", Layout::Grouped, false, AdirondackChair},
        {"Furniture", "TABLESYM", "Table and Chairs Symbol", Layout::Grouped, true, TableSymbol},
        {"Playground", "SWINGSET", "Swing Set", Layout::Grouped, false, SwingSet},
        {"Playground", "SLIDE", "Slide", Layout::Grouped, false, Slide},
        {"Playground", "SANDBOX", "Sandbox", Layout::Grouped, false, Sandbox},
        {"Playground", "PLAYHSE", "Playhouse", Layout::Several, false, Playhouse},
        {"Pools", "POOL", "In-Ground Pool 16' x 32'", Layout::Grouped, false, InGroundPool},
        {"Pools", "AGPOOL", "Above-Ground Pool 24'", Layout::Grouped, false, AboveGroundPool},
        {"Pools", "HOTTUB", "Octagonal Hot Tub", Layout::Grouped, false, HotTub},
        {"Pools", "KIDPOOL", "Wading Pool", Layout::Grouped, false, KiddiePool},
        {"Pools", "POOLSYM", "Pool Symbol", Layout::Grouped, true, PoolSymbol},
    };
    return objects;
}

// ---- Objects of the design ----------------------------------------------------------------

RGB16 Colour16(uint32_t c) {
    // Times 257 repeats the byte in both halves, so 0xA8 becomes 0xA8A8 and 0xFF the full 0xFFFF.
    return {uint16_t(((c >> 16) & 0xFF) * 257), uint16_t(((c >> 8) & 0xFF) * 257),
            uint16_t((c & 0xFF) * 257)};
}

// A 3D object of the solid's rows on the layer, in plan points at the
// design's scale; its vertices carry its colour (the object file's writer
// takes the colours from the first vertex).
ObjectRecord* MakeModel(const Solid& s, LayerRecord* layer) {
    const RGB16 c = Colour16(s.colour);
    ObjectRecord* o = NewObject(OBJ_MODEL, 1, 1, c, c, 1.0f, 6, 0, nullptr, nullptr, nullptr,
                                nullptr, layer, nullptr);
    if (!o) throw std::runtime_error("no object");
    const DesignSettings* settings = CurrentSettings();
    for (const auto& row : s.rows) {
        // The vertices go into one chain and only the number of rows is stored, so a row of
        // another length would have no way to be told apart.
        if (row.size() != s.rows[0].size()) throw std::runtime_error("rows of unequal length");
        for (const P3& p : row) {
            const float pos[3] = {InchesToPoints(float(p.x), settings),
                                  InchesToPoints(float(p.y), settings),
                                  InchesToPoints(float(p.z), settings)};
            VertexRecord* v = NewVertex(VERTEX_POINT, 0, 0, nullptr, pos, nullptr, nullptr, o);
            if (!v) throw std::runtime_error("no vertex");
            v->frontColor = v->backColor = c;
            AppendVertex(v, o);
        }
    }
    // Set before the calls below; the test for more than one row reads it.
    o->rowCount = uint16_t(s.rows.size());
    RecountVertices(o);
    AddObjectToLayer(o, layer);
    // A single row has no side faces and so encloses nothing.
    if (o->rowCount > 1) CheckInteriorSide(o, true);
    SetSurfaceFacing(o);
    RecomputeObjectBounds(o);
    return o;
}

// The selected objects of the design as an object file: the version, the
// header word, the long and the 680 bytes of the furniture program (zero),
// the records and the end tag.
void WriteLibraryFile(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (!CreateStreamFile(path.c_str())) throw std::runtime_error("cannot make " + path);
    static const uint8_t kFurnitureBlock[680] = {};
    // The call stands before "&& ok" in each of these lines, so every part is attempted and an
    // earlier failure is still remembered.
    bool ok = WriteObjectFileHeader();
    ok = WriteObjectFileBlock() && ok;
    ok = WriteSome(kFurnitureBlock, sizeof(kFurnitureBlock)) && ok;
    ok = WriteObjectFileBody() && ok;
    ok = !gStreamFailed && ok;
    // The close comes first in the test so that it runs even when a write has failed; otherwise
    // the stream would still be open when the exception leaves.
    if (!CloseStreamFile() || !ok) throw std::runtime_error("cannot write " + path);
}

// ---- Previews -----------------------------------------------------------------------------

// The solids seen from the front right and above, flat shaded, farthest
// faces first, fitted into the 51 x 51 tile on a light ground.
// A 2D symbol is seen from straight above.
Picture ObjectPreview(const std::vector<Solid>& solids, bool flat) {
    struct Face {
        std::vector<P3> pts;  // in the view: x right, y down, z towards the eye
        Rgb colour;
        double depth;
    };
    const double turn = flat ? 0.0 : -0.6, tilt = flat ? kPi / 2 : 0.5;
    // Turns about the upright axis, then tilts about the picture's x axis. For a symbol the tilt
    // of a quarter turn leaves x as it is, makes z the picture's y and makes height the depth.
    auto view = [&](P3 p) {
        const double x = p.x * std::cos(turn) - p.z * std::sin(turn);
        const double z = p.x * std::sin(turn) + p.z * std::cos(turn);
        return P3{x, -(p.y * std::cos(tilt) - z * std::sin(tilt)),
                  z * std::cos(tilt) + p.y * std::sin(tilt)};
    };
    const P3 light = Unit3({-0.45, -0.8, 0.6});  // in the view: up, left, towards the eye
    std::vector<Face> faces;
    // Takes the points by value because it moves them into the view in place.
    auto add = [&](std::vector<P3> pts, uint32_t colour) {
        for (P3& p : pts) p = view(p);
        // Summing over all edges gives a normal for any number of corners, even when some coincide
        // or the face is slightly bent.
        P3 n{0, 0, 0};  // Newell's normal
        for (size_t i = 0; i < pts.size(); ++i) {
            const P3 a = pts[i], b = pts[(i + 1) % pts.size()];
            n = n +
                P3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
        }
        // The absolute value makes the shade independent of which way round the points run. It
        // ranges from 0.45 to 1; a symbol's face, looking straight at the eye, gets about 0.75.
        const double lit = 0.45 + 0.55 * std::fabs(Dot(Unit3(n), light));
        double depth = 0;
        for (const P3& p : pts) depth += p.z;
        faces.push_back({pts, Shade(Hex(colour), lit), depth / double(pts.size())});
    };
    for (const Solid& s : solids) {
        const size_t m = s.rows[0].size();
        add(s.rows.front(), s.colour);
        // A single row is one face; adding its last row too would paint it twice.
        if (s.rows.size() > 1) add(s.rows.back(), s.colour);
        // Written as r + 1 < size so that one row gives no sides. A box yields two caps and four
        // sides.
        for (size_t r = 0; r + 1 < s.rows.size(); ++r)
            for (size_t i = 0; i < m; ++i)
                add({s.rows[r][i], s.rows[r][(i + 1) % m], s.rows[r + 1][(i + 1) % m],
                     s.rows[r + 1][i]},
                    s.colour);
    }
    // Nearer faces are painted over farther ones, ordered by the mean depth of their corners. The
    // stable sort keeps faces of equal depth in the order of the solids.
    std::stable_sort(faces.begin(), faces.end(),
                     [](const Face& a, const Face& b) { return a.depth < b.depth; });
    double lo[2] = {1e18, 1e18}, hi[2] = {-1e18, -1e18};
    for (const Face& f : faces)
        for (const P3& p : f.pts) {
            lo[0] = std::min(lo[0], p.x), hi[0] = std::max(hi[0], p.x);
            lo[1] = std::min(lo[1], p.y), hi[1] = std::max(hi[1], p.y);
        }
    constexpr int kTile = 51, kSub = 4, kBig = kTile * kSub;
    // The larger extent fills 45 of the 51 pixels, leaving a margin of 3 on each side. The pool
    // symbol, 384 long, gets 180 / 384 = 0.47 fine pixels an inch. The 1e-9 prevents a division by
    // zero.
    const double scale = (kTile - 6) * kSub / std::max({hi[0] - lo[0], hi[1] - lo[1], 1e-9});
    // Puts the middle of the bounds at the middle of the picture, so an object need not be centred
    // on its own origin.
    const double ox = kBig / 2.0 - (lo[0] + hi[0]) / 2 * scale,
                 oy = kBig / 2.0 - (lo[1] + hi[1]) / 2 * scale;
    Picture big(kBig, kBig, Hex(0xEEEBE2));
    for (const Face& f : faces) {
        std::vector<std::pair<double, double>> poly;
        for (const P3& p : f.pts) poly.push_back({ox + p.x * scale, oy + p.y * scale});
        // Even-odd scanlines through the pixel centres.
        for (int y = 0; y < kBig; ++y) {
            const double sy = y + 0.5;
            std::vector<double> xs;
            for (size_t i = 0; i < poly.size(); ++i) {
                auto [x0, y0] = poly[i];
                auto [x1, y1] = poly[(i + 1) % poly.size()];
                // Counting an end on the line as above it gives a corner shared by two edges the
                // right number of crossings and skips level edges, so y1 - y0 is never zero here
                // and the crossings come in pairs.
                if ((y0 <= sy) != (y1 <= sy)) xs.push_back(x0 + (sy - y0) / (y1 - y0) * (x1 - x0));
            }
            std::sort(xs.begin(), xs.end());
            for (size_t i = 0; i + 1 < xs.size(); i += 2) {
                // Fills the pixels whose centres lie in the span: from 2.3 to 5.7 that is 2 to 5,
                // with centres 2.5 to 5.5. The limits keep the writes inside the picture.
                const int a = std::max(0, int(std::ceil(xs[i] - 0.5)));
                const int b = std::min(kBig - 1, int(std::floor(xs[i + 1] - 0.5)));
                for (int x = a; x <= b; ++x) big.at(x, y) = f.colour;
            }
        }
    }
    Picture pic(kTile, kTile);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            // Each pixel of the tile is the mean of its 4 x 4 block, which smooths the edges.
            Rgb sum{0, 0, 0};
            for (int j = 0; j < kSub; ++j)
                for (int i = 0; i < kSub; ++i) sum = sum + big.at(x * kSub + i, y * kSub + j);
            pic.at(x, y) = sum * (1.0 / (kSub * kSub));
        }
    return pic;
}

}  // namespace

void WriteObjects(const std::string& app) {
    for (const LibraryObject& item : Library()) {
        const std::vector<Solid> solids = item.make();
        PresetDesign design;
        LayerRecord* floor = design.doc()->workingLayer;
        // Selected as they are made, since grouping and the file writer both work on the selection
        // rather than on a list passed to them.
        for (const Solid& s : solids) SelectDesignObject(MakeModel(s, floor), SELECT_ON, false);
        if (item.layout == Layout::Grouped && !GroupSelectedObjects(design.doc()->firstLayer))
            throw std::runtime_error(std::string("cannot group ") + item.file);
        // Selects across the layers once more, so that the writer starts from the same state
        // whether or not the objects were grouped.
        SelectOnLayers(design.doc()->firstLayer, SELECT_ON, false);
        const std::string base = app + "/Objects/" + item.folder + "/" + item.file;
        WriteLibraryFile(base + ".VOB");
        WriteText(base + ".VOD", "[Description]\r\nObjectName=" + std::string(item.name) + "\r\n");
        if (item.flat) WriteText(base + ".OBD", "[Style]\r\nObject2D=1\r\n");
        // Comes after MakeModel, which has by now rejected rows of unequal length that the preview
        // would index past their end.
        WriteFile(base + ".VPV", EncodeBmp(ObjectPreview(solids, item.flat)));
    }
}

}  // namespace cat
