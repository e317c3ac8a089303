// Design file bytes built by hand for the tests, from the format's tables:
// big-endian values, little-endian raw blocks, and the records as the
// format lays them out, field by field.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model/records.h"

// Assembles the byte images of design files and object files in memory, for tests to compare with
// what the program writes or to hand to its readers. Values go onto the end of one growing vector,
// and each append returns the same builder, so the order of calls in a chain is the order in the
// file. Field structs hold the values of a header, vertex or opening, set by hand or copied from
// model records, and free functions encode them. Byte order differs between fields, and the design
// version decides which trailing fields a header or vertex gets.
struct Bytes {
    std::vector<uint8_t> v;

    Bytes& U8(uint8_t b) {
        v.push_back(b);
        return *this;
    }
    // Keeps the low 16 bits alone, so signed and unsigned shorts share it: -7 becomes FF F9 and
    // 65535 becomes FF FF.
    Bytes& S(int32_t x) {  // short, big-endian
        return U8(uint8_t(x >> 8)).U8(uint8_t(x));
    }
    Bytes& L(uint32_t x) {  // long, big-endian
        return S(int32_t(x >> 16)).S(int32_t(x & 0xFFFF));
    }
    Bytes& F(float f) {  // float, big-endian
        uint32_t bits;
        // The bit pattern is copied rather than the value converted, so 1.0f goes out as 3F 80 00
        // 00.
        std::memcpy(&bits, &f, 4);
        return L(bits);
    }
    Bytes& LE16(uint32_t x) { return U8(uint8_t(x)).U8(uint8_t(x >> 8)); }
    // The low half goes first: 10300, which is 0x283C, becomes 3C 28 00 00, where L gives 00 00 28
    // 3C.
    Bytes& LE32(uint32_t x) { return LE16(x & 0xFFFF).LE16(x >> 16); }
    Bytes& LEF(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        return LE32(bits);
    }
    // The source must not lie in this builder's own vector, since the insert may move that
    // storage.
    Bytes& Raw(const void* p, size_t n) {
        auto* b = static_cast<const uint8_t*>(p);
        v.insert(v.end(), b, b + n);
        return *this;
    }
    Bytes& Zeros(size_t n) {
        v.insert(v.end(), n, 0);
        return *this;
    }
    // A zero-padded fixed string field.
    Bytes& Fixed(const std::string& s, size_t n) {
        std::vector<uint8_t> field(n, 0);
        // A string of n or more bytes is cut to n and leaves no terminating zero in the field.
        std::memcpy(field.data(), s.data(), s.size() < n ? s.size() : n);
        return Raw(field.data(), n);
    }
    Bytes& Color(RGB16 c) { return S(c.red).S(c.green).S(c.blue); }
    // Low byte first, unlike Color: a red of 0xFF00 becomes 00 FF here and FF 00 there.
    Bytes& RawColor(RGB16 c) { return LE16(c.red).LE16(c.green).LE16(c.blue); }
    Bytes& Add(const Bytes& b) { return Raw(b.v.data(), b.v.size()); }
    size_t size() const { return v.size(); }
};

inline Bytes FileHeader(int32_t version) {
    return Bytes().L(uint32_t(version)).S(2);
}

// Tag 100, the name field, two flag bytes and a float: 264 bytes whatever the length of the name.
inline Bytes LayerRecordBytes(const std::string& name, uint8_t visible, uint8_t working,
                              float floorHeight) {
    return Bytes().S(100).Fixed(name, 256).U8(visible).U8(working).F(floorHeight);
}

// The fields of an object header, with the values a plain object has.
struct HeaderFields {
    int16_t kind = 1;
    uint8_t closed = 0, second = 1;
    RGB16 color1 = RGB16_UNSET, color2 = {0, 0, 0}, color3 = RGB16_BLACK;
    float size = 1.0f;
    uint16_t lineStyle = 6;
    int16_t variant = 0;
    uint16_t rows = 1;
    // Goes into the header only. EncodePoints writes its own count from the list it is given, so
    // the two can differ.
    uint32_t count = 0;
    uint8_t caps = 1;
    int16_t facing = 0;
    uint32_t texture = 0;
    float frame[8] = {};
    uint16_t plane = 2;
    float age = 18.0f;
    uint32_t style = 0, texture2 = 0, texture3 = 0;
    RGB16 texture2Color = {0, 0, 0}, texture3Color = {0, 0, 0};
    float params[4] = {};
    uint32_t paramFlags[2] = {};
};

