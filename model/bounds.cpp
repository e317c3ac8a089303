// Plan bounds and 3D boxes, grown point by point from their seeds.
#include "model/bounds.h"

#include <initializer_list>

#include "model/curves.h"
#include "model/objects.h"
#include "model/projection.h"
#include "model/selection.h"
#include "model/program.h"
#include "model/settings.h"
#include "model/units.h"
#include "shared/rounding.h"

namespace {

constexpr float kSeedPlan[4] = {NO_VALUE, NO_VALUE, -NO_VALUE, -NO_VALUE};
constexpr float kSeed3D[6] = {NO_VALUE, NO_VALUE, NO_VALUE, -NO_VALUE, -NO_VALUE, -NO_VALUE};

bool IsStraight(const VertexRecord* p, const VertexRecord* v) {
    for (int i = 0; i < 3; ++i) {
        if (p->outTangent[i] != 0.0f || v->inTangent[i] != 0.0f) return false;
    }
    return true;
}

// Vertex kinds 2 and 4 mark spans that the plan family does not sample.
bool IsUnsampledKind(const VertexRecord* v) {
    return v->kind == 2 || v->kind == 4;
}

bool SampleInPlan(const VertexRecord* p, const VertexRecord* v) {
    return !IsStraight(p, v) && !IsUnsampledKind(p) && !IsUnsampledKind(v);
}

int SampleCount() {
    return gCurrentDocument ? GetCurveSamples(gCurrentDocument->settings) : 10;
}

// The Hermite span from p to v, sampled at t = 0, 1/n, ... while t <= 1.01.
template <typename Add>
void SampleSpan(const VertexRecord* p, const VertexRecord* v, Add add) {
    float c[3][4];
    for (int i = 0; i < 3; ++i) {
        GetCurveCoefficients(p->position[i], p->outTangent[i], v->position[i], v->inTangent[i],
                             &c[i][0], &c[i][1], &c[i][2], &c[i][3]);
    }
    const float step = 1.0f / float(SampleCount());
    for (float t = 0.0f; t <= 1.01f; t += step) {
        const float t2 = t * t, t3 = t2 * t;
        float pt[3];
        for (int i = 0; i < 3; ++i)
            pt[i] = GetCurveValue(c[i][0], c[i][1], c[i][2], c[i][3], t, t2, t3);
        add(pt[0], pt[1], pt[2]);
    }
}

// A range grown to take v: its low end moves down to v, or else its high end
// up to it (the same choice as the two tests one after the other, made
// without a branch).
inline __attribute__((always_inline)) void GrowRange(float& low, float& high, float v) {
    const bool lower = v < low;
    const bool higher = !lower && v > high;
    low = lower ? v : low;
    high = higher ? v : high;
}

// What AddPointToPlanBounds does to a run of points, with the view's state
// (the zoom, the angles, the scaled view) looked up once for the run: each
// point's arithmetic is that of TransformToView and ApplyPerspective, step
// for step, so the bounds come out the same to the bit. The rectangle is
// kept here while the run lasts and stored by Flush.
// The view without perspective, held for a run of points: a point's plan
// place is the pen's projection, step for step.
struct PlainView {
    PlainView(float zoomBy, float x0, float y0, float z0, double cosTurn, double sinTurn,
              double cosTilt, double sinTilt)
        : zoomed(zoomBy != 1.0f),
          zoom(zoomBy),
          ox(x0),
          oy(y0),
          oz(z0),
          cu(cosTurn),
          su(sinTurn),
          ct(cosTilt),
          st(sinTilt) {}

    inline __attribute__((always_inline)) void Project(const float* p, float& px, float& py) const {
        float w;
        Project(p, px, py, w);
    }
    // The same, giving the point's depth turned by the view too (what its
    // plan y takes from its x and depth).
    inline __attribute__((always_inline)) void Project(const float* p, float& px, float& py,
                                                       float& w) const {
        // The pen's zero offsets turn a negative zero positive.
        float x = p[0] + 0.0f;
        float z = p[2];
        if (zoomed) {
            x = float(double(x) * zoom);
            z = float(double(z) * zoom);
        }
        x -= ox;
        z -= oz;
        px = float(cu * x - su * z);
        w = float(su * x + cu * z);
        py = Raise(p[1], w);
    }
    // The plan y of a point of elevation y whose turned depth is w.
    inline __attribute__((always_inline)) float Raise(float elevation, float w) const {
        float y = elevation + 0.0f;
        if (zoomed) y = float(double(y) * zoom);
        y -= oy;
        return float(ct * y + st * w);
    }

