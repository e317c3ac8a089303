// The paint render's entries for the scene's faces and the drawing of the
// faces in batches (face_batches.h).
#include "view3d/face_batches.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "model/document.h"
#include "model/settings.h"
#include "view3d/view3d.h"
#include "view3d/view3d_internal.h"

namespace {

constexpr uint32_t kNoEntry = UINT32_MAX;
constexpr RGB16 kWhite{65535, 65535, 65535};
constexpr PixelBox kAnywhere{INT16_MIN, INT16_MIN, INT16_MAX, INT16_MAX};

std::vector<FaceEntry> gEntries;
uint32_t gLive = 0;  // entries that hold a face

// What every face's colours come from besides the face: when any of it
// changes, every face is shaded again.
struct Look {
    bool wireFrame = false;
    float gradient = 0.0f;
    float brightness = 0.0f;
    float light[3] = {};
    bool operator==(const Look&) const = default;
};
Look gLook;
uint32_t gLookSerial = 0;

// The matrices and viewport the faces' boxes are for.
struct View {
    double m[16] = {};
    GLint viewport[4] = {};
    bool operator==(const View&) const = default;
};
View gView, gShadowView;
uint32_t gViewSerial = 0, gShadowViewSerial = 0;

// Vertices gathered for one draw: x, y, z, then red, green, blue, then the
// texture's s and t when the run has a texture; x, y, z alone in the shadow
// run.
std::vector<float> gVertices;
constexpr size_t kMostVertices = 3 * 21845;  // a draw of at most this many

// glColor3ub's bytes as the colours OpenGL takes them.
float gByteColor[256];

// The entries (no billboards) of the cut-out pass and of the floor pass, in
// the entries' order; some may be of faces gone.
std::vector<uint32_t> gPassEntries[2];

void FilePassEntry(uint32_t at) {
    const uint8_t flags = gEntries[at].flags;
    if (flags & FACE_ENTRY_BILLBOARD) return;
    if (flags & FACE_ENTRY_CUTOUT) gPassEntries[0].push_back(at);
    if (flags & FACE_ENTRY_FLOOR) gPassEntries[1].push_back(at);
}

void ClearPassEntries() {
    gPassEntries[0].clear();
    gPassEntries[1].clear();
}

// The entries of billboards and of curved pieces, in the entries' order;
// some may be of faces gone.
std::vector<uint32_t> gBillboards, gCurved;
// The entries that came since the last picture drawn to its end began (some
// perhaps of faces gone): a part's paint draws where they are and visits
// them (a face's texture is loaded when it is first walked).
std::vector<uint32_t> gFresh;

void FileKindEntry(uint32_t at) {
    const uint8_t flags = gEntries[at].flags;
    if (flags & FACE_ENTRY_BILLBOARD) gBillboards.push_back(at);
    if (flags & FACE_ENTRY_CURVED) gCurved.push_back(at);
}

// The faces shaded with a colour they take from the design (untextured, no
// billboards): where that colour is and the value it had when last looked
// at. A paint reads these to find the faces whose colour changed; faces
// never shaded showed nothing, and textured ones show white whatever it is.
struct ColorWatch {
    const RGB16* at;
    RGB16 last;
    uint32_t entry;
};
std::vector<ColorWatch> gWatches;

void Watch(uint32_t at) {
    FaceEntry& e = gEntries[at];
    if (e.watchSlot != kNoEntry || !e.colorSource || e.texture || (e.flags & FACE_ENTRY_BILLBOARD))
        return;
    e.watchSlot = uint32_t(gWatches.size());
    gWatches.push_back({e.colorSource, *e.colorSource, at});
}

void Unwatch(FaceEntry& e) {
    const uint32_t slot = e.watchSlot;
    if (slot == kNoEntry) return;
    e.watchSlot = kNoEntry;
    if (slot + 1 != gWatches.size()) {
        gWatches[slot] = gWatches.back();
        gEntries[gWatches[slot].entry].watchSlot = slot;
    }
    gWatches.pop_back();
}

// What the whole picture shows besides the faces.
struct Backdrop {
    const DesignSettings* settings = nullptr;
    uint32_t skyTexture = 0;
    RGB16 sky{};
    uint16_t groundTexture = 0;
    RGB16 ground{};
    float gradient = 0.0f;
    float lot[4] = {};
    float skyU[4] = {};
    float light[3] = {};
    float shadowAlpha = 0.0f;
    uint8_t shadows = 0;
    uint8_t topography = 0;
    int32_t rows = 0, columns = 0;
    uint64_t grid = 0;
    uint32_t textures = 0;
    bool operator==(const Backdrop&) const = default;
};

// A spatial index of the entries' boxes in the view (0) and of their shadow
// boxes (1): a grid of cells over the viewport, each listing the entries
// (some perhaps gone or moved off) whose box meets it. It is for one view; a
// new one is made when the view changes, and entries that come are filed in
// it when the picture they came in is drawn to its end.
struct Grid {
    uint32_t generation = 0;  // entries filed in it carry it; 0: none made
    uint32_t viewSerial = 0;
    int width = 0, height = 0, columns = 0, rows = 0;
    std::vector<std::vector<uint32_t>> cells;
};
constexpr int kCell = 16;  // pixels a side
Grid gGrids[2];
uint32_t gGridGenerations = 0;
// Each entry's mark of the last part's walk that took it, so that it is
// taken once.
std::vector<uint32_t> gWalkMarks;
uint32_t gWalkMark = 0;
std::vector<uint32_t> gPartWalk[2];

void ForgetGrids() {
    gGrids[0].generation = gGrids[1].generation = 0;
}

// The last picture drawn to its end, when it is still in the back buffer.
struct Kept {
    bool valid = false;
    uint32_t frame = 0;
    uint32_t viewSerial = 0, shadowViewSerial = 0;
    uint32_t lookSerial = 0;
    bool shadows = false;
    Backdrop backdrop;
};
Kept gKept;
bool gKeepsBackBuffer = false;
// The swap hint, and the part of the view the next swap copies (when one is
// to be hinted: the part the paint drew).
PFNGLADDSWAPHINTRECTWINPROC gSwapHint = nullptr;
bool gHintPending = false;
PixelBox gHintBox{};
uint32_t gTextureLoads = 0;
uint32_t gFrames = 0;
// The paint being drawn: its picture's number (0: no paint), its backdrop,
// and the part of the view it draws when it draws only what changed.
uint32_t gPaintFrame = 0;
bool gPaintBatched = false;  // the paint's faces were walked as entries
Backdrop gPaintBackdrop;
bool gPartial = false;
PixelBox gPartialBox{};
// What faces gone since the kept picture covered there.
PixelBox gGoneBox{0, 0, -1, -1};

FaceEntry NewEntry(FaceRecord* face) {
    FaceEntry e{};
    e.face = face;
    e.born = gFrames;
    e.watchSlot = kNoEntry;
    e.owner = face->faceOwner;
    const bool cap = face->faceKind == FACE_CAP;
    if (cap && face->capColorSource)
        e.colorSource = face->capColorSource;
    else if (face->sideColorSource)
        e.colorSource = face->sideColorSource;
    e.own = cap ? face->capColor : face->sideColor;
    e.texture = cap ? face->capTexture : face->sideTexture;
    if (face->faceKind == FACE_BILLBOARD) e.flags |= FACE_ENTRY_BILLBOARD;
    if (face->faceKind == FACE_CURVED_SIDE) e.flags |= FACE_ENTRY_CURVED;
    switch (face->objectKind) {
        case OBJ_FLOOR_CUTOUT: e.flags |= FACE_ENTRY_CUTOUT; break;
        case OBJ_FLOORING:
        case OBJ_ROOM_FLOOR:
        case OBJ_CEILING:
        case OBJ_FLOOR_UNDERSIDE: e.flags |= FACE_ENTRY_FLOOR; break;
        default: break;
    }
    if (CastsShadow(face)) e.flags |= FACE_ENTRY_SHADOW;
    if (GradientKind(face) == 42) e.flags |= FACE_ENTRY_STEP;
    return e;
}

void DropColors(FaceEntry& e) {
    std::free(e.colors);
    e.colors = nullptr;
}

// The entries made again from the scene list.
void Rebuild() {
    FaceEntriesCleared();
    for (FaceRecord* f = gSceneFaces; f; f = f->next) FaceEntryAppended(f);
}

// The entries of faces gone are dropped once they are as many as the rest.
void Compact() {
    std::vector<uint32_t> moved(gEntries.size(), kNoEntry);
    size_t to = 0;
    for (size_t from = 0; from < gEntries.size(); ++from) {
        FaceEntry& e = gEntries[from];
        if (!e.face) continue;
        *FaceEntrySlot(e.face) = uint32_t(to);
        moved[from] = uint32_t(to);
        gEntries[to++] = e;
    }
    gEntries.resize(to);
    ClearPassEntries();
    gBillboards.clear();
    gCurved.clear();
    for (uint32_t at = 0; at < gEntries.size(); ++at) {
        FilePassEntry(at);
        FileKindEntry(at);
    }
    for (ColorWatch& w : gWatches) w.entry = moved[w.entry];
    size_t fresh = 0;
    for (uint32_t at : gFresh)
        if (moved[at] != kNoEntry) gFresh[fresh++] = moved[at];
    gFresh.resize(fresh);
    ForgetGrids();
}

Look CurrentLook(const DesignSettings* s) {
    Look l;
    l.wireFrame = Get(s, DS_RENDER_STYLE) == 1;
    l.gradient = Get(s, DS_LIGHT_INTENSITY);
    l.brightness = gLightBrightness;
    std::memcpy(l.light, gLightCosines, sizeof(l.light));
    return l;
}

// The current matrices and viewport, with the shadow matrix after the model
// view's when asked.
View CurrentView(bool shadow) {
    View v;
    GLdouble model[16], projection[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, v.viewport);
    if (shadow) {
        GLdouble shadowed[16];
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                double sum = 0.0;
                for (int k = 0; k < 4; ++k)
                    sum += model[k * 4 + r] * double(gShadowMatrix[c * 4 + k]);
                shadowed[c * 4 + r] = sum;
            }
        std::memcpy(model, shadowed, sizeof(model));
    }
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += projection[k * 4 + r] * model[c * 4 + k];
            v.m[c * 4 + r] = sum;
        }
    return v;
}

