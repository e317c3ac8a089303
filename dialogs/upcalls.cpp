// The dialogs' calls upward as a program starts: each does nothing.
#include "dialogs/upcalls.h"

DialogUpcalls gDialogUpcalls = {
    .InvalidatePlan = [] {},
    .ResetViewHeight = [] {},
    .GetCurrentViewCommand = []() -> uint32_t { return 0; },
    .CheckWallOpenings = [](ObjectRecord*) { return 0; },
    .CheckFloorWallOpenings = [](LayerRecord*) {},
    .RejoinFloorWalls = [](LayerRecord*, LayerRecord*) {},
};
