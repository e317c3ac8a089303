// The palette state that the strips, the tool buttons and the style menus
// share, with its values at start.
#include "palettes/palettes.h"

int16_t gPaletteTool;
uint16_t gSymbarMode;
uint32_t gColorScheme;
uint32_t gTextureCategory, gTextureCount;
uint32_t gPlantCategory, gPlantCount;
uint32_t gObjectCategory;
uint32_t gSelectedPaletteEntry;
uint32_t gSymbarSelection[5];
uint32_t gSymbarScroll[5];
uint32_t gSymEntryCount;
uint32_t gToolStyle[16];
uint32_t gPresetScroll[16];
uint32_t gPresetSelection[16];
uint16_t gPresetStyle;
uint32_t gPresetTileCount;
int32_t gStripScrollMin, gStripScrollMax, gStripScrollPos;
HWND gPopListWindow;
HWND gSymbarWindow;
int32_t gHotSymEntry;
uint16_t gCadSubTool;
uint8_t gPaletteMenuBusy;

namespace {

// The one place the state's start values are written: at the process's
// start (below) and again at the program's (ResetPaletteState).
void SetStartValues() {
    // The style of each drawing tool (walls' thickness and rooms, doors,
    // windows, roofs, flooring, pathways, fences, gates, topography, CAD,
    // fills, edging, stairs, railings, decks).
    static constexpr uint32_t kStyles[16] = {2, 102, 1, 3, 5, 2, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    gPaletteTool = 3000;
    gSymbarMode = PALETTE_TEXTURES;
    gColorScheme = 0;
    gTextureCategory = 850, gTextureCount = 66;
    gPlantCategory = 500, gPlantCount = 52;
    gObjectCategory = 1;
    gSelectedPaletteEntry = 0xFFFFFFFFu;
    for (int i = 0; i < 5; ++i) gSymbarSelection[i] = 0xFFFFFFFFu, gSymbarScroll[i] = 0;
    gSymEntryCount = 0;
    for (int i = 0; i < 16; ++i) {
        gToolStyle[i] = kStyles[i];
        gPresetScroll[i] = 0;
        // Every strip starts with nothing selected but the roof's and the CAD
        // tool's, whose first preset is what their tools draw at start.
        gPresetSelection[i] = i == 3 || i == 13 ? 1 : 0xFFFFFFFFu;
    }
    gPresetStyle = 0;
    gPresetTileCount = 0;
    gStripScrollMin = gStripScrollMax = gStripScrollPos = 0;
    gPopListWindow = gSymbarWindow = nullptr;
    gHotSymEntry = -1;
    gCadSubTool = 3200;
    gPaletteMenuBusy = 0;
}

// The start values from the process's start, before any of the program runs
// (until then the state is zero; no other file's initialisation reads it).
[[maybe_unused]] const bool sStarted = (SetStartValues(), true);

}  // namespace

int SymbarSelectionSlot(uint16_t mode) {
    switch (mode) {
        case PALETTE_TEXTURES: return 0;
        case PALETTE_COLORS: return 1;
        case 5: return 2;
        case PALETTE_PLANTS: return 3;
        case PALETTE_OBJECTS: return 4;
        default: return -1;
    }
}

void ResetPaletteState() {
    SetStartValues();
    gPresetDragActive = 0;
    ResetSymbarDrags();
}
