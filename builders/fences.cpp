// Fences: upright boards with pairs of rail pieces between them, and gates.
// Every piece is a flat polygon built along +x from its base point and then
// turned about the vertical axis through that point by the segment's angle.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "builders/build_util.h"
#include "builders/builders.h"
#include "builders/flights.h"
#include "model/objects.h"
#include "shared/gnrlmath.h"
#include "model/record_pool.h"

namespace {

struct FenceStyle {
    float board;   // a: board width
    float height;  // h: fence height
    float gap;     // g: gap between boards (rail length)
    float rail;    // t: rail thickness
};

inline constexpr uint32_t FENCE_STYLE_PRIVACY = 703;
inline constexpr float GATE_MIN_LENGTH = 50.0f;
inline constexpr float GATE_SIDE_WIDTH = 6.0f;
// However long a segment, it gets at most this many boards.
inline constexpr int FENCE_BOARD_LIMIT = 10000;

bool GetFenceStyle(uint32_t style, FenceStyle* out) {
    switch (style) {
        case 700: *out = {12, 72, 6, 8}; return true;
        case 701: *out = {12, 96, 6, 8}; return true;
        case 702: *out = {16, 72, 6, 8}; return true;
        case 703: *out = {10, 144, 0, 0}; return true;
        default: return false;
    }
}

// A piece from (dx, y) offsets along +x from the base, turned by the angle
// about the base, dressed from a vertex and appended to the fence's parts.
void AddFencePiece(ObjectRecord* fence, const VertexRecord* dress, float x, float z, float angle,
                   std::initializer_list<std::pair<float, float>> outline) {
    // A piece has a handful of points.
    constexpr size_t kMost = 8;
    float pts[3 * kMost];
    const size_t n = std::min(outline.size(), kMost);
    size_t i = 0;
    for (auto it = outline.begin(); i < n; ++it, ++i) {
        pts[3 * i] = x + it->first;
        pts[3 * i + 1] = it->second;
        pts[3 * i + 2] = z;
    }
    ObjectRecord* piece = MakeDressedTurnedRegionPart(OBJ_FENCE, pts, nullptr, uint32_t(n),
                                                      fence->layer, angle, x, z, dress);
    if (!piece) return;
    AppendOwnedPart(fence, piece);
}

struct Segment {
    float length;
    float angle;
    float x, y, z;  // start
};

Segment GetSegment(const VertexRecord* start, const VertexRecord* end) {
    Segment s{};
    s.angle = GetLineLengthAndAngle(start->position[0], start->position[2], end->position[0],
                                    end->position[2], &s.length);
    s.x = start->position[0];
    s.y = start->position[1];
    s.z = start->position[2];
    return s;
}

// The base point at distance p along the segment.
void SegmentPoint(const Segment& s, float p, float* x, float* z) {
    OffsetInPlan(s.x, s.z, s.angle, p, x, z);
}

void BoardAt(ObjectRecord* fence, const Segment& s, float p, float width, float height) {
    float x, z;
    SegmentPoint(s, p, &x, &z);
    BuildFenceBoard(fence, x, s.y, z, s.angle, width, height);
}

void RailsAt(ObjectRecord* fence, const Segment& s, float p, const FenceStyle& st) {
    float x, z;
    SegmentPoint(s, p, &x, &z);
    BuildFenceRails(fence, x, s.y, z, s.angle, st.gap, st.rail, st.height);
}

void BuildSegmentBySort(ObjectRecord* fence, VertexRecord* start, VertexRecord* end) {
    if (start->kind == VERTEX_GATE) {
        BuildGateSegment(fence, start, end);
    } else {
        BuildFenceSegment(fence, start, end);
    }
}

}  // namespace

void RebuildFence(ObjectRecord* fence) {
    const PartRecordsScope parts;  // what it makes are parts
    if (!fence || fence->kind != OBJ_FENCE || fence->rowCount != 1) return;
    if (std::min(fence->vertexCount, CountVertexChain(fence)) < 2) return;
    DropObjectParts(fence);
    PartsTail tail(fence);  // each piece joins the end of the list without a walk
    VertexRecord* v = fence->firstVertex;
    for (; v->next; v = v->next) BuildSegmentBySort(fence, v, v->next);
    if (fence->closed) BuildSegmentBySort(fence, v, fence->firstVertex);
}

void BuildFenceSegment(ObjectRecord* fence, VertexRecord* start, VertexRecord* end) {
    FenceStyle st;
    if (!fence || !start || !end || !GetFenceStyle(FenceStyleCode(fence), &st)) return;
    const Segment s = GetSegment(start, end);
    if (!std::isfinite(s.length)) return;
    const float length = s.length;
    float r = length;
    for (int boards = 0; r > st.board && r > st.gap; ++boards) {
        if (boards == FENCE_BOARD_LIMIT || BuilderPartBudgetSpent()) return;
        BoardAt(fence, s, length - r, st.board, st.height);
        r -= st.board;
        if (r > st.board && r > st.gap && FenceStyleCode(fence) != FENCE_STYLE_PRIVACY) {
            RailsAt(fence, s, length - r, st);
            r -= st.gap;
        }
    }
    BoardAt(fence, s, length - r, r, st.height);
}

void BuildGateSegment(ObjectRecord* fence, VertexRecord* gate, VertexRecord* end) {
    FenceStyle st;
    if (!fence || !gate || !end || !GetFenceStyle(FenceStyleCode(fence), &st)) return;
    const Segment s = GetSegment(gate, end);
    if (!(s.length >= GATE_MIN_LENGTH) || !std::isfinite(s.length)) return;
    const float L = s.length, g = st.gap, h = st.height, m = GATE_SIDE_WIDTH;
    const float W = L - 2 * g - 12.0f;
    RailsAt(fence, s, 0, st);
    RailsAt(fence, s, L - g, st);
    const float y = s.y;
    float x, z;
    SegmentPoint(s, g, &x, &z);
    AddFencePiece(fence, gate, x, z, s.angle, {{0, y}, {0, -h + 8}, {m, -h}, {m, y}});
    SegmentPoint(s, L - g - m, &x, &z);
    AddFencePiece(fence, gate, x, z, s.angle, {{0, y}, {0, -h}, {m, -h + 8}, {m, y}});
    SegmentPoint(s, g + m, &x, &z);
    AddFencePiece(fence, gate, x, z, s.angle,
                  {{0, y}, {0, -h}, {0.25f * W, -h - 6}, {0.75f * W, -h - 6}, {W, -h}, {W, y}});
}

void BuildFenceBoard(ObjectRecord* fence, float x, float y, float z, float angle, float width,
                     float height) {
    if (!fence) return;
    const float w = width, h = height;
    AddFencePiece(fence, fence->firstVertex, x, z, angle,
                  {{0, y}, {0, -h + 8}, {w / 2, -h}, {w, -h + 8}, {w, y}});
}

void BuildFenceRails(ObjectRecord* fence, float x, float y, float z, float angle, float length,
                     float thickness, float height) {
    if (!fence) return;
    const float g = length, t = thickness;
    for (float c : {-0.25f * height, -0.6f * height}) {
        AddFencePiece(fence, fence->firstVertex, x, z, angle,
                      {{0, c + t / 2}, {0, c - t / 2}, {g, c - t / 2}, {g, c + t / 2}});
    }
}
