// The design settings record: 1444 little-endian bytes that design files
// store as one raw block.
//
// The record is a byte buffer, never a packed struct: fields sit at odd
// offsets. Values are read and written with Get and Set through the DS_
// fields, each of which carries its offset and its stored type. The buffer
// keeps exactly the bytes it was given, so a design read from a file is
// written back byte for byte; values that divide, loop or index are read
// through the sanitising getters, which return a usable value whatever the
// bytes hold.
#pragma once

#include <cstddef>
#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>

#include "model/records.h"

inline constexpr size_t DESIGN_SETTINGS_SIZE = 1444;
inline constexpr size_t DESIGN_SETTINGS_SIZE_10000 = 794;   // stored by version 10000
inline constexpr size_t DESIGN_SETTINGS_SIZE_10300 = 1418;  // stored by version 10300

struct DesignSettings {
    uint8_t bytes[DESIGN_SETTINGS_SIZE];
};

// ---- Fields ----------------------------------------------------------------
// Each field names its byte offset and the type stored there. Get and Set
// read and write exactly that type, so no field is read or written at
// another width. Lengths are in the design unit (offset 150) unless said.
template <typename T>
concept SettingValue =
    std::same_as<T, uint8_t> || std::same_as<T, uint16_t> || std::same_as<T, int16_t> ||
    std::same_as<T, uint32_t> || std::same_as<T, float> || std::same_as<T, RGB16>;

// The bytes a value takes in the record: an RGB16 is three u16.
template <SettingValue T>
inline constexpr size_t kSettingSize = std::same_as<T, RGB16> ? 6 : sizeof(T);

// Each kind of field gives the bytes it takes in the record as `width`.
template <SettingValue T>
struct Field {
    size_t offset;
    static constexpr size_t width = kSettingSize<T>;
};

// A field whose stored value may be unusable (a zero scale, a unit code out
// of range): it is read through its sanitising getter below. Get does not take
// it; GetStored reads the stored value where that is what is wanted (see
// there). Set takes it as it takes a field.
template <SettingValue T>
struct CheckedField {
    size_t offset;
    static constexpr size_t width = kSettingSize<T>;
    explicit constexpr operator Field<T>() const { return Field<T>{offset}; }
};

// A row of fields of one type. An index past the row names no field: it
// reads 0 and is not written.
template <SettingValue T, size_t N>
struct FieldRow {
    size_t offset;
    static constexpr size_t count = N;
    static constexpr size_t width = N * kSettingSize<T>;
    constexpr Field<T> operator[](size_t i) const {
        return Field<T>{i < N ? offset + i * kSettingSize<T> : DESIGN_SETTINGS_SIZE};
    }
};

// A run of raw bytes, reached through `bytes + offset`; byte i is a u8 field.
template <size_t N>
struct ByteRun {
    size_t offset;
    static constexpr size_t size = N;
    static constexpr size_t width = N;
    constexpr Field<uint8_t> operator[](size_t i) const {
        return Field<uint8_t>{i < N ? offset + i : DESIGN_SETTINGS_SIZE};
    }
};

inline constexpr size_t DS_PALETTE_COUNT = 72;
using PaletteRow = FieldRow<uint32_t, DS_PALETTE_COUNT>;
inline constexpr size_t DS_TRACE_PATH_SIZE = 512;

