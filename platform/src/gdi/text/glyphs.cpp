/*
 * Turns font files into glyph masks, metrics and outlines through FreeType. GetStrike finds or
 * opens a strike, which borrows a shared FT_Face from the face table and owns an FT_Size of its
 * own. Glyphs then pass through FindGlyph, LoadOutline and RenderOutline, and the masks stay in
 * the strike's map. Strikes of one file share a face, so a strike must activate its size before it
 * loads a glyph. The library handle, use clock, epoch and byte count are globals without a lock,
 * so calls must not overlap between threads.
 */
#include "glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kernel/cp1252.h"

namespace plat::text {
namespace {

constexpr size_t kMaxStrikes = 96;
// Limit for the masks of all strikes together. Going past it empties every strike's glyph map at
// once, while the strikes keep their metrics and advances.
constexpr size_t kMaxCacheBytes = size_t{48} << 20;
// Largest bounding box, in pixels, that FindGlyph caches: 256 x 256 still fits, 300 x 220 = 66000
// does not.
constexpr int kMaxCachedPixels = 256 * 256;
// Slant of synthetic italics: x grows by 0.2126 per unit of height, as
// FreeType's own oblique synthesis does.
constexpr FT_Fixed kItalicShear = 0x0366A;
// Curves are flattened so that the polyline stays within this distance
// (device pixels) of the curve.
constexpr double kFlatness = 0.05;

FT_Library gLibrary = nullptr;
uint64_t gClock = 0;
// Raised when GetStrike evicts a strike and when ShutdownGlyphs runs, but not when only masks are
// dropped.
uint64_t gStrikeEpoch = 1;
size_t gCacheBytes = 0;

// One open face per file and index, shared by strikes of any size. It stays open until
// ShutdownGlyphs, even when no strike uses it any more.
struct FaceEntry {
    std::string file;
    int index;
    FT_Face face;
};

std::vector<FaceEntry>& Faces() {
    static std::vector<FaceEntry> faces;
    return faces;
}

// Held by unique_ptr so that a Strike keeps its address when the vector grows or another strike is
// erased.
std::vector<std::unique_ptr<Strike>>& Strikes() {
    static std::vector<std::unique_ptr<Strike>> strikes;
    return strikes;
}

FT_Library Library() {
    if (gLibrary) return gLibrary;
    if (FT_Init_FreeType(&gLibrary) != 0) {
        gLibrary = nullptr;
        return nullptr;
    }
    // The classic TrueType interpreter snaps stems in both directions: small
    // interface text comes out crisp rather than blurred sideways.
    FT_UInt version = TT_INTERPRETER_VERSION_35;
    FT_Property_Set(gLibrary, "truetype", "interpreter-version", &version);
    return gLibrary;
}

// Returns the shared face, which the caller must not free, or null. Failures are not recorded, so
// the next call tries the file again.
FT_Face OpenFace(const std::string& file, int index) {
    for (const FaceEntry& e : Faces())
        if (e.index == index && e.file == file) return e.face;
    FT_Library lib = Library();
    if (!lib || file.empty()) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, file.c_str(), index, &face) != 0) return nullptr;
    // Symbol fonts may have no Unicode charmap; GlyphIndex checks for the symbol one chosen here.
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0)
        FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL);
    Faces().push_back({file, index, face});
    return face;
}

// Rounds 26.6 values down to whole pixels, for negatives too: 70 gives 64 and -10 gives -64.
inline FT_Pos Floor64(FT_Pos v) {
    return v & -64;
}
inline FT_Pos Ceil64(FT_Pos v) {
    return (v + 63) & -64;
}

// Collects the contours of an outline as flattened device-space figures.
struct Decomposer {
    double ox, oy;  // device position of the outline's origin
    std::vector<Figure>* figures;
    double cx = 0, cy = 0;  // current point, FreeType space (26.6)

