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

template <SettingValue T>
struct Field {
    size_t offset;
};

// A field whose stored value may be unusable (a zero scale, a unit code out
// of range): it is read through its sanitising getter below. Get does not take
// it; GetStored reads the stored value where that is what is wanted (see
// there). Set takes it as it takes a field.
template <SettingValue T>
struct CheckedField {
    size_t offset;
    explicit constexpr operator Field<T>() const { return Field<T>{offset}; }
};

// A row of fields of one type. An index past the row names no field: it
// reads 0 and is not written.
template <SettingValue T, size_t N>
struct FieldRow {
    size_t offset;
    static constexpr size_t count = N;
    constexpr Field<T> operator[](size_t i) const {
        return Field<T>{i < N ? offset + i * kSettingSize<T> : DESIGN_SETTINGS_SIZE};
    }
};

// A run of raw bytes, reached through `bytes + offset`; byte i is a u8 field.
template <size_t N>
struct ByteRun {
    size_t offset;
    static constexpr size_t size = N;
    constexpr Field<uint8_t> operator[](size_t i) const {
        return Field<uint8_t>{i < N ? offset + i : DESIGN_SETTINGS_SIZE};
    }
};

// View, guides, grid and snap.
inline constexpr Field<float> DS_X_GUIDE{10};  // plan points: the x a dragged point may not cross
inline constexpr Field<float> DS_ELEVATION_GUIDE{14};
inline constexpr Field<float> DS_DEPTH_GUIDE{18};
inline constexpr CheckedField<uint16_t> DS_VIEW_ORIENTATION{22};  // 1 front, 2 plan, 3 side
inline constexpr Field<uint8_t> DS_ELEVATION_GUIDE_ON{24};  // also the plan picture's grid lines
inline constexpr Field<uint8_t> DS_DEPTH_GUIDE_ON{25};
inline constexpr Field<uint8_t> DS_X_GUIDE_ON{26};
inline constexpr Field<uint8_t> DS_GRID_VISIBLE{29};
inline constexpr Field<uint8_t> DS_SNAP_TO_GRID{30};
inline constexpr CheckedField<float> DS_GRID_SPACING_H{32};
inline constexpr CheckedField<float> DS_GRID_SPACING_V{36};
inline constexpr CheckedField<float> DS_SNAP_SPACING_H{40};
inline constexpr CheckedField<float> DS_SNAP_SPACING_V{44};
inline constexpr Field<uint16_t> DS_SCROLL_STEP{48};  // pixels of a scroll bar arrow
inline constexpr Field<float> DS_NUDGE_DISTANCE{50};  // shown by its dialog only
inline constexpr Field<uint16_t> DS_LINE_STYLE{54};   // of new CAD objects and plants
inline constexpr Field<uint16_t> DS_PEN_WIDTH{56};    // of new CAD objects and plants
// Lot, in plan points.
inline constexpr CheckedField<float> DS_LOT_TOP{60};     // minimum depth
inline constexpr CheckedField<float> DS_LOT_LEFT{64};    // minimum x
inline constexpr CheckedField<float> DS_LOT_BOTTOM{68};  // maximum depth
inline constexpr CheckedField<float> DS_LOT_RIGHT{72};   // maximum x
inline constexpr Field<uint16_t> DS_LOT_UNIT{86};        // of the lot size dialog: 1 feet, 2 metres
inline constexpr Field<float> DS_LOT_WIDTH{88};          // in that unit
inline constexpr Field<float> DS_LOT_DEPTH{92};          // in that unit
// Dimensions, colours, numbers and units.
inline constexpr Field<uint16_t> DS_DIM_STYLE{96};      // end-mark style, 5086 to 5092
inline constexpr Field<uint32_t> DS_DIM_VALUE1{98};     // copied into new dimension labels
inline constexpr Field<uint32_t> DS_DIM_VALUE2{102};    // copied into new dimension labels
inline constexpr Field<uint16_t> DS_DIM_TOGGLE{106};    // style toggle, 5053 to 5056
inline constexpr Field<uint16_t> DS_OUTLINE_SIDE{112};  // 7, 8 one side, 9 both (wall alignment)
inline constexpr Field<RGB16> DS_GROUND_COLOR{114};     // of the 3D view
inline constexpr Field<RGB16> DS_SECOND_COLOR{120};     // third colour slot of new objects
inline constexpr Field<RGB16> DS_FOREGROUND_COLOR{
    126};  // working floor; first colour of new objects
