// The design settings record: 1444 little-endian bytes that design files
// store as one raw block.
//
// The record is a byte buffer, never a packed struct: fields sit at odd
// offsets. Values are read and written through the typed accessors below with
// the DS_ offsets. The buffer keeps exactly the bytes it was given, so a design
// read from a file is written back byte for byte; values that divide, loop or
// index are read through the sanitising getters, which return a usable value
// whatever the bytes hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/records.h"

inline constexpr size_t DESIGN_SETTINGS_SIZE = 1444;
inline constexpr size_t DESIGN_SETTINGS_SIZE_10000 = 794;   // stored by version 10000
inline constexpr size_t DESIGN_SETTINGS_SIZE_10300 = 1418;  // stored by version 10300

struct DesignSettings {
    uint8_t bytes[DESIGN_SETTINGS_SIZE];
};

// ---- Offsets ---------------------------------------------------------------
// View, guides, grid and snap.
inline constexpr size_t DS_X_GUIDE = 10;             // f32, plan points
inline constexpr size_t DS_ELEVATION_GUIDE = 14;     // f32
inline constexpr size_t DS_DEPTH_GUIDE = 18;         // f32
inline constexpr size_t DS_VIEW_ORIENTATION = 22;    // u16: 1 front, 2 plan, 3 side
inline constexpr size_t DS_ELEVATION_GUIDE_ON = 24;  // u8; also the grid-drawing flag
inline constexpr size_t DS_GRID_DRAWING = 24;        // u8, same byte
inline constexpr size_t DS_DEPTH_GUIDE_ON = 25;      // u8
inline constexpr size_t DS_X_GUIDE_ON = 26;          // u8
inline constexpr size_t DS_GRID_VISIBLE = 29;        // u8
inline constexpr size_t DS_SNAP_TO_GRID = 30;        // u8
inline constexpr size_t DS_GRID_SPACING_H = 32;      // f32, design unit
inline constexpr size_t DS_GRID_SPACING_V = 36;      // f32
inline constexpr size_t DS_SNAP_SPACING_H = 40;      // f32
inline constexpr size_t DS_SNAP_SPACING_V = 44;      // f32
inline constexpr size_t DS_SCROLL_STEP = 48;         // u16, pixels
inline constexpr size_t DS_NUDGE_DISTANCE = 50;      // f32
inline constexpr size_t DS_LINE_STYLE = 54;          // u16, default line style
inline constexpr size_t DS_PEN_WIDTH = 56;           // u16, default pen width
// Lot.
inline constexpr size_t DS_LOT_TOP = 60;     // f32, plan points (minimum depth)
inline constexpr size_t DS_LOT_LEFT = 64;    // f32 (minimum x)
inline constexpr size_t DS_LOT_BOTTOM = 68;  // f32 (maximum depth)
inline constexpr size_t DS_LOT_RIGHT = 72;   // f32 (maximum x)
inline constexpr size_t DS_LOT_UNIT = 86;    // u16: 1 feet, 2 metres
inline constexpr size_t DS_LOT_WIDTH = 88;   // f32
inline constexpr size_t DS_LOT_DEPTH = 92;   // f32
// Dimensions, colours, numbers and units.
inline constexpr size_t DS_DIM_STYLE = 96;          // u16, 5086 to 5092
inline constexpr size_t DS_DIM_VALUE1 = 98;         // u32
inline constexpr size_t DS_DIM_VALUE2 = 102;        // u32
inline constexpr size_t DS_DIM_TOGGLE = 106;        // u16, 5053 to 5056
inline constexpr size_t DS_OUTLINE_SIDE = 112;      // u16: 7, 8 or 9 (wall alignment)
inline constexpr size_t DS_GROUND_COLOR = 114;      // RGB16
inline constexpr size_t DS_SECOND_COLOR = 120;      // RGB16
inline constexpr size_t DS_FOREGROUND_COLOR = 126;  // RGB16
inline constexpr size_t DS_BACKGROUND_COLOR = 132;  // RGB16
inline constexpr size_t DS_NUMBER_FORMAT = 138;     // u16, 5058 to 5064
inline constexpr size_t DS_TOOLBAR_SHOWN = 142;     // u8
inline constexpr size_t DS_PLAN_SCALE = 144;        // f32
inline constexpr size_t DS_SCALE_UNIT = 148;        // u16, 1 to 8
inline constexpr size_t DS_UNIT_CODE = 150;         // u16, 1 to 8
inline constexpr size_t DS_SCALE_RESCALE = 152;     // u8
inline constexpr size_t DS_SCALE_LENGTH1 = 154;     // f32
inline constexpr size_t DS_SCALE_LENGTH2 = 158;     // f32
inline constexpr size_t DS_CURVE_SAMPLES = 162;     // u16
inline constexpr size_t DS_POLYGON_SIDES = 164;     // u16
inline constexpr size_t DS_PICK_TOLERANCE = 168;    // u16, pixels
inline constexpr size_t DS_CURVE_TENSION = 170;     // u16, tenths
inline constexpr size_t DS_ZOOM = 172;              // f32, zoom in force
inline constexpr size_t DS_TOOL_VALUE = 176;        // u16
inline constexpr size_t DS_SYMMETRIC_LINES = 178;   // u8
inline constexpr size_t DS_DIM_ATTRIBUTES = 180;    // u32 attribute word
inline constexpr size_t DS_TITLE_MODE = 184;        // u16
inline constexpr size_t DS_TEXT_PROPERTIES = 186;   // 48 bytes
inline constexpr size_t DS_RENDER_STYLE = 234;      // i16, 1 to 5
// Wall, door, window and roof defaults.
inline constexpr size_t DS_WALL_THICKNESS_BUTTON = 236;  // u16
inline constexpr size_t DS_WALL_CUSTOM_THICKNESS = 238;  // f32
inline constexpr size_t DS_WALL_THICKNESS = 242;         // f32
inline constexpr size_t DS_WALL_HEIGHT = 246;            // f32
inline constexpr size_t DS_WALL_COLOR = 250;             // RGB16
inline constexpr size_t DS_DOOR_TYPE = 264;              // u16
inline constexpr size_t DS_DOOR_WIDTH = 266;             // f32
inline constexpr size_t DS_DOOR_HEIGHT = 270;            // f32
inline constexpr size_t DS_DOOR_TRIM_WIDTH = 274;        // f32
inline constexpr size_t DS_DOOR_TRIM_COLOR = 278;        // RGB16
inline constexpr size_t DS_WINDOW_TYPE = 284;            // u16
inline constexpr size_t DS_WINDOW_GRILLE1 = 286;         // u16
inline constexpr size_t DS_WINDOW_GRILLE2 = 288;         // u16
inline constexpr size_t DS_WINDOW_WIDTH = 290;           // f32
inline constexpr size_t DS_WINDOW_HEIGHT = 294;          // f32
inline constexpr size_t DS_WINDOW_ELEVATION = 298;       // f32
inline constexpr size_t DS_WINDOW_TRIM_WIDTH = 302;      // f32
inline constexpr size_t DS_WINDOW_TRIM_COLOR = 306;      // RGB16
inline constexpr size_t DS_ROOF_PITCH_BUTTON = 312;      // u16
inline constexpr size_t DS_ROOF_CUSTOM_PITCH = 314;      // f32
inline constexpr size_t DS_ROOF_PITCH = 318;             // f32
inline constexpr size_t DS_ROOF_STYLE = 322;             // u16, 1 to 6 (u16 at 324 follows)
inline constexpr size_t DS_SWATCH_COLOR = 328;           // RGB16
inline constexpr size_t DS_DIM_STYLE_BUTTON = 334;       // u16, 8 to 14
inline constexpr size_t DS_DIM_COLOR = 336;              // RGB16
inline constexpr size_t DS_UNIT_SYSTEM = 342;            // u16: 3 English, 4 metric
inline constexpr size_t DS_PLAN_VIEW_ZOOM = 344;         // f32
inline constexpr size_t DS_ELEVATION_VIEW_ZOOM = 348;    // f32
inline constexpr size_t DS_PLAN_SCALE_BUTTON = 352;      // u16
// Cameras and 3D view.
inline constexpr size_t DS_WALK_HEADING = 354;       // f32, degrees
inline constexpr size_t DS_WALK_X = 358;             // f32
inline constexpr size_t DS_WALK_DEPTH = 362;         // f32
inline constexpr size_t DS_WALK_SPEED = 396;         // i16, 6 to 10
inline constexpr size_t DS_SKY_COLOR = 398;          // RGB16
inline constexpr size_t DS_CATHEDRAL_CEILING = 408;  // u16
inline constexpr size_t DS_VIEWING_METHOD = 410;     // i16: 1 walk-through, 2 fly-around
inline constexpr size_t DS_FLY_ELEVATION = 412;      // f32, degrees
inline constexpr size_t DS_FLY_AZIMUTH = 416;        // f32, degrees
inline constexpr size_t DS_PALETTE = 422;            // COLORREF[72]
inline constexpr size_t DS_PALETTE_COUNT = 72;
inline constexpr size_t DS_SKY_TEXTURE = 710;  // u32
// Area, pathway, fence, gate and plant defaults.
inline constexpr size_t DS_DASHED_MATERIAL = 714;   // i16
inline constexpr size_t DS_FILL_MATERIAL = 716;     // i16
inline constexpr size_t DS_FILL_EDGED = 718;        // u8
inline constexpr size_t DS_PATHWAY_MATERIAL = 720;  // i16
inline constexpr size_t DS_PATHWAY_EDGING = 722;    // u8
inline constexpr size_t DS_PATHWAY_WIDTH = 724;     // f32
inline constexpr size_t DS_FILL_COLOR = 742;        // RGB16
inline constexpr size_t DS_FENCE_STYLE = 748;       // u16
inline constexpr size_t DS_FENCE_COLOR = 766;       // RGB16
inline constexpr size_t DS_GATE_WIDTH = 772;        // f32
inline constexpr size_t DS_GATE_HEIGHT = 776;       // f32
inline constexpr size_t DS_GATE_COLOR = 780;        // RGB16
inline constexpr size_t DS_GROUND_TEXTURE = 786;    // u16
inline constexpr size_t DS_PLANTING_AGE = 788;      // f32: growth position of new plants
inline constexpr size_t DS_GROWTH_POSITION = 788;   // f32, same field
inline constexpr size_t DS_GRID_STYLE = 792;        // u16: 1 lines, else dots
// Stairs, railings and the trace image.
inline constexpr size_t DS_STAIR_WIDTH = 794;               // f32
inline constexpr size_t DS_STAIR_RISER = 798;               // f32
inline constexpr size_t DS_STAIR_TREAD = 802;               // f32
inline constexpr size_t DS_STAIR_HANDRAIL_HEIGHT = 806;     // f32
inline constexpr size_t DS_STAIR_HANDRAIL_LEFT = 810;       // u8
inline constexpr size_t DS_STAIR_HANDRAIL_RIGHT = 811;      // u8
inline constexpr size_t DS_RAILING_HEIGHT = 812;            // f32
inline constexpr size_t DS_RAILING_BALUSTER_SPACING = 816;  // f32
inline constexpr size_t DS_RAILING_POSTS = 820;             // u8
inline constexpr size_t DS_RAILING_OPTION = 821;            // u8
inline constexpr size_t DS_TRACE_PATH = 822;                // char[512]
inline constexpr size_t DS_TRACE_PATH_SIZE = 512;
inline constexpr size_t DS_TRACE_SHOWN = 1334;      // u8
inline constexpr size_t DS_TRACE_SCALE_H = 1336;    // f32
inline constexpr size_t DS_TRACE_SCALE_V = 1340;    // f32
inline constexpr size_t DS_AUTO_DIMENSIONS = 1344;  // u8
inline constexpr size_t DS_CALLOUTS = 1345;         // u8
inline constexpr size_t DS_FRAMING = 1346;          // u8
inline constexpr size_t DS_INACTIVE_COLOR = 1354;   // RGB16
inline constexpr size_t DS_SHADOWS = 1360;          // u8
inline constexpr size_t DS_SHADOW_VALUE = 1362;     // f32
inline constexpr size_t DS_LIGHT_X = 1366;          // f32
inline constexpr size_t DS_LIGHT_ELEVATION = 1370;  // f32
inline constexpr size_t DS_LIGHT_DEPTH = 1374;      // f32
inline constexpr size_t DS_FINAL_PASSES = 1378;     // u32
inline constexpr size_t DS_LIGHT_INTENSITY = 1382;  // f32; the shade gradient
inline constexpr size_t DS_STUD_SPACING = 1386;     // f32
inline constexpr size_t DS_FINAL_QUALITY = 1402;    // u32
inline constexpr size_t DS_LIGHT_DIRECTION = 1406;  // u32, 0 to 7
inline constexpr size_t DS_MODIFIED = 1410;         // u32
inline constexpr size_t DS_DOORS_HIDDEN = 1414;     // u32
// Deck defaults.
inline constexpr size_t DS_DECK_ELEVATION = 1418;             // f32
inline constexpr size_t DS_DECK_HANDRAIL = 1422;              // u8
inline constexpr size_t DS_DECK_HANDRAIL_HEIGHT = 1424;       // f32
inline constexpr size_t DS_DECK_BALUSTER_SPACING = 1428;      // f32
inline constexpr size_t DS_DECK_SKIRT_TRIM = 1432;            // u8
inline constexpr size_t DS_DECK_STEPS_HANDRAIL_LEFT = 1434;   // u8
inline constexpr size_t DS_DECK_STEPS_HANDRAIL_RIGHT = 1435;  // u8
inline constexpr size_t DS_DECK_STEPS_WIDTH = 1436;           // f32
inline constexpr size_t DS_DECK_STEPS_HEIGHT = 1440;          // f32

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
uint8_t GetSettingU8(const DesignSettings* s, size_t offset);
uint16_t GetSettingU16(const DesignSettings* s, size_t offset);
int16_t GetSettingI16(const DesignSettings* s, size_t offset);
uint32_t GetSettingU32(const DesignSettings* s, size_t offset);
float GetSettingF32(const DesignSettings* s, size_t offset);
RGB16 GetSettingRGB(const DesignSettings* s, size_t offset);
void SetSettingU8(DesignSettings* s, size_t offset, uint8_t value);
void SetSettingU16(DesignSettings* s, size_t offset, uint16_t value);
void SetSettingI16(DesignSettings* s, size_t offset, int16_t value);
void SetSettingU32(DesignSettings* s, size_t offset, uint32_t value);
void SetSettingF32(DesignSettings* s, size_t offset, float value);
void SetSettingRGB(DesignSettings* s, size_t offset, RGB16 value);

