// Small design files of every version, made byte by byte from the format's
// tables. The tests read them, and they seed the fuzzing corpus.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "byte_builder.h"
#include "model/settings.h"

// The settings block of a file: the ignored long, then the stored prefix of a
// new design's record, changed by `tweak` first.
inline Bytes SettingsBlockBytes(size_t stored,
                                const std::function<void(DesignSettings*)>& tweak = {}) {
    DesignSettings* s = NewDesignSettings();
    if (tweak) tweak(s);
    Bytes b;
    b.L(1444).Raw(s->bytes, stored);
    FreeDesignSettings(s);
    return b;
}

inline VertexFields Point(float x, float depth, float elevation = 0.0f) {
    VertexFields v;
    v.pos[0] = x;
    v.pos[1] = elevation;
    v.pos[2] = depth;
    return v;
}

// A line of two points.
inline void LineRecord(Bytes& b, int32_t version, float x0, float x1) {
    HeaderFields h;
    h.kind = 6;
    h.count = 2;
    h.color1 = RGB16{1, 2, 3};
    b.S(200);
    EncodeHeader(b, h, version);
    EncodePoints(b, {Point(x0, 0), Point(x1, 0)}, version);
}

// A wall of two points with a stored height and one door.
inline void WallWithDoorRecord(Bytes& b, int32_t version, float height) {
    HeaderFields h;
    h.kind = 12;
    h.count = 2;
    h.size = 4.0f;
    h.params[0] = height;
    h.params[1] = 16.0f;
    b.S(200);
    EncodeHeader(b, h, version);
    EncodePoints(b, {Point(0, 0), Point(240, 0)}, version);
    b.L(1).S(201);
    HeaderFields d;
    d.kind = 16;
    d.count = 2;
    EncodeHeader(b, d, version);
    EncodePoints(b, {Point(100, 0), Point(140, 0)}, version);
    OpeningFields o;
    o.kind = 16, o.style = 500, o.a = 0, o.b = 1, o.fromA = 120, o.toB = 120, o.width = 40;
    o.height = 80;
    o.parts[0] = 0xDEADBEEF;  // stale references, never trusted
    EncodeOpening(b, o);
}

// A closed deck of four points; the side flags and step values of each side.
struct DeckSide {
    uint32_t flags;
    float width, height;
};

inline void DeckRecord(Bytes& b, int32_t version, const DeckSide sides[4], bool children) {
    HeaderFields h;
    h.kind = 51;
    h.closed = 1;
    h.count = 4;
    h.params[0] = 24.0f;  // elevation
    h.params[1] = 6.0f;   // baluster spacing
    b.S(200);
    EncodeHeader(b, h, version);
    const float xz[4][2] = {{0, 0}, {400, 0}, {400, 300}, {0, 300}};
    std::vector<VertexFields> vs;
    for (int i = 0; i < 4; ++i) {
        VertexFields v = Point(xz[i][0], xz[i][1]);
        v.side = sides[i].flags;
        v.step0 = sides[i].width;
        v.step1 = sides[i].height;
        v.rail = 36.0f;
        vs.push_back(v);
    }
    EncodePoints(b, vs, version);
    if (children) b.L(0);
}

// Version 10000: a 794-byte block (plan scale 48, feet, the old ground
// colour), a line on the first floor and, on a second floor of 120 inches, a
// wall whose stored height 0.4 stands for "the floor's height".
inline Bytes Version10000File() {
    Bytes b = FileHeader(10000);
    b.Add(SettingsBlockBytes(794, [](DesignSettings* s) {
        Set(s, DS_PLAN_SCALE, 48.0f);
        Set(s, DS_UNIT_CODE, 2);
        Set(s, DS_GROUND_COLOR, RGB16{0, 192, 0});
    }));
    b.Add(LayerRecordBytes("First Floor", 1, 1, 96.0f));
    LineRecord(b, 10000, 10, 90);
    b.Add(LayerRecordBytes("Second Floor", 0, 0, 120.0f));
    WallWithDoorRecord(b, 10000, 0.4f);
    b.Add(LayerRecordBytes("Third Floor", 1, 0, 96.0f));
    b.S(400);
    return b;
}

