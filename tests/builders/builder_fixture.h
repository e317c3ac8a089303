// A current design for the builder tests: a new document with its three
// floors and default settings, the plan view seen from straight above, and
// helpers that make drawn objects and read back their generated parts.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "builders/build_util.h"
#include "builders/builders.h"
#include "model/model.h"

using Pt = std::array<float, 3>;  // x, y (grows downward), depth

class BuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc = NewDocumentRecord();
        ASSERT_NE(doc, nullptr);
        gCurrentDocument = doc;
        s = doc->settings;
        first = doc->firstLayer;
        second = first->next;
        third = second->next;
        ResetBuilderRandom();
    }

    void TearDown() override {
        FreeDocumentRecord(doc);
        gCurrentDocument = nullptr;
    }

    // An object of the kind with one vertex per point (selected, unlocked,
    // zero tangents), one row, appended to the layer when one is given.
    ObjectRecord* Make(int16_t kind, const std::vector<Pt>& points, LayerRecord* layer,
                       uint8_t closed = 0) {
        const float zero[4] = {0, 0, 0, 0};
        ObjectRecord* o = NewObject(kind, closed, 1, RGB16_UNSET, RGB16_BLACK, 1.0f, 6, 0, zero,
                                    nullptr, nullptr, nullptr, layer, nullptr);
        for (const Pt& p : points) {
            AppendVertex(NewVertex(1, 1, 0, 0, 0, 0, p[0], p[1], p[2], 0, 0, 0, 0, 0, 0, o), o);
        }
        o->rowCount = 1;
        if (layer) AddObjectToLayer(o, layer);
        RecomputeObjectBounds(o);
        return o;
    }

    static std::vector<ObjectRecord*> Parts(const ObjectRecord* head) {
        std::vector<ObjectRecord*> parts;
        for (ObjectRecord* p = const_cast<ObjectRecord*>(head); p; p = p->next) parts.push_back(p);
        return parts;
    }
    static std::vector<ObjectRecord*> PartsOf(const ObjectRecord* o) {
        return Parts(static_cast<const ObjectRecord*>(o->kindData));
    }
    static std::vector<Pt> Points(const ObjectRecord* o) {
        std::vector<Pt> pts;
        for (const VertexRecord* v = o->firstVertex; v; v = v->next) {
            pts.push_back({v->position[0], v->position[1], v->position[2]});
        }
        return pts;
    }
    static uint32_t CountObjects(const LayerRecord* layer) {
        uint32_t n = 0;
        for (const ObjectRecord* o = layer->firstObject; o; o = o->next) ++n;
        return n;
    }
    // Every part's list links agree and no part sits in a layer.
    static void ExpectWellLinked(const ObjectRecord* head) {
        const ObjectRecord* prev = nullptr;
        for (const ObjectRecord* p = head; p; p = p->next) {
            EXPECT_EQ(p->previous, prev);
            EXPECT_EQ(p->layer == nullptr || p->kind == OBJ_OPENING_FRAME ||
                          p->kind == OBJ_DOOR_LEAF || p->kind == OBJ_WINDOW_GRILLE,
                      true);
            prev = p;
        }
    }

    DocumentRecord* doc = nullptr;
    DesignSettings* s = nullptr;
    LayerRecord* first = nullptr;
    LayerRecord* second = nullptr;
    LayerRecord* third = nullptr;
};

inline bool Near(const Pt& a, const Pt& b, float tol = 1e-3f) {
    return std::fabs(a[0] - b[0]) <= tol && std::fabs(a[1] - b[1]) <= tol &&
           std::fabs(a[2] - b[2]) <= tol;
}

// Prints a point list on failure.
inline std::string Describe(const std::vector<Pt>& pts) {
    std::string out;
    for (const Pt& p : pts) {
        out += "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " +
               std::to_string(p[2]) + ") ";
    }
    return out;
}

inline void ExpectPoints(const std::vector<Pt>& got, const std::vector<Pt>& want,
                         float tol = 1e-3f) {
    ASSERT_EQ(got.size(), want.size()) << Describe(got);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_TRUE(Near(got[i], want[i], tol))
            << "point " << i << " got " << Describe({got[i]}) << " want " << Describe({want[i]});
    }
}
