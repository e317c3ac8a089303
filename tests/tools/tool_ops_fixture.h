// A current design for the tests of the wall, opening and deck-step
// operations: a new document with its three floors and default settings,
// and helpers that make walls, doors, windows and decks and read them back.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "quiet_message_boxes.h"
#include "model/model.h"
#include "plat/harness.h"
#include "tools/tools.h"

using Pt = std::array<float, 3>;  // x, elevation (grows downward), depth

class ToolOpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        AnswerMessageBoxesAtOnce();  // nothing could press a button
        doc = NewDocumentRecord();
        ASSERT_NE(doc, nullptr);
        gCurrentDocument = doc;
        s = doc->settings;
        // The plan seen from straight above at zoom 1.
        Set(s, DS_ZOOM, 1.0f);
        gViewTiltAngle = 90.0f;
        gViewTurnAngle = 0.0f;
        gScaledView = 0;
        SetupViewTransform(gViewTiltAngle, gViewTurnAngle, &gCosViewTilt, &gSinViewTilt,
                           &gCosViewTurn, &gSinViewTurn, gScaledView);
        first = doc->firstLayer;
        second = first->next;
        logStart = harness::ModalLog().size();
    }

    void TearDown() override {
        FreeDocumentRecord(doc);
        gCurrentDocument = nullptr;
    }

    // An object of the kind with one vertex per point (unselected, zero
    // tangents), one row, on the layer.
    ObjectRecord* Make(int16_t kind, const std::vector<Pt>& points, LayerRecord* layer,
                       uint8_t closed = 0) {
        const float zero[4] = {0, 0, 0, 0};
        ObjectRecord* o = NewObject(kind, closed, 1, RGB16_UNSET, RGB16_BLACK, 1.0f, 6, 0, zero,
                                    nullptr, nullptr, nullptr, nullptr, nullptr);
        for (const Pt& p : points) {
            AppendVertex(NewVertex(1, 0, 0, 0, 0, 0, p[0], p[1], p[2], 0, 0, 0, 0, 0, 0, o), o);
        }
        o->rowCount = 1;
        if (layer) AddObjectToLayer(o, layer);
        RecomputeObjectBounds(o);
        return o;
    }

    // A wall 4 (inches) thick and 96 high through the plan points (x, depth).
    ObjectRecord* Wall(const std::vector<std::array<float, 2>>& points,
                       LayerRecord* layer = nullptr, uint8_t closed = 0, float height = 96.0f) {
        std::vector<Pt> pts;
        for (const auto& p : points) pts.push_back({p[0], 0.0f, p[1]});
        ObjectRecord* w = Make(OBJ_WALL, pts, layer ? layer : first, closed);
        w->size = 4.0f;
        w->params[0] = height;
        return w;
    }

    // A door or window of the width centred c along the segment from the
    // wall's vertex a to its successor (or to the first vertex).
    ObjectRecord* Opening(ObjectRecord* wall, int ia, float c, float width,
                          int16_t kind = OBJ_DOOR) {
        VertexRecord* a = GetVertexAt(wall, uint32_t(ia));
        VertexRecord* b = a->next ? a->next : wall->firstVertex;
        float length = 0.0f;
        const float angle = GetLineLengthAndAngle(a->position[0], a->position[2], b->position[0],
                                                  b->position[2], &length);
        std::vector<Pt> pts;
        for (float d : {c - width / 2, c + width / 2}) {
            float dx = 0, dz = 0;
            GetPointFromLengthAndAngle(angle, d, &dx, &dz);
            pts.push_back({a->position[0] + dx, 0.0f, a->position[2] + dz});
        }
        ObjectRecord* o = Make(kind, pts, nullptr);
        auto* info = static_cast<OpeningInfo*>(std::calloc(1, sizeof(OpeningInfo)));
        info->kind = uint16_t(kind);
        info->style = kind == OBJ_DOOR ? 500 : 600;
        info->hostA = a;
        info->hostB = b;
        info->centerFromA = c;
        info->centerToB = length - c;
        info->width = width;
        info->height = 100.0f;
        info->trimWidth = 3.0f;
        o->kindData = info;
        o->parent = wall;
        ObjectRecord* tail = wall->firstChild;
        while (tail && tail->next) tail = tail->next;
        o->previous = tail;
        if (tail) {
            tail->next = o;
        } else {
            wall->firstChild = o;
        }
        return o;
    }

    static OpeningInfo* Info(const ObjectRecord* o) { return GetOpeningInfo(o); }

    // The plan point (x, depth) of an opening's centre, from its record.
    static std::array<float, 2> Centre(const ObjectRecord* o) {
        const OpeningInfo* i = Info(o);
        float length = 0.0f;
        const float angle =
            GetLineLengthAndAngle(i->hostA->position[0], i->hostA->position[2],
                                  i->hostB->position[0], i->hostB->position[2], &length);
        float dx = 0, dz = 0;
        GetPointFromLengthAndAngle(angle, i->centerFromA, &dx, &dz);
        return {i->hostA->position[0] + dx, i->hostA->position[2] + dz};
    }

    static std::vector<std::array<float, 2>> Plan(const ObjectRecord* o) {
        std::vector<std::array<float, 2>> pts;
        for (const VertexRecord* v = o->firstVertex; v; v = v->next) {
            pts.push_back({v->position[0], v->position[2]});
        }
        return pts;
    }
    static std::vector<ObjectRecord*> Children(const ObjectRecord* o) {
        std::vector<ObjectRecord*> c;
        for (ObjectRecord* k = o->firstChild; k; k = k->next) c.push_back(k);
        return c;
    }
    static std::vector<ObjectRecord*> Objects(const LayerRecord* layer) {
        std::vector<ObjectRecord*> c;
        for (ObjectRecord* k = layer->firstObject; k; k = k->next) c.push_back(k);
        return c;
    }

    // The texts of the message boxes shown since the test began.
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        const auto& log = harness::ModalLog();
        for (size_t i = logStart; i < log.size(); ++i) {
            if (log[i].kind == "messagebox") out.push_back(log[i].text);
        }
        return out;
    }

    DocumentRecord* doc = nullptr;
    DesignSettings* s = nullptr;
    LayerRecord* first = nullptr;
    LayerRecord* second = nullptr;
    size_t logStart = 0;
};

inline bool NearPlan(const std::array<float, 2>& a, const std::array<float, 2>& b,
                     float tol = 1e-3f) {
    return std::fabs(a[0] - b[0]) <= tol && std::fabs(a[1] - b[1]) <= tol;
}

inline std::string Describe(const std::vector<std::array<float, 2>>& pts) {
    std::string out;
    for (const auto& p : pts) {
        out += '(' + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ") ";
    }
    return out;
}

inline void ExpectPlan(const std::vector<std::array<float, 2>>& got,
                       const std::vector<std::array<float, 2>>& want, float tol = 1e-3f) {
    ASSERT_EQ(got.size(), want.size()) << Describe(got);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_TRUE(NearPlan(got[i], want[i], tol))
            << "point " << i << ": " << Describe(got) << " want " << Describe(want);
    }
}