bool IsEmpty(const PixelBox& b) {
    return b.x1 < b.x0 || b.y1 < b.y0;
}

// Adds the part of the box within the viewport.
void AddBox(PixelBox& to, PixelBox b, const GLint viewport[4]) {
    b.x0 = std::max<int16_t>(b.x0, 0);
    b.y0 = std::max<int16_t>(b.y0, 0);
    b.x1 = int16_t(std::min<int>(b.x1, std::min<GLint>(viewport[2] - 1, INT16_MAX)));
    b.y1 = int16_t(std::min<int>(b.y1, std::min<GLint>(viewport[3] - 1, INT16_MAX)));
    if (IsEmpty(b)) return;
    if (IsEmpty(to)) {
        to = b;
        return;
    }
    to.x0 = std::min(to.x0, b.x0);
    to.y0 = std::min(to.y0, b.y0);
    to.x1 = std::max(to.x1, b.x1);
    to.y1 = std::max(to.y1, b.y1);
}

int16_t ClampToI16(double v) {
    if (!(v > INT16_MIN)) return INT16_MIN;
    if (v > INT16_MAX) return INT16_MAX;
    return int16_t(v);
}

// The pixels whose centres a figure of the points may cover under the
// view: the box of the points in the window, grown by a little margin for
// the rounding of the pipeline. A point the near plane would cut (or one
// that is no number) leaves it unbounded, unless the figure is cut there
// first (AddClipped).
class BoxBuilder {
public:
    struct Clip {
        double x, y, z, w;
        // Before the near plane, which OpenGL cuts figures at.
        bool Front() const { return z + w >= 0.0; }
    };
    explicit BoxBuilder(const View& v) : v_(v) {}
    Clip ToClip(double x, double y, double z) const {
        const double* m = v_.m;
        return {m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                m[2] * x + m[6] * y + m[10] * z + m[14], m[3] * x + m[7] * y + m[11] * z + m[15]};
    }
    bool Add(double x, double y, double z) { return AddClip(ToClip(x, y, z)); }
    bool AddClip(const Clip& c) {
        if (!(c.w > 1e-9) || !c.Front() || !std::isfinite(c.x) || !std::isfinite(c.y)) {
            unbounded_ = true;
            return false;
        }
        const double wx = (c.x / c.w * 0.5 + 0.5) * v_.viewport[2] + v_.viewport[0];
        const double wy = (c.y / c.w * 0.5 + 0.5) * v_.viewport[3] + v_.viewport[1];
        x0_ = std::min(x0_, wx);
        x1_ = std::max(x1_, wx);
        y0_ = std::min(y0_, wy);
        y1_ = std::max(y1_, wy);
        return true;
    }
    // A polygon's points in clip coordinates, some of them behind the near
    // plane: what is left of it before the plane lies within the points
    // before it and where the lines from those to the points behind it
    // meet the plane (any triangle OpenGL makes of the polygon is cut
    // there). Those meeting points come from the cut, whose rounding in the
    // pipeline differs from this: the box is grown by a pixel.
    bool AddClipped(const Clip* points, int32_t n) {
        cut_ = true;
        for (int32_t i = 0; i < n; ++i) {
            const Clip& f = points[i];
            if (!f.Front()) continue;
            if (!AddClip(f)) return false;
            for (int32_t j = 0; j < n; ++j) {
                const Clip& k = points[j];
                if (k.Front()) continue;
                const double df = f.z + f.w, dk = k.z + k.w;
                const double t = df / (df - dk);
                if (!AddClip({f.x + t * (k.x - f.x), f.y + t * (k.y - f.y), f.z + t * (k.z - f.z),
                              f.w + t * (k.w - f.w)}))
                    return false;
            }
        }
        return true;
    }
    PixelBox Box() const {
        if (unbounded_) return kAnywhere;
        if (!(x0_ <= x1_)) return PixelBox{0, 0, -1, -1};
        const double margin = cut_ ? 1.0 : 1.0 / 16.0;
        return PixelBox{
            ClampToI16(std::ceil(x0_ - 0.5 - margin)), ClampToI16(std::ceil(y0_ - 0.5 - margin)),
            ClampToI16(std::floor(x1_ - 0.5 + margin)), ClampToI16(std::floor(y1_ - 0.5 + margin))};
    }

private:
    const View& v_;
    bool unbounded_ = false;
    bool cut_ = false;
    double x0_ = INFINITY, y0_ = INFINITY, x1_ = -INFINITY, y1_ = -INFINITY;
};

