// Comparing two designs field by field (what a design file keeps), and a
// small independent walker over the records of a version-10351 file.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "model/model.h"

// Checks that two design trees hold equal values, and finds record boundaries in the raw bytes of
// a saved file. A comparison runs from layers down the object chains and into children, then to
// vertices and fonts, and lengthens a place text on the way so that a failure tells where it
// arose. The first argument is the reference; the second is the copy, whose back pointers are
// checked as well. The file walker uses none of the comparison code: it reads tags, steps over
// fixed record sizes and collects tags and offsets.
inline void ExpectSameVertex(const VertexRecord* a, const VertexRecord* b, const std::string& at) {
    EXPECT_EQ(a->kind, b->kind) << at;
    EXPECT_EQ(a->selected, b->selected) << at;
    EXPECT_EQ(a->selectable, b->selectable) << at;
    EXPECT_EQ(a->locked, b->locked) << at;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a->inTangent[i], b->inTangent[i]) << at;
        EXPECT_EQ(a->position[i], b->position[i]) << at;
        EXPECT_EQ(a->outTangent[i], b->outTangent[i]) << at;
        EXPECT_EQ(a->crossTangent[i], b->crossTangent[i]) << at;
    }
    EXPECT_EQ(a->frontTextureId, b->frontTextureId) << at;
    EXPECT_EQ(a->backTextureId, b->backTextureId) << at;
    EXPECT_EQ(a->planarU, b->planarU) << at;
    EXPECT_EQ(a->planarV, b->planarV) << at;
    EXPECT_EQ(a->rowDistance, b->rowDistance) << at;
    EXPECT_EQ(a->rowLength, b->rowLength) << at;
    EXPECT_EQ(a->frontColor, b->frontColor) << at;
    EXPECT_EQ(a->backColor, b->backColor) << at;
    EXPECT_EQ(a->sideFlags, b->sideFlags) << at;
    EXPECT_EQ(a->reserved[0], b->reserved[0]) << at;
    EXPECT_EQ(a->reserved[1], b->reserved[1]) << at;
    EXPECT_EQ(a->railHeight, b->railHeight) << at;
    EXPECT_EQ(a->stepValues[0], b->stepValues[0]) << at;
    EXPECT_EQ(a->stepValues[1], b->stepValues[1]) << at;
}

// Covers the record's own fields and its vertex chain but not children or kind data, so a
// dimension's label can go through it too. Both pointers must be non-null; the callers check that
// first. Floats have to match exactly: there is no tolerance, and a NaN fails even against a NaN.
inline void ExpectSameHeader(const ObjectRecord* a, const ObjectRecord* b, const std::string& at) {
    EXPECT_EQ(a->kind, b->kind) << at;
    EXPECT_EQ(a->closed, b->closed) << at;
    EXPECT_EQ(a->secondFlag, b->secondFlag) << at;
    EXPECT_EQ(a->color1, b->color1) << at;
    EXPECT_EQ(a->wallFlags, b->wallFlags) << at;
    EXPECT_EQ(a->reserved[0], b->reserved[0]) << at;
    EXPECT_EQ(a->reserved[1], b->reserved[1]) << at;
    EXPECT_EQ(a->color3, b->color3) << at;
    EXPECT_EQ(a->size, b->size) << at;
    EXPECT_EQ(a->lineStyle, b->lineStyle) << at;
    EXPECT_EQ(a->variant, b->variant) << at;
    EXPECT_EQ(a->rowCount, b->rowCount) << at;
    EXPECT_EQ(a->vertexCount, b->vertexCount) << at;
    EXPECT_EQ(a->caps, b->caps) << at;
    EXPECT_EQ(a->facing, b->facing) << at;
    EXPECT_EQ(a->textureId, b->textureId) << at;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(a->textureFrame[i], b->textureFrame[i]) << at;
    EXPECT_EQ(a->texturePlane, b->texturePlane) << at;
    EXPECT_EQ(a->age, b->age) << at;
    EXPECT_EQ(a->style, b->style) << at;
    EXPECT_EQ(a->texture2Id, b->texture2Id) << at;
    EXPECT_EQ(a->texture3Id, b->texture3Id) << at;
    EXPECT_EQ(a->texture2Color, b->texture2Color) << at;
    EXPECT_EQ(a->texture3Color, b->texture3Color) << at;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a->params[i], b->params[i]) << at;
    EXPECT_EQ(a->paramFlags[0], b->paramFlags[0]) << at;
    EXPECT_EQ(a->paramFlags[1], b->paramFlags[1]) << at;
    const VertexRecord* va = a->firstVertex;
    const VertexRecord* vb = b->firstVertex;
    int k = 0;
    // The loop ends with the shorter chain, so the vertices both sides have are still compared;
    // the check after it then reports the leftover ones, even where the two vertexCount fields
    // agree.
    for (; va && vb; va = va->next, vb = vb->next, ++k) {
        ExpectSameVertex(va, vb, at + " vertex " + std::to_string(k));
    }
    EXPECT_TRUE(!va && !vb) << at << ": vertex chains differ in length";
}