    // Scales 26.6 to pixels and flips y: with the origin at (10, 20), the point (64, 128) lands on
    // (11, 18).
    DevPoint Dev(double x, double y) const { return {ox + x / 64.0, oy - y / 64.0}; }
    // Needs a figure already opened by MoveTo. The current point stays in FreeType space because
    // the curve callbacks combine it with control points.
    void Add(double x, double y) {
        figures->back().push_back(Dev(x, y));
        cx = x;
        cy = y;
    }
    // dd bounds the distance between curve and chord in 1/64 pixel. Cutting a curve into n parts
    // divides that distance by n squared, hence the root: dd = 64 (one pixel) gives sqrt(20) =
    // 4.47, so 5 segments. The lower clamp makes a straight curve still emit its end point.
    static int Segments(double dd) {
        double n = std::ceil(std::sqrt(dd / 64.0 / kFlatness));
        return static_cast<int>(std::clamp(n, 1.0, 128.0));
    }
};

int MoveTo(const FT_Vector* to, void* user) {
    auto* d = static_cast<Decomposer*>(user);
    d->figures->emplace_back();
    d->Add(to->x, to->y);
    return 0;
}

int LineTo(const FT_Vector* to, void* user) {
    static_cast<Decomposer*>(user)->Add(to->x, to->y);
    return 0;
}

int ConicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
    auto* d = static_cast<Decomposer*>(user);
    double x0 = d->cx, y0 = d->cy;
    // A quadratic strays furthest from its chord at t = 1/2, by a quarter of this second
    // difference. From (0, 0) over (64, 64) to (128, 0) that is 128 / 4 = 32, which gives 4
    // segments.
    double dd = std::hypot(x0 - 2.0 * c->x + to->x, y0 - 2.0 * c->y + to->y) / 4.0;
    int n = Decomposer::Segments(dd);
    for (int i = 1; i <= n; ++i) {
        double t = static_cast<double>(i) / n, u = 1 - t;
        d->Add(u * u * x0 + 2 * u * t * c->x + t * t * to->x,
               u * u * y0 + 2 * u * t * c->y + t * t * to->y);
    }
    return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* d = static_cast<Decomposer*>(user);
    double x0 = d->cx, y0 = d->cy;
    // The larger of the two second differences times 3/4 is an upper bound for a cubic's distance
    // from its chord, so the flatness holds without finding the exact maximum.
    double dd = std::max(std::hypot(x0 - 2.0 * c1->x + c2->x, y0 - 2.0 * c1->y + c2->y),
                         std::hypot(c1->x - 2.0 * c2->x + to->x, c1->y - 2.0 * c2->y + to->y)) *
                0.75;
    int n = Decomposer::Segments(dd);
    for (int i = 1; i <= n; ++i) {
        double t = static_cast<double>(i) / n, u = 1 - t;
        double a = u * u * u, b = 3 * u * u * t, e = 3 * u * t * t, f = t * t * t;
        d->Add(a * x0 + b * c1->x + e * c2->x + f * to->x,
               a * y0 + b * c1->y + e * c2->y + f * to->y);
    }
    return 0;
}

}  // namespace

int CellPixels(double units, double scale) {
    // The 0.01 keeps rounding noise from adding a row: 15.004 gives 15, while 15.2 gives 16.
    // Negative sizes give 0.
    return std::max(0, static_cast<int>(std::ceil(units * scale - 0.01)));
}

// Invalidates every mask pointer handed out so far, in all strikes; the strikes themselves stay
// valid.
void DropAllGlyphs() {
    for (auto& s : Strikes()) s->DropGlyphs();
    gCacheBytes = 0;
}

Strike::~Strike() {
    DropGlyphs();
    // Needs the face to be still open, so strikes have to go before the face table is cleared.
    if (size_) FT_Done_Size(static_cast<FT_Size>(size_));
}

void Strike::DropGlyphs() {
    // The min keeps the unsigned total from wrapping below zero.
    gCacheBytes -= std::min(gCacheBytes, cacheBytes_);
    cacheBytes_ = 0;
    glyphs_.clear();
    // These point into glyphs_, so they must be cleared together with it.
    std::fill(std::begin(upright_), std::end(upright_), nullptr);
}

void Strike::Touch() {
    lastUse_ = ++gClock;
}

uint64_t StrikeEpoch() {
    return gStrikeEpoch;
}