// ---- The table -------------------------------------------------------------
// Every field of the record, once and in offset order, as
// X(name, offset, type, default, read rule). From this list come the DS_
// fields below, a new design's defaults (InitDesignSettings) and what a read
// does to each field (LoadDesignSettingsBlock, ApplySettingsReadFixes).
// The fields named DS_UNREAD_<offset> are read by nothing: they keep the
// value they are made with or read with. Lengths default in inches; a
// default may name the default of a field above it as <name>_DEFAULT. The
// read rules:
//   KEEP      the stored value stays as it is.
//   FINITE    an infinite value or no number takes the default.
//   LENGTH    a length in the design's unit: FINITE, and its default, the
//             one a block too short to hold it gives as well, is the inches
//             of the table in the design's unit.
//   LOT_SIDE  a side of the lot in the lot's unit: FINITE, the default feet
//             given in metres in a lot in metres.
//   Range(low, high)        brought into the range; no number takes the default.
//   LengthAtLeast(inches)   a LENGTH below that many inches takes the default.
//   CLEAR     takes the default on every read: a value of one session only.
// clang-format off
#define DESIGN_SETTINGS(X)                                                                         \
    /* View, guides, grid and snap. */                                                             \
    X(DS_UNREAD_0, 0, Field<float>, 0.5f, KEEP)                                                    \
    X(DS_UNREAD_4, 4, Field<float>, -0.5f, KEEP)                                                   \
    X(DS_UNREAD_8, 8, Field<uint16_t>, 1, KEEP)                                                    \
    /* plan points: the x a dragged point may not cross */                                         \
    X(DS_X_GUIDE, 10, Field<float>, 1800.0f, FINITE)                                               \
    X(DS_ELEVATION_GUIDE, 14, Field<float>, 0.0f, FINITE)                                          \
    X(DS_DEPTH_GUIDE, 18, Field<float>, -1800.0f, FINITE)                                          \
    X(DS_VIEW_ORIENTATION, 22, CheckedField<uint16_t>, 2, KEEP) /* 1 front, 2 plan, 3 side */      \
    X(DS_ELEVATION_GUIDE_ON, 24, Field<uint8_t>, 1, KEEP) /* also the plan picture's grid lines */ \
    X(DS_DEPTH_GUIDE_ON, 25, Field<uint8_t>, 0, KEEP)                                              \
    X(DS_X_GUIDE_ON, 26, Field<uint8_t>, 0, KEEP)                                                  \
    X(DS_UNREAD_27, 27, Field<uint8_t>, 1, KEEP)                                                   \
    X(DS_UNREAD_28, 28, Field<uint8_t>, 0, KEEP)                                                   \
    X(DS_GRID_VISIBLE, 29, Field<uint8_t>, 1, KEEP)                                                \
    X(DS_SNAP_TO_GRID, 30, Field<uint8_t>, 1, KEEP)                                                \
    X(DS_UNREAD_31, 31, Field<uint8_t>, 0, KEEP)                                                   \
    X(DS_GRID_SPACING_H, 32, CheckedField<float>, 12.0f, LENGTH)                                   \
    X(DS_GRID_SPACING_V, 36, CheckedField<float>, 12.0f, LENGTH)                                   \
    X(DS_SNAP_SPACING_H, 40, CheckedField<float>, 2.0f, LENGTH)                                    \
    X(DS_SNAP_SPACING_V, 44, CheckedField<float>, 2.0f, LENGTH)                                    \
    X(DS_SCROLL_STEP, 48, Field<uint16_t>, 50, KEEP) /* pixels of a scroll bar arrow */            \
    X(DS_NUDGE_DISTANCE, 50, Field<float>, 12.0f, LENGTH) /* shown by its dialog only */           \
    X(DS_LINE_STYLE, 54, Field<uint16_t>, 6, KEEP) /* of new CAD objects and plants */             \
    X(DS_PEN_WIDTH, 56, Field<uint16_t>, 1, KEEP) /* of new CAD objects and plants */              \
    X(DS_UNREAD_58, 58, Field<uint16_t>, 10, KEEP)                                                 \
    /* Lot, in plan points. */                                                                     \
    X(DS_LOT_TOP, 60, CheckedField<float>, -1800.0f, FINITE) /* minimum depth */                   \
    X(DS_LOT_LEFT, 64, CheckedField<float>, -1800.0f, FINITE) /* minimum x */                      \
    X(DS_LOT_BOTTOM, 68, CheckedField<float>, 1800.0f, FINITE) /* maximum depth */                 \
    X(DS_LOT_RIGHT, 72, CheckedField<float>, 1800.0f, FINITE) /* maximum x */                      \
    X(DS_UNREAD_76, 76, Field<uint16_t>, 19, KEEP)                                                 \
    X(DS_UNREAD_78, 78, Field<uint16_t>, 1, KEEP)                                                  \
    X(DS_UNREAD_80, 80, Field<uint16_t>, 1, KEEP)                                                  \
    X(DS_UNREAD_82, 82, Field<uint16_t>, 1, KEEP)                                                  \
    X(DS_UNREAD_84, 84, Field<uint16_t>, 1, KEEP)                                                  \
    X(DS_LOT_UNIT, 86, Field<uint16_t>, 1, KEEP) /* of the lot size dialog: 1 feet, 2 metres */    \
    X(DS_LOT_WIDTH, 88, Field<float>, 150.0f, LOT_SIDE) /* in that unit */                         \
    X(DS_LOT_DEPTH, 92, Field<float>, 150.0f, LOT_SIDE) /* in that unit */                         \
    /* Dimensions, colours, numbers and units. */                                                  \
    X(DS_DIM_STYLE, 96, Field<uint16_t>, 5089, KEEP) /* end-mark style, 5086 to 5092 */            \
    X(DS_DIM_VALUE1, 98, Field<uint32_t>, 0, KEEP) /* copied into new dimension labels */          \
    X(DS_DIM_VALUE2, 102, Field<uint32_t>, 0, KEEP) /* copied into new dimension labels */         \
    X(DS_DIM_TOGGLE, 106, Field<uint16_t>, DIM_TOGGLE_NONE, KEEP) /* style toggle, 5053 to 5056 */ \
    X(DS_UNREAD_108, 108, Field<float>, 4.0f, KEEP)                                                \
    X(DS_OUTLINE_SIDE, 112, Field<uint16_t>, 9, KEEP) /* 7, 8 one side, 9 both (wall alignment) */ \
    X(DS_GROUND_COLOR, 114, Field<RGB16>, Rgb(0x5F5F, 0x8F8F, 0x2F2F), KEEP) /* of the 3D view */  \
    /* third colour slot of new objects */                                                         \
    X(DS_SECOND_COLOR, 120, Field<RGB16>, Rgb(0, 0, 0), KEEP)                                      \
    /* working floor; first colour of new objects */                                               \
    X(DS_FOREGROUND_COLOR, 126, Field<RGB16>, RGB16_UNSET, KEEP)                                   \
    X(DS_BACKGROUND_COLOR, 132, Field<RGB16>, Rgb(0, 0x6868, 0xA0A0), KEEP) /* of the plan */      \
    X(DS_NUMBER_FORMAT, 138, CheckedField<uint16_t>, 5064, KEEP) /* 5058 to 5064 */                \
    X(DS_UNREAD_140, 140, Field<uint16_t>, 24, KEEP)                                               \
    X(DS_TOOLBAR_SHOWN, 142, Field<uint8_t>, 1, KEEP)                                              \
    X(DS_UNREAD_143, 143, Field<uint8_t>, 0, KEEP)                                                 \
    X(DS_PLAN_SCALE, 144, CheckedField<float>, 36.0f, FINITE) /* points = inches x 72 / scale */   \
    X(DS_SCALE_UNIT, 148, CheckedField<uint16_t>, 1, KEEP) /* user-defined scale's first unit */   \
    X(DS_UNIT_CODE, 150, CheckedField<uint16_t>, 1, KEEP) /* design length unit, 1 to 8 */         \
    X(DS_SCALE_RESCALE, 152, Field<uint8_t>, 0, KEEP) /* user-defined scale rescales objects */    \
    X(DS_UNREAD_153, 153, Field<uint8_t>, 0, KEEP)                                                 \
    X(DS_SCALE_LENGTH1, 154, Field<float>, 1.0f, FINITE) /* user-defined scale's two lengths */    \
    X(DS_SCALE_LENGTH2, 158, Field<float>, 0.027777778f, FINITE)                                   \
    X(DS_CURVE_SAMPLES, 162, CheckedField<uint16_t>, 8, KEEP) /* segments of one curved span */    \
    X(DS_POLYGON_SIDES, 164, CheckedField<uint16_t>, 6, KEEP) /* of the CAD polygon tool */        \
    X(DS_UNREAD_166, 166, Field<uint16_t>, 50, KEEP)                                               \
    X(DS_PICK_TOLERANCE, 168, Field<uint16_t>, 5, KEEP) /* pixels */                               \
    X(DS_CURVE_TENSION, 170, Field<uint16_t>, 8, KEEP) /* tenths */                                \
    X(DS_ZOOM, 172, CheckedField<float>, 0.6f, FINITE) /* zoom in force */                         \
    X(DS_TOOL_VALUE, 176, Field<uint16_t>, 100, KEEP) /* read by no tool in use */                 \
    X(DS_SYMMETRIC_LINES, 178, Field<uint8_t>, 0, KEEP)                                            \
    X(DS_UNREAD_179, 179, Field<uint8_t>, 0, KEEP)                                                 \
    /* attribute word of new dimensions; the style, toggle and number format give its */           \
    /* flags once the defaults are written (InitDesignSettings) */                                 \
    X(DS_DIM_ATTRIBUTES, 180, Field<uint32_t>, DIM_ATTR_CREATED, KEEP)                             \
    X(DS_TITLE_MODE, 184, Field<uint16_t>, 5100, KEEP) /* 5100 to 5103, not read */                \
    /* the TextProperties block: written from the defaults before and after it */                  \
    /* (InitTextProperties), field by field through LoadTextProperties and */                      \
    /* StoreTextProperties */                                                                      \
    X(DS_TEXT_PROPERTIES, 186, ByteRun<TEXT_PROPERTIES_SIZE>, 0, KEEP)                             \
    X(DS_RENDER_STYLE, 234, Field<int16_t>, 5, KEEP) /* 3D render style, 1 to 5 */                 \
    /* Wall, door, window and roof defaults. */                                                    \
    X(DS_WALL_THICKNESS_BUTTON, 236, Field<uint16_t>, 9, KEEP) /* 8 to 13, 14 custom */            \
    X(DS_WALL_CUSTOM_THICKNESS, 238, Field<float>, 5.0f, LENGTH)                                   \
    X(DS_WALL_THICKNESS, 242, Field<float>, 4.0f, LENGTH)                                          \
    X(DS_WALL_HEIGHT, 246, Field<float>, 96.0f, LENGTH)                                            \
    X(DS_WALL_COLOR, 250, Field<RGB16>, Grey(0xF0F0), KEEP)                                        \
    X(DS_UNREAD_256, 256, Field<uint32_t>, 0, KEEP)                                                \
    X(DS_UNREAD_260, 260, Field<uint32_t>, 0, KEEP)                                                \
    X(DS_DOOR_TYPE, 264, Field<uint16_t>, 500, KEEP) /* 500 to 503 */                              \
    X(DS_DOOR_WIDTH, 266, Field<float>, 30.0f, LENGTH)                                             \
    X(DS_DOOR_HEIGHT, 270, Field<float>, 80.0f, LENGTH)                                            \
    X(DS_DOOR_TRIM_WIDTH, 274, Field<float>, 3.0f, LENGTH)                                         \
    X(DS_DOOR_TRIM_COLOR, 278, Field<RGB16>, Rgb(0xB0B0, 0x7C7C, 0x1E1E), KEEP)                    \
    X(DS_WINDOW_TYPE, 284, Field<uint16_t>, 600, KEEP)                                             \
    X(DS_WINDOW_GRILLE1, 286, Field<uint16_t>, 0, KEEP)                                            \
    X(DS_WINDOW_GRILLE2, 288, Field<uint16_t>, 1, KEEP)                                            \
    X(DS_WINDOW_WIDTH, 290, Field<float>, 36.0f, LENGTH)                                           \
    X(DS_WINDOW_HEIGHT, 294, Field<float>, 56.0f, LENGTH)                                          \
    X(DS_WINDOW_ELEVATION, 298, Field<float>, 24.0f, LENGTH)                                       \
    X(DS_WINDOW_TRIM_WIDTH, 302, Field<float>, 3.0f, LENGTH)                                       \
    X(DS_WINDOW_TRIM_COLOR, 306, Field<RGB16>, Rgb(0xB0B0, 0x7C7C, 0x1E1E), KEEP)                  \
    X(DS_ROOF_PITCH_BUTTON, 312, Field<uint16_t>, 13, KEEP) /* 9 to 13, 14 custom */               \
    X(DS_ROOF_CUSTOM_PITCH, 314, Field<float>, 7.0f, FINITE) /* rise per 12 */                     \
    X(DS_ROOF_PITCH, 318, Field<float>, 12.0f, FINITE) /* rise per 12 */                           \
    /* The roof style, 1 to 6: the roof tool and builders read all 32 bits; the */                 \
    /* roof presets write the low 16 (SetRoofStyleLow). */                                         \
    X(DS_ROOF_STYLE, 322, Field<uint32_t>, 1, KEEP)                                                \
    X(DS_UNREAD_326, 326, Field<uint16_t>, 0, KEEP)                                                \
    /* of the colour-swatch dialog */                                                              \
    X(DS_SWATCH_COLOR, 328, Field<RGB16>, Rgb(0xEEEE, 0xD6D6, 0xA8A8), KEEP)                       \
    X(DS_DIM_STYLE_BUTTON, 334, Field<uint16_t>, 8, KEEP) /* 8 to 14 */                            \
    X(DS_DIM_COLOR, 336, Field<RGB16>, RGB16_UNSET, KEEP)                                          \
    X(DS_UNIT_SYSTEM, 342, Field<uint16_t>, 3, KEEP) /* 3 English, 4 metric */                     \
    X(DS_PLAN_VIEW_ZOOM, 344, CheckedField<float>, 0.6f, FINITE)                                   \
    X(DS_ELEVATION_VIEW_ZOOM, 348, CheckedField<float>, 0.5f, FINITE)                              \
    X(DS_PLAN_SCALE_BUTTON, 352, Field<uint16_t>, 10, KEEP) /* 8 to 11 */                          \
    /* Cameras and 3D view. */                                                                     \
    X(DS_WALK_HEADING, 354, Field<float>, 0.0f, FINITE) /* degrees */                              \
    X(DS_WALK_X, 358, Field<float>, 0.0f, FINITE)                                                  \
    /* the walk-through camera starts 125 points inside the lot's bottom edge */                   \
    X(DS_WALK_DEPTH, 362, Field<float>, DS_LOT_BOTTOM_DEFAULT - 125.0f, FINITE)                    \
    X(DS_UNREAD_366, 366, Field<float>, 100000.0f, KEEP)                                           \
    X(DS_UNREAD_370, 370, Field<float>, 9.0f, KEEP)                                                \
    X(DS_UNREAD_374, 374, Field<uint32_t>, 30, KEEP)                                               \
    X(DS_UNREAD_378, 378, Field<uint32_t>, 12, KEEP)                                               \
    X(DS_UNREAD_382, 382, Field<float>, 2000.0f, KEEP)                                             \
    X(DS_UNREAD_386, 386, Field<float>, 45.0f, KEEP)                                               \
    X(DS_UNREAD_390, 390, Field<float>, 50000.0f, KEEP)                                            \
    X(DS_UNREAD_394, 394, Field<uint16_t>, 4, KEEP)                                                \
    X(DS_WALK_SPEED, 396, Field<int16_t>, 7, KEEP) /* 6 to 10 */                                   \
    X(DS_SKY_COLOR, 398, Field<RGB16>, Rgb(0xBFBF, 0xD0D0, 0xF0F0), KEEP)                          \
    X(DS_UNREAD_404, 404, Field<uint16_t>, 1, KEEP)                                                \
    X(DS_UNREAD_406, 406, Field<uint8_t>, 1, KEEP)                                                 \
    X(DS_UNREAD_407, 407, Field<uint8_t>, 0, KEEP)                                                 \
    X(DS_CATHEDRAL_CEILING, 408, Field<uint16_t>, 0, KEEP)                                         \
    X(DS_VIEWING_METHOD, 410, Field<int16_t>, 1, KEEP) /* 1 walk-through, 2 fly-around */          \
    X(DS_FLY_ELEVATION, 412, Field<float>, 20.0f, Range(5.0f, 25.0f)) /* degrees, 5 to 25 */       \
    X(DS_FLY_AZIMUTH, 416, Field<float>, 330.0f, FINITE) /* degrees */                             \
    X(DS_UNREAD_420, 420, Field<uint8_t>, 0, KEEP)                                                 \
    X(DS_UNREAD_421, 421, Field<uint8_t>, 0, KEEP)                                                 \
    X(DS_PALETTE, 422, PaletteRow, kDefaultPalette, KEEP) /* COLORREFs */                          \
    X(DS_SKY_TEXTURE, 710, Field<uint32_t>, 1550, KEEP)                                            \
    /* Area, pathway, fence, gate and plant defaults. */                                           \
    X(DS_DASHED_MATERIAL, 714, Field<int16_t>, 0, KEEP)                                            \
    X(DS_FILL_MATERIAL, 716, Field<int16_t>, 0, KEEP)                                              \
    X(DS_FILL_EDGED, 718, Field<uint8_t>, 0, KEEP)                                                 \
    X(DS_UNREAD_719, 719, Field<uint8_t>, 0, KEEP)                                                 \
    X(DS_PATHWAY_MATERIAL, 720, Field<int16_t>, 0, KEEP)                                           \
    X(DS_PATHWAY_EDGING, 722, Field<uint8_t>, 0, KEEP)                                             \
    X(DS_UNREAD_723, 723, Field<uint8_t>, 0, KEEP)                                                 \
    X(DS_PATHWAY_WIDTH, 724, Field<float>, 36.0f, LENGTH)                                          \
    X(DS_UNREAD_728, 728, Field<float>, 2.0f, KEEP)                                                \
    X(DS_UNREAD_732, 732, Field<float>, 2.0f, KEEP)                                                \
    X(DS_UNREAD_736, 736, Field<float>, 5.5f, KEEP)                                                \
    X(DS_UNREAD_740, 740, Field<uint8_t>, 1, KEEP)                                                 \
    X(DS_UNREAD_741, 741, Field<uint8_t>, 0, KEEP)                                                 \
    /* of new regions, flooring and pathways */                                                    \
    X(DS_FILL_COLOR, 742, Field<RGB16>, Rgb(0xC7C7, 0x9B9B, 0x7070), KEEP)                         \
    X(DS_FENCE_STYLE, 748, Field<uint16_t>, 703, KEEP)                                             \
    X(DS_UNREAD_750, 750, Field<float>, 6.0f, KEEP)                                                \
    X(DS_UNREAD_754, 754, Field<float>, 36.0f, KEEP)                                               \
    X(DS_UNREAD_758, 758, Field<float>, 3.0f, KEEP)                                                \
    X(DS_UNREAD_762, 762, Field<float>, 4.0f, KEEP)                                                \
    X(DS_FENCE_COLOR, 766, Field<RGB16>, RGB16_UNSET, KEEP)                                        \
    X(DS_GATE_WIDTH, 772, Field<float>, 36.0f, LENGTH)                                             \
    X(DS_GATE_HEIGHT, 776, Field<float>, 36.0f, LENGTH) /* nothing reads it */                     \
    X(DS_GATE_COLOR, 780, Field<RGB16>, RGB16_UNSET, KEEP)                                         \
    X(DS_GROUND_TEXTURE, 786, Field<uint16_t>, 1150, KEEP)                                         \
    /* of new plants and objects, 0 to 20 */                                                       \
    X(DS_PLANTING_AGE, 788, Field<float>, 18.0f, Range(0.0f, 20.0f))                               \
    X(DS_GRID_STYLE, 792, Field<uint16_t>, 2, KEEP) /* 1 lines, else dots */                       \
    /* Stairs, railings and the trace image. */                                                    \
    X(DS_STAIR_WIDTH, 794, Field<float>, 48.0f, LENGTH)                                            \
    X(DS_STAIR_RISER, 798, Field<float>, 7.0f, LENGTH)                                             \
    X(DS_STAIR_TREAD, 802, Field<float>, 10.0f, LENGTH)                                            \
    X(DS_STAIR_HANDRAIL_HEIGHT, 806, Field<float>, 36.0f, LENGTH)                                  \
    X(DS_STAIR_HANDRAIL_LEFT, 810, Field<uint8_t>, 1, KEEP)                                        \
    X(DS_STAIR_HANDRAIL_RIGHT, 811, Field<uint8_t>, 1, KEEP)                                       \
    X(DS_RAILING_HEIGHT, 812, Field<float>, 36.0f, LENGTH)                                         \
    X(DS_RAILING_BALUSTER_SPACING, 816, Field<float>, 6.0f, LENGTH)                                \
    X(DS_RAILING_POSTS, 820, Field<uint8_t>, 1, KEEP)                                              \
    X(DS_RAILING_OPTION, 821, Field<uint8_t>, 1, KEEP)                                             \
    X(DS_TRACE_PATH, 822, ByteRun<DS_TRACE_PATH_SIZE>, 0, KEEP) /* read through GetTracePath */    \
    X(DS_TRACE_SHOWN, 1334, Field<uint8_t>, 0, CLEAR)                                              \
    X(DS_UNREAD_1335, 1335, Field<uint8_t>, 0, KEEP)                                               \
    X(DS_TRACE_SCALE_H, 1336, Field<float>, 1.0f, FINITE)                                          \
    X(DS_TRACE_SCALE_V, 1340, Field<float>, 1.0f, FINITE)                                          \
    X(DS_AUTO_DIMENSIONS, 1344, Field<uint8_t>, 0, CLEAR)                                          \
    X(DS_CALLOUTS, 1345, Field<uint8_t>, 0, CLEAR)                                                 \
    X(DS_FRAMING, 1346, Field<uint8_t>, 0, CLEAR)                                                  \
    X(DS_UNREAD_1347, 1347, Field<uint8_t>, 0, KEEP)                                               \
    X(DS_UNREAD_1348, 1348, Field<RGB16>, RGB16_UNSET, KEEP)                                       \
    X(DS_INACTIVE_COLOR, 1354, Field<RGB16>, Rgb(0, 0, 0x8080), KEEP)                              \
    X(DS_SHADOWS, 1360, Field<uint8_t>, 0, KEEP)                                                   \
    X(DS_UNREAD_1361, 1361, Field<uint8_t>, 0, KEEP)                                               \
    X(DS_SHADOW_VALUE, 1362, Field<float>, 0.25f, FINITE)                                          \
    X(DS_LIGHT_X, 1366, Field<float>, 200.0f, FINITE)                                              \
    X(DS_LIGHT_ELEVATION, 1370, Field<float>, 100.0f, FINITE)                                      \
    X(DS_LIGHT_DEPTH, 1374, Field<float>, -200.0f, FINITE)                                         \
    X(DS_FINAL_PASSES, 1378, CheckedField<uint32_t>, 8, KEEP)                                      \
    /* the shade gradient */                                                                       \
    X(DS_LIGHT_INTENSITY, 1382, Field<float>, 25000.0f, Range(0.0f, 65535.0f))                     \
    X(DS_STUD_SPACING, 1386, CheckedField<float>, 16.0f, LengthAtLeast(6.0f))                      \
    X(DS_UNREAD_1390, 1390, Field<uint32_t>, 0, KEEP)                                              \
    X(DS_UNREAD_1394, 1394, Field<uint32_t>, 0, KEEP)                                              \
    X(DS_UNREAD_1398, 1398, Field<uint32_t>, 0, KEEP)                                              \
    X(DS_FINAL_QUALITY, 1402, Field<uint32_t>, 0, KEEP)                                            \
    X(DS_LIGHT_DIRECTION, 1406, CheckedField<uint32_t>, 5, KEEP) /* 0 to 7 */                      \
    X(DS_MODIFIED, 1410, Field<uint32_t>, 0, CLEAR)                                                \
    X(DS_DOORS_HIDDEN, 1414, Field<uint32_t>, 0, KEEP)                                             \
    /* Deck defaults. */                                                                           \
    X(DS_DECK_ELEVATION, 1418, Field<float>, 24.0f, LENGTH)                                        \
    X(DS_DECK_HANDRAIL, 1422, Field<uint8_t>, 1, KEEP)                                             \
    X(DS_UNREAD_1423, 1423, Field<uint8_t>, 0, KEEP)                                               \
    X(DS_DECK_HANDRAIL_HEIGHT, 1424, Field<float>, 36.0f, LENGTH)                                  \
    X(DS_DECK_BALUSTER_SPACING, 1428, Field<float>, 6.0f, LENGTH)                                  \
    X(DS_DECK_SKIRT_TRIM, 1432, Field<uint8_t>, 1, KEEP)                                           \
    X(DS_UNREAD_1433, 1433, Field<uint8_t>, 0, KEEP)                                               \
    X(DS_DECK_STEPS_HANDRAIL_LEFT, 1434, Field<uint8_t>, 1, KEEP)                                  \
    X(DS_DECK_STEPS_HANDRAIL_RIGHT, 1435, Field<uint8_t>, 1, KEEP)                                 \
    X(DS_DECK_STEPS_WIDTH, 1436, Field<float>, 60.0f, LENGTH)                                      \
    X(DS_DECK_STEPS_HEIGHT, 1440, Field<float>, 24.0f, LENGTH)
