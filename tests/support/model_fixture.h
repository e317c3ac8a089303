// A current design for the model tests: a new document with its three
// floors, a plan view handle that is never drawn on, the plan view seen from
// straight above at zoom 1, and the Pointer tool current.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "current_tool.h"
#include "quiet_message_boxes.h"
#include "model/model.h"
#include "model/program.h"

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        AnswerMessageBoxesAtOnce();  // nothing could press a button
        doc = NewDocumentRecord();
        ASSERT_NE(doc, nullptr);
        gCurrentDocument = doc;
        s = doc->settings;
        Set(s, DS_ZOOM, 1.0f);
        gPlanWindow = reinterpret_cast<HWND>(uintptr_t(0x1001));  // no drawing happens on it
        SetCurrentTool(kPointerTool);
        gViewTiltAngle = 90.0f;
        gViewTurnAngle = 0.0f;
        gScaledView = 0;
        SetupViewTransform(gViewTiltAngle, gViewTurnAngle, &gCosViewTilt, &gSinViewTilt,
                           &gCosViewTurn, &gSinViewTurn, gScaledView);
        first = doc->firstLayer;
        second = first->next;
        third = second->next;
    }

    void TearDown() override {
        FreeDocumentRecord(doc);
        EXPECT_EQ(gCurrentDocument, nullptr);
        gPlanWindow = nullptr;
        SetCurrentTool(kNoTool);
        gCurrentGroup = nullptr;
    }

    // An object of the given kind on a layer (none: not linked) with one
    // vertex per point, all selected.
    ObjectRecord* Make(int16_t kind, std::initializer_list<std::pair<float, float>> xz,
                       LayerRecord* layer, uint8_t closed = 0, float y = 0.0f) {
        const float zero[4] = {0, 0, 0, 0};
        ObjectRecord* o = NewObject(kind, closed, 1, RGB16_UNSET, RGB16_BLACK, 1.0f, 6, 0, zero,
                                    nullptr, nullptr, nullptr, layer, nullptr);
        for (auto [x, z] : xz)
            AppendVertex(NewVertex(1, 1, 0, 0, 0, 0, x, y, z, 0, 0, 0, 0, 0, 0, o), o);
        o->rowCount = 1;
        if (layer) AddObjectToLayer(o, layer);
        RecomputeObjectBounds(o);
        return o;
    }

    // A zeroed plant description, as a plant object holds one.
    static PlantInfo* NewPlantRecord() {
        return static_cast<PlantInfo*>(std::calloc(1, sizeof(PlantInfo)));
    }

    // A wall with a solid: a closed outline of its points that it owns.
    ObjectRecord* MakeWall(std::initializer_list<std::pair<float, float>> xz, LayerRecord* layer,
                           uint8_t closed) {
        ObjectRecord* wall = Make(OBJ_WALL, xz, layer, closed);
        wall->size = 4.0f;
        wall->params[0] = 96.0f;
        ObjectRecord* solid = Make(OBJ_WALL_SOLID_CLOSED, xz, nullptr, 1);
        solid->owner = wall;
        auto* head = reinterpret_cast<ObjectRecord**>(&wall->kindData);
        AppendPart(head, solid);
        return wall;
    }

    // A door or window on the segment that starts at vertex `index` of the
    // wall, with one generated part.
    ObjectRecord* MakeOpening(int16_t kind, ObjectRecord* wall, uint32_t index) {
        VertexRecord* a = GetVertexAt(wall, index);
        VertexRecord* b = a->next ? a->next : wall->firstVertex;
        float mx = (a->position[0] + b->position[0]) / 2,
              mz = (a->position[2] + b->position[2]) / 2;
        ObjectRecord* o = Make(kind, {{mx - 5, mz}, {mx + 5, mz}}, nullptr);
        auto* info = static_cast<OpeningInfo*>(std::calloc(1, sizeof(OpeningInfo)));
        info->kind = uint16_t(kind);
        info->hostA = a;
        info->hostB = b;
        const float length =
            GetLineLength(a->position[0], a->position[2], b->position[0], b->position[2]);
        info->centerFromA = length / 2;
        info->centerToB = length / 2;
        info->width = 10.0f;
        info->height = 40.0f;
        info->elevation = 20.0f;
        o->kindData = info;
        AppendPart(&info->firstPart, Make(OBJ_OPENING_FRAME, {{mx, mz}, {mx + 1, mz}}, nullptr));
        o->parent = wall;
        ObjectRecord* tail = wall->firstChild;
        while (tail && tail->next) tail = tail->next;
        if (tail) {
            tail->next = o;
            o->previous = tail;
        } else {
            wall->firstChild = o;
        }
        return o;
    }

    static uint32_t CountObjects(const LayerRecord* layer) {
        uint32_t n = 0;
        for (const ObjectRecord* o = layer->firstObject; o; o = o->next) ++n;
        return n;
    }

    static uint32_t CountChildren(const ObjectRecord* o) {
        uint32_t n = 0;
        for (const ObjectRecord* c = o->firstChild; c; c = c->next) ++n;
        return n;
    }

    DocumentRecord* doc = nullptr;
    DesignSettings* s = nullptr;
    LayerRecord* first = nullptr;
    LayerRecord* second = nullptr;
    LayerRecord* third = nullptr;
};

// A move by (dx, dy, dz), as the move operations take it.
inline TransformParams Move(float dx, float dy, float dz) {
    TransformParams t = {};
    t.offset[0] = dx;
    t.offset[1] = dy;
    t.offset[2] = dz;
    return t;
}
