// What the model asks of the layers above it: the builders rebuild a
// composite object, the 3D view hears of a change, the plant library gives a
// plant's description, the plan redraws or shows a selection, a text gets its
// edit window, the tools check a wall's openings and turn a plan point into
// a model point. Each entry has the name its callers know; until a layer
// above fills it (its Connect... call at start-up), it does nothing and
// answers a neutral value, so the model also works on its own.
#pragma once

#include <windows.h>

#include "model/records.h"

struct ModelUpcalls {
    // builders/
    void (*RebuildWall)(ObjectRecord* wall);
    void (*RebuildRoof)(ObjectRecord* roof);
    void (*RebuildFence)(ObjectRecord* fence);
    void (*RebuildEdging)(ObjectRecord* edging);
    void (*RebuildStair)(ObjectRecord* stair);
    void (*RebuildRailing)(ObjectRecord* railing);
    void (*RebuildDeck)(ObjectRecord* deck);
    void (*RebuildPathway)(ObjectRecord* pathway);
    // view3d/
    void (*BuildObject3D)(ObjectRecord* object);
    void (*UpdateObject3D)(ObjectRecord* object);
    void (*FreeObjectFaces)(ObjectRecord* object);
    void (*ResetTerrainGrid)();
    // palettes/: none while no library answers
    PlantInfo* (*NewPlantInfo)(int32_t plantId);
    void (*ComputePlantSize)(ObjectRecord* plant, float* width, float* height, bool rescale);
    // planview/: none while no plan can hold an edit window
    void (*InvalidatePlan)();
    void (*DrawSelectionBox)(ObjectRecord* object);
    void (*DrawPointHandle)(VertexRecord* vertex, bool flag);
    void (*DrawOutlineXor)(ObjectRecord* object);
    void (*AutoSizeTextEdit)(ObjectRecord* text);
    // tools/: the current tool, TOOL_NONE (0xFFFF) while there is none
    int (*CheckWallOpenings)(ObjectRecord* wall);
    void (*MouseToModelPoint)(int32_t x, int32_t y, float* outX, float* outY, float* outZ,
                              uint8_t snap, HitRecord* hit, uint8_t unzoom);
    uint16_t (*CurrentTool)();
};

extern ModelUpcalls gModelUpcalls;