// The box of the face's polygons (drawn at (x, -y, z)). A polygon wholly
// behind the near plane adds nothing; one that crosses it adds what is
// before it.
PixelBox BoxOf(const FaceRecord* face, const View& v) {
    BoxBuilder b(v);
    static std::vector<BoxBuilder::Clip> points;
    for (const FacePolygon* p = face->polygons; p; p = p->next) {
        if (!p->points || p->pointCount <= 0) continue;
        const int32_t n = p->pointCount;
        points.resize(size_t(n));
        bool behind = false;
        for (int32_t i = 0; i < n; ++i) {
            const BoxBuilder::Clip c =
                b.ToClip(p->points[i].x, -double(p->points[i].y), p->points[i].z);
            if (!std::isfinite(c.z) || !std::isfinite(c.w)) return kAnywhere;
            behind = behind || !c.Front();
            points[size_t(i)] = c;
        }
        const bool added = behind ? b.AddClipped(points.data(), n) : [&] {
            for (int32_t i = 0; i < n; ++i)
                if (!b.AddClip(points[size_t(i)])) return false;
            return true;
        }();
        if (!added) return b.Box();
    }
    return b.Box();
}

// The box of a billboard's card, whose corners the current matrices give.
PixelBox BillboardBoxOf(const FaceRecord* face, const View& v) {
    double corners[4][3];
    if (!GetBillboardCorners(face, corners)) return PixelBox{0, 0, -1, -1};
    BoxBuilder b(v);
    for (const auto& c : corners)
        if (!b.Add(c[0], c[1], c[2])) break;
    return b.Box();
}

// The box of the entry's face under the view, made again only for a new one.
const PixelBox& EntryBox(FaceEntry& e, bool shadow) {
    PixelBox& box = shadow ? e.shadowBox : e.box;
    uint32_t& serial = shadow ? e.shadowViewSerial : e.viewSerial;
    const uint32_t now = shadow ? gShadowViewSerial : gViewSerial;
    if (serial != now) {
        const View& v = shadow ? gShadowView : gView;
        if (e.flags & FACE_ENTRY_BILLBOARD) {
            box = BillboardBoxOf(e.face, v);
            e.cardWidth = e.face->billboardHalfWidth;
            e.cardHeight = e.face->billboardHeight;
        } else {
            box = BoxOf(e.face, v);
        }
        serial = now;
    }
    return box;
}

