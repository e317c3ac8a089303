// What the parts of the 3D view share among themselves: the colour model,
// the texture readers, the renderer's state, the display lists and the
// backdrop, the window state and the navigation loops.
#pragma once

#include <windows.h>

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <functional>

#include "model/records.h"
#include "view3d/scene.h"

struct DesignSettings;

// True when the Orbisk window exists and is visible (the scene is then
// current); a hidden window marks the scene stale and answers false.
bool SceneWindowReady();

// The builds held by HoldSceneBuild that a freeing of faces undoes: those of
// the object (its faces are those whose builtObject it is); those of a record
// (the record's own, or, for a record that a held object's build would name,
// every held build is made first, so that the freeing finds the faces it
// would have found); all of them.
void ForgetHeldBuild(const ObjectRecord* object);
void ForgetHeldBuildsOfRecord(const ObjectRecord* record);
// Every record of the pool, as ForgetHeldBuildsOfRecord of each would.
void ForgetHeldBuildsOfPool(const RecordPool* pool);
void ForgetHeldBuilds();

// ---- Colour model ----------------------------------------------------------------------
// HSV triples: hue in 1/182.04166666666666 degree (65535 = no hue), saturation
// and value 0 to 65535.
struct HSV16 {
    uint16_t hue;
    uint16_t saturation;
    uint16_t value;
};
extern float gLightAngles[3];   // degrees to the x, y and z axes
extern float gLightCosines[3];  // their cosines, set by SetupLightDirection
uint16_t MinOfRGB(uint16_t r, uint16_t g, uint16_t b);
uint16_t MaxOfRGB(uint16_t r, uint16_t g, uint16_t b);
void RGBToHSV(RGB16 rgb, HSV16* hsv);
void HSVToRGB(HSV16 hsv, RGB16* rgb);
// The value shaded by the fixed light on a face of the normal: never
// brighter, at least 0.6 of it on faces (noFloor clear), none of that on
// the terrain.
void ShadeColor(float nx, float ny, float nz, uint16_t* saturation, uint16_t* value, bool noFloor);
void NormalizeVector(float v[3]);
// The unit normal of (p0 - p1) x (p1 - p2).
void PlaneNormal(const float p0[3], const float p1[3], const float p2[3], float n[3]);
// The planar shadow projection onto the plane of three points (nine floats)
// from the light (x, y, z, w), in column order.
void ShadowMatrix(const float points[9], const float light[4], float out[16]);

// ---- Texture images ------------------------------------------------------------------
// width x height x 3 bytes, red first, rows from the bottom up, no padding
// (billboard images: 256 x 256, the top row first, width and height 0).
struct TextureImage {
    int32_t width;
    int32_t height;
    uint8_t* pixels;
};
inline constexpr int BILLBOARD_SIZE = 256;
inline constexpr size_t BILLBOARD_RGB_BYTES = size_t(BILLBOARD_SIZE) * BILLBOARD_SIZE * 3;
inline constexpr size_t BILLBOARD_RGBA_BYTES = size_t(BILLBOARD_SIZE) * BILLBOARD_SIZE * 4;
inline constexpr uint32_t SHADOW_TEXTURE_OFFSET = 3000;  // names of billboard shadow textures
void FreeTextureImage(TextureImage* image);
// A BMP file; none for anything that is not a whole, readable picture.
TextureImage* ReadBmpTexture(const char* path);
TextureImage* ReadBmpTextureData(const uint8_t* data, size_t size);
// A billboard image; none unless its header says 256 x 256. A short file
// leaves the rest of the pixels zero.
TextureImage* ReadPpmTexture(const char* path);
TextureImage* ReadPpmTextureData(const uint8_t* data, size_t size);
// 256 x 256 RGBA from 256 x 256 RGB, every alpha the truncated alpha x 255
// (kept within 0 to 255); none when memory runs out.
uint8_t* MakeAlphaImage(const uint8_t* rgb, float alpha);
void SetBlackAlpha(uint8_t* rgba, float alpha);
void PaintShadowImage(uint8_t* rgba, RGB16 color);
// Texturing on with the texture object, its filters and environment.
void UseTextureObject(GLuint id, GLint filter, GLint environment);
// Loads the surface texture of the id into the texture object of that name.
void LoadTexture(uint32_t id);
// The billboard texture of the id (or, with `shadow`, its shadow texture under
// id + 3000) uploaded into its texture object; false when its image could not
// be made. An image that cannot be read is not read again while the context
// lasts: the billboard shows no image.
bool LoadBillboardTexture(uint32_t id, bool shadow);
// Forgets which billboard images could not be read (the context that went
// with them is gone).
void ForgetUnreadableBillboards();
// The program folder + "\TEXTURES\" + the id's image name; false for an id
// that names none.
bool GetTextureImagePath(uint32_t id, char* path, size_t size);

