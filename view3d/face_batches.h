// What the paint render keeps of the scene's faces between pictures, and the
// drawing of them from what it keeps.
//
// The render keeps one entry per face, in the scene list's order in one
// array, with the colours of its face's points as the render last shaded
// them (made again when anything they come from changes) and the part of
// the view its face can touch. The vertices the faces are drawn with
// (positions, shaded colours and texture coordinates, each polygon as the
// triangles OpenGL makes of it) are kept too, run by run: the entries are
// taken in chunks of a fixed number, and each chunk keeps, for each of the
// passes over the faces (and the shadow run's), its faces' vertices in
// order, in runs of one texture between the billboards. A paint draws each
// kept run with one call; only the chunks whose faces came, went or changed
// colour are gathered again, so an edit costs the faces near it, not the
// scene. The faces are drawn as the face-by-face drawing draws them, in the
// same order, with the same vertices, colours and texture coordinates and
// the same triangles of each polygon: the picture is the same pixel for
// pixel.
//
// When the view keeps its picture in the back buffer after a swap (its pixel
// format says PFD_SWAP_COPY), a paint draws only the part of the view that
// faces which came, went or changed colour since the last picture touch,
// under the scissor: inside it the picture is drawn whole (backdrop and
// every face that reaches it, in order), outside it the picture is the last
// one, which nothing there has changed. Anything else that changes what
// every pixel shows (the view, the light, the backdrop, a texture loaded, the
// window's size, any other drawing into the view) makes the next paint
// whole. Such a paint draws, of the kept runs whose faces' boxes meet the
// part, the faces that reach it (a face that does not makes no pixel there),
// leaving out those that a face new in the paint hides wherever they can make
// a pixel (they make none, and leave no depth behind).
//
// The colours the shaded faces take from the design are read again only when
// told that such a colour changed (NoteFaceColorsChanged: the model's setters
// of a slot's colour and texture, and the drops of the palettes, which write
// through them), and by every whole picture.
//
// What is kept lives in parts of its own, each with its state:
// face_entries.h (the entries), face_boxes.h (the views and the faces' boxes
// under them), kept_runs.h (the runs of vertices), occluders.h (the faces a
// part's paint leaves out) and kept_picture.h (the kept picture).
#pragma once

#include <GL/gl.h>
#include <windows.h>

#include <cstdint>
#include <vector>

#include "view3d/face_entry.h"

struct DesignSettings;

// The entries, brought in step with the scene list first when they are not.
std::vector<FaceEntry>& SceneFaceEntries();

// Told by the scene list of each face appended, of each face taken out, and
// of the whole list emptied.
void FaceEntryAppended(FaceRecord* face);
void FaceEntryRemoved(FaceRecord* face);
void FaceEntriesCleared();

// The three passes over the scene's faces (the shadow run's when gShadowPass
// is set) drawn from the kept runs: the faces but floors and cut-outs, then
// the cut-outs into the stencil, then the floors where no cut-out lies. A
// held button stops them before a run (or billboard) that can make a pixel
// of what is drawn, and before the first of each pass.
void DrawKeptSceneFaces(const DesignSettings* settings);

// ---- The picture kept between paints --------------------------------------------------
// Before SetupRenderView: true when this paint draws only what changed (the
// scissor is then set to it); the paint view's matrices are loaded.
bool BeginPaintRender(const DesignSettings* s);
// After SetupRenderView: false when the backdrop is not the last picture's
// (a paint that draws only what changed must then be drawn whole).
bool BackdropAsKept(const DesignSettings* s);
// The paint is drawn whole from here: the scissor off.
void DrawWholePaint();
// After the paint's faces, before its swap: the picture is kept when it was
// drawn to its end.
void EndPaintRender(bool drawn);
// The view's picture can no longer be kept (other drawing into the view, a
// new size, a new context).
void ForgetKeptPicture();
// Whether the view's back buffer keeps its picture after a swap: told when
// the context is made.
void SetKeepsBackBuffer(bool keeps);
// The context's swap hint (glAddSwapHintRectWIN), or null: told when the
// context is made and when it goes.
void SetSwapHint(PFNGLADDSWAPHINTRECTWINPROC hint);
// Just before the swap of a paint: when the paint drew only a part of the
// view, the swap is told to copy only that part (the window shows the kept
// picture elsewhere already).
void HintSwap();
// A texture image was uploaded: what faces and backdrop show may change.
void NoteTextureLoaded();
// The number of texture images uploaded so far.
uint32_t TextureLoads();
// Set (as at start): paints draw only what changed when they can; clear:
// every paint is drawn whole, as the kept pictures must match.
extern uint8_t gKeepPicture;
// The paints drawn only where something changed.
extern uint32_t gPartPaints;
// The chunks of faces gathered into kept runs so far.
extern uint32_t gChunksGathered;
// The faces a paint in part left out, hidden behind a face new in it, so far.
extern uint32_t gFacesLeftHidden;
// Changes whenever a colour the faces take from the design is found or told
// changed (what a display list of the faces shows changes with it).
extern uint32_t gFaceColorSerial;
