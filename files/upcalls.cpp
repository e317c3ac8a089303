// The design files' calls upward as a program starts: each does nothing.
#include "files/upcalls.h"

FileUpcalls gFileUpcalls = {
    .CheckWallOpenings = [](ObjectRecord*) { return 0; },
    .AddDeckSideSteps = [](ObjectRecord*, VertexRecord*, VertexRecord*) {},
    .BuildObject3D = [](ObjectRecord*) {},
    .ResetTerrainGrid = [] {},
    .NewPlantInfo = [](int32_t) -> PlantInfo* { return nullptr; },
    .ResetStatusBar = [] {},
    .AnimateOpeningFile = [] {},
};