// Fields left out here, such as lfWidth and lfUnderline, may differ without a failure. The face
// name is compared as a string, so bytes after its terminating zero do not count.
inline void ExpectSameFont(const LOGFONTA& a, const LOGFONTA& b, const std::string& at) {
    EXPECT_EQ(a.lfHeight, b.lfHeight) << at;
    EXPECT_EQ(a.lfWeight, b.lfWeight) << at;
    EXPECT_EQ(a.lfItalic, b.lfItalic) << at;
    EXPECT_EQ(a.lfCharSet, b.lfCharSet) << at;
    EXPECT_EQ(a.lfPitchAndFamily, b.lfPitchAndFamily) << at;
    EXPECT_STREQ(a.lfFaceName, b.lfFaceName) << at;
}

// A fatal check leaves this call only: the caller goes on with the next sibling. The kind data of
// the reference decides which block below runs, so pass the design to be reproduced as a.
inline void ExpectSameObject(const ObjectRecord* a, const ObjectRecord* b, const std::string& at) {
    ASSERT_TRUE(a && b) << at;
    ExpectSameHeader(a, b, at);
    if (const OpeningInfo* ia = GetOpeningInfo(a)) {
        const OpeningInfo* ib = GetOpeningInfo(b);
        ASSERT_NE(ib, nullptr) << at;
        EXPECT_EQ(ia->kind, ib->kind) << at;
        EXPECT_EQ(ia->style, ib->style) << at;
        // The two designs own separate vertices, so host pointers cannot be compared directly;
        // their positions in each parent's chain must agree.
        EXPECT_EQ(GetVertexIndex(a->parent, ia->hostA), GetVertexIndex(b->parent, ib->hostA)) << at;
        EXPECT_EQ(GetVertexIndex(a->parent, ia->hostB), GetVertexIndex(b->parent, ib->hostB)) << at;
        EXPECT_EQ(ia->centerFromA, ib->centerFromA) << at;
        EXPECT_EQ(ia->centerToB, ib->centerToB) << at;
        EXPECT_EQ(ia->width, ib->width) << at;
        EXPECT_EQ(ia->height, ib->height) << at;
        EXPECT_EQ(ia->elevation, ib->elevation) << at;
        EXPECT_EQ(ia->hingeAtFirst, ib->hingeAtFirst) << at;
        EXPECT_EQ(ia->swingAngle, ib->swingAngle) << at;
        EXPECT_EQ(ia->swingSide, ib->swingSide) << at;
        EXPECT_EQ(ia->count1, ib->count1) << at;
        EXPECT_EQ(ia->count2, ib->count2) << at;
        EXPECT_EQ(ia->trimWidth, ib->trimWidth) << at;
    }
    if (const DimensionLink* la = GetDimensionLink(a)) {
        const DimensionLink* lb = GetDimensionLink(b);
        ASSERT_NE(lb, nullptr) << at;
        EXPECT_EQ(la->attributes, lb->attributes) << at;
        EXPECT_EQ(la->value1, lb->value1) << at;
        EXPECT_EQ(la->value2, lb->value2) << at;
        // Compares presence only, null against non-null, since the labels are different records in
        // the two designs.
        EXPECT_EQ(!la->label, !lb->label) << at;
        if (la->label && lb->label) {
            ExpectSameHeader(la->label, lb->label, at + " label");
            const DimensionLabelLink* ka = GetDimensionLabelLink(la->label);
            const DimensionLabelLink* kb = GetDimensionLabelLink(lb->label);
            ASSERT_TRUE(ka && kb) << at;
            EXPECT_EQ(ka->value0, kb->value0) << at;
            EXPECT_EQ(ka->value1, kb->value1) << at;
            EXPECT_EQ(ka->value2, kb->value2) << at;
            ExpectSameFont(ka->font, kb->font, at + " label font");
            EXPECT_EQ(kb->dimension, b) << at;
        }
    }
    if (HWND ea = GetTextEditWindow(a)) {
        HWND eb = GetTextEditWindow(b);
        ASSERT_NE(eb, nullptr) << at;
        char ta[256] = {}, tb[256] = {};
        GetWindowTextA(ea, ta, sizeof ta);
        GetWindowTextA(eb, tb, sizeof tb);
        EXPECT_STREQ(ta, tb) << at;
        // In an edit control the low two style bits hold the alignment: 0 left, 1 centred, 2
        // right. Other style bits may differ.
        EXPECT_EQ(GetWindowLongA(ea, GWL_STYLE) & 3, GetWindowLongA(eb, GWL_STYLE) & 3) << at;
    }
    const ObjectRecord* ca = a->firstChild;
    const ObjectRecord* cb = b->firstChild;
    int k = 0;
    for (; ca && cb; ca = ca->next, cb = cb->next, ++k) {
        ExpectSameObject(ca, cb, at + " child " + std::to_string(k));
        EXPECT_EQ(cb->parent, b) << at;
    }
    EXPECT_TRUE(!ca && !cb) << at << ": child chains differ in length";
}

