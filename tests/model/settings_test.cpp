// The settings record of a new design, byte by byte, and its sanitising getters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <vector>

#include "model/settings.h"
#include "model/units_base.h"

namespace {

// The stored types a row can have. They fix how many bytes ExpectedImage writes and how it
// converts the value; ZERO stands for a run of zero bytes of any length.
enum class T { U8, U16, I16, U32, F32, RGB, ZERO };

// One expected field. The values are doubles because a double holds each u16, i16 and u32 exactly,
// and a float to be stored is narrowed only when the image is built. The helpers below set size
// for each type, not for ZERO alone, since TableCoversEveryByteOnce counts bytes by it.
struct Row {
    size_t offset;
    T type;
    double a, b, c;  // value; the three channels of an RGB16
    size_t size;     // for ZERO blocks
};

// The helpers pair each type with its width, so a row in the table states only an offset and a
// value and cannot carry a width that disagrees with its type.
Row U8(size_t o, double v) {
    return {o, T::U8, v, 0, 0, 1};
}
Row U16(size_t o, double v) {
    return {o, T::U16, v, 0, 0, 2};
}
Row I16(size_t o, double v) {
    return {o, T::I16, v, 0, 0, 2};
}
Row U32(size_t o, double v) {
    return {o, T::U32, v, 0, 0, 4};
}
Row F32(size_t o, double v) {
    return {o, T::F32, v, 0, 0, 4};
}
// An RGB16 is three 16-bit channels in a row, 6 bytes in all, and is the one type that uses b and
// c.
Row Rgb(size_t o, double r, double g, double b) {
    return {o, T::RGB, r, g, b, 6};
}
// A zero block has no value of its own, so its length has to be given; the table uses it for the
// 512 bytes at 822.
Row Zero(size_t o, size_t n) {
    return {o, T::ZERO, 0, 0, 0, n};
}

// Every field of a new design's record, in offset order.
std::vector<Row> NewDesignTable() {
    // The offsets are written out as numbers and not taken from the DS_ constants, so that a
    // constant that moves is caught instead of moving the expectation with it. The fields are
    // packed without padding: the U16 at 8 is followed by an F32 at 10, which is not a multiple of
    // 4. A new field needs its row here, or the coverage test reports its bytes.
    std::vector<Row> t = {
        F32(0, 0.5), F32(4, -0.5), U16(8, 1), F32(10, 1800), F32(14, 0), F32(18, -1800), U16(22, 2),
        U8(24, 1), U8(25, 0), U8(26, 0), U8(27, 1), U8(28, 0), U8(29, 1), U8(30, 1), U8(31, 0),
        F32(32, 12), F32(36, 12), F32(40, 2), F32(44, 2), U16(48, 50), F32(50, 12), U16(54, 6),
        U16(56, 1), U16(58, 10), F32(60, -1800), F32(64, -1800), F32(68, 1800), F32(72, 1800),
        U16(76, 19), U16(78, 1), U16(80, 1), U16(82, 1), U16(84, 1), U16(86, 1), F32(88, 150),
        F32(92, 150), U16(96, 5089), U32(98, 0), U32(102, 0), U16(106, 5053), F32(108, 4),
        U16(112, 9), Rgb(114, 0x5F5F, 0x8F8F, 0x2F2F), Rgb(120, 0, 0, 0),
        Rgb(126, 0xFFFF, 0xFFFF, 0xFFFF), Rgb(132, 0, 0x6868, 0xA0A0), U16(138, 5064), U16(140, 24),
        U8(142, 1), U8(143, 0), F32(144, 36), U16(148, 1), U16(150, 1), U8(152, 0), U8(153, 0),
        F32(154, 1), F32(158, 0.027777778), U16(162, 8), U16(164, 6), U16(166, 50), U16(168, 5),
        U16(170, 8), F32(172, 0.6), U16(176, 100), U8(178, 0), U8(179, 0), U32(180, 0x000C0008),
        U16(184, 5100),
        // Text properties: first, then pairs of common flag and value.
        U8(186, 1), U8(187, 1), I16(188, 2), U8(190, 1), U8(191, 0),
        Rgb(192, 0xFFFF, 0xFFFF, 0xFFFF), U8(198, 1), U8(199, 0), I16(200, 1), U8(202, 1),
        U8(203, 0), Rgb(204, 0, 0, 0), U8(210, 1), U8(211, 0), I16(212, 6), U8(214, 1), U8(215, 0),
        I16(216, 0), U8(218, 1), U8(219, 0), I16(220, 5089), U8(222, 1), U8(223, 0), I16(224, 0),
        U8(226, 1), U8(227, 0), I16(228, 5053), U8(230, 1), U8(231, 0), I16(232, 41), I16(234, 5),
        U16(236, 9), F32(238, 5), F32(242, 4), F32(246, 96), Rgb(250, 0xF0F0, 0xF0F0, 0xF0F0),
        U32(256, 0), U32(260, 0), U16(264, 500), F32(266, 30), F32(270, 80), F32(274, 3),
        Rgb(278, 0xB0B0, 0x7C7C, 0x1E1E), U16(284, 600), U16(286, 0), U16(288, 1), F32(290, 36),
        F32(294, 56), F32(298, 24), F32(302, 3), Rgb(306, 0xB0B0, 0x7C7C, 0x1E1E), U16(312, 13),
        F32(314, 7), F32(318, 12), U32(322, 1), U16(326, 0), Rgb(328, 0xEEEE, 0xD6D6, 0xA8A8),
        U16(334, 8), Rgb(336, 0xFFFF, 0xFFFF, 0xFFFF), U16(342, 3), F32(344, 0.6), F32(348, 0.5),
        U16(352, 10), F32(354, 0), F32(358, 0), F32(362, 1675), F32(366, 100000), F32(370, 9),
        U32(374, 30), U32(378, 12), F32(382, 2000), F32(386, 45), F32(390, 50000), U16(394, 4),
        I16(396, 7), Rgb(398, 0xBFBF, 0xD0D0, 0xF0F0), U16(404, 1), U8(406, 1), U8(407, 0),
        U16(408, 0), I16(410, 1), F32(412, 20), F32(416, 330), U8(420, 0), U8(421, 0)};
    // The palette values are kept as plain u32 numbers; PutLE turns them into bytes, low byte
    // first, so 0x4C9B59 is expected in the block as 59 9B 4C 00.
    const uint32_t palette[72] = {
        0x4C9B59, 0xFFFFFF, 0x696CDF, 0xD36E5D, 0x576F6A, 0x26D457, 0xB03C4C, 0x4C3DC1, 0x72A07F,
        0x5C7092, 0x8A4E3E, 0x8C847B, 0xC6D3EB, 0x85ABBB, 0x3D5DC2, 0x4537A4, 0x2EA9FF, 0x52D5E6,
        0xB5BE84, 0xB1BECD, 0x7FA85B, 0x3BD8C0, 0xFE4B28, 0xD29200, 0x0456B2, 0x9494C2, 0x26B6C0,
        0x12A01F, 0x7D68C2, 0x8CDCFA, 0xE2D3E4, 0x3EB9FA, 0x14611A, 0xC8B682, 0x00E8FF, 0x76376A,
        0xBAE4EC, 0xAED7EF, 0x9FCFF0, 0x7A94BE, 0x386382, 0x57657B, 0x6B7789, 0x718FBF, 0xB9D2E1,
        0x5B82C2, 0x9CAED5, 0x3B59A2, 0x7F0000, 0x7F00FF, 0xFF7F7F, 0xFF0000, 0xFFFF00, 0x0000FF,
        0x007FFF, 0x1DE2BB, 0x00FFFF, 0xFF00FF, 0xFF7FFF, 0x3F003F, 0xFFFFFF, 0xF4F4F4, 0xE0E0E0,
        0xD0D0D0, 0xC0C0C0, 0xA0A0A0, 0x8E8E8E, 0x888888, 0x808080, 0x707070, 0x5C5C5C, 0x000000};
    // The 72 entries start where the row at 421 ends. Entry 71 lies at 422 + 4 * 71 = 706 and ends
    // at 710, which is the offset of the first row in rest.
    for (size_t i = 0; i < 72; ++i) t.push_back(U32(422 + 4 * i, palette[i]));
    const std::vector<Row> rest = {U32(710, 1550),
                                   I16(714, 0),
                                   I16(716, 0),
                                   U8(718, 0),
                                   U8(719, 0),
                                   I16(720, 0),
                                   U8(722, 0),
                                   U8(723, 0),
                                   F32(724, 36),
                                   F32(728, 2),
                                   F32(732, 2),
                                   F32(736, 5.5),
                                   U8(740, 1),
                                   U8(741, 0),
                                   Rgb(742, 0xC7C7, 0x9B9B, 0x7070),
                                   U16(748, 703),
                                   F32(750, 6),
                                   F32(754, 36),
                                   F32(758, 3),
                                   F32(762, 4),
                                   Rgb(766, 0xFFFF, 0xFFFF, 0xFFFF),
                                   F32(772, 36),
                                   F32(776, 36),
                                   Rgb(780, 0xFFFF, 0xFFFF, 0xFFFF),
                                   U16(786, 1150),
                                   F32(788, 18),
                                   U16(792, 2),
                                   F32(794, 48),
                                   F32(798, 7),
                                   F32(802, 10),
                                   F32(806, 36),
                                   U8(810, 1),
                                   U8(811, 1),
                                   F32(812, 36),
                                   F32(816, 6),
                                   U8(820, 1),
                                   U8(821, 1),
                                   Zero(822, 512),
                                   U8(1334, 0),
                                   U8(1335, 0),
                                   F32(1336, 1),
                                   F32(1340, 1),
                                   U8(1344, 0),
                                   U8(1345, 0),
                                   U8(1346, 0),
                                   U8(1347, 0),
                                   Rgb(1348, 0xFFFF, 0xFFFF, 0xFFFF),
                                   Rgb(1354, 0, 0, 0x8080),
                                   U8(1360, 0),
                                   U8(1361, 0),
                                   F32(1362, 0.25),
                                   F32(1366, 200),
                                   F32(1370, 100),
                                   F32(1374, -200),
                                   U32(1378, 8),
                                   F32(1382, 25000),
                                   F32(1386, 16),
                                   U32(1390, 0),
                                   U32(1394, 0),
                                   U32(1398, 0),
                                   U32(1402, 0),
                                   U32(1406, 5),
                                   U32(1410, 0),
                                   U32(1414, 0),
                                   F32(1418, 24),
                                   U8(1422, 1),
                                   U8(1423, 0),
                                   F32(1424, 36),
                                   F32(1428, 6),
                                   U8(1432, 1),
                                   U8(1433, 0),
                                   U8(1434, 1),
                                   U8(1435, 1),
                                   F32(1436, 60),
                                   F32(1440, 24)};
    // The rows after the palette are appended last to keep the table in offset order. The last of
    // them starts at 1440 and is 4 bytes wide, so the table ends at 1444, which has to equal
    // DESIGN_SETTINGS_SIZE for the coverage test to pass.
    t.insert(t.end(), rest.begin(), rest.end());
    return t;
}

// Writes the low n bytes of v, lowest first, by shifting, so the result does not depend on the
// byte order of the machine running the test. 5089 is 0x13E1 and becomes E1 13. n may be at most
// 4, as a larger shift would exceed the width of v.
void PutLE(std::vector<uint8_t>& img, size_t o, uint32_t v, size_t n) {
    for (size_t i = 0; i < n; ++i) img[o + i] = uint8_t(v >> (8 * i));
}

// The expected image, built independently of the record's accessors.
std::vector<uint8_t> ExpectedImage() {
    // The image starts out as 0xCD and not as zero, so a byte that no row writes shows up as a
    // difference instead of passing for a zero field.
    std::vector<uint8_t> img(DESIGN_SETTINGS_SIZE, 0xCD);
    for (const Row& f : NewDesignTable()) {
        switch (f.type) {
            case T::U8: PutLE(img, f.offset, uint32_t(f.a), 1); break;
            case T::U16: PutLE(img, f.offset, uint32_t(f.a), 2); break;
            // A signed value goes through int16_t first, since converting a negative double
            // straight to an unsigned type is undefined. The step to uint16_t then keeps just its
            // 16 bits, without a sign spread into the upper half.
            case T::I16: PutLE(img, f.offset, uint16_t(int16_t(f.a)), 2); break;
            case T::U32: PutLE(img, f.offset, uint32_t(f.a), 4); break;
            case T::F32: {
                // Narrowing to float rounds values such as 0.6 to the float that a record can
                // store; the bits are then copied with memcpy, which is the defined way to see
                // them as an integer. 0.5 has the bits 0x3F000000 and is written as 00 00 00 3F.
                float v = float(f.a);
                uint32_t bits;
                std::memcpy(&bits, &v, 4);
                PutLE(img, f.offset, bits, 4);
                break;
            }
            case T::RGB:
                // The channels follow each other at 0, 2 and 4 bytes from the field's offset, each
                // of them low byte first like a U16.
                PutLE(img, f.offset, uint32_t(f.a), 2);
                PutLE(img, f.offset + 2, uint32_t(f.b), 2);
                PutLE(img, f.offset + 4, uint32_t(f.c), 2);
                break;
            case T::ZERO: std::memset(img.data() + f.offset, 0, f.size); break;
        }
    }
    return img;
}

// Owns a new design's record for the length of a scope, so a test that leaves early through an
// ASSERT still frees it. It must not be copied, because both copies would free the same record.
struct SettingsPtr {
    DesignSettings* s = NewDesignSettings();
    ~SettingsPtr() { FreeDesignSettings(s); }
};

TEST(SettingsLayout, TableCoversEveryByteOnce) {
    // Counts how many rows claim each byte: 0 means a gap and 2 an overlap. The at() call throws
    // for a row that reaches past the block, so such a row fails the test instead of writing
    // outside the vector.
    std::vector<int> covered(DESIGN_SETTINGS_SIZE, 0);
    for (const Row& f : NewDesignTable()) {
        for (size_t i = 0; i < f.size; ++i) covered.at(f.offset + i)++;
    }
    for (size_t i = 0; i < DESIGN_SETTINGS_SIZE; ++i) EXPECT_EQ(covered[i], 1) << "byte " << i;
}

// A field is read and written at its stored type only: reading the modified
// flag (a u32) as one byte, or a u16 as an i16, does not compile, nor does a
// checked field's read through Get.
template <typename V, typename F>
concept ReadableAs = requires(const DesignSettings* s, F f) {
    // Only whether this call would compile is asked; nothing is run. That makes a rejected type a
    // false value that the assertions below can check, where a plain call would stop the build.
    Get<V>(s, f);
};
template <typename V, typename F>
concept WritableAs = requires(DesignSettings* s, F f, V v) {
    Set<V>(s, f, v);
};
// These checks run at compile time and come in both directions: the right type must be accepted as
// well as the wrong ones refused, or an accessor that refused each type would pass.
static_assert(ReadableAs<uint32_t, decltype(DS_MODIFIED)>);
static_assert(!ReadableAs<uint8_t, decltype(DS_MODIFIED)>);
static_assert(!ReadableAs<uint16_t, decltype(DS_MODIFIED)>);
static_assert(!WritableAs<uint8_t, decltype(DS_MODIFIED)>);
static_assert(!ReadableAs<int16_t, decltype(DS_PEN_WIDTH)>);
static_assert(!ReadableAs<uint16_t, decltype(DS_ROOF_STYLE)>);
// With no type named, Get returns the field's own type. The null record does no harm, as decltype
// looks at the type of the call without making it.
static_assert(std::same_as<decltype(Get(nullptr, DS_MODIFIED)), uint32_t>);
static_assert(!ReadableAs<float, decltype(DS_STUD_SPACING)>);
// A checked field can still be read as stored, but only by saying so with GetStored. Ordinary code
// is thereby led to the getter that replaces unusable values, such as GetStudSpacing.
static_assert(requires(const DesignSettings* s) { GetStored(s, DS_STUD_SPACING); });

// The overloads map a C++ type to its table type at compile time; the argument's value is ignored.
// A field of some other arithmetic type, int for one, would make the call ambiguous and stop the
// build, so a new stored type needs its own overload here.
T TypeOf(uint8_t) {
    return T::U8;
}
T TypeOf(uint16_t) {
    return T::U16;
}
T TypeOf(int16_t) {
    return T::I16;
}
T TypeOf(uint32_t) {
    return T::U32;
}
T TypeOf(float) {
    return T::F32;
}
T TypeOf(RGB16) {
    return T::RGB;
}

// What the test below needs of a DS_ constant, with the value type reduced to a T so that fields
// of different types fit in one array.
struct Named {
    const char* name;
    size_t offset;
    T type;
};
// Two overloads are needed because Field and CheckedField are separate templates; V is deduced
// from the constant, and V{} serves only to pick the TypeOf overload.
template <SettingValue V>
Named Name(const char* name, Field<V> f) {
    return {name, f.offset, TypeOf(V{})};
}
template <SettingValue V>
Named Name(const char* name, CheckedField<V> f) {
    return {name, f.offset, TypeOf(V{})};
}
// The macro exists for the # operator: it turns the constant's name into text, so that a failure
// names the field and not only its offset.
#define NAMED(field) Name(#field, field)

// Every named field sits where a field of the record's table starts and has
// that field's type.
TEST(SettingsLayout, NamedFieldsHaveTheTablesOffsetsAndTypes) {
    // The list is kept by hand, so a new named field is checked for offset and type only once it
    // is added here.
    const Named fields[] = {NAMED(DS_X_GUIDE),
                            NAMED(DS_ELEVATION_GUIDE),
                            NAMED(DS_DEPTH_GUIDE),
                            NAMED(DS_VIEW_ORIENTATION),
                            NAMED(DS_ELEVATION_GUIDE_ON),
                            NAMED(DS_DEPTH_GUIDE_ON),
                            NAMED(DS_X_GUIDE_ON),
                            NAMED(DS_GRID_VISIBLE),
                            NAMED(DS_SNAP_TO_GRID),
                            NAMED(DS_GRID_SPACING_H),
                            NAMED(DS_GRID_SPACING_V),
                            NAMED(DS_SNAP_SPACING_H),
                            NAMED(DS_SNAP_SPACING_V),
                            NAMED(DS_SCROLL_STEP),
                            NAMED(DS_NUDGE_DISTANCE),
                            NAMED(DS_LINE_STYLE),
                            NAMED(DS_PEN_WIDTH),
                            NAMED(DS_LOT_TOP),
                            NAMED(DS_LOT_LEFT),
                            NAMED(DS_LOT_BOTTOM),
                            NAMED(DS_LOT_RIGHT),
                            NAMED(DS_LOT_UNIT),
                            NAMED(DS_LOT_WIDTH),
                            NAMED(DS_LOT_DEPTH),
                            NAMED(DS_DIM_STYLE),
                            NAMED(DS_DIM_VALUE1),
                            NAMED(DS_DIM_VALUE2),
                            NAMED(DS_DIM_TOGGLE),
                            NAMED(DS_OUTLINE_SIDE),
                            NAMED(DS_GROUND_COLOR),
                            NAMED(DS_SECOND_COLOR),
                            NAMED(DS_FOREGROUND_COLOR),
                            NAMED(DS_BACKGROUND_COLOR),
                            NAMED(DS_NUMBER_FORMAT),
                            NAMED(DS_TOOLBAR_SHOWN),
                            NAMED(DS_PLAN_SCALE),
                            NAMED(DS_SCALE_UNIT),
                            NAMED(DS_UNIT_CODE),
                            NAMED(DS_SCALE_RESCALE),
                            NAMED(DS_SCALE_LENGTH1),
                            NAMED(DS_SCALE_LENGTH2),
                            NAMED(DS_CURVE_SAMPLES),
                            NAMED(DS_POLYGON_SIDES),
                            NAMED(DS_PICK_TOLERANCE),
                            NAMED(DS_CURVE_TENSION),
                            NAMED(DS_ZOOM),
                            NAMED(DS_TOOL_VALUE),
                            NAMED(DS_SYMMETRIC_LINES),
                            NAMED(DS_DIM_ATTRIBUTES),
                            NAMED(DS_TITLE_MODE),
                            NAMED(DS_RENDER_STYLE),
                            NAMED(DS_WALL_THICKNESS_BUTTON),
                            NAMED(DS_WALL_CUSTOM_THICKNESS),
                            NAMED(DS_WALL_THICKNESS),
                            NAMED(DS_WALL_HEIGHT),
                            NAMED(DS_WALL_COLOR),
                            NAMED(DS_DOOR_TYPE),
                            NAMED(DS_DOOR_WIDTH),
                            NAMED(DS_DOOR_HEIGHT),
                            NAMED(DS_DOOR_TRIM_WIDTH),
                            NAMED(DS_DOOR_TRIM_COLOR),
                            NAMED(DS_WINDOW_TYPE),
                            NAMED(DS_WINDOW_GRILLE1),
                            NAMED(DS_WINDOW_GRILLE2),
                            NAMED(DS_WINDOW_WIDTH),
                            NAMED(DS_WINDOW_HEIGHT),
                            NAMED(DS_WINDOW_ELEVATION),
                            NAMED(DS_WINDOW_TRIM_WIDTH),
                            NAMED(DS_WINDOW_TRIM_COLOR),
                            NAMED(DS_ROOF_PITCH_BUTTON),
                            NAMED(DS_ROOF_CUSTOM_PITCH),
                            NAMED(DS_ROOF_PITCH),
                            NAMED(DS_ROOF_STYLE),
                            NAMED(DS_SWATCH_COLOR),
                            NAMED(DS_DIM_STYLE_BUTTON),
                            NAMED(DS_DIM_COLOR),
                            NAMED(DS_UNIT_SYSTEM),
                            NAMED(DS_PLAN_VIEW_ZOOM),
                            NAMED(DS_ELEVATION_VIEW_ZOOM),
                            NAMED(DS_PLAN_SCALE_BUTTON),
                            NAMED(DS_WALK_HEADING),
                            NAMED(DS_WALK_X),
                            NAMED(DS_WALK_DEPTH),
                            NAMED(DS_WALK_SPEED),
                            NAMED(DS_SKY_COLOR),
                            NAMED(DS_CATHEDRAL_CEILING),
                            NAMED(DS_VIEWING_METHOD),
                            NAMED(DS_FLY_ELEVATION),
                            NAMED(DS_FLY_AZIMUTH),
                            NAMED(DS_SKY_TEXTURE),
                            NAMED(DS_DASHED_MATERIAL),
                            NAMED(DS_FILL_MATERIAL),
                            NAMED(DS_FILL_EDGED),
                            NAMED(DS_PATHWAY_MATERIAL),
                            NAMED(DS_PATHWAY_EDGING),
                            NAMED(DS_PATHWAY_WIDTH),
                            NAMED(DS_FILL_COLOR),
                            NAMED(DS_FENCE_STYLE),
                            NAMED(DS_FENCE_COLOR),
                            NAMED(DS_GATE_WIDTH),
                            NAMED(DS_GATE_HEIGHT),
                            NAMED(DS_GATE_COLOR),
                            NAMED(DS_GROUND_TEXTURE),
                            NAMED(DS_PLANTING_AGE),
                            NAMED(DS_GRID_STYLE),
                            NAMED(DS_STAIR_WIDTH),
                            NAMED(DS_STAIR_RISER),
                            NAMED(DS_STAIR_TREAD),
                            NAMED(DS_STAIR_HANDRAIL_HEIGHT),
                            NAMED(DS_STAIR_HANDRAIL_LEFT),
                            NAMED(DS_STAIR_HANDRAIL_RIGHT),
                            NAMED(DS_RAILING_HEIGHT),
                            NAMED(DS_RAILING_BALUSTER_SPACING),
                            NAMED(DS_RAILING_POSTS),
                            NAMED(DS_RAILING_OPTION),
                            NAMED(DS_TRACE_SHOWN),
                            NAMED(DS_TRACE_SCALE_H),
                            NAMED(DS_TRACE_SCALE_V),
                            NAMED(DS_AUTO_DIMENSIONS),
                            NAMED(DS_CALLOUTS),
                            NAMED(DS_FRAMING),
                            NAMED(DS_INACTIVE_COLOR),
                            NAMED(DS_SHADOWS),
                            NAMED(DS_SHADOW_VALUE),
                            NAMED(DS_LIGHT_X),
                            NAMED(DS_LIGHT_ELEVATION),
                            NAMED(DS_LIGHT_DEPTH),
                            NAMED(DS_FINAL_PASSES),
                            NAMED(DS_LIGHT_INTENSITY),
                            NAMED(DS_STUD_SPACING),
                            NAMED(DS_FINAL_QUALITY),
                            NAMED(DS_LIGHT_DIRECTION),
                            NAMED(DS_MODIFIED),
                            NAMED(DS_DOORS_HIDDEN),
                            NAMED(DS_DECK_ELEVATION),
                            NAMED(DS_DECK_HANDRAIL),
                            NAMED(DS_DECK_HANDRAIL_HEIGHT),
                            NAMED(DS_DECK_BALUSTER_SPACING),
                            NAMED(DS_DECK_SKIRT_TRIM),
                            NAMED(DS_DECK_STEPS_HANDRAIL_LEFT),
                            NAMED(DS_DECK_STEPS_HANDRAIL_RIGHT),
                            NAMED(DS_DECK_STEPS_WIDTH),
                            NAMED(DS_DECK_STEPS_HEIGHT)};
    // Only offsets where a row starts become keys, so a named field pointing into the middle of a
    // row is not found and stops the test at the ASSERT. A field at a proper start but with
    // another type gets past that and fails the comparison after it.
    std::map<size_t, T> types;
    for (const Row& r : NewDesignTable()) types[r.offset] = r.type;
    for (const Named& f : fields) {
        auto it = types.find(f.offset);
        ASSERT_NE(it, types.end()) << f.name;
        EXPECT_EQ(it->second, f.type) << f.name;
    }
    // Indexing the map adds a missing key with the value T::U8, the first of the enum. A palette
    // entry at an offset unknown to the table therefore still fails this comparison with T::U32.
    for (size_t i = 0; i < DS_PALETTE_COUNT; ++i) EXPECT_EQ(types[DS_PALETTE[i].offset], T::U32);
    // Past the palette is no field: it reads 0 and writes nothing.
    SettingsPtr p;
    // DS_PALETTE_COUNT is one past the last index. Entry 71 ends at 710, so a write that simply
    // went on by 4 bytes would land on the U32 stored there.
    Set(p.s, DS_PALETTE[DS_PALETTE_COUNT], 0x123456);
    EXPECT_EQ(Get(p.s, DS_PALETTE[DS_PALETTE_COUNT]), 0u);
    // The neighbour at 710 still holds its default of 1550, which shows that the write above was
    // dropped and not merely hidden from the read.
    EXPECT_EQ(Get(p.s, Field<uint32_t>{710}), 1550u);
}

TEST(SettingsLayout, NewDesignMatchesTableByteForByte) {
    SettingsPtr p;
    ASSERT_NE(p.s, nullptr);
    std::vector<uint8_t> expected = ExpectedImage();
    for (size_t i = 0; i < DESIGN_SETTINGS_SIZE; ++i) {
        // Bytes are compared singly and without stopping, so a failure lists the offsets that
        // differ; looking them up in NewDesignTable gives the fields concerned.
        EXPECT_EQ(p.s->bytes[i], expected[i]) << "byte " << i;
    }
    // A block changed leaves the next new one as it was.
    std::memset(p.s->bytes, 0xA5, DESIGN_SETTINGS_SIZE);
    // The first record is still alive and filled with 0xA5 when the second is made. If new designs
    // shared one block, or took their defaults from a block handed out earlier, those bytes would
    // appear here.
    SettingsPtr next;
    ASSERT_NE(next.s, nullptr);
    EXPECT_EQ(std::memcmp(next.s->bytes, expected.data(), DESIGN_SETTINGS_SIZE), 0);
}

TEST(SettingsLayout, WrittenAndReadBackKeepsEveryByte) {
    SettingsPtr p;
    // 6 inches is a spacing that the reader keeps, see StudSpacingFixOnRead. A smaller one would
    // be replaced on loading and break the comparison at the end.
    Set(p.s, DS_STUD_SPACING, 6.0f);
    // These two fields are set so that the reader has something to clear; left at 0 they could not
    // show whether it does.
    Set(p.s, DS_TRACE_SHOWN, 1);
    Set(p.s, DS_MODIFIED, 1);
    std::vector<uint8_t> block(p.s->bytes, p.s->bytes + DESIGN_SETTINGS_SIZE);
    DesignSettings* back = LoadDesignSettingsBlock(block.data(), block.size());
    ASSERT_NE(back, nullptr);
    // The reader's fixes clear the transient bytes and the modified flag.
    EXPECT_EQ(Get(back, DS_TRACE_SHOWN), 0);
    EXPECT_EQ(Get(back, DS_MODIFIED), 0u);
    // Both cleared fields are put back to the values they were saved with, so the memcmp can cover
    // the whole block: whatever still differs was changed by the round trip.
    Set(back, DS_TRACE_SHOWN, 1);
    Set(back, DS_MODIFIED, 1);
    EXPECT_EQ(std::memcmp(back->bytes, block.data(), DESIGN_SETTINGS_SIZE), 0);
    FreeDesignSettings(back);
}

TEST(SettingsLayout, ShortVersionsKeepDefaultsBeyondTheirPrefix) {
    SettingsPtr defaults;
    // A block may be stored in one of two shorter sizes as well as in full. Its bytes replace the
    // front of the record, and what lies beyond comes from the defaults.
    for (size_t stored : {DESIGN_SETTINGS_SIZE_10000, DESIGN_SETTINGS_SIZE_10300}) {
        // The filling 0x11 gives a unit code of 0x1111, outside the range of 1 to 8 that
        // GetUnitCode accepts, so the design counts as one in the default unit. The lengths beyond
        // the prefix can therefore be compared with those of a new design without converting them.
        std::vector<uint8_t> block(stored, 0x11);
        DesignSettings* s = LoadDesignSettingsBlock(block.data(), block.size());
        ASSERT_NE(s, nullptr);
        for (size_t i = stored; i < DESIGN_SETTINGS_SIZE; ++i) {
            if (i >= 1334 && i <= 1346) continue;  // cleared by the reader either way
            // Stud spacing and the modified flag are left out because the reader may rewrite them
            // whatever the block's size; StudSpacingFixOnRead and the round trip above check them.
            if (i >= DS_STUD_SPACING.offset && i < DS_STUD_SPACING.offset + 4) continue;
            if (i >= DS_MODIFIED.offset && i < DS_MODIFIED.offset + 4) continue;
            ASSERT_EQ(s->bytes[i], defaults.s->bytes[i]) << "byte " << i << " of " << stored;
        }
        FreeDesignSettings(s);
    }
}

TEST(SettingsLayout, StudSpacingFixOnRead) {
    struct Case {
        // In inches, 4 is too small and becomes 16, while 6 and 24 are kept. NaN compares false
        // with each number, so a plain test for being too small would let it through; it has to
        // become 16 as well.
        float stored, read;
    } cases[] = {{4.0f, 16.0f}, {6.0f, 6.0f}, {std::nanf(""), 16.0f}, {24.0f, 24.0f}};
    for (const Case& c : cases) {
        SettingsPtr p;
        Set(p.s, DS_STUD_SPACING, c.stored);
        DesignSettings* s = LoadDesignSettingsBlock(p.s->bytes, DESIGN_SETTINGS_SIZE_10300);
        // GetStored is used and not GetStudSpacing, because that getter replaces small values
        // itself and would hide a fix that the reader had left out.
        EXPECT_EQ(GetStored(s, DS_STUD_SPACING), c.read) << c.stored;
        FreeDesignSettings(s);
    }
}

// The lengths of the read fixes and of the defaults are inches: a design in
// another unit gets each of them in its own unit.
TEST(SettingsLayout, ReadFixesAndDefaultsAreInchesInTheDesignsUnit) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Stud {
        // The smallest spacing kept is 6 inches, measured in the design's unit. 0.5 feet is
        // exactly 6 inches and stays; 0.15 metres is about 5.9 inches and is replaced. 16 would be
        // fine in inches, but 16 millimetres is about 0.63 inches, so it becomes 406.4.
        uint16_t unit;
        float stored, read;
    } studs[] = {{UNIT_METERS, 0.4064f, 0.4064f},
                 {UNIT_METERS, 0.15f, InchesToMeters(16.0f)},
                 {UNIT_FEET, 0.5f, 0.5f},
                 {UNIT_FEET, 0.4f, InchesToFeet(16.0f)},
                 {UNIT_MILLIMETERS, 160.0f, 160.0f},
                 {UNIT_MILLIMETERS, 16.0f, InchesToMillimeters(16.0f)},
                 {UNIT_MILLIMETERS, nan, InchesToMillimeters(16.0f)}};
    for (const Stud& c : studs) {
        SettingsPtr p;
        Set(p.s, DS_UNIT_CODE, c.unit);
        Set(p.s, DS_STUD_SPACING, c.stored);
        DesignSettings* s = LoadDesignSettingsBlock(p.s->bytes, DESIGN_SETTINGS_SIZE);
        EXPECT_EQ(GetStored(s, DS_STUD_SPACING), c.read) << c.unit << " " << c.stored;
        FreeDesignSettings(s);
    }
    // A setting that is no number, or infinite, takes its default.
    SettingsPtr p;
    Set(p.s, DS_UNIT_CODE, UNIT_MILLIMETERS);
    // The lot has a unit of its own, apart from the design's. With the design in millimetres and
    // the lot in metres, the two kinds of default must come out in different units below.
    Set(p.s, DS_LOT_UNIT, 2);
    // A length that is a proper number is not touched on loading: 1000 stays 1000, and no
    // conversion is applied to stored values.
    Set(p.s, DS_GRID_SPACING_H, 1000.0f);
    Set(p.s, DS_NUDGE_DISTANCE, nan);
    Set(p.s, DS_WALL_HEIGHT, inf);
    Set(p.s, DS_LOT_WIDTH, -inf);
    Set(p.s, DS_WALK_X, nan);
    Set(p.s, DS_PLAN_SCALE, inf);
    DesignSettings* s = LoadDesignSettingsBlock(p.s->bytes, DESIGN_SETTINGS_SIZE);
    EXPECT_EQ(GetStored(s, DS_GRID_SPACING_H), 1000.0f);
    EXPECT_EQ(Get(s, DS_NUDGE_DISTANCE), InchesToMillimeters(12.0f));
    EXPECT_EQ(Get(s, DS_WALL_HEIGHT), InchesToMillimeters(96.0f));
    // 1800 inches are 45.72 metres. Converting with the design's unit would give 45720 here, a
    // thousand times too much.
    EXPECT_EQ(Get(s, DS_LOT_WIDTH), InchesToMeters(1800.0f));  // 150 feet
    EXPECT_EQ(Get(s, DS_WALK_X), 0.0f);
    // The plan scale falls back to a bare 36 although the design is in millimetres: it is no
    // length, so its default is not converted.
    EXPECT_EQ(GetStored(s, DS_PLAN_SCALE), 36.0f);
    FreeDesignSettings(s);
    // The lengths a short block does not store are the defaults in its unit.
    Set(p.s, DS_UNIT_CODE, UNIT_METERS);
    // The same record is loaded again as a shorter block. The deck fields lie beyond its 1418
    // bytes and are filled in as metres, while the stair width at 794 lies inside, so its 48 is
    // taken as it stands.
    s = LoadDesignSettingsBlock(p.s->bytes, DESIGN_SETTINGS_SIZE_10300);
    EXPECT_EQ(Get(s, DS_DECK_ELEVATION), InchesToMeters(24.0f));
    EXPECT_EQ(Get(s, DS_DECK_STEPS_WIDTH), InchesToMeters(60.0f));
    EXPECT_EQ(Get(s, DS_STAIR_WIDTH), 48.0f);  // stored: the block's own
    FreeDesignSettings(s);
    // In the shortest size the stair width is not stored either, so this time it is the default of
    // 48 inches, 1.2192 in metres. The same 48 above and this value differ only in where the
    // number came from.
    s = LoadDesignSettingsBlock(p.s->bytes, DESIGN_SETTINGS_SIZE_10000);
    EXPECT_EQ(Get(s, DS_STAIR_WIDTH), InchesToMeters(48.0f));
    EXPECT_EQ(GetStored(s, DS_STUD_SPACING), InchesToMeters(16.0f));
    EXPECT_EQ(Get(s, DS_LIGHT_INTENSITY), 25000.0f);  // no length
    FreeDesignSettings(s);
}

