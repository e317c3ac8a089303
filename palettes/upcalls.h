// What the palettes ask of the layers above them: the plan view shows status
// help, makes the Pointer tool current and holds the current tool; the shell
// takes the keys of the strips and sets the plan's cursor for a tool. Each
// entry has the name its callers know and does nothing (answering 0) until a
// layer above fills it at start-up. The plan's redraw, the model point under
// the mouse and the current tool come through the model's table
// (model/upcalls.h).
#pragma once

#include <windows.h>

#include <cstdint>

struct PaletteUpcalls {
    // planview/
    void (*SetStatusHelp)(int32_t id);
    void (*ResetToPointerTool)(uint8_t force);
    void (*SetCurrentTool)(uint16_t tool);
    // shell/
    void (*DoKeyDown)(WPARAM key, LPARAM keyData);
    void (*SetToolCursor)(uint16_t tool);
    // The sixteen custom colours every colour dialog shares; none: the
    // palettes keep their own.
    COLORREF* CustomColors;
};

extern PaletteUpcalls gPaletteUpcalls;
