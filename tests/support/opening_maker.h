// A door or window 40 wide and 80 high in the middle of the host's segment
// that starts at vertex `index`: a child of the host with its attachment
// record, its parts not yet built.
#pragma once

#include <cstdlib>

#include "model/model.h"

inline ObjectRecord* MakeHostedOpening(int16_t kind, ObjectRecord* host, uint32_t index) {
    VertexRecord* a = GetVertexAt(host, index);
    VertexRecord* b = a->next ? a->next : host->firstVertex;
    float mx = (a->position[0] + b->position[0]) / 2, mz = (a->position[2] + b->position[2]) / 2;
    const float zero[4] = {0, 0, 0, 0};
    ObjectRecord* o = NewObject(kind, 0, 1, RGB16_UNSET, RGB16_BLACK, 1.0f, 6, 0, zero, nullptr,
                                nullptr, host, nullptr, nullptr);
    for (float dx : {-20.0f, 20.0f})
        AppendVertex(NewVertex(1, 0, 0, 0, 0, 0, mx + dx, 0, mz, 0, 0, 0, 0, 0, 0, o), o);
    o->rowCount = 1;
    auto* info = static_cast<OpeningInfo*>(std::calloc(1, sizeof(OpeningInfo)));
    info->kind = static_cast<uint16_t>(kind);
    info->hostA = a;
    info->hostB = b;
    float length = GetLineLength(a->position[0], a->position[2], b->position[0], b->position[2]);
    info->centerFromA = info->centerToB = length / 2;
    info->width = 40.0f;
    info->height = 80.0f;
    o->kindData = info;
    ObjectRecord** tail = &host->firstChild;
    ObjectRecord* previous = nullptr;
    while (*tail) {
        previous = *tail;
        tail = &(*tail)->next;
    }
    *tail = o;
    o->previous = previous;
    RecomputeObjectBounds(o);
    return o;
}