uint64_t HashGrid() {
    uint64_t h = 1469598103934665603ull;
    if (!gTerrainGrid) return h;
    const size_t n = size_t(gTerrainRows + 1) * size_t(gTerrainColumns + 1);
    for (size_t i = 0; i < n; ++i) {
        uint32_t bits;
        std::memcpy(&bits, &gTerrainGrid[i], sizeof(bits));
        h = (h ^ bits) * 1099511628211ull;
    }
    return h;
}

Backdrop CurrentBackdrop(const DesignSettings* s) {
    Backdrop b;
    b.settings = s;
    b.skyTexture = Get(s, DS_SKY_TEXTURE);
    b.sky = Get(s, DS_SKY_COLOR);
    b.groundTexture = Get(s, DS_GROUND_TEXTURE);
    b.ground = Get(s, DS_GROUND_COLOR);
    b.gradient = Get(s, DS_LIGHT_INTENSITY);
    GetLotRect(s, b.lot);
    std::memcpy(b.skyU, gSkyTexU, sizeof(b.skyU));
    b.light[0] = Get(s, DS_LIGHT_X);
    b.light[1] = Get(s, DS_LIGHT_ELEVATION);
    b.light[2] = Get(s, DS_LIGHT_DEPTH);
    b.shadowAlpha = Get(s, DS_SHADOW_VALUE);
    b.shadows = Get(s, DS_SHADOWS);
    b.topography = gHasTopography;
    if (gHasTopography) {
        b.rows = gTerrainRows;
        b.columns = gTerrainColumns;
        b.grid = HashGrid();
    }
    b.textures = gTextureLoads;
    return b;
}

// Takes the view's matrices as they stand for the boxes' view (and the
// shadow view's, with the shadow matrix after the model view's).
void TakeViews(bool shadow) {
    const View view = CurrentView(false);
    if (!gViewSerial || !(view == gView)) {
        gView = view;
        ++gViewSerial;
    }
    if (!shadow) return;
    const View shadowView = CurrentView(true);
    if (!gShadowViewSerial || !(shadowView == gShadowView)) {
        gShadowView = shadowView;
        ++gShadowViewSerial;
    }
}

// Whether the grid's entries are filed with the boxes of the current view.
bool GridCurrent(int which) {
    const Grid& g = gGrids[which];
    const View& v = which ? gShadowView : gView;
    return g.generation && g.viewSerial == (which ? gShadowViewSerial : gViewSerial) &&
           g.width == v.viewport[2] && g.height == v.viewport[3];
}

// Files the entry in the grid's cells its box meets (its shadow box in the
// shadow grid, where only faces that cast a shadow and billboards are).
void FileInGrid(int which, uint32_t at) {
    Grid& g = gGrids[which];
    FaceEntry& e = gEntries[at];
    if (e.filed[which] == g.generation) return;
    e.filed[which] = g.generation;
    if (which && !(e.flags & (FACE_ENTRY_SHADOW | FACE_ENTRY_BILLBOARD))) return;
    const PixelBox& b = EntryBox(e, which != 0);
    if (IsEmpty(b)) return;
    const int x0 = std::max<int>(b.x0, 0), y0 = std::max<int>(b.y0, 0);
    const int x1 = std::min<int>(b.x1, g.width - 1), y1 = std::min<int>(b.y1, g.height - 1);
    if (x1 < x0 || y1 < y0) return;
    for (int r = y0 / kCell; r <= y1 / kCell; ++r)
        for (int c = x0 / kCell; c <= x1 / kCell; ++c)
            g.cells[size_t(r) * size_t(g.columns) + size_t(c)].push_back(at);
}

// The grid made again for the current view when it is not for it.
void MakeGrid(int which) {
    if (GridCurrent(which)) return;
    Grid& g = gGrids[which];
    const View& v = which ? gShadowView : gView;
    g.generation = ++gGridGenerations;
    g.viewSerial = which ? gShadowViewSerial : gViewSerial;
    g.width = std::max<GLint>(v.viewport[2], 0);
    g.height = std::max<GLint>(v.viewport[3], 0);
    g.columns = (g.width + kCell - 1) / kCell;
    g.rows = (g.height + kCell - 1) / kCell;
    for (auto& cell : g.cells) cell.clear();
    g.cells.resize(size_t(g.columns) * size_t(g.rows));
    for (uint32_t at = 0; at < gEntries.size(); ++at)
        if (gEntries[at].face) FileInGrid(which, at);
}

bool DrawnInPass(const FaceEntry& e, int pass) {
    if (e.flags & FACE_ENTRY_BILLBOARD) return false;
    const bool cutout = e.flags & FACE_ENTRY_CUTOUT, floor = e.flags & FACE_ENTRY_FLOOR;
    return pass == 1 ? !cutout && !floor : pass == 2 ? cutout : floor && !cutout;
}

uint32_t LastDrawnIn(int pass);

// The entry whose face the passes draw just before the entry at `at` in the
// pass (whether that one is drawn there or not), in a whole walk: kNoEntry
// when none is, before the first face drawn.
uint32_t DrawnBefore(uint32_t at, int pass) {
    if (pass == 1) {
        for (uint32_t j = std::min<size_t>(at, gEntries.size()); j-- > 0;)
            if (gEntries[j].face && DrawnInPass(gEntries[j], 1)) return j;
        return kNoEntry;
    }
    const std::vector<uint32_t>& list = gPassEntries[pass - 2];
    for (auto it = std::lower_bound(list.begin(), list.end(), at); it != list.begin();) {
        --it;
        if (gEntries[*it].face && DrawnInPass(gEntries[*it], pass)) return *it;
    }
    return LastDrawnIn(pass - 1);
}

// The last entry whose face the passes up to this one draw.
uint32_t LastDrawnIn(int pass) {
    return DrawnBefore(UINT32_MAX, pass);
}

