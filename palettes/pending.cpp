// Stands in for the palettes until the preset strip and the symbol bar are
// built: the strips' windows and calls do nothing.
#include "palettes/palettes.h"

int16_t gPaletteTool = 3000;
uint16_t gSymbarMode = 2;
uint32_t gSelectedPaletteEntry = 0xFFFFFFFFu;
uint32_t gSymbarSelection[5] = {};
uint32_t gSymbarScroll[5] = {};
// The style of each drawing tool at start (walls' thickness and rooms, doors,
// windows, roofs, flooring, pathways, fences, gates, topography, CAD, fills,
// edging, stairs, railings, decks).
uint32_t gToolStyle[16] = {2, 102, 1, 3, 5, 2, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1};
uint32_t gPresetScroll[16] = {};
uint32_t gPresetSelection[16] = {};
int32_t gStripScrollPos = 0;
HWND gPopListWindow = nullptr;
HWND gSymbarWindow = nullptr;
int32_t gHotSymEntry = -1;
uint16_t gCadSubTool = 3200;
uint8_t gPaletteMenuBusy = 0;

LRESULT CALLBACK SymbarDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
LRESULT CALLBACK SymEntryDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
LRESULT CALLBACK PopListDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
LRESULT CALLBACK PopEntryDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
void DrawPaletteLabel(HDC, int) {}
void DrawPaletteScrollUp(HDC, bool) {}
void DrawPaletteScrollDown(HDC, bool) {}
void ScrollPopList(int) {}
void ScrollSymbar(int) {}
void DoSymbarCategoryMenu(const RECT*) {}
void LayoutPopList(HWND) {}
void SelectDrawingTool(uint16_t) {}
void SetToolPreset(uint16_t, int) {}
void FillSymbar() {}
void FillObjectSymbar() {}
void AnimateZoomRect(int, int, POINT, const RECT*) {}
