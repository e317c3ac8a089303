// Palettes and libraries: the preset strip, the symbol bar and the plant
// library behind plant objects.
#pragma once

#include <windows.h>

#include "model/records.h"

// A plant's description, owned by its plant object.
struct PlantInfo {
    char CommonName[64];
    char BotanicalName[64];
    uint16_t Type;
    uint16_t Propagation;
    uint16_t Water;
    uint16_t SunLight;
    int16_t MaximumGrowthHeight;  // design unit
    uint16_t SoilType;
    uint8_t Zone[10];
    float AnnualGrowthRate;  // percent per growth step
};

LRESULT CALLBACK SymbarDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK SymEntryDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PopListDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PopEntryDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void DrawPaletteLabel(HDC dc, int state);
void DrawPaletteScrollUp(HDC dc, bool pressed);
void DrawPaletteScrollDown(HDC dc, bool pressed);
void ScrollPopList(int direction);
void ScrollSymbar(int direction);
void DoSymbarCategoryMenu(const RECT* label);
void LayoutPopList(HWND strip);
void SelectDrawingTool(uint16_t toolId);
void SetToolPreset(uint16_t tool, int entry);
void FillSymbar();
void FillObjectSymbar();
void AnimateZoomRect(int x, int y, POINT target, const RECT* targetRect);

PlantInfo* NewPlantInfo(int32_t plantId);
PlantInfo* CopyPlantInfo(const PlantInfo* info);
void FreePlantInfo(PlantInfo* info);
// The plant's height and width by its age; with rescale the object is
// resized to the new width.
void ComputePlantSize(ObjectRecord* plant, float* width, float* height, bool rescale);

extern int16_t gPaletteTool;
extern uint16_t gSymbarMode;
extern uint32_t gSelectedPaletteEntry;
extern uint32_t gSymbarSelection[5];
extern uint32_t gSymbarScroll[5];
extern uint32_t gToolStyle[16];
extern uint32_t gPresetScroll[16];
extern uint32_t gPresetSelection[16];
extern int32_t gStripScrollPos;
extern HWND gPopListWindow;
extern HWND gSymbarWindow;
extern int32_t gHotSymEntry;
extern uint16_t gCadSubTool;
extern uint8_t gPaletteMenuBusy;
