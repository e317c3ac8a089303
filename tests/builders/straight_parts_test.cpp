// The builders' parts are measured from their points: every field of every
// record is what the general constructors and measures give the same points
// with zero tangents, in every view, either way round, of one row or two.
#include <cmath>
#include <cstring>
#include <vector>

#include "builder_fixture.h"
#include "model/constructors.h"
#include "model/operations.h"
#include "model/outlines.h"
#include "model/projection.h"

namespace {

// Same values bit for bit, the same chain, and each chain sound.
void ExpectSameRecords(const ObjectRecord* a, const ObjectRecord* b, const char* what) {
    ASSERT_NE(a, nullptr) << what;
    ASSERT_NE(b, nullptr) << what;
    const ObjectRecord va = ObjectValues(a), vb = ObjectValues(b);
    EXPECT_EQ(std::memcmp(&va, &vb, sizeof va), 0) << what << ": object fields differ";
    const VertexRecord* v = a->firstVertex;
    const VertexRecord* w = b->firstVertex;
    const VertexRecord* previous = nullptr;
    int i = 0;
    for (; v && w; v = v->next, w = w->next, ++i) {
        const VertexRecord xa = VertexValues(v), xb = VertexValues(w);
        EXPECT_EQ(std::memcmp(&xa, &xb, sizeof xa), 0) << what << ": vertex " << i;
        EXPECT_EQ(v->previous, previous) << what << ": vertex " << i;
        EXPECT_EQ(v->owner, a) << what << ": vertex " << i;
        previous = v;
    }
    EXPECT_EQ(v, nullptr) << what << ": longer chain";
    EXPECT_EQ(w, nullptr) << what << ": shorter chain";
    EXPECT_EQ(a->lastVertex, previous) << what;
}

struct View {
    const char* name;
    float tilt, turn, zoom;
    int16_t scaled;
    uint16_t orientation;
};

constexpr View kViews[] = {
    {"plan", 90.0f, 0.0f, 1.0f, 0, 2},
    {"tilted and zoomed", 33.0f, 71.5f, 0.27f, 0, 2},
    {"scaled", 60.0f, 200.0f, 1.5f, 1, 2},
    {"front", 0.0f, 0.0f, 1.0f, 0, 1},
};

// A box's two rows at two heights (clockwise or not in plan), a flat
// outline, and a row long enough not to fit the small arrays. Signed zeros
// and ties make the order of each measure show.
struct Rows {
    const char* name;
    std::vector<float> bottom, top;  // top empty: one row
};

std::vector<Rows> RowCases() {
    std::vector<Rows> cases;
    cases.push_back(
        {"box one way",
         {0.0f, 0.0f, -0.0f, 10.5f, 0.0f, 0.0f, 10.5f, 0.0f, 4.25f, -0.0f, 0.0f, 4.25f},
         {0.0f, -36.0f, -0.0f, 10.5f, -36.0f, 0.0f, 10.5f, -36.0f, 4.25f, -0.0f, -36.0f, 4.25f}});
    cases.push_back(
        {"box the other way",
         {-0.0f, 0.0f, 4.25f, 10.5f, 0.0f, 4.25f, 10.5f, 0.0f, 0.0f, 0.0f, 0.0f, -0.0f},
         {-0.0f, -36.0f, 4.25f, 10.5f, -36.0f, 4.25f, 10.5f, -36.0f, 0.0f, 0.0f, -36.0f, -0.0f}});
    cases.push_back({"slanted pair",
                     {-300.125f, -7.0f, 812.5f, -290.0f, -9.0f, 799.0f},
                     {-300.125f, -20.0f, 812.5f, -290.0f, -22.0f, 799.0f}});
    // A top that stands over its bottom but for a hair or a zero's sign:
    // what is worked out once for a point over another is worked out afresh.
    const float hair = std::nextafter(10.5f, 11.0f);
    cases.push_back(
        {"box with its top a hair off",
         {0.0f, 0.0f, 0.0f, 10.5f, 0.0f, 0.0f, 10.5f, 0.0f, 4.25f, 0.0f, 0.0f, 4.25f},
         {-0.0f, -36.0f, 0.0f, hair, -36.0f, -0.0f, 10.5f, -36.0f, 4.25f, 0.0f, -36.0f, 4.25f}});
    cases.push_back(
        {"leaning box",
         {0.0f, 0.0f, 0.0f, 10.5f, 0.0f, 0.0f, 10.5f, 0.0f, 4.25f, 0.0f, 0.0f, 4.25f},
         {3.0f, -36.0f, 2.0f, 13.5f, -36.0f, 2.0f, 13.5f, -36.0f, 6.25f, 3.0f, -36.0f, 6.25f}});
    cases.push_back(
        {"box leaning in depth",
         {0.0f, 0.0f, 0.0f, 10.5f, 0.0f, 0.0f, 10.5f, 0.0f, 4.25f, 0.0f, 0.0f, 4.25f},
         {0.0f, -36.0f, 2.0f, 10.5f, -36.0f, 2.0f, 10.5f, -36.0f, 6.25f, 0.0f, -36.0f, 6.25f}});
    // Upright pieces whose points come in pairs at one plan place, but for
    // a zero's sign or a different depth.
    cases.push_back({"upright board",
                     {5.0f, 0.0f, 3.0f, 5.0f, -64.0f, 3.0f, 11.0f, -72.0f, 3.0f, 17.0f, -64.0f,
                      3.0f, 17.0f, 0.0f, 3.0f},
                     {}});
    cases.push_back({"upright board with signed zeros",
                     {0.0f, 0.0f, 3.0f, -0.0f, -64.0f, 3.0f, 6.0f, -72.0f, 0.0f, 12.0f, -64.0f,
                      -0.0f, 12.0f, 0.0f, 0.0f, 12.0f, 8.0f, 2.0f},
                     {}});
    cases.push_back({"one row", {5.0f, 0.0f, 5.0f, 95.0f, 0.0f, 5.0f, 95.0f, 0.0f, 60.0f}, {}});
    Rows ring{"long ring", {}, {}};
    for (int i = 0; i < 20; ++i) {
        const float a = float(i) * 0.314159f;
        const float x = 40.0f * std::cos(a), z = 25.0f * std::sin(a);
        ring.bottom.insert(ring.bottom.end(), {x, -3.0f, z});
        ring.top.insert(ring.top.end(), {x, -12.0f, z});
    }
    cases.push_back(ring);
    return cases;
}

class StraightPartsTest : public BuilderTest {
protected:
    void SetView(const View& v) {
        gViewTiltAngle = v.tilt;
        gViewTurnAngle = v.turn;
        gScaledView = v.scaled;
        Set(s, DS_ZOOM, v.zoom);
        Set(s, DS_VIEW_ORIENTATION, v.orientation);
        SetupViewTransform(gViewTiltAngle, gViewTurnAngle, &gCosViewTilt, &gSinViewTilt,
                           &gCosViewTurn, &gSinViewTurn, gScaledView);
    }

