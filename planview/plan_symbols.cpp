// The plan symbols of the top view: walls as solid bands with their length
// dimensions, doors and windows as gaps across the wall with a threshold and
// a swing, plants as a star in a circle, roofs with their ridge and hip
// lines. The lines the DXF export takes go to it while it runs.
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "files/files.h"
#include "frame_shared/frame_state.h"
#include "frame_shared/status_bar.h"
#include "model/constructors.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/outlines.h"
#include "model/projection.h"
#include "model/settings.h"
#include "model/units.h"
#include "planview/draw_util.h"
#include "planview/planview.h"
#include "planview/upcalls.h"
#include "shared/gnrlmath.h"
#include "shared/rounding.h"

using plan::Polar;
using plan::Round;

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
constexpr uint16_t kHingedDoor = 501;
constexpr uint16_t kSwingDirection = 4;

bool Exporting() {
    return gExportDXF2D || gExportDXF3D;
}

// One span of a symbol outline given in view coordinates, to the export.
void ExportSpan(const plan::ViewPoint& a, const plan::ViewPoint& b) {
    if (gExportDXF2D) {
        ExportLine(a.x, a.y, b.x, b.y, gExportMode, gExportFile);
    } else if (gExportDXF3D) {
        ExportLine3D(a.x, a.y, a.z, b.x, b.y, b.z, gExportMode, gExportFile);
    }
}

struct Projected {
    float x0, y0, z0, x1, y1, z1;
};

// A plan segment at elevation 0 through the view projection.
Projected ProjectPlan(float x0, float d0, float x1, float d1) {
    Projected p{x0, 0.0f, d0, x1, 0.0f, d1};
    ProjectSegment(&p.x0, &p.y0, &p.z0, &p.x1, &p.y1, &p.z1, gScaledView);
    return p;
}

POINT Scaled(float x, float y) {
    if (gMetafileMode) return plan::RoundPoint(x * gMetafileScaleX, y * gMetafileScaleY);
    return plan::RoundPoint(x, y);
}

// A symbol line of the plan (x, depth) at elevation 0: drawn, or given to
// the 2D export while it runs.
void SymbolLine(HDC dc, float x0, float d0, float x1, float d1) {
    Projected p = ProjectPlan(x0, d0, x1, d1);
    if (gExportDXF2D) {
        ExportLine(p.x0, p.y0, p.x1, p.y1, gExportMode, gExportFile);
        return;
    }
    HDC target = plan::Target(dc);
    if (!target) return;
    POINT a = Scaled(p.x0, p.y0), b = Scaled(p.x1, p.y1);
    MoveToEx(target, a.x, a.y, nullptr);
    LineTo(target, b.x, b.y);
}

COLORREF LineColor(const DesignSettings* s) {
    return gMetafileMode ? RGB(0, 0, 0) : plan::Foreground(s);
}

COLORREF GapColor(const DesignSettings* s) {
    return gMetafileMode ? RGB(255, 255, 255) : plan::Background(s);
}

// The gap of an opening across its wall: the band from A to B reaching
// `reach` to either side of the wall line, filled with the brush and
// outlined with the pen selected by the caller; its two long sides go to
// the export.
void DrawGap(HDC dc, float ax, float ad, float bx, float bd, float reach) {
    const float theta = plan::Angle(ax, ad, bx, bd);
    const float back = plan::Angle(bx, bd, ax, ad);
    float p[4][2];
    Polar(ax, ad, theta + kHalfPi, reach, &p[0][0], &p[0][1]);
    Polar(bx, bd, back - kHalfPi, reach, &p[1][0], &p[1][1]);
    Polar(ax, ad, theta - kHalfPi, reach, &p[2][0], &p[2][1]);
    Polar(bx, bd, back + kHalfPi, reach, &p[3][0], &p[3][1]);
    Projected s12 = ProjectPlan(p[0][0], p[0][1], p[1][0], p[1][1]);
    Projected s34 = ProjectPlan(p[2][0], p[2][1], p[3][0], p[3][1]);
    if (Exporting()) {
        ExportSpan({s12.x0, s12.y0, s12.z0}, {s12.x1, s12.y1, s12.z1});
        ExportSpan({s34.x1, s34.y1, s34.z1}, {s34.x0, s34.y0, s34.z0});
    }
    HDC target = plan::Target(dc);
    if (!target) return;
    POINT band[4] = {Scaled(s12.x0, s12.y0), Scaled(s12.x1, s12.y1), Scaled(s34.x1, s34.y1),
                     Scaled(s34.x0, s34.y0)};
    Polygon(target, band, 4);
}