    bool zoomed;
    float zoom, ox, oy, oz;
    double cu, su, ct, st;
};

class PlanBoundsRun {
public:
    explicit PlanBoundsRun(float rect[4])
        : out_(rect),
          seeded_(IsSeedPlanBounds(rect)),
          zoom_(CurrentPlanZoom()),
          scaled_(gScaledView != 0),
          scale_(gViewScale),
          eye_(gEyeDistance),
          ct_(gCosViewTilt),
          st_(gSinViewTilt),
          cu_(gCosViewTurn),
          su_(gSinViewTurn),
          ox_(gViewOriginX),
          oy_(gViewOriginY),
          oz_(gViewOriginZ) {
        for (int i = 0; i < 4; ++i) r_[i] = rect[i];
        if (scaled_) {
            ox_ *= scale_;
            oy_ *= scale_;
            oz_ *= scale_;
        }
    }

    // The rectangle back to the caller's.
    void Flush() {
        for (int i = 0; i < 4; ++i) out_[i] = r_[i];
    }
    // The caller's rectangle taken up again after something else grew it.
    void Reload() {
        for (int i = 0; i < 4; ++i) r_[i] = out_[i];
        seeded_ = IsSeedPlanBounds(r_);
    }

    inline __attribute__((always_inline)) void Add(float x, float y, float z) {
        if (zoom_ != 1.0f) {
            x = float(double(x) * zoom_);
            y = float(double(y) * zoom_);
            z = float(double(z) * zoom_);
        }
        if (scaled_) {
            x *= scale_;
            y *= scale_;
            z *= scale_;
        }
        x -= ox_;
        y -= oy_;
        z -= oz_;
        const float vx = float(double(cu_) * x - double(su_) * z);
        const float w = float(double(su_) * x + double(cu_) * z);
        float px = vx;
        float py = float(double(ct_) * y + double(st_) * w);
        if (scaled_) {
            float pz = float(-double(st_) * y + double(ct_) * w);
            ApplyPerspective(&px, &py, &pz, eye_, 0.0f, 0.0f, 0.0f);
        }
        if (seeded_) {
            r_[0] = r_[2] = py;
            r_[1] = r_[3] = px;
            // A rectangle of one point is never the seed again.
            seeded_ = IsSeedPlanBounds(r_);
            return;
        }
        GrowRange(r_[0], r_[2], py);
        GrowRange(r_[1], r_[3], px);
    }

    inline __attribute__((always_inline)) void AddPen(float x, float y, float z, float hx,
                                                      float hy) {
        Add(x + hx, y + hy, z);
        if (hx != 0.0f || hy != 0.0f) Add(x - hx, y - hy, z);
    }

    // Whether the view has no perspective, so that AddPlainRun serves.
    bool Plain() const { return !scaled_; }

