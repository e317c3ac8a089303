// Palettes and libraries: the preset strip of the drawing tools, the symbol
// bar of colours, textures, objects and plants, the drags from both strips,
// the strips' label, arrows and scrolling, and the plant library behind plant
// objects.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "model/records.h"

// ---- Records -----------------------------------------------------------------

enum : uint16_t {
    SYMENTRY_OBJECT = 2,
    SYMENTRY_COLOR = 4,
    SYMENTRY_TEXTURE = 5,
    SYMENTRY_PLANT = 6,
};

enum : uint16_t {
    PALETTE_COLORS = 1,
    PALETTE_TEXTURES = 2,
    PALETTE_OBJECTS = 3,
    PALETTE_PLANTS = 4,
};

// One tile of the symbol bar, owned by the tile window (its window data).
struct SymEntryRecord {
    uint16_t kind;          // SYMENTRY_
    uint32_t entry;         // the tile's child id: 1 for the top tile of a fill
    uint32_t colorIndex;    // colour tiles: 0 to 71 into the design's palette
    uint32_t itemId;        // texture tiles: the texture id; plant tiles: the plant id
    char* previewPath;      // object tiles: the preview (".VPV"), none without one
    char* objectPath;       // object tiles: the object file (".VOB")
    char* descriptionPath;  // object tiles: the description (".VOD"), none without one
};

// One tile of the preset strip, of the symbol bar's shape; only the first two
// fields are filled.
struct PopEntryRecord {
    uint16_t style;  // the tool style the strip was laid out for
    uint32_t entry;  // preset number, 1 for the top tile; the tile's child id
    uint32_t unused1;
    uint32_t unused2;
    char* string1;
    char* string2;
    char* string3;
};

// ---- The symbol bar ----------------------------------------------------------

LRESULT CALLBACK SymbarDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK SymEntryDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Remakes the tiles of the colours, textures or plants mode.
void FillSymbar();
// Remakes the tiles of the objects mode from the category's folder.
void FillObjectSymbar();
HWND CreateSymEntry(HWND strip, uint32_t value, int y, uint32_t entry, uint16_t kind);
HWND CreateObjectSymEntry(HWND strip, const char* previewPath, const char* objectPath,
                          const char* descriptionPath, int y, uint32_t entry, uint16_t kind);
void DestroySymEntries(HWND strip);
// The tip of a tile in the status line, written once until the pointer
// moves to another key or crosses the strip's background.
void ShowSymEntryTip(HWND tile);
// The category menu of the palette tool, under the label rectangle (frame
// client coordinates).
void DoSymbarCategoryMenu(const RECT* label);

// ---- Drags from the symbol bar -------------------------------------------------

// The left-button drag of a colour (a COLORREF) or a texture id onto the 3D view.
void DragColorOrTexture(uint32_t value, HWND tile, UINT msg, LPARAM lParam);
// The right-button variant: applies at every right click until a left click.
void RightDragColorOrTexture(uint32_t value, HWND tile, UINT msg, LPARAM lParam);
// The drag of an object file or a plant into the plan.
void DragObjectOrPlant(SymEntryRecord* record, HWND tile, UINT msg, LPARAM lParam);
// Whether a colour or texture is being dragged (with either button), and
// whether the left button's drag is on (a right press is then no drag).
bool ColorDragActive();
bool LeftColorDragActive();
// No drag on, as at start.
void ResetSymbarDrags();

// ---- The preset strip ----------------------------------------------------------

LRESULT CALLBACK PopListDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PopEntryDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Remakes the tiles of gPaletteTool for its current style.
void LayoutPopList(HWND strip);
HWND CreatePopEntry(HWND strip, int index, int y, int childId, uint16_t style);
void DestroyPopEntries(HWND strip);
// The two-pixel highlight frame of a selected tile.
void DrawSelectionFrame(HWND tile, HDC dc);
void DragPopEntry(PopEntryRecord* record, HWND tile, UINT msg, LPARAM lParam);
// The number of presets of a drawing tool in a style (0 for none).
uint32_t PresetCount(int16_t tool, uint16_t style);
// The gToolStyle slot the strip of a drawing tool reads, -1 for another id.
int PresetStyleSlot(int16_t tool);

// ---- Presets -------------------------------------------------------------------

