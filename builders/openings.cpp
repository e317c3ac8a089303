// Door and window parts: the frame through the wall's thickness, the leaf of
// a hinged door drawn swung open, and the grille bars across the glass.
// Parts are children of the opening (parent link) on its layer, made
// directly and never put into a layer's list.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "builders/build_util.h"
#include "builders/builders.h"
#include "builders/upcalls.h"
#include "model/objects.h"
#include "model/rows.h"
#include "model/texture_coords.h"
#include "model/units.h"
#include "shared/gnrlmath.h"
#include "model/record_pool.h"

namespace {

inline constexpr uint16_t DOOR_HINGED = 501;
inline constexpr uint16_t DOOR_SLIDING_GLASS = 502;
inline constexpr uint16_t WINDOW_STANDARD = 600;
inline constexpr uint16_t SWING_SIDE_FLAG = 4;
// Grille bars per direction; larger counts are taken as this many.
inline constexpr uint16_t GRILLE_BAR_LIMIT = 64;
inline constexpr float RAD_TO_DEG = 57.29577951f;

struct P {
    float x, y, z;
};

// What every opening builder needs; valid only when all preconditions hold.
struct OpeningFrame {
    ObjectRecord* opening = nullptr;
    OpeningInfo* info = nullptr;
    DesignSettings* settings = nullptr;
    P p1{}, p2{};
    float width = 0;      // P1 to P2 in the plan
    float direction = 0;  // d: P1 to P2
    float halfDepth = 0;  // h: half the wall's thickness
    float trim = 0;       // T: the trim in whole plan points
};

bool GetOpeningFrame(ObjectRecord* opening, OpeningFrame* f) {
    DocumentRecord* doc = gCurrentDocument;
    if (!opening || !doc || !doc->settings || !doc->workingLayer) return false;
    OpeningInfo* info = GetOpeningInfo(opening);
    ObjectRecord* wall = opening->parent;
    VertexRecord* v1 = opening->firstVertex;
    if (!info || !wall || wall->kind != OBJ_WALL || !v1 || !v1->next) return false;
    f->opening = opening;
    f->info = info;
    f->settings = doc->settings;
    f->p1 = {v1->position[0], v1->position[1], v1->position[2]};
    f->p2 = {v1->next->position[0], v1->next->position[1], v1->next->position[2]};
    f->direction = GetLineLengthAndAngle(f->p1.x, f->p1.z, f->p2.x, f->p2.z, &f->width);
    f->halfDepth = UnitsToPoints(WallThickness(wall), doc->settings, 0) / 2.0f;
    f->trim = std::trunc(UnitsToPoints(info->trimWidth, doc->settings, 0) + 0.5f);
    return true;
}

// The point moved d along the plan direction.
P Move(P p, float angle, float d) {
    OffsetInPlan(p.x, p.z, angle, d, &p.x, &p.z);
    return p;
}

float RoundPoint(float v) {
    return std::trunc(v + 0.5f);
}

// A part made directly as a child of the opening, dressed with the opening's
// texture and colour 3 on both sides of every vertex. None when any vertex
// cannot be made.
ObjectRecord* NewOpeningPart(ObjectRecord* opening, int16_t kind, const std::vector<P>& pts,
                             uint16_t rows) {
    const float zero[4] = {0, 0, 0, 0};
    ObjectRecord* part = NewObject(kind, 1, 1, opening->color1, opening->color3, 1.0f, 6, 0, zero,
                                   nullptr, nullptr, opening, opening->layer, nullptr);
    if (!part) return nullptr;
    for (const P& p : pts) {
        VertexRecord* v =
            NewVertex(VERTEX_POINT, 1, 0, 0, 0, 0, p.x, p.y, p.z, 0, 0, 0, 0, 0, 0, part);
        if (!v) {
            part->layer = nullptr;
            part->parent = nullptr;
            DisposeObject(part);
            return nullptr;
        }
        AppendVertex(v, part);
    }
    part->rowCount = rows;
    DressPartVertices(part, opening->textureId, opening->textureId, opening->color3,
                      opening->color3);
    return part;
}

void FinishPart(ObjectRecord* part) {
    RecomputeObjectBounds(part);
    ComputePlanarTextureCoords(part);
    ComputeRowTextureU(part);
}

// Row 1 of a frame on the +n side of the wall, row 2 the same on the -n side.
std::vector<P> FrameRows(const OpeningFrame& f, const std::vector<P>& row) {
    const float n = f.direction + GEOM_HALF_PI;
    std::vector<P> both;
    for (const P& p : row) both.push_back(Move(p, n, f.halfDepth));
    for (const P& p : row) both.push_back(Move(p, n, -f.halfDepth));
    return both;
}

// A point of the opening at height k above the end whose y it takes.
P At(P plan, float endY, const OpeningFrame& f, float k) {
    return {plan.x, endY - f.info->elevation - k, plan.z};
}

// Replaces the opening's parts with the new frame; false (old parts kept)
// when the frame could not be made.
ObjectRecord* InstallFrame(const OpeningFrame& f, const std::vector<P>& row) {
    ObjectRecord* frame = NewOpeningPart(f.opening, OBJ_OPENING_FRAME, FrameRows(f, row), 2);
    if (!frame) return nullptr;
    gBuilderUpcalls.FreeObjectFaces(f.opening);
    FreePartsList(&f.info->firstPart);
    AppendPart(&f.info->firstPart, frame);
    return frame;
}

std::vector<P> DoorFrameRow(const OpeningFrame& f) {
    const float d = f.direction, H = f.info->height, T = f.trim;
    const P a = Move(f.p1, d, T), b = Move(f.p2, d, -T);
    const float y1 = f.p1.y, y2 = f.p2.y;
    return {At(f.p2, y2, f, 0), At(f.p2, y2, f, H),  At(f.p1, y1, f, H),  At(f.p1, y1, f, 0),
            At(a, y1, f, 0),    At(a, y1, f, H - T), At(b, y2, f, H - T), At(b, y2, f, 0)};
}

std::vector<P> WindowFrameRow(const OpeningFrame& f) {
    const float d = f.direction, H = f.info->height, T = f.trim;
    const P m = Move(f.p1, d, f.width / 2), g1 = Move(f.p1, d, T), g3 = Move(f.p2, d, -T);
    const float y1 = f.p1.y, y2 = f.p2.y;
    return {At(f.p2, y2, f, 0),   At(f.p2, y2, f, H),   At(f.p1, y1, f, H),   At(f.p1, y1, f, 0),
            At(m, y1, f, 0),      At(m, y1, f, T / 2),  At(g1, y2, f, T / 2), At(g1, y1, f, H - T),
            At(g3, y2, f, H - T), At(g3, y2, f, T / 2), At(m, y2, f, T / 2),  At(m, y2, f, 0)};
}

void AppendBar(ObjectRecord* opening, OpeningInfo* info, const std::vector<P>& pts) {
    ObjectRecord* bar = NewOpeningPart(opening, OBJ_WINDOW_GRILLE, pts, 1);
    if (!bar) return;
    ReverseVertexRows(bar);
    FinishPart(bar);
    AppendPart(&info->firstPart, bar);
}

}  // namespace

