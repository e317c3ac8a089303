// The paint render's entries for the scene's faces, the runs of vertices it
// keeps for them, and the drawing of the faces from those runs
// (face_batches.h).
#include "view3d/face_batches.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "frame_shared/status_bar.h"
#include "model/document.h"
#include "model/settings.h"
#include "model/units.h"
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
    // What the floor heights of step side panels come from: the plan scale
    // and the floors' heights.
    double planScale = 0.0;
    uint64_t floors = 0;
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

// A kept run holds at most this many vertices.
constexpr uint32_t kMostVertices = 65535;
// The entries of one chunk.
constexpr uint32_t kChunk = 256;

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
// perhaps of faces gone): a part's paint draws where they are.
std::vector<uint32_t> gFresh;

void FileKindEntry(uint32_t at) {
    const uint8_t flags = gEntries[at].flags;
    if (flags & FACE_ENTRY_BILLBOARD) gBillboards.push_back(at);
    if (flags & FACE_ENTRY_CURVED) gCurved.push_back(at);
}

// ---- Kept runs ----------------------------------------------------------------------------

// One run of a chunk's stream: vertices of one texture drawn with one call,
// or a billboard drawn in its place in the order.
struct Run {
    uint32_t offset;      // floats into the stream's data: the run's first vertex
    uint32_t vertices;    // the vertices from there
    uint32_t firstIndex;  // into the stream's indices
    uint32_t count;       // indices
    uint32_t firstFace;   // its faces in the stream's list, from and to (not included)
    uint32_t endFace;
    uint32_t lastEntry;  // the entry of its last face (of the billboard)
    uint32_t billboard;  // kNoEntry, or the billboard's entry
    GLuint texture;
    PixelBox box;  // what the faces in it can touch, under the stream's boxes' view
};

// A face of a stream: its entry and its triangles' indices in its run
// (counted from the run's first index), with what its entry says of it
// under the view the stream's boxes are for, kept together so that a part's
// paint reads them in a row.
struct StreamFace {
    uint32_t entry;
    uint32_t first;
    uint32_t count;
    float nearDepth;
    PixelBox box;
};

// What one chunk keeps for one pass (or the shadow run's pass): its faces'
// vertices, in order, and the runs they are drawn in.
struct Stream {
    bool valid = false;
    uint32_t lookSerial = 0;
    std::vector<float> data;
    std::vector<uint32_t> indices;
    std::vector<StreamFace> faces;
    std::vector<Run> runs;
    // What the faces of each group of kGroup in a row (in `faces`) can
    // touch: a part's paint passes over a group none of whose faces reach
    // it without looking at them one by one.
    std::vector<PixelBox> groups;
    // The nearest window depth of each group's faces (-1 when that of one
    // of them is not known).
    std::vector<float> groupNear;
    uint32_t boxSerial = 0;  // the view the faces', groups' and runs' boxes are for
    // Its first face shaded is a curved piece, which may go on from the face
    // drawn before the chunk: the owner and colour it was shaded after.
    bool entered = false;
    bool enterGoesOn = false;
    ObjectRecord* firstOwner = nullptr;
    RGB16 enterColor{};
    uint32_t last = kNoEntry;  // its last face shaded
};

// The faces of a stream's group.
constexpr uint32_t kGroup = 16;

// The streams: the three passes, then the shadow run's three.
constexpr int kStreams = 6;
struct Chunk {
    Stream streams[kStreams];
};
std::vector<Chunk> gChunks;

void InvalidateChunkOf(uint32_t at) {
    const size_t c = at / kChunk;
    if (c >= gChunks.size()) {
        gChunks.resize(c + 1);
        return;
    }
    for (Stream& s : gChunks[c].streams) s.valid = false;
}

// ---- Colour sources -----------------------------------------------------------------------

// The faces shaded with a colour they take from the design (untextured, no
// billboards): where that colour is and the value it had when last looked
// at. Every whole picture reads them, and a part's paint when told that such
// a colour changed; faces never shaded showed nothing, and textured ones
// show white whatever it is.
struct ColorWatch {
    const RGB16* at;
    RGB16 last;
    uint32_t entry;
};
std::vector<ColorWatch> gWatches;
bool gColorsNoted = false;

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
bool gPaintBatched = false;  // the paint's faces were drawn from the kept runs
Backdrop gPaintBackdrop;
bool gPartial = false;
PixelBox gPartialBox{};
// What faces gone since the kept picture covered there, and how many of
// their boxes had to be made for it.
PixelBox gGoneBox{0, 0, -1, -1};
uint32_t gGoneBoxesMade = 0;
constexpr uint32_t kGoneBoxesMade = 4096;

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

// The entries of faces gone are dropped once they are as many as the rest;
// every chunk is gathered again.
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
    gChunks.clear();
    gChunks.resize((gEntries.size() + kChunk - 1) / kChunk);
}