TEST(SettingsAccess, FallbackLengthsAreInchesInTheDesignsUnit) {
    SettingsPtr p;
    Set(p.s, DS_UNIT_CODE, UNIT_MILLIMETERS);
    // Here nothing is loaded: the values are spoilt in a live record, so the getters have to find
    // the design's unit and convert the fallback themselves, 12 inches to 304.8 millimetres.
    Set(p.s, DS_GRID_SPACING_H, 0.0f);
    Set(p.s, DS_SNAP_SPACING_V, -1.0f);
    // 100 millimetres are about 3.9 inches, under the limit of 6, so the getter answers 16 inches.
    // The 160 set further down is about 6.3 inches and is returned unchanged.
    Set(p.s, DS_STUD_SPACING, 100.0f);
    EXPECT_EQ(GetGridSpacingH(p.s), InchesToMillimeters(12.0f));
    EXPECT_EQ(GetSnapSpacingV(p.s), InchesToMillimeters(2.0f));
    EXPECT_EQ(GetStudSpacing(p.s), InchesToMillimeters(16.0f));
    Set(p.s, DS_STUD_SPACING, 160.0f);
    EXPECT_EQ(GetStudSpacing(p.s), 160.0f);
}

TEST(SettingsAccess, OutOfRecordAccessReadsZeroAndWritesNothing) {
    SettingsPtr p;
    std::vector<uint8_t> before(p.s->bytes, p.s->bytes + DESIGN_SETTINGS_SIZE);
    // A four-byte field that starts 2 bytes before the end lies half inside. The access must be
    // refused as a whole; writing the two bytes that fit would change the record.
    Set(p.s, Field<uint32_t>{DESIGN_SETTINGS_SIZE - 2}, 0xFFFFFFFF);
    // This offset is chosen for a bounds check that adds: SIZE_MAX - 1 plus the 6 bytes of an
    // RGB16 wraps round to 4, which looks like an end inside the block. Both writes are followed
    // by a comparison of the full block.
    Set(p.s, Field<RGB16>{SIZE_MAX - 1}, RGB16_UNSET);
    EXPECT_EQ(std::memcmp(before.data(), p.s->bytes, DESIGN_SETTINGS_SIZE), 0);
    EXPECT_EQ(Get(p.s, Field<uint32_t>{DESIGN_SETTINGS_SIZE - 2}), 0u);
    // A null record reads as 0 at this level; the fallbacks come from the getters, which are
    // tested with null in the next test.
    EXPECT_EQ(GetStored(nullptr, DS_PLAN_SCALE), 0.0f);
}

