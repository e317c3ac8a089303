// Palettes and libraries: the preset strip, the symbol bar and the plant
// library behind plant objects.
#pragma once

#include <windows.h>

#include "model/records.h"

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

// The preview of preset `entry` of gPaletteTool in `style`: the program
// folder, "\Textures\", the tool's folder and the preview's file; the path
// ends with the folder when the style or the entry has no preset. The
// buffer is left untouched without a program folder.
void GetPresetPreviewPath(uint16_t style, uint32_t entry, char* path, size_t size);
// The template that a drop of the tool's preset merges, built the same way
// with ".vtm"; the door, window and gate presets have none and their path
// ends with "\Textures\".
void GetPresetTemplatePath(int16_t tool, uint16_t style, uint32_t entry, char* path, size_t size);

// A fresh description of the library's plant, read from the plant's
// description file (all zero without a design or for an id outside 1 to
// 1999), owned by the plant object that takes it; none when memory runs out.
PlantInfo* NewPlantInfo(int32_t plantId);
// Fills the record from the section "Description" of the plant's description
// file; nothing without a record, a design or for an id outside 1 to 1999.
void ReadPlantInfo(PlantInfo* info, int32_t plantId);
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

// Fills the calls that the model and the design files make to the plant
// library (their upcalls.h); ConnectView3D too, which the plants use.
void ConnectPalettes();
