/*
 * Turns the global scene list into text in two passes over different data. Names first walks the
 * whole document and remembers the address and size of each record it reaches, under a path built
 * from list positions. SceneSignature then walks gSceneFaces and asks that index to translate each
 * stored pointer, so no raw address gets into the output. The index holds plain addresses, so the
 * document must stay unchanged while a signature is being made.
 */
#include "scene_signature.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <utility>

#include "model/objects.h"
#include "view3d/scene.h"

namespace {

struct Span {
    uintptr_t start;
    size_t size;
    std::string name;
};

class Names {
public:
    explicit Names(const DocumentRecord* doc) {
        // A null document skips the loop and leaves the index empty, so every non-null pointer
        // then reads "?".
        int l = 0;
        for (const LayerRecord* layer = doc ? doc->firstLayer : nullptr; layer;
             layer = layer->next, ++l) {
            int i = 0;
            // Positions count from 0: the third object of the first layer is "L0/2", and its
            // second vertex "L0/2/v1".
            for (const ObjectRecord* o = layer->firstObject; o; o = o->next, ++i)
                AddObject(o, 'L' + std::to_string(l) + '/' + std::to_string(i));
        }
        // Field does a binary search, which needs the spans in address order; the walk adds them
        // in document order.
        std::sort(spans_.begin(), spans_.end(),
                  [](const Span& a, const Span& b) { return a.start < b.start; });
    }

    // The record that starts at the address.
    std::string Record(const void* p) const {
        if (!p) return "-";
        auto found = records_.find(uintptr_t(p));
        return found == records_.end() ? "?" : found->second;
    }

    // The record the address lies in, with the offset.
    std::string Field(const void* p) const {
        if (!p) return "-";
        const auto a = uintptr_t(p);
        // Finds the first span starting beyond the address, so the one before it is the only
        // candidate. With spans at 1000 (size 200) and 1400, address 1100 gives offset 100, while
        // 1300 gives 300, past the end, hence "?".
        auto after = std::upper_bound(spans_.begin(), spans_.end(), a,
                                      [](uintptr_t v, const Span& s) { return v < s.start; });
        if (after == spans_.begin()) return "?";
        const Span& s = *(after - 1);
        if (a >= s.start + s.size) return "?";
        return s.name + "+" + std::to_string(a - s.start);
    }

private:
    void Add(const void* p, size_t size, const std::string& name) {
        records_[uintptr_t(p)] = name;
        spans_.push_back({uintptr_t(p), size, name});
    }

    void AddObject(const ObjectRecord* o, const std::string& name) {
        Add(o, sizeof(ObjectRecord), name);
        // The count restarts for each list, so the letter before it keeps a child "/c0" apart from
        // a part "/p0" or an opening's part "/o0".
        int k = 0;
        for (const VertexRecord* v = o->firstVertex; v; v = v->next, ++k)
            Add(v, sizeof(VertexRecord), name + "/v" + std::to_string(k));
        k = 0;
        for (const ObjectRecord* c = o->firstChild; c; c = c->next, ++k)
            AddObject(c, name + "/c" + std::to_string(k));
        k = 0;
        for (const ObjectRecord* part = GetFirstPart(o); part; part = part->next, ++k)
            AddObject(part, name + "/p" + std::to_string(k));
        if (const OpeningInfo* info = GetOpeningInfo(o)) {
            k = 0;
            for (const ObjectRecord* part = info->firstPart; part; part = part->next, ++k)
                AddObject(part, name + "/o" + std::to_string(k));
        }
    }

    std::map<uintptr_t, std::string> records_;
    std::vector<Span> spans_;
};

// A float exactly, as its bits.
std::string F(float v) {
    char buffer[32];
    // Hexadecimal notation loses no digits, so values differing in the last bit, or 0 and -0, give
    // different text.
    std::snprintf(buffer, sizeof buffer, "%a", double(v));
    return buffer;
}

std::string C(RGB16 c) {
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

}  // namespace

std::vector<std::string> SceneSignature(const DocumentRecord* doc) {
    const Names names(doc);
    std::vector<std::string> out;
    const FaceRecord* previous = nullptr;
    for (const FaceRecord* f = gSceneFaces; f; previous = f, f = f->next) {
        std::string s;
        // The first face must have a null back link, as previous starts null.
        if (f->previous != previous) s += "broken ";
        s += "sides " + std::to_string(f->sides) + " kind " + std::to_string(f->faceKind) +
             " object kind " + std::to_string(f->objectKind);
        s += " side " + C(f->sideColor) + " cap " + C(f->capColor);
        // Texture and colour sources point inside records, so they go through Field; the owner and
        // build pointers below must match a record's start exactly.
        s += " cap slot " + std::to_string(f->capTexture) + " " + F(f->capRepeatU) + " " +
             F(f->capRepeatV) + " " + names.Field(f->capTextureSource) + " " +
             names.Field(f->capColorSource);
        s += " side slot " + std::to_string(f->sideTexture) + " " + F(f->sideRepeatU) + " " +
             F(f->sideRepeatV) + " " + names.Field(f->sideTextureSource) + " " +
             names.Field(f->sideColorSource);
        s += " owner " + names.Record(f->faceOwner) + " built " + names.Record(f->builtObject) +
             " part " + names.Record(f->builtPart) + " kind " + std::to_string(f->builtPartKind);
        s += " billboard " + F(f->billboardHalfWidth) + " " + F(f->billboardHeight);
        const FacePolygon* before = nullptr;
        for (const FacePolygon* p = f->polygons; p; before = p, p = p->next) {
            s += p->previous == before ? " |" : " broken|";
            s += " n " + F(p->normalX) + " " + F(p->normalY) + " " + F(p->normalZ);
            for (int32_t i = 0; i < p->pointCount; ++i) {
                const FlatPoint& q = p->points[i];
                s += ' ' + F(q.x) + ' ' + F(q.y) + ' ' + F(q.z) + ' ' + std::to_string(q.flag) +
                     ' ' + F(q.u) + ' ' + F(q.v);
            }
        }
        out.push_back(std::move(s));
    }
    return out;
}
