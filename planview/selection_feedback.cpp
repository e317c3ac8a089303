// Selection feedback: handle squares on selected vertices, or a dotted box
// with corner squares around a whole selected object, and the outline of
// selected doors, windows and deck steps. All of it inverts what lies under
// it, so drawing the same feedback twice removes it.
#include <initializer_list>
#include <utility>
#include <vector>

#include "model/objects.h"
#include "model/projection.h"
#include "model/selection.h"
#include "planview/draw_util.h"
#include "planview/planview.h"

namespace {

// The plan window's DC for one piece of feedback.
class PlanDC {
public:
    PlanDC() : dc_(gPlanWindow ? GetDC(gPlanWindow) : nullptr) {}
    ~PlanDC() {
        if (dc_) ReleaseDC(gPlanWindow, dc_);
    }
    PlanDC(const PlanDC&) = delete;
    PlanDC& operator=(const PlanDC&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

// Box indices: elevation, x, depth minima, then the maxima.
enum { E0 = 0, X0 = 1, D0 = 2, E1 = 3, X1 = 4, D1 = 5 };

bool HasExtent(const float box[6], int axisMin) {
    return plan::Round(box[axisMin]) != plan::Round(box[axisMin + 3]);
}

// The edges of one drag outline. An edge that falls on one already drawn
// (the near and far edges of a box seen from the front or the side) is
// drawn once, so that the two do not cancel each other out.
class Edges {
public:
    explicit Edges(HDC dc) : dc_(dc) {}
    void Add(float x0, float e0, float d0, float x1, float e1, float d1) {
        ProjectSegment(&x0, &e0, &d0, &x1, &e1, &d1, gScaledView);
        const POINT a{plan::Round(x0), plan::Round(e0)}, b{plan::Round(x1), plan::Round(e1)};
        for (const auto& [p, q] : drawn_) {
            if ((Same(p, a) && Same(q, b)) || (Same(p, b) && Same(q, a))) return;
        }
        drawn_.push_back({a, b});
        MoveToEx(dc_, a.x, a.y, nullptr);
        LineTo(dc_, b.x, b.y);
    }
    // The closed outline through four model points (x, elevation, depth).
    void Ring(const float p[4][3]) {
        for (int i = 0; i < 4; ++i) {
            const float* a = p[i];
            const float* b = p[(i + 1) % 4];
            Add(a[0], a[1], a[2], b[0], b[1], b[2]);
        }
    }

private:
    static bool Same(POINT p, POINT q) { return p.x == q.x && p.y == q.y; }
    HDC dc_;
    std::vector<std::pair<POINT, POINT>> drawn_;
};

// The corner squares of one box. Corners that fall on the same device point
// (the near and far corners seen from the front or the side) get one
// square, which their two inversions would otherwise take away again.
class Corners {
public:
    Corners(HDC dc, const float box[6]) : dc_(dc), box_(box) {}
    void Add(int x, int e, int d) {
        const plan::ViewPoint p = plan::ToViewWithPerspective(box_[x], box_[e], box_[d]);
        const POINT c{plan::Round(p.x), plan::Round(p.y)};
        for (const POINT& q : drawn_) {
            if (q.x == c.x && q.y == c.y) return;
        }
        drawn_.push_back(c);
        InvertHandleSquare(dc_, box_[x], box_[e], box_[d]);
    }

private:
    HDC dc_;
    const float* box_;
    std::vector<POINT> drawn_;
};

void BoxHandles(HDC dc, const ObjectRecord* object, bool topView) {
    const float* b = object->box3D;
    const bool x = HasExtent(b, X0), e = HasExtent(b, E0), d = HasExtent(b, D0);
    const bool text = object->kind == OBJ_TEXT;
    Corners corners(dc, b);
    if (x && e && d && !text) {
        for (int depth : {D0, D1}) {
            corners.Add(X0, E0, depth);
            corners.Add(X1, E0, depth);
            if (!topView) {
                corners.Add(X1, E1, depth);
                corners.Add(X0, E1, depth);
            }
        }
        return;
    }
    if (!x) {
        for (int depth : {D0, D1}) {
            corners.Add(X0, E0, depth);
            corners.Add(X0, E1, depth);
        }
    } else if (!d) {
        corners.Add(X0, E0, D0);
        corners.Add(X1, E0, D0);
        corners.Add(X1, E1, D0);
        corners.Add(X0, E1, D0);
    } else if (!e) {
        for (int depth : {D0, D1}) {
            corners.Add(X0, E0, depth);
            corners.Add(X1, E0, depth);
        }
    }
}

}  // namespace

void DrawAllSelections(LayerRecord* firstLayer, const RECT* rect) {
    for (LayerRecord* layer = firstLayer; layer; layer = layer->next) {
        DrawLayerHandles(layer, rect);
    }
}

void DrawLayerHandles(LayerRecord* layer, const RECT* rect) {
    if (!layer || !layer->visible) return;
    for (ObjectRecord* o = layer->firstObject; o; o = o->next) DrawObjectHandles(o, rect);
}

void DrawObjectHandles(ObjectRecord* object, const RECT* rect) {
    if (!object || !rect) return;
    if (!UsesVertexSelection(gCurrentTool, object) && object->kind != OBJ_LINE) {
        if (IsObjectSelected(object)) DrawSelectionBox(object);
        return;
    }
    if (object->kind != OBJ_DIMENSION_TEXT) {
        for (VertexRecord* v = object->firstVertex; v; v = v->next) {
            if (v->selected) DrawPointHandle(v, object->kind != OBJ_TEXT);
        }
        if (IsOpeningKind(object->kind) && IsObjectSelected(object)) DrawOutlineXor(object);
    }
    for (ObjectRecord* c = object->firstChild; c; c = c->next) DrawObjectHandles(c, rect);
}

void DrawPointHandle(VertexRecord* vertex, bool) {
    if (!vertex) return;
    PlanDC dc;
    if (!dc.get()) return;
    const int previous = SetROP2(dc.get(), R2_NOT);
    InvertHandleSquare(dc.get(), vertex->position[0], vertex->position[1], vertex->position[2]);
    SetROP2(dc.get(), previous);
}

void InvertHandleSquare(HDC dc, float x, float y, float z) {
    if (!dc) return;
    const plan::ViewPoint p = plan::ToViewWithPerspective(x, y, z);
    const int cx = plan::Round(p.x), cy = plan::Round(p.y);
    const RECT square{cx - 3, cy - 3, cx + 4, cy + 4};
    InvertRect(dc, &square);
}

void DrawSelectionBox(ObjectRecord* object) {
    if (!object) return;
    PlanDC dc;
    if (!dc.get()) return;
    const bool topView = plan::IsTopView();
    const int previous = SetROP2(dc.get(), R2_NOT);
    if (object->kind != OBJ_TEXT) DrawDragOutline(dc.get(), object->box3D);
    BoxHandles(dc.get(), object, topView);
    SetROP2(dc.get(), previous);
}

void DrawDragOutline(HDC dc, const float box[6]) {
    if (!dc || !box) return;
    const int previousRop = SetROP2(dc, R2_NOTXORPEN);
    plan::ScopedObject pen(dc, plan::CachedPen(PS_DOT, 1, RGB(0, 0, 0)), false);
    const bool topView = plan::IsTopView();
    const bool x = HasExtent(box, X0), e = HasExtent(box, E0), d = HasExtent(box, D0);
    const float x0 = box[X0], x1 = box[X1], e0 = box[E0], e1 = box[E1], d0 = box[D0], d1 = box[D1];
    Edges edges(dc);
    if (!topView && x && e && d) {
        for (float elevation : {e0, e1}) {
            const float ring[4][3] = {
                {x0, elevation, d0}, {x1, elevation, d0}, {x1, elevation, d1}, {x0, elevation, d1}};
            edges.Ring(ring);
        }
        edges.Add(x0, e0, d0, x0, e1, d0);
        edges.Add(x1, e0, d0, x1, e1, d0);
        edges.Add(x1, e0, d1, x1, e1, d1);
        edges.Add(x0, e0, d1, x0, e1, d1);
    } else if (!e || topView) {
        const float ring[4][3] = {{x0, e0, d0}, {x1, e0, d0}, {x1, e0, d1}, {x0, e0, d1}};
        edges.Ring(ring);
    } else if (!x) {
        const float ring[4][3] = {{x0, e0, d0}, {x0, e1, d0}, {x0, e1, d1}, {x0, e0, d1}};
        edges.Ring(ring);
    } else {
        const float ring[4][3] = {{x0, e0, d0}, {x1, e0, d0}, {x1, e1, d0}, {x0, e1, d0}};
        edges.Ring(ring);
    }
    SetROP2(dc, previousRop);
}

void DrawOutlineXor(ObjectRecord* object) {
    if (!object || !gPlanWindow) return;
    PlanDC dc;
    if (!dc.get()) return;
    const int previousRop = SetROP2(dc.get(), R2_NOTXORPEN);
    plan::ScopedObject pen(dc.get(), plan::CachedPen(PS_SOLID, 1, RGB(0, 0, 0)), false);
    VertexRecord* first = object->firstVertex;
    VertexRecord* last = first;
    for (VertexRecord* v = first; v && v->next; v = v->next) {
        const float* p = v->position;
        const float* q = v->next->position;
        DrawModelLine(dc.get(), p[0], p[1], p[2], q[0], q[1], q[2], 0);
        last = v->next;
    }
    if (object->closed && first && last != first) {
        DrawModelLine(dc.get(), last->position[0], last->position[1], last->position[2],
                      first->position[0], first->position[1], first->position[2], 0);
    }
    SetROP2(dc.get(), previousRop);
}