// The preview of preset `entry` of gPaletteTool in `style`: the program
// folder, "\Textures\", the tool's folder and the preview's file; the path
// ends with the folder when the style or the entry has no preset. The
// buffer is left untouched without a program folder.
void GetPresetPreviewPath(uint16_t style, uint32_t entry, char* path, size_t size);
// The template that a drop of the tool's preset merges, built the same way
// with ".vtm"; the door, window and gate presets have none and their path
// ends with "\Textures\".
void GetPresetTemplatePath(int16_t tool, uint16_t style, uint32_t entry, char* path, size_t size);
// Merges the template of a dropped preset (dropPoint: plan logical
// coordinates): true when the strip is to place what was inserted; the door,
// window and gate presets set the tool's defaults and post a press to the
// plan instead, answering false.
bool InsertPresetTemplate(HWND tile, uint16_t style, uint32_t entry, const POINT* dropPoint);
// Writes the preset's defaults into the design's settings; size becomes 5.0,
// or the opening's width in zoomed plan points for doors, windows and gates.
void SetToolPreset(uint16_t tool, uint16_t style, uint32_t entry, float* size);

// ---- Strip helpers ---------------------------------------------------------------

// Thirty inverted outlines from a 44-pixel square at (x0, y0) to a rectangle
// of rect's size centred at (x1, y1), screen coordinates, one tick apart.
void AnimateZoomRect(int x0, int y0, int x1, int y1, const RECT* rect);
// Rectangle k (0 to 29) of that animation.
RECT ZoomRectFrame(int x0, int y0, int x1, int y1, const RECT* rect, int k);
// Makes a drawing tool current from a preset tile.
void SelectDrawingTool(uint16_t toolId);
// The label of gPaletteTool: state 0 flat, 1 raised, 2 pressed.
void DrawPaletteLabel(HDC dc, int state);
// The label drawn in the frame's own DC, in a state as above.
void PaintPaletteLabel(int state);
// The pop-up menu of the label (label: its rectangle in frame client
// coordinates): gPaletteMenuBusy set and the label pressed, then the menu
// popped up right-aligned at the label's right edge a pixel above its bottom,
// and destroyed. The command chosen, 0 for none or without a menu. The label
// stays pressed and gPaletteMenuBusy set: the caller ends both once it has
// acted on the choice.
int TrackPaletteLabelMenu(const RECT* label, HMENU menu);
void DrawPaletteScrollUp(HDC dc, bool pressed);
void DrawPaletteScrollDown(HDC dc, bool pressed);
// One 52-pixel step (direction 0 up, 1 down), repeated while a button is held.
void ScrollPopList(int direction);
void ScrollSymbar(int direction);
// The dotted drag figure of the strips around a cursor point (screen
// coordinates): drawn with an inverting pen, so drawing it again erases it.
// Returns the figure's rectangle.
RECT DrawStripDragOutline(POINT cursor, COLORREF colour);
void EraseStripDragOutline(const RECT& figure, COLORREF colour);
// The centre of a tile's client area, in screen coordinates.
POINT TileCentreOnScreen(HWND tile);

// ---- The plant library -----------------------------------------------------------
// (the copy and the release of a description are the model's: model/objects.h)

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

// ---- Palette state -----------------------------------------------------------------

extern int16_t gPaletteTool;   // 3000 to 3014: the preset strip; 5246 to 5251: the symbol bar
extern uint16_t gSymbarMode;   // PALETTE_
extern uint32_t gColorScheme;  // first palette index shown: 0, 12, ... 60
extern uint32_t gTextureCategory, gTextureCount;
extern uint32_t gPlantCategory, gPlantCount;
extern uint32_t gObjectCategory;        // 1 to 4
extern uint32_t gSelectedPaletteEntry;  // the visible strip's selected entry, -1 none
// The remembered selected entry of each mode, in the order textures, colours,
// a second texture range, plants, objects.
extern uint32_t gSymbarSelection[5];
// The remembered scroll offset of each mode, mode 1 first.
extern uint32_t gSymbarScroll[5];
extern uint32_t gSymEntryCount;
extern uint32_t gToolStyle[16];
extern uint32_t gPresetScroll[16];     // by tool, 3000 first
extern uint32_t gPresetSelection[16];  // by tool, 3000 first; -1 none
extern uint16_t gPresetStyle;
extern uint32_t gPresetTileCount;
extern int32_t gStripScrollMin, gStripScrollMax, gStripScrollPos;
extern HWND gPopListWindow;
extern HWND gSymbarWindow;
extern int32_t gHotSymEntry;
extern uint16_t gCadSubTool;
extern uint8_t gPaletteMenuBusy;
extern uint8_t gPresetDragActive;
extern POINT gPresetDropPoint;

// Every value of the palette state as it is at start (for a new run of the
// program's start-up in the same process).
void ResetPaletteState();

// The slot of gSymbarSelection that a mode remembers its entry in, -1 for none.
int SymbarSelectionSlot(uint16_t mode);

// Fills the calls that the model makes to the plant library
// (model/upcalls.h); ConnectView3D too, which the plants use.
void ConnectPalettes();
