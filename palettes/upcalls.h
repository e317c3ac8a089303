// What the palettes ask of the layers above them: the plan view makes a tool
// current, and the shell sets the plan's cursor for it. Each entry has the
// name its callers know and does nothing until a layer above fills it at
// start-up. The rest comes through the tables of the layers below: the
// plan's redraw, the model point under the mouse and the current tool
// through the model's (model/upcalls.h), the Pointer tool through the
// files' (files/upcalls.h), status help and the shell's keys through the 3D
// view's (view3d/upcalls.h).
#pragma once

#include <cstdint>

#include "model/upcall_table.h"

// clang-format off
#define PALETTE_UPCALLS(X)                                                                         \
    /* planview/ */                                                                                \
    X(SetCurrentTool, void(uint16_t tool))                                                         \
    /* shell/ */                                                                                   \
    X(SetToolCursor, void(uint16_t tool))
// clang-format on

struct PaletteUpcalls {
    PALETTE_UPCALLS(UPCALL_ENTRY)
    template <typename Visit>
    void ForEach(Visit&& visit) const {
        PALETTE_UPCALLS(UPCALL_VISIT)
    }
};

extern PaletteUpcalls gPaletteUpcalls;
