// The paint render's entry points to what it keeps of the scene's faces and
// of its last picture (face_batches.h): each told to the part that keeps it.
#include "view3d/face_batches.h"

#include "view3d/face_boxes.h"
#include "view3d/face_entries.h"
#include "view3d/kept_picture.h"
#include "view3d/kept_runs.h"
#include "view3d/occluders.h"
#include "view3d/view3d.h"
#include "view3d/view3d_internal.h"

namespace {

using namespace batches;

// What the paint render keeps: the entries of the scene list's faces, the
// views their boxes are for, the runs of their vertices, the faces that hide
// others in a part's paint and the picture kept in the back buffer. It
// follows the scene list, which lives as long as the program.
struct FaceBatches {
    FaceEntries entries;
    PaintViews views;
    KeptRuns runs;
    Occluders occluders;
    KeptPicture picture;

    // The entries brought in step with the scene list.
    std::vector<FaceEntry>& InStep() {
        if (entries.Live() != SceneFaceTotal()) Rebuild();
        // The entries of faces gone are dropped once they are as many as the
        // rest; every chunk is gathered again.
        if (entries.Size() > 1024 && entries.Size() > 2 * size_t(entries.Live())) {
            entries.Compact();
            runs.Reset(entries.Size());
        }
        return entries.All();
    }

    // The entries made again from the scene list.
    void Rebuild() {
        Clear();
        for (FaceRecord* f = gSceneFaces; f; f = f->next) Append(f);
    }

    void Append(FaceRecord* face) {
        const uint32_t at = entries.Append(face, picture.Frames());
        if (at != kNoEntry) runs.Invalidate(at);
    }

    void Remove(FaceRecord* face) {
        const uint32_t at = entries.EntryOf(face);
        if (at == kNoEntry) return;
        picture.NoteGone(entries[at], views);
        runs.Invalidate(at);
        entries.Remove(at);
    }

    void Clear() {
        entries.Clear();
        runs.Clear();
        picture.Forget();
    }

    void Draw(const DesignSettings* s) {
        InStep();
        const bool shadow = gShadowPass != 0;
        if (picture.Painting() && !shadow) picture.NoteBatched();
        if (s) entries.TakeLook(s);
        views.Take(shadow);
        // A whole picture reads every colour the faces take from the design.
        if (!picture.Partial() && !shadow && s)
            entries.ReadColorSources([this](uint32_t at) { runs.Invalidate(at); });
        runs.Cover(entries.Size());
        const PassScene scene{entries,           views,         occluders, s, shadow,
                              picture.Partial(), picture.Part()};
        occluders.Clear();
        if (scene.partial && !shadow) {
            runs.OfferOccluders(scene.part, entries, views, occluders);
            occluders.Choose(entries, views.View());
        }
        if (gFirstFinalPass) gSceneFaceCount = 0;
        if (!runs.DrawPass(scene, 1)) return;
        DrawCutOutsAndFloors([&] { runs.DrawPass(scene, 2); }, [&] { runs.DrawPass(scene, 3); });
        gSceneChanged = 0;
    }
};

FaceBatches gBatches;

}  // namespace

void DrawKeptSceneFaces(const DesignSettings* s) {
    gBatches.Draw(s);
}

std::vector<FaceEntry>& SceneFaceEntries() {
    return gBatches.InStep();
}

void FaceEntryAppended(FaceRecord* face) {
    gBatches.Append(face);
}

void FaceEntryRemoved(FaceRecord* face) {
    gBatches.Remove(face);
}

void FaceEntriesCleared() {
    gBatches.Clear();
}

void NoteFaceColorsChanged() {
    gBatches.entries.NoteColorsChanged();
    ++gFaceColorSerial;
}

void ForgetKeptPicture() {
    gBatches.picture.Forget();
}

void SetKeepsBackBuffer(bool keeps) {
    gBatches.picture.SetKeepsBackBuffer(keeps);
}

void SetSwapHint(PFNGLADDSWAPHINTRECTWINPROC hint) {
    gBatches.picture.SetSwapHint(hint);
}

void HintSwap() {
    gBatches.picture.HintSwap(gBatches.views.Viewport());
}

void NoteTextureLoaded() {
    gBatches.picture.NoteTextureLoaded();
}

uint32_t TextureLoads() {
    return gBatches.picture.TextureLoads();
}

bool BeginPaintRender(const DesignSettings* s) {
    gBatches.InStep();
    return gBatches.picture.Begin(s, gBatches.entries, gBatches.views, gBatches.runs);
}

bool BackdropAsKept(const DesignSettings* s) {
    return gBatches.picture.BackdropAsKept(s);
}

void DrawWholePaint() {
    gBatches.picture.DrawWhole();
}

void EndPaintRender(bool drawn) {
    gBatches.picture.End(drawn, gBatches.entries, gBatches.views);
}
