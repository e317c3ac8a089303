// The design settings record: typed access, sanitising getters, and the
// defaults and read fixes made from the settings table.
#include "model/settings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "model/units_base.h"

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

// ---- Defaults and read rules ----------------------------------------------

namespace {

constexpr RGB16 Rgb(uint16_t red, uint16_t green, uint16_t blue) {
    return RGB16{red, green, blue};
}

constexpr RGB16 Grey(uint16_t v) {
    return RGB16{v, v, v};
}

// The symbol bar's colour palette of a new design, 0x00BBGGRR.
constexpr std::array<uint32_t, DS_PALETTE_COUNT> kDefaultPalette = {
    0x4C9B59, 0xFFFFFF, 0x696CDF, 0xD36E5D, 0x576F6A, 0x26D457, 0xB03C4C, 0x4C3DC1, 0x72A07F,
    0x5C7092, 0x8A4E3E, 0x8C847B, 0xC6D3EB, 0x85ABBB, 0x3D5DC2, 0x4537A4, 0x2EA9FF, 0x52D5E6,
    0xB5BE84, 0xB1BECD, 0x7FA85B, 0x3BD8C0, 0xFE4B28, 0xD29200, 0x0456B2, 0x9494C2, 0x26B6C0,
    0x12A01F, 0x7D68C2, 0x8CDCFA, 0xE2D3E4, 0x3EB9FA, 0x14611A, 0xC8B682, 0x00E8FF, 0x76376A,
    0xBAE4EC, 0xAED7EF, 0x9FCFF0, 0x7A94BE, 0x386382, 0x57657B, 0x6B7789, 0x718FBF, 0xB9D2E1,
    0x5B82C2, 0x9CAED5, 0x3B59A2, 0x7F0000, 0x7F00FF, 0xFF7F7F, 0xFF0000, 0xFFFF00, 0x0000FF,
    0x007FFF, 0x1DE2BB, 0x00FFFF, 0xFF00FF, 0xFF7FFF, 0x3F003F, 0xFFFFFF, 0xF4F4F4, 0xE0E0E0,
    0xD0D0D0, 0xC0C0C0, 0xA0A0A0, 0x8E8E8E, 0x888888, 0x808080, 0x707070, 0x5C5C5C, 0x000000,
};

// The type of a field's default: the value of a field, every value of a row,
// the one value of every byte of a run.
template <typename F>
struct DefaultType;
template <SettingValue T>
struct DefaultType<Field<T>> {
    using Value = T;
};
template <SettingValue T>
struct DefaultType<CheckedField<T>> {
    using Value = T;
};
template <SettingValue T, size_t N>
struct DefaultType<FieldRow<T, N>> {
    using Value = std::array<T, N>;
};
template <size_t N>
struct DefaultType<ByteRun<N>> {
    using Value = uint8_t;
};

// The read rules of the table (see there). Only an f32 field has a rule
// other than KEEP and CLEAR.
enum : uint8_t {
    kFinite = 1 << 0,
    kLength = 1 << 1,
    kLotSide = 1 << 2,
    kRange = 1 << 3,
    kAtLeast = 1 << 4,
    kClear = 1 << 5,
};
struct ReadRule {
    uint8_t how;
    float low = 0.0f, high = 0.0f;  // the range; the least inches
};
constexpr ReadRule KEEP{0};
constexpr ReadRule FINITE{kFinite};
constexpr ReadRule LENGTH{kFinite | kLength};
constexpr ReadRule LOT_SIDE{kFinite | kLotSide};
constexpr ReadRule CLEAR{kClear};
constexpr ReadRule Range(float low, float high) {
    return ReadRule{kRange, low, high};
}
constexpr ReadRule LengthAtLeast(float inches) {
    return ReadRule{kFinite | kLength | kAtLeast, inches};
}

template <typename F>
constexpr bool kFloatField = std::same_as<F, Field<float>> || std::same_as<F, CheckedField<float>>;

// Each field's default as <name>_DEFAULT and its read rule as <name>_RULE.
#define DS_DEFINE_DEFAULT(name, offset, type, value, rule)               \
    constexpr DefaultType<type>::Value name##_DEFAULT{value};            \
    constexpr ReadRule name##_RULE{rule};                                \
    static_assert(kFloatField<type> || (name##_RULE.how & ~kClear) == 0, \
                  #name ": only an f32 field has that read rule");
DESIGN_SETTINGS(DS_DEFINE_DEFAULT)
#undef DS_DEFINE_DEFAULT

// A length of the table (inches) in the design's unit.
float InchesIn(const DesignSettings* s, float inches) {
    return InchesToUnitCode(inches, GetUnitCode(s));
}

}  // namespace

// ---- Sanitising getters ----------------------------------------------------

float GetPlanScale(const DesignSettings* s) {
    return PositiveOr(GetStored(s, DS_PLAN_SCALE), DS_PLAN_SCALE_DEFAULT);
}
float GetPlanZoom(const DesignSettings* s) {
    return PositiveOr(GetStored(s, DS_ZOOM), DS_ZOOM_DEFAULT);
}
float GetPlanViewZoom(const DesignSettings* s) {
    return PositiveOr(GetStored(s, DS_PLAN_VIEW_ZOOM), DS_PLAN_VIEW_ZOOM_DEFAULT);
}
float GetElevationViewZoom(const DesignSettings* s) {
    return PositiveOr(GetStored(s, DS_ELEVATION_VIEW_ZOOM), DS_ELEVATION_VIEW_ZOOM_DEFAULT);
}
uint16_t GetViewOrientation(const DesignSettings* s) {
    return InRangeOr(GetStored(s, DS_VIEW_ORIENTATION), 1, 3, DS_VIEW_ORIENTATION_DEFAULT);
}
uint16_t GetUnitCode(const DesignSettings* s) {
    return InRangeOr(GetStored(s, DS_UNIT_CODE), UNIT_INCHES, UNIT_METERS, DS_UNIT_CODE_DEFAULT);
}
uint16_t GetScaleUnitCode(const DesignSettings* s) {
    return InRangeOr(GetStored(s, DS_SCALE_UNIT), UNIT_INCHES, UNIT_METERS, DS_SCALE_UNIT_DEFAULT);
}
uint16_t GetNumberFormat(const DesignSettings* s) {
    return InRangeOr(GetStored(s, DS_NUMBER_FORMAT), NUMBER_FORMAT_FIRST, NUMBER_FORMAT_LAST,
                     DS_NUMBER_FORMAT_DEFAULT);
}
uint16_t GetCurveSamples(const DesignSettings* s) {
    return InRangeOr(GetStored(s, DS_CURVE_SAMPLES), 1, 64, DS_CURVE_SAMPLES_DEFAULT);
}
uint16_t GetPolygonSides(const DesignSettings* s) {
    return InRangeOr(GetStored(s, DS_POLYGON_SIDES), 3, 64, DS_POLYGON_SIDES_DEFAULT);
}
uint32_t GetLightDirection(const DesignSettings* s) {
    uint32_t v = GetStored(s, DS_LIGHT_DIRECTION);
    return s && v <= 7 ? v : DS_LIGHT_DIRECTION_DEFAULT;
}
uint32_t GetFinalPasses(const DesignSettings* s) {
    return GetFinalPassCount(GetStored(s, DS_FINAL_PASSES));
}

uint32_t GetFinalPassCount(uint32_t stored) {
    if (stored == 0) return DS_FINAL_PASSES_DEFAULT;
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
    static constexpr float kDefault[4] = {DS_LOT_TOP_DEFAULT, DS_LOT_LEFT_DEFAULT,
                                          DS_LOT_BOTTOM_DEFAULT, DS_LOT_RIGHT_DEFAULT};
    float r[4] = {GetStored(s, DS_LOT_TOP), GetStored(s, DS_LOT_LEFT), GetStored(s, DS_LOT_BOTTOM),
                  GetStored(s, DS_LOT_RIGHT)};
    bool usable = s != nullptr;
    for (float v : r) usable = usable && std::isfinite(v) && std::fabs(v) <= 30000.0f;
    usable = usable && r[0] < r[2] && r[1] < r[3];
    std::memcpy(rect, usable ? r : kDefault, sizeof r);
}

// The fallback lengths are inches, given in the design's unit.
float GetGridSpacingH(const DesignSettings* s) {
    return PositiveOr(GetStored(s, DS_GRID_SPACING_H), InchesIn(s, DS_GRID_SPACING_H_DEFAULT));
}
float GetGridSpacingV(const DesignSettings* s) {
    return PositiveOr(GetStored(s, DS_GRID_SPACING_V), InchesIn(s, DS_GRID_SPACING_V_DEFAULT));
}

static float SnapOr(const DesignSettings* s, CheckedField<float> field, float inches) {
    float v = GetStored(s, field);
    return s && std::isfinite(v) && v >= 0.0f ? v : InchesIn(s, inches);
}
float GetSnapSpacingH(const DesignSettings* s) {
    return SnapOr(s, DS_SNAP_SPACING_H, DS_SNAP_SPACING_H_DEFAULT);
}
float GetSnapSpacingV(const DesignSettings* s) {
    return SnapOr(s, DS_SNAP_SPACING_V, DS_SNAP_SPACING_V_DEFAULT);
}

float FixedStudSpacing(float spacing, const DesignSettings* s) {
    const float least = InchesIn(s, DS_STUD_SPACING_RULE.low);
    return spacing >= least ? spacing : InchesIn(s, DS_STUD_SPACING_DEFAULT);
}

float GetStudSpacing(const DesignSettings* s) {
    const float v = FixedStudSpacing(GetStored(s, DS_STUD_SPACING), s);
    return s && std::isfinite(v) ? v : InchesIn(s, DS_STUD_SPACING_DEFAULT);
}

std::string GetTracePath(const DesignSettings* s) {
    if (!s) return std::string();
    const char* p = reinterpret_cast<const char*>(s->bytes + DS_TRACE_PATH.offset);
    size_t n = 0;
    while (n < DS_TRACE_PATH_SIZE && p[n] != '\0') ++n;
    return std::string(p, n);
}

// ---- Making and reading ----------------------------------------------------

namespace {

template <SettingValue T>
void WriteDefault(DesignSettings* s, Field<T> field, T value) {
    Set(s, field, value);
}
template <SettingValue T>
void WriteDefault(DesignSettings* s, CheckedField<T> field, T value) {
    Set(s, field, value);
}
template <SettingValue T, size_t N>
void WriteDefault(DesignSettings* s, FieldRow<T, N> row, const std::array<T, N>& values) {
    for (size_t i = 0; i < N; ++i) Set(s, row[i], values[i]);
}
template <size_t N>
void WriteDefault(DesignSettings* s, ByteRun<N> run, uint8_t value) {
    for (size_t i = 0; i < N; ++i) Set(s, run[i], value);
}

}  // namespace

void InitDesignSettings(DesignSettings* s) {
    if (!s) return;
#define DS_WRITE_DEFAULT(name, offset, type, value, rule) WriteDefault(s, name, name##_DEFAULT);
    DESIGN_SETTINGS(DS_WRITE_DEFAULT)
#undef DS_WRITE_DEFAULT
    // The attribute word's flags and the text properties block follow the
    // values written above.
    SyncDimensionStyleFlags(s);
    SyncNumberFormatFlags(s);
    SyncStyleToggleFlags(s);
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

// The default of an f32 field for the record's units: a length in the
// design's unit, a side of the lot in the lot's unit (150 feet), any other
// as it is.
float DefaultIn(const DesignSettings* s, float value, ReadRule rule) {
    if (rule.how & kLength) return InchesIn(s, value);
    if ((rule.how & kLotSide) && Get(s, DS_LOT_UNIT) == 2)
        return InchesToMeters(FeetToInches(value));
    return value;
}

// What a read does to a field by its rule. Only CLEAR reaches a field that
// is no f32.
template <typename F, typename V>
void FixOnRead(DesignSettings* s, F field, const V& value, ReadRule rule) {
    if (rule.how & kClear) WriteDefault(s, field, value);
}
void FixOnRead(DesignSettings* s, Field<float> field, float value, ReadRule rule) {
    const float v = Get(s, field);
    if (rule.how & kRange) {
        Set(s, field, std::isnan(v) ? value : std::clamp(v, rule.low, rule.high));
    } else if ((rule.how & kFinite) && !std::isfinite(v)) {
        // One damaged value costs that value only.
        Set(s, field, DefaultIn(s, value, rule));
    } else if (rule.how & kAtLeast) {
        if (!(v >= InchesIn(s, rule.low))) Set(s, field, DefaultIn(s, value, rule));
    } else if (rule.how & kClear) {
        Set(s, field, value);
    }
}
void FixOnRead(DesignSettings* s, CheckedField<float> field, float value, ReadRule rule) {
    FixOnRead(s, Field<float>(field), value, rule);
}

// A length that a block of `stored` bytes does not hold takes its default in
// the unit of the design that block describes.
template <typename F, typename V>
void FillUnstored(DesignSettings*, F, const V&, ReadRule, size_t) {}
void FillUnstored(DesignSettings* s, Field<float> field, float value, ReadRule rule,
                  size_t stored) {
    if ((rule.how & kLength) && field.offset >= stored) Set(s, field, InchesIn(s, value));
}
void FillUnstored(DesignSettings* s, CheckedField<float> field, float value, ReadRule rule,
                  size_t stored) {
    FillUnstored(s, Field<float>(field), value, rule, stored);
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

void ApplySettingsReadFixes(DesignSettings* s) {
    if (!s) return;
#define DS_FIX_ON_READ(name, offset, type, value, rule) \
    FixOnRead(s, name, name##_DEFAULT, name##_RULE);
    DESIGN_SETTINGS(DS_FIX_ON_READ)
#undef DS_FIX_ON_READ
}

DesignSettings* LoadDesignSettingsBlock(const uint8_t* block, size_t length) {
    DesignSettings* s = NewDesignSettings();
    if (!s) return nullptr;
    const size_t stored = length < DESIGN_SETTINGS_SIZE ? length : DESIGN_SETTINGS_SIZE;
    if (block) std::memcpy(s->bytes, block, stored);
#define DS_FILL_UNSTORED(name, offset, type, value, rule) \
    FillUnstored(s, name, name##_DEFAULT, name##_RULE, stored);
    DESIGN_SETTINGS(DS_FILL_UNSTORED)
#undef DS_FILL_UNSTORED
    ApplySettingsReadFixes(s);
    return s;
}
