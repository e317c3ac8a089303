// The model's calls upward as a program starts: each does nothing.
#include "model/upcalls.h"

// Holds the one shared table through which the model calls upward, in the state it has before a
// layer above assigns its own functions. Calls made that early do no work and answer null, 0 or
// 0xFFFF. ComputePlantSize and MouseToModelPoint then leave their output pointers unwritten, so a
// caller that may run early must set those variables first.
ModelUpcalls gModelUpcalls = {
    .RebuildWall = [](ObjectRecord*) {},
    .RebuildRoof = [](ObjectRecord*) {},
    .RebuildFence = [](ObjectRecord*) {},
    .RebuildEdging = [](ObjectRecord*) {},
    .RebuildStair = [](ObjectRecord*) {},
    .RebuildRailing = [](ObjectRecord*) {},
    .RebuildDeck = [](ObjectRecord*) {},
    .RebuildPathway = [](ObjectRecord*) {},
    .BuildObject3D = [](ObjectRecord*) {},
    .UpdateObject3D = [](ObjectRecord*) {},
    .FreeObjectFaces = [](ObjectRecord*) {},
    .ResetTerrainGrid = [] {},
    .NewPlantInfo = [](int32_t) -> PlantInfo* { return nullptr; },
    .ComputePlantSize = [](ObjectRecord*, float*, float*, bool) {},
    .InvalidatePlan = [] {},
    .DrawSelectionBox = [](ObjectRecord*) {},
    .DrawPointHandle = [](VertexRecord*, bool) {},
    .DrawOutlineXor = [](ObjectRecord*) {},
    .AutoSizeTextEdit = [](ObjectRecord*) {},
    .CheckWallOpenings = [](ObjectRecord*) { return 0; },
    .MouseToModelPoint = [](int32_t, int32_t, float*, float*, float*, uint8_t, HitRecord*,
                            uint8_t) {},
    .CurrentTool = []() -> uint16_t { return 0xFFFF; },
};