// clang-format on

#define DS_DECLARE_FIELD(name, offset, type, value, rule) inline constexpr type name{offset};
DESIGN_SETTINGS(DS_DECLARE_FIELD)
#undef DS_DECLARE_FIELD

// Value ranges of coded fields.
inline constexpr uint16_t DIM_STYLE_FIRST = 5086;
inline constexpr uint16_t DIM_STYLE_LAST = 5092;
inline constexpr uint16_t DIM_TOGGLE_NONE = 5053;
inline constexpr uint16_t NUMBER_FORMAT_FIRST = 5058;
inline constexpr uint16_t NUMBER_FORMAT_LAST = 5064;
inline constexpr uint32_t DIM_ATTR_CREATED = 1u << 19;  // set in every new record

// ---- Typed access ----------------------------------------------------------
// Little-endian whatever the host. A missing record or a field that does not
// fit inside the record reads 0 and is not written.
template <SettingValue T>
T Get(const DesignSettings* s, Field<T> field);
template <SettingValue T>
void Set(DesignSettings* s, Field<T> field, std::type_identity_t<T> value);
template <SettingValue T>
void Set(DesignSettings* s, CheckedField<T> field, std::type_identity_t<T> value) {
    Set(s, Field<T>(field), value);
}

// The stored value of a checked field, unchecked: only for code that must see
// the bytes as they are. That is code that puts the value back after a step
// of its own (around a drag, a construction or a dialog, or in an undo step),
// that stores it again as it is (the file writer, a rescale of kept values),
// or that handles every value itself, the unusable ones included (a value
// outside 1 to 3 taken for the side plane as the projection does, a dialog
// that shows the stored value and stores what is typed, a menu that marks
// no choice for an unknown value). Every other read takes the field's
// sanitising getter.
template <SettingValue T>
T GetStored(const DesignSettings* s, CheckedField<T> field) {
    return Get(s, Field<T>(field));
}

