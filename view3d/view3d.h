// The 3D view: the scene of faces built from the design and its window.
#pragma once

#include <windows.h>

#include "model/records.h"
#include "model/program.h"

struct DesignSettings;
struct FaceRecord;  // one face of the 3D scene

// Head of the scene's face chain (none when empty).
extern FaceRecord* gSceneFaces;

void DisposeFace(FaceRecord* face);
void FreeSceneFaces();
// Frees the faces the scene holds for the object.
void FreeObjectFaces(ObjectRecord* object);
void BuildObject3D(ObjectRecord* object);
// Brings the object's faces up to date, or marks the scene stale.
void UpdateObject3D(ObjectRecord* object);
void RebuildOrbisk();
void Redraw3DView();
void ResetTerrainGrid();
void SetSkyTexCoords(DesignSettings* settings);
void UpdateSkyTexCoords(float cameraX, float eyeHeight, float cameraDepth);
void SetupProjection();
void SetupSceneFrame();
void DrawSceneList(FaceRecord* faces);
void SwapRenderBuffers();
void SetupLightDirection();
// Told after the camera moves (x, eye height, -depth).
void NotifyCameraMoved(float x, float eyeHeight, float depth);
void TrackPlanZoom();
void TrackCameraHeading();
void TrackCameraPosition();
void TrackPlantGrowth(int16_t position, int16_t step);
LRESULT CALLBACK RenderDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK OrbiskDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

extern HWND gOrbiskWindow;    // the 3D window, none possible
extern uint8_t gOrbiskDirty;  // the scene must be rebuilt before the window is shown
extern uint8_t gSkyFollowsView;
extern float gEyeHeight;
extern float gFlyDistance;
extern uint8_t gRenderFromPaint;
extern float gFlyFieldOfView;
extern float gWalkFieldOfView;
extern uint32_t gFieldOfViewCommand;
extern int16_t gPlantGrowthSteps;
extern float gLightBrightness;  // the brightness factor of the shading light
extern uint8_t gTrackingCamera;

// The terrain height grid: (gTerrainRows + 1) x (gTerrainColumns + 1) heights,
// row by row, one per 72 plan points of the lot; none before the first reset.
extern float* gTerrainGrid;
extern int32_t gTerrainRows;
extern int32_t gTerrainColumns;

// Fills the calls that the model, the builders and the design files make to
// the 3D view (their upcalls.h): start-up calls it before the first design.
void ConnectView3D();