    // AddPen(x, y, z, 0, 0) of n points {x, y, z} one after the other, in a
    // view without perspective: the same steps, with the view and the
    // rectangle held in registers for the whole run.
    void AddPlainRun(const float* points, uint32_t n) {
        float top = r_[0], left = r_[1], bottom = r_[2], right = r_[3];
        bool seeded = seeded_;
        const PlainView view(zoom_, ox_, oy_, oz_, cu_, su_, ct_, st_);
        for (uint32_t i = 0; i < n; ++i) {
            float px, py;
            view.Project(points + 3 * i, px, py);
            if (seeded) {
                top = bottom = py;
                left = right = px;
                const float one[4] = {top, left, bottom, right};
                seeded = IsSeedPlanBounds(one);
                continue;
            }
            GrowRange(top, bottom, py);
            GrowRange(left, right, px);
        }
        r_[0] = top;
        r_[1] = left;
        r_[2] = bottom;
        r_[3] = right;
        seeded_ = seeded;
    }

private:
    float* out_;
    float r_[4];
    bool seeded_;
    float zoom_;
    bool scaled_;
    float scale_, eye_;
    float ct_, st_, cu_, su_;
    float ox_, oy_, oz_;
};

// What AddPointTo3DBounds does to a run of points, the box kept here while
// the run lasts.
class BoxRun {
public:
    explicit BoxRun(float box[6]) : out_(box) { Reload(); }
    void Flush() {
        for (int i = 0; i < 6; ++i) out_[i] = b_[i];
    }
    void Reload() {
        for (int i = 0; i < 6; ++i) b_[i] = out_[i];
        seeded_ = IsSeed3DBounds(b_);
    }
    inline __attribute__((always_inline)) void Add(float x, float y, float z) {
        if (seeded_) {
            b_[0] = b_[3] = y;
            b_[1] = b_[4] = x;
            b_[2] = b_[5] = z;
            seeded_ = IsSeed3DBounds(b_);
            return;
        }
        Grow(0, y);
        Grow(1, x);
        Grow(2, z);
    }

private:
    inline __attribute__((always_inline)) void Grow(int i, float v) {
        GrowRange(b_[i], b_[i + 3], v);
    }
    float* out_;
    float b_[6];
    bool seeded_;
};

bool WallOutsideSelection(const ObjectRecord* wall, bool selectedOnly) {
    return selectedOnly && !IsObjectSelected(wall);
}

void PenOffsets(int width, float* hx, float* hy) {
    int ox = 0, oy = 0;
    if (width >= 2) GetPenOffset(width, &ox, &oy);
    *hx = float(ox);
    *hy = float(oy);
}

void AddBoxCorners(const float box[6], float grow, float rect[4]) {
    const float y[2] = {box[0] - grow, box[3] + grow};
    const float x[2] = {box[1] - grow, box[4] + grow};
    const float z[2] = {box[2], box[5]};
    for (float yy : y) {
        for (float xx : x) {
            for (float zz : z) AddPointToPlanBounds(xx, yy, zz, rect);
        }
    }
}

}  // namespace

void SeedPlanBounds(float rect[4]) {
    if (!rect) return;
    for (int i = 0; i < 4; ++i) rect[i] = kSeedPlan[i];
}

void Seed3DBounds(float box[6]) {
    if (!box) return;
    for (int i = 0; i < 6; ++i) box[i] = kSeed3D[i];
}

bool IsSeedPlanBounds(const float rect[4]) {
    if (!rect) return false;
    for (int i = 0; i < 4; ++i) {
        if (rect[i] != kSeedPlan[i]) return false;
    }
    return true;
}

bool IsSeed3DBounds(const float box[6]) {
    if (!box) return false;
    for (int i = 0; i < 6; ++i) {
        if (box[i] != kSeed3D[i]) return false;
    }
    return true;
}

// ---- Points ----------------------------------------------------------------

void AddPointTo3DBounds(float x, float y, float z, float box[6]) {
    if (!box) return;
    if (IsSeed3DBounds(box)) {
        box[0] = box[3] = y;
        box[1] = box[4] = x;
        box[2] = box[5] = z;
        return;
    }
    const float v[3] = {y, x, z};
    for (int i = 0; i < 3; ++i) {
        if (v[i] < box[i]) {
            box[i] = v[i];
        } else if (v[i] > box[i + 3]) {
            box[i + 3] = v[i];
        }
    }
}

void AddPointToPlanBounds(float x, float y, float z, float rect[4]) {
    if (!rect) return;
    TransformToView(&x, &y, &z, gCosViewTilt, gSinViewTilt, gCosViewTurn, gSinViewTurn,
                    gViewOriginX, gViewOriginY, gViewOriginZ, 1);
    if (gScaledView) ApplyPerspective(&x, &y, &z, gEyeDistance, 0.0f, 0.0f, 0.0f);
    if (IsSeedPlanBounds(rect)) {
        rect[0] = rect[2] = y;
        rect[1] = rect[3] = x;
        return;
    }
    if (y < rect[0]) {
        rect[0] = y;
    } else if (y > rect[2]) {
        rect[2] = y;
    }
    if (x < rect[1]) {
        rect[1] = x;
    } else if (x > rect[3]) {
        rect[3] = x;
    }
}

// ---- Object level, from vertices -------------------------------------------

void AddCurveToPlanBounds(const VertexRecord* from, const VertexRecord* to, float rect[4],
                          float penX, float penY) {
    if (!from || !to || !rect) return;
    PlanBoundsRun run(rect);
    SampleSpan(from, to, [&](float x, float y, float z) { run.AddPen(x, y, z, penX, penY); });
    run.Flush();
}

void AddCurveTo3DBounds(const VertexRecord* from, const VertexRecord* to, float box[6]) {
    if (!from || !to || !box) return;
    BoxRun run(box);
    SampleSpan(from, to, [&](float x, float y, float z) { run.Add(x, y, z); });
    run.Flush();
}

