// What the geometry needs of the plan view, the tools and the 3D view.
// These subsystems own the declarations; until their headers land, the
// geometry declares the few it calls here, with their owners' signatures.
#pragma once

#include <cstdint>

#include "model/records.h"

// Plan drawing flags (plan view): the vertex drag variants read these two.
inline constexpr uint32_t DRAW_MOVE = 0x10;
inline constexpr uint32_t DRAW_RESIZE = 0x20;
inline constexpr uint32_t DRAW_ROTATE = 0x80;
inline constexpr uint32_t DRAW_SELECTED_VERTICES = 0x100;
inline constexpr uint32_t DRAW_DOMINANT_AXIS = 0x200;

// Plan view: quick drawing during drags and 3D picking.
extern uint8_t gQuietDraw;
// Plan view line sink: the pen width of an object in device units and the
// offset by which a wide pen grows a box.
int16_t GetObjectPenWidth(const ObjectRecord* object, uint8_t zoom);
void GetPenOffset(int width, int* x, int* y);

// Tools: the current tool and the modifier bits of the gesture.
extern int32_t gCurrentTool;
inline constexpr uint32_t TOOLMOD_SHIFT = 4;
// Tools: a plan logical point as a model point.
void MouseToModelPoint(int32_t x, int32_t y, float* outX, float* outY, float* outZ, uint8_t snap,
                       HitRecord* hit, uint8_t unzoom);

// 3D view: frees and remakes the terrain height grid.
void ResetTerrainGrid();