bool Strike::Open(const StrikeKey& key, bool fixedPitch) {
    key_ = key;
    fixedPitch_ = fixedPitch;
    FT_Face face = OpenFace(key.file, key.index);
    if (!face || !FT_IS_SCALABLE(face)) return false;
    FT_Size size = nullptr;
    if (FT_New_Size(face, &size) != 0) return false;
    face_ = face;
    // Stored before the size is set, so that the destructor releases it if a later step fails.
    size_ = size;
    // FT_Set_Pixel_Sizes changes the face's active size; without this call it would resize
    // whichever strike was active before.
    FT_Activate_Size(size);
    if (FT_Set_Pixel_Sizes(face, key.ppemX, key.ppemY) != 0) return false;
    if (key.bold) {
        // A twentieth of the em in 26.6, at least 40/64 pixel. At ppemY 12, 38 is raised to 40 and
        // advances grow by 1 pixel; at ppemY 40 it is 128 and they grow by 2.
        boldStrength_ = std::max<long>(key.ppemY * 64L / 20, 40);
        boldExtra_ = std::max<int>(1, static_cast<int>((boldStrength_ + 32) >> 6));
    }
    // -1 marks an advance not yet measured. This must come before ComputeMetrics, which may ask
    // for the advance of 'x'.
    std::fill(std::begin(advances_), std::end(advances_), -1);
    ComputeMetrics();
    return true;
}

void Strike::ComputeMetrics() {
    auto* face = static_cast<FT_Face>(face_);
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    // FreeType marks a missing OS/2 table with version 0xFFFF.
    if (os2 && os2->version == 0xFFFF) os2 = nullptr;
    double upem = face->units_per_EM ? face->units_per_EM : 2048;
    double sy = key_.ppemY / upem, sx = key_.ppemX / upem;
    double winA = face->ascender, winD = -face->descender;
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        winA = os2->usWinAscent;
        winD = os2->usWinDescent;
    }
    StrikeMetrics& m = metrics_;
    m.ppemX = key_.ppemX;
    m.ppemY = key_.ppemY;
    // Rounded up: hinting moves tops and bottoms to whole pixels, and the
    // ink must stay inside the cell.
    m.ascent = CellPixels(winA, sy);
    m.descent = CellPixels(winD, sy);
    // The cell is never shorter than the em; the ascent takes up the difference. With ppemY 16,
    // ascent 11 and descent 3, the ascent becomes 13.
    if (m.ascent + m.descent < key_.ppemY) m.ascent = key_.ppemY - m.descent;
    if (hhea) {
        // Only the part of the line gap that the cell does not already cover counts. The hhea
        // descender is negative, so subtracting it adds. A gap of 67 units with equal heights, at
        // 16 ppem and 2048 units per em, is 0.52 and rounds to 1 pixel.
        double gap = hhea->Line_Gap - ((winA + winD) - (hhea->Ascender - hhea->Descender));
        m.externalLeading = std::max(0, static_cast<int>(std::lround(gap * sy)));
    }
    if (os2 && os2->xAvgCharWidth > 0)
        m.aveCharWidth = static_cast<int>(std::lround(os2->xAvgCharWidth * sx)) + boldExtra_;
    else
        m.aveCharWidth = Advance('x');
    m.maxCharWidth = hhea ? static_cast<int>(std::lround(hhea->advance_Width_Max * sx)) : 0;
    m.maxCharWidth = std::max(m.maxCharWidth + boldExtra_, m.aveCharWidth);
    // In a fixed pitch face the hinted advance of 'x' stands for both widths, so that the metrics
    // agree with the text as it is set.
    if (fixedPitch_) m.aveCharWidth = m.maxCharWidth = Advance('x');

    // Underline: FreeType gives the centre of the stroke, y up.
    double ulCentre = face->underline_position ? -face->underline_position : upem / 10.0;
    double ulThick = face->underline_thickness ? face->underline_thickness : upem / 14.0;
    m.underlineThickness = std::max(1, static_cast<int>(std::lround(ulThick * sy)));
    // Half the thickness above the centre is the top row: centre 1.7 and thickness 1 give 1.2, so
    // row 1.
    m.underlineTop = static_cast<int>(std::lround(ulCentre * sy - m.underlineThickness / 2.0));
    // Keeps the line inside the descent where it fits. With descent 1 and thickness 1 the cap
    // would be 0, and the outer max puts it back on row 1, below the baseline.
    m.underlineTop = std::max(1, std::min(m.underlineTop, m.descent - m.underlineThickness));
    if (m.underlineTop < 1) m.underlineTop = 1;
    double soPos = os2 && os2->yStrikeoutSize > 0 ? os2->yStrikeoutPosition : upem * 0.26;
    double soSize = os2 && os2->yStrikeoutSize > 0 ? os2->yStrikeoutSize : ulThick;
    m.strikeThickness = std::max(1, static_cast<int>(std::lround(soSize * sy)));
    // At least its own thickness above the baseline, so the stroke never reaches below it.
    m.strikeTop = std::max(m.strikeThickness, static_cast<int>(std::lround(soPos * sy)));
}