// Matches three exact versions and no range, so a higher number such as 10400 gets the short
// header and vertex.
inline bool HasExtras(int32_t version) {
    return version == 10300 || version == 10350 || version == 10351;
}

// The eight frame floats are little-endian in an otherwise big-endian header. Up to the age it
// takes 81 bytes; the extras add 48, which makes 129.
inline void EncodeHeader(Bytes& b, const HeaderFields& h, int32_t version) {
    b.S(h.kind).U8(h.closed).U8(h.second).Color(h.color1).Color(h.color2).Color(h.color3);
    b.F(h.size).S(h.lineStyle).S(h.variant).S(h.rows).L(h.count).U8(h.caps).S(h.facing);
    b.L(h.texture);
    for (float f : h.frame) b.LEF(f);
    b.S(h.plane).F(h.age);
    if (!HasExtras(version)) return;
    b.L(h.style).L(h.texture2).L(h.texture3).Color(h.texture2Color).Color(h.texture3Color);
    for (float f : h.params) b.F(f);
    b.L(h.paramFlags[0]).L(h.paramFlags[1]);
}

struct VertexFields {
    uint16_t kind = 1;
    uint8_t selected = 1, selectable = 1, locked = 0;
    float in[3] = {}, pos[3] = {}, out[3] = {}, cross[3] = {};
    uint32_t frontTexture = 0, backTexture = 0;
    float u = 0, v = 0, distance = 1, length = 1;
    RGB16 front = RGB16_UNSET, back = RGB16_UNSET;
    uint32_t side = 0, reserved0 = 0;
    float rail = 0, step0 = 0;
    uint32_t reserved1 = 0;
    float step1 = 0;
};

// The size follows the version: 89 bytes without extras, 105 for 10300, and 113 for 10350 and
// 10351, which alone have the last pair.
inline void EncodeVertex(Bytes& b, const VertexFields& x, int32_t version) {
    b.S(x.kind).U8(x.selected).U8(x.selectable).U8(x.locked);
    for (const float* a : {x.in, x.pos, x.out, x.cross}) b.F(a[0]).F(a[1]).F(a[2]);
    b.L(x.frontTexture).L(x.backTexture).F(x.u).F(x.v).F(x.distance).F(x.length);
    b.RawColor(x.front).RawColor(x.back);
    if (HasExtras(version)) b.L(x.side).L(x.reserved0).F(x.rail).F(x.step0);
    if (version == 10350 || version == 10351) b.L(x.reserved1).F(x.step1);
}

// A vertex list: the long count, then the vertices.
inline void EncodePoints(Bytes& b, const std::vector<VertexFields>& vs, int32_t version) {
    b.L(uint32_t(vs.size()));
    for (const VertexFields& v : vs) EncodeVertex(b, v, version);
}

// The 60-byte attachment record.
struct OpeningFields {
    uint16_t kind = 16, style = 501;
    uint32_t a = 0, b = 1;
    float fromA = 0, toB = 0, width = 0, height = 0, elevation = 0;
    uint32_t parts[3] = {};
    uint8_t flag = 0;
    float angle = 0;
    uint16_t side = 0, count1 = 0, count2 = 0;
    float trim = 0;
};

// The zero byte after the flag puts the angle at offset 46; without it the later fields would
// shift and the record would be 59 bytes.
inline void EncodeOpening(Bytes& b, const OpeningFields& o) {
    b.LE16(o.kind).LE16(o.style).LE32(o.a).LE32(o.b).LEF(o.fromA).LEF(o.toB).LEF(o.width);
    b.LEF(o.height).LEF(o.elevation).LE32(o.parts[0]).LE32(o.parts[1]).LE32(o.parts[2]);
    b.U8(o.flag).U8(0).LEF(o.angle).LE16(o.side).LE16(o.count1).LE16(o.count2).LEF(o.trim);
}

// Five longs, eight single bytes and the 32-byte face name make 60 bytes. A negative height keeps
// its bits: -12 becomes F4 FF FF FF.
inline void EncodeFont(Bytes& b, const LOGFONTA& f) {
    b.LE32(uint32_t(f.lfHeight)).LE32(uint32_t(f.lfWidth)).LE32(uint32_t(f.lfEscapement));
    b.LE32(uint32_t(f.lfOrientation)).LE32(uint32_t(f.lfWeight));
    b.U8(f.lfItalic).U8(f.lfUnderline).U8(f.lfStrikeOut).U8(f.lfCharSet);
    b.U8(f.lfOutPrecision).U8(f.lfClipPrecision).U8(f.lfQuality).U8(f.lfPitchAndFamily);
    b.Raw(f.lfFaceName, 32);
}

