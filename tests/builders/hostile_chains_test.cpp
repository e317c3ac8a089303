// Objects whose stored vertex and row counts disagree with their chains, and
// coordinates far out or not numbers, reach the geometry routines and the
// builders without harm.
#include <cmath>
#include <limits>

#include "builders/builders.h"
#include "model_fixture.h"

namespace {

// Objects whose stored vertex and row counts disagree with their chains, fed
// to every geometry routine that reads them.
class HostileChainTest : public ModelTest {
protected:
    // Builds a properly linked chain of the given number of points, then stores counts that need
    // not match it. The other sizes are ordinary ones, so that only the counts or the scaled
    // coordinates are out of order.
    ObjectRecord* MakeHostile(int16_t kind, int points, uint32_t count, uint16_t rows,
                              uint8_t closed, float scale = 1.0f) {
        ObjectRecord* o = Make(kind, {}, first, closed);
        for (int i = 0; i < points; ++i) {
            // Three columns 40 apart, each point also shifted by 3 in z: point 4 lands on x 40, z
            // 30 + 12 = 42. With an infinite scale the zeros become NaN, so one chain carries both
            // kinds of value.
            const float x = float(i % 3) * 40.0f * scale;
            const float z = (float(i / 3) * 30.0f + float(i) * 3.0f) * scale;
            AppendVertex(NewVertex(1, 1, 0, 0, 0, 0, x, -float(i), z, 5, 0, -5, 5, 0, 5, o), o);
        }
        // Written after the last append, so that the wrong counts stand whatever appending stored.
        o->vertexCount = count;
        o->rowCount = rows;
        o->size = 6.0f;
        o->params[0] = 96.0f;
        o->params[1] = 7.0f;
        o->params[2] = 10.0f;
        o->params[3] = 36.0f;
        o->paramFlags[0] = o->paramFlags[1] = 1;
        return o;
    }

    // The order matters: the measuring and copying routines see the object as it was made, then it
    // is rebuilt, reversed and rebuilt again, so that the second build has to replace the parts of
    // the first.
    void Exercise(ObjectRecord* o) {
        RecomputeObjectBounds(o);
        ComputeCurveHandles(o);
        ComputePlanarTextureCoords(o);
        ComputeRowTextureU(o);
        GetRowLength(o, false);
        GetRowLength(o, true);
        // Index 999 lies far beyond any chain made here.
        GetDistanceAlongRow(o, 999, false);
        GetInteriorSide(o);
        DisposeObject(BuildOffsetObject(o, OUTLINE_INTERIOR, 5.0f));
        DisposeObject(BuildOffsetCopy(o, OUTLINE_EXTERIOR, 5.0f));
        DisposeObject(BuildOffsetOutline(o, 5.0f, OUTLINE_EXTERIOR));
        const float none[2] = {0, 0};
        if (ObjectRecord* copy = CopyObject(o, nullptr, nullptr, none, false)) {
            // The copy gets the wrong counts again, in case copying put them right.
            copy->vertexCount = o->vertexCount;
            copy->rowCount = o->rowCount;
            DisposeObject(BuildAlignedOutline(copy, 6.0f));
        }
        // A local copy, because the routine takes the count by pointer and could change the stored
        // one.
        uint32_t count = o->vertexCount;
        FreeFlatPoints(FlattenVertexChain(o->firstVertex, &count));
        HitRecord hit = {};
        hit.pressX = 40;
        hit.pressY = 30;
        HitTestObject(o, &hit, 0, nullptr, 0);
        HitTestObjectSegments(o, &hit);
        RebuildObjectByKind(o);
        ReverseVertexRows(o);
        CheckInteriorSide(o, true);
        SetSurfaceFacing(o);
        RebuildObjectByKind(o);
        ReverseObjectPoints(o);
        // Five is the longest chain made; no routine may leave vertices added to the object.
        EXPECT_LE(CountVertexChain(o), 5u);
    }
};

TEST_F(HostileChainTest, StoredCountsThatDisagreeWithTheChainNeverCrash) {
    const int16_t kinds[] = {
        OBJ_REGION, OBJ_CURVE,  OBJ_WALL,    OBJ_ROOF, OBJ_PATHWAY,          OBJ_FENCE,
        OBJ_EDGING, OBJ_STAIRS, OBJ_RAILING, OBJ_DECK, OBJ_WALL_SOLID_CLOSED};
    for (int16_t kind : kinds) {
        for (int points : {0, 1, 2, 3, 5}) {
            // In turn too few, exact, slightly too many and far too many. Seven rows exceed even
            // the longest chain.
            for (uint32_t count : {0u, uint32_t(points), uint32_t(points) + 7u, 1000u}) {
                for (uint16_t rows : {0, 1, 2, 3, 7}) {
                    for (uint8_t closed : {0, 1}) {
                        SCOPED_TRACE(testing::Message()
                                     << "kind " << kind << " points " << points << " count "
                                     << count << " rows " << rows << " closed " << int(closed));
                        ObjectRecord* o = MakeHostile(kind, points, count, rows, closed);
                        // Open objects get style 800 and closed ones 802, for both kinds.
                        if (kind == OBJ_STAIRS || kind == OBJ_RAILING) o->style = 800 + closed * 2;
                        Exercise(o);
                        DisposeObject(o);
                    }
                }
            }
        }
    }
}

TEST_F(HostileChainTest, CoordinatesFarOutOrNotNumbersNeverCrash) {
    const int16_t kinds[] = {OBJ_REGION, OBJ_WALL,   OBJ_ROOF,    OBJ_PATHWAY, OBJ_FENCE,
                             OBJ_EDGING, OBJ_STAIRS, OBJ_RAILING, OBJ_DECK};
    const float scales[] = {1.0e30f, -1.0e30f, std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    for (int16_t kind : kinds) {
        for (float scale : scales) {
            for (uint8_t closed : {0, 1}) {
                SCOPED_TRACE(testing::Message() << "kind " << kind << " scale " << scale);
                // Here the counts agree with the chain, so only the coordinates are at fault.
                ObjectRecord* o = MakeHostile(kind, 5, 5, 1, closed, scale);
                Exercise(o);
                DisposeObject(o);
            }
        }
    }
}

}  // namespace