TEST(SettingsAccess, SanitisingGettersFallBackToDefaults) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each row names a field, its getter, a usable value and the fallback. The fallbacks equal the
    // defaults of a new design, so a changed default has to be changed here too. The good values
    // differ from the fallbacks; otherwise a getter that ignored the record would pass.
    struct FloatCase {
        CheckedField<float> field;
        float (*get)(const DesignSettings*);
        float good, fallback;
    } floats[] = {{DS_PLAN_SCALE, GetPlanScale, 48.0f, 36.0f},
                  {DS_ZOOM, GetPlanZoom, 2.0f, 0.6f},
                  {DS_PLAN_VIEW_ZOOM, GetPlanViewZoom, 1.5f, 0.6f},
                  {DS_ELEVATION_VIEW_ZOOM, GetElevationViewZoom, 0.25f, 0.5f},
                  {DS_GRID_SPACING_H, GetGridSpacingH, 24.0f, 12.0f},
                  {DS_GRID_SPACING_V, GetGridSpacingV, 6.0f, 12.0f}};
    for (const FloatCase& c : floats) {
        SettingsPtr p;
        Set(p.s, c.field, c.good);
        EXPECT_EQ(c.get(p.s), c.good) << c.field.offset;
        // Zero and negative values are refused along with NaN and the infinities, because a scale,
        // zoom or grid spacing has to be a finite number above 0. NaN needs its own check, as it
        // is neither above nor below a limit.
        for (float bad : {0.0f, -1.0f, nan, inf, -inf}) {
            Set(p.s, c.field, bad);
            EXPECT_EQ(c.get(p.s), c.fallback) << c.field.offset << " " << bad;
        }
        EXPECT_EQ(c.get(nullptr), c.fallback);
    }
    // Both ends of a range are included. For GetPolygonSides 3 and 64 come back as stored, while 2
    // and 65 give 6.
    struct IntCase {
        CheckedField<uint16_t> field;
        uint16_t (*get)(const DesignSettings*);
        uint16_t lo, hi, fallback;
    } ints[] = {{DS_VIEW_ORIENTATION, GetViewOrientation, 1, 3, 2},
                {DS_UNIT_CODE, GetUnitCode, 1, 8, 1},
                {DS_SCALE_UNIT, GetScaleUnitCode, 1, 8, 1},
                {DS_NUMBER_FORMAT, GetNumberFormat, 5058, 5064, 5064},
                {DS_CURVE_SAMPLES, GetCurveSamples, 1, 64, 8},
                {DS_POLYGON_SIDES, GetPolygonSides, 3, 64, 6}};
    for (const IntCase& c : ints) {
        SettingsPtr p;
        for (uint16_t v : {c.lo, c.hi}) {
            Set(p.s, c.field, v);
            EXPECT_EQ(c.get(p.s), v) << c.field.offset;
        }
        // The casts are needed because c.lo - 1 is an int, and a braced list of mixed types gives
        // the loop no single element type. 0xFFFF is the largest value the field can store, far
        // above each range.
        for (uint16_t v : {uint16_t(c.lo - 1), uint16_t(c.hi + 1), uint16_t(0xFFFF)}) {
            Set(p.s, c.field, v);
            EXPECT_EQ(c.get(p.s), c.fallback) << c.field.offset << " " << v;
        }
    }
}

