// Stands in for the 3D view until the view is built: there is no scene, so
// faces are never held, a change only marks the scene stale, and the view's
// window procedures, camera tracking and rendering do nothing.
#include "view3d/view3d.h"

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
float gLightBrightness = 1.2f;
uint8_t gTrackingCamera = 0;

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
void SetSkyTexCoords(DesignSettings*) {}
void UpdateSkyTexCoords(float, float, float) {}
void SetupProjection() {}
void SetupSceneFrame() {}
void DrawSceneList(FaceRecord*) {}
void SwapRenderBuffers() {}
void SetupLightDirection() {}
void NotifyCameraMoved(float, float, float) {}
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
