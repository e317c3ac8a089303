// The paint render's entries for the scene's faces and their shaded colours
// (face_entries.h).
#include "view3d/face_entries.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "model/document.h"
#include "model/settings.h"
#include "view3d/view3d.h"
#include "view3d/view3d_internal.h"

// Keeps one entry per scene face in an array whose indices serve as names for the faces elsewhere,
// with a slot tied to each face leading back to its index. Append and Remove keep array, slots and
// pass lists in step; a removed face leaves a hole until Compact closes it. TakeLook must run
// before Shade, which compares against the look taken there and makes a face's colours again only
// when something they came from differs. Shade also registers a watch on the colour source, and
// ReadColorSources later goes through those watches to report the entries whose colours are out of
// date.
uint32_t gFaceColorSerial = 0;

namespace batches {
namespace {

constexpr RGB16 kWhite{65535, 65535, 65535};

FaceEntry NewEntry(FaceRecord* face, uint32_t born) {
    FaceEntry e{};
    e.face = face;
    e.born = born;
    // Zero is a real watch slot, so an entry without a watch has to say so explicitly.
    e.watchSlot = kNoEntry;
    e.owner = face->faceOwner;
    const bool cap = face->faceKind == FACE_CAP;
    // A cap with no colour source of its own falls back to the side's source, though its own
    // colour and texture remain the cap's.
    if (cap && face->capColorSource)
        e.colorSource = face->capColorSource;
    else if (face->sideColorSource)
        e.colorSource = face->sideColorSource;
    e.own = cap ? face->capColor : face->sideColor;
    e.texture = cap ? face->capTexture : face->sideTexture;
    if (face->faceKind == FACE_BILLBOARD) e.flags |= FACE_ENTRY_BILLBOARD;
    if (face->faceKind == FACE_CURVED_SIDE) e.flags |= FACE_ENTRY_CURVED;
    switch (face->objectKind) {
        case OBJ_FLOOR_CUTOUT: e.flags |= FACE_ENTRY_CUTOUT; break;
        case OBJ_FLOORING:
        case OBJ_ROOM_FLOOR:
        case OBJ_CEILING:
        case OBJ_FLOOR_UNDERSIDE: e.flags |= FACE_ENTRY_FLOOR; break;
        default: break;
    }
    if (CastsShadow(face)) e.flags |= FACE_ENTRY_SHADOW;
    if (GradientKind(face) == 42) e.flags |= FACE_ENTRY_STEP;
    return e;
}

void DropColors(FaceEntry& e) {
    std::free(e.colors);
    e.colors = nullptr;
}

// A hash of each layer's floor height, mixed with the record's address so that layers changing
// places also count. Settings other than the current document's give the bare starting value.
uint64_t FloorsSignature(const DesignSettings* s) {
    uint64_t h = 1469598103934665603ull;
    if (!gCurrentDocument || gCurrentDocument->settings != s) return h;
    for (const LayerRecord* l = gCurrentDocument->firstLayer; l; l = l->next) {
        uint32_t bits;
        std::memcpy(&bits, &l->floorHeight, sizeof(bits));
        h = (h ^ bits ^ (uint64_t(uintptr_t(l)) << 20)) * 1099511628211ull;
    }
    return h;
}

// The colour the entry's face takes now.
RGB16 BaseNow(const FaceEntry& e, const Look& look) {
    // Texture or wire frame comes first: a textured face stays white even when its colour source
    // changes.
    return e.texture || look.wireFrame ? kWhite : e.colorSource ? *e.colorSource : e.own;
}

}  // namespace

Look CurrentLook(const DesignSettings* s) {
    Look l;
    l.wireFrame = Get(s, DS_RENDER_STYLE) == 1;
    l.gradient = Get(s, DS_LIGHT_INTENSITY);
    l.brightness = gLightBrightness;
    std::memcpy(l.light, gLightCosines, sizeof(l.light));
    l.planScale = GetPlanScale(s);
    l.floors = FloorsSignature(s);
    return l;
}

// Indices must be filed in rising order, as Append and Compact do, because DrawnBefore searches
// the pass lists by halving.
void FaceEntries::File(uint32_t at) {
    const uint8_t flags = entries_[at].flags;
    if (flags & FACE_ENTRY_BILLBOARD) {
        billboards_.push_back(at);
    } else {
        if (flags & FACE_ENTRY_CUTOUT) passEntries_[0].push_back(at);
        if (flags & FACE_ENTRY_FLOOR) passEntries_[1].push_back(at);
    }
    if (flags & FACE_ENTRY_CURVED) curved_.push_back(at);
}

void FaceEntries::ClearLists() {
    passEntries_[0].clear();
    passEntries_[1].clear();
    billboards_.clear();
    curved_.clear();
}

void FaceEntries::Watch(uint32_t at) {
    FaceEntry& e = entries_[at];
    if (e.watchSlot != kNoEntry || !e.colorSource || e.texture || (e.flags & FACE_ENTRY_BILLBOARD))
        return;
    e.watchSlot = uint32_t(watches_.size());
    watches_.push_back({e.colorSource, *e.colorSource, at});
}

void FaceEntries::Unwatch(FaceEntry& e) {
    const uint32_t slot = e.watchSlot;
    if (slot == kNoEntry) return;
    e.watchSlot = kNoEntry;
    // The last watch fills the gap and its entry is told the new slot: with five watches, dropping
    // slot 1 moves slot 4 there. When the last one itself goes, nothing moves.
    if (slot + 1 != watches_.size()) {
        watches_[slot] = watches_.back();
        entries_[watches_[slot].entry].watchSlot = slot;
    }
    watches_.pop_back();
}

uint32_t FaceEntries::Append(FaceRecord* face, uint32_t born) {
    uint32_t* slot = FaceEntrySlot(face);
    // A face already entered is left alone, and the caller learns that no entry was added.
    if (*slot != kNoEntry) return kNoEntry;
    const uint32_t at = uint32_t(entries_.size());
    *slot = at;
    entries_.push_back(NewEntry(face, born));
    File(at);
    fresh_.push_back(at);
    ++live_;
    return at;
}

uint32_t FaceEntries::EntryOf(FaceRecord* face) {
    const uint32_t at = *FaceEntrySlot(face);
    return at != kNoEntry && at < entries_.size() && entries_[at].face == face ? at : kNoEntry;
}

void FaceEntries::Remove(uint32_t at) {
    FaceEntry& e = entries_[at];
    Unwatch(e);
    DropColors(e);
    *FaceEntrySlot(e.face) = kNoEntry;
    // The entry stays as a hole so that later indices hold; the pass lists and the fresh list
    // still name it, so their readers must test for a null face.
    e.face = nullptr;
    --live_;
}

void FaceEntries::Clear() {
    for (FaceEntry& e : entries_) {
        if (e.face) *FaceEntrySlot(e.face) = kNoEntry;
        DropColors(e);
    }
    entries_.clear();
    ClearLists();
    fresh_.clear();
    watches_.clear();
    live_ = 0;
}

void FaceEntries::Compact() {
    // Old index to new: entries A, hole, C give 0, none, 1. Colours and watch slots move along
    // with the entries, while watches and fresh indices are translated through this table.
    std::vector<uint32_t> moved(entries_.size(), kNoEntry);
    size_t to = 0;
    for (size_t from = 0; from < entries_.size(); ++from) {
        FaceEntry& e = entries_[from];
        if (!e.face) continue;
        *FaceEntrySlot(e.face) = uint32_t(to);
        moved[from] = uint32_t(to);
        entries_[to++] = e;
    }
    entries_.resize(to);
    ClearLists();
    for (uint32_t at = 0; at < entries_.size(); ++at) File(at);
    // No watch can point at a hole, since Remove unwatches first.
    for (ColorWatch& w : watches_) w.entry = moved[w.entry];
    size_t fresh = 0;
    for (uint32_t at : fresh_)
        if (moved[at] != kNoEntry) fresh_[fresh++] = moved[at];
    fresh_.resize(fresh);
}

void FaceEntries::KeepFreshFrom(uint32_t frame) {
    size_t fresh = 0;
    for (uint32_t at : fresh_)
        if (entries_[at].face && entries_[at].born >= frame) fresh_[fresh++] = at;
    fresh_.resize(fresh);
}

// The entry drawn last before this place, going back into earlier passes when its own has none.
// From the first floor in pass 3 it tries the last cut-out of pass 2, then the last face of pass
// 1, then gives kNoEntry.
uint32_t FaceEntries::DrawnBefore(uint32_t at, int pass) const {
    if (pass == 1) {
        for (uint32_t j = std::min<size_t>(at, entries_.size()); j-- > 0;)
            if (entries_[j].face && DrawnInPass(entries_[j], 1)) return j;
        return kNoEntry;
    }
    const std::vector<uint32_t>& list = passEntries_[pass - 2];
    for (auto it = std::lower_bound(list.begin(), list.end(), at); it != list.begin();) {
        --it;
        if (entries_[*it].face && DrawnInPass(entries_[*it], pass)) return *it;
    }
    return LastDrawnIn(pass - 1);
}

uint32_t FaceEntries::LastDrawnIn(int pass) const {
    // The largest index lies past every entry, so the search starts from the end of the pass.
    return DrawnBefore(UINT32_MAX, pass);
}

void FaceEntries::TakeLook(const DesignSettings* s) {
    const Look look = CurrentLook(s);
    if (!lookSerial_ || !(look == look_)) {
        look_ = look;
        ++lookSerial_;
    }
}

RGB16 FaceEntries::FaceColorNow(const FaceEntry& e, const DesignSettings* s,
                                const Look& look) const {
    // The stored colour counts only while both look and base still match; otherwise it is worked
    // out without touching the entry.
    if (e.colors && e.lookSerial == lookSerial_ && e.base == BaseNow(e, look)) return e.faceColor;
    return ShadedFaceColor(e.face, s, e.texture);
}

// What the colours are made again after: the face's colour, the look, the
// colour a curved piece goes on from (gLastFaceOwner and gLastFaceColor say
// what the face drawn before it leaves), a step side panel's floor.
void FaceEntries::Shade(FaceEntry& e, GLuint texture, const DesignSettings* s) {
    const FaceRecord* face = e.face;
    // This depends on the face drawn just before, so faces must be shaded in drawing order.
    const bool goesOn = (e.flags & FACE_ENTRY_CURVED) && gLastFaceOwner == e.owner;
    const RGB16 base = BaseNow(e, look_);
    const float floorHeight = (e.flags & FACE_ENTRY_STEP) ? PartFloorHeight(face, s) : 0.0f;
    const bool same = e.colors && e.lookSerial == lookSerial_ && e.base == base &&
                      goesOn == ((e.flags & FACE_ENTRY_GOES_ON) != 0) &&
                      (!goesOn || e.lastColor == gLastFaceColor) && e.floorHeight == floorHeight;
    if (same) return;
    DropColors(e);
    const size_t n = CountFacePoints(face);
    // At least one byte is asked for, so null means only that memory ran out; the next call then
    // tries again.
    e.colors = static_cast<uint8_t*>(std::malloc(n ? n * 3 : 1));
    if (!e.colors) {
        Unwatch(e);
        return;
    }
    // The index comes from the entry's address, so it must be an element of the array itself, not
    // a copy.
    Watch(uint32_t(&e - entries_.data()));
    e.faceColor = ShadeFacePoints(face, s, texture, goesOn, gLastFaceColor, e.colors);
    e.lookSerial = lookSerial_;
    e.base = base;
    e.flags = uint8_t(goesOn ? e.flags | FACE_ENTRY_GOES_ON : e.flags & ~FACE_ENTRY_GOES_ON);
    e.lastColor = goesOn ? gLastFaceColor : RGB16{};
    e.floorHeight = floorHeight;
}

void FaceEntries::ReadColorSources(const std::function<void(uint32_t at)>& changed) {
    colorsNoted_ = false;
    for (size_t i = 0; i < watches_.size(); ++i) {
        // The colours lie all over the design's records: read ahead.
        if (i + 16 < watches_.size()) __builtin_prefetch(watches_[i + 16].at);
        ColorWatch& w = watches_[i];
        if (*w.at == w.last) continue;
        w.last = *w.at;
        FaceEntry& e = entries_[w.entry];
        ++gFaceColorSerial;
        // Shade may already have taken the new colour, or wire frame may hide it; the kept
        // vertices then need no new gathering, though the serial has still moved on.
        if (!e.colors || e.base == BaseNow(e, look_)) continue;
        changed(w.entry);
    }
}

}  // namespace batches