int PassOf(const FaceEntry& e) {
    return (e.flags & FACE_ENTRY_CUTOUT) ? 2 : (e.flags & FACE_ENTRY_FLOOR) ? 3 : 1;
}

}  // namespace

const std::vector<uint32_t>& PassEntries(int pass) {
    return gPassEntries[pass == 2 ? 0 : 1];
}

std::vector<FaceEntry>& SceneFaceEntries() {
    if (gLive != SceneFaceTotal()) Rebuild();
    if (gEntries.size() > 1024 && gEntries.size() > 2 * size_t(gLive)) Compact();
    return gEntries;
}

void FaceEntryAppended(FaceRecord* face) {
    uint32_t* slot = FaceEntrySlot(face);
    if (*slot != kNoEntry) return;
    const uint32_t at = uint32_t(gEntries.size());
    *slot = at;
    gEntries.push_back(NewEntry(face));
    FilePassEntry(at);
    FileKindEntry(at);
    gFresh.push_back(at);
    ++gLive;
}

void FaceEntryRemoved(FaceRecord* face) {
    uint32_t* slot = FaceEntrySlot(face);
    if (*slot == kNoEntry || *slot >= gEntries.size() || gEntries[*slot].face != face) return;
    FaceEntry& e = gEntries[*slot];
    // What it showed in the kept picture is drawn again.
    if (gKept.valid && e.born < gKept.frame) {
        const GLint* vp = gView.viewport;
        AddBox(gGoneBox, e.viewSerial == gKept.viewSerial ? e.box : kAnywhere, vp);
        if (gKept.shadows && (e.flags & (FACE_ENTRY_SHADOW | FACE_ENTRY_BILLBOARD)))
            AddBox(gGoneBox, e.shadowViewSerial == gKept.shadowViewSerial ? e.shadowBox : kAnywhere,
                   vp);
    }
    Unwatch(e);
    DropColors(e);
    e.face = nullptr;
    *slot = kNoEntry;
    --gLive;
}

void FaceEntriesCleared() {
    for (FaceEntry& e : gEntries) {
        if (e.face) *FaceEntrySlot(e.face) = kNoEntry;
        DropColors(e);
    }
    gEntries.clear();
    ClearPassEntries();
    gBillboards.clear();
    gCurved.clear();
    gFresh.clear();
    gWatches.clear();
    ForgetGrids();
    gLive = 0;
    ForgetKeptPicture();
}

// ---- The kept picture ---------------------------------------------------------------------

uint8_t gKeepPicture = 1;
uint32_t gPartPaints = 0;

void ForgetKeptPicture() {
    gKept.valid = false;
    gHintPending = false;
    gGoneBox = PixelBox{0, 0, -1, -1};
}

void SetKeepsBackBuffer(bool keeps) {
    gKeepsBackBuffer = keeps;
    ForgetKeptPicture();
}

void SetSwapHint(PFNGLADDSWAPHINTRECTWINPROC hint) {
    gSwapHint = hint;
    gHintPending = false;
}

void HintSwap() {
    if (gHintPending && gSwapHint) {
        const PixelBox& b = gHintBox;
        const GLint* vp = gView.viewport;
        if (IsEmpty(b))
            gSwapHint(vp[0], vp[1], 0, 0);
        else
            gSwapHint(vp[0] + b.x0, vp[1] + b.y0, b.x1 - b.x0 + 1, b.y1 - b.y0 + 1);
    }
    gHintPending = false;
}

void NoteTextureLoaded() {
    ++gTextureLoads;
}

namespace {

// The colour the entry's face takes now.
RGB16 BaseNow(const FaceEntry& e, const Look& look) {
    return e.texture || look.wireFrame ? kWhite : e.colorSource ? *e.colorSource : e.own;
}

// The colour the entry's face leaves for a curved piece after it: as last
// shaded when nothing it comes from changed since.
RGB16 FaceColorNow(const FaceEntry& e, const DesignSettings* s, const Look& look) {
    if (e.colors && e.lookSerial == gLookSerial && e.base == BaseNow(e, look)) return e.faceColor;
    return ShadedFaceColor(e.face, s, e.texture);
}

}  // namespace

