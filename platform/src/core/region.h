// Regions of device pixels as y-x bands: each band covers the rows
// [top, bottom) and holds sorted, disjoint, non-touching spans [x0, x1).
// Adjacent bands with equal spans are merged, so two regions covering the
// same pixels have the same representation.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "windef.h"

namespace plat {

struct Span {
    int x0, x1;
    bool operator==(const Span&) const = default;
};

struct Band {
    int top, bottom;
    std::vector<Span> spans;
};

class Region {
public:
    Region() = default;
    explicit Region(const RECT& r);
    Region(int left, int top, int right, int bottom);

    // Builds a region from rows of spans: rows[i] holds the spans of row
    // firstRow + i (they need not be sorted or disjoint).
    static Region FromRows(int firstRow, const std::vector<std::vector<Span>>& rows);
    // The union of rectangles (empty ones are left out), in one sweep.
    static Region FromRects(const std::vector<RECT>& rects);

    bool Empty() const { return bands_.empty(); }
    RECT Bounds() const;  // all zero when empty
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Complexity() const;
    bool Contains(int x, int y) const;
    bool Intersects(const RECT& r) const;
    bool ContainsRect(const RECT& r) const;

    void Offset(int dx, int dy);
    void Clear() { bands_.clear(); }

    Region Union(const Region& o) const;
    Region Intersect(const Region& o) const;
    Region Subtract(const Region& o) const;
    Region Xor(const Region& o) const;
    Region Intersect(const RECT& r) const { return Intersect(Region(r)); }

    bool operator==(const Region& o) const;

    const std::vector<Band>& Bands() const { return bands_; }
    // The region as disjoint rectangles, top to bottom, left to right.
    std::vector<RECT> Rects() const;
    // Calls fn(x0, x1) for each part of row y's span [x0, x1) inside the region.
    void ClipSpan(int y, int x0, int x1, const std::function<void(int, int)>& fn) const;
    // The spans of row y (empty when outside).
    const std::vector<Span>* RowSpans(int y) const;

private:
    enum class Op { Union, Intersect, Subtract, Xor };
    static Region Combine(const Region& a, const Region& b, Op op);
    void Append(int top, int bottom, std::vector<Span>&& spans);

    std::vector<Band> bands_;
};

}  // namespace plat