    // What the general constructor makes of the rows with zero tangents.
    ObjectRecord* GeneralRegion(const Rows& r, bool measure) {
        const uint32_t n = uint32_t(r.bottom.size() / 3);
        const std::vector<float> zero(r.bottom.size(), 0.0f);
        const float* top = r.top.empty() ? nullptr : r.top.data();
        const float* zero2 = top ? zero.data() : nullptr;
        return measure ? CreateCurveRegion(r.bottom.data(), top, zero.data(), zero.data(), zero2,
                                           zero2, n, first, true)
                       : CreateUnmeasuredCurveRegion(r.bottom.data(), top, zero.data(), zero.data(),
                                                     zero2, zero2, n, first, true);
    }
};

TEST_F(StraightPartsTest, AStraightRegionIsTheGeneralRegionOfZeroTangents) {
    for (const View& view : kViews) {
        SetView(view);
        for (const Rows& r : RowCases()) {
            for (bool measure : {true, false}) {
                const std::string what = std::string(view.name) + ", " + r.name +
                                         (measure ? ", measured" : ", unmeasured");
                const uint32_t n = uint32_t(r.bottom.size() / 3);
                ObjectRecord* general = GeneralRegion(r, measure);
                ObjectRecord* straight =
                    CreateStraightRegion(r.bottom.data(), r.top.empty() ? nullptr : r.top.data(), n,
                                         first, true, measure);
                ExpectSameRecords(straight, general, what.c_str());
                EXPECT_EQ(straight->layer, first) << what;
                DisposeObject(general);
                DisposeObject(straight);
            }
        }
    }
}

TEST_F(StraightPartsTest, ATurnedPartIsTheGeneralRegionTurnedAndMeasured) {
    for (const View& view : kViews) {
        SetView(view);
        for (const Rows& r : RowCases()) {
            for (float angle : {0.0f, 0.7853982f, -2.5f}) {
                const std::string what =
                    std::string(view.name) + ", " + r.name + ", turned " + std::to_string(angle);
                const uint32_t n = uint32_t(r.bottom.size() / 3);
                ObjectRecord* general = GeneralRegion(r, false);
                ASSERT_NE(general, nullptr);
                UnlinkObject(general);
                general->kind = OBJ_EDGING;
                TurnPartInPlan(general, angle, 3.5f, -8.0f);
                ObjectRecord* turned = MakeTurnedRegionPart(OBJ_EDGING, r.bottom.data(),
                                                            r.top.empty() ? nullptr : r.top.data(),
                                                            n, first, angle, 3.5f, -8.0f);
                ExpectSameRecords(turned, general, what.c_str());
                EXPECT_EQ(turned->layer, nullptr) << what;
                DisposeObject(general);
                DisposeObject(turned);
            }
        }
    }
}

// The general way of dressing a part.
void GeneralDress(ObjectRecord* general, const PartDress& dress) {
    general->color1 = dress.color1;
    DressPartVertices(general, dress.frontTexture, dress.backTexture, dress.frontColor,
                      dress.backColor);
}

// Boxes as the builders make them by the thousand, from a seeded sequence:
// squares turned to any angle at any place, from one height to another,
// slabs of two points, and points that repeat a coordinate or its negative
// zero, so that the order of every measure shows.
std::vector<Rows> RandomBoxes(uint32_t seed, int count) {
    std::vector<Rows> cases;
    uint32_t state = seed;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    };
    for (int c = 0; c < count; ++c) {
        const int n = 2 + int(next() * 3.0f);  // 2 to 4 points a row
        const float cx = (next() - 0.5f) * 4000.0f, cz = (next() - 0.5f) * 4000.0f;
        const float angle = (next() - 0.5f) * 14.0f, size = 0.25f + next() * 8.0f;
        const float low = (next() - 0.5f) * 200.0f, high = low - next() * 90.0f;
        Rows r{"random box", {}, {}};
        for (int i = 0; i < n; ++i) {
            const float a = angle + float(i) * 1.5707964f;
            float x = cx + size * std::cos(a), z = cz + size * std::sin(a);
            if (c % 5 == 0) x = i % 2 ? 0.0f : -0.0f;  // ties of signed zeros
            if (c % 7 == 0) z = cz;                    // a flat outline
            r.bottom.insert(r.bottom.end(), {x, low, z});
            r.top.insert(r.top.end(), {x, high, z});
        }
        if (c % 4 == 3) r.top.clear();  // one row
        cases.push_back(r);
    }
    return cases;
}

