// The 3D view: the scene of faces built from the design, the texture
// catalogue, the Orbisk window with its OpenGL view, picking and navigation.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "model/program.h"
#include "model/records.h"
#include "view3d/scene.h"

struct DesignSettings;

// ---- The scene --------------------------------------------------------------------
// (the face records and the list itself: view3d/scene.h)
// Brings the object's faces up to date, or marks the scene stale while the
// Orbisk window is hidden.
void UpdateObject3D(ObjectRecord* object);
// Appends the faces of one object (its old faces freed before).
void BuildObject3D(ObjectRecord* object);
// The whole scene anew from every shown floor.
void RebuildOrbisk();
// While a hold is in place (holds nest), BuildObject3D only notes the objects
// it is asked for; when the last hold is released they are built, in the
// order asked. A noted object whose faces would have been freed in between
// (FreeObjectFaces, FreeFacesOfRecord, FreeSceneFaces) is forgotten, so the
// scene ends face for face as the builds one by one would have left it, for
// the cost of one build of each object. A read of many objects holds it.
void HoldSceneBuild();
void ReleaseSceneBuild();
// Repaints the 3D view now; true always.
bool Redraw3DView();
// A colour or texture of an object's or vertex's material slot, which faces
// may take their colour from, changed without the faces being built again.
void NoteFaceColorsChanged();

// ---- Ground, terrain and sky ----------------------------------------------------------
void ResetTerrainGrid();
void SetSkyTexCoords(DesignSettings* settings);
void UpdateSkyTexCoords(float cameraX, float eyeHeight, float cameraDepth);
// Told after the camera moved; nothing to do.
void NotifyCameraMoved(float cameraX, float eyeHeight, float cameraDepth);
// The terrain height grid: (gTerrainRows + 1) x (gTerrainColumns + 1) heights,
// row by row, one per 72 plan points of the lot; none before the first reset.
extern float* gTerrainGrid;
extern int32_t gTerrainRows;
extern int32_t gTerrainColumns;

// ---- The cheap frame: one redraw from the display lists -----------------------------
void SetupProjection();
void SetupSceneFrame();
void DrawSceneList(FaceRecord* faces);
void SwapRenderBuffers();
// The shading light's cosines from its fixed angles.
void SetupLightDirection();

// ---- Texture catalogue --------------------------------------------------------------------
// The image name ("FOLDER\NAMEn.VTX") of a texture id, empty for an id that
// names no file; the buffer is left as it was for an id outside 1 to 1999.
void GetTextureFileName(uint32_t id, char* buffer, size_t size);
// The full paths of the description (".VTI") and preview (".VPV"); the
// folder alone (ending in "\TEXTURES\") for an id that names none.
void GetTextureInfoPath(uint32_t id, char* buffer, size_t size);
void GetTexturePreviewPath(uint32_t id, char* buffer, size_t size);
// The real size in the design's unit from the description (100 x 100 when
// it says none).
void GetTextureSize(uint32_t id, int32_t* width, int32_t* height);
// The repeat factors of a surface of the given size in plan points.
void GetTextureRepeat(uint32_t id, float surfaceWidth, float surfaceHeight, float* repeatU,
                      float* repeatV);

// ---- Picking ---------------------------------------------------------------------------
// A texture or colour dropped at a point of the view's client area: true when
// a face was hit and its object updated.
bool ApplyTextureAtPoint(int x, int y, int32_t texture);
bool ApplyColorAtPoint(int x, int y, COLORREF color);

// ---- Navigation ------------------------------------------------------------------------
void TrackPlanZoom();
void TrackCameraHeading();
void TrackCameraPosition();
void TrackPlantGrowth(int16_t position, int16_t step);

// ---- Windows --------------------------------------------------------------------------
LRESULT CALLBACK RenderDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK OrbiskDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The view's pixel format and rendering context, opened the first time the
// 3D window is shown (not at start-up, so that a run without 3D never loads
// OpenGL): the "OpenGL Error" boxes appear then when OpenGL cannot be had.
// True when the view has a context.
bool OpenRenderContext();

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
extern float gLightBrightness;  // multiplies the shade of the 3D view's faces; 1.2 at start
extern uint8_t gTrackingCamera;

// Fills the calls that the model, the builders and the design files make to
// the 3D view (their upcalls.h): start-up calls it before the first design.
void ConnectView3D();
