// The design settings record: typed access, sanitising getters and defaults.
#include "model/settings.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "model/units.h"

namespace {

bool Fits(const DesignSettings* s, size_t offset, size_t size) {
    return s && offset <= DESIGN_SETTINGS_SIZE && size <= DESIGN_SETTINGS_SIZE - offset;
}

// The record is little-endian: on a little-endian machine its bytes are the
// value's own, copied at once.
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

uint32_t ReadLE(const DesignSettings* s, size_t offset, size_t size) {
    if (!Fits(s, offset, size)) return 0;
    uint32_t v = 0;
    if constexpr (kLittleEndian) {
        std::memcpy(&v, s->bytes + offset, size);
    } else {
        for (size_t i = 0; i < size; ++i) v |= uint32_t(s->bytes[offset + i]) << (8 * i);
    }
    return v;
}

void WriteLE(DesignSettings* s, size_t offset, size_t size, uint32_t v) {
    if (!Fits(s, offset, size)) return;
    if constexpr (kLittleEndian) {
        std::memcpy(s->bytes + offset, &v, size);
    } else {
        for (size_t i = 0; i < size; ++i) s->bytes[offset + i] = uint8_t(v >> (8 * i));
    }
}

float PositiveOr(float v, float fallback) {
    return std::isfinite(v) && v > 0.0f ? v : fallback;
}

uint16_t InRangeOr(uint16_t v, uint16_t lo, uint16_t hi, uint16_t fallback) {
    return v >= lo && v <= hi ? v : fallback;
}

}  // namespace

template <SettingValue T>
T Get(const DesignSettings* s, Field<T> field) {
    const size_t o = field.offset;
    if constexpr (std::same_as<T, RGB16>) {
        if (!Fits(s, o, 6)) return RGB16{0, 0, 0};
        return RGB16{uint16_t(ReadLE(s, o, 2)), uint16_t(ReadLE(s, o + 2, 2)),
                     uint16_t(ReadLE(s, o + 4, 2))};
    } else if constexpr (std::same_as<T, float>) {
        return std::bit_cast<float>(ReadLE(s, o, 4));
    } else {
        return T(ReadLE(s, o, sizeof(T)));
    }
}

template <SettingValue T>
void Set(DesignSettings* s, Field<T> field, std::type_identity_t<T> v) {
    const size_t o = field.offset;
    if constexpr (std::same_as<T, RGB16>) {
        if (!Fits(s, o, 6)) return;
        WriteLE(s, o, 2, v.red);
        WriteLE(s, o + 2, 2, v.green);
        WriteLE(s, o + 4, 2, v.blue);
    } else if constexpr (std::same_as<T, float>) {
        WriteLE(s, o, 4, std::bit_cast<uint32_t>(v));
    } else {
        // Through the unsigned type of the same width: an i16 keeps its 16 bits.
        WriteLE(s, o, sizeof(T), uint32_t(std::make_unsigned_t<T>(v)));
    }
}

template uint8_t Get(const DesignSettings*, Field<uint8_t>);
template uint16_t Get(const DesignSettings*, Field<uint16_t>);
template int16_t Get(const DesignSettings*, Field<int16_t>);
template uint32_t Get(const DesignSettings*, Field<uint32_t>);
template float Get(const DesignSettings*, Field<float>);
template RGB16 Get(const DesignSettings*, Field<RGB16>);
template void Set(DesignSettings*, Field<uint8_t>, uint8_t);
template void Set(DesignSettings*, Field<uint16_t>, uint16_t);
template void Set(DesignSettings*, Field<int16_t>, int16_t);
template void Set(DesignSettings*, Field<uint32_t>, uint32_t);
template void Set(DesignSettings*, Field<float>, float);
template void Set(DesignSettings*, Field<RGB16>, RGB16);

void SetRoofStyleLow(DesignSettings* s, uint16_t style) {
    const uint32_t kept = Get(s, DS_ROOF_STYLE) & 0xFFFF0000u;
    Set(s, DS_ROOF_STYLE, kept | style);
}

// ---- Sanitising getters ----------------------------------------------------

