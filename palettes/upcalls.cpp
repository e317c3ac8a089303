/*
 * Defines the palettes' upcall table, whose function entries are empty lambdas until they are
 * replaced.
 */
#include "palettes/upcalls.h"

PaletteUpcalls gPaletteUpcalls = {
    .SetStatusHelp = [](int32_t) {},
    .ResetToPointerTool = [](uint8_t) {},
    .SetCurrentTool = [](uint16_t) {},
    .DoKeyDown = [](WPARAM, LPARAM) {},
    .SetToolCursor = [](uint16_t) {},
    .CustomColors = nullptr,
};
