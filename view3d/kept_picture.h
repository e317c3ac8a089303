// The picture the paint render keeps in the back buffer between paints, the
// part of the view a paint draws when it draws only what changed, and the
// swap hint that copies only that part (face_batches.h).
#pragma once

#include <GL/gl.h>
#include <windows.h>

#include <cstdint>

#include "view3d/face_boxes.h"

struct DesignSettings;

namespace batches {

class FaceEntries;
class KeptRuns;
struct Look;

// What the whole picture shows besides the faces.
struct Backdrop {
    const DesignSettings* settings = nullptr;
    uint32_t skyTexture = 0;
    RGB16 sky{};
    uint16_t groundTexture = 0;
    RGB16 ground{};
    float gradient = 0.0f;
    float lot[4] = {};
    float skyU[4] = {};
    float light[3] = {};
    float shadowAlpha = 0.0f;
    uint8_t shadows = 0;
    uint8_t topography = 0;
    int32_t rows = 0, columns = 0;
    uint64_t grid = 0;
    uint32_t textures = 0;
    bool operator==(const Backdrop&) const = default;
};

class KeptPicture {
public:
    // The pictures begun so far (a face that comes now is in every later one).
    uint32_t Frames() const { return frames_; }
    uint32_t TextureLoads() const { return textureLoads_; }
    void NoteTextureLoaded() { ++textureLoads_; }

    void Forget();
    void SetKeepsBackBuffer(bool keeps);
    void SetSwapHint(PFNGLADDSWAPHINTRECTWINPROC hint);
    void HintSwap(const GLint viewport[4]);
    // The entry's face leaves the scene: what it showed in the kept picture
    // is drawn again.
    void NoteGone(FaceEntry& e, const PaintViews& views);

    // The paint's start (BeginPaintRender): true when it draws only what
    // changed since the kept picture, with the scissor set to that part.
    bool Begin(const DesignSettings* s, FaceEntries& entries, PaintViews& views, KeptRuns& runs);
    bool BackdropAsKept(const DesignSettings* s);
    void DrawWhole();
    void End(bool drawn, FaceEntries& entries, const PaintViews& views);

    // A paint is being drawn; its faces are drawn from the kept runs.
    bool Painting() const { return paintFrame_ != 0; }
    void NoteBatched() { paintBatched_ = true; }
    // The paint draws only the part of the view `Part`.
    bool Partial() const { return partial_; }
    const PixelBox& Part() const { return partialBox_; }

private:
    // The last picture drawn to its end, when it is still in the back buffer.
    struct Kept {
        bool valid = false;
        uint32_t frame = 0;
        uint32_t viewSerial = 0, shadowViewSerial = 0;
        uint32_t lookSerial = 0;
        bool shadows = false;
        Backdrop backdrop;
    };

    // What changed since the kept picture, within the view.
    PixelBox Damage(const DesignSettings* s, FaceEntries& entries, const PaintViews& views,
                    KeptRuns& runs, const Look& look, bool shadows);
    void ForgetGone();

    Kept kept_;
    bool keepsBackBuffer_ = false;
    // The swap hint, and the part of the view the next swap copies (when one
    // is to be hinted: the part the paint drew).
    PFNGLADDSWAPHINTRECTWINPROC swapHint_ = nullptr;
    bool hintPending_ = false;
    PixelBox hintBox_{};
    uint32_t textureLoads_ = 0;
    uint32_t frames_ = 0;
    // The paint being drawn: its picture's number (0: no paint), its
    // backdrop, and the part of the view it draws when it draws only what
    // changed.
    uint32_t paintFrame_ = 0;
    bool paintBatched_ = false;  // the paint's faces were drawn from the kept runs
    Backdrop paintBackdrop_;
    bool partial_ = false;
    PixelBox partialBox_{};
    // What faces gone since the kept picture covered there, and how many of
    // their boxes had to be made for it.
    PixelBox goneBox_ = kNoPixels;
    uint32_t goneBoxesMade_ = 0;
};

}  // namespace batches
