// Roofs: the sloping planes over a rectangle of four vertices, the ends of
// the roof (hips, gables or leaning ends), the trim boards and either a flat
// ceiling or cathedral ceiling planes.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "builders/build_util.h"
#include "builders/builders.h"
#include "model/objects.h"
#include "model/texture_coords.h"
#include "shared/gnrlmath.h"
#include "model/record_pool.h"

namespace {

// Turns the first four vertices of a roof, A, B, C and D, into separate flat pieces. RebuildRoof
// drops the old parts and BuildRoofPlanes checks the roof before handing it to RoofBuilder. Build
// places the two ridge ends from the pitch and the style, then BuildEnd makes what closes the A-D
// and B-C ends and BuildSlopes the two sides between them. Their pieces go through Piece, which
// settles the point order, attaches the part to the roof and dresses it from the first vertex.
// Smaller y is higher throughout.
inline constexpr float FASCIA_HEIGHT = 12.0f;  // the roof planes start this far above the walls
inline constexpr float CATHEDRAL_DROP = 5.0f;  // cathedral planes end this far below the ridge
inline constexpr float GABLE_OVERHANG = 24.0f;
// Used when the stored pitch is not finite. Pitch is the rise per 12 of run, so this one gives 45
// degrees.
inline constexpr float NEW_ROOF_PITCH = 12.0f;

struct P {
    float x, y, z;
};
struct Offset {
    float x, z;
};

P Up(P p) {
    return {p.x, p.y - FASCIA_HEIGHT, p.z};
}
P Down(P p) {
    return {p.x, p.y + FASCIA_HEIGHT, p.z};
}
P Drop(P p) {
    return {p.x, p.y + CATHEDRAL_DROP, p.z};
}
// Offsets act in the plan only; the height stays as it was.
P operator+(P p, Offset o) {
    return {p.x + o.x, p.y, p.z + o.z};
}

Offset Along(float angle, float d) {
    Offset o{0, 0};
    GetPointFromLengthAndAngle(angle, d, &o.x, &o.z);
    return o;
}

// The appearance of a piece (which slots of the roof's first vertex it takes).
enum class Look { Roofing, LeaningEnd, Gable, Ceiling, Trim, LeaningFascia, Cathedral };

// Open adds no pieces at that end. Hip and Leaning share one shape and differ in where the ridge
// end lies, in look and in the cathedral piece.
enum class End { Open, Hip, Gable, Leaning };

struct StyleEnds {
    End first, second;       // the A-D end and the B-C end
    // u runs from A to B, so for the first ridge end +1 is inward and -1 outward, and for the
    // second the reverse. On a roof 40 long and 20 wide w is 10, and style 1 leaves a ridge from
    // 10 to 30.
    float r1Shift, r2Shift;  // ridge ends moved along u by this many times w
    bool overhang1, overhang2;
};

StyleEnds GetStyleEnds(uint32_t style) {
    switch (style) {
        case 1: return {End::Hip, End::Hip, 1, -1, false, false};
        case 2: return {End::Gable, End::Gable, 0, 0, true, true};
        case 3: return {End::Hip, End::Gable, 1, 0, false, true};
        case 4: return {End::Leaning, End::Gable, -1, 0, false, true};
        case 5: return {End::Leaning, End::Hip, -1, -1, false, false};
        case 6: return {End::Leaning, End::Leaning, -1, 1, false, false};
        // An unknown style still gets its slopes, with both ends left open.
        default: return {End::Open, End::Open, 0, 0, false, false};
    }
}

class RoofBuilder {
public:
    // Reads four vertices without null tests, so the caller must have counted the chain first. The
    // orientation test comes last because it needs all four corners.
    RoofBuilder(ObjectRecord* roof, LayerRecord* layer) : roof_(roof), layer_(layer) {
        const VertexRecord* v = roof->firstVertex;
        for (P* p : {&a_, &b_, &c_, &d_}) {
            *p = {v->position[0], v->position[1], v->position[2]};
            v = v->next;
        }
        dress_ = roof->firstVertex;
        cathedral_ = RoofCathedral(roof);
        reversed_ = OrientationTest();
    }