// Version 10300: a 1418-byte block with a stud spacing of 4, floors without a
// working flag, a stair with its kind parameters.
inline Bytes Version10300File() {
    Bytes b = FileHeader(10300);
    b.Add(SettingsBlockBytes(1418, [](DesignSettings* s) {
        Set(s, DS_STUD_SPACING, 4.0f);
        Set(s, DS_TRACE_SHOWN, 1);
        Set(s, DS_FRAMING, 1);
        Set(s, DS_MODIFIED, 1);
    }));
    b.Add(LayerRecordBytes("First Floor", 1, 0, 96.0f));
    HeaderFields h;
    h.kind = 38;
    h.count = 2;
    h.style = 800;
    h.params[0] = 48, h.params[1] = 7, h.params[2] = 10, h.params[3] = 36;
    h.paramFlags[0] = 1, h.paramFlags[1] = 1;
    b.S(200);
    EncodeHeader(b, h, 10300);
    VertexFields v0 = Point(0, 0), v1 = Point(0, 200);
    v0.side = 5, v0.rail = 36.0f, v0.step0 = 3.5f;
    EncodePoints(b, {v0, v1}, 10300);
    b.Add(LayerRecordBytes("Second Floor", 1, 0, 96.0f));
    b.Add(LayerRecordBytes("Third Floor", 1, 0, 96.0f));
    b.S(400);
    return b;
}

// Version 10350: a deck whose sides 1 and 4 carry the steps flag, with step
// values in feet, on the second floor, which is the working floor.
inline Bytes Version10350File() {
    Bytes b = FileHeader(10350);
    b.Add(SettingsBlockBytes(1444, [](DesignSettings* s) { Set(s, DS_UNIT_CODE, 2); }));
    b.Add(LayerRecordBytes("First Floor", 1, 0, 96.0f));
    b.Add(LayerRecordBytes("Second Floor", 1, 1, 96.0f));
    const DeckSide sides[4] = {{2 | 8, 5.0f, 2.0f}, {1, 0, 0}, {4, 0, 0}, {2 | 16, 4.0f, 1.5f}};
    DeckRecord(b, 10350, sides, false);
    b.Add(LayerRecordBytes("Third Floor", 1, 0, 96.0f));
    b.S(400);
    return b;
}

// Version 10351: the same deck, whose steps are already children.
inline Bytes Version10351DeckFile() {
    Bytes b = FileHeader(10351);
    b.Add(SettingsBlockBytes(1444));
    b.Add(LayerRecordBytes("First Floor", 1, 1, 96.0f));
    const DeckSide sides[4] = {{2 | 8, 5.0f, 2.0f}, {1, 0, 0}, {4, 0, 0}, {2 | 16, 4.0f, 1.5f}};
    DeckRecord(b, 10351, sides, true);
    b.Add(LayerRecordBytes("Second Floor", 1, 0, 96.0f));
    b.Add(LayerRecordBytes("Third Floor", 1, 0, 96.0f));
    b.S(400);
    return b;
}

// A version-10351 file with the three floors; `first` adds records to the
// first floor, `tweak` changes the settings.
inline Bytes SmallFile(const std::function<void(Bytes&)>& first,
                       const std::function<void(DesignSettings*)>& tweak = {}) {
    Bytes b = FileHeader(10351);
    b.Add(SettingsBlockBytes(1444, tweak));
    b.Add(LayerRecordBytes("First Floor", 1, 1, 96.0f));
    if (first) first(b);
    b.Add(LayerRecordBytes("Second Floor", 1, 0, 96.0f));
    b.Add(LayerRecordBytes("Third Floor", 1, 0, 96.0f));
    b.S(400);
    return b;
}

inline HeaderFields Kind(int16_t kind, uint32_t count) {
    HeaderFields h;
    h.kind = kind;
    h.count = count;
    return h;
}

