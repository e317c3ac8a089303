// The picture kept between paints, what a paint after a change draws of it,
// and the swap hint (kept_picture.h).
#include "view3d/kept_picture.h"

#include <cstring>

#include "model/settings.h"
#include "view3d/face_entries.h"
#include "view3d/kept_runs.h"
#include "view3d/view3d.h"
#include "view3d/view3d_internal.h"

uint8_t gKeepPicture = 1;
uint32_t gPartPaints = 0;

namespace batches {
namespace {

// The boxes of faces gone made for the damage before the next paint is
// drawn whole instead.
constexpr uint32_t kGoneBoxesMade = 4096;

uint64_t HashGrid() {
    uint64_t h = 1469598103934665603ull;
    if (!gTerrainGrid) return h;
    const size_t n = size_t(gTerrainRows + 1) * size_t(gTerrainColumns + 1);
    for (size_t i = 0; i < n; ++i) {
        uint32_t bits;
        std::memcpy(&bits, &gTerrainGrid[i], sizeof(bits));
        h = (h ^ bits) * 1099511628211ull;
    }
    return h;
}

Backdrop CurrentBackdrop(const DesignSettings* s, uint32_t textureLoads) {
    Backdrop b;
    b.settings = s;
    b.skyTexture = Get(s, DS_SKY_TEXTURE);
    b.sky = Get(s, DS_SKY_COLOR);
    b.groundTexture = Get(s, DS_GROUND_TEXTURE);
    b.ground = Get(s, DS_GROUND_COLOR);
    b.gradient = Get(s, DS_LIGHT_INTENSITY);
    GetLotRect(s, b.lot);
    std::memcpy(b.skyU, gSkyTexU, sizeof(b.skyU));
    b.light[0] = Get(s, DS_LIGHT_X);
    b.light[1] = Get(s, DS_LIGHT_ELEVATION);
    b.light[2] = Get(s, DS_LIGHT_DEPTH);
    b.shadowAlpha = Get(s, DS_SHADOW_VALUE);
    b.shadows = Get(s, DS_SHADOWS);
    b.topography = gHasTopography;
    if (gHasTopography) {
        b.rows = gTerrainRows;
        b.columns = gTerrainColumns;
        b.grid = HashGrid();
    }
    b.textures = textureLoads;
    return b;
}

// The window rectangle of a box of the view (none of it when it is empty),
// as the scissor and the swap hint take it.
struct WindowRect {
    GLint x, y;
    GLsizei width, height;
};

WindowRect InWindow(const PixelBox& b, const GLint viewport[4]) {
    if (IsEmpty(b)) return {viewport[0], viewport[1], 0, 0};
    return {viewport[0] + b.x0, viewport[1] + b.y0, b.x1 - b.x0 + 1, b.y1 - b.y0 + 1};
}

}  // namespace

void KeptPicture::ForgetGone() {
    goneBox_ = kNoPixels;
    goneBoxesMade_ = 0;
}

void KeptPicture::Forget() {
    kept_.valid = false;
    hintPending_ = false;
    ForgetGone();
}

void KeptPicture::SetKeepsBackBuffer(bool keeps) {
    keepsBackBuffer_ = keeps;
    Forget();
}

void KeptPicture::SetSwapHint(PFNGLADDSWAPHINTRECTWINPROC hint) {
    swapHint_ = hint;
    hintPending_ = false;
}

void KeptPicture::HintSwap(const GLint viewport[4]) {
    if (hintPending_ && swapHint_) {
        const WindowRect r = InWindow(hintBox_, viewport);
        swapHint_(r.x, r.y, r.width, r.height);
    }
    hintPending_ = false;
}

// (The matrices of the kept picture's view are those its boxes are made
// under. A box not made yet is made only for the first few faces that go:
// once many have gone, the next paint is drawn whole.)
void KeptPicture::NoteGone(FaceEntry& e, const PaintViews& views) {
    if (!kept_.valid || e.born >= kept_.frame || CoversViewport(goneBox_, views.Viewport())) return;
    const GLint* vp = views.Viewport();
    const bool billboard = e.flags & FACE_ENTRY_BILLBOARD;
    auto boxOf = [&](bool shadow) {
        const uint32_t serial = views.Serial(shadow);
        const uint32_t kept = shadow ? kept_.shadowViewSerial : kept_.viewSerial;
        const uint32_t made = shadow ? e.shadowViewSerial : e.viewSerial;
        if (serial != kept || (billboard && made != kept)) return kAnywhere;
        if (made != kept && ++goneBoxesMade_ > kGoneBoxesMade) return kAnywhere;
        return views.BoxOf(e, shadow);
    };
    AddBox(goneBox_, boxOf(false), vp);
    if (kept_.shadows && (e.flags & (FACE_ENTRY_SHADOW | FACE_ENTRY_BILLBOARD)))
        AddBox(goneBox_, boxOf(true), vp);
}

PixelBox KeptPicture::Damage(const DesignSettings* s, FaceEntries& entries, const PaintViews& views,
                             KeptRuns& runs, const Look& look, bool shadows) {
    const GLint* vp = views.Viewport();
    PixelBox damage = goneBox_;
    auto damaged = [&](FaceEntry& e) {
        AddBox(damage, views.BoxOf(e, false), vp);
        if (shadows && (e.flags & (FACE_ENTRY_SHADOW | FACE_ENTRY_BILLBOARD)))
            AddBox(damage, views.BoxOf(e, true), vp);
    };
    const uint32_t kept = kept_.frame;
    // Faces that came since the kept picture.
    for (uint32_t at : entries.Fresh()) {
        FaceEntry& e = entries[at];
        if (e.face && e.born >= kept) damaged(e);
    }
    // A card whose size changed (the plants grown) moves off what it
    // covered.
    for (uint32_t at : entries.Billboards()) {
        FaceEntry& e = entries[at];
        if (!e.face || e.born >= kept ||
            (e.cardWidth == e.face->billboardHalfWidth && e.cardHeight == e.face->billboardHeight))
            continue;
        AddBox(damage, e.box, vp);
        if (shadows) AddBox(damage, e.shadowBox, vp);
        e.viewSerial = e.shadowViewSerial = 0;
        damaged(e);
    }
    // Faces whose colour source was told changed (their chunks are
    // gathered again).
    if (entries.ColorsNoted())
        entries.ReadColorSources([&](uint32_t at) {
            runs.Invalidate(at);
            if (entries[at].born < kept) damaged(entries[at]);
        });
    // A curved piece takes the colour of the face drawn before it when the
    // two have one owner: that may have changed with faces gone or changed.
    for (uint32_t at : entries.Curved()) {
        FaceEntry& e = entries[at];
        if (!e.face || !e.colors) continue;
        const uint32_t before = entries.DrawnBefore(at, PassOf(e));
        const FaceEntry* last = before == kNoEntry ? nullptr : &entries[before];
        const bool goesOn = (last ? last->owner : gLastFaceOwner) == e.owner;
        if (goesOn != ((e.flags & FACE_ENTRY_GOES_ON) != 0) ||
            (goesOn &&
             !((last ? entries.FaceColorNow(*last, s, look) : gLastFaceColor) == e.lastColor)))
            AddBox(damage, views.BoxOf(e, false), vp);
    }
    return damage;
}

bool KeptPicture::Begin(const DesignSettings* s, FaceEntries& entries, PaintViews& views,
                        KeptRuns& runs) {
    paintFrame_ = ++frames_;
    paintBatched_ = false;
    hintPending_ = false;
    partial_ = false;
    const bool shadows = Get(s, DS_SHADOWS) != 0;
    if (!gKeepPicture || !keepsBackBuffer_ || !kept_.valid || kept_.shadows != shadows) {
        Forget();
        return false;
    }
    LoadPaintView(s);
    views.Take(shadows);
    const Look look = CurrentLook(s);
    if (views.Serial(false) != kept_.viewSerial ||
        (shadows && views.Serial(true) != kept_.shadowViewSerial) || !(look == entries.TheLook()) ||
        entries.LookSerial() != kept_.lookSerial) {
        Forget();
        return false;
    }
    const GLint* vp = views.Viewport();
    const PixelBox damage = Damage(s, entries, views, runs, look, shadows);
    if (damage.x0 <= 0 && damage.y0 <= 0 && damage.x1 >= vp[2] - 1 && damage.y1 >= vp[3] - 1) {
        Forget();
        return false;
    }
    // The part of the view drawn (boxes are added within the view).
    const PixelBox drawn = IsEmpty(damage) ? kNoPixels : damage;
    partial_ = true;
    partialBox_ = drawn;
    glEnable(GL_SCISSOR_TEST);
    const WindowRect r = InWindow(drawn, vp);
    glScissor(r.x, r.y, r.width, r.height);
    return true;
}

bool KeptPicture::BackdropAsKept(const DesignSettings* s) {
    paintBackdrop_ = CurrentBackdrop(s, textureLoads_);
    return kept_.valid && paintBackdrop_ == kept_.backdrop;
}

void KeptPicture::DrawWhole() {
    partial_ = false;
    glDisable(GL_SCISSOR_TEST);
}

void KeptPicture::End(bool drawn, FaceEntries& entries, const PaintViews& views) {
    const bool partial = partial_;
    if (partial) glDisable(GL_SCISSOR_TEST);
    partial_ = false;
    const uint32_t frame = paintFrame_;
    paintFrame_ = 0;
    // The faces that came before this paint are in its picture.
    if (drawn && paintBatched_) entries.KeepFreshFrom(frame);
    if (!drawn || !keepsBackBuffer_ || !gKeepPicture || !paintBatched_) {
        Forget();
        return;
    }
    kept_.valid = true;
    kept_.frame = frame;
    kept_.viewSerial = views.Serial(false);
    kept_.shadowViewSerial = views.Serial(true);
    kept_.lookSerial = entries.LookSerial();
    kept_.shadows = paintBackdrop_.shadows != 0;
    kept_.backdrop = paintBackdrop_;
    ForgetGone();
    if (partial) {
        ++gPartPaints;
        hintPending_ = true;
        hintBox_ = partialBox_;
    }
}

}  // namespace batches