void AddVerticesToPlanBounds(const ObjectRecord* object, bool selectedOnly, float rect[4],
                             bool pointsOnly, float penX, float penY) {
    if (!object || !rect) return;
    PlanBoundsRun run(rect);
    for (const VertexRecord* v = object->firstVertex; v; v = v->next) {
        if (selectedOnly && !v->selected) continue;
        const VertexRecord* p = v->previous;
        if (p && !pointsOnly && SampleInPlan(p, v)) {
            // The samples go into the rectangle on their own.
            run.Flush();
            AddCurveToPlanBounds(p, v, rect, penX, penY);
            run.Reload();
        } else {
            run.AddPen(v->position[0], v->position[1], v->position[2], penX, penY);
        }
    }
    run.Flush();
    const VertexRecord* first = object->firstVertex;
    const VertexRecord* last = GetLastVertex(object);
    if (object->closed && !pointsOnly && first && last != first &&
        (!selectedOnly || first->selected) && SampleInPlan(last, first)) {
        AddCurveToPlanBounds(last, first, rect, penX, penY);
    }
}

void AddVerticesTo3DBounds(const ObjectRecord* object, bool selectedOnly, float box[6],
                           bool pointsOnly) {
    if (!object || !box) return;
    BoxRun run(box);
    for (const VertexRecord* v = object->firstVertex; v; v = v->next) {
        if (selectedOnly && !v->selected) continue;
        const VertexRecord* p = v->previous;
        if (p && !pointsOnly && !IsStraight(p, v)) {
            run.Flush();
            AddCurveTo3DBounds(p, v, box);
            run.Reload();
        } else {
            run.Add(v->position[0], v->position[1], v->position[2]);
        }
    }
    run.Flush();
    const VertexRecord* first = object->firstVertex;
    const VertexRecord* last = GetLastVertex(object);
    if (object->closed && !pointsOnly && first && last != first &&
        (!selectedOnly || first->selected) && !IsStraight(last, first)) {
        AddCurveTo3DBounds(last, first, box);
    }
}

namespace {

// MeasureStraightRows in a view without perspective, of a first row that is
// given: each point's arithmetic that of PlanBoundsRun::AddPlainRun and
// BoxRun::Add, step for step. The first point sets both measures (a box or
// rectangle of one point is never a seed again), and each point after it
// moves the low end of each range down to it or else the high end up.
//
// A point at the plan place of another (the same x and depth, bit for bit):
// the point before it in its row, or for the second row the first row's
// point of its place, as a box's top stands over its bottom, projects to
// the plan x and the turned depth of that point, which the ranges hold
// already and a value they hold never moves: only its elevation is worked
// out and measured.
void MeasurePlainRows(const float* row, const float* row2, uint32_t n, float rect[4],
                      float box[6]) {
    const PlainView view(CurrentPlanZoom(), gViewOriginX, gViewOriginY, gViewOriginZ, gCosViewTurn,
                         gSinViewTurn, gCosViewTilt, gSinViewTilt);
    constexpr uint32_t kKept = 16;
    float turned[kKept];
    float top = 0, left = 0, bottom = 0, right = 0;
    float b[6] = {};
    float last = 0.0f;  // the turned depth of the point before
    for (uint32_t i = 0; i < n; ++i) {
        const float* p = row + 3 * i;
        if (i > 0 && SameBits(p[0], p[-3]) && SameBits(p[2], p[-1])) {
            if (i < kKept) turned[i] = last;
            GrowRange(top, bottom, view.Raise(p[1], last));
            GrowRange(b[0], b[3], p[1]);
            continue;
        }
        float px, py, w;
        view.Project(p, px, py, w);
        last = w;
        if (i < kKept) turned[i] = w;
        if (i == 0) {
            top = bottom = py;
            left = right = px;
            b[0] = b[3] = p[1];
            b[1] = b[4] = p[0];
            b[2] = b[5] = p[2];
            continue;
        }
        GrowRange(top, bottom, py);
        GrowRange(left, right, px);
        GrowRange(b[0], b[3], p[1]);
        GrowRange(b[1], b[4], p[0]);
        GrowRange(b[2], b[5], p[2]);
    }
    for (uint32_t i = 0; row2 && i < n; ++i) {
        const float* p = row2 + 3 * i;
        if (i < kKept && SameBits(p[0], row[3 * i]) && SameBits(p[2], row[3 * i + 2])) {
            last = turned[i];
            GrowRange(top, bottom, view.Raise(p[1], last));
            GrowRange(b[0], b[3], p[1]);
            continue;
        }
        if (i > 0 && SameBits(p[0], p[-3]) && SameBits(p[2], p[-1])) {
            GrowRange(top, bottom, view.Raise(p[1], last));
            GrowRange(b[0], b[3], p[1]);
            continue;
        }
        float px, py;
        view.Project(p, px, py, last);
        GrowRange(top, bottom, py);
        GrowRange(left, right, px);
        GrowRange(b[0], b[3], p[1]);
        GrowRange(b[1], b[4], p[0]);
        GrowRange(b[2], b[5], p[2]);
    }
    rect[0] = top;
    rect[1] = left;
    rect[2] = bottom;
    rect[3] = right;
    for (int i = 0; i < 6; ++i) box[i] = b[i];
}

}  // namespace