    void Build() {
        float pitch = RoofPitch(roof_);
        if (!std::isfinite(pitch)) pitch = NEW_ROOF_PITCH;
        float ad = 0.0f;
        GetLineLengthAndAngle(a_.x, a_.z, d_.x, d_.z, &ad);
        // Taken before the next call, which reuses ad for the length of A-B.
        const float w = ad / 2.0f;
        const float u = GetLineLengthAndAngle(a_.x, a_.z, b_.x, b_.z, &ad);
        // The ridge lies above the raised eaves by the pitch, hence the added fascia. A width of
        // 240 at pitch 6 gives w = 120 and a rise of 60 + 12 = 72.
        const float rise = pitch / 12.0f * w + FASCIA_HEIGHT;
        P r1{(a_.x + d_.x) / 2, a_.y - rise, (a_.z + d_.z) / 2};
        P r2{(b_.x + c_.x) / 2, b_.y - rise, (b_.z + c_.z) / 2};
        const StyleEnds st = GetStyleEnds(RoofStyleCode(roof_));
        r1 = r1 + Along(u, st.r1Shift * w);
        r2 = r2 + Along(u, st.r2Shift * w);
        // Overhangs point away from the building: against u at the A-D end and along u at the
        // other.
        const Offset o1 = st.overhang1 ? Along(u + GEOM_PI, GABLE_OVERHANG) : Offset{0, 0};
        const Offset o2 = st.overhang2 ? Along(u, GABLE_OVERHANG) : Offset{0, 0};

        // The flat ceiling is made for 0 and the cathedral planes for 1; another value gives
        // neither.
        if (cathedral_ == 0) Piece(OBJ_ROOF_CEILING, Look::Ceiling, false, {a_, d_, c_, b_});
        BuildEnd(st.first, a_, d_, r1, o1, false);
        BuildEnd(st.second, b_, c_, r2, o2, true);
        BuildSlopes(r1, r2, o1, o2);
    }

private:
    // Tells which way round the corners run in the plan. A(0,0), B(10,0), C(10,10), D(0,10) passes
    // by the first case; the mirrored A(0,0), B(0,10), C(10,10), D(10,0) fails all four.
    bool OrientationTest() const {
        const P& A = a_;
        const P& B = b_;
        const P& C = c_;
        const P& D = d_;
        return (C.x > A.x && C.z > A.z && D.z > A.z) || (D.x > B.x && D.z > B.z && D.x > A.x) ||
               (C.x < A.x && C.z < A.z && D.z < A.z) || (D.x < B.x && D.z < B.z && D.x < A.x);
    }

    // One end of the roof from its two corners (A and D, or B and C) and its
    // ridge end; the B-C end lists each piece's points the other way round.
    void BuildEnd(End end, P a, P d, P r, Offset o, bool flip) {
        if (end == End::Hip || end == End::Leaning) {
            const bool leaning = end == End::Leaning;
            Piece(OBJ_ROOF_PLANE, leaning ? Look::LeaningEnd : Look::Roofing, flip,
                  {Up(a), r, Up(d)});
            Piece(OBJ_ROOF_TRIM, leaning ? Look::LeaningFascia : Look::Trim, flip,
                  {a, Up(a), Up(d), d});
            if (!leaning && cathedral_ == 1) {
                Piece(OBJ_ROOF_CATHEDRAL, Look::Cathedral, flip, {a, Drop(r), d});
            }
        } else if (end == End::Gable) {
            // The wall triangle stays at the wall, without the overhang, and its peak is 12 below
            // the ridge, because its feet are at wall height and not at the raised eaves.
            Piece(OBJ_ROOF_TRIANGLE, Look::Gable, flip, {a, Down(r), d});
            // Each slope gets two boards: a band 12 high along the outer edge of the overhang, and
            // one closing the underside from that edge back to the wall. The A side comes first,
            // then the D side.
            Piece(OBJ_ROOF_TRIM, Look::Trim, flip, {Up(a + o), r + o, Down(r + o), a + o});
            Piece(OBJ_ROOF_TRIM, Look::Trim, flip, {Down(r + o), Down(r), a, a + o});
            Piece(OBJ_ROOF_TRIM, Look::Trim, flip, {r + o, Up(d + o), d + o, Down(r + o)});
            Piece(OBJ_ROOF_TRIM, Look::Trim, flip, {Down(r), Down(r + o), d + o, d});
            if (cathedral_ == 1) {
                const Offset in{Inside(o.x), Inside(o.z)};
                Piece(OBJ_ROOF_CATHEDRAL, Look::Cathedral, flip, {a + in, r + in, d + in});
            }
        }
    }

    // A cathedral triangle under a gable stands 2 inside the gable wall.
    static float Inside(float c) {
        // The 0.1 margin keeps the tiny remainder of a sine or cosine from counting as a
        // direction: an overhang of (-24, 0.00001) moves the triangle by 2 in x and practically
        // nothing in z.
        if (c > 0.1f) return -2.0f;
        if (c < -0.1f) return 2.0f;
        return c;
    }