inline constexpr Field<RGB16> DS_BACKGROUND_COLOR{132};         // of the plan
inline constexpr CheckedField<uint16_t> DS_NUMBER_FORMAT{138};  // 5058 to 5064
inline constexpr Field<uint8_t> DS_TOOLBAR_SHOWN{142};
inline constexpr CheckedField<float> DS_PLAN_SCALE{144};     // points = inches x 72 / scale
inline constexpr CheckedField<uint16_t> DS_SCALE_UNIT{148};  // user-defined scale's first unit
inline constexpr CheckedField<uint16_t> DS_UNIT_CODE{150};   // design length unit, 1 to 8
inline constexpr Field<uint8_t> DS_SCALE_RESCALE{152};       // user-defined scale rescales objects
inline constexpr Field<float> DS_SCALE_LENGTH1{154};         // user-defined scale's two lengths
inline constexpr Field<float> DS_SCALE_LENGTH2{158};
inline constexpr CheckedField<uint16_t> DS_CURVE_SAMPLES{162};  // segments of one curved span
inline constexpr CheckedField<uint16_t> DS_POLYGON_SIDES{164};  // of the CAD polygon tool
inline constexpr Field<uint16_t> DS_PICK_TOLERANCE{168};        // pixels
inline constexpr Field<uint16_t> DS_CURVE_TENSION{170};         // tenths
inline constexpr CheckedField<float> DS_ZOOM{172};              // zoom in force
inline constexpr Field<uint16_t> DS_TOOL_VALUE{176};            // read by no tool in use
inline constexpr Field<uint8_t> DS_SYMMETRIC_LINES{178};
inline constexpr Field<uint32_t> DS_DIM_ATTRIBUTES{180};  // attribute word of new dimensions
inline constexpr Field<uint16_t> DS_TITLE_MODE{184};      // 5100 to 5103, not read
inline constexpr ByteRun<TEXT_PROPERTIES_SIZE> DS_TEXT_PROPERTIES{186};
inline constexpr Field<int16_t> DS_RENDER_STYLE{234};  // 3D render style, 1 to 5
// Wall, door, window and roof defaults.
inline constexpr Field<uint16_t> DS_WALL_THICKNESS_BUTTON{236};  // 8 to 13, 14 custom
inline constexpr Field<float> DS_WALL_CUSTOM_THICKNESS{238};
inline constexpr Field<float> DS_WALL_THICKNESS{242};
inline constexpr Field<float> DS_WALL_HEIGHT{246};
inline constexpr Field<RGB16> DS_WALL_COLOR{250};
inline constexpr Field<uint16_t> DS_DOOR_TYPE{264};  // 500 to 503
inline constexpr Field<float> DS_DOOR_WIDTH{266};
inline constexpr Field<float> DS_DOOR_HEIGHT{270};
inline constexpr Field<float> DS_DOOR_TRIM_WIDTH{274};
inline constexpr Field<RGB16> DS_DOOR_TRIM_COLOR{278};
inline constexpr Field<uint16_t> DS_WINDOW_TYPE{284};
inline constexpr Field<uint16_t> DS_WINDOW_GRILLE1{286};
inline constexpr Field<uint16_t> DS_WINDOW_GRILLE2{288};
inline constexpr Field<float> DS_WINDOW_WIDTH{290};
inline constexpr Field<float> DS_WINDOW_HEIGHT{294};
inline constexpr Field<float> DS_WINDOW_ELEVATION{298};
inline constexpr Field<float> DS_WINDOW_TRIM_WIDTH{302};
inline constexpr Field<RGB16> DS_WINDOW_TRIM_COLOR{306};
inline constexpr Field<uint16_t> DS_ROOF_PITCH_BUTTON{312};  // 9 to 13, 14 custom
inline constexpr Field<float> DS_ROOF_CUSTOM_PITCH{314};     // rise per 12
inline constexpr Field<float> DS_ROOF_PITCH{318};            // rise per 12
// The roof style, 1 to 6: the roof tool and builders read all 32 bits; the
// roof presets write the low 16 (SetRoofStyleLow).
inline constexpr Field<uint32_t> DS_ROOF_STYLE{322};
inline constexpr Field<RGB16> DS_SWATCH_COLOR{328};         // of the colour-swatch dialog
inline constexpr Field<uint16_t> DS_DIM_STYLE_BUTTON{334};  // 8 to 14
inline constexpr Field<RGB16> DS_DIM_COLOR{336};
inline constexpr Field<uint16_t> DS_UNIT_SYSTEM{342};  // 3 English, 4 metric
inline constexpr CheckedField<float> DS_PLAN_VIEW_ZOOM{344};
inline constexpr CheckedField<float> DS_ELEVATION_VIEW_ZOOM{348};
inline constexpr Field<uint16_t> DS_PLAN_SCALE_BUTTON{352};  // 8 to 11
// Cameras and 3D view.
inline constexpr Field<float> DS_WALK_HEADING{354};  // degrees
inline constexpr Field<float> DS_WALK_X{358};
inline constexpr Field<float> DS_WALK_DEPTH{362};
inline constexpr Field<int16_t> DS_WALK_SPEED{396};  // 6 to 10
inline constexpr Field<RGB16> DS_SKY_COLOR{398};
inline constexpr Field<uint16_t> DS_CATHEDRAL_CEILING{408};
inline constexpr Field<int16_t> DS_VIEWING_METHOD{410};  // 1 walk-through, 2 fly-around
inline constexpr Field<float> DS_FLY_ELEVATION{412};     // degrees, 5 to 25
inline constexpr Field<float> DS_FLY_AZIMUTH{416};       // degrees
inline constexpr size_t DS_PALETTE_COUNT = 72;
inline constexpr FieldRow<uint32_t, DS_PALETTE_COUNT> DS_PALETTE{422};  // COLORREFs
inline constexpr Field<uint32_t> DS_SKY_TEXTURE{710};
// Area, pathway, fence, gate and plant defaults.
inline constexpr Field<int16_t> DS_DASHED_MATERIAL{714};
inline constexpr Field<int16_t> DS_FILL_MATERIAL{716};
inline constexpr Field<uint8_t> DS_FILL_EDGED{718};
inline constexpr Field<int16_t> DS_PATHWAY_MATERIAL{720};
inline constexpr Field<uint8_t> DS_PATHWAY_EDGING{722};
inline constexpr Field<float> DS_PATHWAY_WIDTH{724};
inline constexpr Field<RGB16> DS_FILL_COLOR{742};  // of new regions, flooring and pathways
inline constexpr Field<uint16_t> DS_FENCE_STYLE{748};
inline constexpr Field<RGB16> DS_FENCE_COLOR{766};
inline constexpr Field<float> DS_GATE_WIDTH{772};
inline constexpr Field<float> DS_GATE_HEIGHT{776};  // nothing reads it
inline constexpr Field<RGB16> DS_GATE_COLOR{780};
inline constexpr Field<uint16_t> DS_GROUND_TEXTURE{786};
inline constexpr Field<float> DS_PLANTING_AGE{788};   // of new plants and objects, 0 to 20
inline constexpr Field<uint16_t> DS_GRID_STYLE{792};  // 1 lines, else dots
// Stairs, railings and the trace image.
inline constexpr Field<float> DS_STAIR_WIDTH{794};
inline constexpr Field<float> DS_STAIR_RISER{798};
inline constexpr Field<float> DS_STAIR_TREAD{802};
inline constexpr Field<float> DS_STAIR_HANDRAIL_HEIGHT{806};
inline constexpr Field<uint8_t> DS_STAIR_HANDRAIL_LEFT{810};
inline constexpr Field<uint8_t> DS_STAIR_HANDRAIL_RIGHT{811};
inline constexpr Field<float> DS_RAILING_HEIGHT{812};
inline constexpr Field<float> DS_RAILING_BALUSTER_SPACING{816};
inline constexpr Field<uint8_t> DS_RAILING_POSTS{820};
inline constexpr Field<uint8_t> DS_RAILING_OPTION{821};
inline constexpr size_t DS_TRACE_PATH_SIZE = 512;
inline constexpr ByteRun<DS_TRACE_PATH_SIZE> DS_TRACE_PATH{822};  // read through GetTracePath
inline constexpr Field<uint8_t> DS_TRACE_SHOWN{1334};
inline constexpr Field<float> DS_TRACE_SCALE_H{1336};
inline constexpr Field<float> DS_TRACE_SCALE_V{1340};
inline constexpr Field<uint8_t> DS_AUTO_DIMENSIONS{1344};
inline constexpr Field<uint8_t> DS_CALLOUTS{1345};
inline constexpr Field<uint8_t> DS_FRAMING{1346};
inline constexpr Field<RGB16> DS_INACTIVE_COLOR{1354};
inline constexpr Field<uint8_t> DS_SHADOWS{1360};
inline constexpr Field<float> DS_SHADOW_VALUE{1362};
inline constexpr Field<float> DS_LIGHT_X{1366};
inline constexpr Field<float> DS_LIGHT_ELEVATION{1370};
inline constexpr Field<float> DS_LIGHT_DEPTH{1374};
inline constexpr CheckedField<uint32_t> DS_FINAL_PASSES{1378};
inline constexpr Field<float> DS_LIGHT_INTENSITY{1382};  // the shade gradient
inline constexpr CheckedField<float> DS_STUD_SPACING{1386};
inline constexpr Field<uint32_t> DS_FINAL_QUALITY{1402};
inline constexpr CheckedField<uint32_t> DS_LIGHT_DIRECTION{1406};  // 0 to 7
inline constexpr Field<uint32_t> DS_MODIFIED{1410};
inline constexpr Field<uint32_t> DS_DOORS_HIDDEN{1414};
// Deck defaults.
inline constexpr Field<float> DS_DECK_ELEVATION{1418};
inline constexpr Field<uint8_t> DS_DECK_HANDRAIL{1422};
inline constexpr Field<float> DS_DECK_HANDRAIL_HEIGHT{1424};
inline constexpr Field<float> DS_DECK_BALUSTER_SPACING{1428};
inline constexpr Field<uint8_t> DS_DECK_SKIRT_TRIM{1432};
inline constexpr Field<uint8_t> DS_DECK_STEPS_HANDRAIL_LEFT{1434};
inline constexpr Field<uint8_t> DS_DECK_STEPS_HANDRAIL_RIGHT{1435};
inline constexpr Field<float> DS_DECK_STEPS_WIDTH{1436};
inline constexpr Field<float> DS_DECK_STEPS_HEIGHT{1440};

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
// Writes every default in offset order, then the attribute word and the text
// properties block. Nothing without a record.
void InitDesignSettings(DesignSettings* s);
void FreeDesignSettings(DesignSettings* s);

// Reading a stored block: a fresh record with every default, the first
// `length` stored bytes over it (at most the whole record), the lengths it
// does not store at their defaults in its design's unit, then the fixes a
// read design always gets (ApplySettingsReadFixes). None when memory runs out.
DesignSettings* LoadDesignSettingsBlock(const uint8_t* block, size_t length);
// Clears the transient bytes (framing, trace image shown, the two dimension
// displays), puts a stud spacing below 6 inches or not a number back to 16
// inches, brings the numbers that have a range into it (the shade gradient 0
// to 65535, the fly-around elevation 5 to 25 degrees, the planting age 0 to
// 20 years; one that is no number takes its default), gives every other f32
// setting that something reads and that is infinite or no number its
// default (a length in the design's unit, the lot's sides in the lot's) and
// clears the modified flag.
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
