// The palettes as the design model needs them before the palettes land: the
// plant records are real (made zeroed, copied and freed); the strips do
// nothing.
#include "palettes/palettes.h"

#include <cstdlib>
#include <cstring>

int16_t gPaletteTool = 3000;
uint16_t gSymbarMode = 2;
uint32_t gSelectedPaletteEntry = 0xFFFFFFFFu;
uint32_t gSymbarSelection[5] = {};
uint32_t gSymbarScroll[5] = {};
uint32_t gToolStyle[16] = {};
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

PlantInfo* NewPlantInfo(int32_t) {
    return static_cast<PlantInfo*>(std::calloc(1, sizeof(PlantInfo)));
}

PlantInfo* CopyPlantInfo(const PlantInfo* info) {
    if (!info) return nullptr;
    auto* copy = static_cast<PlantInfo*>(std::malloc(sizeof(PlantInfo)));
    if (copy) std::memcpy(copy, info, sizeof(PlantInfo));
    return copy;
}

void FreePlantInfo(PlantInfo* info) { std::free(info); }

void ComputePlantSize(ObjectRecord*, float*, float*, bool) {}
