#include "model/texture_coords.h"

#include <algorithm>
#include <vector>

#include "model/curves.h"
#include "model/objects.h"
#include "model/settings.h"
#include "shared/gnrlmath.h"

namespace {

bool IsZero3(const float v[3]) {
    return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f;
}

bool IsRoofPieceKind(int kind) {
    return kind == OBJ_ROOF_PLANE || kind == OBJ_ROOF_TRIANGLE || kind == 34 || kind == 35;
}

// A short list kept in place, and in a vector only once it outgrows the
// array: the rows of the builders' boxes never reach the heap.
template <typename T, size_t N>
class ShortList {
public:
    ShortList() = default;
    ShortList(const ShortList&) = delete;
    ShortList& operator=(const ShortList&) = delete;

    void push_back(T value) {
        if (size_ < N) {
            small_[size_++] = value;
            return;
        }
        if (size_ == N) large_.assign(small_, small_ + N);
        large_.push_back(value);
        data_ = large_.data();
        ++size_;
    }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T operator[](size_t i) const { return data_[i]; }
    T front() const { return data_[0]; }
    T back() const { return data_[size_ - 1]; }
    void clear() {
        size_ = 0;
        large_.clear();
        data_ = small_;
    }

private:
    T small_[N];
    std::vector<T> large_;
    T* data_ = small_;  // small_ until the list outgrows it, then large_'s
    size_t size_ = 0;
};

using Row = ShortList<const VertexRecord*, 16>;
using Distances = ShortList<float, 18>;

// The vertices of row `index` (from 0), fewer when the chain ends.
void GetRow(const ObjectRecord* object, uint32_t index, uint32_t n, Row& row) {
    const VertexRecord* v = object->firstVertex;
    for (uint32_t skip = 0; v && skip < index * n; ++skip) v = v->next;
    for (; v && row.size() < n; v = v->next) row.push_back(v);
}

// The 3D length of the span P->Q; curved unless P's in-tangent and Q's
// out-tangent are both zero.
float RowSpanLength(const VertexRecord* p, const VertexRecord* q) {
    if (IsZero3(p->inTangent) && IsZero3(q->outTangent)) {
        return Get3DLineLength(p->position[0], p->position[1], p->position[2], q->position[0],
                               q->position[1], q->position[2]);
    }
    return GetCurveSpanLength(p, q);
}

// The row whose measures the flag asks for, or an empty row when the object
// has fewer than two rows or two vertices per row.
void MeasuredRow(const ObjectRecord* object, bool thirdRow, Row& row) {
    if (!object) return;
    uint32_t rows = 0;
    uint32_t n = GetRowVertexCount(object, &rows);
    if (rows < 2 || n < 2) return;
    GetRow(object, thirdRow && rows == 3 ? 2 : 0, n, row);
    if (row.size() < 2) row.clear();
}

// The running distances of the row's vertices and, last, the row's length.
void RowDistances(const Row& row, bool closed, Distances& d) {
    if (row.empty()) return;
    float sum = 0.0f;
    d.push_back(sum);
    for (size_t i = 1; i < row.size(); ++i) {
        sum += RowSpanLength(row[i - 1], row[i]);
        d.push_back(sum);
    }
    if (closed) sum += RowSpanLength(row.back(), row.front());
    d.push_back(sum);
}

}  // namespace

void GetTexturePlaneAxes(uint16_t plane, int* first, int* second) {
    int a = 0, b = 2;
    if (plane == TEXTURE_PLANE_FRONT) {
        b = 1;
    } else if (plane == TEXTURE_PLANE_SIDE) {
        a = 2;
        b = 1;
    }
    if (first) *first = a;
    if (second) *second = b;
}

namespace {

// The frame over the extent of a row of `count` points, the point k at
// position(k).
template <typename Position>
PlanarFrame PlanarFrameOf(int kind, size_t count, Position position) {
    float lo[3], hi[3];
    for (int i = 0; i < 3; ++i) lo[i] = hi[i] = position(0)[i];
    for (size_t k = 0; k < count; ++k) {
        const float* p = position(k);
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], p[i]);
            hi[i] = std::max(hi[i], p[i]);
        }
    }
    float dx = hi[0] - lo[0], dy = hi[1] - lo[1], dz = hi[2] - lo[2];
    uint16_t plane;
    if (IsRoofPieceKind(kind)) {
        plane = dx <= dz ? TEXTURE_PLANE_SIDE : TEXTURE_PLANE_FRONT;
    } else if (dy <= dx && dy <= dz) {
        plane = TEXTURE_PLANE_PLAN;
    } else if (dz <= dx && dz <= dy) {
        plane = TEXTURE_PLANE_FRONT;
    } else if (dx <= dz && dx <= dy) {
        plane = TEXTURE_PLANE_SIDE;
    } else {
        plane = TEXTURE_PLANE_PLAN;
    }
    PlanarFrame f;
    f.plane = plane;
    GetTexturePlaneAxes(plane, &f.a, &f.b);
    const int a = f.a, b = f.b;
    const float frame[4] = {lo[b], lo[a], hi[b], hi[a]};  // top, left, bottom, right
    for (int i = 0; i < 4; ++i) f.frame[i] = frame[i];
    f.wA = frame[3] - frame[1];
    f.wB = frame[2] - frame[0];
    if (f.wA == 0.0f) f.wA = 1.0f;
    if (f.wB == 0.0f) f.wB = 1.0f;
    return f;
}

}  // namespace