TEST(SettingsAccess, SnapZeroMeansNoSnapButNegativeIsDefault) {
    SettingsPtr p;
    // Zero is a legal snap spacing and comes back unchanged, unlike the grid spacing, where 0
    // gives 12. Code that divides by the snap spacing therefore has to deal with 0 itself. Below
    // zero, the default of 2 is used.
    Set(p.s, DS_SNAP_SPACING_H, 0.0f);
    EXPECT_EQ(GetSnapSpacingH(p.s), 0.0f);
    Set(p.s, DS_SNAP_SPACING_V, -3.0f);
    EXPECT_EQ(GetSnapSpacingV(p.s), 2.0f);
}

TEST(SettingsAccess, LightDirectionAndFinalPasses) {
    SettingsPtr p;
    // 7 is the last direction accepted. 8 falls back to 5, the default, and is not cut down to the
    // nearest end of the range.
    Set(p.s, DS_LIGHT_DIRECTION, 7);
    EXPECT_EQ(GetLightDirection(p.s), 7u);
    Set(p.s, DS_LIGHT_DIRECTION, 8);
    EXPECT_EQ(GetLightDirection(p.s), 5u);
    // The passes a render runs: the nearest of 4, 8, 15 and 24, 0 as 8.
    for (auto [stored, passes] : {std::pair{0u, 8u}, {24u, 24u}, {5u, 4u}, {12u, 15u}}) {
        // 5 is 1 away from 4 and 3 away from 8, so it gives 4; 12 is 4 away from 8 and 3 away from
        // 15, so it gives 15. 0 is special: it gives 8, though 4 is nearer.
        Set(p.s, DS_FINAL_PASSES, stored);
        EXPECT_EQ(GetFinalPasses(p.s), passes) << stored;
    }
}

