// The palette state that the strips, the tool buttons and the style menus
// share, with its values at start.
#include "palettes/palettes.h"

int16_t gPaletteTool = 3000;
uint16_t gSymbarMode = PALETTE_TEXTURES;
uint32_t gColorScheme = 0;
uint32_t gTextureCategory = 850, gTextureCount = 66;
uint32_t gPlantCategory = 500, gPlantCount = 52;
uint32_t gObjectCategory = 1;
uint32_t gSelectedPaletteEntry = 0xFFFFFFFFu;
uint32_t gSymbarSelection[5] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
uint32_t gSymbarScroll[5] = {};
uint32_t gSymEntryCount = 0;
// The style of each drawing tool at start (walls' thickness and rooms, doors,
// windows, roofs, flooring, pathways, fences, gates, topography, CAD, fills,
// edging, stairs, railings, decks).
uint32_t gToolStyle[16] = {2, 102, 1, 3, 5, 2, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1};
uint32_t gPresetScroll[16] = {};
// Every strip starts with nothing selected but the roof's and the CAD tool's,
// whose first preset is what their tools draw at start.
uint32_t gPresetSelection[16] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 1,
                                 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                 0xFFFFFFFFu, 1,           0xFFFFFFFFu, 0xFFFFFFFFu};
uint16_t gPresetStyle = 0;
uint32_t gPresetTileCount = 0;
int32_t gStripScrollMin = 0, gStripScrollMax = 0, gStripScrollPos = 0;
HWND gPopListWindow = nullptr;
HWND gSymbarWindow = nullptr;
int32_t gHotSymEntry = -1;
uint16_t gCadSubTool = 3200;
uint8_t gPaletteMenuBusy = 0;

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
        gPresetSelection[i] = i == 3 || i == 13 ? 1 : 0xFFFFFFFFu;
    }
    gPresetStyle = 0;
    gPresetTileCount = 0;
    gStripScrollMin = gStripScrollMax = gStripScrollPos = 0;
    gPopListWindow = gSymbarWindow = nullptr;
    gHotSymEntry = -1;
    gCadSubTool = 3200;
    gPaletteMenuBusy = 0;
    gPresetDragActive = 0;
    ResetSymbarDrags();
}
