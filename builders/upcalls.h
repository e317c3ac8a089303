// What the builders ask of the layers above them: the 3D view frees an
// object's faces before its parts are rebuilt, and the tools keep deck steps
// where their decks can still hold them. Each entry has the name its callers
// know and does nothing until a layer above fills it. The openings of the
// walls are checked through the model's table (model/upcalls.h).
#pragma once

#include "model/records.h"
#include "model/upcall_table.h"

// clang-format off
#define BUILDER_UPCALLS(X)                                                                         \
    /* view3d/ */                                                                                  \
    X(FreeObjectFaces, void(ObjectRecord* object))                                                 \
    /* tools/ */                                                                                   \
    X(CheckDeckSteps, int16_t(ObjectRecord* deck))
// clang-format on

struct BuilderUpcalls {
    BUILDER_UPCALLS(UPCALL_ENTRY)
    template <typename Visit>
    void ForEach(Visit&& visit) const {
        BUILDER_UPCALLS(UPCALL_VISIT)
    }
};

extern BuilderUpcalls gBuilderUpcalls;
