#include "region.h"

#include <algorithm>

namespace plat {
namespace {

// Sorts spans and merges overlapping or touching ones.
void normalize(std::vector<Span>& s) {
    s.erase(std::remove_if(s.begin(), s.end(), [](const Span& v) { return v.x1 <= v.x0; }),
            s.end());
    if (s.size() < 2) return;
    std::sort(s.begin(), s.end(), [](const Span& a, const Span& b) { return a.x0 < b.x0; });
    size_t out = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        if (s[i].x0 <= s[out].x1) {
            s[out].x1 = std::max(s[out].x1, s[i].x1);
        } else {
            s[++out] = s[i];
        }
    }
    s.resize(out + 1);
}

// Combines two sorted, disjoint span lists with a boolean operator by
// sweeping over their edges.
template <class F>
std::vector<Span> combineSpans(const std::vector<Span>& a, const std::vector<Span>& b, F in) {
    std::vector<int> xs;
    xs.reserve(2 * (a.size() + b.size()));
    for (const Span& s : a) {
        xs.push_back(s.x0);
        xs.push_back(s.x1);
    }
    for (const Span& s : b) {
        xs.push_back(s.x0);
        xs.push_back(s.x1);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::vector<Span> out;
    size_t ia = 0, ib = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        int x = xs[i];
        while (ia < a.size() && a[ia].x1 <= x) ++ia;
        while (ib < b.size() && b[ib].x1 <= x) ++ib;
        bool inA = ia < a.size() && a[ia].x0 <= x;
        bool inB = ib < b.size() && b[ib].x0 <= x;
        if (in(inA, inB)) {
            if (!out.empty() && out.back().x1 == x)
                out.back().x1 = xs[i + 1];
            else
                out.push_back({x, xs[i + 1]});
        }
    }
    return out;
}

const std::vector<Span> kNoSpans;

}  // namespace

Region::Region(const RECT& r) : Region(r.left, r.top, r.right, r.bottom) {}

Region::Region(int left, int top, int right, int bottom) {
    if (right > left && bottom > top) bands_.push_back({top, bottom, {{left, right}}});
}

void Region::Append(int top, int bottom, std::vector<Span>&& spans) {
    if (spans.empty() || bottom <= top) return;
    if (!bands_.empty() && bands_.back().bottom == top && bands_.back().spans == spans) {
        bands_.back().bottom = bottom;
        return;
    }
    bands_.push_back({top, bottom, std::move(spans)});
}

Region Region::FromRows(int firstRow, const std::vector<std::vector<Span>>& rows) {
    Region r;
    for (size_t i = 0; i < rows.size(); ++i) {
        std::vector<Span> s = rows[i];
        normalize(s);
        int y = firstRow + static_cast<int>(i);
        r.Append(y, y + 1, std::move(s));
    }
    return r;
}

Region Region::FromRects(const std::vector<RECT>& rects) {
    std::vector<const RECT*> byTop;
    byTop.reserve(rects.size());
    std::vector<int> ys;
    ys.reserve(2 * rects.size());
    for (const RECT& r : rects) {
        if (r.right <= r.left || r.bottom <= r.top) continue;
        byTop.push_back(&r);
        ys.push_back(r.top);
        ys.push_back(r.bottom);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::sort(byTop.begin(), byTop.end(),
              [](const RECT* a, const RECT* b) { return a->top < b->top; });
    Region out;
    std::vector<const RECT*> active;
    std::vector<Span> spans;
    size_t next = 0;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        const int y = ys[i];
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [y](const RECT* r) { return r->bottom <= y; }),
                     active.end());
        while (next < byTop.size() && byTop[next]->top <= y) active.push_back(byTop[next++]);
        spans.clear();
        for (const RECT* r : active) spans.push_back(Span{r->left, r->right});
        normalize(spans);
        out.Append(y, ys[i + 1], std::vector<Span>(spans));
    }
    return out;
}

RECT Region::Bounds() const {
    RECT r{0, 0, 0, 0};
    if (bands_.empty()) return r;
    r.top = bands_.front().top;
    r.bottom = bands_.back().bottom;
    r.left = bands_.front().spans.front().x0;
    r.right = bands_.front().spans.back().x1;
    for (const Band& b : bands_) {
        r.left = std::min(r.left, b.spans.front().x0);
        r.right = std::max(r.right, b.spans.back().x1);
    }
    return r;
}

int Region::Complexity() const {
    if (bands_.empty()) return 1;                                     // NULLREGION
    if (bands_.size() == 1 && bands_[0].spans.size() == 1) return 2;  // SIMPLEREGION
    return 3;                                                         // COMPLEXREGION
}

