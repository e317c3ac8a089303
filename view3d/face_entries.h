// The paint render's entries for the scene's faces (face_batches.h): one a
// face, in the scene list's order, with the lists of those a pass or a
// paint looks at, the colour sources watched for changes, and the look
// their colours were shaded under.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "view3d/face_boxes.h"

struct DesignSettings;

namespace batches {

constexpr uint32_t kNoEntry = UINT32_MAX;
// The entries of one chunk (the kept runs are gathered chunk by chunk).
constexpr uint32_t kChunk = 256;

// The chunks that hold the entries.
inline size_t ChunksFor(size_t entries) {
    return (entries + kChunk - 1) / kChunk;
}

// What every face's colours come from besides the face: when any of it
// changes, every face is shaded again.
struct Look {
    bool wireFrame = false;
    float gradient = 0.0f;
    float brightness = 0.0f;
    float light[3] = {};
    // What the floor heights of step side panels come from: the plan scale
    // and the floors' heights.
    double planScale = 0.0;
    uint64_t floors = 0;
    bool operator==(const Look&) const = default;
};

// The look of the design's settings now.
Look CurrentLook(const DesignSettings* s);

// Whether the pass (1: faces but floors and cut-outs, 2: cut-outs, 3:
// floors where no cut-out lies) draws the entry's face.
inline bool DrawnInPass(const FaceEntry& e, int pass) {
    if (e.flags & FACE_ENTRY_BILLBOARD) return false;
    const bool cutout = e.flags & FACE_ENTRY_CUTOUT, floor = e.flags & FACE_ENTRY_FLOOR;
    return pass == 1 ? !cutout && !floor : pass == 2 ? cutout : floor && !cutout;
}

inline int PassOf(const FaceEntry& e) {
    return (e.flags & FACE_ENTRY_CUTOUT) ? 2 : (e.flags & FACE_ENTRY_FLOOR) ? 3 : 1;
}

class FaceEntries {
public:
    FaceEntries() = default;
    FaceEntries(const FaceEntries&) = delete;
    FaceEntries& operator=(const FaceEntries&) = delete;

    std::vector<FaceEntry>& All() { return entries_; }
    FaceEntry& operator[](uint32_t at) { return entries_[at]; }
    size_t Size() const { return entries_.size(); }
    // The entries that hold a face.
    uint32_t Live() const { return live_; }

    // The face's entry appended (born: the pictures begun before it came):
    // its index, or kNoEntry when the face has one already.
    uint32_t Append(FaceRecord* face, uint32_t born);
    // The index of the face's entry, or kNoEntry when it has none.
    uint32_t EntryOf(FaceRecord* face);
    // The entry at `at` (EntryOf's) left empty: its face has left the scene.
    void Remove(uint32_t at);
    void Clear();
    // The entries of faces gone dropped; the others keep their order.
    void Compact();

    // The entries of billboards and of curved pieces, in the entries'
    // order; some may be of faces gone.
    const std::vector<uint32_t>& Billboards() const { return billboards_; }
    const std::vector<uint32_t>& Curved() const { return curved_; }
    // The entries that came since the last picture drawn to its end began
    // (some perhaps of faces gone): a part's paint draws where they are.
    const std::vector<uint32_t>& Fresh() const { return fresh_; }
    // Of those, the entries kept that hold a face born in the picture
    // `frame` or later.
    void KeepFreshFrom(uint32_t frame);

    // The entry whose face the passes draw just before the entry at `at` in
    // the pass (whether that one is drawn there or not), in a whole walk:
    // kNoEntry when none is, before the first face drawn.
    uint32_t DrawnBefore(uint32_t at, int pass) const;

    // The look taken from the settings: its serial changes when it does.
    void TakeLook(const DesignSettings* s);
    const Look& TheLook() const { return look_; }
    uint32_t LookSerial() const { return lookSerial_; }
    // The colours DrawFace gives the entry's face, made again when anything
    // they come from changed since they were last made.
    void Shade(FaceEntry& e, GLuint texture, const DesignSettings* s);
    // The colour the entry's face leaves for a curved piece after it: as
    // last shaded when nothing it comes from changed since.
    RGB16 FaceColorNow(const FaceEntry& e, const DesignSettings* s, const Look& look) const;

    // Told that a colour the faces take from the design changed.
    void NoteColorsChanged() { colorsNoted_ = true; }
    bool ColorsNoted() const { return colorsNoted_; }
    // The watched colours read: `changed` is told of each entry whose
    // face's shaded colours must be made again.
    void ReadColorSources(const std::function<void(uint32_t at)>& changed);

private:
    // The faces shaded with a colour they take from the design
    // (untextured, no billboards): where that colour is and the value it
    // had when last looked at. Every whole picture reads them, and a part's
    // paint when told that such a colour changed; faces never shaded
    // showed nothing, and textured ones show white whatever it is.
    struct ColorWatch {
        const RGB16* at;
        RGB16 last;
        uint32_t entry;
    };

    void File(uint32_t at);
    void ClearLists();
    void Watch(uint32_t at);
    void Unwatch(FaceEntry& e);
    // The last entry whose face the passes up to this one draw.
    uint32_t LastDrawnIn(int pass) const;

    std::vector<FaceEntry> entries_;
    uint32_t live_ = 0;
    // The entries (no billboards) of the cut-out pass and of the floor
    // pass, in the entries' order; some may be of faces gone.
    std::vector<uint32_t> passEntries_[2];
    std::vector<uint32_t> billboards_, curved_;
    std::vector<uint32_t> fresh_;
    std::vector<ColorWatch> watches_;
    bool colorsNoted_ = false;
    Look look_;
    uint32_t lookSerial_ = 0;
};

}  // namespace batches