float GetPlanScale(const DesignSettings* s) {
    return PositiveOr(GetStored(s, DS_PLAN_SCALE), 36.0f);
}
float GetPlanZoom(const DesignSettings* s) {
    return PositiveOr(GetStored(s, DS_ZOOM), 0.6f);
}
float GetPlanViewZoom(const DesignSettings* s) {
    return PositiveOr(GetStored(s, DS_PLAN_VIEW_ZOOM), 0.6f);
}
float GetElevationViewZoom(const DesignSettings* s) {
    return PositiveOr(GetStored(s, DS_ELEVATION_VIEW_ZOOM), 0.5f);
}
uint16_t GetViewOrientation(const DesignSettings* s) {
    return InRangeOr(GetStored(s, DS_VIEW_ORIENTATION), 1, 3, 2);
}
uint16_t GetUnitCode(const DesignSettings* s) {
    return InRangeOr(GetStored(s, DS_UNIT_CODE), 1, 8, 1);
}
uint16_t GetScaleUnitCode(const DesignSettings* s) {
    return InRangeOr(GetStored(s, DS_SCALE_UNIT), 1, 8, 1);
}
uint16_t GetNumberFormat(const DesignSettings* s) {
    return InRangeOr(GetStored(s, DS_NUMBER_FORMAT), NUMBER_FORMAT_FIRST, NUMBER_FORMAT_LAST,
                     NUMBER_FORMAT_LAST);
}
uint16_t GetCurveSamples(const DesignSettings* s) {
    return InRangeOr(GetStored(s, DS_CURVE_SAMPLES), 1, 64, 8);
}
uint16_t GetPolygonSides(const DesignSettings* s) {
    return InRangeOr(GetStored(s, DS_POLYGON_SIDES), 3, 64, 6);
}
uint32_t GetLightDirection(const DesignSettings* s) {
    uint32_t v = GetStored(s, DS_LIGHT_DIRECTION);
    return s && v <= 7 ? v : 5;
}
uint32_t GetFinalPasses(const DesignSettings* s) {
    return GetFinalPassCount(GetStored(s, DS_FINAL_PASSES));
}

uint32_t GetFinalPassCount(uint32_t stored) {
    if (stored == 0) return 8;
    // The nearest of the four tables' sizes; between two the larger.
    const uint32_t sizes[] = {24, 15, 8, 4};
    uint32_t best = sizes[0];
    uint64_t bestDistance = UINT64_MAX;
    for (uint32_t n : sizes) {
        const uint64_t d = stored > n ? uint64_t(stored - n) : uint64_t(n - stored);
        if (d < bestDistance) {
            best = n;
            bestDistance = d;
        }
    }
    return best;
}

void GetLotRect(const DesignSettings* s, float rect[4]) {
    if (!rect) return;
    static constexpr float kDefault[4] = {-1800.0f, -1800.0f, 1800.0f, 1800.0f};
    float r[4] = {GetStored(s, DS_LOT_TOP), GetStored(s, DS_LOT_LEFT), GetStored(s, DS_LOT_BOTTOM),
                  GetStored(s, DS_LOT_RIGHT)};
    bool usable = s != nullptr;
    for (float v : r) usable = usable && std::isfinite(v) && std::fabs(v) <= 30000.0f;
    usable = usable && r[0] < r[2] && r[1] < r[3];
    std::memcpy(rect, usable ? r : kDefault, sizeof r);
}

// The fallback lengths are inches, given in the design's unit.
float GetGridSpacingH(const DesignSettings* s) {
    return PositiveOr(GetStored(s, DS_GRID_SPACING_H), InchesToUnits(12.0f, s));
}
float GetGridSpacingV(const DesignSettings* s) {
    return PositiveOr(GetStored(s, DS_GRID_SPACING_V), InchesToUnits(12.0f, s));
}

static float SnapOr(const DesignSettings* s, CheckedField<float> field) {
    float v = GetStored(s, field);
    return s && std::isfinite(v) && v >= 0.0f ? v : InchesToUnits(2.0f, s);
}
float GetSnapSpacingH(const DesignSettings* s) {
    return SnapOr(s, DS_SNAP_SPACING_H);
}
float GetSnapSpacingV(const DesignSettings* s) {
    return SnapOr(s, DS_SNAP_SPACING_V);
}

float FixedStudSpacing(float spacing, const DesignSettings* s) {
    return spacing >= InchesToUnits(6.0f, s) ? spacing : InchesToUnits(16.0f, s);
}