// ---- The render -------------------------------------------------------------------------------
extern HGLRC gGLContext;
extern uint8_t gShadowPass;
extern uint8_t gRenderAborted;
extern uint8_t gFirstFinalPass;
extern uint32_t gSceneFaceCount;
extern uint32_t gRenderProgress;
extern float gFieldOfView;
extern float gShadowMatrix[16];
extern ObjectRecord* gLastFaceOwner;
extern RGB16 gLastFaceColor;
extern const PIXELFORMATDESCRIPTOR gPixelFormat;

// The colour a face shows without a texture: its slot's colour source, else
// its own colour.
RGB16 FaceColor(const FaceRecord* face);
// The gradient kind of a face: its part's kind, kept off the first floor only
// for roofs, roof pieces, step side panels and handrails.
uint16_t GradientKind(const FaceRecord* face);
// The floor height of the face's part's floor in plan points (96 inches
// without one).
float PartFloorHeight(const FaceRecord* face, const DesignSettings* s);
// The colours DrawFace gives the face's points (the face's texture id, and
// whether a curved piece goes on from the colour given): three bytes a
// point into `out`, polygon after polygon, those without points left out;
// the face's shaded colour is returned.
RGB16 ShadeFacePoints(const FaceRecord* face, const DesignSettings* s, uint32_t texture,
                      bool continues, RGB16 lastColor, uint8_t* out);
// The face's colour as DrawFace shades it (the colour a curved piece after
// it goes on from).
RGB16 ShadedFaceColor(const FaceRecord* face, const DesignSettings* s, uint32_t texture);
// The points of the face's polygons that have points.
uint32_t CountFacePoints(const FaceRecord* face);
// A held button stops the render unless the scene has just changed: true
// then, with gRenderAborted set.
bool RenderStopRequested();
// The passes over the faces after the first: the floor cut-outs drawn into
// the stencil (depth but no colour), then, unless the render was stopped,
// the floors where no cut-out lies; the stencil test off after them.
void DrawCutOutsAndFloors(const std::function<void()>& cutOuts,
                          const std::function<void()>& floors);
// The state of a shadow: the stencil lets each pixel darken once, blending on.
void ShadowState();
// The paint render's entry of a face (face_batches.h) and the number of faces
// in the scene list, which the list keeps.
uint32_t* FaceEntrySlot(FaceRecord* face);
uint32_t SceneFaceTotal();
// Changes whenever a face enters or leaves the scene list.
uint32_t SceneSerial();
// The view's client size, a height of 0 counting as 1.
void GetViewSize(int* width, int* height);
bool RenderScene();
void SetupRenderView();
// The paint render's projection and camera (SetupRenderView's), with the
// view's aspect; the shadow matrix of the design's light into gShadowMatrix;
// both of them with the viewport, as SetupRenderView will set them, drawing
// nothing.
void LoadRenderProjection(const DesignSettings* s, double aspect);
void ComputeShadowMatrix(const DesignSettings* s);
void LoadPaintView(const DesignSettings* s);
void DrawSceneFaces(FaceRecord* first);
// Set (as at start): the scene's faces are drawn from the runs the render
// keeps of them; clear: one by one, as the runs must match pixel for pixel.
extern uint8_t gFaceBatches;
void DrawFace(FaceRecord* face);
// Whether a face casts a shadow: every face but the surfaces on or under the
// floor.
bool CastsShadow(const FaceRecord* face);
void DrawFaceShadow(FaceRecord* face);
void DrawBillboard(FaceRecord* face);
void DrawBillboardShadow(FaceRecord* face);
void FinishRender();
// The camera transform of the design's viewing method.
void ApplyCamera(const DesignSettings* s);
// The corners TL, TR, BR, BL of a billboard under the current matrices;
// false for a face that draws no billboard.
bool GetBillboardCorners(const FaceRecord* face, double corners[4][3]);
// The billboard's quad with its picture's corners, the top in one colour
// and the bottom in another.
void DrawBillboardQuad(GLenum mode, const double corners[4][3], RGB16 top, RGB16 bottom);