uint64_t FloorsSignature(const DesignSettings* s) {
    uint64_t h = 1469598103934665603ull;
    if (!gCurrentDocument || gCurrentDocument->settings != s) return h;
    for (const LayerRecord* l = gCurrentDocument->firstLayer; l; l = l->next) {
        uint32_t bits;
        std::memcpy(&bits, &l->floorHeight, sizeof(bits));
        h = (h ^ bits ^ (uint64_t(uintptr_t(l)) << 20)) * 1099511628211ull;
    }
    return h;
}

Look CurrentLook(const DesignSettings* s) {
    Look l;
    l.wireFrame = Get(s, DS_RENDER_STYLE) == 1;
    l.gradient = Get(s, DS_LIGHT_INTENSITY);
    l.brightness = gLightBrightness;
    std::memcpy(l.light, gLightCosines, sizeof(l.light));
    l.planScale = GetPlanScale(s);
    l.floors = FloorsSignature(s);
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

// The union of two boxes, as they are.
void Widen(PixelBox& to, const PixelBox& b) {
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

// Whether the box covers the whole of the view's viewport.
bool WholeView(const PixelBox& b) {
    return !IsEmpty(b) && b.x0 <= 0 && b.y0 <= 0 && b.x1 >= gView.viewport[2] - 1 &&
           b.y1 >= gView.viewport[3] - 1;
}

bool Meets(const PixelBox& a, const PixelBox& b) {
    return !IsEmpty(a) && !IsEmpty(b) && a.x1 >= b.x0 && a.y1 >= b.y0 && a.x0 <= b.x1 &&
           a.y0 <= b.y1;
}

// The part of box `a` inside box `b` (both not empty).
PixelBox Within(const PixelBox& a, const PixelBox& b) {
    return PixelBox{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
                    std::min(a.y1, b.y1)};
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
        nearest_ = std::min(nearest_, c.z / c.w * 0.5 + 0.5);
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
    // The window depth of the figure's nearest point; -1 when the near plane
    // cuts it or a point is no number (its depth is then not known).
    double Nearest() const {
        return unbounded_ || cut_ || !std::isfinite(nearest_) ? -1.0 : nearest_;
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
    double nearest_ = INFINITY;
    double x0_ = INFINITY, y0_ = INFINITY, x1_ = -INFINITY, y1_ = -INFINITY;
};

// The box of the face's polygons (drawn at (x, -y, z)). A polygon wholly
// behind the near plane adds nothing; one that crosses it adds what is
// before it.
PixelBox BoxOf(const FaceRecord* face, const View& v, double* nearest = nullptr) {
    BoxBuilder b(v);
    struct Near {
        const BoxBuilder& b;
        double* out;
        ~Near() {
            if (out) *out = b.Nearest();
        }
    } near{b, nearest};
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
            double nearest = -1.0;
            box = BoxOf(e.face, v, shadow ? nullptr : &nearest);
            if (!shadow) e.nearDepth = float(nearest);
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

// The watched colours read: the chunks of faces whose colour changed are
// gathered again, and (given) what those faces showed in the kept picture
// is added to the damage.
void ReadColorSources(PixelBox* damage, bool shadows) {
    gColorsNoted = false;
    const uint32_t kept = gKept.frame;
    for (size_t i = 0; i < gWatches.size(); ++i) {
        // The colours lie all over the design's records: read ahead.
        if (i + 16 < gWatches.size()) __builtin_prefetch(gWatches[i + 16].at);
        ColorWatch& w = gWatches[i];
        if (*w.at == w.last) continue;
        w.last = *w.at;
        FaceEntry& e = gEntries[w.entry];
        ++gFaceColorSerial;
        if (!e.colors || e.base == BaseNow(e, gLook)) continue;
        InvalidateChunkOf(w.entry);
        if (!damage || e.born >= kept) continue;
        AddBox(*damage, EntryBox(e, false), gView.viewport);
        if (shadows && (e.flags & FACE_ENTRY_SHADOW))
            AddBox(*damage, EntryBox(e, true), gView.viewport);
    }
}

// The colours DrawFace gives the entry's face, made again when anything they
// come from changed since they were last made: the face's colour, the look,
// the colour a curved piece goes on from (gLastFaceOwner and gLastFaceColor
// say what the face drawn before it leaves), a step side panel's floor.
void Shade(FaceEntry& e, GLuint texture, const DesignSettings* s) {
    const FaceRecord* face = e.face;
    const bool goesOn = (e.flags & FACE_ENTRY_CURVED) && gLastFaceOwner == e.owner;
    const RGB16 base = BaseNow(e, gLook);
    const float floorHeight = (e.flags & FACE_ENTRY_STEP) ? PartFloorHeight(face, s) : 0.0f;
    const bool same = e.colors && e.lookSerial == gLookSerial && e.base == base &&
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
    e.faceColor = ShadeFacePoints(face, s, texture, goesOn, gLastFaceColor, e.colors);
    e.lookSerial = gLookSerial;
    e.base = base;
    e.flags = uint8_t(goesOn ? e.flags | FACE_ENTRY_GOES_ON : e.flags & ~FACE_ENTRY_GOES_ON);
    e.lastColor = goesOn ? gLastFaceColor : RGB16{};
    e.floorHeight = floorHeight;
}

// The face's polygons as OpenGL takes a polygon apart, appended to the
// run: each point of a polygon of three or more points as a vertex (x, y,
// z, then, unless `shadow`, red, green and blue as shaded, then the
// texture's s and t when `textured`) in `data`, and the triangles (i + 1,
// i + 2, 0) for i from 0, as indices from the run's first vertex, in
// `indices`. Returns the number of indices.
uint32_t GatherFace(const FaceEntry& e, bool shadow, bool textured, Stream& st, Run& run) {
    const FaceRecord* face = e.face;
    const bool cap = face->faceKind == FACE_CAP;
    const float ru = cap ? face->capRepeatU : face->sideRepeatU;
    const float rv = cap ? face->capRepeatV : face->sideRepeatV;
    const size_t stride = shadow ? 3 : textured ? 8 : 6;
    const uint8_t* c = e.colors;
    uint32_t indices = 0;
    for (const FacePolygon* p = face->polygons; p; p = p->next) {
        if (!p->points) continue;
        const int32_t n = p->pointCount;
        if (n >= 3) {
            const uint32_t base = uint32_t((st.data.size() - run.offset) / stride);
            const size_t at = st.data.size();
            st.data.resize(at + size_t(n) * stride);
            float* o = st.data.data() + at;
            for (int32_t i = 0; i < n; ++i, o += stride) {
                const FlatPoint& pt = p->points[i];
                o[0] = pt.x;
                o[1] = -pt.y;
                o[2] = pt.z;
                if (shadow) continue;
                const uint8_t* rgb = c + 3 * i;
                o[3] = gByteColor[rgb[0]];
                o[4] = gByteColor[rgb[1]];
                o[5] = gByteColor[rgb[2]];
                if (textured) {
                    o[6] = ru * pt.u;
                    o[7] = rv * pt.v;
                }
            }
            for (int32_t i = 0; i + 2 < n; ++i) {
                st.indices.push_back(base + uint32_t(i) + 1);
                st.indices.push_back(base + uint32_t(i) + 2);
                st.indices.push_back(base);
            }
            indices += 3 * uint32_t(n - 2);
        }
        if (n > 0 && !shadow) c += 3 * size_t(n);
    }
    return indices;
}

// The points of the face's polygons of three or more points.
uint32_t FaceVertices(const FaceRecord* face) {
    uint32_t n = 0;
    for (const FacePolygon* p = face->polygons; p; p = p->next)
        if (p->points && p->pointCount >= 3) n += uint32_t(p->pointCount);
    return n;
}

// A texture the face's drawing binds is loaded when it is not yet; one that
// cannot be loaded is bound empty, as the face's drawing binds it, so that
// it is not looked for again.
void EnsureTexture(GLuint t) {
    if (!t || glIsTexture(t)) return;
    LoadTexture(t);
    if (!glIsTexture(t)) glBindTexture(GL_TEXTURE_2D, t);
}

bool InStream(const FaceEntry& e, int pass, bool shadow) {
    return DrawnInPass(e, pass) && (!shadow || (e.flags & FACE_ENTRY_SHADOW));
}

// Whether the stream kept for the chunk can be drawn as it is: gathered
// since anything changed, under the look of now, and (its first face a
// curved piece) after the same owner and colour as now.
bool StreamCurrent(const Stream& st, bool shadow) {
    if (!st.valid) return false;
    if (shadow) return true;
    if (st.lookSerial != gLookSerial) return false;
    if (!st.entered) return true;
    const bool goesOn = gLastFaceOwner == st.firstOwner;
    return goesOn == st.enterGoesOn && (!goesOn || gLastFaceColor == st.enterColor);
}

// The chunk's faces of the pass gathered into the stream (the colours shaded
// first where they must be), with the state of the face drawn last carried
// through as a whole walk carries it.
void GatherStream(uint32_t chunk, int pass, bool shadow, Stream& st, const DesignSettings* s) {
    ++gChunksGathered;
    st.data.clear();
    st.indices.clear();
    st.faces.clear();
    st.runs.clear();
    st.boxSerial = 0;
    st.entered = false;
    st.last = kNoEntry;
    st.lookSerial = gLookSerial;
    bool first = true;
    size_t open = SIZE_MAX;
    const uint32_t end = uint32_t(std::min<size_t>(size_t(chunk + 1) * kChunk, gEntries.size()));
    for (uint32_t at = chunk * kChunk; at < end; ++at) {
        FaceEntry& e = gEntries[at];
        // The colours the faces take lie all over the design's records: the
        // one a few faces on is asked for ahead.
        if (at + 8 < end && gEntries[at + 8].colorSource && !shadow)
            __builtin_prefetch(gEntries[at + 8].colorSource);
        if (!e.face) continue;
        const uint32_t faces = uint32_t(st.faces.size());
        if (e.flags & FACE_ENTRY_BILLBOARD) {
            if (pass == 1) {
                st.runs.push_back({uint32_t(st.data.size()),
                                   0,
                                   uint32_t(st.indices.size()),
                                   0,
                                   faces,
                                   faces,
                                   at,
                                   at,
                                   0,
                                   {}});
                open = SIZE_MAX;
            }
            continue;
        }
        if (!InStream(e, pass, shadow)) continue;
        const GLuint t = shadow ? 0 : e.texture;
        const uint32_t n = FaceVertices(e.face);
        if (open == SIZE_MAX || st.runs[open].texture != t ||
            st.runs[open].vertices + n > kMostVertices) {
            open = st.runs.size();
            st.runs.push_back({uint32_t(st.data.size()),
                               0,
                               uint32_t(st.indices.size()),
                               0,
                               faces,
                               faces,
                               at,
                               kNoEntry,
                               t,
                               {}});
        }
        Run& run = st.runs[open];
        run.lastEntry = at;
        if (!shadow) {
            EnsureTexture(t);
            if (first && (e.flags & FACE_ENTRY_CURVED)) {
                st.entered = true;
                st.firstOwner = e.owner;
                st.enterGoesOn = gLastFaceOwner == e.owner;
                st.enterColor = gLastFaceColor;
            }
            first = false;
            Shade(e, t, s);
            gLastFaceOwner = e.owner;
            gLastFaceColor = e.faceColor;
            st.last = at;
            // A face whose colours could not be kept is left out.
            if (!e.colors) continue;
        }
        const uint32_t count = GatherFace(e, shadow, t != 0, st, run);
        st.faces.push_back({at, run.count, count, -1.0f, {}});
        run.endFace = uint32_t(st.faces.size());
        run.count += count;
        run.vertices += n;
    }
    st.valid = true;
}

// The boxes of the stream's faces and runs made for the view of now, when
// they are not for it.
void BoxStream(Stream& st, bool shadow) {
    const uint32_t now = shadow ? gShadowViewSerial : gViewSerial;
    if (st.boxSerial == now) return;
    for (StreamFace& f : st.faces) {
        FaceEntry& e = gEntries[f.entry];
        f.box = EntryBox(e, shadow);
        f.nearDepth = shadow ? -1.0f : e.nearDepth;
    }
    for (Run& run : st.runs) {
        run.box = PixelBox{0, 0, -1, -1};
        for (uint32_t i = run.firstFace; i < run.endFace; ++i) Widen(run.box, st.faces[i].box);
    }
    st.groups.assign((st.faces.size() + kGroup - 1) / kGroup, PixelBox{0, 0, -1, -1});
    st.groupNear.assign(st.groups.size(), INFINITY);
    for (size_t i = 0; i < st.faces.size(); ++i) {
        Widen(st.groups[i / kGroup], st.faces[i].box);
        float& near = st.groupNear[i / kGroup];
        const float d = st.faces[i].nearDepth;
        near = near < 0.0f || !(d >= 0.0f) ? -1.0f : std::min(near, d);
    }
    st.boxSerial = now;
}

// ---- Faces hidden in a part's paint -----------------------------------------------------
//
// A part's paint leaves out a face that another face it draws hides wherever
// it can make a pixel: its box lies inside the other face's outline on the
// screen, and all of it lies behind the other face there. Such a face makes
// no pixel and leaves no depth in the picture (the other face, drawn in the
// same paint with the depth test, covers it whatever the order), so leaving
// it out changes nothing of the picture. The hiding face may itself be left
// out only when a third face hides it, and so the faces behind it too. Only
// faces of the first pass (no stencil, no blending) hide others; a cut-out
// (which writes only depth and the stencil) is never left out.
struct Occluder {
    double edges[4][3];  // a x + b y + c >= 0 inside, with (a, b) of unit length
    int count;
    double box[4];    // the outline's x0, y0, x1, y1 on the screen
    double depth[3];  // the window depth of the face at (x, y): d0 x + d1 y + d2
};
std::vector<Occluder> gOccluders;
constexpr size_t kMostOccluders = 32;
constexpr int kOccluderArea = 64;        // pixels of box, at least
constexpr double kInside = 1.0;          // pixels a hidden box lies inside the edges
constexpr double kBehind = 1.0 / 65536;  // window depth a hidden face lies behind

// The occluder of a face of one convex, planar polygon of three or four
// points before the near plane; false for any other face.
bool MakeOccluder(const FaceEntry& e, Occluder& o) {
    const FacePolygon* p = e.face->polygons;
    if (!p || p->next || !p->points || p->pointCount < 3 || p->pointCount > 4) return false;
    const int n = p->pointCount;
    const double* m = gView.m;
    const GLint* vp = gView.viewport;
    double x[4], y[4], z[4];
    for (int i = 0; i < n; ++i) {
        const double px = p->points[i].x, py = -double(p->points[i].y), pz = p->points[i].z;
        const double cx = m[0] * px + m[4] * py + m[8] * pz + m[12];
        const double cy = m[1] * px + m[5] * py + m[9] * pz + m[13];
        const double cz = m[2] * px + m[6] * py + m[10] * pz + m[14];
        const double cw = m[3] * px + m[7] * py + m[11] * pz + m[15];
        if (!(cw > 1e-9) || cz + cw < 0.0 || !std::isfinite(cx) || !std::isfinite(cy) ||
            !std::isfinite(cz))
            return false;
        x[i] = (cx / cw * 0.5 + 0.5) * vp[2] + vp[0];
        y[i] = (cy / cw * 0.5 + 0.5) * vp[3] + vp[1];
        z[i] = cz / cw * 0.5 + 0.5;
    }
    double area = 0.0;
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        area += x[i] * y[j] - x[j] * y[i];
    }
    if (!(std::fabs(area) >= 2.0)) return false;
    const double turn = area > 0 ? 1.0 : -1.0;
    o.count = n;
    o.box[0] = *std::min_element(x, x + n);
    o.box[1] = *std::min_element(y, y + n);
    o.box[2] = *std::max_element(x, x + n);
    o.box[3] = *std::max_element(y, y + n);
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        double a = -(y[j] - y[i]) * turn, b = (x[j] - x[i]) * turn;
        const double len = std::sqrt(a * a + b * b);
        if (!(len > 1e-9)) return false;
        a /= len;
        b /= len;
        const double c = -(a * x[i] + b * y[i]);
        for (int k = 0; k < n; ++k)
            if (a * x[k] + b * y[k] + c < -1e-6) return false;  // not convex
        o.edges[i][0] = a;
        o.edges[i][1] = b;
        o.edges[i][2] = c;
    }
    const double det = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    if (!(std::fabs(det) > 1e-9)) return false;
    o.depth[0] = ((z[1] - z[0]) * (y[2] - y[0]) - (z[2] - z[0]) * (y[1] - y[0])) / det;
    o.depth[1] = ((x[1] - x[0]) * (z[2] - z[0]) - (x[2] - x[0]) * (z[1] - z[0])) / det;
    o.depth[2] = z[0] - o.depth[0] * x[0] - o.depth[1] * y[0];
    // The two triangles of a quad lie in one plane on the screen's depth.
    if (n == 4 && !(std::fabs(o.depth[0] * x[3] + o.depth[1] * y[3] + o.depth[2] - z[3]) < 1e-9))
        return false;
    return true;
}

// The occluders of a part's paint: the faces of the first pass with the
// most of their boxes within the part, among those the first pass's kept
// streams hold (drawn as kept, or gathered again from the same entries) and
// those of the chunks gathered again in it (where every face that came since
// the streams were gathered lies: a face that comes or goes marks its chunk).
std::vector<std::pair<int64_t, uint32_t>> gOccluderCandidates;

void FindOccluders(const PixelBox& part) {
    gOccluders.clear();
    auto& largest = gOccluderCandidates;
    largest.clear();
    // The area of the box within the part, or 0 when that is too small.
    auto areaOf = [&](const PixelBox& box) -> int64_t {
        if (!Meets(box, part)) return 0;
        const PixelBox b = Within(box, part);
        const int64_t area = int64_t(b.x1 - b.x0 + 1) * int64_t(b.y1 - b.y0 + 1);
        return area >= kOccluderArea ? area : 0;
    };
    for (uint32_t c = 0; c < gChunks.size(); ++c) {
        Stream& st = gChunks[c].streams[0];
        if (!st.valid || st.lookSerial != gLookSerial) {
            const uint32_t end =
                uint32_t(std::min<size_t>(size_t(c + 1) * kChunk, gEntries.size()));
            for (uint32_t at = c * kChunk; at < end; ++at) {
                FaceEntry& e = gEntries[at];
                if (!e.face || !DrawnInPass(e, 1)) continue;
                if (const int64_t area = areaOf(EntryBox(e, false))) largest.push_back({area, at});
            }
            continue;
        }
        BoxStream(st, false);
        for (size_t g = 0; g < st.groups.size(); ++g) {
            if (!Meets(st.groups[g], part)) continue;
            const size_t end = std::min(st.faces.size(), (g + 1) * kGroup);
            for (size_t i = g * kGroup; i < end; ++i) {
                const StreamFace& f = st.faces[i];
                if (const int64_t area = f.count ? areaOf(f.box) : 0)
                    largest.push_back({area, f.entry});
            }
        }
    }
    std::sort(largest.begin(), largest.end(), std::greater<>());
    for (const auto& [area, at] : largest) {
        if (gOccluders.size() == kMostOccluders) break;
        Occluder o;
        if (MakeOccluder(gEntries[at], o)) gOccluders.push_back(o);
    }
}

// Whether an occluder hides a face of the box and nearest depth under the
// view.
bool Hidden(const PixelBox& box, float nearDepth) {
    if (gOccluders.empty() || !(nearDepth >= 0.0f)) return false;
    const double xs[2] = {box.x0 + 0.5, box.x1 + 0.5};
    const double ys[2] = {box.y0 + 0.5, box.y1 + 0.5};
    for (const Occluder& o : gOccluders) {
        if (xs[0] < o.box[0] || ys[0] < o.box[1] || xs[1] > o.box[2] || ys[1] > o.box[3]) continue;
        bool inside = true;
        double deepest = -INFINITY;
        for (double x : xs)
            for (double y : ys) {
                for (int i = 0; i < o.count && inside; ++i)
                    inside = o.edges[i][0] * x + o.edges[i][1] * y + o.edges[i][2] >= kInside;
                deepest = std::max(deepest, o.depth[0] * x + o.depth[1] * y + o.depth[2]);
            }
        if (inside && double(nearDepth) > deepest + kBehind) return true;
    }
    return false;
}

// A part's paint draws, of a run, the vertices of the faces that reach the
// part copied together (gPartData) with their triangles' indices into that
// copy (gPartIndices): OpenGL copies the vertices of a run drawn from the
// program's arrays from its lowest index to its highest, which for a few
// faces spread over a run would be most of the run.
std::vector<float> gPartData;
std::vector<uint32_t> gPartIndices;

// The triangles of a run that a part's paint draws, appended to gPartData
// and gPartIndices: those of its faces that reach the part (and, `hides`,
// that no occluder hides), in order, with the same vertices. Runs of one
// texture that follow each other are gathered so and drawn with one call.
void PartOfRun(const Stream& st, const Run& run, bool shadow, bool hides, const PixelBox& part) {
    const size_t stride = shadow ? 3 : run.texture ? 8 : 6;
    const float* data = st.data.data() + run.offset;
    const uint32_t* indices = st.indices.data() + run.firstIndex;
    for (uint32_t i = run.firstFace; i < run.endFace; ++i) {
        if (i % kGroup == 0) {
            const PixelBox& group = st.groups[i / kGroup];
            if (!Meets(group, part)) {
                i += kGroup - 1;
                continue;
            }
            // A group that an occluder hides hides each of its faces: their
            // boxes lie within its box, and none is nearer than its nearest.
            if (hides && Hidden(Within(group, part), st.groupNear[i / kGroup])) {
                gFacesLeftHidden += std::min(i + kGroup, run.endFace) - i;
                i += kGroup - 1;
                continue;
            }
        }
        const StreamFace& f = st.faces[i];
        if (!f.count || !Meets(f.box, part)) continue;
        // Only the pixels under the scissor are drawn: a face is hidden when
        // the part of its box there is.
        if (hides && Hidden(Within(f.box, part), f.nearDepth)) {
            ++gFacesLeftHidden;
            continue;
        }
        // A face's vertices lie in a row: from its lowest index to its highest.
        const uint32_t* from = indices + f.first;
        const auto [low, high] = std::minmax_element(from, from + f.count);
        const uint32_t base = uint32_t(gPartData.size() / stride);
        gPartData.insert(gPartData.end(), data + size_t(*low) * stride,
                         data + (size_t(*high) + 1) * stride);
        for (uint32_t k = 0; k < f.count; ++k) gPartIndices.push_back(from[k] - *low + base);
    }
}

// Triangles of the texture `t` (the vertices at `v`, `count` indices) drawn
// as DrawFace (DrawFaceShadow in the shadow run) draws their faces, with the
// state it leaves after each face.
void DrawTriangles(const float* v, const uint32_t* indices, GLsizei count, GLuint t, bool shadow) {
    if (shadow) {
        glPushMatrix();
        glMultMatrixf(gShadowMatrix);
        ShadowState();
        if (count) {
            glColor4ub(0, 0, 0, 64);
            glEnableClientState(GL_VERTEX_ARRAY);
            glVertexPointer(3, GL_FLOAT, 0, v);
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, indices);
            glDisableClientState(GL_VERTEX_ARRAY);
        }
        glDisable(GL_BLEND);
        glDisable(GL_STENCIL_TEST);
        glPopMatrix();
        return;
    }
    if (t) {
        EnsureTexture(t);
        UseTextureObject(t, GL_LINEAR, GL_MODULATE);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    if (count) {
        const GLsizei stride = GLsizei((t ? 8 : 6) * sizeof(float));
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, stride, v);
        glColorPointer(3, GL_FLOAT, stride, v + 3);
        if (t) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, stride, v + 6);
        }
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, indices);
        if (t) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    if (t) glDisable(GL_TEXTURE_2D);
}