float GetStudSpacing(const DesignSettings* s) {
    const float v = FixedStudSpacing(GetStored(s, DS_STUD_SPACING), s);
    return s && std::isfinite(v) ? v : InchesToUnits(16.0f, s);
}

std::string GetTracePath(const DesignSettings* s) {
    if (!s) return std::string();
    const char* p = reinterpret_cast<const char*>(s->bytes + DS_TRACE_PATH.offset);
    size_t n = 0;
    while (n < DS_TRACE_PATH_SIZE && p[n] != '\0') ++n;
    return std::string(p, n);
}

// ---- Defaults --------------------------------------------------------------

namespace {

// The symbol bar's colour palette of a new design, 0x00BBGGRR.
constexpr uint32_t kPalette[DS_PALETTE_COUNT] = {
    0x4C9B59, 0xFFFFFF, 0x696CDF, 0xD36E5D, 0x576F6A, 0x26D457, 0xB03C4C, 0x4C3DC1, 0x72A07F,
    0x5C7092, 0x8A4E3E, 0x8C847B, 0xC6D3EB, 0x85ABBB, 0x3D5DC2, 0x4537A4, 0x2EA9FF, 0x52D5E6,
    0xB5BE84, 0xB1BECD, 0x7FA85B, 0x3BD8C0, 0xFE4B28, 0xD29200, 0x0456B2, 0x9494C2, 0x26B6C0,
    0x12A01F, 0x7D68C2, 0x8CDCFA, 0xE2D3E4, 0x3EB9FA, 0x14611A, 0xC8B682, 0x00E8FF, 0x76376A,
    0xBAE4EC, 0xAED7EF, 0x9FCFF0, 0x7A94BE, 0x386382, 0x57657B, 0x6B7789, 0x718FBF, 0xB9D2E1,
    0x5B82C2, 0x9CAED5, 0x3B59A2, 0x7F0000, 0x7F00FF, 0xFF7F7F, 0xFF0000, 0xFFFF00, 0x0000FF,
    0x007FFF, 0x1DE2BB, 0x00FFFF, 0xFF00FF, 0xFF7FFF, 0x3F003F, 0xFFFFFF, 0xF4F4F4, 0xE0E0E0,
    0xD0D0D0, 0xC0C0C0, 0xA0A0A0, 0x8E8E8E, 0x888888, 0x808080, 0x707070, 0x5C5C5C, 0x000000,
};

constexpr RGB16 Grey(uint16_t v) {
    return RGB16{v, v, v};
}

void InitViewAndLot(DesignSettings* s) {
    Set(s, Field<float>{0}, 0.5f);
    Set(s, Field<float>{4}, -0.5f);
    Set(s, Field<uint16_t>{8}, 1);
    Set(s, DS_X_GUIDE, 1800.0f);
    Set(s, DS_ELEVATION_GUIDE, 0.0f);
    Set(s, DS_DEPTH_GUIDE, -1800.0f);
    Set(s, DS_VIEW_ORIENTATION, 2);
    Set(s, DS_ELEVATION_GUIDE_ON, 1);
    Set(s, DS_DEPTH_GUIDE_ON, 0);
    Set(s, DS_X_GUIDE_ON, 0);
    Set(s, Field<uint8_t>{27}, 1);
    Set(s, Field<uint8_t>{28}, 0);
    Set(s, DS_GRID_VISIBLE, 1);
    Set(s, DS_SNAP_TO_GRID, 1);
    Set(s, Field<uint8_t>{31}, 0);
    Set(s, DS_GRID_SPACING_H, 12.0f);
    Set(s, DS_GRID_SPACING_V, 12.0f);
    Set(s, DS_SNAP_SPACING_H, 2.0f);
    Set(s, DS_SNAP_SPACING_V, 2.0f);
    Set(s, DS_SCROLL_STEP, 50);
    Set(s, DS_NUDGE_DISTANCE, 12.0f);
    Set(s, DS_LINE_STYLE, 6);
    Set(s, DS_PEN_WIDTH, 1);
    Set(s, Field<uint16_t>{58}, 10);
    Set(s, DS_LOT_TOP, -1800.0f);
    Set(s, DS_LOT_LEFT, -1800.0f);
    Set(s, DS_LOT_BOTTOM, 1800.0f);
    Set(s, DS_LOT_RIGHT, 1800.0f);
    Set(s, Field<uint16_t>{76}, 19);
    for (size_t o = 78; o <= 84; o += 2) Set(s, Field<uint16_t>{o}, 1);
    Set(s, DS_LOT_UNIT, 1);
    Set(s, DS_LOT_WIDTH, 150.0f);
    Set(s, DS_LOT_DEPTH, 150.0f);
}

void InitDimensionsAndUnits(DesignSettings* s) {
    Set(s, DS_DIM_STYLE, 5089);
    Set(s, DS_DIM_VALUE1, 0);
    Set(s, DS_DIM_VALUE2, 0);
    Set(s, DS_DIM_TOGGLE, DIM_TOGGLE_NONE);
    Set(s, Field<float>{108}, 4.0f);
    Set(s, DS_OUTLINE_SIDE, 9);
    Set(s, DS_GROUND_COLOR, RGB16{0x5F5F, 0x8F8F, 0x2F2F});
    Set(s, DS_SECOND_COLOR, RGB16{0, 0, 0});
    Set(s, DS_FOREGROUND_COLOR, RGB16_UNSET);
    Set(s, DS_BACKGROUND_COLOR, RGB16{0, 0x6868, 0xA0A0});
    Set(s, DS_NUMBER_FORMAT, 5064);
    Set(s, Field<uint16_t>{140}, 24);
    Set(s, DS_TOOLBAR_SHOWN, 1);
    Set(s, Field<uint8_t>{143}, 0);
    Set(s, DS_PLAN_SCALE, 36.0f);
    Set(s, DS_SCALE_UNIT, 1);
    Set(s, DS_UNIT_CODE, 1);
    Set(s, DS_SCALE_RESCALE, 0);
    Set(s, Field<uint8_t>{153}, 0);
    Set(s, DS_SCALE_LENGTH1, 1.0f);
    Set(s, DS_SCALE_LENGTH2, 0.027777778f);
    Set(s, DS_CURVE_SAMPLES, 8);
    Set(s, DS_POLYGON_SIDES, 6);
    Set(s, Field<uint16_t>{166}, 50);
    Set(s, DS_PICK_TOLERANCE, 5);
    Set(s, DS_CURVE_TENSION, 8);
    Set(s, DS_ZOOM, 0.6f);
    Set(s, DS_TOOL_VALUE, 100);
    Set(s, DS_SYMMETRIC_LINES, 0);
    Set(s, Field<uint8_t>{179}, 0);
    // The attribute word: 0, then the creation bit, then the three groups.
    Set(s, DS_DIM_ATTRIBUTES, 0);
    Set(s, DS_DIM_ATTRIBUTES, DIM_ATTR_CREATED);
    SyncDimensionStyleFlags(s);
    SyncNumberFormatFlags(s);
    SyncStyleToggleFlags(s);
    Set(s, DS_TITLE_MODE, 5100);
    // The text properties block (offset 186) is written last, once the values
    // it copies are in place.
    Set(s, DS_RENDER_STYLE, 5);
}

void InitWallDoorWindowRoof(DesignSettings* s) {
    Set(s, DS_WALL_THICKNESS_BUTTON, 9);
    Set(s, DS_WALL_CUSTOM_THICKNESS, 5.0f);
    Set(s, DS_WALL_THICKNESS, 4.0f);
    Set(s, DS_WALL_HEIGHT, 96.0f);
    Set(s, DS_WALL_COLOR, Grey(0xF0F0));
    Set(s, Field<uint32_t>{256}, 0);
    Set(s, Field<uint32_t>{260}, 0);
    Set(s, DS_DOOR_TYPE, 500);
    Set(s, DS_DOOR_WIDTH, 30.0f);
    Set(s, DS_DOOR_HEIGHT, 80.0f);
    Set(s, DS_DOOR_TRIM_WIDTH, 3.0f);
    Set(s, DS_DOOR_TRIM_COLOR, RGB16{0xB0B0, 0x7C7C, 0x1E1E});
    Set(s, DS_WINDOW_TYPE, 600);
    Set(s, DS_WINDOW_GRILLE1, 0);
    Set(s, DS_WINDOW_GRILLE2, 1);
    Set(s, DS_WINDOW_WIDTH, 36.0f);
    Set(s, DS_WINDOW_HEIGHT, 56.0f);
    Set(s, DS_WINDOW_ELEVATION, 24.0f);
    Set(s, DS_WINDOW_TRIM_WIDTH, 3.0f);
    Set(s, DS_WINDOW_TRIM_COLOR, RGB16{0xB0B0, 0x7C7C, 0x1E1E});
    Set(s, DS_ROOF_PITCH_BUTTON, 13);
    Set(s, DS_ROOF_CUSTOM_PITCH, 7.0f);
    Set(s, DS_ROOF_PITCH, 12.0f);
    Set(s, DS_ROOF_STYLE, 1);
    Set(s, Field<uint16_t>{326}, 0);
    Set(s, DS_SWATCH_COLOR, RGB16{0xEEEE, 0xD6D6, 0xA8A8});
    Set(s, DS_DIM_STYLE_BUTTON, 8);
    Set(s, DS_DIM_COLOR, RGB16_UNSET);
    Set(s, DS_UNIT_SYSTEM, 3);
    Set(s, DS_PLAN_VIEW_ZOOM, 0.6f);
    Set(s, DS_ELEVATION_VIEW_ZOOM, 0.5f);
    Set(s, DS_PLAN_SCALE_BUTTON, 10);
}

void InitCameras(DesignSettings* s) {
    Set(s, DS_WALK_HEADING, 0.0f);
    Set(s, DS_WALK_X, 0.0f);
    // The walk-through camera starts 125 points inside the lot's bottom edge.
    Set(s, DS_WALK_DEPTH, GetStored(s, DS_LOT_BOTTOM) - 125.0f);
    Set(s, Field<float>{366}, 100000.0f);
    Set(s, Field<float>{370}, 9.0f);
    Set(s, Field<uint32_t>{374}, 30);
    Set(s, Field<uint32_t>{378}, 12);
    Set(s, Field<float>{382}, 2000.0f);
    Set(s, Field<float>{386}, 45.0f);
    Set(s, Field<float>{390}, 50000.0f);
    Set(s, Field<uint16_t>{394}, 4);
    Set(s, DS_WALK_SPEED, 7);
    Set(s, DS_SKY_COLOR, RGB16{0xBFBF, 0xD0D0, 0xF0F0});
    Set(s, Field<uint16_t>{404}, 1);
    Set(s, Field<uint8_t>{406}, 1);
    Set(s, Field<uint8_t>{407}, 0);
    Set(s, DS_CATHEDRAL_CEILING, 0);
    Set(s, DS_VIEWING_METHOD, 1);
    Set(s, DS_FLY_ELEVATION, 20.0f);
    Set(s, DS_FLY_AZIMUTH, 330.0f);
    Set(s, Field<uint8_t>{420}, 0);
    Set(s, Field<uint8_t>{421}, 0);
    for (size_t i = 0; i < DS_PALETTE_COUNT; ++i) Set(s, DS_PALETTE[i], kPalette[i]);
    Set(s, DS_SKY_TEXTURE, 1550);
}

void InitAreasAndPlants(DesignSettings* s) {
    Set(s, DS_DASHED_MATERIAL, 0);
    Set(s, DS_FILL_MATERIAL, 0);
    Set(s, DS_FILL_EDGED, 0);
    Set(s, Field<uint8_t>{719}, 0);
    Set(s, DS_PATHWAY_MATERIAL, 0);
    Set(s, DS_PATHWAY_EDGING, 0);
    Set(s, Field<uint8_t>{723}, 0);
    Set(s, DS_PATHWAY_WIDTH, 36.0f);
    Set(s, Field<float>{728}, 2.0f);
    Set(s, Field<float>{732}, 2.0f);
    Set(s, Field<float>{736}, 5.5f);
    Set(s, Field<uint8_t>{740}, 1);
    Set(s, Field<uint8_t>{741}, 0);
    Set(s, DS_FILL_COLOR, RGB16{0xC7C7, 0x9B9B, 0x7070});
    Set(s, DS_FENCE_STYLE, 703);
    Set(s, Field<float>{750}, 6.0f);
    Set(s, Field<float>{754}, 36.0f);
    Set(s, Field<float>{758}, 3.0f);
    Set(s, Field<float>{762}, 4.0f);
    Set(s, DS_FENCE_COLOR, RGB16_UNSET);
    Set(s, DS_GATE_WIDTH, 36.0f);
    Set(s, DS_GATE_HEIGHT, 36.0f);
    Set(s, DS_GATE_COLOR, RGB16_UNSET);
    Set(s, DS_GROUND_TEXTURE, 1150);
    Set(s, DS_PLANTING_AGE, 18.0f);
    Set(s, DS_GRID_STYLE, 2);
}

void InitStairsRailingsTrace(DesignSettings* s) {
    Set(s, DS_STAIR_WIDTH, 48.0f);
    Set(s, DS_STAIR_RISER, 7.0f);
    Set(s, DS_STAIR_TREAD, 10.0f);
    Set(s, DS_STAIR_HANDRAIL_HEIGHT, 36.0f);
    Set(s, DS_STAIR_HANDRAIL_LEFT, 1);
    Set(s, DS_STAIR_HANDRAIL_RIGHT, 1);
    Set(s, DS_RAILING_HEIGHT, 36.0f);
    Set(s, DS_RAILING_BALUSTER_SPACING, 6.0f);
    Set(s, DS_RAILING_POSTS, 1);
    Set(s, DS_RAILING_OPTION, 1);
    for (size_t i = 0; i < DS_TRACE_PATH_SIZE; ++i) Set(s, DS_TRACE_PATH[i], 0);
    Set(s, DS_TRACE_SHOWN, 0);
    Set(s, Field<uint8_t>{1335}, 0);
    Set(s, DS_TRACE_SCALE_H, 1.0f);
    Set(s, DS_TRACE_SCALE_V, 1.0f);
    Set(s, DS_AUTO_DIMENSIONS, 0);
    Set(s, DS_CALLOUTS, 0);
    Set(s, DS_FRAMING, 0);
    Set(s, Field<uint8_t>{1347}, 0);
    Set(s, Field<RGB16>{1348}, RGB16_UNSET);
    Set(s, DS_INACTIVE_COLOR, RGB16{0, 0, 0x8080});
    Set(s, DS_SHADOWS, 0);
    Set(s, Field<uint8_t>{1361}, 0);
    Set(s, DS_SHADOW_VALUE, 0.25f);
    Set(s, DS_LIGHT_X, 200.0f);
    Set(s, DS_LIGHT_ELEVATION, 100.0f);
    Set(s, DS_LIGHT_DEPTH, -200.0f);
    Set(s, DS_FINAL_PASSES, 8);
    Set(s, DS_LIGHT_INTENSITY, 25000.0f);
    Set(s, DS_STUD_SPACING, 16.0f);
    for (size_t o = 1390; o <= 1402; o += 4) Set(s, Field<uint32_t>{o}, 0);
    Set(s, DS_LIGHT_DIRECTION, 5);
    Set(s, DS_MODIFIED, 0);
    Set(s, DS_DOORS_HIDDEN, 0);
}

void InitDeck(DesignSettings* s) {
    Set(s, DS_DECK_ELEVATION, 24.0f);
    Set(s, DS_DECK_HANDRAIL, 1);
    Set(s, Field<uint8_t>{1423}, 0);
    Set(s, DS_DECK_HANDRAIL_HEIGHT, 36.0f);
    Set(s, DS_DECK_BALUSTER_SPACING, 6.0f);
    Set(s, DS_DECK_SKIRT_TRIM, 1);
    Set(s, Field<uint8_t>{1433}, 0);
    Set(s, DS_DECK_STEPS_HANDRAIL_LEFT, 1);
    Set(s, DS_DECK_STEPS_HANDRAIL_RIGHT, 1);
    Set(s, DS_DECK_STEPS_WIDTH, 60.0f);
    Set(s, DS_DECK_STEPS_HEIGHT, 24.0f);
}

}  // namespace