void BuildOpeningParts(ObjectRecord* opening) {
    if (!opening) return;
    if (opening->kind == OBJ_DOOR) BuildDoorParts(opening);
    if (opening->kind == OBJ_WINDOW) BuildWindowParts(opening);
}

void BuildDoorParts(ObjectRecord* door) {
    const PartRecordsScope parts;  // what it makes are parts
    OpeningFrame f;
    if (!door || door->kind != OBJ_DOOR || !GetOpeningFrame(door, &f)) return;
    if (f.info->style == DOOR_SLIDING_GLASS) {
        BuildWindowParts(door);
        return;
    }
    ObjectRecord* frame = InstallFrame(f, DoorFrameRow(f));
    if (!frame) return;
    if (f.info->style == DOOR_HINGED) BuildDoorLeaf(door, f.info);
    FinishPart(frame);
}

void BuildWindowParts(ObjectRecord* opening) {
    const PartRecordsScope parts;  // what it makes are parts
    OpeningFrame f;
    if (!GetOpeningFrame(opening, &f)) return;
    ObjectRecord* frame = InstallFrame(f, WindowFrameRow(f));
    if (!frame) return;
    const uint16_t style = f.info->style;
    if (style == WINDOW_STANDARD || style == DOOR_SLIDING_GLASS) {
        // The glass corners, points 7 to 10, in the middle plane of the wall.
        float g[4][3];
        const uint32_t n = frame->vertexCount / 2;
        for (int i = 0; i < 4; ++i) {
            const VertexRecord* a = GetVertexAt(frame, 6 + i);
            const VertexRecord* b = GetVertexAt(frame, n + 6 + i);
            for (int k = 0; k < 3; ++k) {
                g[i][k] = a->position[k] + (b->position[k] - a->position[k]) / 2.0f;
            }
        }
        BuildWindowGlass(opening, f.info, g);
    }
    FinishPart(frame);
}

