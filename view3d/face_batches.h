// What the paint render keeps of the scene's faces between pictures, and the
// drawing of them in batches.
//
// The render walks one entry per face, kept in the scene list's order in one
// array: walking it reads memory in a row instead of chasing the faces
// through the heap. An entry keeps the colours of its face's points as the
// render last shaded them (made again when anything they come from changes)
// and the part of the view its face can touch.
//
// The faces are drawn as the face-by-face drawing draws them, in the same
// order, with the same vertices, colours and texture coordinates and the
// same triangles of each polygon, gathered into one draw for each run of
// faces that share their state. A face that covers no pixel's centre of the
// part of the view being drawn (off it, or too small to reach one) makes no
// pixel there and is left out. The picture is the same pixel for pixel.
//
// When the view keeps its picture in the back buffer after a swap (its pixel
// format says PFD_SWAP_COPY), a paint draws only the part of the view that
// faces which came, went or changed colour since the last picture touch,
// under the scissor: inside it the picture is drawn whole (backdrop and
// every face that reaches it, in order), outside it the picture is the last
// one, which nothing there has changed. Anything else that changes what
// every pixel shows (the view, the light, the backdrop, a texture loaded, the
// window's size, any other drawing into the view) makes the next paint
// whole.
//
// Such a paint finds what changed without walking every entry: the faces
// that came since the kept picture are listed as they come, the colours the
// shaded faces take from the design are read from a list of them (one read
// each, ahead of use), and only billboards and curved pieces are looked at
// one by one. It then walks only the entries whose box (shadow box in the
// shadow run) a grid of cells over the view files under the cells the part
// meets, with the first of each pass and the faces that came, in the
// entries' order: the faces drawn are those a whole walk draws there, in
// the same order. What the faces drawn take from those left out (the colour
// a curved piece goes on from) is found from the entries before them.
#pragma once

#include <GL/gl.h>
#include <windows.h>

#include <cstdint>
#include <vector>

#include "model/records.h"
#include "view3d/scene.h"

struct DesignSettings;

// The part of the view a face can touch: the pixels (columns x0 to x1 and
// rows y0 to y1 from the bottom, inclusive) whose centres its polygons may
// cover; empty when x1 < x0 or y1 < y0.
struct PixelBox {
    int16_t x0, y0, x1, y1;
};

struct FaceEntry {
    FaceRecord* face;  // null: the face has left the scene
    ObjectRecord* owner;
    const RGB16* colorSource;  // the colour the face shows, or null: its own
    uint8_t* colors;           // three bytes a point, as last shaded; null: never
    uint32_t lookSerial;       // the look the colours were made under
    uint32_t viewSerial;       // the view `box` is for
    uint32_t shadowViewSerial;
    uint32_t born;       // the pictures begun before it came (it is in every later one)
    uint32_t watchSlot;  // where its colour source is watched for changes, or none
    uint32_t filed[2];   // the spatial index of boxes (and of shadow boxes) it is filed in
    PixelBox box;
    PixelBox shadowBox;
    float floorHeight;  // step side panels: the floor height shaded with
    float cardWidth;    // billboards: the half width and height their boxes are for
    float cardHeight;
    GLuint texture;
    RGB16 own;        // the face's own colour, shown without a source
    RGB16 base;       // the colour last shaded
    RGB16 lastColor;  // curved pieces going on: the colour they went on from
    RGB16 faceColor;  // the shaded colour, which the next curved piece takes
    uint8_t flags;
};

enum : uint8_t {
    FACE_ENTRY_BILLBOARD = 1,
    FACE_ENTRY_CUTOUT = 2,
    FACE_ENTRY_FLOOR = 4,     // flooring, room floors, ceilings, undersides
    FACE_ENTRY_SHADOW = 8,    // casts a shadow
    FACE_ENTRY_CURVED = 16,   // a piece of a curved side
    FACE_ENTRY_GOES_ON = 32,  // its colours went on from the piece before
    FACE_ENTRY_STEP = 64,     // shaded by its floor's height
};

