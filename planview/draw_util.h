// What the plan's drawers share: the current settings, colours, the view
// transform of single points, polar offsets, the device rounding and the
// pens and brushes that are made, selected and deleted around one figure.
#pragma once

#include <windows.h>

#include <cstdint>

#include "model/document.h"
#include "model/program.h"
#include "model/records.h"
#include "resources/command_ids.h"
#include "shared/rounding.h"

struct DesignSettings;

namespace plan {

// The view command of the top view (plan of the working floor).
// Projected coordinates are kept strictly inside this window.
inline constexpr float COORD_LIMIT = 30000.0f;
inline constexpr float DEG_PER_RAD = 57.29578f;

// The design's pen and paper colours as GDI colours.
COLORREF Foreground(const DesignSettings* s);
COLORREF Background(const DesignSettings* s);
bool IsTopView();
// The metafile DC in metafile mode, else the given one.
inline HDC Target(HDC dc) {
    return gMetafileMode ? gMetafileDC : dc;
}

struct ViewPoint {
    float x;
    float y;
    float z;
};
// A model point in the view with the plan zoom (TransformToView).
ViewPoint ToView(float x, float y, float z);
// The same, with the perspective of the scaled view when it is on.
ViewPoint ToViewWithPerspective(float x, float y, float z);
// A device coordinate: + 0.5, truncated to 16 bits.
inline int Round(float v) {
    return RoundToI16(v);
}
inline POINT RoundPoint(float x, float y) {
    return POINT{Round(x), Round(y)};
}
// The direction from point 0 to point 1 in [0, 2 pi), as
// GetLineLengthAndAngle measures it (0 for a zero length).
float Angle(float x0, float y0, float x1, float y1);
// (x, y) + polar(angle, length) in a plane whose second axis grows downward.
void Polar(float x, float y, float angle, float length, float* outX, float* outY);
// True when each value lies strictly inside +-COORD_LIMIT.
inline bool InsideLimits(float x0, float y0, float x1, float y1) {
    auto inside = [](float v) { return v > -COORD_LIMIT && v < COORD_LIMIT; };
    return inside(x0) && inside(y0) && inside(x1) && inside(y1);
}

// A line between device coordinates on the DC, or on the metafile DC with
// its scales in metafile mode.
void DeviceLine(HDC dc, float x0, float y0, float x1, float y1);
// A model segment projected (perspective by the scaled view) and drawn
// without going to the export: the lines the export does not take.
void ProjectedLine(HDC dc, float x0, float y0, float z0, float x1, float y1, float z1);
// The same for a segment whose ends are already in the view (ToView).
void ViewLine(HDC dc, ViewPoint p, ViewPoint q);

// Pens, brushes and fonts made once per look and kept for the next figures
// and redraws, so that drawing an object makes and deletes none. The cache
// owns them: callers select them and select the previous object back, and
// never delete them. Each kind keeps at most a few dozen; one more empties
// that kind's cache first (the layer deletes an object still selected once
// it is deselected). An object the layer no longer knows (its session
// ended) is made again.
HPEN CachedPen(int style, int width, COLORREF color);
HBRUSH CachedBrush(COLORREF color);
HFONT CachedFont(const LOGFONTA& font);
// Deletes every cached object.
void ReleaseCachedObjects();
// Counts the cached objects made and deleted: while it stays, a handle the
// cache gave in a walk is still the one it gives for that description.
uint64_t CachedObjectsVersion();
// Held over a walk that draws many figures: each cached object is checked
// with the layer once in it rather than at every use.
class CacheWalk {
public:
    CacheWalk();
    ~CacheWalk();
    CacheWalk(const CacheWalk&) = delete;
    CacheWalk& operator=(const CacheWalk&) = delete;
    // A number of the outermost walk running, different for each; 0 outside
    // a walk.
    static uint64_t Current();
};

// What a caller knows of the pen selected into a DC: nothing, a solid pen
// one pixel wide, or another.
enum class PenLook : uint8_t { Unknown, ThinSolid, Other };

// The segments between successive model points drawn as DrawModelLine
// (without zoom) draws each, with every point projected once: the first
// point moves, each later one draws from the one before. Where one-pixel
// solid lines are copied onto the DC (the pixels of a run of segments are
// then those of each drawn alone), a run of segments goes to the layer as
// one polyline, drawn at the latest by Flush or at the end of the chain;
// the current position is left at the last point, as LineTo leaves it.
// A point given again as it was given last, or as the chain's first point,
// takes the projection it had then.
class ModelChain {
public:
    // `pen` tells what the pen selected into the DC is (Unknown: it is
    // looked for).
    explicit ModelChain(HDC dc, PenLook pen = PenLook::Unknown);
    ~ModelChain();
    ModelChain(const ModelChain&) = delete;
    ModelChain& operator=(const ModelChain&) = delete;
    void To(const float p[3]);
    // Starts again at p without drawing to it (a run whose last point is
    // p's pixel goes on).
    void Move(const float p[3]);
    // Draws what the chain holds back.
    void Flush();

private:
    struct Point {
        float model[3];
        float view[3];
        int x, y;    // the view point rounded to the device
        bool plain;  // needs no clipping at the near plane
    };
    static constexpr int kRun = 64;
    // The point p in the view: the one before or the first reused where p is
    // bit for bit its model point, else projected.
    void Place(const float p[3], Point* out) const;
    HDC dc_;
    float zoom_;
    uint8_t perspective_;
    bool batches_;
    bool started_ = false;
    Point last_{};
    Point first_{};
    POINT run_[kRun];
    int runCount_ = 0;
};

// While one lives, the spans DrawSegmentEdge draws on its DC (the spans of
// one row, drawn whole without a pen change between them) feed one chain.
class RowChain {
public:
    // `pen` as for ModelChain.
    explicit RowChain(HDC dc, PenLook pen = PenLook::Unknown);
    ~RowChain();
    RowChain(const RowChain&) = delete;
    RowChain& operator=(const RowChain&) = delete;
    // The chain of the innermost row drawn on the DC, or none.
    static ModelChain* On(HDC dc);

private:
    ModelChain chain_;
    HDC dc_;
    RowChain* outer_;
};

// A pen or brush made for one figure: selected into the DC while it lives,
// then the previous one selected back and it is deleted. One that cannot be
// made is not selected.
class ScopedObject {
public:
    ScopedObject(HDC dc, HGDIOBJ object, bool owned = true);
    ~ScopedObject();
    ScopedObject(const ScopedObject&) = delete;
    ScopedObject& operator=(const ScopedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ object_;
    HGDIOBJ previous_ = nullptr;
    bool owned_;
};

}  // namespace plan