// ---- Final quality -----------------------------------------------------------------------------
struct JitterPoint {
    float x;
    float y;
};
// The four tables of 4, 8, 15 and 24 sub-pixel offsets.
extern const JitterPoint gJitter4[4];
extern const JitterPoint gJitter8[8];
extern const JitterPoint gJitter15[15];
extern const JitterPoint gJitter24[24];
// The table of a pass count.
const JitterPoint* GetJitterTable(uint32_t passes);
void AccPerspective(double fovy, double aspect, double zNear, double zFar, double pixelDx,
                    double pixelDy, double eyeDx, double eyeDy, double focus);
void AccFrustum(double left, double right, double bottom, double top, double zNear, double zFar,
                double pixelDx, double pixelDy, double eyeDx, double eyeDy, double focus);
void SetupJitterView();
void RenderFinalQuality(const DesignSettings* s);

// ---- Display lists and the cheap frame --------------------------------------------------------
extern GLuint gProjectionList;
extern GLuint gSkyList;
extern GLuint gGroundList;
extern GLuint gTerrainList;
extern GLuint gSceneList;
// The scene lists compiled so far.
extern uint32_t gSceneListsCompiled;
extern uint8_t gPicking;
extern float gPickX;
extern float gPickY;
extern float gViewAspect;
void DeleteSceneList();
void DeleteProjectionList();
void DeleteSkyList();
void DeleteTerrainList();
void DeleteGroundList();
// The terrain's list compiled now: kept while what it shows stays.
void NoteTerrainListCompiled();
void DrawListFace(FaceRecord* face);
void DrawListBillboard(FaceRecord* face);
// The picking name of a face: its index in the scene list + 2 (0 none, 1 the
// ground); none for a name that names no face of the list as last compiled.
FaceRecord* FaceOfPickName(GLuint name);

// ---- Backdrop
// ------------------------------------------------------------------------------------
extern float gSkyTexU[4];
extern float gSkyHalfSize[2];
extern uint32_t gSkyListTexture;
extern uint8_t gHasTopography;
// Changes whenever the terrain grid is made or raised.
extern uint32_t gTerrainGridSerial;
void DrawSky(bool jitter, uint32_t pass);
void DrawSkyList();
void DrawTerrain();
void DrawGroundPlane();
void DrawGroundPlaneList();
void DrawTerrainList();
void ApplyTopographyToGrid();
int PointInPolygon(float px, float pz, const FlatPoint* points, uint32_t count);
bool HasTopography();
// The sky quad's half extents for the view size.
void GetSkyHalfSize(int width, int height, float* halfX, float* halfY);
// The most grid cells along each side of the lot.
inline constexpr int32_t TERRAIN_MAX_CELLS = 1000;

// ---- Window ------------------------------------------------------------------------------
extern HWND gWalkToolWindow;
extern HWND gSurfaceToolWindow;
extern HWND gRenderToolWindow;
extern uint8_t gStepUpward;
// The hot areas of the bottom controls, in the order they are tested.
inline constexpr int ORBISK_AREA_COUNT = 8;
void GetOrbiskArea(const RECT& client, int area, RECT* rect);
extern const char* const gOrbiskAreaTexts[ORBISK_AREA_COUNT];

// ---- Navigation ------------------------------------------------------------------------------
// The press that starts a navigation, in the view's logical coordinates.
extern POINT gNavigationPress;
void TrackOrbiskNavigation();
void ProjectPlantGrowth(float years);
// One live frame from the display lists.
void DrawLiveFrame();
