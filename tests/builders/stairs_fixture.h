// Staircases, railings, decks and pathways on the builder test design. At the
// default plan scale (36) and unit (inches) one inch is two plan points.
#pragma once

#include <algorithm>
#include <limits>

#include "builder_fixture.h"
#include "builders/flights.h"

// Axis-aligned bounds in plan points. Heights grow towards negative y, so minY is the top. The
// limits start inverted so that the first vertex replaces them; with no vertices they stay
// inverted, and the sizes come out negative.
struct Extent {
    float minX = std::numeric_limits<float>::max(), maxX = -std::numeric_limits<float>::max();
    float minY = std::numeric_limits<float>::max(), maxY = -std::numeric_limits<float>::max();
    float minZ = std::numeric_limits<float>::max(), maxZ = -std::numeric_limits<float>::max();
    float SizeX() const { return maxX - minX; }
    float SizeZ() const { return maxZ - minZ; }
    float MidX() const { return (minX + maxX) / 2.0f; }
    float MidZ() const { return (minZ + maxZ) / 2.0f; }
};

class StairsTest : public BuilderTest {
protected:
    void SetUp() override {
        BuilderTest::SetUp();
        // The builders add to these totals on every rebuild, so counts left by an earlier test
        // would spoil the expected numbers.
        gBalusterCount = 0;
        gPostCount = 0;
        gHandrailLength = 0.0f;
    }

    // A staircase of the style: 36 wide, risers of 7, treads of 10, handrails
    // 36 high on both sides (inches).
    ObjectRecord* Stair(const std::vector<Pt>& pts, uint32_t style, LayerRecord* layer) {
        // With the default floor of 96 inches, risers of 7 give 13 steps, and a tread of 10 covers
        // 20 plan points.
        ObjectRecord* o = Make(OBJ_STAIRS, pts, layer);
        o->style = style;
        o->params[0] = 36.0f;
        o->params[1] = 7.0f;
        o->params[2] = 10.0f;
        o->params[3] = 36.0f;
        // Only the value 1 gives a side its handrail; a flag of 2 leaves that side without one.
        o->paramFlags[0] = 1;
        o->paramFlags[1] = 1;
        o->texture2Id = 21;
        o->texture2Color = {2, 2, 2};
        o->texture3Id = 31;
        o->texture3Color = {3, 3, 3};
        // Each source has its own colour, so a part's colour tells where it came from: treads take
        // {9, 9, 9} in style 801 and {3, 3, 3} in style 800.
        o->firstVertex->frontColor = {9, 9, 9};
        return o;
    }
    // A railing of the style: handrail 36, balusters every 6 inches, posts on.
    ObjectRecord* Railing(const std::vector<Pt>& pts, uint32_t style) {
        ObjectRecord* o = Make(OBJ_RAILING, pts, first);
        o->style = style;
        // The slots differ from a staircase's: here the first is the handrail height, not the
        // width.
        o->params[0] = 36.0f;
        o->params[1] = 6.0f;
        o->paramFlags[0] = 1;
        o->paramFlags[1] = 1;
        o->texture2Id = 21;
        o->texture2Color = {2, 2, 2};
        o->firstVertex->frontColor = {9, 9, 9};
        return o;
    }

    static Extent ExtentOf(const ObjectRecord* part) {
        Extent e;
        for (const VertexRecord* v = part->firstVertex; v; v = v->next) {
            // A coordinate that is not a number loses every comparison and leaves the limits
            // unchanged, so it goes unnoticed here; AllFinite catches it.
            e.minX = std::min(e.minX, v->position[0]);
            e.maxX = std::max(e.maxX, v->position[0]);
            e.minY = std::min(e.minY, v->position[1]);
            e.maxY = std::max(e.maxY, v->position[1]);
            e.minZ = std::min(e.minZ, v->position[2]);
            e.maxZ = std::max(e.maxZ, v->position[2]);
        }
        return e;
    }
    // Keeps the order of PartsOf, which lets tests index treads by step.
    static std::vector<ObjectRecord*> OfKind(const ObjectRecord* o, int16_t kind) {
        std::vector<ObjectRecord*> out;
        for (ObjectRecord* p : PartsOf(o)) {
            if (p->kind == kind) out.push_back(p);
        }
        return out;
    }
    // Rail-post parts whose rows are squares of the side, however turned:
    // balusters are 2 across, posts 8.
    static std::vector<Extent> Boxes(const ObjectRecord* o, float across) {
        std::vector<Extent> out;
        for (ObjectRecord* p : OfKind(o, OBJ_RAIL_POST)) {
            std::vector<Pt> pts = Points(p);
            if (pts.size() != 8) continue;
            // Plan distance between two corners, ignoring height. Turning the box does not change
            // it, whereas the extent of a square 2 across grows to about 2.83 at 45 degrees.
            auto side = [&](int i, int j) {
                return std::hypot(pts[i][0] - pts[j][0], pts[i][2] - pts[j][2]);
            };
            if (std::fabs(side(0, 1) - across) < 0.05f && std::fabs(side(1, 2) - across) < 0.05f) {
                out.push_back(ExtentOf(p));
            }
        }
        return out;
    }
    static std::vector<Extent> Balusters(const ObjectRecord* o) { return Boxes(o, 2.0f); }
    static std::vector<Extent> Posts(const ObjectRecord* o) { return Boxes(o, 8.0f); }
    static size_t CountParts(const ObjectRecord* o) { return PartsOf(o).size(); }

    // Every vertex of every part lies at finite coordinates.
    static bool AllFinite(const ObjectRecord* o) {
        // An object without parts passes, so a test must check separately that something was
        // built.
        for (ObjectRecord* p : PartsOf(o)) {
            for (const VertexRecord* v = p->firstVertex; v; v = v->next) {
                for (float c : v->position) {
                    if (!std::isfinite(c)) return false;
                }
            }
        }
        return true;
    }
};