    void BuildSlopes(P r1, P r2, Offset o1, Offset o2) {
        // At ends without a gable the offset is zero, so the slopes stop at the corners and the
        // ridge end there.
        const P A = a_ + o1, B = b_ + o2, C = c_ + o2, D = d_ + o1;
        const P R1 = r1 + o1, R2 = r2 + o2;
        Piece(OBJ_ROOF_PLANE, Look::Roofing, false, {Up(D), R1, R2, Up(C)});
        Piece(OBJ_ROOF_TRIM, Look::Trim, false, {D, Up(D), Up(C), C});
        Piece(OBJ_ROOF_PLANE, Look::Roofing, false, {Up(A), Up(B), R2, R1});
        Piece(OBJ_ROOF_TRIM, Look::Trim, false, {A, B, Up(B), Up(A)});
        if (cathedral_ == 1) {
            Piece(OBJ_ROOF_CATHEDRAL, Look::Cathedral, false, {D, Drop(R1), Drop(R2), C});
            Piece(OBJ_ROOF_CATHEDRAL, Look::Cathedral, false, {A, B, Drop(R2), Drop(R1)});
        }
    }

    // Makes one piece. Its points are reversed (the first kept first) once
    // for the B-C end and once more when the orientation test holds.
    void Piece(int16_t kind, Look look, bool flip, std::initializer_list<P> points) {
        // A piece has three or four points.
        constexpr size_t kMost = 4;
        P pts[kMost];
        const size_t n = std::min(points.size(), kMost);
        std::copy_n(points.begin(), n, pts);
        // Two reversals cancel, so the points turn only when exactly one applies. The first stays
        // in place: 1 2 3 4 becomes 1 4 3 2, and 1 2 3 becomes 1 3 2.
        if (flip != reversed_ && n > 2) {
            for (size_t i = 1, j = n - 1; i < j; ++i, --j) std::swap(pts[i], pts[j]);
        }
        float flat[3 * kMost];
        for (size_t i = 0; i < n; ++i) {
            flat[3 * i] = pts[i].x;
            flat[3 * i + 1] = pts[i].y;
            flat[3 * i + 2] = pts[i].z;
        }
        ObjectRecord* piece = MakeRegionPart(OBJ_ROOF_PLANE, flat, nullptr, uint32_t(n), layer_);
        // A piece that cannot be made is skipped and the rest of the roof still goes on.
        if (!piece) return;
        AttachRoofPlane(piece, roof_);
        // Set after AttachRoofPlane, which marks whatever it is given as OBJ_ROOF_PLANE; earlier,
        // the real kind would be lost.
        piece->kind = kind;
        Dress(piece, look);
    }

    void Dress(ObjectRecord* piece, Look look) const {
        // The first vertex holds the whole roof's appearance: its front texture covers the slopes
        // and hips, its back texture the gable walls. The back colour serves the ceilings and
        // leaning ends, which have no texture.
        const uint32_t roofing = dress_->frontTextureId, siding = dress_->backTextureId;
        const RGB16 front = dress_->frontColor, back = dress_->backColor;
        switch (look) {
            case Look::Roofing: DressPartVertices(piece, roofing, roofing, front, front); break;
            case Look::Gable: DressPartVertices(piece, siding, siding, front, front); break;
            case Look::Trim: DressPartVertices(piece, 0, 0, front, front); break;
            case Look::LeaningEnd:
            case Look::LeaningFascia:
            case Look::Ceiling:
            case Look::Cathedral: DressPartVertices(piece, 0, 0, back, back); break;
        }
    }

    ObjectRecord* roof_;
    LayerRecord* layer_;
    const VertexRecord* dress_;
    int16_t cathedral_;
    bool reversed_;
    P a_{}, b_{}, c_{}, d_{};
};

}  // namespace

void AttachRoofPlane(ObjectRecord* piece, ObjectRecord* roof) {
    if (!piece || !roof) return;
    piece->kind = OBJ_ROOF_PLANE;
    piece->closed = 1;
    ComputePlanarTextureCoords(piece);
    ComputeRowTextureU(piece);
    // Taken out of its present list before it joins the roof's parts, since both use the piece's
    // own links.
    UnlinkObject(piece);
    piece->owner = roof;
    AppendPart(GetPartsHead(roof), piece);
}

// Adds pieces without removing earlier ones, so calling it twice doubles the roof; RebuildRoof
// clears first.
void BuildRoofPlanes(ObjectRecord* roof) {
    DocumentRecord* doc = gCurrentDocument;
    if (!roof || roof->kind != OBJ_ROOF || !doc || !doc->settings) return;
    LayerRecord* layer = GetBuildLayer(roof);
    if (!layer || CountVertexChain(roof) < 4) return;
    RoofBuilder(roof, layer).Build();
}

void RebuildRoof(ObjectRecord* roof) {
    const PartRecordsScope parts;  // what it makes are parts
    if (!roof || roof->kind != OBJ_ROOF) return;
    // The old parts go before the checks in BuildRoofPlanes, so a roof with fewer than four
    // vertices ends up with none.
    DropObjectParts(roof);
    BuildRoofPlanes(roof);
}