void InitDesignSettings(DesignSettings* s) {
    if (!s) return;
    InitViewAndLot(s);
    InitDimensionsAndUnits(s);
    InitWallDoorWindowRoof(s);
    InitCameras(s);
    InitAreasAndPlants(s);
    InitStairsRailingsTrace(s);
    InitDeck(s);
    TextProperties block;
    InitTextProperties(s, &block);
    StoreTextProperties(s, &block);
}

namespace {

// The defaults depend on nothing but themselves: they are worked out once,
// and every new block starts as a copy of them.
const DesignSettings& Defaults() {
    static const DesignSettings defaults = [] {
        DesignSettings d{};
        InitDesignSettings(&d);
        return d;
    }();
    return defaults;
}

}  // namespace

DesignSettings* NewDesignSettings() {
    auto* s = static_cast<DesignSettings*>(std::malloc(sizeof(DesignSettings)));
    if (s) std::memcpy(s, &Defaults(), sizeof(DesignSettings));
    return s;
}

void FreeDesignSettings(DesignSettings* s) {
    std::free(s);
}

namespace {

// The f32 settings that something reads: one that is infinite or no number
// takes its default when a design is read.
constexpr Field<float> kReadNumbers[] = {DS_X_GUIDE,
                                         DS_ELEVATION_GUIDE,
                                         DS_DEPTH_GUIDE,
                                         Field<float>(DS_GRID_SPACING_H),
                                         Field<float>(DS_GRID_SPACING_V),
                                         Field<float>(DS_SNAP_SPACING_H),
                                         Field<float>(DS_SNAP_SPACING_V),
                                         DS_NUDGE_DISTANCE,
                                         Field<float>(DS_LOT_TOP),
                                         Field<float>(DS_LOT_LEFT),
                                         Field<float>(DS_LOT_BOTTOM),
                                         Field<float>(DS_LOT_RIGHT),
                                         DS_LOT_WIDTH,
                                         DS_LOT_DEPTH,
                                         Field<float>(DS_PLAN_SCALE),
                                         DS_SCALE_LENGTH1,
                                         DS_SCALE_LENGTH2,
                                         Field<float>(DS_ZOOM),
                                         DS_WALL_CUSTOM_THICKNESS,
                                         DS_WALL_THICKNESS,
                                         DS_WALL_HEIGHT,
                                         DS_DOOR_WIDTH,
                                         DS_DOOR_HEIGHT,
                                         DS_DOOR_TRIM_WIDTH,
                                         DS_WINDOW_WIDTH,
                                         DS_WINDOW_HEIGHT,
                                         DS_WINDOW_ELEVATION,
                                         DS_WINDOW_TRIM_WIDTH,
                                         DS_ROOF_CUSTOM_PITCH,
                                         DS_ROOF_PITCH,
                                         Field<float>(DS_PLAN_VIEW_ZOOM),
                                         Field<float>(DS_ELEVATION_VIEW_ZOOM),
                                         DS_WALK_HEADING,
                                         DS_WALK_X,
                                         DS_WALK_DEPTH,
                                         DS_FLY_AZIMUTH,
                                         DS_PATHWAY_WIDTH,
                                         DS_GATE_WIDTH,
                                         DS_GATE_HEIGHT,
                                         DS_STAIR_WIDTH,
                                         DS_STAIR_RISER,
                                         DS_STAIR_TREAD,
                                         DS_STAIR_HANDRAIL_HEIGHT,
                                         DS_RAILING_HEIGHT,
                                         DS_RAILING_BALUSTER_SPACING,
                                         DS_TRACE_SCALE_H,
                                         DS_TRACE_SCALE_V,
                                         DS_SHADOW_VALUE,
                                         DS_LIGHT_X,
                                         DS_LIGHT_ELEVATION,
                                         DS_LIGHT_DEPTH,
                                         Field<float>(DS_STUD_SPACING),
                                         DS_DECK_ELEVATION,
                                         DS_DECK_HANDRAIL_HEIGHT,
                                         DS_DECK_BALUSTER_SPACING,
                                         DS_DECK_STEPS_WIDTH,
                                         DS_DECK_STEPS_HEIGHT};

// The f32 settings with a range, and the default of each.
struct NumberRange {
    Field<float> field;
    float low, high, fallback;
};
constexpr NumberRange kRangedNumbers[] = {
    {DS_LIGHT_INTENSITY, 0.0f, 65535.0f, 25000.0f},  // the lighting dialog's intensity
    {DS_FLY_ELEVATION, 5.0f, 25.0f, 20.0f},
    {DS_PLANTING_AGE, 0.0f, 20.0f, 18.0f},
};

// The f32 settings that are lengths in the design's unit. Their defaults are
// inches: a design in another unit gets each default in its own unit.
constexpr Field<float> kDesignLengths[] = {Field<float>(DS_GRID_SPACING_H),
                                           Field<float>(DS_GRID_SPACING_V),
                                           Field<float>(DS_SNAP_SPACING_H),
                                           Field<float>(DS_SNAP_SPACING_V),
                                           DS_NUDGE_DISTANCE,
                                           DS_WALL_CUSTOM_THICKNESS,
                                           DS_WALL_THICKNESS,
                                           DS_WALL_HEIGHT,
                                           DS_DOOR_WIDTH,
                                           DS_DOOR_HEIGHT,
                                           DS_DOOR_TRIM_WIDTH,
                                           DS_WINDOW_WIDTH,
                                           DS_WINDOW_HEIGHT,
                                           DS_WINDOW_ELEVATION,
                                           DS_WINDOW_TRIM_WIDTH,
                                           DS_PATHWAY_WIDTH,
                                           DS_GATE_WIDTH,
                                           DS_GATE_HEIGHT,
                                           DS_STAIR_WIDTH,
                                           DS_STAIR_RISER,
                                           DS_STAIR_TREAD,
                                           DS_STAIR_HANDRAIL_HEIGHT,
                                           DS_RAILING_HEIGHT,
                                           DS_RAILING_BALUSTER_SPACING,
                                           Field<float>(DS_STUD_SPACING),
                                           DS_DECK_ELEVATION,
                                           DS_DECK_HANDRAIL_HEIGHT,
                                           DS_DECK_BALUSTER_SPACING,
                                           DS_DECK_STEPS_WIDTH,
                                           DS_DECK_STEPS_HEIGHT};

bool IsDesignLength(Field<float> field) {
    for (Field<float> length : kDesignLengths)
        if (length.offset == field.offset) return true;
    return false;
}

// The default of a field for the record's units: a length in the design's
// unit, the lot's sides in the lot's unit (150 feet), any other as it is.
float DefaultOf(Field<float> field, const DesignSettings* s) {
    const float v = Get(&Defaults(), field);
    if (IsDesignLength(field)) return InchesToUnits(v, s);
    const bool lotSide = field.offset == DS_LOT_WIDTH.offset || field.offset == DS_LOT_DEPTH.offset;
    if (lotSide && Get(s, DS_LOT_UNIT) == 2) return InchesToMeters(FeetToInches(v));
    return v;
}

}  // namespace