bool BeginPaintRender(const DesignSettings* s) {
    SceneFaceEntries();
    gPaintFrame = ++gFrames;
    gPaintBatched = false;
    gHintPending = false;
    gPartial = false;
    const bool shadows = Get(s, DS_SHADOWS) != 0;
    if (!gKeepPicture || !gKeepsBackBuffer || !gKept.valid || gKept.shadows != shadows) {
        ForgetKeptPicture();
        return false;
    }
    LoadPaintView(s);
    TakeViews(shadows);
    const Look look = CurrentLook(s);
    if (gViewSerial != gKept.viewSerial ||
        (shadows && gShadowViewSerial != gKept.shadowViewSerial) || !(look == gLook) ||
        gLookSerial != gKept.lookSerial) {
        ForgetKeptPicture();
        return false;
    }
    const GLint* vp = gView.viewport;
    MakeGrid(0);
    if (shadows) MakeGrid(1);
    PixelBox damage = gGoneBox;
    auto damaged = [&](FaceEntry& e) {
        AddBox(damage, EntryBox(e, false), vp);
        if (shadows && (e.flags & (FACE_ENTRY_SHADOW | FACE_ENTRY_BILLBOARD)))
            AddBox(damage, EntryBox(e, true), vp);
    };
    const uint32_t kept = gKept.frame;
    // Faces that came since the kept picture.
    for (uint32_t at : gFresh) {
        FaceEntry& e = gEntries[at];
        if (e.face && e.born >= kept) damaged(e);
    }
    // A card whose size changed (the plants grown) moves off what it
    // covered.
    for (uint32_t at : gBillboards) {
        FaceEntry& e = gEntries[at];
        if (!e.face || e.born >= kept ||
            (e.cardWidth == e.face->billboardHalfWidth && e.cardHeight == e.face->billboardHeight))
            continue;
        AddBox(damage, e.box, vp);
        if (shadows) AddBox(damage, e.shadowBox, vp);
        e.viewSerial = e.shadowViewSerial = 0;
        damaged(e);
        e.filed[0] = e.filed[1] = 0;
        FileInGrid(0, at);
        if (shadows) FileInGrid(1, at);
    }
    // Faces whose colour source changed since it was last looked at, and
    // which were shaded with another colour (one never shaded showed
    // nothing).
    for (size_t i = 0; i < gWatches.size(); ++i) {
        // The colours lie all over the design's records: read ahead.
        if (i + 16 < gWatches.size()) __builtin_prefetch(gWatches[i + 16].at);
        ColorWatch& w = gWatches[i];
        if (*w.at == w.last) continue;
        w.last = *w.at;
        FaceEntry& e = gEntries[w.entry];
        if (e.born < kept && e.colors && !(e.base == BaseNow(e, look))) damaged(e);
    }
    // A curved piece takes the colour of the face drawn before it when the
    // two have one owner: that may have changed with faces gone or changed.
    for (uint32_t at : gCurved) {
        FaceEntry& e = gEntries[at];
        if (!e.face || !e.colors) continue;
        const uint32_t before = DrawnBefore(at, PassOf(e));
        const FaceEntry* last = before == kNoEntry ? nullptr : &gEntries[before];
        const bool goesOn = (last ? last->owner : gLastFaceOwner) == e.owner;
        if (goesOn != ((e.flags & FACE_ENTRY_GOES_ON) != 0) ||
            (goesOn && !((last ? FaceColorNow(*last, s, look) : gLastFaceColor) == e.lastColor)))
            AddBox(damage, EntryBox(e, false), vp);
    }
    if (damage.x0 <= 0 && damage.y0 <= 0 && damage.x1 >= vp[2] - 1 && damage.y1 >= vp[3] - 1) {
        ForgetKeptPicture();
        return false;
    }
    // The part of the view drawn (boxes are added within the view).
    const PixelBox drawn = IsEmpty(damage) ? PixelBox{0, 0, -1, -1} : damage;
    gPartial = true;
    gPartialBox = drawn;
    glEnable(GL_SCISSOR_TEST);
    if (IsEmpty(drawn))
        glScissor(vp[0], vp[1], 0, 0);
    else
        glScissor(vp[0] + drawn.x0, vp[1] + drawn.y0, drawn.x1 - drawn.x0 + 1,
                  drawn.y1 - drawn.y0 + 1);
    return true;
}

bool BackdropAsKept(const DesignSettings* s) {
    gPaintBackdrop = CurrentBackdrop(s);
    return gKept.valid && gPaintBackdrop == gKept.backdrop;
}

void DrawWholePaint() {
    gPartial = false;
    glDisable(GL_SCISSOR_TEST);
}

void EndPaintRender(bool drawn) {
    const bool partial = gPartial;
    if (partial) glDisable(GL_SCISSOR_TEST);
    gPartial = false;
    const uint32_t frame = gPaintFrame;
    gPaintFrame = 0;
    if (drawn && gPaintBatched) {
        // The faces that came before this paint are in its picture: they are
        // filed in the grids that are for this view.
        const bool box = GridCurrent(0);
        const bool shadow = gPaintBackdrop.shadows && GridCurrent(1);
        size_t fresh = 0;
        for (uint32_t at : gFresh) {
            if (!gEntries[at].face) continue;
            if (gEntries[at].born >= frame) {
                gFresh[fresh++] = at;
                continue;
            }
            if (box) FileInGrid(0, at);
            if (shadow) FileInGrid(1, at);
        }
        gFresh.resize(fresh);
        // A paint without shadows files nothing in the shadow grid.
        if (!gPaintBackdrop.shadows) gGrids[1].generation = 0;
    }
    if (!drawn || !gKeepsBackBuffer || !gKeepPicture || !gPaintBatched) {
        ForgetKeptPicture();
        return;
    }
    gKept.valid = true;
    gKept.frame = frame;
    gKept.viewSerial = gViewSerial;
    gKept.shadowViewSerial = gShadowViewSerial;
    gKept.lookSerial = gLookSerial;
    gKept.shadows = gPaintBackdrop.shadows != 0;
    gKept.backdrop = gPaintBackdrop;
    gGoneBox = PixelBox{0, 0, -1, -1};
    if (partial) {
        ++gPartPaints;
        gHintPending = true;
        gHintBox = gPartialBox;
    }
}

