// What the preset strip and the symbol bar do alike with their tiles, and
// what their drops do alike with what arrives in the plan (used inside
// palettes/ only).
#pragma once

#include <windows.h>

#include <cstdint>

// Hides a strip without a redraw before its tiles are remade and puts its
// DC's origin back; true when it was visible.
bool HideStripForRefill(HWND strip);
// Destroys every tile of a strip.
void DestroyStripTiles(HWND strip);
// A 53 x 53 tile of the class at (-1, y), its child id the entry number.
HWND CreateStripTile(const char* className, HWND strip, int y, uint32_t entry);
// Selects the tile of an entry when it is not selected: the entry becomes
// the visible strip's selection and the remembered one, and the tile that
// was selected and this one are redrawn at once.
void SelectStripTile(HWND tile, uint32_t entry, uint32_t* remembered);
// Centres the selection on the lot and animates from the tile to a screen
// point with a rectangle of its size (nothing to show when nothing arrived).
void CentreAndAnimate(HWND tile, POINT to);
// Moves the selected objects of the working floor by an offset in the
// design's current projection.
void MoveWorkingSelection(float x, float elevation, float depth);
