// Paths: recording figures between BeginPath and EndPath, and filling,
// stroking and clipping with them.
#include <cmath>

#include "internal.h"

namespace plat::gdi {

// The figure being drawn; a new one starts at `from` (the current position
// before the call) when the last one was closed or there is none.
static PathFigure& currentFigure(DC& dc, DPoint from) {
    Path& p = dc.s.path;
    if (p.figures.empty() || p.figures.back().closed)
        p.figures.push_back(PathFigure{{PathPoint{from.x, from.y}}, false});
    return p.figures.back();
}

void PathMoveTo(DC& dc, DPoint p) {
    Path& path = dc.s.path;
    // A second move in a row overwrites the lone start point instead of adding a figure: moving to
    // (1, 1) and then (5, 5) leaves one figure holding (5, 5).
    if (!path.figures.empty() && path.figures.back().points.size() == 1 &&
        !path.figures.back().closed)
        path.figures.back().points[0] = PathPoint{p.x, p.y};
    else
        path.figures.push_back(PathFigure{{PathPoint{p.x, p.y}}, false});
}

void PathLineTo(DC& dc, DPoint from, DPoint p) {
    currentFigure(dc, from).points.push_back(PathPoint{p.x, p.y});
}

void PathPolyline(DC& dc, const std::vector<DPoint>& pts, bool closed, bool newFigure,
                  DPoint from) {
    if (pts.empty()) return;
    size_t i = 0;
    if (newFigure) {
        PathMoveTo(dc, pts[0]);
        from = pts[0];
        // PathMoveTo has already stored pts[0], so copying starts at the second point.
        i = 1;
    }
    // Without newFigure the points continue the open figure, and `from` matters only if one has to
    // be started.
    PathFigure& f = currentFigure(dc, from);
    for (; i < pts.size(); ++i) f.points.push_back(PathPoint{pts[i].x, pts[i].y});
    if (closed) f.closed = true;
}

void PathClose(DC& dc) {
    Path& p = dc.s.path;
    // Closing only sets the flag; the start point is not repeated. A figure with a lone point
    // stays open, so PathMoveTo can still move it.
    if (!p.figures.empty() && p.figures.back().points.size() > 1) p.figures.back().closed = true;
}

void PathAddFigure(DC& dc, const std::vector<PathPoint>& points, bool closed) {
    if (!dc.s.pathOpen || points.empty()) return;
    dc.s.path.figures.push_back(PathFigure{points, closed});
}

}  // namespace plat::gdi

namespace plat::gdi {
namespace {

std::vector<std::vector<FixPoint>> fixFigures(const Path& p) {
    std::vector<std::vector<FixPoint>> out;
    for (const PathFigure& f : p.figures) {
        // The closed flag is not carried over, because ScanPolygons joins the last point to the
        // first: an open figure fills as if it were closed.
        if (f.points.size() < 2) continue;
        std::vector<FixPoint> poly;
        poly.reserve(f.points.size());
        for (const PathPoint& q : f.points) poly.push_back(ToFix(q.x, q.y));
        out.push_back(std::move(poly));
    }
    return out;
}

std::vector<POINT> roundFigure(const PathFigure& f) {
    std::vector<POINT> out;
    for (const PathPoint& q : f.points) {
        // Adding a half and flooring rounds halves upward on both sides of zero: 2.5 becomes 3 and
        // -2.5 becomes -2. A cast alone would truncate toward zero.
        POINT p{static_cast<LONG>(std::floor(q.x + 0.5)), static_cast<LONG>(std::floor(q.y + 0.5))};
        if (out.empty() || out.back().x != p.x || out.back().y != p.y) out.push_back(p);
    }
    return out;
}

void discard(DC& dc) {
    dc.s.path.figures.clear();
    dc.s.pathOpen = false;
    dc.s.pathClosed = false;
}

// Fills and/or strokes the finished path of a DC, then discards it.
BOOL renderPath(HDC hdc, bool fill, bool stroke) {
    DC* dc = GetDC(hdc);
    if (!dc || !dc->s.pathClosed) return FALSE;
    // The path is taken out of the DC before drawing starts, so it is used up even when Begin
    // refuses.
    Path path = std::move(dc->s.path);
    discard(*dc);
    Canvas c;
    if (!c.Begin(*dc)) return TRUE;
    PenInfo pen = GetPenInfo(c);
    if (!stroke) pen.null = true;
    Region on, off, area;
    if (!pen.null) {
        for (const PathFigure& f : path.figures) {
            std::vector<POINT> pts = roundFigure(f);
            if (pts.empty()) continue;
            Region a, b;
            OutlinePixels(c, pen, pts, f.closed, a, b);
            // The pixels of all figures are merged before painting, so one crossed by two figures
            // appears once; with an XOR mode a second pass would undo the first.
            on = on.Union(a);
            off = off.Union(b);
        }
        // A pixel in both sets counts as `on`, whichever figure came first.
        off = off.Subtract(on);
    }
    if (fill) area = PolygonRegion(fixFigures(path), dc->s.polyFillMode, CanvasBounds(c));
    PaintShape(c, pen, on, off, area, fill);
    return TRUE;
}

}  // namespace
}  // namespace plat::gdi

using namespace plat::gdi;

BOOL WINAPI BeginPath(HDC hdc) {
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    discard(*dc);
    dc->s.pathOpen = true;
    return TRUE;
}

BOOL WINAPI EndPath(HDC hdc) {
    DC* dc = GetDC(hdc);
    if (!dc || !dc->s.pathOpen) return FALSE;
    dc->s.pathOpen = false;
    dc->s.pathClosed = true;
    return TRUE;
}

BOOL WINAPI AbortPath(HDC hdc) {
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    discard(*dc);
    return TRUE;
}

BOOL WINAPI CloseFigure(HDC hdc) {
    DC* dc = GetDC(hdc);
    if (!dc || !dc->s.pathOpen) return FALSE;
    PathClose(*dc);
    return TRUE;
}

BOOL WINAPI FillPath(HDC hdc) {
    return renderPath(hdc, true, false);
}
BOOL WINAPI StrokePath(HDC hdc) {
    return renderPath(hdc, false, true);
}
BOOL WINAPI StrokeAndFillPath(HDC hdc) {
    return renderPath(hdc, true, true);
}

HRGN WINAPI PathToRegion(HDC hdc) {
    DC* dc = GetDC(hdc);
    if (!dc || !dc->s.pathClosed) return nullptr;
    auto* o = new RegionObject();
    o->rgn = PolygonRegion(fixFigures(dc->s.path), dc->s.polyFillMode, RegionBounds());
    discard(*dc);
    return Register<HRGN>(o);
}

BOOL WINAPI SelectClipPath(HDC hdc, int mode) {
    DC* dc = GetDC(hdc);
    // A bad mode is refused before the path is touched, so the caller can still use it. RGN_AND to
    // RGN_COPY are consecutive values.
    if (!dc || !dc->s.pathClosed || mode < RGN_AND || mode > RGN_COPY) return FALSE;
    plat::Region r = PolygonRegion(fixFigures(dc->s.path), dc->s.polyFillMode, RegionBounds());
    discard(*dc);
    // ERROR is 0, while an empty clip reports NULLREGION, so clipping everything away still counts
    // as success.
    return CombineClip(*dc, &r, mode) != ERROR ? TRUE : FALSE;
}
