// Shape builders: polygon scan conversion, rounded rectangles and
// ellipses by rows, wide-pen strokes, and pixel lists, each giving a
// Region of device pixels limited to the part of device space asked for.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <memory_resource>
#include <span>

#include "internal.h"

namespace plat::gdi {
namespace {

constexpr int64_t kEps = kFix / 64;  // the sample point sits 1/64 pixel right of and below (x, y)
constexpr double kEpsD = 1.0 / 64;

template <class W>
int64_t ceilDiv(W a, W b) {  // b > 0
    W q = a / b;
    if (a % b != 0 && a > 0) ++q;
    return static_cast<int64_t>(q);
}

struct Edge {
    int64_t x0, y0, x1, y1;  // y0 < y1, fixed point
    int dir;
    int firstRow, lastRow;  // rows whose sample line crosses the edge
    bool narrow;            // every product below fits 64 bits
    // A narrow edge's crossing of the next row asked, kept exactly as
    // ceil(n / d) = at with n = at * d - rem, 0 <= rem < d, and the step of
    // one row split likewise: kFix * (x1 - x0) = stepAt * d + stepRem with
    // 0 <= stepRem < d.
    int64_t at, rem, d, stepAt, stepRem;
};

// Pixel column where a span starts for a crossing at row sample ys.
template <class W>
int64_t crossingStartIn(const Edge& e, int64_t ys) {
    W den = e.y1 - e.y0;
    W num = static_cast<W>(e.x0) * den + static_cast<W>(ys - e.y0) * (e.x1 - e.x0);
    return ceilDiv<W>(num - kEps * den, den * kFix);
}

int64_t crossingStart(const Edge& e, int64_t ys) {
    return e.narrow ? crossingStartIn<int64_t>(e, ys) : crossingStartIn<__int128>(e, ys);
}

// Fixed-point values below 2^28 keep the products of crossingStart below
// 2^62 (rows are sampled inside the edge, so |ys - y0| <= y1 - y0).
bool narrowEdge(const Edge& e) {
    constexpr int64_t kLimit = int64_t(1) << 28;
    auto small = [](int64_t v) { return v > -kLimit && v < kLimit; };
    return small(e.x0) && small(e.x1) && small(e.y0) && small(e.y1) && small(e.y1 - e.y0) &&
           small(e.x1 - e.x0);
}

// Readies a narrow edge to give its crossings row by row from `row` on:
// each Next() is crossingStart of the row after the one before, in exact
// integer steps instead of a division per row.
void startSteps(Edge& e, int row) {
    const int64_t den = e.y1 - e.y0, ys = int64_t(row) * kFix + kEps;
    const int64_t n = e.x0 * den + (ys - e.y0) * (e.x1 - e.x0) - kEps * den;
    e.d = den * kFix;
    e.at = ceilDiv<int64_t>(n, e.d);
    e.rem = e.at * e.d - n;
    const int64_t step = kFix * (e.x1 - e.x0);
    e.stepAt = step / e.d;
    e.stepRem = step % e.d;
    if (e.stepRem < 0) e.stepRem += e.d, --e.stepAt;
}

int64_t nextCrossing(Edge& e, int64_t ys) {
    if (!e.narrow) return crossingStart(e, ys);
    const int64_t x = e.at;
    // n + step = (at + stepAt) * d + (stepRem - rem), with |stepRem - rem| < d.
    const int64_t over = e.stepRem - e.rem;
    e.at += e.stepAt;
    if (over > 0) {
        ++e.at;
        e.rem = e.d - over;
    } else {
        e.rem = -over;
    }
    return x;
}

// Polygon corners in fixed point: device pixels are whole numbers of them.
FixPoint asFix(const FixPoint& p) {
    return p;
}
FixPoint asFix(const POINT& p) {
    return FixPoint{int64_t(p.x) * kFix, int64_t(p.y) * kFix};
}

int clampToInt(int64_t v, int lo, int hi) {
    return static_cast<int>(std::clamp<int64_t>(v, lo, hi));
}

// Collects spans of rows in any order and makes a region of them.
class RowBuilder final : public SpanSink {
public:
    explicit RowBuilder(const Bounds& b) : b_(b) {}
    void Add(int64_t y, int64_t x0, int64_t x1) override {  // [x0, x1)
        if (y < b_.top || y >= b_.bottom) return;
        int a = clampToInt(x0, b_.left, b_.right), c = clampToInt(x1, b_.left, b_.right);
        if (a >= c) return;
        items_.push_back(Item{static_cast<int>(y), a, c});
    }
    Region Build() {
        if (items_.empty()) return Region();
        std::stable_sort(items_.begin(), items_.end(),
                         [](const Item& p, const Item& q) { return p.y < q.y; });
        int first = items_.front().y;
        std::vector<std::vector<Span>> rows(static_cast<size_t>(items_.back().y - first + 1));
        for (const Item& it : items_) rows[it.y - first].push_back(Span{it.x0, it.x1});
        return Region::FromRows(first, rows);
    }

private:
    struct Item {
        int y, x0, x1;
    };
    Bounds b_;
    std::vector<Item> items_;
};

// The corners come in an array on the stack: no allocation per piece. Each
// side's terms are worked out once; a row's crossing is then the same
// p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y) as before, bit for bit, and
// the row's interval [lo, hi) spans the crossings of the sides that hold
// y in [min(p.y, q.y), max(p.y, q.y)).
template <size_t N>
void addConvex(SpanSink& rb, const DPoint (&corners)[N], const Bounds& b) {
    static_assert(N >= 3);
    const std::span<const DPoint> poly(corners);
    struct Side {
        double ya, yb, px, py, dx, dy;
    };
    Side sides[N];
    size_t k = 0;
    for (size_t i = 0; i < N; ++i) {
        const DPoint& p = poly[i];
        const DPoint& q = poly[(i + 1) % N];
        const double ya = std::min(p.y, q.y), yb = std::max(p.y, q.y);
        if (ya == yb) continue;  // no row lies in [ya, yb)
        sides[k++] = Side{ya, yb, p.x, p.y, q.x - p.x, q.y - p.y};
    }
    double ymin = poly[0].y, ymax = poly[0].y;
    for (const DPoint& p : poly) ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
    int64_t r0 = std::max<int64_t>(static_cast<int64_t>(std::ceil(ymin - kEpsD)), b.top);
    int64_t r1 = std::min<int64_t>(static_cast<int64_t>(std::ceil(ymax - kEpsD)), b.bottom);
    for (int64_t row = r0; row < r1; ++row) {
        const double y = row + kEpsD;
        bool any = false;
        double lo = 0, hi = 0;
        for (size_t i = 0; i < k; ++i) {
            const Side& e = sides[i];
            if (y < e.ya || y >= e.yb) continue;
            const double x = e.px + (y - e.py) * e.dx / e.dy;
            if (!any) {
                lo = hi = x;
                any = true;
            } else {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        }
        if (!(any && hi > lo)) continue;
        rb.Add(row, static_cast<int64_t>(std::ceil(lo - kEpsD)),
               static_cast<int64_t>(std::ceil(hi - kEpsD)));
    }
}

void addDisc(SpanSink& rb, DPoint c, double r, const Bounds& b) {
    int64_t r0 = std::max<int64_t>(static_cast<int64_t>(std::ceil(c.y - r - kEpsD)), b.top);
    int64_t r1 = std::min<int64_t>(static_cast<int64_t>(std::ceil(c.y + r - kEpsD)), b.bottom);
    for (int64_t y = r0; y < r1; ++y) {
        double dy = y + kEpsD - c.y;
        double hw2 = r * r - dy * dy;
        if (hw2 <= 0) continue;
        double hw = std::sqrt(hw2);
        rb.Add(y, static_cast<int64_t>(std::ceil(c.x - hw - kEpsD)),
               static_cast<int64_t>(std::ceil(c.x + hw - kEpsD)));
    }
}

}  // namespace

template <class Polygons, class Sink>
void ScanPolygons(const Polygons& polygons, int fillMode, const Bounds& b, Sink& rb) {
    // Small polygons scan without heap allocation.
    alignas(std::max_align_t) std::byte scratch[4096];
    std::pmr::monotonic_buffer_resource arena(scratch, sizeof scratch);
    std::pmr::vector<Edge> edges(&arena);
    for (const auto& poly : polygons) {
        size_t n = poly.size();
        if (n < 2) continue;
        for (size_t i = 0; i < n; ++i) {
            FixPoint p = asFix(poly[i]), q = asFix(poly[(i + 1) % n]);
            if (p.y == q.y) continue;
            Edge e;
            e.dir = p.y < q.y ? 1 : -1;
            if (p.y > q.y) std::swap(p, q);
            e.x0 = p.x, e.y0 = p.y, e.x1 = q.x, e.y1 = q.y;
            // Rows r with y0 <= r * kFix + kEps < y1.
            e.firstRow = clampToInt(ceilDiv<int64_t>(e.y0 - kEps, kFix), b.top, b.bottom);
            e.lastRow =
                clampToInt(ceilDiv<int64_t>(e.y1 - kEps, kFix) - 1, b.top - 1, b.bottom - 1);
            if (e.firstRow > e.lastRow) continue;
            e.narrow = narrowEdge(e);
            if (e.narrow) startSteps(e, e.firstRow);
            edges.push_back(e);
        }
    }
    if (edges.empty()) return;
    // The spans of row y between its crossings, sorted.
    auto emitRow = [&](int y, const std::pair<int64_t, int>* xs, size_t k) {
        if (fillMode == WINDING) {
            int wind = 0;
            int64_t start = 0;
            for (size_t i = 0; i < k; ++i) {
                const auto& [x, d] = xs[i];
                int before = wind;
                wind += d;
                if (before == 0 && wind != 0) start = x;
                if (before != 0 && wind == 0) rb.Add(y, start, x);
            }
        } else {
            for (size_t i = 0; i + 1 < k; i += 2) rb.Add(y, xs[i].first, xs[i + 1].first);
        }
    };
    constexpr size_t kFewEdges = 16;
    if (edges.size() <= kFewEdges) {
        // A few edges (a wall, an arrowhead): each row asks every edge, in
        // the same order of crossings as below.
        int top = edges[0].firstRow, bottom = edges[0].lastRow;
        for (const Edge& e : edges)
            top = std::min(top, e.firstRow), bottom = std::max(bottom, e.lastRow);
        std::pair<int64_t, int> xs[kFewEdges];
        for (int y = top; y <= bottom; ++y) {
            const int64_t ys = static_cast<int64_t>(y) * kFix + kEps;
            size_t k = 0;
            for (Edge& e : edges)
                if (e.firstRow <= y && y <= e.lastRow) {
                    const std::pair<int64_t, int> v{nextCrossing(e, ys), e.dir};
                    size_t j = k++;
                    for (; j > 0 && v < xs[j - 1]; --j) xs[j] = xs[j - 1];
                    xs[j] = v;
                }
            emitRow(y, xs, k);
        }
        return;
    }
    std::sort(edges.begin(), edges.end(),
              [](const Edge& a, const Edge& c) { return a.firstRow < c.firstRow; });
    std::pmr::vector<Edge*> active(&arena);
    std::pmr::vector<std::pair<int64_t, int>> xs(&arena);
    size_t next = 0;
    int y = edges[0].firstRow;
    while (next < edges.size() || !active.empty()) {
        if (active.empty() && next < edges.size()) y = std::max(y, edges[next].firstRow);
        while (next < edges.size() && edges[next].firstRow <= y) active.push_back(&edges[next++]);
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [y](const Edge* e) { return e->lastRow < y; }),
                     active.end());
        if (active.empty()) continue;
        int64_t ys = static_cast<int64_t>(y) * kFix + kEps;
        xs.clear();
        for (Edge* e : active) xs.emplace_back(nextCrossing(*e, ys), e->dir);
        std::sort(xs.begin(), xs.end());
        emitRow(y, xs.data(), xs.size());
        ++y;
    }
}

