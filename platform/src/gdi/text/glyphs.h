// FreeType faces, sized strikes and their glyph cache.
//
// A strike is one face at one pixel size (x and y ppem, device pixels) with
// its synthetic emboldening and slant. It knows its metrics and the
// advances of the 256 ANSI bytes, and caches rendered glyph coverage
// masks per rotation and quarter-pixel offset. Everything is in device
// pixels; callers convert to logical units.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "font_match.h"

namespace plat::text {

// Device-pixel metrics of a strike.
struct StrikeMetrics {
    int ppemX = 0, ppemY = 0;
    int ascent = 0, descent = 0;  // cell above / below the baseline
    int externalLeading = 0;
    int aveCharWidth = 0, maxCharWidth = 0;
    int underlineTop = 0, underlineThickness = 1;  // top row below the baseline
    int strikeTop = 0, strikeThickness = 1;        // top row above the baseline
};

// A coverage mask (0..255) placed relative to a glyph origin: its top-left
// pixel is at (origin.x + left, origin.y + top), device y down.
struct GlyphImage {
    int left = 0, top = 0;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width * height, row 0 at the top
};

struct DevPoint {
    double x, y;
};
using Figure = std::vector<DevPoint>;

// Pixel rectangle relative to a glyph's integer origin (device, y down).
struct PixelBox {
    int left, top, right, bottom;
};

struct StrikeKey {
    std::string file;
    int index;
    int ppemX, ppemY;
    bool bold, italic;  // synthetic
    bool operator==(const StrikeKey&) const = default;
};

class Strike {
public:
    ~Strike();
    Strike(const Strike&) = delete;
    Strike& operator=(const Strike&) = delete;

    const StrikeMetrics& Metrics() const { return metrics_; }
    bool FixedPitch() const { return fixedPitch_; }
    // Advance of one ANSI byte in whole device pixels (hinted; synthetic
    // bold included).
    int Advance(uint8_t ch) {
        const int a = advances_[ch];
        return a >= 0 ? a : LoadAdvance(ch);
    }
    // Counts the strike as used now, as GetStrike does when it finds it.
    void Touch();
    // The cached mask of a byte drawn at an angle (tenths of a degree,
    // counter-clockwise) with its origin offset by (qx, qy) quarter pixels
    // right and down; width 0 when the glyph has no ink, nullptr when it is
    // too large to cache (draw those with RenderClipped). Valid until the
    // next call of Glyph or GetStrike.
    const GlyphImage* Glyph(uint8_t ch, int angle, int qx, int qy) {
        if (angle == 0 && qx == 0 && qy == 0 && upright_[ch]) return upright_[ch];
        return FindGlyph(ch, angle, qx, qy);
    }
    // Renders a glyph without caching, only the part inside `clip`
    // (relative to the glyph's integer origin). Empty when nothing shows.
    GlyphImage RenderClipped(uint8_t ch, int angle, int qx, int qy, const PixelBox& clip);
    // The glyph's outline as closed figures in device coordinates, its
    // origin at (ox, oy); curves are flattened finely.
    void Outline(uint8_t ch, int angle, double ox, double oy, std::vector<Figure>& figures);

private:
    friend Strike* GetStrike(const std::string& file, int index, int ppemX, int ppemY, bool bold,
                             bool italic, bool fixedPitch);
    Strike() = default;
    bool Open(const StrikeKey& key, bool fixedPitch);
    void ComputeMetrics();
    unsigned GlyphIndex(uint8_t ch);
    int LoadAdvance(uint8_t ch);
    const GlyphImage* FindGlyph(uint8_t ch, int angle, int qx, int qy);
    // Loads a glyph and applies emboldening, slant, rotation and offset;
    // returns false when the glyph cannot be loaded.
    bool LoadOutline(uint8_t ch, int angle, long dx26, long dy26, void** glyphOut);
    GlyphImage Render(void* glyph, const PixelBox* clip);
    void DropGlyphs();

    StrikeKey key_;
    void* face_ = nullptr;  // FT_Face (owned by the face table)
    void* size_ = nullptr;  // FT_Size of this strike
    bool fixedPitch_ = false;
    long boldStrength_ = 0;  // 26.6
    int boldExtra_ = 0;      // whole pixels added to every advance
    StrikeMetrics metrics_;
    int advances_[256];
    unsigned glyphIndex_[256];
    bool indexKnown_[256] = {};
    std::unordered_map<uint64_t, std::unique_ptr<GlyphImage>> glyphs_;
    // The cached upright masks at whole-pixel origins by byte (the common
    // case of plain text), beside their entries in glyphs_.
    const GlyphImage* upright_[256] = {};
    size_t cacheBytes_ = 0;
    uint64_t lastUse_ = 0;

    friend void DropAllGlyphs();
};

// The strike for a face at a size; created on first use and kept in a
// bounded cache (least recently used strikes are dropped). The pointer
// stays valid until the next GetStrike or Shutdown. The key is built only
// for a new strike, so that finding one copies no file name.
Strike* GetStrike(const std::string& file, int index, int ppemX, int ppemY, bool bold, bool italic,
                  bool fixedPitch);
// Counts up whenever a strike is released: a strike pointer kept from a
// GetStrike stays valid while this is unchanged.
uint64_t StrikeEpoch();

// Largest ppem the renderer uses; larger requests are capped.
constexpr int kMaxPpem = 4000;

// Releases every strike, face and the FreeType library. Using text again
// afterwards starts FreeType again.
void ShutdownGlyphs();

}  // namespace plat::text

namespace plat::text {

// Design units of a face file that size choices need.
struct FaceUnits {
    int unitsPerEm = 2048;
    int winAscent = 1854, winDescent = 434;  // cell above and below the baseline
    int avgCharWidth = 0;                    // 0 when the face does not say
    bool valid = false;
};
FaceUnits GetFaceUnits(const std::string& file, int index);

// Whole pixels of the cell above or below the baseline for a size in
// design units at a scale (ppem / units per em).
int CellPixels(double units, double scale);

// The coverage mask of a filled polygon (device coordinates, even-odd),
// optionally limited to a box; left/top of the result are absolute device
// positions. Without a box the polygon must be of a sensible size.
GlyphImage RasterizePolygon(const std::vector<DevPoint>& points, const PixelBox* clip);

}  // namespace plat::text