// The entries, brought in step with the scene list first when they are not.
std::vector<FaceEntry>& SceneFaceEntries();
// Where in the entries (as SceneFaceEntries last gave them) the faces of the
// cut-out pass (2) or of the floor pass (3) are, in order: every entry
// without a billboard flagged FACE_ENTRY_CUTOUT or FACE_ENTRY_FLOOR, and
// perhaps some of faces gone.
const std::vector<uint32_t>& PassEntries(int pass);

// Told by the scene list of each face appended, of each face taken out, and
// of the whole list emptied.
void FaceEntryAppended(FaceRecord* face);
void FaceEntryRemoved(FaceRecord* face);
void FaceEntriesCleared();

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
// Set (as at start): paints draw only what changed when they can; clear:
// every paint is drawn whole, as the kept pictures must match.
extern uint8_t gKeepPicture;
// The paints drawn only where something changed.
extern uint32_t gPartPaints;

// One walk of the scene's faces by the paint render: the faces handed in
// (with the normal or the shadow run's drawing, as gShadowPass says) are
// drawn in batches; a change of the passes' state must flush what is
// gathered first.
class FaceBatcher {
public:
    // The current matrices and viewport are the frame's.
    explicit FaceBatcher(const DesignSettings* settings);
    ~FaceBatcher();
    FaceBatcher(const FaceBatcher&) = delete;
    FaceBatcher& operator=(const FaceBatcher&) = delete;

    // DrawFace, or DrawFaceShadow in the shadow run.
    void Face(FaceEntry& entry);
    // DrawBillboard, or DrawBillboardShadow in the shadow run (what is
    // gathered drawn first).
    void Billboard(FaceEntry& entry);
    // In a paint that draws only a part of the view: the entries (their
    // indexes, in order) that can make a pixel of the part in this run, with
    // the first of each pass and the faces new since the kept picture; null
    // in a whole paint, which walks every entry. The faces left out need no
    // visit: what the faces drawn take from them is set by Visit.
    const std::vector<uint32_t>* PartWalk() const { return partWalk_; }
    // Before the entry at `at` in the pass (1 to 3) of a part's walk: a
    // curved piece is given the state the face drawn before it in a whole
    // walk leaves (whose owner it is and the colour it leaves).
    void Visit(uint32_t at, int pass);
    // The walk stopped before the entry at `at` in the pass: the state left
    // is the one the face drawn before it leaves.
    void StoppedAt(uint32_t at, int pass);
    // Whether the entry's face (its shadow in the shadow run) can make a
    // pixel of the part of the view a paint that draws only what changed
    // draws; in a whole paint, every face does.
    bool Reaches(FaceEntry& entry);
    // Draws what is gathered.
    void Flush();
    // Forgets what is gathered (a stopped render).
    void Discard();

private:
    void Gather(const FaceEntry& entry);
    void GatherShadow(const FaceEntry& entry);
    void Shade(FaceEntry& entry, GLuint texture);
    // The colour the last face drawn leaves for a curved piece after it,
    // when that face was left out without being shaded.
    void SettleLastColor();
    // The state the face drawn before entry `at` in the pass leaves.
    void TakeStateBefore(uint32_t at, int pass);
    void TakeStateOf(uint32_t drawn);
    bool Visible(const PixelBox& box) const;

    const DesignSettings* settings_;
    double view_[16];    // projection x model view
    double shadow_[16];  // the same x the shadow matrix
    GLint viewport_[4];
    PixelBox drawn_;  // the part of the view being drawn
    bool shadowRun_;
    bool partial_;                   // only a part of the view is drawn
    FaceEntry* unshaded_ = nullptr;  // the last face drawn, left out unshaded
    // A part's walk: the entries visited, the last entry handed to Face in
    // this run, the state before the walk, and whether it stopped.
    const std::vector<uint32_t>* partWalk_ = nullptr;
    uint32_t lastFaced_;
    ObjectRecord* startOwner_;
    RGB16 startColor_;
    bool stopped_ = false;
    uint32_t lookSerial_;
    uint32_t viewSerial_;
    uint32_t shadowViewSerial_;
    // The run gathered: its texture (0 none) and whether any face joined it
    // (its state is set even when all of its faces were left out).
    GLuint texture_ = 0;
    bool open_ = false;
    std::vector<float>& vertices_;
};