template void ScanPolygons(const PolygonList&, int, const Bounds&, SpanSink&);
template void ScanPolygons(const ScratchPolygonList&, int, const Bounds&, SpanSink&);
template void ScanPolygons(const ScratchPolygonList&, int, const Bounds&, DirectSpans&);
template void ScanPolygons(const ScratchPointLists&, int, const Bounds&, SpanSink&);
template void ScanPolygons(const ScratchPointLists&, int, const Bounds&, DirectSpans&);

Region PolygonRegion(const std::vector<std::vector<FixPoint>>& polygons, int fillMode,
                     const Bounds& b) {
    RowBuilder rb(b);
    ScanPolygons(polygons, fillMode, b, static_cast<SpanSink&>(rb));
    return rb.Build();
}

RowShape RoundRectRows(int64_t l, int64_t t, int64_t r, int64_t b, int64_t ew, int64_t eh,
                       const Bounds& bounds, std::pmr::memory_resource* mem) {
    RowShape s(mem);
    if (r <= l || b <= t) return s;
    ew = std::min<int64_t>(std::llabs(ew), r - l);
    eh = std::min<int64_t>(std::llabs(eh), b - t);
    bool round = ew >= 2 && eh >= 2;
    double a = ew / 2.0, bb = eh / 2.0;
    double cxL = l + (ew - 1) / 2.0, cxR = r - 1 - (ew - 1) / 2.0;
    double cyT = t + (eh - 1) / 2.0, cyB = b - 1 - (eh - 1) / 2.0;
    int64_t y0 = std::max<int64_t>(t, bounds.top - 1), y1 = std::min<int64_t>(b - 1, bounds.bottom);
    if (y0 > y1) return s;
    s.top = static_cast<int>(y0);
    s.rows.reserve(static_cast<size_t>(y1 - y0 + 1));
    int64_t xlo = bounds.left - 1, xhi = bounds.right;
    for (int64_t y = y0; y <= y1; ++y) {
        // The shape is symmetric about its middle row: row t + b - 1 - y has
        // the same dy (cyT - (t + b - 1 - y) and y - cyB are the same exact
        // half-integer), so a row whose mirror is already made copies it.
        const int64_t mirror = t + b - 1 - y;
        if (mirror >= y0 && mirror < y) {
            s.rows.push_back(s.rows[size_t(mirror - y0)]);
            continue;
        }
        double dy = 0;
        if (round && y < cyT) dy = cyT - y;
        if (round && y > cyB) dy = y - cyB;
        int64_t xl = l, xr = r - 1;
        if (dy > 0) {
            double k = dy / bb;
            double hw = k >= 1 ? 0 : a * std::sqrt(1 - k * k);
            xl = static_cast<int64_t>(std::ceil(cxL - hw - 1e-7));
            xr = static_cast<int64_t>(std::floor(cxR + hw + 1e-7));
        }
        xl = std::max(xl, xlo);
        xr = std::min(xr, xhi);
        if (xl > xr) {
            s.rows.emplace_back(1, 0);
        } else {
            s.rows.emplace_back(static_cast<int>(xl), static_cast<int>(xr));
        }
    }
    return s;
}