// The roof presets write the low 16 bits of the roof style; the high 16
// keep what they hold.
void SetRoofStyleLow(DesignSettings* s, uint16_t style);

// ---- Sanitising getters ----------------------------------------------------
// The checked fields are read through these getters (GetStored above says
// when the stored value is read instead). Each returns the stored value when
// it is usable and the new-design default otherwise; a missing record gives
// the default.
float GetPlanScale(const DesignSettings* s);           // > 0 and finite, else 36
float GetPlanZoom(const DesignSettings* s);            // zoom in force; > 0, finite, else 0.6
float GetPlanViewZoom(const DesignSettings* s);        // > 0, finite, else 0.6
float GetElevationViewZoom(const DesignSettings* s);   // > 0, finite, else 0.5
uint16_t GetViewOrientation(const DesignSettings* s);  // 1 to 3, else 2
uint16_t GetUnitCode(const DesignSettings* s);         // 1 to 8, else 1
uint16_t GetScaleUnitCode(const DesignSettings* s);    // 1 to 8, else 1
uint16_t GetNumberFormat(const DesignSettings* s);     // 5058 to 5064, else 5064
uint16_t GetCurveSamples(const DesignSettings* s);     // 1 to 64, else 8
uint16_t GetPolygonSides(const DesignSettings* s);     // 3 to 64, else 6
uint32_t GetLightDirection(const DesignSettings* s);   // 0 to 7, else 5
// The passes a final render runs: for the stored count (or the given one) the
// nearest of 4, 8, 15 and 24, 0 counting as 8.
uint32_t GetFinalPasses(const DesignSettings* s);
uint32_t GetFinalPassCount(uint32_t stored);
// The lot {top, left, bottom, right}: the default {-1800, -1800, 1800, 1800}
// when any edge is non-finite or beyond +-30000, or the lot is empty.
void GetLotRect(const DesignSettings* s, float rect[4]);
// The lengths these getters fall back to are inches, each given in the
// design's unit (12 inches are 304.8 in a design in millimetres).
// Grid spacings: > 0 and finite, else 12 inches. A zero grid would never
// finish drawing.
float GetGridSpacingH(const DesignSettings* s);
float GetGridSpacingV(const DesignSettings* s);
// Snap spacings: >= 0 and finite, else 2 inches. Zero still means no snap.
float GetSnapSpacingH(const DesignSettings* s);
float GetSnapSpacingV(const DesignSettings* s);
// Stud spacing: below 6 inches or not a number gives 16 inches, as when a
// design is read.
float GetStudSpacing(const DesignSettings* s);
// A stud spacing in the design's unit as the walls and the settings keep it:
// one below 6 inches, or one that is no number, becomes 16 inches.
float FixedStudSpacing(float spacing, const DesignSettings* s);
// The trace image path: the bytes up to the first NUL or the 512th byte.
std::string GetTracePath(const DesignSettings* s);

