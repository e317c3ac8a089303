/*
 * Builds the library of ready-made designs, tool by tool, and writes each as a template file with
 * a 51 by 51 picture. A maker function for a tool holds tables of sizes and outlines in feet,
 * turns them into centred model points and drives the program's own drawing tools inside a fresh
 * PresetDesign; Preset then has Keep write the current design to its two files. Doors, windows and
 * gates get pictures alone, painted by hand with TilePainter. Textures, sizes and drag points
 * reach the tools through global variables, so these must be set before the tool call, and the
 * work has to stay on one thread. A tool that makes nothing, or a file name of the wrong kind,
 * throws std::runtime_error and ends the run.
 */
#include "data/catalogue/presets.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <vector>

#include "builders/builders.h"
#include "data/catalogue/raster.h"
#include "files/files.h"
#include "model/model.h"
#include "palettes/palettes.h"
#include "planview/planview.h"
#include "tools/point_tools.h"
#include "tools/tools.h"

namespace cat {

namespace {

// Feet to plan points at the design's plan scale.
float Ft(double feet) {
    // The scale comes from the settings current at the moment of the call. Tables built at the
    // head of a maker are converted before its PresetDesign exists, calls inside the lambdas after
    // it, so both must see the same plan scale for the sizes to agree.
    return InchesToPoints(float(feet * 12.0), CurrentSettings());
}

// Points of the plan (x, depth) in feet, as model points (x, 0, depth).
struct Outline {
    // Flat triples x, 0, z, the layout the object makers take, so point i starts at index 3 * i
    // and its depth is at 3 * i + 2.
    std::vector<float> pts;
    // Appends one point and returns the outline itself, which lets a shape be written as a chain:
    // Outline()(0, 0)(w, 0)(w, d).
    Outline& operator()(double x, double z) {
        pts.insert(pts.end(), {Ft(x), 0.0f, Ft(z)});
        return *this;
    }
    uint32_t count() const { return uint32_t(pts.size() / 3); }
    // Centred on the origin.
    Outline Centred() const {
        // The centre is the middle of the bounding box, not the centroid, so an L shape is centred
        // by its outer extent. An empty outline passes through unchanged, because both loops then
        // do nothing.
        float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
        for (size_t i = 0; i < pts.size(); i += 3) {
            lo[0] = std::min(lo[0], pts[i]), hi[0] = std::max(hi[0], pts[i]);
            lo[1] = std::min(lo[1], pts[i + 2]), hi[1] = std::max(hi[1], pts[i + 2]);
        }
        Outline o = *this;
        for (size_t i = 0; i < o.pts.size(); i += 3) {
            // The shift is rounded to a whole point, so coordinates that were whole stay whole.
            // The price is up to half a point off centre: a box from 0 to 5 has its middle at 2.5,
            // is moved by 3 and ends up from -3 to 2.
            o.pts[i] -= std::round((lo[0] + hi[0]) / 2);
            o.pts[i + 2] -= std::round((lo[1] + hi[1]) / 2);
        }
        return o;
    }
};

// The corner order is a rule that Rooms depends on: the first point lies on the side with the
// smallest depth and the third on the side with the largest, so pts[2] and pts[8] are the depths
// of the two opposite sides.
Outline Rect(double w, double d) {
    return Outline()(0, 0)(w, 0)(w, d)(0, d).Centred();
}
// A rectangle with a w2 x d2 corner cut out at the top right.
Outline LShape(double w, double d, double nw, double nd) {
    // The arguments nw and nd are the size of the piece taken away. LShape(16, 16, 6, 6) runs
    // (0,0), (10,0), (10,6), (16,6), (16,16), (0,16); both must be smaller than the full size or
    // the outline crosses itself.
    return Outline()(0, 0)(w - nw, 0)(w - nw, nd)(w, nd)(w, d)(0, d).Centred();
}
// A bar of w x bd with a stem of sw x sd below its middle.
Outline TShape(double w, double bd, double sw, double sd) {
    // The overhang of the bar on either side of the stem. For TShape(24, 10, 10, 10) it is 7, so
    // the stem runs from x = 7 to 17 and the whole shape is 20 deep.
    const double a = (w - sw) / 2;
    return Outline()(0, 0)(w, 0)(w, bd)(a + sw, bd)(a + sw, bd + sd)(a, bd + sd)(a, bd)(0, bd)
        .Centred();
}
// A rectangle with a gw x gd notch in the middle of its top side.
Outline UShape(double w, double d, double gw, double gd) {
    // The width of each arm. UShape(24, 20, 8, 8) gives 8, so arms, notch and arm split the top
    // side into three equal parts.
    const double a = (w - gw) / 2;
    return Outline()(0, 0)(a, 0)(a, gd)(a + gw, gd)(a + gw, 0)(w, 0)(w, d)(0, d).Centred();
}
// A rectangle with a bay of width bw and depth bd on its bottom side.
Outline Bay(double w, double d, double bw, double bd) {
    // The slanted sides of the bay go bd inwards while going bd outwards, which makes them 45
    // degrees. The front is bw - 2 * bd wide, so bw must exceed twice bd: Bay(12, 12, 6, 2) opens
    // from x = 3 to 9 and has a front from 5 to 7.
    const double a = (w - bw) / 2;
    return Outline()(0, 0)(w, 0)(w, d)(a + bw, d)(a + bw - bd, d + bd)(a + bd, d + bd)(a, d)(0, d)
        .Centred();
}
// A rectangle with its bottom right corner cut at 45 degrees.
Outline Clipped(double w, double d, double c) {
    // The cut takes c off both sides, so c has to be smaller than w and d. Clipped(14, 14, 4)
    // replaces the corner (14,14) by (14,10) and (10,14).
    return Outline()(0, 0)(w, 0)(w, d - c)(w - c, d)(0, d).Centred();
}
// The radius reaches to the corners, not to the sides. The turn is a share of one corner step:
// with 8 corners, 0.5 puts the first at 22.5 degrees, so that four sides lie parallel to the axes,
// while 0 puts the first corner on the x axis.
Outline Regular(int n, double radius, double turn = 0.5) {
    Outline o;
    for (int i = 0; i < n; ++i) {
        const double a = (i + turn) * 2 * kPi / n;
        o(radius * std::cos(a), radius * std::sin(a));
    }
    return o.Centred();
}
// Keeps the points in the given order and does not repeat the first at the end. Whether the figure
// is open or closed is not recorded here; the caller says so when it makes the object.
Outline Line(std::initializer_list<std::pair<double, double>> xz) {
    Outline o;
    for (auto [x, z] : xz) o(x, z);
    return o.Centred();
}

// ---- Previews ------------------------------------------------------------------------

constexpr int kTile = 51;

// The design as the plan view draws it, fitted into the tile.
Picture PlanPreview(DocumentRecord* doc) {
    // The box starts inside out, so the first object sets all four sides. If there is none, top
    // stays above bottom, which is the test for an empty design below.
    float top = 1e9f, left = 1e9f, bottom = -1e9f, right = -1e9f;
    for (LayerRecord* l = doc->firstLayer; l; l = l->next) {
        for (ObjectRecord* o = l->firstObject; o; o = o->next) {
            // The bounds are worked out anew before they are read, so the picture does not depend
            // on whether the tool that made the object left them up to date. planBounds holds top,
            // left, bottom, right.
            RecomputeObjectBoundsEx(o, false, true);
            top = std::min(top, o->planBounds[0]), left = std::min(left, o->planBounds[1]);
            bottom = std::max(bottom, o->planBounds[2]), right = std::max(right, o->planBounds[3]);
        }
    }
    if (top > bottom) throw std::runtime_error("a preset without objects");
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = kTile;
    // A negative height asks for a bitmap stored from the top row down, so row y in memory is row
    // y of the Picture and the copy needs no flip.
    bi.bmiHeader.biHeight = -kTile;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    HDC dc = CreateCompatibleDC(nullptr);
    // Points into memory that belongs to the bitmap, so the pixels must be copied out before the
    // bitmap is deleted.
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dc || !bitmap || !bits) throw std::runtime_error("no memory picture for a preview");
    HGDIOBJ old = SelectObject(dc, bitmap);
    // The settings hold 16 bits a channel, and RGB takes 8, so the high byte of each is used.
    const RGB16 bg = Get(doc->settings, DS_BACKGROUND_COLOR);
    HBRUSH brush = CreateSolidBrush(RGB(bg.red >> 8, bg.green >> 8, bg.blue >> 8));
    RECT all{0, 0, kTile, kTile};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    // The plan zoomed so that the larger extent fills 45 pixels, scrolled so
    // that the middle of the objects is the middle of the tile.
    DesignSettings* s = doc->settings;
    // Filling 45 of 51 pixels leaves a margin of 3 on each side for line widths. The floor of 1
    // keeps the division sound when the objects have no extent; a plan 900 points wide gets a zoom
    // of 0.05.
    const float zoom = 45.0f / std::max({right - left, bottom - top, 1.0f});
    // DrawDesign is given no zoom, so the scale goes through the settings of the design and is set
    // to 1 again after drawing.
    Set(s, DS_ZOOM, zoom);
    const int cx = int(std::lround((left + right) / 2 * zoom));
    const int cy = int(std::lround((top + bottom) / 2 * zoom));
    // Moves the drawing so that the plan pixel (cx, cy) lands on tile pixel (25, 25), the middle
    // of 51. The update rectangle is given in the same shifted coordinates and spans cx - 25 up to
    // but not including cx + 26, exactly one tile.
    SetWindowOrgEx(dc, cx - kTile / 2, cy - kTile / 2, nullptr);
    RECT update{cx - kTile / 2, cy - kTile / 2, cx + kTile / 2 + 1, cy + kTile / 2 + 1};
    DrawDesign(dc, doc->firstLayer, &update, DRAW_ALL, nullptr);
    Set(s, DS_ZOOM, 1.0f);
    // GDI may hold drawing calls back in a batch. They must be finished before the bitmap's memory
    // is read directly, or parts of the plan could be absent from the copy.
    GdiFlush();
    Picture pic(kTile, kTile);
    const auto* p = static_cast<const uint8_t*>(bits);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            // Pixels of 32 bits need no padding at the row ends, so the offset is simply y * 51 +
            // x, times 4. The bytes lie as blue, green, red and a spare one, hence the reversed
            // order in the next line.
            const uint8_t* q = p + (size_t(y) * kTile + x) * 4;
            pic.at(x, y) = {double(q[2]), double(q[1]), double(q[0])};
        }
    // The bitmap has to be taken out of the device context before it can be deleted, so the old
    // one is selected back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pic;
}