namespace {

// Spans of rows given in order from the shape's top row into a region.
class ShapeRows final : public SpanSink {
public:
    explicit ShapeRows(const RowShape& s) : top_(s.top), rows_(s.rows.size()) {}
    void Add(int64_t y, int64_t x0, int64_t x1) override {
        rows_[size_t(y - top_)].push_back(Span{int(x0), int(x1)});
    }
    Region Build() const { return Region::FromRows(top_, rows_); }

private:
    int top_;
    std::vector<std::vector<Span>> rows_;
};

}  // namespace

Region RowsRegion(const RowShape& s) {
    ShapeRows rows(s);
    RowsSpans(s, rows);
    return rows.Build();
}

Region RowsBoundary(const RowShape& s) {
    ShapeRows rows(s);
    RowsBoundarySpans(s, rows);
    return rows.Build();
}

Region RowsInterior(const RowShape& s) {
    ShapeRows rows(s);
    RowsInteriorSpans(s, rows);
    return rows.Build();
}

Region StrokeRegion(const std::vector<DPoint>& pts, bool closed, double width, UINT cap, UINT join,
                    const Bounds& b) {
    RowBuilder rb(b);
    StrokeSpans(pts, closed, width, cap, join, b, rb);
    return rb.Build();
}

void StrokeSpans(const std::vector<DPoint>& pts, bool closed, double width, UINT cap, UINT join,
                 const Bounds& b, SpanSink& rb) {
    double r = width / 2.0;
    size_t n = pts.size();
    if (n == 0) return;
    // Skip the parts far outside the bounds.
    auto far = [&](const DPoint& p, const DPoint& q) {
        double m = r + 2;
        return (p.x < b.left - m && q.x < b.left - m) || (p.x > b.right + m && q.x > b.right + m) ||
               (p.y < b.top - m && q.y < b.top - m) || (p.y > b.bottom + m && q.y > b.bottom + m);
    };
    size_t segs = closed ? n : n - 1;
    if (n == 1 || segs == 0) {
        if (cap == PS_ENDCAP_ROUND) addDisc(rb, pts[0], r, b);
        if (cap == PS_ENDCAP_SQUARE)
            addConvex(rb,
                      {{pts[0].x - r, pts[0].y - r},
                       {pts[0].x + r, pts[0].y - r},
                       {pts[0].x + r, pts[0].y + r},
                       {pts[0].x - r, pts[0].y + r}},
                      b);
        return;
    }
    auto normal = [&](const DPoint& p, const DPoint& q, double& nx, double& ny) {
        double dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy);
        if (len == 0) return false;
        nx = -dy / len * r;
        ny = dx / len * r;
        return true;
    };
    for (size_t i = 0; i < segs; ++i) {
        const DPoint& p = pts[i];
        const DPoint& q = pts[(i + 1) % n];
        bool firstEnd = !closed && i == 0, lastEnd = !closed && i + 1 == segs;
        if (far(p, q)) continue;
        double nx, ny;
        if (!normal(p, q, nx, ny)) {
            if ((firstEnd || lastEnd) && cap == PS_ENDCAP_ROUND) addDisc(rb, p, r, b);
            continue;
        }
        DPoint a = p, c = q;
        double ux = ny, uy = -nx;  // along the segment, length r
        if (cap == PS_ENDCAP_SQUARE) {
            if (firstEnd) a = DPoint{a.x - ux, a.y - uy};
            if (lastEnd) c = DPoint{c.x + ux, c.y + uy};
        }
        addConvex(rb,
                  {{a.x + nx, a.y + ny},
                   {c.x + nx, c.y + ny},
                   {c.x - nx, c.y - ny},
                   {a.x - nx, a.y - ny}},
                  b);
        if (cap == PS_ENDCAP_ROUND) {
            if (firstEnd) addDisc(rb, p, r, b);
            if (lastEnd) addDisc(rb, q, r, b);
        }
    }
    // Joins at the vertices between two segments.
    for (size_t i = 0; i < n; ++i) {
        if (!closed && (i == 0 || i + 1 == n)) continue;
        const DPoint& v = pts[i];
        const DPoint& p = pts[(i + n - 1) % n];
        const DPoint& q = pts[(i + 1) % n];
        if (far(v, v)) continue;
        if (join == PS_JOIN_ROUND) {
            addDisc(rb, v, r, b);
            continue;
        }
        double n1x, n1y, n2x, n2y;
        if (!normal(p, v, n1x, n1y) || !normal(v, q, n2x, n2y)) continue;
        for (int side : {1, -1}) {
            DPoint e1{v.x + side * n1x, v.y + side * n1y}, e2{v.x + side * n2x, v.y + side * n2y};
            addConvex(rb, {v, e1, e2}, b);
            if (join == PS_JOIN_MITER) {
                // The miter tip: where the two offset edges meet, unless too far.
                double d1x = v.x - p.x, d1y = v.y - p.y, d2x = q.x - v.x, d2y = q.y - v.y;
                double den = d1x * d2y - d1y * d2x;
                if (std::fabs(den) < 1e-12) continue;
                double t = ((e2.x - e1.x) * d2y - (e2.y - e1.y) * d2x) / den;
                DPoint tip{e1.x + t * d1x, e1.y + t * d1y};
                if (std::hypot(tip.x - v.x, tip.y - v.y) > 10 * r) continue;
                addConvex(rb, {v, e1, tip, e2}, b);
            }
        }
    }
}

Region PixelsRegion(std::vector<POINT>& px) {
    if (px.empty()) return Region();
    std::sort(px.begin(), px.end(),
              [](const POINT& a, const POINT& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    int first = px.front().y;
    std::vector<std::vector<Span>> rows(static_cast<size_t>(px.back().y - first + 1));
    for (const POINT& p : px) {
        auto& row = rows[p.y - first];
        if (!row.empty() && row.back().x1 >= p.x)
            row.back().x1 = std::max<int>(row.back().x1, p.x + 1);
        else
            row.push_back(Span{p.x, p.x + 1});
    }
    return Region::FromRows(first, rows);
}

}  // namespace plat::gdi