// The opening's parent wall and its two ends, or false.
bool OpeningEnds(const ObjectRecord* opening, const VertexRecord** first,
                 const VertexRecord** second) {
    if (!opening->parent || !opening->firstVertex || !opening->firstVertex->next) return false;
    *first = opening->firstVertex;
    *second = opening->firstVertex->next;
    return true;
}

bool SymbolView() {
    return plan::IsTopView() && !gQuietDraw && !gScaledView;
}

// The swing arcs of doors about the origin, by radius, start and sweep, kept
// for later doors and redraws: a door moves its arc to the centre of its box
// (the arc maker's own last step), so that drawing a door works out no arc.
struct SwingKey {
    float radius, start, sweep;
    bool operator==(const SwingKey& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};

struct SwingKeyHash {
    size_t operator()(const SwingKey& k) const {
        uint64_t h = 1469598103934665603ull;
        const auto* b = reinterpret_cast<const unsigned char*>(&k);
        for (size_t i = 0; i < sizeof k; ++i) h = (h ^ b[i]) * 1099511628211ull;
        return size_t(h);
    }
};

// The arc maker spans at most 45 degrees per vertex: a sweep of less than a
// turn has at most 9 vertices.
constexpr float kSwingSpan = 45.0f;
constexpr uint32_t kSwingMaxVertices = 16;

struct SwingArc {
    uint32_t count = 0;
    ArcVertex vertices[kSwingMaxVertices];
};

// Doors come and go as the design changes: past this many arcs the kept
// ones are dropped and made again as they are drawn.
constexpr size_t kSwingArcsKept = 4096;

const SwingArc* SwingArcOf(const SwingKey& key) {
    static std::unordered_map<SwingKey, SwingArc, SwingKeyHash> arcs;
    if (auto it = arcs.find(key); it != arcs.end()) return &it->second;
    const uint32_t count = ViewArcVertexCount(key.sweep, kSwingSpan);
    if (count > kSwingMaxVertices) return nullptr;
    if (arcs.size() >= kSwingArcsKept) arcs.clear();
    SwingArc arc;
    arc.count = count;
    ViewArcAboutOrigin(key.radius, key.start, key.sweep, kSwingSpan, arc.vertices);
    return &arcs.emplace(key, arc).first->second;
}

void DrawWallDimensions(HDC dc, ObjectRecord* wall) {
    VertexRecord* first = wall->firstVertex;
    if (!first || !first->next) return;
    constexpr uint32_t kBoth = SIDE_NO_AUTO_DIMENSION | SIDE_NO_CALLOUTS;
    const DesignSettings* s = CurrentSettings();
    if (!GetSettingU8(s, DS_AUTO_DIMENSIONS) && !GetSettingU8(s, DS_CALLOUTS)) {
        // Nothing shows; each span that would be drawn only starts the
        // rounding of halves afresh.
        VertexRecord* v = first;
        for (; v->next; v = v->next) {
            if ((v->sideFlags & kBoth) != kBoth) gDimRoundToggle = 1;
        }
        if (wall->closed && (v->sideFlags & kBoth) != kBoth) gDimRoundToggle = 1;
        return;
    }
    const uint8_t side = (!first->next->next || GetInteriorSide(wall) == -1) ? 1 : 0;
    VertexRecord* last = first;
    for (VertexRecord* v = first; v->next; v = v->next) {
        if ((v->sideFlags & kBoth) != kBoth) DrawWallSegmentDimensions(dc, wall, v, v->next, side);
        last = v->next;
    }
    if (wall->closed && (last->sideFlags & kBoth) != kBoth) {
        DrawWallSegmentDimensions(dc, wall, last, first, side);
    }
}

}  // namespace

