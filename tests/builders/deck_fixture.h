// The test deck: a 200 by 200 square at an elevation of 24 inches (48 plan
// points); its interior lies on the right of its sides (toward +depth on the
// first side), so steps go out to the left.
#pragma once

#include <algorithm>

#include "stairs_fixture.h"

class DeckTest : public StairsTest {
protected:
    void SetUp() override {
        StairsTest::SetUp();
        deck =
            Make(OBJ_DECK, {{0, -48, 0}, {200, -48, 0}, {200, -48, 200}, {0, -48, 200}}, first, 1);
        deck->params[0] = 24.0f;
        deck->params[1] = 6.0f;
        deck->textureId = 51;
        deck->color1 = {5, 5, 5};
        deck->texture2Id = 61;  // decking: the treads
        deck->texture2Color = {6, 6, 6};
        deck->texture3Id = 71;  // railing
        deck->texture3Color = {7, 7, 7};
        for (VertexRecord* v = deck->firstVertex; v; v = v->next) v->railHeight = 36.0f;
    }
    VertexRecord* V(uint32_t i) { return GetVertexAt(deck, i); }
    size_t CountChildren() const {
        size_t n = 0;
        for (ObjectRecord* c = deck->firstChild; c; c = c->next) ++n;
        return n;
    }
    // Steps on the side from vertex i, centred at `at` along it.
    OpeningInfo* Steps(uint32_t i, float at, float width, uint16_t left = 1, uint16_t right = 1) {
        VertexRecord* a = V(i);
        VertexRecord* b = a->next ? a->next : deck->firstVertex;
        a->sideFlags |= SIDE_STEPS;
        AddSteps(deck, a, b);
        ObjectRecord* child = deck->firstChild;
        while (child->next) child = child->next;
        OpeningInfo* info = GetOpeningInfo(child);
        info->centerFromA = at;
        info->width = width;
        info->count1 = left;
        info->count2 = right;
        return info;
    }
    // Railing balusters along the first side (depth 0), by x.
    std::vector<float> SideZeroBalusters() {
        std::vector<float> out;
        for (const Extent& b : Balusters(deck)) {
            if (std::fabs(b.MidZ()) < 0.01f) out.push_back(b.MidX());
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<Pt> PostSpots() {
        std::vector<Pt> out;
        for (const Extent& p : Posts(deck)) {
            // Railing posts stand from the ground on the outline; the stairs'
            // posts lie outside it.
            if (p.maxY > -0.01f && p.MidZ() > -0.01f) out.push_back({p.MidX(), 0, p.MidZ()});
        }
        return out;
    }
    static bool Has(const std::vector<Pt>& pts, Pt p) {
        for (const Pt& q : pts) {
            if (Near(q, p, 0.01f)) return true;
        }
        return false;
    }

    ObjectRecord* deck = nullptr;
};