// The file of a preset in the program folder, named as the program names it
// (the preview, or the template), with the one "TEXTURES" folder that the
// catalogue shares.
std::string PresetFile(const std::string& app, int16_t tool, uint16_t style, uint32_t entry,
                       bool preview) {
    // The path functions read the program folder and the current tool from globals. Both are
    // swapped for the length of the call and put back, so the caller sees no change. The copies
    // take MAX_PATH bytes, so gAppDirectory must be at least that long.
    char savedFolder[MAX_PATH];
    std::memcpy(savedFolder, gAppDirectory, sizeof(savedFolder));
    const int16_t savedTool = gPaletteTool;
    // A one-letter folder makes the start of the returned path known in advance, so that it can be
    // cut off by its length below.
    std::strcpy(gAppDirectory, "P");
    // GetPresetPreviewPath has no argument for the tool, so the tool has to be handed over this
    // way.
    gPaletteTool = tool;
    char path[MAX_PATH] = "";
    if (preview)
        GetPresetPreviewPath(style, entry, path, sizeof(path));
    else
        GetPresetTemplatePath(tool, style, entry, path, sizeof(path));
    std::memcpy(gAppDirectory, savedFolder, sizeof(savedFolder));
    gPaletteTool = savedTool;
    // Skips the prefix by length without comparing it. The buffer was filled with zeros, so if no
    // path was written the result is an empty string, which the check of the extension then
    // rejects.
    std::string rel = path + std::strlen("P\\Textures\\");
    std::replace(rel.begin(), rel.end(), '\\', '/');
    const std::string ext = preview ? ".vpv" : ".vtm";
    // The length is compared first because the subtraction is unsigned and would wrap round for a
    // name shorter than its extension. The comparison is case-sensitive.
    if (rel.size() < ext.size() || rel.compare(rel.size() - ext.size(), ext.size(), ext) != 0)
        throw std::runtime_error("no preset file for tool " + std::to_string(tool));
    return app + "/TEXTURES/" + rel;
}

// Writes the template of the current design and its preview.
void Keep(const std::string& app, int16_t tool, uint16_t style, uint32_t entry) {
    DocumentRecord* doc = gCurrentDocument;
    // The tools may leave objects selected; the selection is cleared before the template and the
    // picture are made.
    SelectOnLayers(doc->firstLayer, SELECT_OFF, false);
    const std::string vtm = PresetFile(app, tool, style, entry, false);
    std::filesystem::create_directories(std::filesystem::path(vtm).parent_path());
    // The template is written before the preview is drawn, since PlanPreview changes the zoom in
    // the settings and recalculates bounds in the same document.
    if (!DesignFileWrite(vtm.c_str())) throw std::runtime_error("cannot write " + vtm);
    WriteFile(PresetFile(app, tool, style, entry, true), EncodeBmp(PlanPreview(doc)));
}

// One preset: a fresh design, the maker's objects, its files.
void Preset(const std::string& app, int16_t tool, uint16_t style, uint32_t entry,
            const std::function<void(PresetDesign&)>& make) {
    // The design has to live until Keep has returned, because Keep takes its document from
    // gCurrentDocument and not from an argument. If the maker throws, neither file of this preset
    // is written.
    PresetDesign design;
    make(design);
    Keep(app, tool, style, entry);
}

// Turns a null result of a tool into an exception that names the missing object. Nothing here
// catches it, so the run stops at the first failure, with the files of the earlier presets already
// on disk.
template <class T>
void Require(T* made, const std::string& what) {
    if (!made) throw std::runtime_error("the tools made no " + what);
}

// ---- The presets of each tool ------------------------------------------------------