// The run's triangles drawn.
void DrawRun(const Stream& st, const Run& run, bool shadow) {
    DrawTriangles(st.data.data() + run.offset, st.indices.data() + run.firstIndex,
                  GLsizei(run.count), run.texture, shadow);
}

// The indices a part's paint gathers before it draws them and lets OpenGL
// start on them (glFlush): the pixels of those triangles are then made
// while the next ones are gathered and their vertices transformed, instead
// of all after the last one, when the swap waits for them.
constexpr size_t kFlushIndices = 12000;

// The texture of the triangles gathered in gPartData, when there are any.
GLuint gPartTexture = 0;

// The triangles gathered from runs in a part's paint drawn, and let go.
void DrawPart(bool shadow) {
    if (!gPartIndices.empty())
        DrawTriangles(gPartData.data(), gPartIndices.data(), GLsizei(gPartIndices.size()),
                      gPartTexture, shadow);
    gPartData.clear();
    gPartIndices.clear();
}

// The final render's count of the faces walked: the chunk's faces.
void CountChunk(uint32_t chunk) {
    uint32_t live = 0;
    const uint32_t end = uint32_t(std::min<size_t>(size_t(chunk + 1) * kChunk, gEntries.size()));
    for (uint32_t at = chunk * kChunk; at < end; ++at) live += gEntries[at].face != nullptr;
    if (!live) return;
    if (gFirstFinalPass) {
        gSceneFaceCount += live;
    } else if (gFinalQuality) {
        gRenderProgress += live;
        ShowRenderProgress(int32_t(gRenderProgress), gSceneFaceCount);
    }
}

