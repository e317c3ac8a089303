/*
 * Wraps a pixman region as a value type and answers pixel queries from its sorted boxes. Building
 * from rows or rectangles drops empty pieces and lets pixman merge the rest; set operations write
 * into a fresh region and leave both operands as they were. Row and band lookups search the box
 * array and return views into it, so a view lasts only until the region is changed or destroyed.
 */
#include "region.h"

#include <algorithm>

namespace plat {
namespace {

pixman_box32_t Box(int left, int top, int right, int bottom) {
    return pixman_box32_t{left, top, right, bottom};
}

bool EmptyRect(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// Makes a region of boxes in any order, overlapping or not.
void InitBoxes(pixman_region32_t* r, const std::vector<pixman_box32_t>& boxes) {
    // Both paths initialise r afresh without releasing it, so it must hold no storage on entry.
    if (boxes.empty()) {
        pixman_region32_init(r);
        return;
    }
    pixman_region32_init_rects(r, boxes.data(), static_cast<int>(boxes.size()));
}

}  // namespace

Region::Region() {
    pixman_region32_init(&r_);
}

Region::Region(const RECT& r) : Region(r.left, r.top, r.right, r.bottom) {}

Region::Region(int left, int top, int right, int bottom) {
    // A zero-sized or inverted rectangle gives an empty region.
    if (right > left && bottom > top) {
        const pixman_box32_t box = Box(left, top, right, bottom);
        pixman_region32_init_rects(&r_, &box, 1);
    } else {
        pixman_region32_init(&r_);
    }
}

Region::Region(const Region& o) {
    pixman_region32_init(&r_);
    pixman_region32_copy(&r_, &o.r_);
}

Region::Region(Region&& o) noexcept : r_(o.r_) {
    // The member copy took over the box storage, so the source is made empty; otherwise both
    // destructors would release the same storage.
    pixman_region32_init(&o.r_);
}

Region& Region::operator=(const Region& o) {
    if (this != &o) pixman_region32_copy(&r_, &o.r_);
    return *this;
}

Region& Region::operator=(Region&& o) noexcept {
    // Without this test a self-move would release the storage and then adopt it again.
    if (this != &o) {
        pixman_region32_fini(&r_);
        r_ = o.r_;
        pixman_region32_init(&o.r_);
    }
    return *this;
}

Region::~Region() {
    pixman_region32_fini(&r_);
}

Region Region::FromRows(int firstRow, const std::vector<std::vector<Span>>& rows) {
    std::vector<pixman_box32_t> boxes;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Each span becomes a box one row high: with firstRow 5, span [3, 8) in rows[2] becomes
        // the box (3, 7, 8, 8).
        const int y = firstRow + static_cast<int>(i);
        for (const Span& s : rows[i])
            if (s.x1 > s.x0) boxes.push_back(Box(s.x0, y, s.x1, y + 1));
    }
    Region out;
    // The default constructor has already initialised r_, and InitBoxes does so again, so the
    // first state is released in between.
    pixman_region32_fini(&out.r_);
    InitBoxes(&out.r_, boxes);
    return out;
}

Region Region::FromRects(const std::vector<RECT>& rects) {
    std::vector<pixman_box32_t> boxes;
    boxes.reserve(rects.size());
    for (const RECT& r : rects)
        if (!EmptyRect(r)) boxes.push_back(Box(r.left, r.top, r.right, r.bottom));
    Region out;
    pixman_region32_fini(&out.r_);
    InitBoxes(&out.r_, boxes);
    return out;
}

bool Region::Empty() const {
    return !pixman_region32_not_empty(&r_);
}

RECT Region::Bounds() const {
    if (Empty()) return RECT{0, 0, 0, 0};
    const pixman_box32_t* e = pixman_region32_extents(&r_);
    return RECT{e->x1, e->y1, e->x2, e->y2};
}

int Region::Complexity() const {
    const int n = pixman_region32_n_rects(&r_);
    if (n == 0) return 1;  // NULLREGION
    if (n == 1) return 2;  // SIMPLEREGION
    return 3;              // COMPLEXREGION
}

const pixman_box32_t* Region::Boxes(int* count) const {
    return pixman_region32_rectangles(&r_, count);
}

SpanList Region::RowSpans(int y) const {
    int n = 0;
    const pixman_box32_t* boxes = Boxes(&n);
    const pixman_box32_t* end = boxes + n;
    // The bands lie one under the other: the first box ending below y starts
    // the band that holds row y, if any does.
    const pixman_box32_t* p =
        std::partition_point(boxes, end, [y](const pixman_box32_t& b) { return b.y2 <= y; });
    // With bands [0, 10) and [20, 30), row 10 passes over the first, whose bottom is exclusive,
    // and lands on the second, which starts below it: no spans.
    if (p == end || p->y1 > y) return SpanList();
    const pixman_box32_t* q = p;
    while (q != end && q->y1 == p->y1) ++q;
    return SpanList(p, q);
}

Band Region::BandAt(int y) const {
    int n = 0;
    const pixman_box32_t* boxes = Boxes(&n);
    const pixman_box32_t* end = boxes + n;
    const pixman_box32_t* p =
        std::partition_point(boxes, end, [y](const pixman_box32_t& b) { return b.y2 <= y; });
    // Row y lies below the last band, so the gap has no lower end; an empty region gives INT32_MIN
    // to INT32_MAX.
    if (p == end) return Band{p == boxes ? INT32_MIN : p[-1].y2, INT32_MAX, SpanList()};
    // Row y lies above band p: with bands [0, 10) and [20, 30), row 12 gives the gap [10, 20).
    if (p->y1 > y) return Band{p == boxes ? INT32_MIN : p[-1].y2, p->y1, SpanList()};
    const pixman_box32_t* q = p;
    while (q != end && q->y1 == p->y1) ++q;
    return Band{p->y1, p->y2, SpanList(p, q)};
}

bool Region::Contains(int x, int y) const {
    return pixman_region32_contains_point(&r_, x, y, nullptr);
}

bool Region::Intersects(const RECT& r) const {
    if (EmptyRect(r) || Empty()) return false;
    pixman_box32_t box = Box(r.left, r.top, r.right, r.bottom);
    // Partial overlap counts as well as full containment.
    return pixman_region32_contains_rectangle(&r_, &box) != PIXMAN_REGION_OUT;
}

bool Region::ContainsRect(const RECT& r) const {
    // An empty rectangle counts as contained even in an empty region, though Intersects says false
    // for it.
    if (EmptyRect(r)) return true;
    pixman_box32_t box = Box(r.left, r.top, r.right, r.bottom);
    return pixman_region32_contains_rectangle(&r_, &box) == PIXMAN_REGION_IN;
}

void Region::Offset(int dx, int dy) {
    pixman_region32_translate(&r_, dx, dy);
}

void Region::Clear() {
    pixman_region32_clear(&r_);
}

Region Region::Union(const Region& o) const {
    Region out;
    pixman_region32_union(&out.r_, &r_, &o.r_);
    return out;
}

Region Region::Intersect(const Region& o) const {
    Region out;
    pixman_region32_intersect(&out.r_, &r_, &o.r_);
    return out;
}

Region Region::Subtract(const Region& o) const {
    Region out;
    pixman_region32_subtract(&out.r_, &r_, &o.r_);
    return out;
}

Region Region::Xor(const Region& o) const {
    // The pixels in exactly one of the two regions: each minus the other, joined.
    return Subtract(o).Union(o.Subtract(*this));
}

bool Region::operator==(const Region& o) const {
    // An empty region may keep where it was cut; every empty one is equal.
    if (Empty() || o.Empty()) return Empty() == o.Empty();
    return pixman_region32_equal(&r_, &o.r_);
}

BandList Region::Bands() const {
    int n = 0;
    const pixman_box32_t* boxes = Boxes(&n);
    return BandList(boxes, boxes + n);
}

std::vector<RECT> Region::Rects() const {
    int n = 0;
    const pixman_box32_t* boxes = Boxes(&n);
    std::vector<RECT> out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        out.push_back(RECT{boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
    return out;
}

void Region::ClipSpan(int y, int x0, int x1, const std::function<void(int, int)>& fn) const {
    // The spans are read in place, so fn must not change this region.
    for (const Span v : RowSpans(y)) {
        // Spans run left to right, so none after this one can reach [x0, x1).
        if (v.x0 >= x1) break;
        int a = std::max(x0, v.x0), b = std::min(x1, v.x1);
        // For spans [0, 5) and [8, 12), asking for [3, 10) calls fn(3, 5) and fn(8, 10). A span
        // wholly left of x0 gives a >= b and is skipped.
        if (a < b) fn(a, b);
    }
}

}  // namespace plat
