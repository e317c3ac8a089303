// What the dialogs ask of the layers above them: the plan redraws, re-frames
// its elevation views and names its current view; the tools re-check the
// openings of walls and re-join the corners of a floor's walls. Each entry
// has the name its callers know and does nothing (answering 0) until a layer
// above fills it.
#pragma once

#include <cstdint>

#include "model/records.h"

struct DialogUpcalls {
    // planview/
    void (*InvalidatePlan)();
    void (*ResetViewHeight)();
    uint32_t (*GetCurrentViewCommand)();
    // tools/
    int (*CheckWallOpenings)(ObjectRecord* wall);
    void (*CheckFloorWallOpenings)(LayerRecord* floor);
    void (*RejoinFloorWalls)(LayerRecord* floor, LayerRecord* layer);
};

extern DialogUpcalls gDialogUpcalls;
