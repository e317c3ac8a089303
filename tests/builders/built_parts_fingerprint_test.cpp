// The parts of a seeded set of railings, fences, staircases, edgings and roofs are
// what they have always been, to the bit: a fingerprint of every value of
// every part record and its vertices (links left out), per kind, against the
// one these builders gave before their parts were made at once.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "stairs_fixture.h"

namespace {

// FNV-1a over the bytes given.
struct Fingerprint {
    uint64_t value = 1469598103934665603ull;
    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) {
            value ^= bytes[i];
            value *= 1099511628211ull;
        }
    }
};

void AddRecord(Fingerprint& f, const ObjectRecord* part) {
    const ObjectRecord c = ObjectValues(part);
    f.Add(&c, sizeof c);
    for (const VertexRecord* v = part->firstVertex; v; v = v->next) {
        const VertexRecord w = VertexValues(v);
        f.Add(&w, sizeof w);
    }
}

// Every part of the object, and the parts of its parts, in list order.
void AddParts(Fingerprint& f, ObjectRecord* object, int depth = 0) {
    ObjectRecord** head = GetPartsHead(object);
    for (ObjectRecord* p = head ? *head : nullptr; p && depth < 4; p = p->next) {
        AddRecord(f, p);
        AddParts(f, p, depth + 1);
    }
}

// A seeded sequence of its own, so that the set does not depend on the
// builders' own sequence.
class Seeded {
public:
    explicit Seeded(uint32_t seed) : state_(seed) {}
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return float(state_ >> 8) / float(1u << 24);
    }
    float In(float low, float high) { return low + (high - low) * Next(); }

private:
    uint32_t state_;
};

class BuiltPartsFingerprintTest : public StairsTest {
public:
    void SetUp() override {
        StairsTest::SetUp();
        // The plan seen from straight above, whatever a test before left.
        gViewTiltAngle = 90.0f;
        gViewTurnAngle = 0.0f;
        gScaledView = 0;
        SetupViewTransform(gViewTiltAngle, gViewTurnAngle, &gCosViewTilt, &gSinViewTilt,
                           &gCosViewTurn, &gSinViewTurn, gScaledView);
    }

    std::vector<Pt> Path(Seeded& r, int points) {
        std::vector<Pt> pts;
        float x = r.In(-2000.0f, 2000.0f), z = r.In(-2000.0f, 2000.0f);
        for (int i = 0; i < points; ++i) {
            pts.push_back({x, 0.0f, z});
            x += r.In(-160.0f, 160.0f);
            z += r.In(-160.0f, 160.0f);
        }
        return pts;
    }

    uint64_t Railings() {
        Seeded r(7);
        Fingerprint f;
        for (int i = 0; i < 60; ++i) {
            ObjectRecord* o = Railing(Path(r, 2 + i % 3), i % 3 == 2 ? 803 : 802);
            o->params[0] = r.In(20.0f, 48.0f);
            o->params[1] = r.In(2.0f, 9.0f);
            o->paramFlags[0] = i % 4 != 1;
            RebuildRailing(o);
            AddParts(f, o);
        }
        return f.value;
    }

    uint64_t Fences() {
        Seeded r(11);
        Fingerprint f;
        for (int i = 0; i < 60; ++i) {
            ObjectRecord* o = Make(OBJ_FENCE, Path(r, 2 + i % 4), first, uint8_t(i % 5 == 4));
            o->textureId = 700 + uint32_t(i % 4);
            o->firstVertex->frontTextureId = 5;
            o->firstVertex->frontColor = {1, 1, 1};
            if (i % 3 == 1) o->firstVertex->next->kind = 6;  // a gate
            RebuildFence(o);
            AddParts(f, o);
        }
        return f.value;
    }

    uint64_t Stairs() {
        Seeded r(13);
        Fingerprint f;
        for (int i = 0; i < 30; ++i) {
            ObjectRecord* o = Stair(Path(r, 2 + i % 2), i % 2 ? 801 : 800, first);
            o->params[1] = r.In(5.0f, 8.0f);
            o->params[2] = r.In(9.0f, 12.0f);
            RebuildStair(o);
            AddParts(f, o);
        }
        return f.value;
    }

    uint64_t Edgings() {
        Seeded r(17);
        Fingerprint f;
        for (int i = 0; i < 30; ++i) {
            ObjectRecord* o = Make(OBJ_EDGING, Path(r, 2 + i % 3), first);
            o->firstVertex->frontTextureId = 3;
            RebuildEdging(o);
            AddParts(f, o);
        }
        return f.value;
    }

    uint64_t Roofs() {
        Seeded r(19);
        Fingerprint f;
        for (int i = 0; i < 48; ++i) {
            // A rectangle of the roof's four corners, skewed a little and
            // turned in the plan.
            const float x = r.In(-2000.0f, 2000.0f), z = r.In(-2000.0f, 2000.0f);
            const float w = r.In(80.0f, 400.0f), d = r.In(60.0f, 300.0f);
            const float skew = r.In(-12.0f, 12.0f);
            const float c = std::cos(r.In(0.0f, 6.2f)), sn = std::sin(r.In(0.0f, 6.2f));
            std::vector<Pt> corners;
            for (const Pt& p : std::vector<Pt>{{0, 0, 0}, {w, 0, skew}, {w, 0, d}, {0, 0, d}})
                corners.push_back({x + c * p[0] - sn * p[2], 0.0f, z + sn * p[0] + c * p[2]});
            ObjectRecord* o = Make(OBJ_ROOF, corners, first, 1);
            o->textureId = uint32_t(i % 8);
            o->variant = int16_t(i / 8 % 3);
            o->size = r.In(2.0f, 12.0f);
            o->firstVertex->frontTextureId = 1250;
            o->firstVertex->backTextureId = 850;
            o->firstVertex->frontColor = {57311, 52685, 46517};
            RebuildRoof(o);
            AddParts(f, o);
        }
        return f.value;
    }
};

TEST_F(BuiltPartsFingerprintTest, EveryPartIsWhatTheBuildersAlwaysGave) {
    struct Kind {
        const char* name;
        uint64_t (BuiltPartsFingerprintTest::*build)();
        uint64_t expected;
    };
    const Kind kinds[] = {
        {"railings", &BuiltPartsFingerprintTest::Railings, 0x2ffe96b5c640a038ull},
        {"fences", &BuiltPartsFingerprintTest::Fences, 0x05b84780e665cca8ull},
        {"staircases", &BuiltPartsFingerprintTest::Stairs, 0xe9a376daae1dd544ull},
        {"edgings", &BuiltPartsFingerprintTest::Edgings, 0x4c2b7f4c43e4dedbull},
        {"roofs", &BuiltPartsFingerprintTest::Roofs, 0x322fbe8df299c7beull},
    };
    for (const Kind& k : kinds) {
        const uint64_t got = (this->*k.build)();
        EXPECT_EQ(got, k.expected) << k.name << ": 0x" << std::hex << got;
    }
}

}  // namespace