void Rooms(const std::string& app) {
    // The position in this list decides the preset number, so an entry added in the middle
    // renumbers all that follow. Rectangles are 1 to 16, L shapes 17 to 28, T shapes 29 to 34, U
    // shapes 35 to 40, bays 41 to 48, octagons 49 to 52, hexagons 53 and 54, clipped corners 55 to
    // 58; the divided rooms come last as 59 to 61.
    std::vector<Outline> rooms;
    for (auto [w, d] : std::initializer_list<std::pair<double, double>>{{8, 10},
                                                                        {10, 10},
                                                                        {10, 12},
                                                                        {12, 12},
                                                                        {12, 14},
                                                                        {14, 14},
                                                                        {12, 16},
                                                                        {14, 16},
                                                                        {16, 16},
                                                                        {16, 20},
                                                                        {20, 20},
                                                                        {10, 20},
                                                                        {8, 12},
                                                                        {20, 24},
                                                                        {24, 24},
                                                                        {14, 20}})
        rooms.push_back(Rect(w, d));
    for (auto [w, d, nw, nd] : std::initializer_list<std::array<double, 4>>{{16, 16, 6, 6},
                                                                            {20, 16, 8, 6},
                                                                            {20, 20, 10, 10},
                                                                            {24, 20, 10, 8},
                                                                            {16, 20, 6, 10},
                                                                            {24, 24, 12, 12},
                                                                            {18, 14, 6, 6},
                                                                            {28, 20, 12, 8},
                                                                            {20, 24, 8, 12},
                                                                            {14, 18, 6, 8},
                                                                            {26, 22, 10, 10},
                                                                            {30, 24, 14, 10}})
        rooms.push_back(LShape(w, d, nw, nd));
    for (auto [w, bd, sw, sd] : std::initializer_list<std::array<double, 4>>{{24, 10, 10, 10},
                                                                             {30, 12, 12, 12},
                                                                             {20, 8, 8, 10},
                                                                             {28, 10, 14, 8},
                                                                             {32, 12, 12, 14},
                                                                             {24, 12, 8, 8}})
        rooms.push_back(TShape(w, bd, sw, sd));
    for (auto [w, d, gw, gd] : std::initializer_list<std::array<double, 4>>{{24, 20, 8, 8},
                                                                            {30, 24, 10, 10},
                                                                            {28, 20, 12, 8},
                                                                            {32, 26, 12, 12},
                                                                            {24, 24, 10, 12},
                                                                            {36, 24, 14, 10}})
        rooms.push_back(UShape(w, d, gw, gd));
    for (auto [w, d, bw, bdp] : std::initializer_list<std::array<double, 4>>{{12, 12, 6, 2},
                                                                             {14, 12, 8, 2},
                                                                             {16, 14, 8, 3},
                                                                             {18, 16, 10, 3},
                                                                             {20, 16, 10, 3},
                                                                             {14, 16, 8, 2},
                                                                             {22, 18, 12, 4},
                                                                             {16, 20, 8, 3}})
        rooms.push_back(Bay(w, d, bw, bdp));
    for (double r : {7.0, 9.0, 11.0, 13.0}) rooms.push_back(Regular(8, r, 0.5));
    // With no turn the hexagons have a corner at either end of the x axis and flat sides at the
    // top and bottom of the plan.
    for (double r : {8.0, 11.0}) rooms.push_back(Regular(6, r, 0.0));
    for (auto [w, d, c] : std::initializer_list<std::array<double, 3>>{
             {14, 14, 4}, {16, 14, 5}, {20, 16, 6}, {18, 18, 6}})
        rooms.push_back(Clipped(w, d, c));
    int n = 1;
    for (const Outline& o : rooms) {
        Preset(app, TOOL_WALL, 102, uint32_t(n++), [&](PresetDesign&) {
            Require(MakeWallObject(o.pts.data(), o.count(), true), "room");
        });
    }
    // Two rooms side by side: the outline and a partition between them.
    for (const std::array<double, 3>& r :
         std::initializer_list<std::array<double, 3>>{{24, 14, 12}, {28, 16, 16}, {20, 20, 10}}) {
        // Width, depth and the distance of the partition from the left side, in feet.
        const double w = r[0], d = r[1], at = r[2];
        Preset(app, TOOL_WALL, 102, uint32_t(n++), [&](PresetDesign&) {
            const Outline o = Rect(w, d);
            Require(MakeWallObject(o.pts.data(), o.count(), true), "room");
            // From the inner face of one side to the other's.
            const float x = Ft(at - w / 2);
            const float face =
                UnitsToPoints(Get(CurrentSettings(), DS_WALL_THICKNESS), CurrentSettings(), 0) / 2;
            // The outline runs along the middle of the walls, so half a wall thickness is added at
            // the side of smaller depth and taken off at the other. Without it the ends of the
            // partition would reach into the outer walls.
            const float pts[6] = {x, 0.0f, o.pts[2] + face, x, 0.0f, o.pts[8] - face};
            ObjectRecord* part = MakeWallObject(pts, 2, false);
            Require(part, "partition");
        });
    }
    // The counter starts at 1 and is raised after each preset, so 61 presets leave it at 62. The
    // check runs after the files are written and is there to catch a table that has gained or lost
    // a row.
    if (n != 62) throw std::runtime_error("the rooms do not count 61");
}

void Roofs(const std::string& app) {
    // The roof style of preset n: 1 and 2 give 1, 3 and 4 give 2, 5 to 8 give
    // 3, 9 to 12 give 4, 13 to 16 give 5, 17 and 18 give 6.
    const int styles[18] = {1, 1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6};
    const double sizes[18][2] = {{24, 16}, {32, 20}, {24, 16}, {36, 24}, {20, 14}, {28, 18},
                                 {36, 22}, {44, 26}, {22, 16}, {30, 20}, {38, 24}, {48, 28},
                                 {24, 18}, {32, 22}, {40, 26}, {48, 30}, {30, 20}, {40, 28}};
    for (int n = 1; n <= 18; ++n) {
        Preset(app, TOOL_ROOF, 1, uint32_t(n), [&](PresetDesign& d) {
            // The style belongs to the settings of the design, which are new for each preset, so
            // it has to be set here before the roof is made.
            SetRoofStyleLow(d.settings(), uint16_t(styles[n - 1]));
            const float w = Ft(sizes[n - 1][0]), h = Ft(sizes[n - 1][1]);
            // Two opposite corners. Each half is rounded by itself, so the corners stay
            // symmetrical about the origin; an odd width of 5 points becomes -3 to 3.
            const float a[3] = {-std::round(w / 2), 0.0f, -std::round(h / 2)};
            const float c[3] = {std::round(w / 2), 0.0f, std::round(h / 2)};
            Require(MakeRoofObject(a, c), "roof");
        });
    }
}

