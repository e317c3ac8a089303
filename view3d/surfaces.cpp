// The surface generators: a cap polygon from one vertex row, the side face
// (or three curved pieces) between two neighbouring rows, and the faces of a
// wall solid cut around the wall's doors and windows. They fill gBuildFace:
// its polygons, texture coordinates, normals and both material slots.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "model/curves.h"
#include "model/document.h"
#include "model/flatten.h"
#include "model/objects.h"
#include "model/projection.h"
#include "shared/gnrlmath.h"
#include "view3d/scene.h"
#include "view3d/view3d.h"
#include "view3d/view3d_internal.h"

namespace {

// Turns rows of design vertices into textured polygons that are collected in the shared
// gBuildFace. A cap is one flattened row, a side is a quad between two rows, and a side with
// tangents becomes three quads sampled from a Hermite patch. The wall code takes a finished quad,
// finds the wall segment and openings that belong to it, and replaces the quad with the pieces
// left around doors and windows. Texture ids go into the face before its repeats are worked out,
// because the repeats are looked up by id. Heights run downward: a larger y is lower.
bool HasDesign() {
    return gCurrentDocument && gCurrentDocument->settings;
}

bool IsZero(const float v[3]) {
    return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f;
}

float Distance(const float a[3], const float b[3]) {
    return Get3DLineLength(a[0], a[1], a[2], b[0], b[1], b[2]);
}

// The order of p, q and r decides which way the normal points, so callers swap the points to turn
// a face over. The plane's distance term is dropped.
void Normal(const FlatPoint& p, const FlatPoint& q, const FlatPoint& r, float* nx, float* ny,
            float* nz) {
    float d = 0.0f;
    GetPlaneEquation(p.x, p.y, p.z, q.x, q.y, q.z, r.x, r.y, r.z, nx, ny, nz, &d);
}

struct Slot {
    uint32_t* texture;
    RGB16* color;
};

// The sources are pointers into the object or vertex record, while the texture ids are copies
// taken now. A slot without a texture pointer gets id 0, which SetRepeats takes as untextured.
void FillSlots(FaceRecord* face, Slot cap, Slot side) {
    face->capTextureSource = cap.texture;
    face->capColorSource = cap.color;
    face->capTexture = cap.texture ? *cap.texture : 0;
    face->sideTextureSource = side.texture;
    face->sideColorSource = side.color;
    face->sideTexture = side.texture ? *side.texture : 0;
}

// Needs the texture ids already in the face, so it must follow FillSlots or a direct setting of
// the ids. A slot with id 0 keeps the repeats it had.
void SetRepeats(FaceRecord* face, float width, float height) {
    if (face->capTexture)
        GetTextureRepeat(face->capTexture, width, height, &face->capRepeatU, &face->capRepeatV);
    if (face->sideTexture)
        GetTextureRepeat(face->sideTexture, width, height, &face->sideRepeatU, &face->sideRepeatV);
}

// Both slots from a vertex: its front side into the cap slot, its back side
// into the side slot.
void SlotsFromVertex(FaceRecord* face, VertexRecord* v) {
    FillSlots(face, {&v->frontTextureId, &v->frontColor}, {&v->backTextureId, &v->backColor});
}

// ---- Wall faces ------------------------------------------------------------------

struct WallPoint {
    float x, y, z, u, v;
    uint16_t tag;
};

// The point at distance x along the face's base, at rise r.
WallPoint AlongFace(const WallFaceCut& cut, float x, float rise) {
    return {cut.start[0] + cut.direction[0] * x,
            cut.start[1] - rise,
            cut.start[2] + cut.direction[1] * x,
            1.0f - x / cut.length,
            1.0f - rise / cut.height,
            0};
}

WallPoint CurrentAt(const WallFaceCut& cut, float rise) {
    return {cut.current[0], cut.current[1] - rise,    cut.current[2],
            cut.currentU,   1.0f - rise / cut.height, 0};
}

// A piece of four points with the face polygon's normal, appended to the list;
// false when memory ran out.
bool AddPiece(FacePolygon** list, const FacePolygon* polygon, const WallPoint (&p)[4]) {
    FlatPoint* points = nullptr;
    size_t size = 0;
    for (const WallPoint& w : p)
        if (!AppendFlatPoint(&points, w.x, w.y, w.z, &size, w.tag, w.u, w.v)) return false;
    FacePolygon* piece =
        NewFacePolygon(points, 4, polygon->normalX, polygon->normalY, polygon->normalZ);
    // The points have no owner yet when the polygon record could not be made.
    if (!piece) {
        FreeFlatPoints(points);
        return false;
    }
    if (!*list) {
        *list = piece;
        return true;
    }
    FacePolygon* last = *list;
    while (last->next) last = last->next;
    last->next = piece;
    piece->previous = last;
    return true;
}

// Sets the current point on the base line, at rise 0. CurrentAt adds the rise, so the next piece
// can take both its lower and its upper corner from this one point.
void MoveCurrent(WallFaceCut* cut, float x) {
    const WallPoint p = AlongFace(*cut, x, 0.0f);
    cut->current[0] = p.x;
    cut->current[1] = p.y;
    cut->current[2] = p.z;
    cut->currentU = p.u;
}

// The opening's centre along the face from its start.
float OpeningCentre(const WallFaceCut& cut, const OpeningInfo* o) {
    return cut.backFace ? cut.length - (cut.correction + o->centerFromA)
                        : cut.correction + o->centerFromA;
}

// The face before the opening: from the current point to its left side.
bool PieceBefore(FacePolygon** list, const FacePolygon* polygon, const WallFaceCut& cut,
                 float left) {
    const WallPoint p[4] = {CurrentAt(cut, 0.0f), AlongFace(cut, left, 0.0f),
                            AlongFace(cut, left, cut.height), CurrentAt(cut, cut.height)};
    return AddPiece(list, polygon, p);
}

// A rectangle between two distances along the face and two rises. The corners go around in the
// same turn as in PieceBefore, which suits the one normal that the pieces share.
bool PieceBetween(FacePolygon** list, const FacePolygon* polygon, const WallFaceCut& cut,
                  float left, float right, float low, float high) {
    const WallPoint p[4] = {AlongFace(cut, left, low), AlongFace(cut, right, low),
                            AlongFace(cut, right, high), AlongFace(cut, left, high)};
    return AddPiece(list, polygon, p);
}

// The plain face: four points over the whole quad.
void PlainWallPoints(FacePolygon* polygon) {
    if (!polygon->points || polygon->pointCount < 4) return;
    const FlatPoint* q = polygon->points;
    const float uv[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    FlatPoint* points = nullptr;
    size_t size = 0;
    for (int i = 0; i < 4; ++i)
        if (!AppendFlatPoint(&points, q[i].x, q[i].y, q[i].z, &size, 0, uv[i][0], uv[i][1])) break;
    FreeFlatPoints(polygon->points);
    polygon->points = points;
    // After a failed append there is no array, and the count must then say 0.
    polygon->pointCount = points ? 4 : 0;
}

}  // namespace

// Makes one polygon from the row, with its normal turned by `reversed`. Floors and ceilings take
// both slots from the object, so the two sides look the same; other kinds take them from the first
// vertex.
void BuildCapFace(VertexRecord* first, uint32_t count, bool reversed, ObjectRecord* object) {
    if (!HasDesign() || !first || !object) return;
    // The count is passed by address, since flattening can return a different number of points
    // than the row has vertices. The later steps must use n, not count.
    uint32_t n = count;
    FlatPoint* points = FlattenVertexChain(first, &n);
    if (!points) return;
    // Fewer than three points span no plane.
    if (n < 3) {
        FreeFlatPoints(points);
        return;
    }
    float nx = 0, ny = 0, nz = 0;
    if (reversed)
        Normal(points[2], points[1], points[0], &nx, &ny, &nz);
    else
        Normal(points[0], points[1], points[2], &nx, &ny, &nz);
    if (FaceRecord* face = gBuildFace) {
        face->faceKind = FACE_CAP;
        const int16_t kind = object->kind;
        if (kind == OBJ_ROOM_FLOOR || kind == OBJ_GROUND_ROOM_FLOOR) {
            const Slot s{&object->textureId, &object->color1};
            FillSlots(face, s, s);
        } else if (kind == OBJ_CEILING || kind == OBJ_FLOOR_UNDERSIDE) {
            const Slot s{&object->texture2Id, &object->texture2Color};
            FillSlots(face, s, s);
        } else {
            SlotsFromVertex(face, first);
        }
        // Moves a ceiling down by 1 and a floor's underside by 1.5, out of the plane of the row
        // itself. The normal computed above stays right, as a shift does not turn the face.
        const float lower = kind == OBJ_CEILING ? 1.0f : kind == OBJ_FLOOR_UNDERSIDE ? 1.5f : 0.0f;
        for (uint32_t i = 0; lower != 0.0f && i < n; ++i) points[i].y += lower;
        const float* frame = object->textureFrame;  // {top, left, bottom, right}
        SetRepeats(face, frame[3] - frame[1], frame[2] - frame[0]);
    }
    AddFacePolygon(points, int32_t(n), nx, ny, nz, gBuildFace);
}

// The A edge runs from p1 to p4 and the B edge from p2 to p3. Each has its own start and end
// distance, divided by its own length to give u, so rows of different length can both span the
// same texture range.
void AddQuadPolygon(const float p1[3], const float p2[3], const float p3[3], const float p4[3],
                    float lengthA, float lengthB, ObjectRecord* material, float uA0, float uB0,
                    float uA1, float uB1) {
    if (!p1 || !p2 || !p3 || !p4 || !material || !HasDesign()) return;
    const float l1 = Distance(p4, p1), l2 = Distance(p3, p2);
    // A row of no length would divide by zero below.
    if (lengthA == 0.0f) lengthA = 1.0f;
    if (lengthB == 0.0f) lengthB = 1.0f;
    // Two end distances of zero mean that none were given, and the edge lengths supply them. With
    // a start of 300, an edge of 100 and a length of 400, u runs from 0.75 to 1 instead of falling
    // back to 0.
    if (uA1 == 0.0f && uB1 == 0.0f) {
        uA1 = uA0 + l1;
        uB1 = uB0 + l2;
    }
    FlatPoint* points = nullptr;
    size_t size = 0;
    const float* p[4] = {p1, p2, p3, p4};
    const float u[4] = {uA0 / lengthA, uB0 / lengthB, uB1 / lengthB, uA1 / lengthA};
    const float v[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    // The points are tagged 1 to 4 in their order, and the wall code later carries the tags of its
    // end corners over to the cut pieces.
    for (int i = 0; i < 4; ++i)
        if (!AppendFlatPoint(&points, p[i][0], p[i][1], p[i][2], &size, uint16_t(i + 1), u[i],
                             v[i]))
            return;  // the array is gone: no polygon
    float nx = 0, ny = 0, nz = 0;
    Normal(points[0], points[1], points[2], &nx, &ny, &nz);
    AddFacePolygon(points, 4, nx, ny, nz, gBuildFace);
}

// A straight side adds its quad to gBuildFace and leaves the face there for the caller. A curved
// side finishes its three faces itself and leaves gBuildFace null, so the caller must test it
// again before using it.
void BuildSideFaces(VertexRecord* a, VertexRecord* b, VertexRecord* c, VertexRecord* d,
                    ObjectRecord* material) {
    if (!a || !b || !c || !d || !material || !HasDesign()) return;
    // One tangent other than zero at any of the four corners is enough to make the side curved.
    const bool straight = IsZero(a->inTangent) && IsZero(a->outTangent) && IsZero(b->inTangent) &&
                          IsZero(b->outTangent) && IsZero(c->inTangent) && IsZero(c->outTangent) &&
                          IsZero(d->inTangent) && IsZero(d->outTangent);
    if (straight) {
        AddQuadPolygon(c->position, d->position, b->position, a->position, a->rowLength,
                       b->rowLength, material, a->rowDistance, b->rowDistance, c->rowDistance,
                       d->rowDistance);
        if (FaceRecord* face = gBuildFace) {
            SlotsFromVertex(face, a);
            SetRepeats(face, a->rowLength, Distance(c->position, d->position));
        }
        return;
    }
    // The bases have to be filled before the coefficients are computed from them, and the
    // coefficients before the first call of `at`, which reads them from the shared patch arrays.
    SetHermiteBasis(gHermiteBasis);
    SetHermiteBasisTranspose(gHermiteBasisTranspose);
    ComputeHermiteCoefficients(gPatchGeometryX, gPatchGeometryY, gPatchGeometryZ, gHermiteBasis,
                               gHermiteBasisTranspose, gPatchWork, gPatchCoeffX, gPatchCoeffY,
                               gPatchCoeffZ, a, b, c, d, 1);
    auto at = [](float s, float t, float out[3]) {
        EvaluateHermitePatch(gPatchCoeffX, gPatchCoeffY, gPatchCoeffZ, gPatchPowerS, gPatchPowerT,
                             s, t, &out[0], &out[1], &out[2]);
    };
    float uA = a->rowDistance, uB = b->rowDistance;
    for (int piece = 0; piece < 3; ++piece) {
        // The pieces cover 0 to 1/3, 1/3 to 2/3 and 2/3 to 1. The end of one piece and the start
        // of the next come from the same division, so their shared edge has identical points and
        // no gap opens.
        const float s0 = float(piece) / 3.0f, s1 = float(piece + 1) / 3.0f;
        float p00[3], p10[3], p11[3], p01[3];
        at(s0, 0.0f, p00);
        at(s1, 0.0f, p10);
        at(s1, 1.0f, p11);
        at(s0, 1.0f, p01);
        // The first piece uses the face that the caller prepared, if there is one; later pieces
        // find gBuildFace null and need a new face.
        FaceRecord* face = gBuildFace ? gBuildFace : NewFace();
        gBuildFace = face;
        float h = 0.0f, len = 0.0f;
        if (face) {
            face->objectKind = uint16_t(material->kind);
            h = Distance(p00, p01);
            len = Distance(p00, p10);
        }
        // Both edges advance by the length measured along t = 0, which keeps the texture columns
        // of the two edges in step. The sums carry on into the next piece.
        AddQuadPolygon(p00, p01, p11, p10, a->rowLength, b->rowLength, material, uA, uB, uA + len,
                       uB + len);
        uA += len;
        uB += len;
        if (!face) continue;
        SlotsFromVertex(face, a);
        SetRepeats(face, a->rowLength, h);
        face->faceKind = FACE_CURVED_SIDE;
        face->sideColor = material->color1;
        face->capColor = material->color3;
        // A face whose quad could not be made has nothing to show and is thrown away.
        if (face->polygons)
            AddFaceToScene(face, material);
        else
            DisposeFace(face);
        // The face has been handed on or disposed of, so the pointer must not be used for another
        // piece.
        gBuildFace = nullptr;
    }
}

// Leaves the opening free by adding the wall before it and the wall above it. A centre at 60 and a
// width of 30 give sides at 45 and 75: one piece runs from the current point to 45, the other
// spans 45 to 75 from the door's height to the top. The current point then moves to 75.
FacePolygon* CutDoorHole(FacePolygon* pieces, WallFaceCut* cut, const OpeningInfo* opening) {
    const float x = OpeningCentre(*cut, opening), w = opening->width;
    const float left = x - w / 2.0f, right = x + w / 2.0f;
    if (PieceBefore(&pieces, cut->polygon, *cut, left))
        PieceBetween(&pieces, cut->polygon, *cut, left, right, opening->height, cut->height);
    MoveCurrent(cut, right);
    return pieces;
}

// Like the door, with one more piece below the opening. An elevation of 36 and a height of 48
// leave wall from 0 to 36 and from 84 to the top.
FacePolygon* CutWindowHole(FacePolygon* pieces, WallFaceCut* cut, const OpeningInfo* opening) {
    const float x = OpeningCentre(*cut, opening), w = opening->width;
    const float left = x - w / 2.0f, right = x + w / 2.0f;
    const float e = opening->elevation, h = opening->height;
    if (PieceBefore(&pieces, cut->polygon, *cut, left) &&
        PieceBetween(&pieces, cut->polygon, *cut, left, right, 0.0f, e))
        PieceBetween(&pieces, cut->polygon, *cut, left, right, e + h, cut->height);
    MoveCurrent(cut, right);
    return pieces;
}

// Maps the side quad `index` of the solid to a segment of the wall, from S to E, then cuts the
// segment's openings out or leaves the quad whole. Whichever way it goes, the face gets wall
// texture coordinates, repeats over its full length and height, and the wall kind.
void BuildWallFaces(ObjectRecord* solid, ObjectRecord* wall, VertexRecord* a, VertexRecord*,
                    VertexRecord* c, VertexRecord*, uint32_t index, FacePolygon* polygon) {
    if (!polygon || !solid || !wall) return;
    const bool closed = wall->closed != 0;
    const int64_t k =
        closed ? int64_t(solid->vertexCount / 4) - 1 : int64_t(solid->vertexCount / 4);
    const int64_t i = index;
    VertexRecord* S = nullptr;
    VertexRecord* E = nullptr;
    bool back = false, plainWithoutS = false;
    if (k <= 1 || !wall->firstVertex) {
        plainWithoutS = true;
    } else {
        // The front faces count up along the wall and the back faces count down again. In an open
        // wall with k = 3, indices 0 and 1 are the fronts of segments 0 and 1, and index 3 is the
        // back of segment 1. In a closed wall with k = 4, index 3 is the front of segment 3 and
        // index 5 its back; index 4 has no segment.
        int64_t segment = 0;
        if (!closed) {
            back = i > k - 2;
            segment = back ? 2 * k - 2 - i : i;
        } else if (i == k) {
            plainWithoutS = true;
        } else {
            back = i > k - 1;
            segment = back ? 2 * k - i : i;
        }
        if (!plainWithoutS) {
            S = wall->firstVertex;
            // A closed wall wraps from its last vertex to the first, so its last segment also has
            // an end. In an open wall the walk runs out and S or E stays null, which rules out
            // cutting.
            for (int64_t step = 0; S && step < segment; ++step)
                S = S->next ? S->next : (closed ? wall->firstVertex : nullptr);
            if (!S)
                plainWithoutS = true;
            else
                E = S->next ? S->next : (closed ? wall->firstVertex : nullptr);
        }
    }
    FaceRecord* face = gBuildFace;
    auto fillFromS = [&] {
        if (!face || !S) return;
        const Slot frontSide{&S->frontTextureId, &S->frontColor};
        const Slot backSide{&S->backTextureId, &S->backColor};
        // The slots change places between the two faces: a front face has the vertex's back
        // material in its cap slot, a back face has the front material there.
        if (back)
            FillSlots(face, frontSide, backSide);
        else
            FillSlots(face, backSide, frontSide);
    };
    // The measures of the face: its base from p3 to p0 in plan, its height
    // from p0 to p1 in the plane of x and the vertical.
    float L = 0.0f, H = 0.0f, dir[2] = {1.0f, 0.0f};
    const FlatPoint* q = polygon->pointCount >= 4 ? polygon->points : nullptr;
    if (q) {
        const float angle = GetLineLengthAndAngle(q[3].x, q[3].z, q[0].x, q[0].z, &L);
        // A length of 1 makes dir a unit vector, so that distances along the face can be
        // multiplied by it directly.
        GetPointFromLengthAndAngle(angle, 1.0f, &dir[0], &dir[1]);
        H = GetLineLength(q[0].x, q[0].y, q[1].x, q[1].y);
    }
    // The openings of this segment, sorted by their distance from S:
    // ascending on the front face, descending on the back face, ties in
    // child order.
    std::vector<ObjectRecord*> openings;
    if (S && E && q && L > 0.0f && H > 0.0f) {
        for (ObjectRecord* child = wall->firstChild; child; child = child->next) {
            const OpeningInfo* info = GetOpeningInfo(child);
            // The front and the back face of a segment find the same S, so an opening is cut
            // through both.
            if (!info || info->hostA != S) continue;
            auto pos = openings.end();
            for (auto it = openings.begin(); it != openings.end(); ++it) {
                const float other = GetOpeningInfo(*it)->centerFromA;
                // The cutting only moves forward from the current point, so the openings must come
                // in the order in which the face is walked, which is opposite on the back.
                if (back ? info->centerFromA > other : info->centerFromA < other) {
                    pos = it;
                    break;
                }
            }
            openings.insert(pos, child);
        }
    }
    bool cutDone = false;
    if (!openings.empty()) {
        fillFromS();
        WallFaceCut cut{};
        cut.polygon = polygon;
        cut.current[0] = q[3].x;
        cut.current[1] = q[3].y;
        cut.current[2] = q[3].z;
        cut.currentU = 1.0f;
        cut.direction[0] = dir[0];
        cut.direction[1] = dir[1];
        cut.length = L;
        cut.start[0] = q[3].x;
        cut.start[1] = q[3].y;
        cut.start[2] = q[3].z;
        cut.backFace = back;
        cut.height = H;
        FacePolygon* pieces = nullptr;
        for (ObjectRecord* child : openings) {
            const OpeningInfo* info = GetOpeningInfo(child);
            if (info->kind != OBJ_DOOR && info->kind != OBJ_WINDOW) continue;
            // The face need not begin level with S, because its corners can lie before or past the
            // segment's ends. The correction turns a distance from S into one along the face; at
            // the free start of an open wall the two agree.
            if (!S->previous && !closed) {
                cut.correction = 0.0f;
            } else if (!E->next && !closed) {
                // At the free end the difference between the face and the opening's two distances
                // all falls at the start: L = 110 with 40 and 60 gives 10, and the centre lies at
                // 50.
                cut.correction = L - (info->centerFromA + info->centerToB);
            } else {
                // Between two neighbours the corner near S is projected onto the line from S to E.
                // That corner is a on the front and c on the back, which runs the other way.
                const VertexRecord* Q = back ? c : a;
                float fx = 0, fz = 0;
                GetPerpIntersection(S->position[0], S->position[2], E->position[0], E->position[2],
                                    Q->position[0], Q->position[2], &fx, &fz);
                const float sf = GetLineLength(S->position[0], S->position[2], fx, fz);
                const float fe = GetLineLength(fx, fz, E->position[0], E->position[2]);
                const float se =
                    GetLineLength(S->position[0], S->position[2], E->position[0], E->position[2]);
                // For S at 0 and E at 100, a foot at 5 is 95 from E, so the face starts later and
                // the correction is -5. A foot at -5 is 105 from E and gives +5.
                cut.correction = fe <= se ? -sf : sf;
            }
            pieces = info->kind == OBJ_DOOR ? CutDoorHole(pieces, &cut, info)
                                            : CutWindowHole(pieces, &cut, info);
        }
        // The rest of the wall after the last opening, or the whole face if no door or window was
        // cut. The quad's own corner and flags are used here, and the top is measured from q[3]
        // like the other pieces, so the upper edge stays in line.
        WallPoint end0{q[0].x, q[0].y, q[0].z, 0.0f, 1.0f, q[0].flag};
        WallPoint end1{q[0].x, q[3].y - H, q[0].z, 0.0f, 0.0f, q[1].flag};
        const WallPoint last[4] = {CurrentAt(cut, 0.0f), end0, end1, CurrentAt(cut, H)};
        if (AddPiece(&pieces, polygon, last)) {
            // The pieces replace the face's polygons: the polygon handed in is
            // the only one a side quad has.
            DisposeFacePolygons(polygon->next);
            polygon->next = nullptr;
            FlatPoint* mine = polygon->points;
            FacePolygon* firstPiece = pieces;
            // The record handed in stays in place and takes over the first piece's points. They
            // are cleared in that piece so that disposing of it does not free them, and the
            // neighbour's back link is moved to the record that remains.
            polygon->points = firstPiece->points;
            polygon->pointCount = firstPiece->pointCount;
            polygon->next = firstPiece->next;
            if (polygon->next) polygon->next->previous = polygon;
            firstPiece->points = nullptr;
            DisposeFacePolygon(firstPiece);
            FreeFlatPoints(mine);
            cutDone = true;
        } else {
            DisposeFacePolygons(pieces);
        }
    }
    if (!cutDone) {
        PlainWallPoints(polygon);
        if (face && S) {
            fillFromS();
        } else if (face && wall->firstVertex) {
            // Without a segment start only the texture ids come from the
            // wall's first vertex; the sources stay those of vertex a.
            const VertexRecord* w = wall->firstVertex;
            face->capTexture = back ? w->frontTextureId : w->backTextureId;
            face->sideTexture = back ? w->backTextureId : w->frontTextureId;
        }
    }
    if (!face) return;
    SetRepeats(face, L, H);
    face->faceKind = FACE_WALL;
}