FaceBatcher::FaceBatcher(const DesignSettings* settings)
    : settings_(settings),
      shadowRun_(gShadowPass != 0),
      partial_(gPartial),
      lastFaced_(kNoEntry),
      startOwner_(gLastFaceOwner),
      startColor_(gLastFaceColor),
      vertices_(gVertices) {
    if (gPaintFrame && !shadowRun_) gPaintBatched = true;
    if (!gByteColor[255])
        for (int i = 0; i < 256; ++i) gByteColor[i] = float(i) / 255.0f;
    if (settings_) {
        const Look look = CurrentLook(settings_);
        if (!gLookSerial || !(look == gLook)) {
            gLook = look;
            ++gLookSerial;
        }
    }
    lookSerial_ = gLookSerial;
    TakeViews(shadowRun_);
    std::memcpy(viewport_, gView.viewport, sizeof(viewport_));
    viewSerial_ = gViewSerial;
    shadowViewSerial_ = gShadowViewSerial;
    if (gPartial)
        drawn_ = gPartialBox;
    else
        drawn_ = PixelBox{0, 0, int16_t(std::min<GLint>(viewport_[2] - 1, INT16_MAX)),
                          int16_t(std::min<GLint>(viewport_[3] - 1, INT16_MAX))};
    vertices_.clear();
    if (partial_ && GridCurrent(shadowRun_ ? 1 : 0)) {
        // The entries filed in the cells the part meets, the faces new since
        // the kept picture and the first of each pass, each once, in order.
        std::vector<uint32_t>& walk = gPartWalk[shadowRun_ ? 1 : 0];
        walk.clear();
        if (gWalkMarks.size() < gEntries.size()) gWalkMarks.resize(gEntries.size(), 0);
        if (++gWalkMark == 0) {
            std::fill(gWalkMarks.begin(), gWalkMarks.end(), 0);
            gWalkMark = 1;
        }
        const uint32_t mark = gWalkMark;
        auto take = [&](uint32_t at) {
            if (at < gEntries.size() && gEntries[at].face && gWalkMarks[at] != mark) {
                gWalkMarks[at] = mark;
                walk.push_back(at);
            }
        };
        const Grid& g = gGrids[shadowRun_ ? 1 : 0];
        if (!IsEmpty(drawn_) && g.columns && g.rows) {
            const int c0 = std::max(0, int(drawn_.x0)) / kCell;
            const int r0 = std::max(0, int(drawn_.y0)) / kCell;
            const int c1 = std::min(g.width - 1, int(drawn_.x1)) / kCell;
            const int r1 = std::min(g.height - 1, int(drawn_.y1)) / kCell;
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c)
                    for (uint32_t at : g.cells[size_t(r) * size_t(g.columns) + size_t(c)]) take(at);
        }
        for (uint32_t at : gFresh) take(at);
        for (uint32_t at = 0; at < gEntries.size(); ++at)
            if (gEntries[at].face) {
                take(at);
                break;
            }
        for (const std::vector<uint32_t>& list : gPassEntries)
            for (uint32_t at : list)
                if (gEntries[at].face) {
                    take(at);
                    break;
                }
        std::sort(walk.begin(), walk.end());
        partWalk_ = &walk;
    }
}

FaceBatcher::~FaceBatcher() {
    // A part's walk leaves the state the last face drawn leaves.
    if (partWalk_ && !shadowRun_ && !stopped_ && settings_) {
        const uint32_t last = LastDrawnIn(3);
        if (last != lastFaced_) TakeStateOf(last);
    }
    SettleLastColor();
    vertices_.clear();
}

void FaceBatcher::TakeStateOf(uint32_t drawn) {
    if (drawn == kNoEntry) {
        gLastFaceOwner = startOwner_;
        gLastFaceColor = startColor_;
        unshaded_ = nullptr;
    } else {
        gLastFaceOwner = gEntries[drawn].owner;
        unshaded_ = &gEntries[drawn];
    }
    lastFaced_ = drawn;
}

void FaceBatcher::TakeStateBefore(uint32_t at, int pass) {
    const uint32_t before = DrawnBefore(at, pass);
    if (before != lastFaced_) TakeStateOf(before);
}

void FaceBatcher::Visit(uint32_t at, int pass) {
    if (shadowRun_ || !settings_) return;
    const FaceEntry& e = gEntries[at];
    if ((e.flags & FACE_ENTRY_CURVED) && DrawnInPass(e, pass)) TakeStateBefore(at, pass);
}

void FaceBatcher::StoppedAt(uint32_t at, int pass) {
    if (!partWalk_ || shadowRun_ || !settings_) return;
    TakeStateBefore(at, pass);
}

bool FaceBatcher::Visible(const PixelBox& b) const {
    return !IsEmpty(b) && !IsEmpty(drawn_) && b.x1 >= drawn_.x0 && b.y1 >= drawn_.y0 &&
           b.x0 <= drawn_.x1 && b.y0 <= drawn_.y1;
}

bool FaceBatcher::Reaches(FaceEntry& e) {
    if (!partial_) return true;
    if (e.flags & FACE_ENTRY_BILLBOARD) return Visible(EntryBox(e, shadowRun_));
    if (shadowRun_) return (e.flags & FACE_ENTRY_SHADOW) && Visible(EntryBox(e, true));
    return Visible(EntryBox(e, false));
}

void FaceBatcher::SettleLastColor() {
    if (!unshaded_) return;
    if (settings_) gLastFaceColor = FaceColorNow(*unshaded_, settings_, gLook);
    unshaded_ = nullptr;
}

void FaceBatcher::Shade(FaceEntry& e, GLuint texture) {
    const FaceRecord* face = e.face;
    const bool goesOn = (e.flags & FACE_ENTRY_CURVED) && gLastFaceOwner == e.owner;
    if (goesOn) SettleLastColor();
    const RGB16 base = BaseNow(e, gLook);
    const float floorHeight = (e.flags & FACE_ENTRY_STEP) ? PartFloorHeight(face, settings_) : 0.0f;
    const bool same = e.colors && e.lookSerial == lookSerial_ && e.base == base &&
                      goesOn == ((e.flags & FACE_ENTRY_GOES_ON) != 0) &&
                      (!goesOn || e.lastColor == gLastFaceColor) && e.floorHeight == floorHeight;
    if (same) return;
    DropColors(e);
    const size_t n = CountFacePoints(face);
    e.colors = static_cast<uint8_t*>(std::malloc(n ? n * 3 : 1));
    if (!e.colors) {
        Unwatch(e);
        return;
    }
    Watch(uint32_t(&e - gEntries.data()));
    e.faceColor = ShadeFacePoints(face, settings_, texture, goesOn, gLastFaceColor, e.colors);
    e.lookSerial = lookSerial_;
    e.base = base;
    e.flags = uint8_t(goesOn ? e.flags | FACE_ENTRY_GOES_ON : e.flags & ~FACE_ENTRY_GOES_ON);
    e.lastColor = goesOn ? gLastFaceColor : RGB16{};
    e.floorHeight = floorHeight;
}