// One pass over the chunks' kept runs (gathered again where they must be),
// drawn in order: every run, or in a part's paint those that reach the
// part. A held button stops it before the first run and before any run
// drawn; false then, with the state the face drawn before that run leaves.
bool DrawPassRuns(int pass, bool shadow, const DesignSettings* s, bool partial,
                  const PixelBox& part) {
    const int which = (pass - 1) + (shadow ? 3 : 0);
    bool first = true;
    // In a part's paint: what gPartData and gPartIndices held before the run.
    size_t gathered[2] = {0, 0};
    gPartData.clear();
    gPartIndices.clear();
    for (uint32_t c = 0; c < gChunks.size(); ++c) {
        Stream& st = gChunks[c].streams[which];
        // The chunks' records lie far apart: the stream two chunks on is
        // asked for ahead, and the runs and the last face of the next one.
        if (c + 2 < gChunks.size()) __builtin_prefetch(&gChunks[c + 2].streams[which]);
        if (c + 1 < gChunks.size()) {
            const Stream& next = gChunks[c + 1].streams[which];
            __builtin_prefetch(next.runs.data());
            if (next.last < gEntries.size()) __builtin_prefetch(&gEntries[next.last]);
        }
        ObjectRecord* const owner = gLastFaceOwner;
        const RGB16 color = gLastFaceColor;
        if (!shadow && !s) {
            // Without a design no face is drawn; billboards draw nothing either.
            continue;
        }
        if (!StreamCurrent(st, shadow)) {
            GatherStream(c, pass, shadow, st, s);
        } else if (!shadow && st.last != kNoEntry) {
            gLastFaceOwner = gEntries[st.last].owner;
            gLastFaceColor = gEntries[st.last].faceColor;
        }
        if (pass == 1 && (gFirstFinalPass || gFinalQuality)) CountChunk(c);
        if (partial) BoxStream(st, shadow);
        uint32_t lastFace = kNoEntry;  // the last face of the runs before
        for (Run& run : st.runs) {
            const bool billboard = run.billboard != kNoEntry;
            bool reaches = true;
            if (billboard) {
                FaceEntry& e = gEntries[run.billboard];
                const PixelBox& box = EntryBox(e, shadow);
                reaches = !partial || Meets(box, part);
                // What the runs before it gathered is drawn before it.
                if (reaches) DrawPart(shadow);
            } else {
                reaches = !partial || Meets(run.box, part);
                if (reaches && partial) {
                    // A run of another texture: the triangles gathered before
                    // it are drawn first.
                    if (run.texture != gPartTexture) DrawPart(shadow);
                    gPartTexture = run.texture;
                    gathered[0] = gPartData.size();
                    gathered[1] = gPartIndices.size();
                    PartOfRun(st, run, shadow, !shadow && pass != 2, part);
                    reaches = gPartIndices.size() != gathered[1];
                }
            }
            const bool asks = first || reaches;
            first = false;
            if (asks && RenderStopRequested()) {
                // The runs before it are drawn; it is not.
                if (partial && !billboard) {
                    gPartData.resize(gathered[0]);
                    gPartIndices.resize(gathered[1]);
                }
                DrawPart(shadow);
                if (!shadow) {
                    gLastFaceOwner = lastFace == kNoEntry ? owner : gEntries[lastFace].owner;
                    gLastFaceColor = lastFace == kNoEntry ? color : gEntries[lastFace].faceColor;
                }
                return false;
            }
            if (reaches) {
                if (!billboard) {
                    if (!partial) {
                        DrawRun(st, run, shadow);
                    } else if (gPartIndices.size() >= kFlushIndices) {
                        DrawPart(shadow);
                        glFlush();
                    }
                } else if (shadow)
                    DrawBillboardShadow(gEntries[run.billboard].face);
                else
                    DrawBillboard(gEntries[run.billboard].face);
            }
            if (asks && !gFinalQuality) AnimateRendering();
            if (!billboard) lastFace = run.lastEntry;
        }
    }
    DrawPart(shadow);
    return true;
}

}  // namespace