// ---- Sanitising getters ----------------------------------------------------
// Every subsystem reads these values only through these getters. Each returns
// the stored value when it is usable and the new-design default otherwise; a
// missing record gives the default.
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
uint32_t GetFinalPasses(const DesignSettings* s);      // 1 to 64, else 8 (0 is taken as 8)
// The passes a final render runs for a stored count: the nearest of 4, 8, 15
// and 24 (0 counts as 8).
uint32_t GetFinalPassCount(uint32_t stored);
// The lot {top, left, bottom, right}: the default {-1800, -1800, 1800, 1800}
// when any edge is non-finite or beyond +-30000, or the lot is empty.
void GetLotRect(const DesignSettings* s, float rect[4]);
// Grid spacings: > 0 and finite, else 12. A zero grid would never finish drawing.
float GetGridSpacingH(const DesignSettings* s);
float GetGridSpacingV(const DesignSettings* s);
// Snap spacings: >= 0 and finite, else 2. Zero still means no snap.
float GetSnapSpacingH(const DesignSettings* s);
float GetSnapSpacingV(const DesignSettings* s);
// Stud spacing: below 6 or not a number gives 16, as when a design is read.
float GetStudSpacing(const DesignSettings* s);
// The trace image path: the bytes up to the first NUL or the 512th byte.
std::string GetTracePath(const DesignSettings* s);

// ---- Making and freeing ----------------------------------------------------
// A new record with every default; none when memory runs out.
DesignSettings* NewDesignSettings();
// Writes every default in offset order, then the attribute word and the text
// properties block. Nothing without a record.
void InitDesignSettings(DesignSettings* s);
void FreeDesignSettings(DesignSettings* s);

// Reading a stored block: a fresh record with every default, the first
// `length` stored bytes over it (at most the whole record), then the fixes a
// read design always gets (ApplySettingsReadFixes). None when memory runs out.
DesignSettings* LoadDesignSettingsBlock(const uint8_t* block, size_t length);
// Clears the transient bytes (framing, trace image shown, the two dimension
// displays), puts a stud spacing below 6 or not a number back to 16, brings
// the numbers that have a range into it (the shade gradient 0 to 65535, the
// fly-around elevation 5 to 25 degrees, the planting age 0 to 20 years; one
// that is no number takes its default) and clears the modified flag.
void ApplySettingsReadFixes(DesignSettings* s);
// True when every f32 setting that something reads is finite: a block with
// an infinite one, or one that is no number, is damaged.
bool SettingsNumbersAreFinite(const DesignSettings* s);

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