TEST(SettingsAccess, LotFallsBackWhenUnusable) {
    SettingsPtr p;
    float r[4];
    Set(p.s, DS_LOT_RIGHT, 2400.0f);
    // The rectangle comes as top, left, bottom, right. A changed but usable edge is returned as
    // stored, which shows that the fallback below is not simply the constant answer.
    GetLotRect(p.s, r);
    EXPECT_EQ(r[3], 2400.0f);
    // One bad edge is enough to drop the whole lot, for the other edges mean little without it.
    // Next to the default edges of -1800 and 1800, a left of 40000 lies beyond the right edge, a
    // bottom of -1800 meets the top, and a right of -2000 lies before the left edge.
    struct Case {
        CheckedField<float> field;
        float value;
    } bad[] = {{DS_LOT_TOP, std::nanf("")},
               {DS_LOT_LEFT, 40000.0f},
               {DS_LOT_BOTTOM, -1800.0f} /* empty */,
               {DS_LOT_RIGHT, -2000.0f}};
    for (const Case& c : bad) {
        // A fresh record for each case keeps the spoilt edge the only one; in a shared record the
        // first case would make the later ones fall back too.
        SettingsPtr q;
        Set(q.s, c.field, c.value);
        GetLotRect(q.s, r);
        EXPECT_EQ(r[0], -1800.0f);
        EXPECT_EQ(r[1], -1800.0f);
        EXPECT_EQ(r[2], 1800.0f);
        EXPECT_EQ(r[3], 1800.0f);
    }
}