void Stairs(const std::string& app) {
    const PolylineOptions straight = GetPolylineOptions(TOOL_STAIR, 1);
    struct S {
        Outline path;
        // Goes into DS_STAIR_WIDTH as it stands, while the path has already been converted from
        // feet.
        double width;
    };
    // Presets 1 to 3 and 7 are straight flights of differing length or width, 4 and 5 turn one
    // corner, and 6 turns two and comes back beside its start.
    const S flights[7] = {
        {Line({{0, 0}, {0, 10}}), 36},        {Line({{0, 0}, {0, 12}}), 42},
        {Line({{0, 0}, {0, 14}}), 48},        {Line({{0, 0}, {0, 6}, {6, 6}}), 42},
        {Line({{0, 0}, {0, 8}, {8, 8}}), 48}, {Line({{0, 0}, {0, 6}, {6, 6}, {6, 0}}), 42},
        {Line({{0, 0}, {0, 12}}), 60}};
    for (int n = 1; n <= 7; ++n) {
        Preset(app, TOOL_STAIR, 1, uint32_t(n), [&](PresetDesign& d) {
            Set(d.settings(), DS_STAIR_WIDTH, float(flights[n - 1].width));
            const Outline& p = flights[n - 1].path;
            // A stair starts life as an open polyline, which FinishStair then works on. The check
            // has to stand between the two calls so that FinishStair is not handed a null path.
            ObjectRecord* path = MakePolylineObject(p.pts.data(), p.count(), straight, false);
            Require(path, "stair path");
            FinishStair(path, false);
        });
    }
    // End points in feet relative to the start at the origin. The negative x of the third lets it
    // run to the other side.
    const double arcs[3][2] = {{10, 10}, {14, 12}, {-12, 14}};
    for (int n = 1; n <= 3; ++n) {
        Preset(app, TOOL_STAIR, 2, uint32_t(n), [&](PresetDesign&) {
            const float s[3] = {0.0f, 0.0f, 0.0f};
            const float p[3] = {Ft(arcs[n - 1][0]), 0.0f, Ft(arcs[n - 1][1])};
            Require(MakeCurvedStair(s, p, 0), "curved stair");
        });
    }
}

void Railings(const std::string& app) {
    // Open paths: straight runs in 1 to 3 and 7, one corner in 4, three sides of a rectangle in 5
    // and a slanted middle piece in 6.
    const Outline straight[7] = {Line({{0, 0}, {8, 0}}),
                                 Line({{0, 0}, {12, 0}}),
                                 Line({{0, 0}, {16, 0}}),
                                 Line({{0, 0}, {12, 0}, {12, 8}}),
                                 Line({{0, 8}, {0, 0}, {12, 0}, {12, 8}}),
                                 Line({{0, 0}, {8, 0}, {12, 4}, {20, 4}}),
                                 Line({{0, 0}, {24, 0}})};
    for (int n = 1; n <= 7; ++n) {
        Preset(app, TOOL_RAILING, 1, uint32_t(n), [&](PresetDesign&) {
            const Outline& p = straight[n - 1];
            ObjectRecord* path = MakePolylineObject(p.pts.data(), p.count(),
                                                    GetPolylineOptions(TOOL_RAILING, 1), false);
            Require(path, "railing");
            FinishRailing(path, false);
        });
    }
    const Outline curved[3] = {Line({{0, 8}, {6, 1}, {14, 0}}),
                               Line({{0, 0}, {6, 4}, {12, 0}, {18, 4}}),
                               Line({{0, 8}, {2, 2}, {8, 0}, {14, 2}, {16, 8}})};
    for (int n = 1; n <= 3; ++n) {
        Preset(app, TOOL_RAILING, 2, uint32_t(n), [&](PresetDesign&) {
            const Outline& p = curved[n - 1];
            ObjectRecord* path = MakePolylineObject(p.pts.data(), p.count(),
                                                    GetPolylineOptions(TOOL_RAILING, 2), false);
            Require(path, "curved railing");
            // The flag is true for the curved style and false for the straight one, and it has to
            // go with the style number given to GetPolylineOptions above.
            FinishRailing(path, true);
        });
    }
}

void Floors(const std::string& app) {
    // Both styles share these outlines, so preset n has the same shape indoors and outdoors and
    // differs in its material. Two styles of 15 make 30 presets.
    const Outline shapes[15] = {Rect(10, 10),         Rect(12, 12),       Rect(12, 16),
                                Rect(14, 18),         Rect(16, 20),       LShape(16, 16, 6, 6),
                                LShape(20, 16, 8, 6), Rect(8, 10),        Regular(8, 8),
                                Rect(20, 20),         Clipped(14, 14, 4), Bay(14, 12, 8, 2),
                                Regular(6, 9, 0),     Rect(24, 16),       LShape(24, 20, 10, 8)};
    // Interior floors: tiles, woods and carpets; ground covers outside.
    const uint32_t inside[15] = {1450, 1460, 1464, 1500, 1507, 1453, 1469, 1470,
                                 1456, 1508, 1472, 1504, 1466, 1703, 1715};
    const uint32_t outside[15] = {1150, 1151, 1111, 1109, 1100, 1152, 1106, 1116,
                                  1153, 1102, 1107, 1164, 1104, 1158, 1154};
    for (int style = 1; style <= 2; ++style) {
        for (int n = 1; n <= 15; ++n) {
            Preset(app, TOOL_FLOORING, uint16_t(style), uint32_t(n), [&](PresetDesign& d) {
                // Interior flooring lies on an upper floor; on the first floor
                // the tool makes ground covers.
                if (style == 1) d.doc()->workingLayer = d.doc()->firstLayer->next;
                // The texture is not an argument of FinishFlooring, so it is set before the floor
                // is made.
                gFlooringTexture = style == 1 ? inside[n - 1] : outside[n - 1];
                const Outline& o = shapes[n - 1];
                ObjectRecord* area = MakePolylineObject(o.pts.data(), o.count(),
                                                        GetPolylineOptions(TOOL_FLOORING), true);
                Require(area, "floor");
                FinishFlooring(area);
            });
        }
    }
    // Leaves a fixed texture behind instead of the last one of the table. It is a constant, not
    // the value found on entry.
    gFlooringTexture = 1115;
}

void Paths(const std::string& app) {
    const Outline shapes[10] = {Line({{0, 0}, {0, 20}}),
                                Line({{0, 0}, {0, 30}}),
                                Line({{0, 0}, {4, 10}, {0, 20}}),
                                Line({{0, 0}, {6, 8}, {0, 16}, {6, 24}}),
                                Line({{0, 0}, {0, 12}, {12, 12}}),
                                Line({{0, 0}, {10, 4}, {20, 0}}),
                                Line({{0, 0}, {2, 14}, {14, 18}, {24, 16}}),
                                Line({{0, 0}, {0, 10}, {10, 14}, {20, 14}}),
                                Line({{0, 0}, {8, 2}, {12, 10}, {8, 18}, {0, 20}}),
                                Line({{0, 0}, {16, 0}})};
    const uint32_t materials[5] = {1103, 955, 1203, 1106, 1115};
    // The ten outlines are used twice: 1 to 10 as walks of width 36, 11 to 20 as driveways of
    // width 120.
    for (int n = 1; n <= 20; ++n) {
        Preset(app, TOOL_PATHWAY, 1, uint32_t(n), [&](PresetDesign&) {
            const bool drive = n > 10;
            gPathwayWidth = drive ? 120.0f : 36.0f;
            // Five materials go evenly into ten outlines, so a driveway has the outline and the
            // material of the walk ten numbers before it: 3 and 13 both take outline 2 and
            // material 2, counted from 0.
            gPathwayTexture = materials[(n - 1) % 5];
            // A copy, since a driveway stretches its points and the table must keep its own.
            Outline o = shapes[(n - 1) % 10];
            if (drive) {  // driveways are longer
                // Scaling about the origin keeps the centred path centred; the straight run of 20
                // feet becomes 32. The y values are 0 and stay so.
                for (size_t i = 0; i < o.pts.size(); ++i) o.pts[i] *= 1.6f;
            }
            ObjectRecord* path = MakePolylineObject(o.pts.data(), o.count(),
                                                    GetPolylineOptions(TOOL_PATHWAY), false);
            Require(path, "pathway");
            FinishPathway(path);
        });
    }
    gPathwayWidth = 36.0f;
    gPathwayTexture = 1203;
}