TEST_F(StraightPartsTest, APartMadeAtOnceIsTheGeneralPartToTheBit) {
    std::vector<Rows> cases = RowCases();
    const std::vector<Rows> boxes = RandomBoxes(20261219u, 300);
    cases.insert(cases.end(), boxes.begin(), boxes.end());
    const PartDress dress{{1, 2, 3}, 41, 42, {0x5F5F, 0x8F8F, 0x2F2F}, {7, 8, 9}};
    for (const View& view : kViews) {
        SetView(view);
        int index = 0;
        for (const Rows& r : cases) {
            const std::string what =
                std::string(view.name) + ", " + r.name + " " + std::to_string(index++);
            const uint32_t n = uint32_t(r.bottom.size() / 3);
            const float* top = r.top.empty() ? nullptr : r.top.data();
            // Measured where it is made, dressed or not.
            ObjectRecord* general = GeneralRegion(r, true);
            ASSERT_NE(general, nullptr) << what;
            UnlinkObject(general);
            general->kind = OBJ_RAIL_POST;
            ObjectRecord* plain = MakeRegionPart(OBJ_RAIL_POST, r.bottom.data(), top, n, first);
            ExpectSameRecords(plain, general, what.c_str());
            GeneralDress(general, dress);
            ObjectRecord* dressed =
                MakeDressedRegionPart(OBJ_RAIL_POST, r.bottom.data(), top, n, first, dress);
            ExpectSameRecords(dressed, general, (what + ", dressed").c_str());
            for (ObjectRecord* o : {general, plain, dressed}) DisposeObject(o);
            // Turned, and dressed from a vertex.
            VertexRecord* look = NewVertex(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
            look->frontTextureId = 77;
            look->backTextureId = 78;
            look->frontColor = {100, 200, 300};
            look->backColor = {400, 500, 600};
            general = GeneralRegion(r, false);
            ASSERT_NE(general, nullptr) << what;
            UnlinkObject(general);
            general->kind = OBJ_FENCE;
            TurnPartInPlan(general, 0.6f - float(index) * 0.05f, 12.0f, -40.0f);
            DressPartFromVertex(general, look);
            ObjectRecord* turned =
                MakeDressedTurnedRegionPart(OBJ_FENCE, r.bottom.data(), top, n, first,
                                            0.6f - float(index) * 0.05f, 12.0f, -40.0f, look);
            ExpectSameRecords(turned, general, (what + ", turned and dressed").c_str());
            DisposeObject(general);
            DisposeObject(turned);
            FreeVertex(look);
        }
    }
}

// The solid of a wall of straight spans is made from its outline's points as
// the builders' straight parts are; it is what the general constructor makes
// of the outline with its tangents, to the bit, for walls of every alignment,
// open and closed, of up to eight outline points a row and beyond, and for
// walls with a curved span (which keep the general constructor).
class WallSolidsTest : public StraightPartsTest {
protected:
    // BuildWallSolid's steps with the general constructor throughout.
    ObjectRecord* GeneralSolid(ObjectRecord* wall) {
        ObjectRecord* children = wall->firstChild;
        wall->firstChild = nullptr;
        const float offset[2] = {0.0f, 0.0f};
        ObjectRecord* copy = CopyObject(wall, nullptr, nullptr, offset, true, 5006);
        wall->firstChild = children;
        if (!copy) return nullptr;
        RecountVertices(copy);
        ObjectRecord* outline = BuildAlignedOutline(copy, WallThickness(wall));
        if (!outline) return nullptr;
        const float h = UnitsToPoints(WallHeight(wall), s, 0);
        std::vector<float> bottom, top, in, out;
        for (VertexRecord* v = outline->firstVertex; v; v = v->next) {
            bottom.insert(bottom.end(), {v->position[0], v->position[1], v->position[2]});
            top.insert(top.end(), {v->position[0], v->position[1] - h, v->position[2]});
            in.insert(in.end(), {v->inTangent[0], v->inTangent[1], v->inTangent[2]});
            out.insert(out.end(), {v->outTangent[0], v->outTangent[1], v->outTangent[2]});
        }
        const uint32_t n = uint32_t(bottom.size() / 3);
        ObjectRecord* solid = nullptr;
        if (n > 0 && outline->closed) {
            solid = CreateCurveRegion(bottom.data(), top.data(), in.data(), out.data(), in.data(),
                                      out.data(), n, first, true);
            if (solid) {
                solid->kind = OBJ_WALL_SOLID_CLOSED;
                solid->caps = 0;
            }
        } else if (n > 0) {
            solid = CreateCurveLine(bottom.data(), top.data(), in.data(), out.data(), in.data(),
                                    out.data(), n, first, true);
            if (solid) solid->kind = OBJ_WALL_SOLID_OPEN;
        }
        DisposeObject(outline);
        if (!solid) return nullptr;
        solid->color1 = wall->color1;
        solid->color3 = wall->color3;
        UnlinkObject(solid);
        solid->owner = wall;
        return solid;
    }
};

TEST_F(WallSolidsTest, AStraightWallsSolidIsTheGeneralSolidToTheBit) {
    uint32_t state = 20261220u;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    };
    int made = 0;
    for (const View& view : kViews) {
        SetView(view);
        for (int c = 0; c < 120; ++c) {
            const std::string what = std::string(view.name) + ", wall " + std::to_string(c);
            Set(s, DS_OUTLINE_SIDE, uint16_t(7 + c % 3));
            // Two to seven points, each a step in a new direction.
            const int points = 2 + int(next() * 6.0f);
            float x = (next() - 0.5f) * 3000.0f, z = (next() - 0.5f) * 3000.0f;
            const float y = (next() - 0.5f) * 50.0f;
            const float zero[4] = {0, 0, 0, 0};
            ObjectRecord* wall =
                NewObject(OBJ_WALL, uint8_t(c % 7 == 3 ? 1 : 0), 1, RGB16_UNSET, RGB16_BLACK, 1.0f,
                          6, 0, zero, nullptr, nullptr, nullptr, first, nullptr);
            ASSERT_NE(wall, nullptr) << what;
            for (int i = 0; i < points; ++i) {
                VertexRecord* v = NewVertex(1, 1, 0, 0, 0, 0, x, y, z, 0, 0, 0, 0, 0, 0, wall);
                // A curved span now and then: its wall keeps the general path.
                if (c % 11 == 5 && i == 1) v->outTangent[0] = 20.0f;
                AppendVertex(v, wall);
                const float a = next() * 6.2831853f;
                const float step = 20.0f + next() * 300.0f;
                x += step * std::cos(a);
                z += step * std::sin(a);
            }
            wall->rowCount = 1;
            AddObjectToLayer(wall, first);
            RecomputeObjectBounds(wall);
            wall->size = 1.0f + next() * 11.0f;
            wall->params[0] = 60.0f + next() * 80.0f;
            wall->color1 = {1, 2, 3};
            wall->color3 = {4, 5, 6};
            ObjectRecord* solid = BuildWallSolid(wall);
            ObjectRecord* general = GeneralSolid(wall);
            if (!general) {
                EXPECT_EQ(solid, nullptr) << what;
            } else {
                ExpectSameRecords(solid, general, what.c_str());
                EXPECT_EQ(solid->layer, general->layer) << what;
                ++made;
            }
            for (ObjectRecord* o : {solid, general})
                if (o) DisposeObject(o);
            DisposeObject(wall);
        }
    }
    EXPECT_GT(made, 400);
}

}  // namespace
