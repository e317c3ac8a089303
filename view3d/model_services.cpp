// The 3D view as the design model needs it before the view lands: there is
// no scene, so faces are never held and a change only marks the scene stale;
// the terrain grid is made as the view will use it.
#include "view3d/view3d.h"

#include <cstdlib>

#include "model/settings.h"

// Gives the model the 3D view's globals and entry points with bodies that draw nothing, so its
// calls can run without a picture. UpdateObject3D and RebuildOrbisk set gOrbiskDirty once
// gOrbiskWindow is set, and the two window procedures hand their messages to DefWindowProcA.
// ResetTerrainGrid does the real work: it frees the old grid and builds a flat one from the
// current design's lot.
FaceRecord* gSceneFaces = nullptr;
HWND gOrbiskWindow = nullptr;
uint8_t gOrbiskDirty = 1;
uint8_t gSkyFollowsView = 0;
float gEyeHeight = 0.0f;
float gFlyDistance = 1500.0f;
uint8_t gRenderFromPaint = 0;
float gFlyFieldOfView = 38.0f;
float gWalkFieldOfView = 45.0f;
uint32_t gFieldOfViewCommand = 5318;
int16_t gPlantGrowthSteps = 23;
uint8_t gTrackingCamera = 0;
float* gTerrainGrid = nullptr;
int32_t gTerrainRows = 0;
int32_t gTerrainColumns = 0;

void DisposeFace(FaceRecord*) {}
void FreeSceneFaces() {
    gSceneFaces = nullptr;
}
void FreeObjectFaces(ObjectRecord*) {}
void BuildObject3D(ObjectRecord*) {}

void UpdateObject3D(ObjectRecord*) {
    if (gOrbiskWindow) gOrbiskDirty = 1;
}

void RebuildOrbisk() {
    if (gOrbiskWindow) gOrbiskDirty = 1;
}

void Redraw3DView() {}
void ResetTerrainGrid() {
    std::free(gTerrainGrid);
    gTerrainGrid = nullptr;
    // The grid is emptied before the checks below, so a return for want of a design or of memory
    // leaves a null grid with zero counts.
    gTerrainRows = gTerrainColumns = 0;
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !doc->settings) return;
    float lot[4];
    GetLotRect(doc->settings, lot);
    // Whole cells of 72 units, the remainder dropped: a side of 1500 gives 20 cells and so 21 grid
    // points, which is why the count adds one each way.
    const int32_t rows = int32_t(lot[2] - lot[0]) / 72, columns = int32_t(lot[3] - lot[1]) / 72;
    const size_t count = size_t(rows + 1) * size_t(columns + 1);
    gTerrainGrid = static_cast<float*>(std::calloc(count, sizeof(float)));
    if (!gTerrainGrid) return;
    gTerrainRows = rows;
    gTerrainColumns = columns;
    for (size_t i = 0; i < count; ++i) gTerrainGrid[i] = -10.0f;
}
void SetSkyTexCoords(DesignSettings*) {}
void UpdateSkyTexCoords(float, float, float) {}
void SetupProjection() {}
void SetupSceneFrame() {}
void DrawSceneList(FaceRecord*) {}
void SwapRenderBuffers() {}
void SetupLightDirection() {}
void TrackPlanZoom() {}
void TrackCameraHeading() {}
void TrackCameraPosition() {}
void TrackPlantGrowth(int16_t, int16_t) {}

LRESULT CALLBACK RenderDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK OrbiskDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
