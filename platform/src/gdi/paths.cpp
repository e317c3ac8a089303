// Paths: recording figures between BeginPath and EndPath, and filling,
// stroking and clipping with them.
#include "internal.h"

namespace plat::gdi {

bool PathOpen(const DC& dc) {
    return dc.s.pathOpen;
}

static PathFigure& currentFigure(DC& dc) {
    Path& p = dc.s.path;
    if (p.figures.empty() || p.figures.back().closed) {
        double x = dc.s.curPos.x, y = dc.s.curPos.y;
        LogicalToDevice(dc, x, y);
        p.figures.push_back(PathFigure{{PathPoint{x, y}}, false});
    }
    return p.figures.back();
}

void PathMoveTo(DC& dc, DPoint p) {
    Path& path = dc.s.path;
    if (!path.figures.empty() && path.figures.back().points.size() == 1 &&
        !path.figures.back().closed)
        path.figures.back().points[0] = PathPoint{p.x, p.y};
    else
        path.figures.push_back(PathFigure{{PathPoint{p.x, p.y}}, false});
}

void PathLineTo(DC& dc, DPoint p) {
    currentFigure(dc).points.push_back(PathPoint{p.x, p.y});
}

void PathPolyline(DC& dc, const std::vector<DPoint>& pts, bool closed, bool newFigure) {
    if (pts.empty()) return;
    size_t i = 0;
    if (newFigure) {
        PathMoveTo(dc, pts[0]);
        i = 1;
    }
    PathFigure& f = currentFigure(dc);
    for (; i < pts.size(); ++i) f.points.push_back(PathPoint{pts[i].x, pts[i].y});
    if (closed) f.closed = true;
}

void PathClose(DC& dc) {
    Path& p = dc.s.path;
    if (!p.figures.empty() && p.figures.back().points.size() > 1) p.figures.back().closed = true;
}

void PathAddFigure(DC& dc, const std::vector<PathPoint>& points, bool closed) {
    if (!dc.s.pathOpen || points.empty()) return;
    dc.s.path.figures.push_back(PathFigure{points, closed});
}

}  // namespace plat::gdi