void DrawWallSolid(HDC dc, ObjectRecord* solid, ObjectRecord* wall) {
    const DesignSettings* s = CurrentSettings();
    if (!dc || !solid || !wall || !s) return;
    // The first row of the solid, never more vertices than its chain holds
    // (the walk ends with the chain). Most solids have a handful of points:
    // those stay off the heap.
    const uint32_t n = solid->rowCount >= 1 ? solid->vertexCount / solid->rowCount : 0;
    constexpr uint32_t kOnStack = 32;
    POINT stackPoints[kOnStack + 1];
    std::vector<POINT> heapPoints;
    POINT* points = stackPoints;
    uint32_t count = 0;
    plan::ViewPoint first{}, last{};
    const VertexRecord* v = solid->firstVertex;
    for (uint32_t i = 0; i < n && v; ++i, v = v->next) {
        plan::ViewPoint p = plan::ToView(v->position[0], 0.0f, v->position[2]);
        if (count == kOnStack && heapPoints.empty()) {
            heapPoints.assign(stackPoints, stackPoints + count);
        }
        if (!heapPoints.empty()) {
            heapPoints.push_back(Scaled(p.x, p.y));
            points = heapPoints.data();
            ++count;
        } else {
            points[count++] = Scaled(p.x, p.y);
        }
        if (Exporting() && i > 0) ExportSpan(last, p);
        if (i == 0) first = p;
        last = p;
    }
    if (count > 0) {
        if (!heapPoints.empty()) {
            heapPoints.push_back(heapPoints.front());
            points = heapPoints.data();
            ++count;
        } else {
            points[count++] = points[0];
        }
        if (Exporting()) ExportSpan(last, first);
        HDC target = plan::Target(dc);
        const COLORREF color = LineColor(s);
        SetPolyFillMode(target, WINDING);
        plan::ScopedObject brush(target, plan::CachedBrush(color), false);
        plan::ScopedObject pen(target, plan::CachedPen(PS_SOLID, 1, color), false);
        Polygon(target, points, int(count));
    }
    DrawWallDimensions(dc, wall);
}

void DrawDoorSymbol(HDC dc, ObjectRecord* door, const RECT* update, uint32_t flags,
                    const DragTransform* drag) {
    const DesignSettings* s = CurrentSettings();
    if (!dc || !door || !s) return;
    if (!SymbolView()) {
        const OpeningInfo* info = GetOpeningInfo(door);
        for (ObjectRecord* p = info ? info->firstPart : nullptr; p; p = p->next) {
            DrawObject(dc, p, update, flags, drag);
        }
        return;
    }
    const VertexRecord *first = nullptr, *second = nullptr;
    const OpeningInfo* info = GetOpeningInfo(door);
    if (!info || !OpeningEnds(door, &first, &second)) return;
    const VertexRecord* a = info->hingeAtFirst ? first : second;
    const VertexRecord* b = info->hingeAtFirst ? second : first;
    const float ax = a->position[0], ad = a->position[2];
    const float bx = b->position[0], bd = b->position[2];
    const POINT ra = plan::RoundPoint(ax, ad), rb = plan::RoundPoint(bx, bd);
    float width = 0.0f;
    const float theta = GetLineLengthAndAngle(ax, ad, bx, bd, &width);
    POINT leafEnd{};
    if (info->style == kHingedDoor) {
        float lx, ld;
        Polar(ax, ad, theta + info->swingAngle, width, &lx, &ld);
        leafEnd = plan::RoundPoint(lx, ld);
    }
    const float half = UnitsToPoints(WallThickness(door->parent), s, 0) / 2.0f;
    {
        HDC target = plan::Target(dc);
        plan::ScopedObject brush(target, plan::CachedBrush(GapColor(s)), false);
        plan::ScopedObject pen(target, plan::CachedPen(PS_SOLID, 1, GapColor(s)), false);
        DrawGap(dc, ax, ad, bx, bd, half + 3.0f);
    }
    const COLORREF threshold = LineColor(s);
    {
        HDC target = plan::Target(dc);
        plan::ScopedObject pen(target, plan::CachedPen(PS_DOT, 1, threshold), false);
        const Projected t = ProjectPlan(ax, ad, bx, bd);
        if (gExportDXF2D) {
            ExportLine(t.x0, t.y0, t.x1, t.y1, gExportMode, gExportFile);
        } else if (target) {
            POINT p = Scaled(t.x0, t.y0), q = Scaled(t.x1, t.y1);
            MoveToEx(target, p.x, p.y, nullptr);
            LineTo(target, q.x, q.y);
        }
        if (gExportDXF3D) {
            ExportLine3D(t.x0, t.y0, t.z0, t.x1, t.y1, t.z1, gExportMode, gExportFile);
        }
    }
    if (info->style == kHingedDoor) {
        DrawDoorSwing(dc, ra, rb, leafEnd, theta, width, info->swingSide, threshold);
    }
}

