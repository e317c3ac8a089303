// The rectangle helpers. Rectangles are half-open: right and bottom edges
// are outside.
#include <algorithm>
#include <cstdint>

#include "windows.h"

// Does arithmetic and tests on rectangles held as four edges. Results that come out empty are
// stored as all zeros by the intersect, union and subtract helpers, which then return FALSE. They
// build the answer in a local first, so the destination may be one of the inputs. A null
// destination is refused, while a null input to the tests counts as empty or as no match.
BOOL WINAPI SetRect(LPRECT r, int left, int top, int right, int bottom) {
    if (!r) return FALSE;
    *r = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL WINAPI SetRectEmpty(LPRECT r) {
    return SetRect(r, 0, 0, 0, 0);
}

BOOL WINAPI CopyRect(LPRECT dst, const RECT* src) {
    if (!dst || !src) return FALSE;
    *dst = *src;
    return TRUE;
}

namespace {
// Edges move in 32-bit two's complement arithmetic: an edge pushed past the
// range wraps instead of overflowing.
LONG wrapAdd(LONG a, int d) {
    // Unsigned addition wraps by definition where signed overflow would be undefined: 2147483640
    // plus 10 gives -2147483646.
    return static_cast<LONG>(static_cast<uint32_t>(a) + static_cast<uint32_t>(d));
}
LONG wrapSub(LONG a, int d) {
    return static_cast<LONG>(static_cast<uint32_t>(a) - static_cast<uint32_t>(d));
}
}  // namespace

// Edges wrap one by one, so a rectangle whose right edge alone passes the limit ends up inverted
// and counts as empty.
BOOL WINAPI OffsetRect(LPRECT r, int dx, int dy) {
    if (!r) return FALSE;
    r->left = wrapAdd(r->left, dx);
    r->right = wrapAdd(r->right, dx);
    r->top = wrapAdd(r->top, dy);
    r->bottom = wrapAdd(r->bottom, dy);
    return TRUE;
}

// Negative amounts shrink. Edges 10 and 20 with dx = -6 become 16 and 14, an inverted rectangle
// that is not corrected here.
BOOL WINAPI InflateRect(LPRECT r, int dx, int dy) {
    if (!r) return FALSE;
    r->left = wrapSub(r->left, dx);
    r->right = wrapAdd(r->right, dx);
    r->top = wrapSub(r->top, dy);
    r->bottom = wrapAdd(r->bottom, dy);
    return TRUE;
}

BOOL WINAPI IsRectEmpty(const RECT* r) {
    return !r || r->right <= r->left || r->bottom <= r->top;
}

BOOL WINAPI IntersectRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (!dst) return FALSE;
    // Touching edges do not overlap: 0 to 10 and 10 to 20 share no pixel.
    if (!a || !b || IsRectEmpty(a) || IsRectEmpty(b) || a->left >= b->right ||
        b->left >= a->right || a->top >= b->bottom || b->top >= a->bottom) {
        SetRectEmpty(dst);
        return FALSE;
    }
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    *dst = r;
    return TRUE;
}

BOOL WINAPI UnionRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (!dst) return FALSE;
    // An empty input is ignored instead of pulling the result towards its coordinates.
    bool ea = !a || IsRectEmpty(a), eb = !b || IsRectEmpty(b);
    if (ea && eb) {
        SetRectEmpty(dst);
        return FALSE;
    }
    if (ea) {
        *dst = *b;
        return TRUE;
    }
    if (eb) {
        *dst = *a;
        return TRUE;
    }
    RECT r{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
           std::max(a->bottom, b->bottom)};
    *dst = r;
    return TRUE;
}

// Cutting columns 0 to 30 from a 100 by 100 square leaves 30 to 100. Cutting columns 40 to 60
// would leave two pieces, so the square is returned whole.
BOOL WINAPI SubtractRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (!dst || !a) return FALSE;
    RECT r = *a;
    RECT i;
    if (b && IntersectRect(&i, a, b)) {
        // Only a cut that removes a full side of a leaves a rectangle.
        if (i.top == r.top && i.bottom == r.bottom) {
            if (i.left == r.left)
                r.left = i.right;
            else if (i.right == r.right)
                r.right = i.left;
        } else if (i.left == r.left && i.right == r.right) {
            if (i.top == r.top)
                r.top = i.bottom;
            else if (i.bottom == r.bottom)
                r.bottom = i.top;
        }
    }
    // When b covers a entirely, the left edge moves onto the right one and the result is empty.
    if (IsRectEmpty(&r)) {
        SetRectEmpty(dst);
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

BOOL WINAPI PtInRect(const RECT* r, POINT p) {
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

BOOL WINAPI EqualRect(const RECT* a, const RECT* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
           a->bottom == b->bottom;
}