uint32_t gChunksGathered = 0;
uint32_t gFacesLeftHidden = 0;

void DrawKeptSceneFaces(const DesignSettings* s) {
    SceneFaceEntries();
    const bool shadow = gShadowPass != 0;
    if (gPaintFrame && !shadow) gPaintBatched = true;
    if (!gByteColor[255])
        for (int i = 0; i < 256; ++i) gByteColor[i] = float(i) / 255.0f;
    if (s) {
        const Look look = CurrentLook(s);
        if (!gLookSerial || !(look == gLook)) {
            gLook = look;
            ++gLookSerial;
        }
    }
    TakeViews(shadow);
    // A whole picture reads every colour the faces take from the design.
    if (!gPartial && !shadow && s) ReadColorSources(nullptr, false);
    const size_t chunks = (gEntries.size() + kChunk - 1) / kChunk;
    if (gChunks.size() < chunks) gChunks.resize(chunks);
    const bool partial = gPartial;
    const PixelBox part = gPartialBox;
    gOccluders.clear();
    if (partial && !shadow) FindOccluders(part);
    if (gFirstFinalPass) gSceneFaceCount = 0;
    if (!DrawPassRuns(1, shadow, s, partial, part)) return;
    // The floor cut-outs mark the stencil, writing depth but no colour.
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 1);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_ONE);
    DrawPassRuns(2, shadow, s, partial, part);
    glDisable(GL_BLEND);
    glStencilFunc(GL_NOTEQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    // Floors are drawn only where no cut-out lies over them.
    if (!gRenderAborted) DrawPassRuns(3, shadow, s, partial, part);
    glDisable(GL_STENCIL_TEST);
    gSceneChanged = 0;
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
    InvalidateChunkOf(at);
    ++gLive;
}

