// Lines: the current position, LineTo and the polylines, with cosmetic
// (solid and styled) and wide pens.
//
// Cosmetic pens draw Bresenham lines that leave out their last pixel; a
// styled pen's dash pattern advances one step per pixel, starts afresh at
// MoveToEx and at each Polyline, and continues from one LineTo to the next.
// Wide pens draw all pixels within half the width of the centre line, with
// caps and joins, as one pixel set per call.
#include <algorithm>

#include "internal.h"

namespace plat::gdi {
namespace {

Bounds clipBounds(const Canvas& c) {
    return Bounds{c.cb.left, c.cb.top, c.cb.right, c.cb.bottom};
}

int64_t majorLength(POINT a, POINT b) {
    int64_t dx = std::llabs(int64_t(b.x) - a.x), dy = std::llabs(int64_t(b.y) - a.y);
    return std::max(dx, dy);
}

// One cosmetic segment; `pos` is the dash position of its first pixel and
// moves on by the pixels the segment covers.
void cosmeticSegment(Canvas& c, const PenInfo& pen, POINT a, POINT b, int64_t& pos, int rop) {
    Bounds bb = clipBounds(c);
    int64_t start = pos;
    if (pen.dashes.empty()) {
        Bresenham(a.x, a.y, b.x, b.y, false, bb,
                  [&](int x, int y, int64_t) { PaintPixel(c, x, y, pen.on, rop); });
    } else {
        Bresenham(a.x, a.y, b.x, b.y, false, bb, [&](int x, int y, int64_t i) {
            if (DashOn(pen, start + i))
                PaintPixel(c, x, y, pen.on, rop);
            else if (pen.paintGaps)
                PaintPixel(c, x, y, pen.off, rop);
        });
    }
    pos += majorLength(a, b);
}

std::vector<DPoint> toD(const std::vector<POINT>& pts) {
    std::vector<DPoint> out;
    out.reserve(pts.size());
    for (const POINT& p : pts) out.push_back(DPoint{double(p.x), double(p.y)});
    return out;
}

Ink penInk(const PenInfo& pen) {
    Ink ink;
    ink.kind = Ink::kSolid;
    ink.value = pen.on;
    return ink;
}

std::vector<POINT> devicePoints(const DC& dc, const POINT* pts, size_t n) {
    std::vector<POINT> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) out.push_back(ToDevice(dc, pts[i].x, pts[i].y));
    return out;
}

std::vector<DPoint> devicePointsD(const DC& dc, const POINT* pts, size_t n) {
    std::vector<DPoint> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) out.push_back(ToDeviceD(dc, pts[i].x, pts[i].y));
    return out;
}

// Draws a single segment with the DC's pen; `pos` carries the dash position.
void drawSegment(DC& dc, POINT a, POINT b, int64_t& pos) {
    Canvas c;
    if (!c.Begin(dc)) return;
    PenInfo pen = GetPenInfo(c);
    if (pen.null) return;
    if (!pen.wide) {
        cosmeticSegment(c, pen, a, b, pos, dc.s.rop2);
        return;
    }
    PaintRegion(c, StrokeRegion(toD({a, b}), false, pen.width, pen.cap, pen.join, CanvasBounds(c)),
                penInk(pen), dc.s.rop2);
}

// Draws a polyline as one pixel set, each pixel once, the dash pattern
// running on from `pos`.
void drawPolyline(DC& dc, const std::vector<POINT>& pts, int64_t& pos) {
    int64_t start = pos;
    for (size_t i = 0; i + 1 < pts.size(); ++i) pos += majorLength(pts[i], pts[i + 1]);
    Canvas c;
    if (!c.Begin(dc)) return;
    PenInfo pen = GetPenInfo(c);
    if (pen.null) return;
    Region on, off;
    OutlinePixels(c, pen, pts, false, on, off, start);
    PaintShape(c, pen, on, off, Region(), false);
}

}  // namespace

void StrokePolyline(Canvas& c, const PenInfo& pen, const std::vector<POINT>& pts, bool closed) {
    if (pen.null || pts.empty()) return;
    Region on, off;
    OutlinePixels(c, pen, pts, closed, on, off);
    PaintShape(c, pen, on, off, Region(), false);
}