void MeasureStraightRows(const float* row, const float* row2, uint32_t n, float rect[4],
                         float box[6]) {
    if (row && n > 0 && !gScaledView) {
        MeasurePlainRows(row, row2, n, rect, box);
        return;
    }
    SeedPlanBounds(rect);
    PlanBoundsRun plan(rect);
    for (const float* r : {row, row2}) {
        if (!r) continue;
        // With the pen's zero offsets added, as the object's walk adds them:
        // a negative zero comes out positive.
        if (plan.Plain()) {
            plan.AddPlainRun(r, n);
            continue;
        }
        for (uint32_t i = 0; i < n; ++i)
            plan.AddPen(r[3 * i], r[3 * i + 1], r[3 * i + 2], 0.0f, 0.0f);
    }
    plan.Flush();
    Seed3DBounds(box);
    BoxRun run(box);
    for (const float* r : {row, row2}) {
        for (uint32_t i = 0; r && i < n; ++i) run.Add(r[3 * i], r[3 * i + 1], r[3 * i + 2]);
    }
    run.Flush();
}

void GetObjectPlanBounds(const ObjectRecord* object, bool selectedOnly, float rect[4],
                         bool pointsOnly, bool pen) {
    if (!object || !rect) return;
    if (object->kind == OBJ_WALL) {
        // A wall is measured by its solid, as a whole once the wall counts.
        if (WallOutsideSelection(object, selectedOnly)) return;
        GetObjectPlanBounds(GetFirstPart(object), false, rect, pointsOnly, pen);
        return;
    }
    float hx = 0.0f, hy = 0.0f;
    if (pen) PenOffsets(GetObjectPenWidth(object, 0), &hx, &hy);
    AddVerticesToPlanBounds(object, selectedOnly, rect, pointsOnly, hx, hy);
    for (const ObjectRecord* c = object->firstChild; c; c = c->next) {
        GetObjectPlanBounds(c, selectedOnly, rect, pointsOnly, pen);
    }
}

void GetObject3DBounds(const ObjectRecord* object, bool selectedOnly, float box[6],
                       bool pointsOnly) {
    if (!object || !box) return;
    if (object->kind == OBJ_WALL) {
        if (WallOutsideSelection(object, selectedOnly)) return;
        GetObject3DBounds(GetFirstPart(object), false, box, pointsOnly);
        return;
    }
    AddVerticesTo3DBounds(object, selectedOnly, box, pointsOnly);
    for (const ObjectRecord* c = object->firstChild; c; c = c->next) {
        GetObject3DBounds(c, selectedOnly, box, pointsOnly);
    }
}

// ---- Object level, from the stored boxes ------------------------------------

void GetObjectBoxPlanBounds(const ObjectRecord* object, bool selectedOnly, float rect[4],
                            bool pen) {
    if (!object || !rect) return;
    if (object->kind == OBJ_WALL) {
        if (WallOutsideSelection(object, selectedOnly)) return;
        GetObjectBoxPlanBounds(GetFirstPart(object), false, rect, pen);
        return;
    }
    // A stored box still at its seeds was never measured: it adds nothing.
    bool counts = object->kind != OBJ_GROUP && !IsSeed3DBounds(object->box3D) &&
                  (!selectedOnly || IsObjectSelected(object));
    if (counts) {
        if (object->kind >= OBJ_DIMENSION_FIRST && object->kind < OBJ_DIMENSION_LAST) {
            gDimensionExtents = 1;
        }
        float grow = 0.0f;
        if (pen) {
            int16_t width = GetObjectPenWidth(object, 1);
            if (width >= 2) grow = float(width) / 2.0f;
        }
        AddBoxCorners(object->box3D, grow, rect);
    }
    for (const ObjectRecord* c = object->firstChild; c; c = c->next) {
        GetObjectBoxPlanBounds(c, selectedOnly, rect, pen);
    }
}

