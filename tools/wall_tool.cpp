// The Wall tool: one straight wall segment per press, drag and release. The
// same gesture continues a wall from an open end, starts a wall square off
// the side of another (a T-junction) or ends it against one, joins two walls
// end to end, closes a wall on itself, and makes the free end of a new wall
// meet the nearest wall.
#include <cmath>
#include <vector>

#include "builders/builders.h"
#include "dialogs/dialogs.h"
#include "model/constructors.h"
#include "model/document.h"
#include "model/hit_tests.h"
#include "model/objects.h"
#include "model/projection.h"
#include "model/selection.h"
#include "model/settings.h"
#include "model/units.h"
#include "planview/planview.h"
#include "shared/gnrlmath.h"
#include "shared/rounding.h"
#include "tools/tools.h"
#include "view3d/view3d.h"

float gWallThickness = 0.0f;
HitRecord gWallPressHit = {};
HitRecord gWallReleaseHit = {};
VertexRecord* gWallStartVertex = nullptr;
ObjectRecord* gWallStartWall = nullptr;
VertexRecord* gWallEndVertex = nullptr;
ObjectRecord* gWallEndWall = nullptr;
WallSegmentRef gWallStartSegment = {};
WallSegmentRef gWallEndSegment = {};

namespace {

// The segment the gesture makes: start S and end E, (x, elevation, depth).
struct WallLine {
    float s[3];
    float e[3];
};

// What the last feedback drew, so that the release erases exactly that.
WallLine gShownLine = {};
bool gLineShown = false;

void Copy3(float to[3], const float from[3]) {
    for (int i = 0; i < 3; ++i) to[i] = from[i];
}

float PlanLength(const float* p, const float* q) {
    return GetLineLength(p[0], p[2], q[0], q[2]);
}

bool IsWall(const ObjectRecord* o) {
    return o && o->kind == OBJ_WALL;
}

// The record names a wall vertex, or a wall segment with both its ends.
bool HitsWallVertex(const HitRecord& h) {
    return h.hit && IsWall(h.object) && h.vertexHit && h.vertex;
}
bool HitsWallSegment(const HitRecord& h) {
    return h.hit && IsWall(h.object) && h.segmentHit && h.vertex && h.segmentEnd;
}

// The T-junction rule: P moved towards its foot F on the line AB until it
// lies on the face of a wall of thickness t on P's side. P on the line
// itself goes to the face on the left of AB.
void OntoWallFace(const WallSegmentRef& seg, float t, const float p[3], float out[3]) {
    const float* a = seg.a->position;
    const float* b = seg.b->position;
    float fx = 0.0f, fz = 0.0f, unused = 0.0f;
    GetPerpIntersection(a[0], a[2], b[0], b[2], p[0], p[2], &fx, &fz);
    const float pf = GetLineLength(p[0], p[2], fx, fz);
    float angle = 0.0f, d = 0.0f, fromX = p[0], fromZ = p[2];
    if (pf > 0.0f) {
        angle = GetLineLengthAndAngle(p[0], p[2], fx, fz, &unused);
        d = pf - t / 2.0f;
    } else {
        angle = GetLineLengthAndAngle(a[0], a[2], b[0], b[2], &unused) + GEOM_HALF_PI;
        d = t / 2.0f;
        fromX = fx;
        fromZ = fz;
    }
    float dx = 0.0f, dz = 0.0f;
    GetPointFromLengthAndAngle(angle, d, &dx, &dz);
    out[0] = fromX + dx;
    out[2] = fromZ + dz;
}

// Keeps the end square to the start, or diagonal, unless SHIFT is held.
void ConstrainEnd(const float s[3], float e[3]) {
    if (gToolModifiers & TOOLMOD_SHIFT) return;
    const float dx = std::fabs(e[0] - s[0]), dz = std::fabs(e[2] - s[2]);
    if (dz / 2.0f < dx && dx / 2.0f < dz) {
        e[2] = e[2] - s[2] >= 0.0f ? s[2] + dx : s[2] - dx;
    } else if (dx <= dz) {
        e[0] = s[0];
    } else {
        e[2] = s[2];
    }
}

// The segment from the anchor to the point of this phase. With a start
// segment the anchor slides along that wall's face.
WallLine SegmentFor(const DesignSettings* s, const float point[3], uint16_t phase) {
    WallLine line;
    Copy3(line.e, point);
    if (gWallStartSegment.wall) {
        if (phase != TOOL_PHASE_DOWN)
            OntoWallFace(gWallStartSegment, gWallThickness, point, gAnchorPoint);
        Copy3(line.s, gAnchorPoint);
    } else {
        Copy3(line.s, gAnchorPoint);
        if (phase != TOOL_PHASE_DOWN) {
            ConstrainEnd(line.s, line.e);
            if (GetSettingU8(s, DS_SYMMETRIC_LINES)) {
                for (int i : {0, 2}) line.s[i] = gAnchorPoint[i] - (line.e[i] - gAnchorPoint[i]);
            }
        }
    }
    line.s[1] = line.e[1] = gAnchorPoint[1];
    return line;
}

void DrawLine(const WallLine& line) {
    HWND plan = gPlanWindow;
    HDC dc = plan ? GetDC(plan) : nullptr;
    if (!dc) return;
    DrawRubberBandDimension(dc, line.s[0], line.s[1], line.s[2], line.e[0], line.e[1], line.e[2],
                            gWallThickness);
    ReleaseDC(plan, dc);
}

void ShowLineLength(const DesignSettings* s, const WallLine& line) {
    ShowLengthReadout(PointsToUnits(PlanLength(line.s, line.e), s, 0));
}

// Phase 1 and 2 feedback: drawn once per call, so that the framework's
// pair of calls per mouse step erases the old band and draws the new one.
void ToggleFeedback(const DesignSettings* s, const WallLine& line) {
    ShowLineLength(s, line);
    DrawLine(line);
    gShownLine = line;
    gLineShown = !gLineShown;
}

void EraseFeedback() {
    if (gLineShown) DrawLine(gShownLine);
    gLineShown = false;
}

void ClearState() {
    gWallPressHit = {};
    gWallReleaseHit = {};
    gWallStartVertex = nullptr;
    gWallStartWall = nullptr;
    gWallEndVertex = nullptr;
    gWallEndWall = nullptr;
    gWallStartSegment = {};
    gWallEndSegment = {};
    gLineShown = false;
}

void Press(const DesignSettings* s, const float point[3]) {
    ClearState();
    gWallThickness = UnitsToPoints(GetSettingF32(s, DS_WALL_THICKNESS), s, 0);
    gWallPressHit = gMouseDownHit;
    const HitRecord& h = gWallPressHit;
    if (HitsWallVertex(h)) {
        if (IsOpenWallEnd(h.object, h.vertex)) {
            gWallStartVertex = h.vertex;
            gWallStartWall = h.object;
            Copy3(gAnchorPoint, h.vertex->position);
        }
    } else if (HitsWallSegment(h)) {
        gWallThickness = UnitsToPoints(WallThickness(h.object), s, 0);
        gWallStartSegment = {h.object, h.vertex, h.segmentEnd};
        OntoWallFace(gWallStartSegment, gWallThickness, point, gAnchorPoint);
    }
    ToggleFeedback(s, SegmentFor(s, point, TOOL_PHASE_DOWN));
}

// The release's first steps: an open end of another wall (of the same
// height as the start wall) takes the release point; else a segment under
// the release is the T-junction end.
void TakeReleaseHit(float point[3]) {
    gWallReleaseHit = gMouseDownHit;
    const HitRecord& h = gWallReleaseHit;
    if (HitsWallVertex(h) && IsOpenWallEnd(h.object, h.vertex) && h.vertex != gWallStartVertex) {
        gWallEndVertex = h.vertex;
        gWallEndWall = h.object;
        Copy3(gReleasePoint, h.vertex->position);
        Copy3(point, h.vertex->position);
        if (gWallStartWall && gWallStartWall != gWallEndWall &&
            RoundedWallHeight(gWallStartWall) != RoundedWallHeight(gWallEndWall)) {
            gWallEndVertex = nullptr;
            gWallEndWall = nullptr;
        }
    } else if (HitsWallSegment(h)) {
        gWallEndSegment = {h.object, h.vertex, h.segmentEnd};
    }
}

// A press and release in one place: the wall's vertex or segment is selected.
void SelectPressed() {
    DocumentRecord* doc = gCurrentDocument;
    SelectOnLayers(doc->firstLayer, SELECT_OFF, true);
    const HitRecord& h = gWallPressHit;
    if (HitsWallSegment(h)) {
        SelectVertex(h.vertex, SELECT_ON, true);
        SelectVertex(h.segmentEnd, SELECT_ON, true);
    } else if (HitsWallVertex(h)) {
        SelectVertex(h.vertex, SELECT_ON, true);
    }
}

// The vertex before or after v along its chain, the other end of its segment.
VertexRecord* Neighbour(const VertexRecord* v) {
    return v->next ? v->next : v->previous;
}

// Closes a wall from one open end to the other; a closing side almost along
// an axis is made exactly so by moving the end along its own segment.
ObjectRecord* CloseWall(const WallLine& line) {
    ObjectRecord* wall = gWallStartWall;
    if (CountVertexChain(wall) < 3) return nullptr;
    VertexRecord* end = gWallEndVertex;
    VertexRecord* start = gWallStartVertex;
    VertexRecord* n = Neighbour(end);
    if (!(gToolModifiers & TOOLMOD_SHIFT) && n) {
        const bool alongDepth = line.e[0] == line.s[0];
        const bool alongX = !alongDepth && line.e[2] == line.s[2];
        if (alongDepth || alongX) {
            const float px = start->position[0] + (alongX ? WALL_SQUARE_PROBE : 0.0f);
            const float pz = start->position[2] + (alongDepth ? WALL_SQUARE_PROBE : 0.0f);
            float x = 0.0f, z = 0.0f;
            GetIntersection(end->position[0], end->position[2], n->position[0], n->position[2],
                            start->position[0], start->position[2], px, pz, &x, &z);
            if (!(x == NO_VALUE && z == NO_VALUE)) {
                end->position[0] = x;
                end->position[2] = z;
            }
        }
    }
    wall->closed = 1;
    RebuildWall(wall);
    InvalidatePlan();
    return wall;
}

// Takes v out of its wall's chain.
void Detach(ObjectRecord* wall, VertexRecord* v) {
    UnlinkVertex(v, wall);
}

// Moves W2's vertices into W1 so that the end vertex becomes the start
// vertex's neighbour; W2's openings go with them and W2 is freed.
ObjectRecord* JoinTwoWalls(const WallLine& line) {
    ObjectRecord* w1 = gWallStartWall;
    ObjectRecord* w2 = gWallEndWall;
    VertexRecord* start = gWallStartVertex;
    VertexRecord* end = gWallEndVertex;
    if (!(gToolModifiers & TOOLMOD_SHIFT)) {
        if (line.e[0] == line.s[0]) {
            end->position[0] = start->position[0];
        } else if (line.e[2] == line.s[2]) {
            end->position[2] = start->position[2];
        }
    }
    const bool startFirst = start == w1->firstVertex;
    const bool endFirst = end == w2->firstVertex;
    // Both first or both last: W2 arrives reversed, its openings turn with it.
    const bool reversed = startFirst == endFirst;
    if (reversed) SwapOpeningVertices(w2);
    // W2 from its first point to its last, or the other way round.
    const bool fromLast = startFirst != reversed;
    VertexRecord* v = fromLast ? GetLastVertex(w2) : w2->firstVertex;
    while (v) {
        VertexRecord* next = fromLast ? v->previous : v->next;
        Detach(w2, v);
        if (startFirst) {
            InsertVertexAfter(v, w1, nullptr);
        } else {
            AppendVertex(v, w1);
        }
        v = next;
    }
    w2->firstVertex = nullptr;
    w2->lastVertex = nullptr;
    w2->vertexCount = 0;
    MoveWallOpenings(w2, w1);
    DisposeObject(w2);
    RebuildWall(w1);
    InvalidatePlan();
    return w1;
}

// A copy of v (kind, flags, tangents, owner) at (x, elevation, depth).
VertexRecord* CopyVertexAt(const VertexRecord* v, float x, float y, float z) {
    const float at[3] = {x, y, z};
    VertexRecord* n = NewVertex(v->kind, v->selected, v->locked, v->inTangent, at, v->outTangent,
                                v->crossTangent, v->owner);
    if (n) n->selectable = v->selectable;
    return n;
}

// A new point beyond an open end, which then meets the nearest wall.
ObjectRecord* ExtendWall(ObjectRecord* wall, VertexRecord* end, const float to[3],
                         LayerRecord* floor) {
    VertexRecord* n = CopyVertexAt(end, to[0], gAnchorPoint[1], to[2]);
    if (!n) return nullptr;
    if (end == wall->firstVertex) {
        InsertVertexAfter(n, wall, nullptr);
    } else {
        InsertVertexAfter(n, wall, end);
    }
    JoinWallCorner(wall, end, n, floor);
    RebuildWall(wall);
    InvalidatePlan();
    return wall;
}

// A segment drawn up to an open end from elsewhere continues that wall.
ObjectRecord* ExtendToEnd(const WallLine& line, LayerRecord* floor) {
    VertexRecord* end = gWallEndVertex;
    if (!(gToolModifiers & TOOLMOD_SHIFT)) {
        if (line.e[0] == line.s[0]) {
            end->position[0] = line.s[0];
        } else if (line.e[2] == line.s[2]) {
            end->position[2] = line.s[2];
        }
    }
    return ExtendWall(gWallEndWall, end, line.s, floor);
}

// The end stops at the face of the wall whose side the release hit.
void StopAtEndFace(const DesignSettings* s, WallLine* line) {
    const WallSegmentRef& seg = gWallEndSegment;
    gWallThickness = UnitsToPoints(WallThickness(seg.wall), s, 0);
    float x = 0.0f, z = 0.0f, sx = 0.0f;
    GetIntersection(line->s[0], line->s[2], line->e[0], line->e[2], seg.a->position[0],
                    seg.a->position[2], seg.b->position[0], seg.b->position[2], &x, &z);
    const float angle = GetLineLengthAndAngle(line->s[0], line->s[2], x, z, &sx);
    float dx = 0.0f, dz = 0.0f;
    GetPointFromLengthAndAngle(angle, sx - gWallThickness / 2.0f, &dx, &dz);
    line->e[0] = line->s[0] + dx;
    line->e[2] = line->s[2] + dz;
}

// The kind, thickness, colours, height and stud spacing of a new wall.
void SetNewWallFields(ObjectRecord* wall, const DesignSettings* s, const LayerRecord* floor) {
    wall->kind = OBJ_WALL;
    WallThickness(wall) = GetSettingF32(s, DS_WALL_THICKNESS);
    wall->color1 = GetSettingRGB(s, DS_WALL_COLOR);
    wall->color3 = GetSettingRGB(s, DS_DOOR_TRIM_COLOR);
    WallHeight(wall) = InchesToUnits(floor->floorHeight, s);
    WallStudSpacing(wall) = GetStudSpacing(s);
}

// The fields every wall the tool makes or changes takes from the defaults.
void ApplyWallDefaults(ObjectRecord* wall, const DesignSettings* s) {
    const RGB16 color = GetSettingRGB(s, DS_WALL_COLOR);
    wall->wallFlags = gAutoFlooring ? 0 : WALL_NO_ROOM_FLOOR;
    wall->textureId = 0;
    wall->texture2Id = 0;
    wall->texture2Color = RGB16_UNSET;
    wall->caps = 0;
    for (VertexRecord* v = wall->firstVertex; v; v = v->next) {
        v->frontTextureId = 0;
        v->backTextureId = 0;
        v->frontColor = color;
        v->backColor = color;
    }
}

// The open end of a wall other than `skip` under the model point, with the
// Wall tool's pick tolerance.
bool FindWallEndAt(LayerRecord* floor, const ObjectRecord* skip, const float p[3],
                   HitRecord* found) {
    DesignSettings* s = gCurrentDocument->settings;
    float x = p[0], y = p[1], z = p[2];
    TransformToView(&x, &y, &z, gCosViewTilt, gSinViewTilt, gCosViewTurn, gSinViewTurn,
                    gViewOriginX, gViewOriginY, gViewOriginZ, 1);
    const uint16_t tolerance = GetSettingU16(s, DS_PICK_TOLERANCE);
    SetSettingU16(s, DS_PICK_TOLERANCE, uint16_t(ZoomInt(20)));
    const int16_t walls[] = {OBJ_WALL};
    bool hit = false;
    for (ObjectRecord* o = floor->firstObject; o && !hit; o = o->next) {
        if (o == skip) continue;
        HitRecord probe = {};
        probe.pressX = RoundToI16(x);
        probe.pressY = RoundToI16(y);
        if (HitTestObject(o, &probe, 0, walls, 1) && probe.vertexHit &&
            IsOpenWallEnd(probe.object, probe.vertex)) {
            *found = probe;
            hit = true;
        }
    }
    SetSettingU16(s, DS_PICK_TOLERANCE, tolerance);
    return hit;
}

// A wall of two points from S to E on the working floor, recorded for undo.
// Started on a wall's side where another wall ends, it merges into that
// wall and none is left to finish.
ObjectRecord* NewWall(const DesignSettings* s, const WallLine& line, LayerRecord* floor) {
    const float positions[6] = {line.s[0], line.s[1], line.s[2], line.e[0], line.e[1], line.e[2]};
    const float zero[6] = {};
    ObjectRecord* wall =
        CreateCurveLine(positions, nullptr, zero, zero, nullptr, nullptr, 2, floor, true);
    if (!wall) return nullptr;
    SetNewWallFields(wall, s, floor);
    RebuildWall(wall);
    gLastCreatedObject = wall;
    gUndoAvailable = 1;
    if (gPlanWindow) InvalidateRect(gPlanWindow, nullptr, TRUE);
    ShowWallLengthReadout(wall);
    HitRecord found = {};
    if (gWallStartSegment.wall && FindWallEndAt(floor, wall, line.s, &found)) {
        JoinWallCorner(wall, wall->firstVertex->next, wall->firstVertex, floor);
        RebuildWall(wall);
        if (JoinWalls(wall, wall->firstVertex, found.object, found.vertex)) {
            // The recorded wall is gone: nothing is left to undo.
            gUndoAvailable = 0;
            gLastCreatedObject = nullptr;
            return nullptr;
        }
    }
    return wall;
}

// The corner join of a new wall's free end, collinear points, the defaults
// and the 3D form of whatever the gesture made or changed.
void Finish(const DesignSettings* s, ObjectRecord* result, bool joined, LayerRecord* floor) {
    if (!joined && result->firstVertex && result->firstVertex->next) {
        JoinWallCorner(result, result->firstVertex, result->firstVertex->next, floor);
        RebuildWall(result);
    }
    MergeCollinearWallPoints(result);
    ApplyWallDefaults(result, s);
    UpdateObject3D(result);
    SelectDesignObject(result, SELECT_OFF, false);
}

void Release(const DesignSettings* s, float point[3]) {
    EraseFeedback();
    TakeReleaseHit(point);
    WallLine line = SegmentFor(s, point, TOOL_PHASE_UP);
    ShowLineLength(s, line);
    if (PlanLength(gAnchorPoint, gReleasePoint) < WALL_CLICK_DISTANCE) {
        SelectPressed();
        return;
    }
    LayerRecord* floor = gCurrentDocument->workingLayer;
    if (!floor) return;
    ObjectRecord* result = nullptr;
    bool joined = false;
    if (gWallStartSegment.wall && gWallEndSegment.wall) {
        StopAtEndFace(s, &line);
        result = NewWall(s, line, floor);
    } else if (gWallStartVertex && gWallEndVertex) {
        joined = true;
        result = gWallStartWall == gWallEndWall ? CloseWall(line) : JoinTwoWalls(line);
    } else if (gWallStartVertex) {
        joined = true;
        result = ExtendWall(gWallStartWall, gWallStartVertex, line.e, floor);
    } else if (gWallEndVertex) {
        joined = true;
        result = ExtendToEnd(line, floor);
    } else {
        result = NewWall(s, line, floor);
    }
    if (result) Finish(s, result, joined, floor);
}

}  // namespace

void TrackWallTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase) {
    DocumentRecord* doc = gCurrentDocument;
    const DesignSettings* s = doc ? doc->settings : nullptr;
    if (s) {
        float point[3] = {x, y, z};
        if (phase == TOOL_PHASE_DOWN) {
            Press(s, point);
        } else if (phase == TOOL_PHASE_DRAG) {
            ToggleFeedback(s, SegmentFor(s, point, phase));
        } else if (phase == TOOL_PHASE_UP) {
            Release(s, point);
        }
    }
    if (phase == TOOL_PHASE_UP) {
        gMouseCaptured = 0;
        ReleaseCapture();
    }
}

ObjectRecord* MakeWallObject(const float* points, uint32_t count, bool closed) {
    DocumentRecord* doc = gCurrentDocument;
    DesignSettings* s = doc ? doc->settings : nullptr;
    LayerRecord* floor = doc ? doc->workingLayer : nullptr;
    if (!s || !floor || !points || count < 2 || (closed && count < 3)) return nullptr;
    std::vector<float> zero(size_t(count) * 3, 0.0f);
    ObjectRecord* wall = CreateCurveLine(points, nullptr, zero.data(), zero.data(), nullptr,
                                         nullptr, count, floor, true);
    if (!wall) return nullptr;
    SetNewWallFields(wall, s, floor);
    wall->closed = closed ? 1 : 0;
    RebuildWall(wall);
    // As a gesture finishes: the free ends meet the nearest wall, collinear
    // points go, the defaults and the 3D form.
    if (!closed) {
        JoinWallCorner(wall, wall->firstVertex->next, wall->firstVertex, floor);
        JoinWallCorner(wall, GetLastVertex(wall)->previous, GetLastVertex(wall), floor);
        RebuildWall(wall);
    }
    MergeCollinearWallPoints(wall);
    ApplyWallDefaults(wall, s);
    UpdateObject3D(wall);
    SelectDesignObject(wall, SELECT_OFF, false);
    return wall;
}