unsigned Strike::GlyphIndex(uint8_t ch) {
    // A separate flag is needed because 0, the missing glyph, is a valid result that is cached
    // too.
    if (!indexKnown_[ch]) {
        auto* face = static_cast<FT_Face>(face_);
        char32_t u = cp1252::ToUnicode(ch);
        unsigned gi = FT_Get_Char_Index(face, u);
        // Symbol fonts keep their characters at 0xF000 plus the byte, so 0x41 is looked up as
        // 0xF041.
        if (!gi && face->charmap && face->charmap->encoding == FT_ENCODING_MS_SYMBOL)
            gi = FT_Get_Char_Index(face, 0xF000 + ch);
        glyphIndex_[ch] = gi;
        indexKnown_[ch] = true;
    }
    return glyphIndex_[ch];
}

int Strike::LoadAdvance(uint8_t ch) {
    auto* face = static_cast<FT_Face>(face_);
    FT_Activate_Size(static_cast<FT_Size>(size_));
    int adv = 0;
    // Rounds 26.6 to the nearest pixel: 471 (7.36) gives 7. A glyph that fails to load counts as
    // 0, and that result is stored as well.
    if (FT_Load_Glyph(face, GlyphIndex(ch), FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0)
        adv = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    advances_[ch] = std::max(0, adv) + boldExtra_;
    return advances_[ch];
}

// On success the caller owns *glyphOut and must free it with FT_Done_Glyph; on failure there is
// nothing to free. The order of the steps matters: weight and slant apply to the upright glyph,
// then it turns, and the offset comes last so that it follows the device axes.
bool Strike::LoadOutline(uint8_t ch, int angle, long dx26, long dy26, void** glyphOut) {
    auto* face = static_cast<FT_Face>(face_);
    FT_Activate_Size(static_cast<FT_Size>(size_));
    // Rotated glyphs are drawn from unhinted outlines: hinting aligns to the
    // pixel grid of upright text only.
    FT_Int32 flags = FT_LOAD_NO_BITMAP | (angle ? FT_LOAD_NO_HINTING : FT_LOAD_DEFAULT);
    if (FT_Load_Glyph(face, GlyphIndex(ch), flags) != 0) return false;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    FT_Glyph glyph = nullptr;
    // Copies the glyph out of the face's shared slot, so the changes below leave the slot alone
    // and the next load does not overwrite the result.
    if (FT_Get_Glyph(face->glyph, &glyph) != 0) return false;
    FT_Outline* o = &reinterpret_cast<FT_OutlineGlyph>(glyph)->outline;
    if (key_.bold && o->n_points > 0) {
        FT_Outline_EmboldenXY(o, boldStrength_, boldStrength_ / 2);
        FT_Outline_Translate(o, boldStrength_ / 2, 0);
    }
    if (key_.italic) {
        // Points on the baseline stay put; a point 640 units (10 pixels) up moves 136 units to the
        // right.
        FT_Matrix shear{0x10000, kItalicShear, 0, 0x10000};
        FT_Outline_Transform(o, &shear);
    }
    if (angle) {
        // The angle is in tenths of a degree. At 900 the point (64, 0) turns to (0, 64), which is
        // upwards because FreeType's y points up.
        double r = angle * M_PI / 1800.0;
        auto fx = [](double v) { return static_cast<FT_Fixed>(std::lround(v * 65536.0)); };
        FT_Matrix rot{fx(std::cos(r)), fx(-std::sin(r)), fx(std::sin(r)), fx(std::cos(r))};
        FT_Outline_Transform(o, &rot);
    }
    if (dx26 || dy26) FT_Outline_Translate(o, dx26, dy26);
    *glyphOut = glyph;
    return true;
}

namespace {

// Renders an outline (FreeType space, origin at the glyph origin) into a
// coverage mask, limited to `clip` when given.
GlyphImage RenderOutline(FT_Outline* o, const PixelBox* clip) {
    GlyphImage img;
    if (o->n_points == 0) return img;
    FT_BBox cb;
    FT_Outline_Get_CBox(o, &cb);
    // The control box encloses all points, so rounding it outwards loses no ink: x from -10 to 200
    // gives columns -1 up to, but not including, 4. Rows flip sign, so yMax 700 gives top -11.
    int left = static_cast<int>(Floor64(cb.xMin) >> 6);
    int right = static_cast<int>(Ceil64(cb.xMax) >> 6);
    int top = -static_cast<int>(Ceil64(cb.yMax) >> 6);
    int bottom = -static_cast<int>(Floor64(cb.yMin) >> 6);
    if (clip) {
        left = std::max(left, clip->left);
        top = std::max(top, clip->top);
        right = std::min(right, clip->right);
        bottom = std::min(bottom, clip->bottom);
    }
    // Must return before the buffer is sized, since a clip that misses the glyph makes the width
    // or height negative.
    if (right <= left || bottom <= top) return img;
    img.left = left;
    img.top = top;
    img.width = right - left;
    img.height = bottom - top;
    img.pixels.assign(static_cast<size_t>(img.width) * img.height, 0);
    // Moves the lower left corner of the box to (0, 0), where FreeType's bitmap starts. This
    // changes the caller's outline, so one loaded glyph can be rendered only once.
    FT_Outline_Translate(o, -static_cast<FT_Pos>(left) * 64, static_cast<FT_Pos>(bottom) * 64);
    FT_Bitmap bmp;
    std::memset(&bmp, 0, sizeof bmp);
    bmp.rows = static_cast<unsigned>(img.height);
    bmp.width = static_cast<unsigned>(img.width);
    // A positive pitch puts the top row first, as GlyphImage expects, with no padding between
    // rows.
    bmp.pitch = img.width;
    bmp.buffer = img.pixels.data();
    bmp.num_grays = 256;
    bmp.pixel_mode = FT_PIXEL_MODE_GRAY;
    FT_Outline_Get_Bitmap(Library(), o, &bmp);
    if (std::all_of(img.pixels.begin(), img.pixels.end(), [](uint8_t v) { return v == 0; }))
        img = GlyphImage{};
    return img;
}

}  // namespace

GlyphImage Strike::Render(void* g, const PixelBox* clip) {
    return RenderOutline(&static_cast<FT_OutlineGlyph>(g)->outline, clip);
}

const GlyphImage* Strike::FindGlyph(uint8_t ch, int angle, int qx, int qy) {
    // Packs qy into bits 0-1, qx into bits 2-3, the angle from bit 4 and the glyph index from bit
    // 20. So qx and qy must be 0 to 3 and the angle 0 to 65535, or keys collide. Bytes that map to
    // the same glyph share one entry.
    uint64_t key = (static_cast<uint64_t>(GlyphIndex(ch)) << 20) |
                   (static_cast<uint64_t>(angle) << 4) | (static_cast<uint64_t>(qx) << 2) |
                   static_cast<uint64_t>(qy);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) {
        if (angle == 0 && qx == 0 && qy == 0) upright_[ch] = it->second.get();
        return it->second.get();
    }
    void* g = nullptr;
    std::unique_ptr<GlyphImage> img;
    // A quarter pixel is 16 units of 26.6; qy counts downwards, so its sign flips.
    if (LoadOutline(ch, angle, qx * 16L, -qy * 16L, &g)) {
        FT_BBox cb;
        FT_Outline_Get_CBox(&static_cast<FT_OutlineGlyph>(g)->outline, &cb);
        double area = (Ceil64(cb.xMax) - Floor64(cb.xMin)) / 64.0 *
                      ((Ceil64(cb.yMax) - Floor64(cb.yMin)) / 64.0);
        // For a larger glyph img stays null and is stored that way, so later calls return nullptr
        // without loading the outline again.
        if (area <= kMaxCachedPixels) img = std::make_unique<GlyphImage>(Render(g, nullptr));
        FT_Done_Glyph(static_cast<FT_Glyph>(g));
    } else {
        img = std::make_unique<GlyphImage>();  // nothing to draw
    }
    size_t bytes = sizeof(GlyphImage) + 64 + (img ? img->pixels.size() : 0);
    // Done before the new mask is inserted, which would otherwise be dropped along with the rest.
    if (gCacheBytes + bytes > kMaxCacheBytes) DropAllGlyphs();
    cacheBytes_ += bytes;
    gCacheBytes += bytes;
    const GlyphImage* found = glyphs_.emplace(key, std::move(img)).first->second.get();
    if (angle == 0 && qx == 0 && qy == 0) upright_[ch] = found;
    return found;
}