// The fields of a model record, to encode what the writer should store.
inline HeaderFields HeaderOf(const ObjectRecord* o) {
    HeaderFields h;
    h.kind = o->kind;
    h.closed = o->closed;
    h.second = o->secondFlag;
    h.color1 = o->color1;
    // The second colour's place in the file carries the wall flags and two reserved values, in
    // this order.
    h.color2 = RGB16{o->wallFlags, o->reserved[0], o->reserved[1]};
    h.color3 = o->color3;
    h.size = o->size;
    h.lineStyle = o->lineStyle;
    h.variant = o->variant;
    h.rows = o->rowCount;
    h.count = o->vertexCount;
    h.caps = o->caps;
    h.facing = o->facing;
    h.texture = o->textureId;
    std::memcpy(h.frame, o->textureFrame, sizeof h.frame);
    h.plane = o->texturePlane;
    h.age = o->age;
    h.style = o->style;
    h.texture2 = o->texture2Id;
    h.texture3 = o->texture3Id;
    h.texture2Color = o->texture2Color;
    h.texture3Color = o->texture3Color;
    std::memcpy(h.params, o->params, sizeof h.params);
    h.paramFlags[0] = o->paramFlags[0];
    h.paramFlags[1] = o->paramFlags[1];
    return h;
}

inline VertexFields VertexOf(const VertexRecord* v) {
    VertexFields x;
    x.kind = v->kind;
    x.selected = v->selected;
    x.selectable = v->selectable;
    x.locked = v->locked;
    std::memcpy(x.in, v->inTangent, sizeof x.in);
    std::memcpy(x.pos, v->position, sizeof x.pos);
    std::memcpy(x.out, v->outTangent, sizeof x.out);
    std::memcpy(x.cross, v->crossTangent, sizeof x.cross);
    x.frontTexture = v->frontTextureId;
    x.backTexture = v->backTextureId;
    x.u = v->planarU;
    x.v = v->planarV;
    x.distance = v->rowDistance;
    x.length = v->rowLength;
    x.front = v->frontColor;
    x.back = v->backColor;
    x.side = v->sideFlags;
    // Reserved and step values travel in pairs by index: pair 0 is among the first extras, pair 1
    // is the tail EncodeVertex keeps for 10350 and 10351.
    x.reserved0 = v->reserved[0];
    x.rail = v->railHeight;
    x.step0 = v->stepValues[0];
    x.reserved1 = v->reserved[1];
    x.step1 = v->stepValues[1];
    return x;
}

// Follows the links to the null end without consulting vertexCount; an object with no vertices
// gives an empty list.
inline std::vector<VertexFields> PointsOf(const ObjectRecord* o) {
    std::vector<VertexFields> out;
    for (const VertexRecord* v = o->firstVertex; v; v = v->next) out.push_back(VertexOf(v));
    return out;
}

// ---- Object files ----------------------------------------------------------
// The 77-byte header: fields 1 to 17 of the design file's.
inline void EncodeObjectFileHeader(Bytes& b, const HeaderFields& h) {
    b.S(h.kind).U8(h.closed).U8(h.second).Color(h.color1).Color(h.color2).Color(h.color3);
    b.F(h.size).S(h.lineStyle).S(h.variant).S(h.rows).L(h.count).U8(h.caps).S(h.facing);
    b.L(h.texture);
    for (float f : h.frame) b.LEF(f);
    // The header ends here whatever the version: the age and the extras of EncodeHeader are left
    // out.
    b.S(h.plane);
}

// The 77-byte vertex: no colours; the coordinates as given (object-file
// units).
inline void EncodeObjectFileVertex(Bytes& b, const VertexFields& x) {
    b.S(x.kind).U8(x.selected).U8(x.selectable).U8(x.locked);
    for (const float* a : {x.in, x.pos, x.out, x.cross}) b.F(a[0]).F(a[1]).F(a[2]);
    b.L(x.frontTexture).L(x.backTexture).F(x.u).F(x.v).F(x.distance).F(x.length);
}

inline void EncodeObjectFilePoints(Bytes& b, const std::vector<VertexFields>& vs) {
    b.L(uint32_t(vs.size()));
    for (const VertexFields& v : vs) EncodeObjectFileVertex(b, v);
}

// The file header and the furniture program's block: the long and 680 bytes.
inline Bytes ObjectFileStart(int32_t version = 10000, uint32_t blockLong = 0) {
    // The first record after this start begins at offset 690: 4 + 2 + 4 + 680.
    return Bytes().L(uint32_t(version)).S(2).L(blockLong).Zeros(680);
}