// A press and release of a one-drag tool at the model points a and c.
void Drag(const float a[3], const float c[3], uint16_t modifiers,
          const std::function<void(float, float, float)>& release) {
    // The release handler is run without a press or a move before it, so the points that those
    // would have left behind are filled in here. The modifiers must be set before the call as
    // well, and they are cleared afterwards so that the next drag starts without them.
    for (int i = 0; i < 3; ++i) gAnchorPoint[i] = a[i], gReleasePoint[i] = c[i];
    gToolModifiers = modifiers;
    release(c[0], c[1], c[2]);
    gToolModifiers = 0;
}

void Fills(const std::string& app) {
    const uint32_t materials[5] = {1115, 1111, 1109, 1116, 1113};
    const double sizes[5][2] = {{10, 10}, {14, 9}, {12, 12}, {16, 10}, {18, 12}};
    for (int n = 1; n <= 5; ++n) {
        Preset(app, TOOL_FILL_REGION, 1, uint32_t(n), [&](PresetDesign&) {
            gFillTexture = materials[n - 1];
            const float a[3] = {0, 0, 0}, c[3] = {Ft(sizes[n - 1][0]), 0, Ft(sizes[n - 1][1])};
            ObjectRecord* oval = nullptr;
            // Shift is given where the two sides differ, here presets 2, 4 and 5. The ovals of
            // CadShapes follow the same pairing: none for 10 by 10, Shift for 14 by 8.
            Drag(a, c, sizes[n - 1][0] == sizes[n - 1][1] ? 0 : TOOLMOD_SHIFT,
                 [&](float x, float y, float z) {
                     oval = TrackCadOvalTool(0, 0, x, y, z, TOOL_PHASE_UP);
                 });
            Require(oval, "fill region");
            // The region is made as a CAD oval first and then turned over to the fill tool, which
            // finds its material in gFillTexture.
            FinishFillRegion(oval);
        });
    }
    gFillTexture = 1115;
}

void Edgings(const std::string& app) {
    const Outline shapes[5] = {Line({{0, 0}, {6, -3}, {12, 0}}),
                               Line({{0, 0}, {5, 4}, {10, 0}, {15, 4}}),
                               Line({{0, 8}, {2, 1}, {9, 0}, {16, 1}, {18, 8}}),
                               Line({{0, 0}, {0, 10}, {6, 14}, {14, 12}}), Line({{0, 0}, {20, 0}})};
    const uint32_t textures[5] = {1502, 1514, 0, 1502, 1514};
    for (int n = 1; n <= 5; ++n) {
        Preset(app, TOOL_EDGING, 1, uint32_t(n), [&](PresetDesign&) {
            // Outline and texture are paired by position, so the two tables must keep the same
            // length.
            gEdgingTexture = textures[n - 1];
            const Outline& o = shapes[n - 1];
            ObjectRecord* e =
                MakePolylineObject(o.pts.data(), o.count(), GetPolylineOptions(TOOL_EDGING), false);
            Require(e, "edging");
            FinishEdging(e);
        });
    }
    gEdgingTexture = 1502;
}

void Fences(const std::string& app) {
    // All of these are open runs, even those that nearly close: preset 6 stops 4 feet short of its
    // start and preset 12 stops 8 feet short, which leaves an opening.
    const Outline shapes[13] = {Line({{0, 0}, {16, 0}}),
                                Line({{0, 0}, {24, 0}}),
                                Line({{0, 0}, {32, 0}}),
                                Line({{0, 0}, {16, 0}, {16, 12}}),
                                Line({{0, 16}, {0, 0}, {24, 0}, {24, 16}}),
                                Line({{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 4}}),
                                Line({{0, 0}, {12, 0}, {20, 6}, {32, 6}}),
                                Line({{0, 0}, {30, 0}, {30, 20}}),
                                Line({{0, 20}, {0, 0}, {40, 0}, {40, 20}}),
                                Line({{0, 0}, {8, 0}}),
                                Line({{0, 0}, {12, 0}, {12, 12}, {24, 12}}),
                                Line({{0, 0}, {24, 0}, {24, 24}, {0, 24}, {0, 8}}),
                                Line({{0, 0}, {40, 0}})};
    const uint16_t styles[4] = {703, 700, 701, 702};
    const uint32_t textures[4] = {1512, 0, 1502, 1514};
    for (int n = 1; n <= 13; ++n) {
        Preset(app, TOOL_FENCE, 1, uint32_t(n), [&](PresetDesign& d) {
            // Style and texture step through their tables together, so they form four fixed pairs.
            // Presets 1, 5, 9 and 13 share the first pair, 703 with 1512.
            const int k = (n - 1) % 4;
            // The style goes into the settings, which end with the design; the texture goes into a
            // global that outlives it and is therefore put right after the loop.
            Set(d.settings(), DS_FENCE_STYLE, styles[k]);
            gFenceTexture = textures[k];
            const Outline& o = shapes[n - 1];
            ObjectRecord* f =
                MakePolylineObject(o.pts.data(), o.count(), GetPolylineOptions(TOOL_FENCE), false);
            Require(f, "fence");
            FinishFence(f);
        });
    }
    gFenceTexture = 1512;
}

void Topos(const std::string& app) {
    const Outline shapes[6] = {Regular(6, 6),
                               Regular(8, 9),
                               Line({{0, 0}, {12, -2}, {18, 4}, {10, 8}, {0, 6}}),
                               Line({{0, 0}, {24, 0}, {24, 5}, {0, 5}}),
                               Line({{0, 0}, {8, -4}, {20, 0}, {20, 6}, {0, 6}}),
                               Regular(7, 12)};
    // Passed to gTopographyHeight unchanged, unlike the outlines, which are converted from feet.
    const float heights[6] = {24, 36, 30, 18, 24, 48};
    for (int n = 1; n <= 6; ++n) {
        Preset(app, TOOL_TOPOGRAPHY, 1, uint32_t(n), [&](PresetDesign&) {
            gTopographyHeight = heights[n - 1];
            const Outline& o = shapes[n - 1];
            // The last argument closes the outline, so the shapes written with Line above need no
            // repeated first point.
            ObjectRecord* t = MakePolylineObject(o.pts.data(), o.count(),
                                                 GetPolylineOptions(TOOL_TOPOGRAPHY), true);
            Require(t, "topography");
            FinishTopography(t);
        });
    }
    gTopographyHeight = 24.0f;
}