GlyphImage Strike::RenderClipped(uint8_t ch, int angle, int qx, int qy, const PixelBox& clip) {
    void* g = nullptr;
    if (!LoadOutline(ch, angle, qx * 16L, -qy * 16L, &g)) return {};
    GlyphImage img = Render(g, &clip);
    FT_Done_Glyph(static_cast<FT_Glyph>(g));
    return img;
}

void Strike::Outline(uint8_t ch, int angle, double ox, double oy, std::vector<Figure>& figures) {
    void* g = nullptr;
    if (!LoadOutline(ch, angle, 0, 0, &g)) return;
    FT_Outline* o = &static_cast<FT_OutlineGlyph>(g)->outline;
    Decomposer d{ox, oy, &figures};
    FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    // Appends to figures. The cleanup below covers the whole vector, so it also removes short
    // figures that were in it before the call.
    FT_Outline_Decompose(o, &funcs, &d);
    FT_Done_Glyph(static_cast<FT_Glyph>(g));
    // Drop degenerate figures.
    figures.erase(std::remove_if(figures.begin(), figures.end(),
                                 [](const Figure& f) { return f.size() < 3; }),
                  figures.end());
}

Strike* GetStrike(const std::string& file, int index, int ppemX, int ppemY, bool bold, bool italic,
                  bool fixedPitch) {
    auto& strikes = Strikes();
    for (auto& s : strikes) {
        // fixedPitch is not compared: a strike keeps the value it was opened with.
        const StrikeKey& k = s->key_;
        if (k.index == index && k.ppemX == ppemX && k.ppemY == ppemY && k.bold == bold &&
            k.italic == italic && k.file == file) {
            s->lastUse_ = ++gClock;
            return s.get();
        }
    }
    const StrikeKey key{file, index, ppemX, ppemY, bold, italic};
    if (strikes.size() >= kMaxStrikes) {
        // Stamps are unique and grow with each use, so the smallest belongs to the strike unused
        // for longest. Erasing it frees it, and the epoch tells holders of kept pointers.
        auto lru = std::min_element(strikes.begin(), strikes.end(),
                                    [](auto& a, auto& b) { return a->lastUse_ < b->lastUse_; });
        strikes.erase(lru);
        ++gStrikeEpoch;
    }
    // The constructor is private, so make_unique could not call it.
    std::unique_ptr<Strike> s(new Strike());
    if (!s->Open(key, fixedPitch)) return nullptr;
    s->lastUse_ = ++gClock;
    strikes.push_back(std::move(s));
    return strikes.back().get();
}

