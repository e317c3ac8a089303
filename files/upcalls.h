// What the design files ask of the layers above them while a design or a
// template is read: the tools keep deck steps, doors and windows where their
// hosts hold them, objects get their 3D faces and plants their descriptions,
// and the status bar shows the reading. Each entry has the name its callers know and does nothing
// (answering none, or 0) until a layer above fills it.
#pragma once

#include "model/records.h"

struct FileUpcalls {
    // tools/
    int (*CheckWallOpenings)(ObjectRecord* wall);
    void (*AddDeckSideSteps)(ObjectRecord* deck, VertexRecord* a, VertexRecord* b);
    // view3d/
    void (*BuildObject3D)(ObjectRecord* object);
    void (*ResetTerrainGrid)();
    // palettes/
    PlantInfo* (*NewPlantInfo)(int32_t plantId);
    // shell/common/
    void (*ResetStatusBar)();
    void (*AnimateOpeningFile)();
};

extern FileUpcalls gFileUpcalls;