void ApplySettingsReadFixes(DesignSettings* s) {
    if (!s) return;
    for (const NumberRange& r : kRangedNumbers) {
        const float v = Get(s, r.field);
        Set(s, r.field, std::isnan(v) ? r.fallback : std::clamp(v, r.low, r.high));
    }
    // A setting that is infinite or no number takes its default, so that one
    // damaged value costs that value only.
    for (Field<float> field : kReadNumbers)
        if (!std::isfinite(Get(s, field))) Set(s, field, DefaultOf(field, s));
    Set(s, DS_FRAMING, 0);
    Set(s, DS_TRACE_SHOWN, 0);
    Set(s, DS_AUTO_DIMENSIONS, 0);
    Set(s, DS_CALLOUTS, 0);
    Set(s, DS_STUD_SPACING, FixedStudSpacing(GetStored(s, DS_STUD_SPACING), s));
    Set(s, DS_MODIFIED, 0);
}

DesignSettings* LoadDesignSettingsBlock(const uint8_t* block, size_t length) {
    DesignSettings* s = NewDesignSettings();
    if (!s) return nullptr;
    const size_t stored = length < DESIGN_SETTINGS_SIZE ? length : DESIGN_SETTINGS_SIZE;
    if (block) std::memcpy(s->bytes, block, stored);
    // The lengths a shorter block does not store keep their defaults, in the
    // unit of the design that block describes.
    for (Field<float> field : kDesignLengths)
        if (field.offset >= stored) Set(s, field, DefaultOf(field, s));
    ApplySettingsReadFixes(s);
    return s;
}