void FaceBatcher::Face(FaceEntry& e) {
    if (shadowRun_) {
        // DrawFaceShadow: every face but those on or under the floor.
        if (!(e.flags & FACE_ENTRY_SHADOW)) return;
        open_ = true;
        if (Visible(EntryBox(e, true))) GatherShadow(e);
        return;
    }
    // DrawFace.
    if (!settings_) return;
    const GLuint t = e.texture;
    if (t && !glIsTexture(t)) {
        LoadTexture(t);
        // One that cannot be loaded is bound empty, as the face's drawing
        // binds it, so that it is not looked for again.
        if (!glIsTexture(t)) glBindTexture(GL_TEXTURE_2D, t);
    }
    if (open_ && texture_ != t) Flush();
    open_ = true;
    texture_ = t;
    // A face left out needs no colours, unless a curved piece goes on
    // from it: the colour it leaves is settled then.
    if (Visible(EntryBox(e, false))) {
        Shade(e, t);
        if (e.colors) Gather(e);
        unshaded_ = nullptr;
        gLastFaceColor = e.faceColor;
    } else {
        unshaded_ = &e;
    }
    gLastFaceOwner = e.owner;
    lastFaced_ = uint32_t(&e - gEntries.data());
}

void FaceBatcher::Billboard(FaceEntry& e) {
    Flush();
    if (!Visible(EntryBox(e, shadowRun_))) return;
    if (shadowRun_)
        DrawBillboardShadow(e.face);
    else
        DrawBillboard(e.face);
}

// Each polygon as OpenGL takes a polygon apart: the triangles (i + 1, i + 2,
// 0) for i from 0.
void FaceBatcher::Gather(const FaceEntry& e) {
    const FaceRecord* face = e.face;
    const bool cap = face->faceKind == FACE_CAP;
    const float ru = cap ? face->capRepeatU : face->sideRepeatU;
    const float rv = cap ? face->capRepeatV : face->sideRepeatV;
    const bool textured = texture_ != 0;
    const size_t stride = textured ? 8 : 6;
    const uint8_t* c = e.colors;
    for (const FacePolygon* p = face->polygons; p; p = p->next) {
        if (!p->points) continue;
        const int32_t n = p->pointCount;
        if (n >= 3) {
            const size_t triangles = size_t(n) - 2;
            if (vertices_.size() / stride + 3 * triangles > kMostVertices) Flush();
            const size_t at = vertices_.size();
            vertices_.resize(at + 3 * triangles * stride);
            float* out = vertices_.data() + at;
            auto put = [&](int32_t i) {
                const FlatPoint& pt = p->points[i];
                const uint8_t* rgb = c + 3 * i;
                out[0] = pt.x;
                out[1] = -pt.y;
                out[2] = pt.z;
                out[3] = gByteColor[rgb[0]];
                out[4] = gByteColor[rgb[1]];
                out[5] = gByteColor[rgb[2]];
                if (textured) {
                    out[6] = ru * pt.u;
                    out[7] = rv * pt.v;
                }
                out += stride;
            };
            for (int32_t i = 0; i + 2 < n; ++i) {
                put(i + 1);
                put(i + 2);
                put(0);
            }
        }
        if (n > 0) c += 3 * size_t(n);
    }
}

void FaceBatcher::GatherShadow(const FaceEntry& e) {
    for (const FacePolygon* p = e.face->polygons; p; p = p->next) {
        if (!p->points) continue;
        const int32_t n = p->pointCount;
        if (n < 3) continue;
        const size_t triangles = size_t(n) - 2;
        if (vertices_.size() / 3 + 3 * triangles > kMostVertices) Flush();
        const size_t at = vertices_.size();
        vertices_.resize(at + 9 * triangles);
        float* out = vertices_.data() + at;
        auto put = [&](int32_t i) {
            out[0] = p->points[i].x;
            out[1] = -p->points[i].y;
            out[2] = p->points[i].z;
            out += 3;
        };
        for (int32_t i = 0; i + 2 < n; ++i) {
            put(i + 1);
            put(i + 2);
            put(0);
        }
    }
}

void FaceBatcher::Flush() {
    if (!open_) return;
    open_ = false;
    const float* v = vertices_.data();
    if (shadowRun_) {
        // As DrawFaceShadow leaves it after each face.
        glPushMatrix();
        glMultMatrixf(gShadowMatrix);
        ShadowState();
        if (!vertices_.empty()) {
            glColor4ub(0, 0, 0, 64);
            glEnableClientState(GL_VERTEX_ARRAY);
            glVertexPointer(3, GL_FLOAT, 0, v);
            glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size() / 3));
            glDisableClientState(GL_VERTEX_ARRAY);
        }
        glDisable(GL_BLEND);
        glDisable(GL_STENCIL_TEST);
        glPopMatrix();
        vertices_.clear();
        return;
    }
    const GLuint t = texture_;
    if (t)
        UseTextureObject(t, GL_LINEAR, GL_MODULATE);
    else
        glDisable(GL_TEXTURE_2D);
    if (!vertices_.empty()) {
        const GLsizei stride = GLsizei((t ? 8 : 6) * sizeof(float));
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, stride, v);
        glColorPointer(3, GL_FLOAT, stride, v + 3);
        if (t) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, stride, v + 6);
        }
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size() / size_t(t ? 8 : 6)));
        if (t) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    if (t) glDisable(GL_TEXTURE_2D);
    vertices_.clear();
}

void FaceBatcher::Discard() {
    stopped_ = true;
    open_ = false;
    vertices_.clear();
}