// A dimension with its label.
inline void DimensionRecord(Bytes& b) {
    b.S(200);
    EncodeHeader(b, Kind(102, 2), 10351);
    EncodePoints(b, {Point(0, 0), Point(90, 0)}, 10351);
    b.S(300);
    EncodeHeader(b, Kind(201, 2), 10351);
    EncodePoints(b, {Point(40, 0), Point(50, 5)}, 10351);
    b.S(0).S(9).U8(0);
    EncodeFont(b, LOGFONTA{});
    b.L(0x80000).F(1.0f).F(2.0f);
}

// A file with a bit of everything, for the cut-off tests.
inline Bytes MixedFile() {
    return SmallFile([](Bytes& b) {
        WallWithDoorRecord(b, 10351, 96.0f);
        const DeckSide sides[4] = {{2, 5, 2}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
        DeckRecord(b, 10351, sides, false);
        b.L(1).S(204);
        EncodeHeader(b, Kind(53, 2), 10351);
        EncodePoints(b, {Point(180, 0), Point(220, 0)}, 10351);
        OpeningFields o;  // in the middle of the first side, 400 long
        o.kind = 53, o.a = 0, o.b = 1, o.fromA = 200, o.toB = 200, o.width = 40, o.height = 48;
        EncodeOpening(b, o);
        b.S(200);  // a group bracketing a line
        EncodeHeader(b, Kind(1000, 0), 10351);
        EncodePoints(b, {}, 10351);
        b.S(202);
        LineRecord(b, 10351, 0, 9);
        DimensionRecord(b);  // its label joins the group with it
        b.S(203);
        DimensionRecord(b);
        b.S(200);  // a text
        EncodeHeader(b, Kind(200, 2), 10351);
        EncodePoints(b, {Point(0, 0), Point(60, 20)}, 10351);
        b.L(6).Raw("Patio", 6).L(0).S(-1);
        EncodeFont(b, LOGFONTA{});
    });
}

// A version-10351 file of one floor holding a wall from (0, 0) to (far, 0)
// and a closed deck over (0, 0) to (far, far), with the settings changed by
// `tweak`: with an infinite `far`, or one that is no number, a damaged file;
// with 1e30 a design far beyond any lot.
inline Bytes FarCornerFile(float far, const std::function<void(DesignSettings*)>& tweak = {}) {
    Bytes b = FileHeader(10351);
    b.Add(SettingsBlockBytes(1444, tweak));
    b.Add(LayerRecordBytes("First Floor", 1, 1, 96.0f));
    HeaderFields wall = Kind(12, 2);
    wall.size = 4.0f;
    wall.params[0] = 96.0f;
    wall.params[1] = 16.0f;
    b.S(200);
    EncodeHeader(b, wall, 10351);
    EncodePoints(b, {Point(0, 0), Point(far, 0)}, 10351);
    b.L(0);
    HeaderFields deck = Kind(51, 4);
    deck.closed = 1;
    deck.params[0] = 24.0f;
    deck.params[1] = 6.0f;
    b.S(200);
    EncodeHeader(b, deck, 10351);
    std::vector<VertexFields> corners = {Point(0, 0), Point(far, 0), Point(far, far),
                                         Point(0, far)};
    for (VertexFields& v : corners) v.rail = 36.0f;
    EncodePoints(b, corners, 10351);
    b.L(0);
    b.Add(LayerRecordBytes("Second Floor", 1, 0, 96.0f));
    b.Add(LayerRecordBytes("Third Floor", 1, 0, 96.0f));
    b.S(400);
    return b;
}

// An object file with a closed square of side 300 (object-file units), then
// an open line from the origin to (x, elevation, depth).
inline Bytes SquareAndLineObjectFile(float x, float elevation, float depth) {
    Bytes b = ObjectFileStart();
    b.Add(LayerRecordBytes("First Floor", 1, 1, 96.0f));
    HeaderFields square = Kind(8, 4);
    square.closed = 1;
    b.S(200);
    EncodeObjectFileHeader(b, square);
    EncodeObjectFilePoints(b, {Point(0, 0), Point(300, 0), Point(300, 300), Point(0, 300)});
    b.S(200);
    EncodeObjectFileHeader(b, Kind(9, 2));
    EncodeObjectFilePoints(b, {Point(0, 0), Point(x, depth, elevation)});
    b.S(400);
    return b;
}