TEST(SettingsAccess, TracePathStopsAtNulOrTheFieldEnd) {
    SettingsPtr p;
    EXPECT_EQ(GetTracePath(p.s), "");
    std::memcpy(p.s->bytes + DS_TRACE_PATH.offset, "C:\\PLAN.BMP", 12);
    // The 12 bytes copied are the 11 characters and their NUL, and the path ends at that NUL. The
    // field is then filled to its last byte, so that only the field's size can end the string; a
    // plain C string read would run on into the next fields.
    EXPECT_EQ(GetTracePath(p.s), "C:\\PLAN.BMP");
    std::memset(p.s->bytes + DS_TRACE_PATH.offset, 'A', DS_TRACE_PATH_SIZE);  // unterminated
    EXPECT_EQ(GetTracePath(p.s), std::string(DS_TRACE_PATH_SIZE, 'A'));
}

TEST(SettingsFlags, SyncRoutinesKeepOtherBitsAndClearOutOfRange) {
    SettingsPtr p;
    Set(p.s, DS_DIM_STYLE, 5092);
    // The default attributes are 0x000C0008. Mark 5092 clears bit 3, which stood for 5089, and
    // sets bit 6, so the bit is the mark minus 5086. The two upper bits belong to other settings
    // and have to survive.
    SyncDimensionStyleFlags(p.s);
    EXPECT_EQ(Get(p.s, DS_DIM_ATTRIBUTES), 0x000C0040u);
    Set(p.s, DS_DIM_STYLE, 5093);
    // 5093 is just past the marks that have a bit. The old bit goes and no new one is set, so a
    // value out of range does not spill into the bit next to the group.
    SyncDimensionStyleFlags(p.s);
    EXPECT_EQ(Get(p.s, DS_DIM_ATTRIBUTES), 0x000C0000u);
    Set(p.s, DS_DIM_TOGGLE, 5056);
    // 5056 sets bit 11, or 0x800, and nothing else changes. The end mark group was emptied by the
    // step before, so that bit is the only new one.
    SyncStyleToggleFlags(p.s);
    EXPECT_EQ(Get(p.s, DS_DIM_ATTRIBUTES), 0x000C0800u);
    Set(p.s, DS_NUMBER_FORMAT, 5058);
    // 5058 sets bit 12 and clears bit 18, which stood for the default 5064, so here the bit is the
    // format minus 5046. Bit 11 from the toggle and bit 19 stay.
    SyncNumberFormatFlags(p.s);
    EXPECT_EQ(Get(p.s, DS_DIM_ATTRIBUTES), 0x00081800u);
    Set(p.s, DS_NUMBER_FORMAT, 1);
    // Format 1 lies outside the group, so bit 12 is cleared and none set. What remains,
    // 0x00080800, is bit 19 and the toggle's bit 11. The null call at the end only has to return.
    SyncNumberFormatFlags(p.s);
    EXPECT_EQ(Get(p.s, DS_DIM_ATTRIBUTES), 0x00080800u);
    SyncNumberFormatFlags(nullptr);
}

