// A current design for the builder tests: a new document with its three
// floors and default settings, the plan view seen from straight above, and
// helpers that make drawn objects and read back their generated parts.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "builder_random.h"
#include "quiet_message_boxes.h"
#include "builders/build_util.h"
#include "builders/builders.h"
#include "model/model.h"

using Pt = std::array<float, 3>;  // x, y (grows downward), depth

class BuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        AnswerMessageBoxesAtOnce();  // nothing could press a button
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

    // Steps on the deck's side from a to b as the Deck tool adds them: in the
    // middle of the side, the design's steps width (at most the side less 11)
    // and height, one step each way; none on a side too short.
    ObjectRecord* AddSteps(ObjectRecord* deck, VertexRecord* a, VertexRecord* b) {
        float length = 0.0f;
        const float angle = GetLineLengthAndAngle(a->position[0], a->position[2], b->position[0],
                                                  b->position[2], &length);
        float width = UnitsToPoints(Get(s, DS_DECK_STEPS_WIDTH), s, 0);
        if (width > length - 11.0f) width = length - 11.0f;
        if (!(width > 0.0f)) return nullptr;
        auto* info = static_cast<OpeningInfo*>(std::calloc(1, sizeof(OpeningInfo)));
        const float zero[4] = {0, 0, 0, 0};
        ObjectRecord* steps =
            NewObject(OBJ_DECK_STEPS, 0, 1, Get(s, DS_WINDOW_TRIM_COLOR), RGB16_UNSET, 1.0f, 6, 0,
                      zero, nullptr, nullptr, deck, nullptr, info);
        for (float d : {length / 2.0f - width / 2.0f, length / 2.0f + width / 2.0f}) {
            float dx = 0.0f, dz = 0.0f;
            GetPointFromLengthAndAngle(angle, d, &dx, &dz);
            const float p[3] = {a->position[0] + dx, 0.0f, a->position[2] + dz};
            AppendVertex(NewVertex(VERTEX_POINT, 1, 0, nullptr, p, nullptr, nullptr, steps), steps);
        }
        steps->rowCount = 1;
        RecomputeObjectBounds(steps);
        info->kind = OBJ_DECK_STEPS;
        info->hostA = a;
        info->hostB = b;
        info->centerFromA = length / 2.0f;
        info->centerToB = length - info->centerFromA;
        info->width = width;
        info->height = UnitsToPoints(Get(s, DS_DECK_STEPS_HEIGHT), s, 0);
        info->count1 = 1;
        info->count2 = 1;
        ObjectRecord** tail = &deck->firstChild;
        ObjectRecord* previous = nullptr;
        while (*tail) {
            previous = *tail;
            tail = &(*tail)->next;
        }
        steps->previous = previous;
        *tail = steps;
        return steps;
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

// The record with its links cleared, so that two records compare by value.
inline ObjectRecord ObjectValues(const ObjectRecord* o) {
    ObjectRecord c;
    std::memcpy(&c, o, sizeof c);
    c.previous = c.next = nullptr;
    c.firstVertex = c.lastVertex = nullptr;
    c.firstChild = c.parent = c.owner = nullptr;
    c.layer = nullptr;
    c.kindData = nullptr;
    c.plantInfo = nullptr;
    return c;
}

// The vertex with its links cleared.
inline VertexRecord VertexValues(const VertexRecord* v) {
    VertexRecord c;
    std::memcpy(&c, v, sizeof c);
    c.previous = c.next = nullptr;
    c.owner = nullptr;
    return c;
}

inline bool Near(const Pt& a, const Pt& b, float tol = 1e-3f) {
    return std::fabs(a[0] - b[0]) <= tol && std::fabs(a[1] - b[1]) <= tol &&
           std::fabs(a[2] - b[2]) <= tol;
}

// Prints a point list on failure.
inline std::string Describe(const std::vector<Pt>& pts) {
    std::string out;
    for (const Pt& p : pts) {
        out += '(' + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " +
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
