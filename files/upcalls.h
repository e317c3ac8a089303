// What the design files and exchange ask of the layers above them: while a
// design, a template, an object file or the clipboard is read the tools keep
// the side steps of decks, objects get their 3D faces together at the end of
// the read, and the status bar shows the reading; a paste puts the plan back
// to the top view and the Pointer tool and rebuilds the 3D scene; the DXF
// export draws the plan through the plan view; the estimator hand-off shows
// its readout. Each entry has the name its callers know and does nothing
// (answering 0) until a layer above fills it. The layers above the files
// make these calls through this table too; the model's table
// (model/upcalls.h) holds the rest (the openings' check, the 3D faces of one
// object, the plants' descriptions).
#pragma once

#include <windows.h>

#include "model/records.h"
#include "model/upcall_table.h"

// clang-format off
#define FILE_UPCALLS(X)                                                                            \
    /* tools/ */                                                                                   \
    X(AddDeckSideSteps, void(ObjectRecord* deck, VertexRecord* a, VertexRecord* b))                \
    /* view3d/: while held (holds nest), BuildObject3D only notes its objects; the last */         \
    /* release builds them in the order noted. */                                                  \
    X(HoldSceneBuild, void())                                                                      \
    X(ReleaseSceneBuild, void())                                                                   \
    X(RebuildOrbisk, void())                                                                       \
    /* planview/ */                                                                                \
    X(DrawDesign, void(HDC dc, LayerRecord* firstLayer, const RECT* update, uint32_t flags))       \
    X(GetCurrentViewCommand, uint32_t())                                                           \
    X(ResetToPointerTool, void(uint8_t force))                                                     \
    X(ShowReadoutMessage, void(const char* text))                                                  \
    /* frame_shared/ */                                                                            \
    X(ResetStatusBar, void())                                                                      \
    X(AnimateOpeningFile, void())
// clang-format on

struct FileUpcalls {
    FILE_UPCALLS(UPCALL_ENTRY)
    template <typename Visit>
    void ForEach(Visit&& visit) const {
        FILE_UPCALLS(UPCALL_VISIT)
    }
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
