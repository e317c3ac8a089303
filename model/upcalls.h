// What the model asks of the layers above it: the builders rebuild a
// composite object, the 3D view hears of a change, the plant library gives a
// plant's description, the plan redraws or shows a selection, a text gets its
// edit window, the tools check a wall's openings and turn a plan point into
// a model point. Each entry has the name its callers know; until a layer
// above fills it (its Connect... call at start-up), it does nothing and
// answers a neutral value, so the model also works on its own. The layers
// above the model make these calls through this table too: an entry lives
// in the table of the lowest layer that calls it.
#pragma once

#include <windows.h>

#include "model/records.h"
#include "model/upcall_table.h"

// clang-format off
#define MODEL_UPCALLS(X)                                                                           \
    /* builders/ */                                                                                \
    X(RebuildWall, void(ObjectRecord* wall))                                                       \
    X(RebuildRoof, void(ObjectRecord* roof))                                                       \
    X(RebuildFence, void(ObjectRecord* fence))                                                     \
    X(RebuildEdging, void(ObjectRecord* edging))                                                   \
    X(RebuildStair, void(ObjectRecord* stair))                                                     \
    X(RebuildRailing, void(ObjectRecord* railing))                                                 \
    X(RebuildDeck, void(ObjectRecord* deck))                                                       \
    X(RebuildPathway, void(ObjectRecord* pathway))                                                 \
    /* view3d/ */                                                                                  \
    X(BuildObject3D, void(ObjectRecord* object))                                                   \
    X(UpdateObject3D, void(ObjectRecord* object))                                                  \
    /* A record being disposed of takes every face that points into it along. */                   \
    X(FreeFacesOfRecord, void(ObjectRecord* record))                                               \
    /* A design going whole with its pool takes every face that points into the pool along. */     \
    X(FreeFacesOfPool, void(const RecordPool* pool))                                               \
    X(ResetTerrainGrid, void())                                                                    \
    /* A material slot's colour or texture written (SetSlotColor, SetSlotTexture). */              \
    X(NoteFaceColorsChanged, void())                                                               \
    /* palettes/: none while no library answers */                                                 \
    X(NewPlantInfo, PlantInfo*(int32_t plantId))                                                   \
    X(ComputePlantSize, void(ObjectRecord* plant, float* width, float* height, bool rescale))      \
    /* planview/: none while no plan can hold an edit window */                                    \
    X(InvalidatePlan, void())                                                                      \
    X(DrawSelectionBox, void(ObjectRecord* object))                                                \
    X(DrawPointHandle, void(VertexRecord* vertex, bool flag))                                      \
    X(DrawOutlineXor, void(ObjectRecord* object))                                                  \
    X(AutoSizeTextEdit, void(ObjectRecord* text))                                                  \
    /* tools/: a record of a pool that goes whole kept outside the design (an undone */            \
    /* creation) let go first */                                                                   \
    X(ReleaseRecordsOfPool, void(const RecordPool* pool))                                          \
    /* tools/: a wall's doors and windows fitted to it, the number removed */                      \
    X(CheckWallOpenings, int(ObjectRecord* wall))                                                  \
    X(MouseToModelPoint, void(int32_t x, int32_t y, float* outX, float* outY, float* outZ,         \
                              uint8_t snap, HitRecord* hit, uint8_t unzoom))                       \
    /* tools/: the current tool, TOOL_NONE (0xFFFF) while there is none */                         \
    X(CurrentTool, uint16_t(), 0xFFFF)
// clang-format on

struct ModelUpcalls {
    MODEL_UPCALLS(UPCALL_ENTRY)
    template <typename Visit>
    void ForEach(Visit&& visit) const {
        MODEL_UPCALLS(UPCALL_VISIT)
    }
};

extern ModelUpcalls gModelUpcalls;