void CadShapes(const std::string& app) {
    // Entry n - 1 must agree with the case for n in the switch below; the two are kept in step by
    // hand.
    const uint16_t subTools[25] = {
        TOOL_CAD_RECTANGLE,  TOOL_CAD_RECTANGLE,  TOOL_CAD_OVAL,       TOOL_CAD_OVAL,
        TOOL_CAD_LINE,       TOOL_CAD_LINE,       TOOL_CAD_LINE,       TOOL_CAD_LINE,
        TOOL_CAD_POLYGON,    TOOL_CAD_POLYGON,    TOOL_CAD_POLYGON,    TOOL_CAD_POLYGON,
        TOOL_CAD_ARC,        TOOL_CAD_ARC,        TOOL_CAD_ARC,        TOOL_CAD_ARC,
        TOOL_CAD_CENTER_ARC, TOOL_CAD_CENTER_ARC, TOOL_CAD_CENTER_ARC, TOOL_CAD_CENTER_ARC,
        TOOL_CAD_MULTIGON,   TOOL_CAD_SPLINE,     TOOL_CAD_SPLINE,     TOOL_CAD_SPLINE,
        TOOL_CAD_SPLINE};
    // Here the value found on entry is kept and put back, not a constant.
    const uint16_t saved = gCadSubTool;
    for (int n = 1; n <= 25; ++n) {
        Preset(app, TOOL_CAD, 1, uint32_t(n), [&](PresetDesign&) {
            gCadSubTool = subTools[n - 1];
            const float o[3] = {0, 0, 0};
            auto at = [](double x, double z) { return std::array<float, 3>{Ft(x), 0, Ft(z)}; };
            ObjectRecord* made = nullptr;
            // Several of the tracking tools are called without using a result, so their object is
            // picked up from gLastCreatedObject. The oval tool and the two Make functions return
            // theirs.
            auto last = [&] { made = gLastCreatedObject; };
            // Cleared for each preset; otherwise a tool that made nothing would leave the object
            // of an earlier design here, and Require would let it pass.
            gLastCreatedObject = nullptr;
            switch (n) {
                case 1:
                case 2: {
                    const auto c = n == 1 ? at(12, 8) : at(10, 10);
                    Drag(o, c.data(), 0, [&](float x, float y, float z) {
                        TrackCadRectangleTool(0, 0, x, y, z, TOOL_PHASE_UP);
                    });
                    last();
                    break;
                }
                case 3:
                case 4: {
                    const auto c = n == 3 ? at(10, 10) : at(14, 8);
                    Drag(o, c.data(), n == 4 ? TOOLMOD_SHIFT : 0, [&](float x, float y, float z) {
                        made = TrackCadOvalTool(0, 0, x, y, z, TOOL_PHASE_UP);
                    });
                    break;
                }
                case 5:
                case 6:
                case 7:
                case 8: {
                    const std::array<float, 3> ends[4] = {at(12, 0), at(0, 12), at(10, 10),
                                                          at(12, -6)};
                    Drag(o, ends[n - 5].data(), 0, [&](float x, float y, float z) {
                        TrackCadLineTool(0, 0, x, y, z, TOOL_PHASE_UP);
                    });
                    last();
                    break;
                }
                case 9:
                case 10:
                case 11:
                case 12:
                case 22:
                case 23:
                case 24:
                case 25: {
                    const Outline figures[8] = {
                        Line({{0, 10}, {6, 0}, {12, 10}}),
                        Line({{0, 4}, {6, 0}, {12, 4}, {10, 11}, {2, 11}}),
                        Line({{0, 8}, {4, 0}, {8, 8}, {12, 0}, {16, 8}}),
                        Regular(10, 6),
                        Line({{0, 6}, {4, 0}, {8, 6}, {12, 0}, {16, 6}}),
                        Line({{0, 10}, {4, 2}, {10, 8}, {14, 0}}),
                        Line({{0, 4}, {6, 0}, {12, 3}, {10, 10}, {3, 9}}),
                        Line({{0, 0}, {10, 2}, {12, 10}, {4, 12}, {6, 5}, {16, 6}})};
                    // Eight figures serve two separate runs of numbers: 9 to 12 give 0 to 3, and
                    // 22 to 25 give 4 to 7.
                    const int k = n <= 12 ? n - 9 : n - 18;
                    // The closed figures are the pentagon (10), the star (12) and the second
                    // closed outline (24); the others stay open lines.
                    const bool closed = k == 1 || k == 3 || k == 6;
                    Outline f = figures[k];
                    if (k == 3) {  // a star: every other point of the ten drawn inwards
                        // A step of 6 floats is two points, so corners 0, 2, 4, 6 and 8 are pulled
                        // in from 6 feet to 2.7 and the five between them become the tips. This
                        // works because Regular centres the figure on the origin.
                        for (size_t i = 0; i < f.pts.size(); i += 6)
                            f.pts[i] *= 0.45f, f.pts[i + 2] *= 0.45f;
                    }
                    made = MakeCadFigure(f.pts.data(), f.count(), closed);
                    break;
                }
                case 13:
                case 14:
                case 15:
                case 16: {
                    const std::array<float, 3> ends[4] = {at(12, 12), at(-12, 12), at(12, -12),
                                                          at(-10, -14)};
                    Drag(o, ends[n - 13].data(), 0, [&](float x, float y, float z) {
                        TrackCadArcTool(0, 0, x, y, z, TOOL_PHASE_UP, TOOL_CAD_ARC);
                    });
                    last();
                    break;
                }
                case 17:
                case 18:
                case 19:
                case 20: {
                    const float sweeps[4][2] = {{0, 180}, {90, 90}, {0, 270}, {30, 120}};
                    const auto c = at(8, 0);
                    // MakeCadCenterArc is given a radius and two angles but no centre, so the
                    // anchor and release points are set by hand as Drag would do. The release
                    // point lies 8 feet from the anchor, matching the radius.
                    for (int i = 0; i < 3; ++i) gAnchorPoint[i] = o[i], gReleasePoint[i] = c[i];
                    made = MakeCadCenterArc(Ft(8), sweeps[n - 17][0], sweeps[n - 17][1]);
                    break;
                }
                case 21: {
                    const auto c = at(8, 0);
                    Drag(o, c.data(), 0, [&](float x, float y, float z) {
                        TrackCadMultigonTool(0, 0, x, y, z, TOOL_PHASE_UP);
                    });
                    last();
                    break;
                }
            }
            // One check serves all the cases: a case that sets nothing leaves the pointer null and
            // ends here.
            Require(made, "CAD shape");
        });
    }
    gCadSubTool = saved;
}