void BuildWindowGlass(ObjectRecord* opening, OpeningInfo* info, const float g[4][3]) {
    if (!opening || !info || !g) return;
    const uint16_t nv = std::min(info->count1, GRILLE_BAR_LIMIT);
    const uint16_t nh = std::min(info->count2, GRILLE_BAR_LIMIT);
    float b = 1.0f;
    if (opening->kind == OBJ_DOOR) {
        b = 3.0f;
    } else if (nv + nh == 1) {
        b = 2.0f;
    }
    const P g1{g[0][0], g[0][1], g[0][2]}, g2{g[1][0], g[1][1], g[1][2]};
    const P g3{g[2][0], g[2][1], g[2][2]}, g4{g[3][0], g[3][1], g[3][2]};
    const float sh = std::fabs(g1.y - g2.y) / float(nh + 1);
    for (int i = 1; i <= nh; ++i) {
        const float c = g1.y - sh * float(i);
        AppendBar(
            opening, info,
            {{g1.x, c + b, g1.z}, {g1.x, c - b, g1.z}, {g4.x, c - b, g4.z}, {g4.x, c + b, g4.z}});
    }
    if (nv == 0) return;
    float w = 0.0f;
    const float dir = GetLineLengthAndAngle(g1.x, g1.z, g4.x, g4.z, &w);
    const float sv = w / float(nv + 1);
    for (int i = 1; i <= nv; ++i) {
        P a = Move(g1, dir, sv * float(i) - b), e = Move(g1, dir, sv * float(i) + b);
        a.z -= 0.5f;
        e.z -= 0.5f;
        AppendBar(opening, info,
                  {{a.x, g1.y, a.z}, {a.x, g2.y, a.z}, {e.x, g3.y, e.z}, {e.x, g4.y, e.z}});
    }
}

namespace {

// An angle brought into (-pi, pi].
float Wrap(float a) {
    a = std::fmod(a, GEOM_TWO_PI);
    if (a > GEOM_PI) a -= GEOM_TWO_PI;
    if (a <= -GEOM_PI) a += GEOM_TWO_PI;
    return a;
}

bool SwingShowsLeaf(float leafAngle, float closedAngle, uint16_t swingSide) {
    if (!std::isfinite(leafAngle) || !std::isfinite(closedAngle)) return false;
    float r = (Wrap(leafAngle) - Wrap(closedAngle)) * RAD_TO_DEG;
    if (r < 0.0f) r += 360.0f;
    if (!(swingSide & SWING_SIDE_FLAG)) r -= 360.0f;
    const float swing = std::trunc(r + 0.5f);
    return (swing >= 3.0f && swing <= 180.0f) || (swing >= -179.0f && swing <= -3.0f);
}

}  // namespace

void BuildDoorLeaf(ObjectRecord* door, OpeningInfo* info) {
    OpeningFrame f;
    if (!info || !GetOpeningFrame(door, &f)) return;
    const P k = info->hingeAtFirst ? f.p1 : f.p2;
    const P s = info->hingeAtFirst ? f.p2 : f.p1;
    float width = 0.0f;
    const float closed = GetLineLengthAndAngle(k.x, k.z, s.x, s.z, &width);
    const float trim = UnitsToPoints(info->trimWidth, f.settings, 0);
    P k0 = Move(k, closed, trim);
    k0.x = RoundPoint(k0.x);
    k0.z = RoundPoint(k0.z);
    P end = Move(k0, closed + info->swingAngle, width);
    end.x = RoundPoint(end.x);
    end.z = RoundPoint(end.z);
    float leafLength = 0.0f;
    const float a = GetLineLengthAndAngle(k0.x, k0.z, end.x, end.z, &leafLength);
    if (!SwingShowsLeaf(a, closed, info->swingSide)) return;
    const float y0 = f.p1.y - 2.0f, hl = info->height - trim - 4.0f;
    const float m = a - GEOM_HALF_PI;
    std::vector<P> pts = {Move(k0, m, 2), Move(end, m, 2), Move(end, m, -2), Move(k0, m, -2)};
    for (P& p : pts) p.y = y0;
    for (int i = 0; i < 4; ++i) pts.push_back({pts[i].x, y0 - hl, pts[i].z});
    ObjectRecord* leaf = NewOpeningPart(door, OBJ_DOOR_LEAF, pts, 2);
    if (!leaf) return;
    FinishPart(leaf);
    AppendPart(&info->firstPart, leaf);
}