void DrawDoorSwing(HDC dc, POINT a, POINT b, POINT leafEnd, float wallAngle, float width,
                   uint16_t swingFlags, COLORREF color) {
    const DesignSettings* s = CurrentSettings();
    if (!dc || !s) return;
    // The swing's box, kept within the 32-bit range for a leaf of any width.
    auto corner = [width](LONG at, float sign, int32_t inset) {
        return SaturatingAddI32(TruncToI32(float(at) + sign * width), inset);
    };
    const RECT r{corner(a.x, -1.0f, 3), corner(a.y, -1.0f, 3), corner(a.x, 1.0f, -3),
                 corner(a.y, 1.0f, -3)};
    const float box[4] = {float(r.top), float(r.left), float(r.bottom), float(r.right)};
    float phi = plan::Angle(float(a.x), float(a.y), float(leafEnd.x), float(leafEnd.y));
    float theta = wallAngle;
    float start = theta * plan::DEG_PER_RAD;
    if (start < 0.0f) start += 360.0f;
    // The leaf line runs from 5 units off the hinge to 5 units beyond the leaf.
    float px, py;
    Polar(float(a.x), float(a.y), phi, width + 5.0f, &px, &py);
    const POINT p = plan::RoundPoint(px, py);
    float toHinge = 0.0f;
    const float back =
        GetLineLengthAndAngle(float(p.x), float(p.y), float(a.x), float(a.y), &toHinge);
    float qx, qy;
    Polar(float(p.x), float(p.y), back, toHinge - 5.0f, &qx, &qy);
    const POINT q = plan::RoundPoint(qx, qy);
    if (phi > kPi) phi -= 2.0f * kPi;
    if (theta > kPi) theta -= 2.0f * kPi;
    float sweep = (phi - theta) * plan::DEG_PER_RAD;
    if (sweep < 0.0f) sweep += 360.0f;
    if (!(swingFlags & kSwingDirection)) sweep -= 360.0f;
    const int16_t rounded = TruncToI16(sweep + 0.5f);
    if (!(rounded > -180 && rounded < 181) || (rounded >= -2 && rounded <= 2)) return;
    // The arc maker's box {top, left, bottom, right} as its two corners.
    const float x1 = box[1], y1 = box[0], x2 = box[3], y2 = box[2];
    const uint16_t orientation = GetViewOrientation(s);
    const SwingArc* arc = nullptr;
    if (!(x1 == x2 && y1 == y2)) arc = SwingArcOf({ViewArcRadius(x1, y1, x2, y2), start, sweep});
    if (arc) {
        ArcVertex placed[kSwingMaxVertices];
        PlaceViewArc(arc->vertices, arc->count, x1, y1, x2, y2, 0.0f, orientation, placed);
        // Each span as the arc maker would draw it, as one row.
        const plan::RowChain row(plan::Target(dc));
        VertexRecord a{}, b{};
        for (uint32_t i = 0; i + 1 < arc->count; ++i) {
            std::memcpy(a.position, placed[i].position, sizeof a.position);
            std::memcpy(a.outTangent, placed[i].tangent, sizeof a.outTangent);
            std::memcpy(b.position, placed[i + 1].position, sizeof b.position);
            std::memcpy(b.inTangent, placed[i + 1].tangent, sizeof b.inTangent);
            DrawSegmentEdge(dc, nullptr, &a, &b, DRAW_ALL, nullptr);
        }
    } else if (!(x1 == x2 && y1 == y2)) {
        uint32_t count = 0;
        gPlanUpcalls.MakeArcObject(dc, box, start, sweep, orientation, 0.0f, nullptr, nullptr,
                                   nullptr, 1, &count, 0);
    }
    HDC target = plan::Target(dc);
    plan::ScopedObject pen(target, plan::CachedPen(PS_SOLID, 1, color), false);
    SymbolLine(dc, float(q.x), float(q.y), float(p.x), float(p.y));
}

void DrawWindowSymbol(HDC dc, ObjectRecord* window) {
    const DesignSettings* s = CurrentSettings();
    if (!dc || !window || !s || !plan::IsTopView() || gScaledView) return;
    const VertexRecord *first = nullptr, *second = nullptr;
    if (!OpeningEnds(window, &first, &second)) return;
    const float half = UnitsToPoints(WallThickness(window->parent), s, 0) / 2.0f;
    HDC target = plan::Target(dc);
    plan::ScopedObject brush(target, plan::CachedBrush(GapColor(s)), false);
    plan::ScopedObject pen(target, plan::CachedPen(PS_SOLID, 1, LineColor(s)), false);
    DrawGap(dc, second->position[0], second->position[2], first->position[0], first->position[2],
            half + 4.0f);
}