void Decks(const std::string& app) {
    const Outline shapes[7] = {Rect(12, 12),         Rect(16, 12),  Rect(20, 14),
                               LShape(20, 18, 8, 8), Regular(8, 8), Clipped(18, 14, 5),
                               Rect(24, 16)};
    for (int n = 1; n <= 7; ++n) {
        Preset(app, TOOL_DECK, 1, uint32_t(n), [&](PresetDesign& d) {
            Set(d.settings(), DS_DECK_HANDRAIL, 1);
            const Outline& o = shapes[n - 1];
            ObjectRecord* deck =
                MakePolylineObject(o.pts.data(), o.count(), GetPolylineOptions(TOOL_DECK), true);
            Require(deck, "deck");
            FinishDeck(deck);
            // Steps down from the side that faces the viewer (the longest
            // side on the bottom of the plan).
            VertexRecord* best = nullptr;
            float bestDepth = -1e9f;
            for (VertexRecord* v = deck->firstVertex; v; v = v->next) {
                // The last vertex has no next one, so its side runs back to the first.
                VertexRecord* w = v->next ? v->next : deck->firstVertex;
                const float depth = (v->position[2] + w->position[2]) / 2;
                // A side counts when it spans more than 4 feet across the plan, which rules out
                // the upright sides and short ones. Among the rest the one whose middle lies
                // deepest wins, whatever its length. In Clipped(18, 14, 5) the slanted side has
                // its middle at 11.5 and the bottom side at 14, so the steps go to the bottom. At
                // equal depth the first side found is kept.
                if (std::fabs(v->position[0] - w->position[0]) > Ft(4) && depth > bestDepth)
                    best = v, bestDepth = depth;
            }
            if (best) {
                AddDeckSideSteps(deck, best, best->next ? best->next : deck->firstVertex);
                // FinishDeck ran before the steps were added, so the deck has to be built again
                // with them.
                RebuildDeck(deck);
            }
        });
    }
}

// ---- Door, window and gate previews ---------------------------------------------

// Pixel-exact drawing on a tile.
struct TilePainter {
    // Later shapes paint over earlier ones, so each preview is laid down from the back to the
    // front.
    Picture pic{kTile, kTile, Hex(0xEDE6D6)};
    // Edges are rounded to whole pixels and the right and bottom ones are left out: 3.4 to 4.6
    // fills columns 3 and 4. Parts outside the tile are cut off. An area that rounds to nothing,
    // such as 3.1 to 3.4, leaves no trace, which is why the callers hold thin parts to at least
    // one pixel.
    void Box(double x0, double y0, double x1, double y1, Rgb c) {
        for (int y = std::max(0, int(std::lround(y0))); y < std::min(kTile, int(std::lround(y1)));
             ++y)
            for (int x = std::max(0, int(std::lround(x0)));
                 x < std::min(kTile, int(std::lround(x1))); ++x)
                pic.at(x, y) = c;
    }
    // The border grows inwards from the given rectangle, so its outer size does not depend on w.
    void Frame(double x0, double y0, double x1, double y1, double w, Rgb c) {
        Box(x0, y0, x1, y0 + w, c);
        Box(x0, y1 - w, x1, y1, c);
        Box(x0, y0, x0 + w, y1, c);
        Box(x1 - w, y0, x1, y1, c);
    }
};

const Rgb kStainTrim = {176, 124, 30}, kPaintTrim = {192, 192, 192};
const Rgb kGlass = Hex(0xA8D0E8), kFloor = Hex(0x8A7A64);

// The door of width w (inches) at scale px per inch, standing on the floor line.
Picture DoorPreview(int style, double width, double height, double scale) {
    TilePainter t;
    // Odd styles are stained and even ones painted, so styles 1 to 8 form pairs that differ in
    // finish; 9 stands alone.
    const bool stain = style == 1 || style == 3 || style == 5 || style == 7 || style == 9;
    const Rgb trim = stain ? kStainTrim : kPaintTrim;
    const Rgb leaf = stain ? Hex(0xA8743A) : Hex(0xF2F2EE);
    // The floor line is at row 48, which leaves three rows of floor below it; the door is measured
    // upwards from there.
    const double floor = 48, w = width * scale, h = height * scale;
    const double x0 = (kTile - w) / 2, x1 = x0 + w, y0 = floor - h;
    t.Box(0, floor, kTile, kTile, kFloor);
    const double tw = std::max(1.0, 3.0 * scale);
    // The trim is a solid block that the door then covers, so a border remains at the top and
    // sides. It ends at the floor, so there is none below.
    t.Box(x0 - tw, y0 - tw, x1 + tw, floor, trim);
    if (style <= 2) {  // a cased opening: the room beyond
        t.Box(x0, y0, x1, floor, Hex(0x6E6458));
        t.Box(x0, floor - 2, x1, floor, Hex(0x5A5046));
    } else if (style <= 6) {  // hinged doors: panels, a knob; outside doors a light
        t.Box(x0, y0, x1, floor, leaf);
        const Rgb line = Shade(leaf, 0.78);
        const double m = std::max(1.0, w * 0.16);
        if (style >= 5) {
            t.Box(x0 + m, y0 + m, x1 - m, y0 + h * 0.4, kGlass);
            t.Frame(x0 + m, y0 + h * 0.5, x1 - m, floor - m, 1, line);
        } else {
            t.Frame(x0 + m, y0 + m, x1 - m, y0 + h * 0.45, 1, line);
            t.Frame(x0 + m, y0 + h * 0.52, x1 - m, floor - m, 1, line);
        }
        // The knob sits a fifth of the width in from the right edge. The lower limits of 2 and 1
        // pixels keep it on the leaf when the door is narrow: at 18 pixels wide it covers 3.6 to
        // 2.6 pixels from the edge.
        t.Box(x1 - std::max(2.0, w * 0.2), y0 + h * 0.5, x1 - std::max(1.0, w * 0.2) + 1,
              y0 + h * 0.5 + 2, Hex(0xD8B040));
    } else if (style <= 8) {  // sliding glass doors: two framed panes
        const Rgb frame = style == 7 ? leaf : Hex(0xD0D0D0);
        t.Box(x0, y0, x1, floor, frame);
        // The bar between the panes is f wide and centred on the middle. The second pane is
        // slightly darker so that the two can be told apart.
        const double f = std::max(1.0, w * 0.05), mid = (x0 + x1) / 2;
        t.Box(x0 + f, y0 + f, mid - f / 2, floor - f, kGlass);
        t.Box(mid + f / 2, y0 + f, x1 - f, floor - f, Shade(kGlass, 0.92));
    } else {  // garage doors: raised panel sections
        t.Box(x0, y0, x1, floor, Hex(0xF0EEE8));
        const int sections = 4;
        for (int i = 1; i < sections; ++i)
            t.Box(x0, y0 + h * i / sections, x1, y0 + h * i / sections + 1, Hex(0xB8B4AC));
        // One column for every 24 inches, and at least two: 216 inches gives 9 and 96 gives 4. The
        // loops start at 1 because the outer edges already have the trim.
        const int cols = std::max(2, int(width / 24));
        for (int i = 1; i < cols; ++i)
            t.Box(x0 + w * i / cols, y0, x0 + w * i / cols + 1, floor, Hex(0xD0CCC4));
    }
    return t.pic;
}