inline void ExpectSameDesign(const DocumentRecord* a, const DocumentRecord* b) {
    const LayerRecord* la = a->firstLayer;
    const LayerRecord* lb = b->firstLayer;
    for (; la && lb; la = la->next, lb = lb->next) {
        const std::string at = la->name;
        EXPECT_STREQ(la->name, lb->name);
        // The copy's layer must be visible whatever the reference has, so this is not a comparison
        // of the two.
        EXPECT_EQ(lb->visible, 1) << at;
        EXPECT_EQ(la->working, lb->working) << at;
        EXPECT_EQ(la->floorHeight, lb->floorHeight) << at;
        const ObjectRecord* oa = la->firstObject;
        const ObjectRecord* ob = lb->firstObject;
        int k = 0;
        for (; oa && ob; oa = oa->next, ob = ob->next, ++k) {
            ExpectSameObject(oa, ob, at + " object " + std::to_string(k));
            EXPECT_EQ(ob->layer, lb) << at;
        }
        EXPECT_TRUE(!oa && !ob) << at << ": object chains differ in length";
    }
    EXPECT_TRUE(!la && !lb) << "layer chains differ in length";
}

// ---- Walking a version-10351 file ----------------------------------------

inline uint32_t BE32At(const std::vector<uint8_t>& b, size_t at) {
    // Each byte is widened before the shift, as a byte of 128 or more shifted by 24 would overflow
    // int. at() throws past the end, so a cut file ends the test instead of yielding stray bytes.
    return uint32_t(b.at(at)) << 24 | uint32_t(b.at(at + 1)) << 16 | uint32_t(b.at(at + 2)) << 8 |
           b.at(at + 3);
}
inline int BE16At(const std::vector<uint8_t>& b, size_t at) {
    // Going through int16_t keeps the sign: FF FB gives -5, while 00 C8 gives 200.
    return int16_t(uint16_t(b.at(at) << 8 | b.at(at + 1)));
}
inline uint32_t LE32At(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 |
           uint32_t(b.at(at + 3)) << 24;
}

struct FileWalk {
    std::vector<int> tags;                         // every tag, children's included
    std::vector<std::pair<int, size_t>> openings;  // child kind and offset of its record
};

// Header and vertices of one object; returns its kind.
inline int SkipObject(const std::vector<uint8_t>& b, size_t& at) {
    int kind = BE16At(b, at);
    at += 129;
    uint32_t n = BE32At(b, at);
    // A record of two vertices is 129 + 4 + 2 * 113 = 359 bytes. The count is widened first so
    // that the product is not cut to 32 bits where size_t is wider.
    at += 4 + size_t(n) * 113;
    return kind;
}

inline FileWalk WalkFile(const std::vector<uint8_t>& b) {
    FileWalk w;
    size_t at = 6 + 4 + 1444;
    while (at + 2 <= b.size()) {
        int tag = BE16At(b, at);
        at += 2;
        w.tags.push_back(tag);
        if (tag == 400) break;
        if (tag == 100) at += 262;
        // A tag other than 100, 200 and 400 is taken as having no data: only its two bytes are
        // passed.
        if (tag != 200) continue;
        int kind = SkipObject(b, at);
        if (kind == 12 || kind == 51) {
            uint32_t n = BE32At(b, at);
            at += 4;
            for (uint32_t i = 0; i < n; ++i) {
                w.tags.push_back(BE16At(b, at));
                at += 2;
                int child = SkipObject(b, at);
                // SkipObject has moved at past the child's vertices, so the stored offset is the
                // first of the 60 bytes that follow, not the child's start.
                w.openings.emplace_back(child, at);
                at += 60;
            }
        } else if (kind >= 100 && kind <= 108) {
            int t = BE16At(b, at);
            at += 2;
            w.tags.push_back(t);
            // Only tag 300 brings a label object with 65 bytes after it; the 12 bytes at the end
            // are there in either case.
            if (t == 300) {
                SkipObject(b, at);
                at += 65;
            }
            at += 12;
        } else if (kind == 200) {
            // Two blocks, each with its length in front: a length of 6 moves at by 10.
            at += 4 + BE32At(b, at);
            at += 4 + BE32At(b, at);
            at += 2 + 60;
        }
    }
    return w;
}

inline std::vector<int> RecordTags(const std::vector<uint8_t>& b) {
    return WalkFile(b).tags;
}

// The offset of the attachment record of the first hosted child of a kind.
inline size_t FindOpeningImage(const std::vector<uint8_t>& b, int kind) {
    for (auto [k, at] : WalkFile(b).openings) {
        if (k == kind) return at;
    }
    // No record can start at 0, since the walk begins at 6 + 4 + 1444 = 1454, so 0 means that no
    // such child was found.
    return 0;
}
