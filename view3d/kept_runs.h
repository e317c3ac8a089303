// The vertices the paint render keeps of the scene's faces (face_batches.h):
// for each chunk of entries and each pass (and the shadow run's), a stream
// of its faces' vertices in runs of one texture between the billboards, and
// the drawing of a pass from them, whole or in a part of the view.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "view3d/face_entries.h"

struct DesignSettings;

namespace batches {

class Occluders;

// One run of a chunk's stream: vertices of one texture drawn with one call,
// or a billboard drawn in its place in the order.
struct Run {
    uint32_t offset;      // floats into the stream's data: the run's first vertex
    uint32_t vertices;    // the vertices from there
    uint32_t firstIndex;  // into the stream's indices
    uint32_t count;       // indices
    uint32_t firstFace;   // its faces in the stream's list, from and to (not included)
    uint32_t endFace;
    uint32_t lastEntry;  // the entry of its last face (of the billboard)
    uint32_t billboard;  // kNoEntry, or the billboard's entry
    GLuint texture;
    PixelBox box;  // what the faces in it can touch, under the stream's boxes' view
};

// A face of a stream: its entry and its triangles' indices in its run
// (counted from the run's first index), with what its entry says of it
// under the view the stream's boxes are for, kept together so that a part's
// paint reads them in a row.
struct StreamFace {
    uint32_t entry;
    uint32_t first;
    uint32_t count;
    float nearDepth;
    PixelBox box;
};

// The faces of a stream's group.
constexpr uint32_t kGroup = 16;

// What one chunk keeps for one pass (or the shadow run's pass): its faces'
// vertices, in order, and the runs they are drawn in.
struct Stream {
    bool valid = false;
    uint32_t lookSerial = 0;
    std::vector<float> data;
    std::vector<uint32_t> indices;
    std::vector<StreamFace> faces;
    std::vector<Run> runs;
    // What the faces of each group of kGroup in a row (in `faces`) can
    // touch: a part's paint passes over a group none of whose faces reach
    // it without looking at them one by one.
    std::vector<PixelBox> groups;
    // The nearest window depth of each group's faces (-1 when that of one
    // of them is not known).
    std::vector<float> groupNear;
    uint32_t boxSerial = 0;  // the view the faces', groups' and runs' boxes are for
    // Its first face shaded is a curved piece, which may go on from the face
    // drawn before the chunk: the owner and colour it was shaded after.
    bool entered = false;
    bool enterGoesOn = false;
    ObjectRecord* firstOwner = nullptr;
    RGB16 enterColor{};
    uint32_t last = kNoEntry;  // its last face shaded
};

// The streams: the three passes, then the shadow run's three.
constexpr int kStreams = 6;
struct Chunk {
    Stream streams[kStreams];
};

// The boxes of the stream's faces and runs made for the view of now, when
// they are not for it.
void BoxStream(Stream& st, FaceEntries& entries, const PaintViews& views, bool shadow);

// What one drawing of the kept faces draws from: the entries, the views
// their boxes are for, the faces that hide others in a part's paint, the
// design, the run (the shadow run's or not), and in a part's paint the part
// of the view drawn.
struct PassScene {
    FaceEntries& entries;
    const PaintViews& views;
    const Occluders& occluders;
    const DesignSettings* settings;
    bool shadow;
    bool partial;
    PixelBox part;
};

class KeptRuns {
public:
    KeptRuns() = default;
    KeptRuns(const KeptRuns&) = delete;
    KeptRuns& operator=(const KeptRuns&) = delete;

    // The chunk of the entry at `at` gathered again when next drawn.
    void Invalidate(uint32_t at);
    // No chunk kept, or as many as the entries fill, none of them gathered.
    void Clear() { chunks_.clear(); }
    void Reset(size_t entries);
    // As many chunks as the entries fill at least.
    void Cover(size_t entries);

    // The faces of the first pass whose boxes reach the part offered to be
    // its occluders: among those the first pass's kept streams hold (drawn
    // as kept, or gathered again from the same entries) and those of the
    // chunks gathered again in it (where every face that came since the
    // streams were gathered lies: a face that comes or goes marks its
    // chunk).
    void OfferOccluders(const PixelBox& part, FaceEntries& entries, const PaintViews& views,
                        Occluders& occluders);

    // One pass over the chunks' kept runs (gathered again where they must
    // be), drawn in order: every run, or in a part's paint those that reach
    // the part. A held button stops it before the first run and before any
    // run drawn; false then, with the state the face drawn before that run
    // leaves.
    bool DrawPass(const PassScene& scene, int pass);

private:
    void PartOfRun(const PassScene& scene, const Stream& st, const Run& run, bool hides);
    void DrawPart(bool shadow);

    std::vector<Chunk> chunks_;
    // A part's paint draws, of a run, the vertices of the faces that reach
    // the part copied together (partData_) with their triangles' indices
    // into that copy (partIndices_): OpenGL copies the vertices of a run
    // drawn from the program's arrays from its lowest index to its highest,
    // which for a few faces spread over a run would be most of the run.
    std::vector<float> partData_;
    std::vector<uint32_t> partIndices_;
    // The texture of the triangles gathered in partData_, when there are any.
    GLuint partTexture_ = 0;
};

}  // namespace batches