void OutlinePixels(const Canvas& c, const PenInfo& pen, const std::vector<POINT>& pts, bool closed,
                   Region& on, Region& off, int64_t startPos) {
    on.Clear();
    off.Clear();
    if (pen.null || pts.empty()) return;
    if (pen.wide) {
        on = StrokeRegion(toD(pts), closed, pen.width, pen.cap, pen.join, CanvasBounds(c));
        return;
    }
    Bounds bb = clipBounds(c);
    std::vector<POINT> onPx, offPx;
    int64_t pos = startPos;
    size_t n = pts.size();
    size_t segs = closed ? n : n - 1;
    if (n == 1) segs = 0;
    for (size_t s = 0; s < segs; ++s) {
        POINT a = pts[s], b = pts[(s + 1) % n];
        int64_t start = pos;
        Bresenham(a.x, a.y, b.x, b.y, false, bb, [&](int x, int y, int64_t i) {
            if (DashOn(pen, start + i))
                onPx.push_back(POINT{x, y});
            else
                offPx.push_back(POINT{x, y});
        });
        pos += majorLength(a, b);
    }
    on = PixelsRegion(onPx);
    off = PixelsRegion(offPx).Subtract(on);
}

void PaintShape(Canvas& c, const PenInfo& pen, const Region& on, const Region& off,
                const Region& fill, bool withBrush) {
    int rop = c.dc->s.rop2;
    if (withBrush && !fill.Empty()) {
        Ink brush = BrushInk(c, c.dc->s.brush);
        Region f = fill;
        if (!on.Empty()) f = f.Subtract(on);
        if (!off.Empty()) f = f.Subtract(off);
        PaintRegion(c, f, brush, rop);
    }
    if (pen.null) return;
    PaintRegion(c, on, penInk(pen), rop);
    if (pen.paintGaps && !off.Empty()) {
        Ink gap;
        gap.kind = Ink::kSolid;
        gap.value = pen.off;
        PaintRegion(c, off, gap, rop);
    }
}

}  // namespace plat::gdi

using namespace plat::gdi;

BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->s.curPos;
    dc->s.curPos = POINT{x, y};
    dc->stylePos = 0;
    if (PathOpen(*dc)) PathMoveTo(*dc, ToDeviceD(*dc, x, y));
    return TRUE;
}

BOOL WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT point) {
    DC* dc = GetDC(hdc);
    if (!dc || !point) return FALSE;
    *point = dc->s.curPos;
    return TRUE;
}

BOOL WINAPI LineTo(HDC hdc, int x, int y) {
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    POINT from = dc->s.curPos;
    dc->s.curPos = POINT{x, y};
    if (PathOpen(*dc)) {
        PathLineTo(*dc, ToDeviceD(*dc, from.x, from.y), ToDeviceD(*dc, x, y));
        return TRUE;
    }
    int64_t pos = dc->stylePos;
    drawSegment(*dc, ToDevice(*dc, from.x, from.y), ToDevice(*dc, x, y), pos);
    dc->stylePos = static_cast<int>(pos % (1 << 30));
    return TRUE;
}

BOOL WINAPI Polyline(HDC hdc, const POINT* points, int count) {
    DC* dc = GetDC(hdc);
    if (!dc || !points || count < 2) return FALSE;
    if (PathOpen(*dc)) {
        PathPolyline(*dc, devicePointsD(*dc, points, count), false, true);
        return TRUE;
    }
    int64_t pos = 0;
    drawPolyline(*dc, devicePoints(*dc, points, count), pos);
    return TRUE;
}

BOOL WINAPI PolylineTo(HDC hdc, const POINT* points, DWORD count) {
    DC* dc = GetDC(hdc);
    if (!dc || !points || count == 0 || count > (1u << 28)) return FALSE;
    POINT from = dc->s.curPos;
    dc->s.curPos = points[count - 1];
    if (PathOpen(*dc)) {
        PathPolyline(*dc, devicePointsD(*dc, points, count), false, false,
                     ToDeviceD(*dc, from.x, from.y));
        return TRUE;
    }
    std::vector<POINT> pts{ToDevice(*dc, from.x, from.y)};
    for (DWORD i = 0; i < count; ++i) pts.push_back(ToDevice(*dc, points[i].x, points[i].y));
    int64_t pos = dc->stylePos;
    drawPolyline(*dc, pts, pos);
    dc->stylePos = static_cast<int>(pos % (1 << 30));
    return TRUE;
}

BOOL WINAPI PolyPolyline(HDC hdc, const POINT* points, const DWORD* counts, DWORD polylines) {
    if (!GetDC(hdc) || !points || !counts || polylines == 0) return FALSE;
    for (DWORD i = 0; i < polylines; ++i)
        if (counts[i] < 2 || counts[i] > (1u << 28)) return FALSE;
    size_t k = 0;
    for (DWORD i = 0; i < polylines; ++i) {
        Polyline(hdc, points + k, static_cast<int>(counts[i]));
        k += counts[i];
    }
    return TRUE;
}
