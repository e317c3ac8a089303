// What the dialogs ask of the layers above them: the tools re-join the
// corners of a floor's walls. It has the name its callers know and does
// nothing until a layer above fills it. The rest comes through the tables of
// the layers below: the plan's redraw and the openings' check through the
// model's (model/upcalls.h), the plan's current view through the files'
// (files/upcalls.h), the elevation views' frame through the 3D view's
// (view3d/upcalls.h).
#pragma once

#include "model/records.h"
#include "model/upcall_table.h"

// clang-format off
#define DIALOG_UPCALLS(X)                                                                          \
    /* tools/ */                                                                                   \
    X(RejoinFloorWalls, void(LayerRecord* floor, LayerRecord* layer))
// clang-format on

struct DialogUpcalls {
    DIALOG_UPCALLS(UPCALL_ENTRY)
    template <typename Visit>
    void ForEach(Visit&& visit) const {
        DIALOG_UPCALLS(UPCALL_VISIT)
    }
};

extern DialogUpcalls gDialogUpcalls;