TEST(SettingsFlags, TextPropertiesRoundTripThroughTheRecord) {
    SettingsPtr p;
    TextProperties a;
    InitTextProperties(p.s, &a);
    // The values changed here all differ from a new design's, so a field that Store or Load left
    // out would come back as its default. The end mark is left alone to show that the rest is
    // carried over as well.
    a.first = 0;
    a.color1Common = 0;
    a.color1 = RGB16{1, 2, 3};
    a.align = TEXT_ALIGN_CENTER;
    StoreTextProperties(p.s, &a);
    TextProperties b;
    LoadTextProperties(p.s, &b);
    EXPECT_EQ(b.first, 0);
    EXPECT_EQ(b.color1Common, 0);
    EXPECT_EQ(b.color1, (RGB16{1, 2, 3}));
    EXPECT_EQ(b.align, TEXT_ALIGN_CENTER);
    EXPECT_EQ(b.endMark, 5089);
    // Reading the record directly pins the layout. A wrong offset used by both Store and Load
    // would cancel out in the comparisons above, but not here. The group starts at 186, so these
    // are the bytes at 190 and 232 in the table.
    EXPECT_EQ(Get(p.s, DS_TEXT_PROPERTIES[4]), 0);  // colour-1 common flag
    EXPECT_EQ(Get(p.s, Field<int16_t>{DS_TEXT_PROPERTIES.offset + 46}), 42);  // alignment
}

// ---- The settings table ----------------------------------------------------

// The blocks that the record's code gave before its fields, defaults and read
// fixes came from one table, kept as they were: a new design's block, and the
// block read from 1418 bytes of 0xFF in a design in millimetres whose lot is
// in metres (every f32 no number, every length beyond the block unstored).
constexpr const char kNewDesignBlock[] =
    "0000003F000000BF01000000E144000000000000E1C4020001000001000101000000404100004041000000400000"
    "0040320000004041060001000A000000E1C40000E1C40000E1440000E14413000100010001000100010000001643"
    "00001643E1130000000000000000BD130000804009005F5F8F8F2F2F000000000000FFFFFFFFFFFF00006868A0A0"
    "C81318000100000010420100010000000000803F398EE33C080006003200050008009A99193F6400000008000C00"
    "EC13010102000100FFFFFFFFFFFF01000100010000000000000001000600010000000100E113010000000100BD13"
    "01002900050009000000A040000080400000C042F0F0F0F0F0F00000000000000000F4010000F0410000A0420000"
    "4040B0B07C7C1E1E58020000010000001042000060420000C04100004040B0B07C7C1E1E0D000000E04000004041"
    "010000000000EEEED6D6A8A80800FFFFFFFFFFFF03009A99193F0000003F0A0000000000000000000060D1440050"
    "C347000010411E0000000C0000000000FA44000034420050434704000700BFBFD0D0F0F001000100000001000000"
    "A0410000A5430000599B4C00FFFFFF00DF6C69005D6ED3006A6F570057D426004C3CB000C13D4C007FA072009270"
    "5C003E4E8A007B848C00EBD3C600BBAB8500C25D3D00A4374500FFA92E00E6D5520084BEB500CDBEB1005BA87F00"
    "C0D83B00284BFE000092D200B2560400C2949400C0B626001FA01200C2687D00FADC8C00E4D3E200FAB93E001A61"
    "140082B6C800FFE800006A377600ECE4BA00EFD7AE00F0CF9F00BE947A00826338007B65570089776B00BF8F7100"
    "E1D2B900C2825B00D5AE9C00A2593B0000007F00FF007F007F7FFF000000FF0000FFFF00FF000000FF7F0000BBE2"
    "1D00FFFF0000FF00FF00FF7FFF003F003F00FFFFFF00F4F4F400E0E0E000D0D0D000C0C0C000A0A0A0008E8E8E00"
    "8888880080808000707070005C5C5C00000000000E06000000000000000000000000000010420000004000000040"
    "0000B0400100C7C79B9B7070BF020000C040000010420000404000008040FFFFFFFFFFFF0000104200001042FFFF"
    "FFFFFFFF7E04000090410200000040420000E04000002041000010420101000010420000C0400101000000000000"
    "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "00000000803F0000803F00000000FFFFFFFFFFFF00000000808000000000803E000048430000C842000048C30800"
    "00000050C34600008041000000000000000000000000000000000500000000000000000000000000C04101000000"
    "10420000C04001000101000070420000C041";
