// Regions of device pixels as y-x bands: each band covers the rows
// [top, bottom) and holds sorted, disjoint, non-touching spans [x0, x1).
// Adjacent bands with equal spans are merged, so two regions covering the
// same pixels have the same representation. The bands are pixman's (the
// region code of X servers), which keeps them in exactly this form.
#pragma once

#include <pixman.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "windef.h"

namespace plat {

struct Span {
    int x0, x1;
    bool operator==(const Span&) const = default;
};

// The spans of one band, read in place.
class SpanList {
public:
    class iterator {
    public:
        explicit iterator(const pixman_box32_t* p) : p_(p) {}
        Span operator*() const { return Span{p_->x1, p_->x2}; }
        iterator& operator++() {
            ++p_;
            return *this;
        }
        bool operator!=(const iterator& o) const { return p_ != o.p_; }

    private:
        const pixman_box32_t* p_;
    };
    SpanList() = default;
    SpanList(const pixman_box32_t* first, const pixman_box32_t* last)
        : first_(first), last_(last) {}
    iterator begin() const { return iterator(first_); }
    iterator end() const { return iterator(last_); }
    bool empty() const { return first_ == last_; }
    size_t size() const { return static_cast<size_t>(last_ - first_); }

private:
    const pixman_box32_t* first_ = nullptr;
    const pixman_box32_t* last_ = nullptr;
};

struct Band {
    int top, bottom;
    SpanList spans;
};

// The bands of a region, top to bottom.
class BandList {
public:
    class iterator {
    public:
        iterator(const pixman_box32_t* p, const pixman_box32_t* end) : p_(p), end_(end) {}
        Band operator*() const { return Band{p_->y1, p_->y2, SpanList(p_, bandEnd())}; }
        iterator& operator++() {
            p_ = bandEnd();
            return *this;
        }
        bool operator!=(const iterator& o) const { return p_ != o.p_; }

    private:
        const pixman_box32_t* bandEnd() const {
            const pixman_box32_t* q = p_;
            while (q != end_ && q->y1 == p_->y1) ++q;
            return q;
        }
        const pixman_box32_t* p_;
        const pixman_box32_t* end_;
    };
    BandList(const pixman_box32_t* first, const pixman_box32_t* last)
        : first_(first), last_(last) {}
    iterator begin() const { return iterator(first_, last_); }
    iterator end() const { return iterator(last_, last_); }

private:
    const pixman_box32_t* first_;
    const pixman_box32_t* last_;
};

class Region {
public:
    Region();
    explicit Region(const RECT& r);
    Region(int left, int top, int right, int bottom);
    Region(const Region& o);
    Region(Region&& o) noexcept;
    Region& operator=(const Region& o);
    Region& operator=(Region&& o) noexcept;
    ~Region();

    // Builds a region from rows of spans: rows[i] holds the spans of row
    // firstRow + i (they need not be sorted or disjoint).
    static Region FromRows(int firstRow, const std::vector<std::vector<Span>>& rows);
    // The union of rectangles (empty ones are left out), in one sweep.
    static Region FromRects(const std::vector<RECT>& rects);

    bool Empty() const;
    RECT Bounds() const;  // all zero when empty
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Complexity() const;
    bool Contains(int x, int y) const;
    bool Intersects(const RECT& r) const;
    bool ContainsRect(const RECT& r) const;

    void Offset(int dx, int dy);
    void Clear();

    Region Union(const Region& o) const;
    Region Intersect(const Region& o) const;
    Region Subtract(const Region& o) const;
    Region Xor(const Region& o) const;
    Region Intersect(const RECT& r) const { return Intersect(Region(r)); }

    bool operator==(const Region& o) const;

    BandList Bands() const;
    // The region as disjoint rectangles, top to bottom, left to right.
    std::vector<RECT> Rects() const;
    // Calls fn(x0, x1) for each part of row y's span [x0, x1) inside the region.
    void ClipSpan(int y, int x0, int x1, const std::function<void(int, int)>& fn) const;
    // The spans of row y (empty when outside).
    SpanList RowSpans(int y) const;
    // The band that holds row y, or the rows around y that the region leaves
    // out (no spans), as far as they reach.
    Band BandAt(int y) const;

private:
    const pixman_box32_t* Boxes(int* count) const;

    pixman_region32_t r_;
};

}  // namespace plat