// ---- Making and freeing ----------------------------------------------------
// A new record with every default; none when memory runs out.
DesignSettings* NewDesignSettings();
// Writes every default of the table in offset order, then the attribute
// word's flags and the text properties block. Nothing without a record.
void InitDesignSettings(DesignSettings* s);
void FreeDesignSettings(DesignSettings* s);

// Reading a stored block: a fresh record with every default, the first
// `length` stored bytes over it (at most the whole record), the lengths it
// does not store at their defaults in its design's unit, then the fixes a
// read design always gets (ApplySettingsReadFixes). None when memory runs out.
DesignSettings* LoadDesignSettingsBlock(const uint8_t* block, size_t length);
// Applies the read rule of every field of the table: clears the transient
// bytes (framing, trace image shown, the two dimension displays) and the
// modified flag, puts a stud spacing below 6 inches or not a number back to
// 16 inches, brings the numbers that have a range into it (the shade
// gradient 0 to 65535, the fly-around elevation 5 to 25 degrees, the
// planting age 0 to 20 years; one that is no number takes its default), and
// gives every other f32 setting that something reads and that is infinite
// or no number its default (a length in the design's unit, the lot's sides
// in the lot's).
void ApplySettingsReadFixes(DesignSettings* s);

// ---- Attribute word and text properties ------------------------------------
void SyncDimensionStyleFlags(DesignSettings* s);
void SyncStyleToggleFlags(DesignSettings* s);
void SyncNumberFormatFlags(DesignSettings* s);
// Fills a block with the defaults of the settings, every common flag 1.
void InitTextProperties(const DesignSettings* s, TextProperties* block);
// The block stored at DS_TEXT_PROPERTIES, read and written field by field.
void LoadTextProperties(const DesignSettings* s, TextProperties* block);
void StoreTextProperties(DesignSettings* s, const TextProperties* block);

// ---- Screen colours in the preferences file --------------------------------
// Read and write the foreground, background and inactive colours of the
// current document's settings from and to the preferences file.
void ReadColorPrefs();
void WriteColorPrefs();
// The three defaults that the reset-colours command writes.
void ResetColorPrefsDefaults(DesignSettings* s);