// The string holds two digits for each byte of the full block, including the part beyond the 1418
// bytes given to the reader. A deliberate change to a read fix or to a default in that part has to
// be made here too.
constexpr const char kFixedFFBlock[] =
    "FFFFFFFFFFFFFFFFFFFF0000E144000000000000E1C4FFFFFFFFFFFFFFFFFFFF7A6698437A6698434E334B424E33"
    "4B42FFFF7A669843FFFFFFFFFFFF0000E1C40000E1C40000E1440000E144FFFFFFFFFFFFFFFFFFFF020060E13642"
    "60E13642FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"
    "FFFFFFFFFFFF00001042FFFF0500FFFF0000803F398EE33CFFFFFFFFFFFFFFFFFFFF9A99193FFFFFFFFFFFFFFFFF"
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"
    "FFFFFFFFFFFFFFFF2100FE424E33CB427A661845FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF19803E442100FE447A66"
    "9842FFFFFFFFFFFFFFFFFFFFFFFFB8996444E4CCB1447A6618447A669842FFFFFFFFFFFFFFFF0000E04000004041"
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF9A99193F0000003FFFFF00000000000000000060D144FFFF"
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF0000"
    "A0410000A543FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFB8996444FFFFFFFFFFFFFFFF"
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFB8996444B8996444FFFF"
    "FFFFFFFFFFFF00009041FFFF7A669844E4CC314321007E43B8996444FFFFB89964447A661843FFFFFFFFFFFFFFFF"
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"
    "00FF0000803F0000803F000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFF0000803E000048430000C842000048C3FFFF"
    "FFFF0050C3464E33CB43FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF00000000FFFFFFFF7A6618440100B899"
    "64447A661843010001011980BE447A661844";

std::vector<uint8_t> FromHex(const char* hex) {
    std::vector<uint8_t> bytes;
    // The second test is reached only when hex[i] is not the end, so the loop does not read past
    // the terminator, and a lone last digit is dropped. The size check in ExpectBlock then reports
    // a string that is too short.
    for (size_t i = 0; hex[i] && hex[i + 1]; i += 2)
        bytes.push_back(uint8_t(std::stoul(std::string(hex + i, 2), nullptr, 16)));
    return bytes;
}

// Compares a record, which must not be null, with a block written in hex. The ASSERT only returns
// from this helper, so the calling test goes on after it.
void ExpectBlock(const DesignSettings* s, const char* hex) {
    const std::vector<uint8_t> expected = FromHex(hex);
    // The sizes must agree before the loop, because it indexes expected by the size of the record.
    ASSERT_EQ(expected.size(), DESIGN_SETTINGS_SIZE);
    int differences = 0;
    // The comparison stops after ten differences: a field that moved would shift the bytes after
    // it and fill the log with hundreds of lines.
    for (size_t i = 0; i < DESIGN_SETTINGS_SIZE && differences < 10; ++i)
        if (s->bytes[i] != expected[i]) {
            ++differences;
            // The bytes are printed as int, since the stream would show a uint8_t as a character.
            ADD_FAILURE() << "byte " << i << " is " << int(s->bytes[i]) << ", was "
                          << int(expected[i]);
        }
}

TEST(SettingsTable, ANewDesignsBlockIsTheOneOfBefore) {
    SettingsPtr p;
    ExpectBlock(p.s, kNewDesignBlock);
    // The second record is a local variable that is given no values before the call, so
    // InitDesignSettings has to write the full block itself and cannot rely on memory that was
    // zeroed for it. Both ways of making a new design must give the same bytes.
    DesignSettings d;
    InitDesignSettings(&d);
    ExpectBlock(&d, kNewDesignBlock);
}

TEST(SettingsTable, TheReadFixesGiveTheBlockOfBefore) {
    // In a block of 0xFF each f32 reads as NaN and each u16 as 65535, so fixes for floats have to
    // act on nearly the full stored part. Fields without a fix are expected to keep their 0xFF.
    std::vector<uint8_t> block(DESIGN_SETTINGS_SIZE_10300, 0xFF);
    // The units are the exception and are set to usable values, low byte first. Left at 0xFFFF the
    // unit code would be out of range and count as the default unit, and the fixes would not be
    // seen to convert their inches.
    block[DS_UNIT_CODE.offset] = UNIT_MILLIMETERS;
    block[DS_UNIT_CODE.offset + 1] = 0;
    block[DS_LOT_UNIT.offset] = 2;
    block[DS_LOT_UNIT.offset + 1] = 0;
    DesignSettings* s = LoadDesignSettingsBlock(block.data(), block.size());
    ASSERT_NE(s, nullptr);
    ExpectBlock(s, kFixedFFBlock);
    FreeDesignSettings(s);
}

// One field as the settings table declares it: the name for messages, then its place in the block.
struct TableField {
    const char* name;
    size_t offset, width;
};

// Every field of the table lies inside the block, each begins where the one
// before it ends, and together they cover the block: no two share a byte
// and none is left out.
TEST(SettingsTable, TheFieldsCoverTheBlockOnceInOffsetOrder) {
// DESIGN_SETTINGS calls the macro it is given once for each field. This one ignores the arguments
// at, type, value and rule and asks the generated constant for its offset and width, so the test
// sees what the accessors use. The list follows the table by itself and needs no upkeep.
#define TABLE_FIELD(name, at, type, value, rule) {#name, name.offset, name.width},
    const TableField fields[] = {DESIGN_SETTINGS(TABLE_FIELD)};
#undef TABLE_FIELD
    // end is where the next field has to begin, starting at 0. A field at 10 with a width of 4
    // moves it to 14: a next offset of 12 would overlap and one of 16 would leave a gap.
    size_t end = 0;
    for (const TableField& f : fields) {
        EXPECT_LE(f.offset + f.width, DESIGN_SETTINGS_SIZE) << f.name << " ends past the block";
        EXPECT_EQ(f.offset, end) << f.name
                                 << (f.offset < end ? " overlaps the field before it"
                                                    : " leaves a gap before it");
        // The new end is taken from the field itself and not from a running sum of widths, so one
        // misplaced field does not make each later one fail as well.
        end = f.offset + f.width;
    }
    // Without this check a table that stopped early would pass, since the loop looks only between
    // neighbouring fields and for ends beyond the block.
    EXPECT_EQ(end, DESIGN_SETTINGS_SIZE);
}

}  // namespace