Picture WindowPreview(int style, double width, double height, double scale) {
    TilePainter t;
    const bool wood = style == 1 || style == 3;
    const Rgb trim = wood ? kStainTrim : kPaintTrim;
    const Rgb sash = wood ? Hex(0xA8743A) : Hex(0xF4F4F2);
    const double w = width * scale, h = height * scale;
    // Position and size are rounded before anything is drawn, so that the sash, glass and bars
    // share the same whole-pixel edges and the border is even all round.
    const double x0 = std::round((kTile - w) / 2), y0 = std::round((kTile - h) / 2);
    const double x1 = x0 + std::round(w), y1 = y0 + std::round(h);
    const double tw = std::max(1.0, 3.0 * scale);
    // One more pixel below than above gives the window a sill.
    t.Box(x0 - tw, y0 - tw, x1 + tw, y1 + tw + 1, trim);
    t.Box(x0, y0, x1, y1, sash);
    const double f = std::max(1.0, std::round(w * 0.06));
    t.Box(x0 + f, y0 + f, x1 - f, y1 - f, kGlass);
    if (style <= 2) {  // double hung: the meeting rail across the middle
        const double m = std::round((y0 + y1) / 2);
        t.Box(x0, m - 1, x1, m + 1, sash);
    } else {  // casements: a three by three grille
        // Two bars each way, at a third and two thirds, make the nine panes. They are drawn after
        // the glass so that they lie on top of it.
        for (int i = 1; i < 3; ++i) {
            t.Box(x0 + w * i / 3, y0, x0 + w * i / 3 + 1, y1, sash);
            t.Box(x0, y0 + h * i / 3, x1, y0 + h * i / 3 + 1, sash);
        }
    }
    t.Box(x0 + f + 1, y0 + f + 1, x0 + f + 3, y0 + f + 2, Hex(0xE8F4FC));  // a glint
    return t.pic;
}

Picture GatePreview(double width, double scale) {
    TilePainter t;
    // Replaces the plain ground of the tile with a sky colour; the grass then covers row 44 and
    // below.
    t.pic = Picture(kTile, kTile, Hex(0xDCEAF4));
    t.Box(0, 44, kTile, kTile, Hex(0x6E9A4A));
    const double w = width * scale, h = 42 * scale, base = 44;
    const double x0 = (kTile - w) / 2, x1 = x0 + w;
    const Rgb picket = Hex(0xF2F0E8), shadow = Hex(0xB8B4A8), frame = Hex(0xA8743A);
    for (double x = 0; x < kTile; x += 4) {  // the fence on both sides
        // Leaves out pickets that would touch the gate or its posts, which are two pixels wide on
        // either side.
        if (x + 2 > x0 - 2 && x < x1 + 2) continue;
        t.Box(x, base - h * 0.85, x + 2, base, picket);
    }
    t.Box(0, base - h * 0.65, x0 - 2, base - h * 0.65 + 1, shadow);
    t.Box(x1 + 2, base - h * 0.65, kTile, base - h * 0.65 + 1, shadow);
    t.Box(x0 - 2, base - h, x0, base, frame);  // the posts
    t.Box(x1, base - h, x1 + 2, base, frame);
    const Rgb board = Hex(0xC89A5E);
    // Boards of two pixels at a step of three leave a gap of one, through which the sky shows.
    for (double x = x0 + 1; x < x1 - 1; x += 3) t.Box(x, base - h * 0.9, x + 2, base - 1, board);
    t.Box(x0, base - h * 0.75, x1, base - h * 0.75 + 1, frame);
    t.Box(x0, base - h * 0.25, x1, base - h * 0.25 + 1, frame);
    // Drawn as 40 single dots from the lower rail on the left to the upper rail on the right. The
    // widest gate is 38 pixels, so neighbouring dots are less than a pixel apart and the line has
    // no breaks.
    for (int i = 0; i < 40; ++i) {  // the brace
        const double s = i / 39.0;
        t.Box(x0 + s * w, base - h * 0.25 - s * h * 0.5, x0 + s * w + 1,
              base - h * 0.25 - s * h * 0.5 + 1, frame);
    }
    return t.pic;
}

void OpeningPreviews(const std::string& app) {
    // The widths of the door presets by style (inches; the height is 80, and
    // 84 for garage doors), drawn at one scale for the style.
    const std::vector<int> doors[9] = {{96, 84, 72, 60, 48, 36, 32, 30, 28, 24},
                                       {96, 84, 72, 60, 48, 36, 32, 30, 28, 24},
                                       {36, 32, 30, 28, 24, 20, 18, 12},
                                       {36, 32, 30, 28, 24, 20, 18, 12},
                                       {42, 36, 32, 30},
                                       {42, 36, 32, 30},
                                       {72, 66, 60},
                                       {72, 66, 60},
                                       {216, 192, 180, 144, 120, 108, 96}};
    for (int style = 1; style <= 9; ++style) {
        const std::vector<int>& widths = doors[style - 1];
        const double height = style == 9 ? 84 : 80;
        // The first width must be the largest of its list, since it sets the scale for the whole
        // style; the doors then keep their true proportions to one another. For style 1 the width
        // decides, 44 / 96 = 0.458 against 40 / 80 = 0.5; for style 3 the height does, with 0.5.
        const double scale = std::min(44.0 / widths.front(), 40.0 / height);
        for (size_t i = 0; i < widths.size(); ++i)
            WriteFile(PresetFile(app, TOOL_DOOR, uint16_t(style), uint32_t(i + 1), true),
                      EncodeBmp(DoorPreview(style, widths[i], height, scale)));
    }
    // Windows: n = 1 to 25 from 72 by 72 down to 24 by 24 inches.
    for (int style = 1; style <= 4; ++style) {
        for (int n = 1; n <= 25; ++n) {
            // The width shrinks along a row of five and the height from row to row, 12 inches at a
            // time. For n = 8, c is 2 and r is 1, which gives 48 by 60.
            const int c = (n - 1) % 5, r = (n - 1) / 5;
            WriteFile(PresetFile(app, TOOL_WINDOW, uint16_t(style), uint32_t(n), true),
                      EncodeBmp(WindowPreview(style, 72 - 12 * c, 72 - 12 * r, 40.0 / 72.0)));
        }
    }
    // Six gates from 36 to 96 inches wide, all at the scale that makes the widest one 38 pixels,
    // so that its posts and some fence still fit beside it.
    for (int n = 1; n <= 6; ++n)
        WriteFile(PresetFile(app, TOOL_GATE, 1, uint32_t(n), true),
                  EncodeBmp(GatePreview(36 + 12 * (n - 1), 38.0 / 96.0)));
}

}  // namespace

// The first twelve calls build designs and write a template and a preview for each; the last one
// paints previews and writes no templates. Files go below app + "/TEXTURES/", and an exception
// from any call passes straight through to the caller.
void WritePresets(const std::string& app) {
    Rooms(app);
    Roofs(app);
    Stairs(app);
    Railings(app);
    Floors(app);
    Paths(app);
    Fills(app);
    Edgings(app);
    Fences(app);
    Topos(app);
    CadShapes(app);
    Decks(app);
    OpeningPreviews(app);
}

}  // namespace cat
