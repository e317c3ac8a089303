/*
 * Finds what lies under a press in the plan and selects the objects inside a rubber band. A press
 * goes down from layers to objects to spans, with later layers and later objects tried first, and
 * the search ends at the first hit. The caller puts the pressed point in the HitRecord, and the
 * tests write what they found into the same record. Model points are projected the way the plan
 * draws them before they are compared with the press, so distances are judged in plan coordinates.
 * The band selection shares the projection and rectangle helpers but walks forward and visits each
 * object.
 */
#include "model/hit_tests.h"

#include <algorithm>
#include <vector>

#include "model/bounds.h"
#include "model/curves.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/projection.h"
#include "model/selection.h"
#include "model/settings.h"
#include "model/upcalls.h"
#include "shared/rounding.h"
#include "model/program.h"

namespace {

// A float made a plan coordinate: clamped to +-32767, then rounded.
int ToPlan(float v) {
    return RoundToI16(std::clamp(v, -32767.0f, 32767.0f));
}

// The right and bottom edges are outside: a rectangle from 10 to 14 holds 10 to 13. One of no
// width or height holds nothing, so thin shapes have to be inflated before they are tested.
bool Holds(const RECT& r, int32_t x, int32_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

void Inflate(RECT* r, int dx, int dy) {
    r->left -= dx;
    r->top -= dy;
    r->right += dx;
    r->bottom += dy;
}

// A model point into the plan's logical coordinates, as the plan draws it.
void ProjectPoint(float* x, float* y, float* z) {
    TransformToView(x, y, z, gCosViewTilt, gSinViewTilt, gCosViewTurn, gSinViewTurn, gViewOriginX,
                    gViewOriginY, gViewOriginZ, 1);
    if (gScaledView) ApplyPerspective(x, y, z, gEyeDistance, 0, 0, 0);
}

// A missing or empty list admits every kind.
bool KindQualifies(int16_t kind, const int16_t* kinds, int kindCount) {
    if (!kinds || kindCount < 1) return true;
    return std::find(kinds, kinds + kindCount, kind) != kinds + kindCount;
}

// For these kinds a press inside the projected box is already a hit; their spans are not tested.
bool IsWholeObjectKind(int kind) {
    switch (kind) {
        case OBJ_TEXT:
        case OBJ_DIMENSION_TEXT:
        case 301:
        case OBJ_PICTURE:
        case OBJ_MODEL:
        case OBJ_MODEL_2D:
        case OBJ_PLANT: return true;
        default: return false;
    }
}

// The corner of the object's 3D box that handle `number` (1 to 8) grabs.
void GetBoxCorner(const ObjectRecord* object, int number, float corner[3]) {
    const float* box = object->box3D;  // elevation, x, depth minima; then maxima
    int i = number - 1;
    // Handles 1 to 4 go round the box at its box[2] side and 5 to 8 repeat the round at box[5].
    // Handle 3 gives i = 2, so the corner is box[4], box[3], box[2]; handle 7 differs in the last
    // value alone.
    bool maxX = i % 4 == 1 || i % 4 == 2;
    bool maxY = i % 4 == 2 || i % 4 == 3;
    bool maxZ = i >= 4;
    corner[0] = maxX ? box[4] : box[1];
    corner[1] = maxY ? box[3] : box[0];
    corner[2] = maxZ ? box[5] : box[2];
}

LayerRecord* LastLayer(LayerRecord* layer) {
    while (layer && layer->next) layer = layer->next;
    return layer;
}

ObjectRecord* LastObject(ObjectRecord* object) {
    while (object && object->next) object = object->next;
    return object;
}

// The pen offsets of a wide pen (width 2 or more), else 0.
void GetObjectPenOffsets(const ObjectRecord* object, int* penX, int* penY) {
    *penX = 0;
    *penY = 0;
    int width = GetObjectPenWidth(object, 1);
    if (width >= 2) GetPenOffset(width, penX, penY);
}

// The children of a door, window or deck steps: its generated parts. A hit on
// one names the opening's segment.
bool HitTestOpeningParts(ObjectRecord* opening, HitRecord* hit, uint8_t selectedOnly,
                         const int16_t* kinds, int kindCount) {
    OpeningInfo* info = GetOpeningInfo(opening);
    if (!info) return false;
    for (ObjectRecord* part = info->firstPart; part; part = part->next) {
        if (!HitTestObject(part, hit, selectedOnly, kinds, kindCount)) continue;
        // The part's test has already filled the record with the part itself, so those fields are
        // overwritten with the opening and its first span. An opening without two vertices keeps
        // the part's own result.
        VertexRecord* first = opening->firstVertex;
        if (first && first->next) {
            hit->hit = 1;
            hit->vertexHit = 0;
            hit->handleHit = 0;
            hit->segmentHit = 1;
            hit->vertex = first;
            hit->segmentEnd = first->next;
            hit->object = opening;
        }
        return true;
    }
    return false;
}

// Calls HitTestObject for each child, which in turn tests that child's children, so the whole tree
// is searched depth first.
bool HitTestChildren(ObjectRecord* object, HitRecord* hit, uint8_t selectedOnly,
                     const int16_t* kinds, int kindCount) {
    if (IsOpeningKind(object->kind)) {
        return HitTestOpeningParts(object, hit, selectedOnly, kinds, kindCount);
    }
    for (ObjectRecord* child = object->firstChild; child; child = child->next) {
        if (HitTestObject(child, hit, selectedOnly, kinds, kindCount)) return true;
    }
    return false;
}

// The projected box of the object, inflated by the tolerance less one.
bool BoxHoldsPress(const ObjectRecord* object, const HitRecord* hit, int t) {
    float bounds[4];
    SeedPlanBounds(bounds);
    GetObjectBoxPlanBounds(object, false, bounds, false);
    // Plan bounds are kept as top, left, bottom, right, while a RECT starts with left; hence the
    // order 1, 0, 3, 2.
    RECT r = {ToPlan(bounds[1]), ToPlan(bounds[0]), ToPlan(bounds[3]), ToPlan(bounds[2])};
    Inflate(&r, t - 1, t - 1);
    return Holds(r, hit->pressX, hit->pressY);
}

// A row of n vertices has n - 1 spans, plus the one from last to first when it is closed.
bool HitTestRowSpans(ObjectRecord* object, const std::vector<VertexRecord*>& row, bool closing,
                     HitRecord* hit, int penX, int penY) {
    for (size_t i = 1; i < row.size(); ++i) {
        if (HitTestSegment(object, row[i - 1], row[i], hit, penX, penY)) return true;
    }
    return closing && row.size() > 1 &&
           HitTestSegment(object, row.back(), row.front(), hit, penX, penY);
}

// Rows of a multi-row object, taken in adjacent pairs.
bool HitTestRowPairs(ObjectRecord* object, const std::vector<std::vector<VertexRecord*>>& rows,
                     HitRecord* hit, int penX, int penY) {
    // The vertices form a grid, and each edge is tested once. The upper row is tested for the
    // first pair alone, since in later pairs it was the lower row of the pair before. An open grid
    // of 3 rows of 4 tests 10 edges for the first pair and 7 for the second: 9 along the rows and
    // 8 across.
    for (size_t k = 0; k + 1 < rows.size(); ++k) {
        const std::vector<VertexRecord*>& up = rows[k];
        const std::vector<VertexRecord*>& down = rows[k + 1];
        // A short last row limits the pair to the columns that both rows have.
        size_t n = std::min(up.size(), down.size());
        if (n == 0) break;
        for (size_t c = 1; c < n; ++c) {
            if (k == 0 && HitTestSegment(object, up[c - 1], up[c], hit, penX, penY)) return true;
            if (HitTestSegment(object, down[c - 1], down[c], hit, penX, penY)) return true;
            if (HitTestSegment(object, up[c - 1], down[c - 1], hit, penX, penY)) return true;
        }
        if (object->closed && n > 1) {
            if (k == 0 && HitTestSegment(object, up[n - 1], up[0], hit, penX, penY)) return true;
            if (HitTestSegment(object, down[n - 1], down[0], hit, penX, penY)) return true;
        }
        // The loop above tests the cross edge at the left of each column step, so the edge of the
        // last column is still to be done.
        if (HitTestSegment(object, up[n - 1], down[n - 1], hit, penX, penY)) return true;
    }
    return false;
}

// The object's rows of n vertices; the last may be short where the chain ends.
std::vector<std::vector<VertexRecord*>> SplitRows(const ObjectRecord* object) {
    uint32_t rows = 0;
    uint32_t n = GetRowVertexCount(object, &rows);
    std::vector<std::vector<VertexRecord*>> out;
    VertexRecord* v = object->firstVertex;
    // Without the test of n, a row length of 0 would add empty rows that take no vertex from the
    // chain.
    for (uint32_t r = 0; r < rows && v && n > 0; ++r) {
        std::vector<VertexRecord*> row;
        for (; v && row.size() < n; v = v->next) row.push_back(v);
        out.push_back(std::move(row));
    }
    return out;
}

bool TakeVertexHit(ObjectRecord* object, VertexRecord* v, HitRecord* hit) {
    // HitTestSegment returns this refusal as its own result, so a press on an unselectable vertex
    // does not count as a hit on the span beside it.
    if (!v->selectable) return false;
    hit->vertexHit = 1;
    hit->vertex = v;
    hit->object = object;
    for (int i = 0; i < 3; ++i) hit->hitPoint[i] = v->position[i];
    return true;
}

}  // namespace

int GetPickTolerance() {
    if (!gCurrentDocument || !gCurrentDocument->settings) return 5;
    int t = GetSettingU16(gCurrentDocument->settings, DS_PICK_TOLERANCE);
    // HitTestSpan widens its rectangles by the tolerance less one. Below 2 that margin would be
    // gone, and an exactly horizontal or vertical piece would have no area for Holds to accept.
    return t < 2 ? 2 : t;
}

bool HitTestBoxHandles(LayerRecord* firstLayer, HitRecord* hit, uint8_t selectedOnly,
                       const int16_t* kinds, int kindCount) {
    if (!firstLayer || !hit) return false;
    for (LayerRecord* layer = LastLayer(firstLayer); layer; layer = layer->previous) {
        if (HitTestLayerBoxHandles(layer, hit, selectedOnly, kinds, kindCount)) return true;
        // The chain is walked backwards, so a caller that starts in the middle of it must not
        // reach the layers before its start.
        if (layer == firstLayer) break;
    }
    return false;
}

// Each object's handles are tried before its body, and both before the previous object. So the
// body of a later object wins over the handles of an earlier one. Objects selected by vertex are
// not tested for box handles.
bool HitTestLayerBoxHandles(LayerRecord* layer, HitRecord* hit, uint8_t selectedOnly,
                            const int16_t* kinds, int kindCount) {
    if (!layer || !hit || !layer->visible || !layer->working) return false;
    for (ObjectRecord* obj = LastObject(layer->firstObject); obj; obj = obj->previous) {
        if (IsObjectSelected(obj) && !UsesVertexSelection(gModelUpcalls.CurrentTool(), obj)) {
            for (int number = 1; number <= 8; ++number) {
                float corner[3];
                GetBoxCorner(obj, number, corner);
                if (!HitTestObjectBoxHandles(corner[0], corner[1], corner[2], hit)) continue;
                hit->handleHit = 1;
                hit->handleNumber = uint16_t(number);
                hit->object = obj;
                for (int i = 0; i < 3; ++i) hit->hitPoint[i] = corner[i];
                return true;
            }
        }
        if (HitTestObject(obj, hit, selectedOnly, kinds, kindCount)) return true;
    }
    return false;
}

bool HitTestObjectBoxHandles(float x, float y, float z, HitRecord* hit) {
    if (!hit) return false;
    // The arguments are copies, so projecting them in place leaves the caller's corner in model
    // coordinates for hitPoint.
    ProjectPoint(&x, &y, &z);
    int px = RoundToI16(x), py = RoundToI16(y);
    RECT r = {px - 3, py - 3, px + 3, py + 3};
    return Holds(r, hit->pressX, hit->pressY);
}

bool HitTestObject(ObjectRecord* object, HitRecord* hit, uint8_t selectedOnly, const int16_t* kinds,
                   int kindCount) {
    if (!object || !hit || !gCurrentDocument) return false;
    // Skipping concerns the object itself. Its children are still tested below, as they are when
    // the press misses its box, because a child may qualify where its parent does not.
    bool skip = !KindQualifies(object->kind, kinds, kindCount) ||
                (selectedOnly && !IsObjectSelected(object));
    if (!skip && BoxHoldsPress(object, hit, GetPickTolerance())) {
        if (IsWholeObjectKind(object->kind)) {
            hit->vertexHit = 1;
            // This may be null for an object without vertices, so a reader of the hit has to check
            // it. hitPoint is not set on this path.
            hit->vertex = object->firstVertex;
            hit->object = object;
            return true;
        }
        if (HitTestObjectSegments(object, hit)) return true;
    }
    return HitTestChildren(object, hit, selectedOnly, kinds, kindCount);
}

bool HitTestObjectSegments(ObjectRecord* object, HitRecord* hit) {
    if (!object || !hit) return false;
    int penX, penY;
    GetObjectPenOffsets(object, &penX, &penY);
    std::vector<std::vector<VertexRecord*>> rows = SplitRows(object);
    if (rows.empty()) return false;
    if (rows.size() == 1) return HitTestRowSpans(object, rows[0], object->closed, hit, penX, penY);
    return HitTestRowPairs(object, rows, hit, penX, penY);
}

// The span test comes first and guards the rest: a vertex is considered once the press is on the
// span. Ends win over the span between them, and a wins over b when both are under the press.
// HitTestSpan has by then written its piece and point, so those fields can change even when the
// result is false.
bool HitTestSegment(ObjectRecord* object, VertexRecord* a, VertexRecord* b, HitRecord* hit,
                    int penX, int penY) {
    if (!a || !b || !hit) return false;
    if (!HitTestSpan(a, b, hit, penX, penY)) return false;
    if (HitTestVertex(a, hit, penX, penY)) return TakeVertexHit(object, a, hit);
    if (HitTestVertex(b, hit, penX, penY)) return TakeVertexHit(object, b, hit);
    // One selectable end is enough for the span to be hit.
    if (!a->selectable && !b->selectable) return false;
    hit->segmentHit = 1;
    hit->vertex = a;
    hit->segmentEnd = b;
    hit->object = object;
    return true;
}

bool HitTestSpan(VertexRecord* a, VertexRecord* b, HitRecord* hit, int penX, int penY) {
    if (!a || !b || !hit) return false;
    int t = GetPickTolerance();
    // The curve is tested as s straight pieces, so a higher segment count follows it more closely
    // and costs more projections.
    int s = 2 * GetCurveSegmentCount();
    RECT bounds;
    GetCurveSpanRect(a->position[0], a->outTangent[0], b->inTangent[0], b->position[0],
                     a->position[1], a->outTangent[1], b->inTangent[1], b->position[1],
                     a->position[2], a->outTangent[2], b->inTangent[2], b->position[2], &bounds);
    // A cheap rejection before any sampling. The pen offsets are taken off the margin here and for
    // the pieces below alike, so the two tests agree.
    Inflate(&bounds, t - 1 - penX, t - 1 - penY);
    if (!Holds(bounds, hit->pressX, hit->pressY)) return false;

    float ca[3], cb[3], cc[3], cd[3];
    for (int i = 0; i < 3; ++i) {
        GetCurveCoefficients(a->position[i], a->outTangent[i], b->position[i], b->inTangent[i],
                             &ca[i], &cb[i], &cc[i], &cd[i]);
    }
    float prevView[3] = {0, 0, 0};
    float prevParam = 0.0f;
    int prevX = 0, prevY = 0;
    for (int i = 0; i <= s; ++i) {
        // Dividing the index, rather than adding up steps, makes the first and last parameters
        // exactly 0 and 1.
        float p = float(i) / float(s);
        float model[3];
        for (int k = 0; k < 3; ++k)
            model[k] = GetCurveValue(ca[k], cb[k], cc[k], cd[k], p, p * p, p * p * p);
        float view[3] = {model[0], model[1], model[2]};
        ProjectPoint(&view[0], &view[1], &view[2]);
        view[0] = std::clamp(view[0], -32767.0f, 32767.0f);
        view[1] = std::clamp(view[1], -32767.0f, 32767.0f);
        int x = RoundToI16(view[0]), y = RoundToI16(view[1]);
        // The first sample only starts a piece. With s = 8, sample 3 closes the piece from 0.25 to
        // 0.375.
        if (i > 0) {
            RECT piece;
            SetRectFromPoints(prevX, prevY, x, y, &piece);
            Inflate(&piece, t - 1 - penX, t - 1 - penY);
            if (Holds(piece, hit->pressX, hit->pressY)) {
                for (int k = 0; k < 3; ++k) {
                    // The piece's ends are stored in projected coordinates but hitPoint in model
                    // coordinates. hitPoint is the sample at the piece's end, not the point
                    // nearest the press.
                    hit->pieceStart[k] = prevView[k];
                    hit->pieceEnd[k] = view[k];
                    hit->hitPoint[k] = model[k];
                }
                hit->pieceStartParam = prevParam;
                hit->pieceEndParam = p;
                return true;
            }
        }
        for (int k = 0; k < 3; ++k) prevView[k] = view[k];
        prevParam = p;
        prevX = x;
        prevY = y;
    }
    return false;
}

bool HitTestVertex(VertexRecord* vertex, HitRecord* hit, int penX, int penY) {
    if (!vertex || !hit) return false;
    float x = vertex->position[0], y = vertex->position[1], z = vertex->position[2];
    ProjectPoint(&x, &y, &z);
    int px = ToPlan(x), py = ToPlan(y);
    int t = GetPickTolerance();
    RECT r = {px - t, py - t, px + t, py + t};
    Inflate(&r, -penX, -penY);
    return Holds(r, hit->pressX, hit->pressY);
}

void GetCurveSpanRect(float ax, float aOutX, float bInX, float bx, float ay, float aOutY,
                      float bInY, float by, float az, float aOutZ, float bInZ, float bz,
                      RECT* rect) {
    if (!rect) return;
    float pts[4][3] = {{ax, ay, az},
                       {ax + aOutX, ay + aOutY, az + aOutZ},
                       {bx - bInX, by - bInY, bz - bInZ},
                       {bx, by, bz}};
    float lo[2] = {0, 0}, hi[2] = {0, 0};
    for (int i = 0; i < 4; ++i) {
        // Points are projected before the extremes are taken, because tilting and turning the view
        // can change which point lies outermost.
        ProjectPoint(&pts[i][0], &pts[i][1], &pts[i][2]);
        for (int k = 0; k < 2; ++k) {
            lo[k] = i == 0 ? pts[i][k] : std::min(lo[k], pts[i][k]);
            hi[k] = i == 0 ? pts[i][k] : std::max(hi[k], pts[i][k]);
        }
    }
    rect->left = ToPlan(lo[0]);
    rect->top = ToPlan(lo[1]);
    rect->right = ToPlan(hi[0]);
    rect->bottom = ToPlan(hi[1]);
}

void SelectInRect(LayerRecord* firstLayer, const RECT* band, uint8_t mode, bool redraw) {
    if (!band) return;
    for (LayerRecord* layer = firstLayer; layer; layer = layer->next) {
        SelectInRectOnLayer(layer, band, mode, redraw);
    }
}

void SelectInRectOnLayer(LayerRecord* layer, const RECT* band, uint8_t mode, bool redraw) {
    if (!layer || !band || !layer->visible || !layer->working) return;
    // The successor is read before the selection call, so the walk does not depend on the object's
    // links afterwards.
    for (ObjectRecord* obj = layer->firstObject; obj;) {
        ObjectRecord* next = obj->next;
        float bounds[4];
        SeedPlanBounds(bounds);
        GetObjectPlanBounds(obj, false, bounds, false, false);
        RECT r = {RoundToI16(bounds[1]), RoundToI16(bounds[0]), RoundToI16(bounds[3]),
                  RoundToI16(bounds[2])};
        // The margin gives a flat object some area and also has to fit in the band: an object from
        // x 10 to 20 becomes 8 to 22, which needs a band from 8 or less to 23 or more.
        Inflate(&r, 2, 2);
        bool meets = r.left < band->right && band->left < r.right && r.top < band->bottom &&
                     band->top < r.bottom;
        // All four corners must lie in the band. The band's edges have to be in order, left below
        // right and top below bottom, or it holds nothing.
        bool inside = Holds(*band, r.left, r.top) && Holds(*band, r.right, r.top) &&
                      Holds(*band, r.left, r.bottom) && Holds(*band, r.right, r.bottom);
        if (meets && inside) SelectDesignObject(obj, mode, redraw);
        obj = next;
    }
}