PlanarFrame GetPlanarFrameOfPoints(int kind, const float* points, uint32_t n) {
    return PlanarFrameOf(kind, n, [points](size_t k) { return points + 3 * k; });
}

void SetPlanarFrame(ObjectRecord* object, const PlanarFrame& f) {
    for (int i = 0; i < 4; ++i) {
        object->textureFrame[i] = f.frame[i];
        object->textureFrame[4 + i] = f.frame[i];
    }
    object->texturePlane = f.plane;
}

namespace {

// The planar coordinates over the extent of the object's first row.
void PlanarCoordsFromRow(ObjectRecord* object, const Row& row) {
    if (row.empty()) return;
    const PlanarFrame f =
        PlanarFrameOf(object->kind, row.size(), [&row](size_t k) { return row[k]->position; });
    SetPlanarFrame(object, f);
    for (VertexRecord* v = object->firstVertex; v; v = v->next)
        GetPlanarCoords(f, v->position, &v->planarU, &v->planarV);
}

bool HasPlanarCoords(const ObjectRecord* object) {
    return gCurrentDocument && gCurrentDocument->settings && object->rowCount >= 1 &&
           object->firstVertex;
}

// The row coordinates of `rows` rows of n vertices: the first two rows take
// the first row's measures, the rows after them the third row's.
void RowCoordsFromDistances(ObjectRecord* object, uint32_t rows, uint32_t n, const Distances& first,
                            const Distances& third) {
    uint32_t row = 1, column = 1;
    for (VertexRecord* v = object->firstVertex; v && row <= rows; v = v->next) {
        const Distances& d = row <= 2 ? first : third;
        size_t k = std::min<size_t>(column - 1, d.size() - 2);
        v->rowLength = d.back();
        v->rowDistance = d[k];
        if (++column > n) {
            column = 1;
            ++row;
        }
    }
}

}  // namespace

void ComputePlanarTextureCoords(ObjectRecord* object) {
    if (!object || !HasPlanarCoords(object)) return;
    uint32_t rows = 0;
    uint32_t n = GetRowVertexCount(object, &rows);
    Row row;
    GetRow(object, 0, n, row);
    PlanarCoordsFromRow(object, row);
}

void ComputeRowTextureU(ObjectRecord* object) {
    if (!object) return;
    uint32_t rows = 0;
    uint32_t n = GetRowVertexCount(object, &rows);
    if (rows < 2 || n < 2) return;
    Row measured;
    Distances first;
    MeasuredRow(object, false, measured);
    RowDistances(measured, object->closed, first);
    if (first.empty()) return;
    // The third row's measures, when the object has one; else the first's.
    Distances thirdOwn;
    const Distances* third = &first;
    if (rows >= 3) {
        Row measuredThird;
        MeasuredRow(object, true, measuredThird);
        RowDistances(measuredThird, object->closed, thirdOwn);
        if (!thirdOwn.empty()) third = &thirdOwn;
    }
    RowCoordsFromDistances(object, rows, n, first, *third);
}

void ComputeTextureCoordsOfRows(ObjectRecord* object, uint32_t n) {
    if (!object) return;
    const uint32_t rows = object->rowCount;
    if (rows > 2) {
        ComputePlanarTextureCoords(object);
        ComputeRowTextureU(object);
        return;
    }
    Row row;
    GetRow(object, 0, n, row);
    if (HasPlanarCoords(object)) PlanarCoordsFromRow(object, row);
    if (rows < 2 || n < 2 || row.size() < 2) return;
    Distances first;
    RowDistances(row, object->closed, first);
    if (first.empty()) return;
    RowCoordsFromDistances(object, rows, n, first, first);
}

float GetRowLength(const ObjectRecord* object, bool thirdRow) {
    Row row;
    MeasuredRow(object, thirdRow, row);
    if (row.empty()) return 0.0f;
    Distances d;
    RowDistances(row, object->closed, d);
    return d.back();
}

float GetDistanceAlongRow(const ObjectRecord* object, uint32_t k, bool thirdRow) {
    Row row;
    MeasuredRow(object, thirdRow, row);
    if (row.empty()) return 0.0f;
    float sum = 0.0f;
    size_t n = row.size();
    for (size_t i = 0; i < k && i < n; ++i) {
        if (i + 1 < n) {
            sum += RowSpanLength(row[i], row[i + 1]);
        } else if (object->closed) {
            sum += RowSpanLength(row[n - 1], row[0]);
        }
    }
    return sum;
}