void DrawPlantSymbol(HDC dc, ObjectRecord* plant) {
    if (!dc || !plant || !CurrentSettings()) return;
    const VertexRecord* a = plant->firstVertex;
    const VertexRecord* b = a ? a->next : nullptr;
    const VertexRecord* c = b ? b->next : nullptr;
    if (!c) return;
    const float cx = (a->position[0] + b->position[0]) / 2.0f;
    const float cd = (b->position[2] + c->position[2]) / 2.0f;
    const float r = (b->position[0] - a->position[0]) / 2.0f;
    // The star's directions, every 30 degrees: GetPointFromLengthAndAngle's
    // cosine and negated sine of each, worked out once.
    static const struct Directions {
        double cosine[6], minusSine[6];
        Directions() {
            for (int i = 0; i < 6; ++i) {
                const float angle = float(i) * 0.5235988f;
                cosine[i] = std::cos(double(angle));
                minusSine[i] = -std::sin(double(angle));
            }
        }
    } star;
    for (int i = 0; i < 6; ++i) {
        const float length = (i % 2 == 0) ? r : 0.9f * r;
        const float dx = float(star.cosine[i] * length);
        const float dd = float(star.minusSine[i] * length);
        SymbolLine(dc, cx + dx, cd + dd, cx - dx, cd - dd);
    }
    const plan::ViewPoint centre = plan::ToView(cx, 0.0f, cd);
    const POINT p = Scaled(centre.x, centre.y);
    const int radius = Round(ZoomFloat(0.8f * r) * (gMetafileMode ? gMetafileScaleX : 1.0f));
    HDC target = plan::Target(dc);
    plan::ScopedObject brush(target, GetStockObject(NULL_BRUSH), false);
    Ellipse(target, p.x - radius, p.y - radius, p.x + radius, p.y + radius);
}

void DrawRoofLines(HDC dc, ObjectRecord* roof) {
    if (!dc || !roof || !CurrentSettings()) return;
    const VertexRecord* v[4] = {};
    v[0] = roof->firstVertex;
    for (int i = 1; i < 4; ++i) v[i] = v[i - 1] ? v[i - 1]->next : nullptr;
    HDC target = plan::Target(dc);
    if (!target) return;
    // The pen moves to a, draws to b and to c, and moves on to d.
    plan::ViewPoint corner[4] = {};
    for (int i = 0; i < 4 && v[i]; ++i) {
        const plan::ViewPoint p = corner[i] =
            plan::ToView(v[i]->position[0], v[i]->position[1], v[i]->position[2]);
        POINT d = Scaled(p.x, p.y);
        if (i == 1 || i == 2) {
            LineTo(target, d.x, d.y);
        } else {
            MoveToEx(target, d.x, d.y, nullptr);
        }
    }
    if (!v[3]) return;
    const float* a = v[0]->position;
    const float* b = v[1]->position;
    const float* c = v[2]->position;
    const float* d = v[3]->position;
    float P[3] = {(a[0] + d[0]) / 2.0f, a[1], (a[2] + d[2]) / 2.0f};
    float Q[3] = {(b[0] + c[0]) / 2.0f, b[1], (b[2] + c[2]) / 2.0f};
    const float h = GetLineLength(a[0], a[2], d[0], d[2]) / 2.0f;
    const float theta = plan::Angle(a[0], a[2], b[0], b[2]);
    float pAngle = 0.0f, qAngle = 0.0f;
    bool movesP = true, movesQ = true;
    switch (RoofStyleCode(roof)) {
        case 1: pAngle = theta, qAngle = theta + kPi; break;
        case 3: pAngle = theta, movesQ = false; break;
        case 4: pAngle = theta + kPi, movesQ = false; break;
        case 5: pAngle = theta + kPi, qAngle = theta + kPi; break;
        case 6: pAngle = theta + kPi, qAngle = theta; break;
        default: movesP = movesQ = false; break;
    }
    if (movesP) Polar(P[0], P[2], pAngle, h, &P[0], &P[2]);
    if (movesQ) Polar(Q[0], Q[2], qAngle, h, &Q[0], &Q[2]);
    // Each corner and ridge end is taken to the view once for the lines
    // that share it.
    const plan::ViewPoint vp = plan::ToView(P[0], P[1], P[2]);
    const plan::ViewPoint vq = plan::ToView(Q[0], Q[1], Q[2]);
    plan::ViewLine(dc, corner[0], vp);
    plan::ViewLine(dc, corner[3], vp);
    plan::ViewLine(dc, corner[1], vq);
    plan::ViewLine(dc, corner[2], vq);
    plan::ViewLine(dc, vp, vq);
}
