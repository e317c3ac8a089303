// What the design files and exchange ask of the layers above them: while a
// design, a template, an object file or the clipboard is read the tools keep
// deck steps, doors and windows where their hosts hold them, objects get
// their 3D faces (together, at the end of the read) and plants their
// descriptions, and the status bar shows the reading; a paste puts the plan
// back to the top view and the Pointer tool and rebuilds the 3D scene; the DXF export draws the
// plan through the plan view; the estimator hand-off shows its readout; area measurement polls the
// mouse buttons. Each entry has the name its callers know and does nothing
// (answering none, or 0) until a layer above fills it.
#pragma once

#include <windows.h>

#include "model/records.h"

struct FileUpcalls {
    // tools/
    int (*CheckWallOpenings)(ObjectRecord* wall);
    void (*AddDeckSideSteps)(ObjectRecord* deck, VertexRecord* a, VertexRecord* b);
    // view3d/
    void (*BuildObject3D)(ObjectRecord* object);
    // While held (holds nest), BuildObject3D only notes its objects; the last
    // release builds them in the order noted.
    void (*HoldSceneBuild)();
    void (*ReleaseSceneBuild)();
    void (*ResetTerrainGrid)();
    void (*RebuildOrbisk)();
    // planview/
    void (*DrawDesign)(HDC dc, LayerRecord* firstLayer, const RECT* update, uint32_t flags);
    uint32_t (*GetCurrentViewCommand)();  // 0 without a plan
    void (*ResetToPointerTool)(uint8_t force);
    void (*ShowReadoutMessage)(const char* text);
    // palettes/
    PlantInfo* (*NewPlantInfo)(int32_t plantId);
    // frame_shared/
    void (*ResetStatusBar)();
    void (*AnimateOpeningFile)();
    bool (*IsMouseButtonDown)();
};

extern FileUpcalls gFileUpcalls;

// Holds the 3D scene's build for as long as it lives: the objects of a read
// get their faces together at its end, in the order they were read.
class SceneBuildHold {
public:
    SceneBuildHold() { gFileUpcalls.HoldSceneBuild(); }
    ~SceneBuildHold() { gFileUpcalls.ReleaseSceneBuild(); }
    SceneBuildHold(const SceneBuildHold&) = delete;
    SceneBuildHold& operator=(const SceneBuildHold&) = delete;
};