// Picks ascent and descent by the same rule as ComputeMetrics; keep the two in step, or a size
// chosen from these units will not match the strike's cell. A face that cannot be opened leaves
// the defaults with valid false.
FaceUnits GetFaceUnits(const std::string& file, int index) {
    FaceUnits u;
    FT_Face face = OpenFace(file, index);
    if (!face) return u;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version == 0xFFFF) os2 = nullptr;
    u.unitsPerEm = face->units_per_EM ? face->units_per_EM : 2048;
    u.winAscent = face->ascender;
    u.winDescent = -face->descender;
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        u.winAscent = os2->usWinAscent;
        u.winDescent = os2->usWinDescent;
    }
    if (os2) u.avgCharWidth = os2->xAvgCharWidth;
    u.valid = u.winAscent + u.winDescent > 0;
    return u;
}

namespace {

// Clips a polygon to a box (Sutherland-Hodgman), so that far-away vertices
// never reach the rasteriser.
std::vector<DevPoint> ClipPolygon(std::vector<DevPoint> poly, const PixelBox& box) {
    const double m = 2;  // margin: the box's edge pixels keep their coverage
    const double lim[4] = {box.left - m, box.top - m, box.right + m, box.bottom + m};
    // Each pass clips against one side and hands its result to the next.
    for (int side = 0; side < 4 && !poly.empty(); ++side) {
        auto inside = [&](const DevPoint& p) {
            switch (side) {
                case 0: return p.x >= lim[0];
                case 1: return p.y >= lim[1];
                case 2: return p.x <= lim[2];
                default: return p.y <= lim[3];
            }
        };
        auto cross = [&](const DevPoint& a, const DevPoint& b) {
            bool vertical = side == 0 || side == 2;
            double edge = lim[side];
            // Called only for ends on opposite sides of the edge, so the divisor is not zero. From
            // x = -10 to 30 with the edge at -2, t is 8 / 40 = 0.2.
            double t = vertical ? (edge - a.x) / (b.x - a.x) : (edge - a.y) / (b.y - a.y);
            return DevPoint{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
        };
        std::vector<DevPoint> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            const DevPoint& a = poly[i];
            const DevPoint& b = poly[(i + 1) % poly.size()];
            if (inside(a)) {
                out.push_back(a);
                if (!inside(b)) out.push_back(cross(a, b));
            } else if (inside(b)) {
                out.push_back(cross(a, b));
            }
        }
        poly = std::move(out);
    }
    return poly;
}

}  // namespace