const std::vector<Span>* Region::RowSpans(int y) const {
    auto it = std::upper_bound(bands_.begin(), bands_.end(), y,
                               [](int v, const Band& b) { return v < b.bottom; });
    if (it == bands_.end() || it->top > y) return nullptr;
    return &it->spans;
}

bool Region::Contains(int x, int y) const {
    const std::vector<Span>* s = RowSpans(y);
    if (!s) return false;
    for (const Span& v : *s) {
        if (x < v.x0) return false;
        if (x < v.x1) return true;
    }
    return false;
}

bool Region::Intersects(const RECT& r) const {
    if (r.right <= r.left || r.bottom <= r.top) return false;
    for (const Band& b : bands_) {
        if (b.bottom <= r.top) continue;
        if (b.top >= r.bottom) break;
        for (const Span& v : b.spans)
            if (v.x0 < r.right && v.x1 > r.left) return true;
    }
    return false;
}

bool Region::ContainsRect(const RECT& r) const {
    if (r.right <= r.left || r.bottom <= r.top) return true;
    return Region(r).Subtract(*this).Empty();
}

void Region::Offset(int dx, int dy) {
    for (Band& b : bands_) {
        b.top += dy;
        b.bottom += dy;
        for (Span& v : b.spans) {
            v.x0 += dx;
            v.x1 += dx;
        }
    }
}

Region Region::Combine(const Region& a, const Region& b, Op op) {
    std::vector<int> ys;
    ys.reserve(2 * (a.bands_.size() + b.bands_.size()));
    for (const Band& v : a.bands_) {
        ys.push_back(v.top);
        ys.push_back(v.bottom);
    }
    for (const Band& v : b.bands_) {
        ys.push_back(v.top);
        ys.push_back(v.bottom);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    Region out;
    size_t ia = 0, ib = 0;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        int y = ys[i];
        while (ia < a.bands_.size() && a.bands_[ia].bottom <= y) ++ia;
        while (ib < b.bands_.size() && b.bands_[ib].bottom <= y) ++ib;
        const std::vector<Span>& sa =
            (ia < a.bands_.size() && a.bands_[ia].top <= y) ? a.bands_[ia].spans : kNoSpans;
        const std::vector<Span>& sb =
            (ib < b.bands_.size() && b.bands_[ib].top <= y) ? b.bands_[ib].spans : kNoSpans;
        std::vector<Span> spans;
        switch (op) {
            case Op::Union:
                spans = combineSpans(sa, sb, [](bool x, bool z) { return x || z; });
                break;
            case Op::Intersect:
                spans = combineSpans(sa, sb, [](bool x, bool z) { return x && z; });
                break;
            case Op::Subtract:
                spans = combineSpans(sa, sb, [](bool x, bool z) { return x && !z; });
                break;
            case Op::Xor:
                spans = combineSpans(sa, sb, [](bool x, bool z) { return x != z; });
                break;
        }
        out.Append(y, ys[i + 1], std::move(spans));
    }
    return out;
}

Region Region::Union(const Region& o) const {
    return Combine(*this, o, Op::Union);
}
Region Region::Intersect(const Region& o) const {
    return Combine(*this, o, Op::Intersect);
}
Region Region::Subtract(const Region& o) const {
    return Combine(*this, o, Op::Subtract);
}
Region Region::Xor(const Region& o) const {
    return Combine(*this, o, Op::Xor);
}

bool Region::operator==(const Region& o) const {
    if (bands_.size() != o.bands_.size()) return false;
    for (size_t i = 0; i < bands_.size(); ++i) {
        const Band& x = bands_[i];
        const Band& y = o.bands_[i];
        if (x.top != y.top || x.bottom != y.bottom || x.spans != y.spans) return false;
    }
    return true;
}

std::vector<RECT> Region::Rects() const {
    std::vector<RECT> out;
    for (const Band& b : bands_)
        for (const Span& v : b.spans) out.push_back(RECT{v.x0, b.top, v.x1, b.bottom});
    return out;
}

void Region::ClipSpan(int y, int x0, int x1, const std::function<void(int, int)>& fn) const {
    const std::vector<Span>* s = RowSpans(y);
    if (!s) return;
    for (const Span& v : *s) {
        if (v.x0 >= x1) break;
        int a = std::max(x0, v.x0), b = std::min(x1, v.x1);
        if (a < b) fn(a, b);
    }
}

}  // namespace plat
