// The design files' calls upward as a program starts: each does nothing
// (or answers none).
#include "files/upcalls.h"

FileUpcalls gFileUpcalls = {
    .CheckWallOpenings = [](ObjectRecord*) { return 0; },
    .AddDeckSideSteps = [](ObjectRecord*, VertexRecord*, VertexRecord*) {},
    .BuildObject3D = [](ObjectRecord*) {},
    .HoldSceneBuild = [] {},
    .ReleaseSceneBuild = [] {},
    .ResetTerrainGrid = [] {},
    .RebuildOrbisk = [] {},
    .DrawDesign = [](HDC, LayerRecord*, const RECT*, uint32_t) {},
    .GetCurrentViewCommand = []() -> uint32_t { return 0; },
    .ResetToPointerTool = [](uint8_t) {},
    .ShowReadoutMessage = [](const char*) {},
    .NewPlantInfo = [](int32_t) -> PlantInfo* { return nullptr; },
    .ResetStatusBar = [] {},
    .AnimateOpeningFile = [] {},
    .IsMouseButtonDown = [] { return false; },
};