GlyphImage RasterizePolygon(const std::vector<DevPoint>& input, const PixelBox* clip) {
    GlyphImage img;
    std::vector<DevPoint> points = clip ? ClipPolygon(input, *clip) : input;
    // FT_Outline holds its counts here as short, hence the 0x7FFF limit. It is checked after
    // clipping, which can add vertices.
    if (points.size() < 3 || points.size() > 0x7FFF || !Library()) return img;
    // An outline with the device origin at (0, 0), FreeType's y up.
    std::vector<FT_Vector> pts(points.size());
    std::vector<char> tags(points.size(), FT_CURVE_TAG_ON);
    for (size_t i = 0; i < points.size(); ++i) {
        pts[i].x = static_cast<FT_Pos>(std::lround(points[i].x * 64.0));
        pts[i].y = static_cast<FT_Pos>(std::lround(-points[i].y * 64.0));
    }
    short end = static_cast<short>(points.size() - 1);
    FT_Outline o{};
    o.n_contours = 1;
    o.n_points = static_cast<short>(points.size());
    o.points = pts.data();
    o.tags = tags.data();
    o.contours = &end;
    // Areas covered twice by a self-crossing polygon become holes.
    o.flags = FT_OUTLINE_EVEN_ODD_FILL;
    return RenderOutline(&o, clip);
}

void ShutdownGlyphs() {
    // The order is fixed: strikes release their sizes while the faces are open, and the faces
    // close before the library. Outstanding strike and mask pointers end here, which the epoch
    // signals.
    Strikes().clear();
    ++gStrikeEpoch;
    gCacheBytes = 0;
    for (FaceEntry& e : Faces()) FT_Done_Face(e.face);
    Faces().clear();
    if (gLibrary) FT_Done_FreeType(gLibrary);
    gLibrary = nullptr;
}

}  // namespace plat::text