void GetObjectBox3DBounds(const ObjectRecord* object, bool selectedOnly, float box[6]) {
    if (!object || !box) return;
    if (object->kind == OBJ_WALL) {
        if (WallOutsideSelection(object, selectedOnly)) return;
        GetObjectBox3DBounds(GetFirstPart(object), false, box);
        return;
    }
    bool counts = object->kind != OBJ_GROUP && !IsSeed3DBounds(object->box3D) &&
                  (!selectedOnly || IsObjectSelected(object));
    if (counts) {
        const float* b = object->box3D;
        AddPointTo3DBounds(b[1], b[0], b[2], box);
        AddPointTo3DBounds(b[4], b[3], b[5], box);
    }
    for (const ObjectRecord* c = object->firstChild; c; c = c->next) {
        GetObjectBox3DBounds(c, selectedOnly, box);
    }
}

// ---- Layer and design level ------------------------------------------------

void GetLayerPlanBounds(LayerRecord* layer, bool selectedOnly, float rect[4], bool pointsOnly,
                        bool pen) {
    if (!layer || !layer->visible) return;
    for (ObjectRecord* o = layer->firstObject; o; o = o->next) {
        GetObjectPlanBounds(o, selectedOnly, rect, pointsOnly, pen);
    }
}

void GetLayersPlanBounds(LayerRecord* firstLayer, bool selectedOnly, float rect[4], bool pointsOnly,
                         bool pen) {
    for (LayerRecord* l = firstLayer; l; l = l->next) {
        GetLayerPlanBounds(l, selectedOnly, rect, pointsOnly, pen);
    }
}

void GetLayerBoxPlanBounds(LayerRecord* layer, bool selectedOnly, float rect[4], bool pen) {
    if (!layer || !layer->visible) return;
    for (ObjectRecord* o = layer->firstObject; o; o = o->next) {
        GetObjectBoxPlanBounds(o, selectedOnly, rect, pen);
    }
}

void GetLayersBoxPlanBounds(LayerRecord* firstLayer, bool selectedOnly, float rect[4], bool pen) {
    for (LayerRecord* l = firstLayer; l; l = l->next) {
        GetLayerBoxPlanBounds(l, selectedOnly, rect, pen);
    }
}

void GetLayer3DBounds(LayerRecord* layer, bool selectedOnly, float box[6], bool pointsOnly) {
    if (!layer || !layer->visible) return;
    for (ObjectRecord* o = layer->firstObject; o; o = o->next) {
        GetObject3DBounds(o, selectedOnly, box, pointsOnly);
    }
}

void GetLayers3DBounds(LayerRecord* firstLayer, bool selectedOnly, float box[6], bool pointsOnly) {
    for (LayerRecord* l = firstLayer; l; l = l->next) {
        GetLayer3DBounds(l, selectedOnly, box, pointsOnly);
    }
}

void GetLayerBox3DBounds(LayerRecord* layer, bool selectedOnly, float box[6]) {
    if (!layer || !layer->visible) return;
    for (ObjectRecord* o = layer->firstObject; o; o = o->next) {
        GetObjectBox3DBounds(o, selectedOnly, box);
    }
}

void GetLayersBox3DBounds(LayerRecord* firstLayer, bool selectedOnly, float box[6]) {
    for (LayerRecord* l = firstLayer; l; l = l->next) GetLayerBox3DBounds(l, selectedOnly, box);
}

uint8_t gDimensionExtents = 0;

int16_t GetObjectPenWidth(const ObjectRecord* object, uint8_t zoom) {
    if (!object) return 1;
    float size = PenWidth(object);
    if (size > 0.0f) {
        float w = size;
        if (zoom) w = ZoomFloat(w);
        if (gMetafileMode) w *= gMetafileScaleX;
        int16_t r = RoundToI16(w);
        return r < 1 ? 1 : r;
    }
    if (size >= -0.1f) return 0;
    return 1;  // below -0.1, and not a number
}

void GetPenOffset(int width, int* x, int* y) {
    if (width <= 1) return;
    if (x) *x = -(width / 2);
    if (y) *y = -(width / 2);
}