void FaceEntryRemoved(FaceRecord* face) {
    uint32_t* slot = FaceEntrySlot(face);
    if (*slot == kNoEntry || *slot >= gEntries.size() || gEntries[*slot].face != face) return;
    FaceEntry& e = gEntries[*slot];
    // What it showed in the kept picture is drawn again. (The matrices of
    // the kept picture's view are those its boxes are made under.)
    // (A box not made yet is made only for the first few faces that go: once
    // many have gone, the next paint is drawn whole.)
    if (gKept.valid && e.born < gKept.frame && !WholeView(gGoneBox)) {
        const GLint* vp = gView.viewport;
        const bool billboard = e.flags & FACE_ENTRY_BILLBOARD;
        auto boxOf = [&](bool shadow) {
            const uint32_t serial = shadow ? gShadowViewSerial : gViewSerial;
            const uint32_t kept = shadow ? gKept.shadowViewSerial : gKept.viewSerial;
            const uint32_t made = shadow ? e.shadowViewSerial : e.viewSerial;
            if (serial != kept || (billboard && made != kept)) return kAnywhere;
            if (made != kept && ++gGoneBoxesMade > kGoneBoxesMade) return kAnywhere;
            return EntryBox(e, shadow);
        };
        AddBox(gGoneBox, boxOf(false), vp);
        if (gKept.shadows && (e.flags & (FACE_ENTRY_SHADOW | FACE_ENTRY_BILLBOARD)))
            AddBox(gGoneBox, boxOf(true), vp);
    }
    InvalidateChunkOf(*slot);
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
    gChunks.clear();
    gLive = 0;
    ForgetKeptPicture();
}

uint32_t gFaceColorSerial = 0;

void NoteFaceColorsChanged() {
    gColorsNoted = true;
    ++gFaceColorSerial;
}

// ---- The kept picture ---------------------------------------------------------------------

uint8_t gKeepPicture = 1;
uint32_t gPartPaints = 0;

void ForgetKeptPicture() {
    gKept.valid = false;
    gHintPending = false;
    gGoneBox = PixelBox{0, 0, -1, -1};
    gGoneBoxesMade = 0;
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

uint32_t TextureLoads() {
    return gTextureLoads;
}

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
    }
    // Faces whose colour source was told changed.
    if (gColorsNoted) ReadColorSources(&damage, shadows);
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
        // The faces that came before this paint are in its picture.
        size_t fresh = 0;
        for (uint32_t at : gFresh)
            if (gEntries[at].face && gEntries[at].born >= frame) gFresh[fresh++] = at;
        gFresh.resize(fresh);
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
    gGoneBoxesMade = 0;
    if (partial) {
        ++gPartPaints;
        gHintPending = true;
        gHintBox = gPartialBox;
    }
}
