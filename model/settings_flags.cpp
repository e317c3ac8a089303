// The dimension attribute word and the text properties block of the settings.
#include "model/settings.h"

namespace {

// Bits outside the mask keep their value, so the groups of flags in the word can be renewed one at
// a time. The new bits are not masked here: a caller must pass bits that lie within its mask. Zero
// clears the group.
void ReplaceBits(DesignSettings* s, uint32_t mask, uint32_t bits) {
    uint32_t word = Get(s, DS_DIM_ATTRIBUTES);
    Set(s, DS_DIM_ATTRIBUTES, (word & ~mask) | bits);
}

// The fields of the 48-byte block: after the first flag, a common flag byte
// precedes each value.
constexpr size_t kBlock = DS_TEXT_PROPERTIES.offset;
// The first flag sits at offset 0 and has no common flag of its own, so it is a lone field and not
// a Pair.
constexpr Field<uint8_t> kFirst{kBlock};

template <SettingValue T>
struct Pair {
    Field<uint8_t> common;
    Field<T> value;
};
// Both offsets count from the start of the block. PairAt adds kBlock, which turns them into places
// in the whole settings.
template <SettingValue T>
constexpr Pair<T> PairAt(size_t common, size_t value) {
    return Pair<T>{{kBlock + common}, {kBlock + value}};
}
// Fill is the one pair whose value directly follows its flag (1, then 2). In the pairs below, the
// value starts two bytes after the flag, leaving a byte between them that no field covers. The
// last value, at 46, fills the block to its end at 48.
constexpr Pair<int16_t> kFill = PairAt<int16_t>(1, 2);
constexpr Pair<RGB16> kColor1 = PairAt<RGB16>(4, 6);
constexpr Pair<int16_t> kPen = PairAt<int16_t>(12, 14);
constexpr Pair<RGB16> kColor3 = PairAt<RGB16>(16, 18);
constexpr Pair<int16_t> kLineStyle = PairAt<int16_t>(24, 26);
constexpr Pair<int16_t> kOption1 = PairAt<int16_t>(28, 30);
constexpr Pair<int16_t> kEndMark = PairAt<int16_t>(32, 34);
constexpr Pair<int16_t> kOption2 = PairAt<int16_t>(36, 38);
constexpr Pair<int16_t> kToggle = PairAt<int16_t>(40, 42);
constexpr Pair<int16_t> kAlign = PairAt<int16_t>(44, 46);

}  // namespace

void SyncDimensionStyleFlags(DesignSettings* s) {
    if (!s) return;
    uint16_t style = Get(s, DS_DIM_STYLE);
    uint32_t bits = 0;
    // The style becomes one bit of bits 0 to 6: DIM_STYLE_FIRST + 3 gives 1 << 3, or 8. A style
    // outside the range leaves all seven bits clear.
    if (style >= DIM_STYLE_FIRST && style <= DIM_STYLE_LAST) bits = 1u << (style - DIM_STYLE_FIRST);
    ReplaceBits(s, 0x7Fu, bits);
}

void SyncStyleToggleFlags(DesignSettings* s) {
    if (!s) return;
    uint16_t toggle = Get(s, DS_DIM_TOGGLE);
    uint32_t bits = 0;
    // The three codes take bits 9 to 11: 5055 gives 9 + 1, so bit 10 (0x400). With another code
    // the whole group is cleared.
    if (toggle >= 5054 && toggle <= 5056) bits = 1u << (9 + toggle - 5054);
    ReplaceBits(s, 0x7u << 9, bits);
}

void SyncNumberFormatFlags(DesignSettings* s) {
    if (!s) return;
    uint16_t format = GetStored(s, DS_NUMBER_FORMAT);
    uint32_t bits = 0;
    if (format >= NUMBER_FORMAT_FIRST && format <= NUMBER_FORMAT_LAST) {
        // The formats take bits 12 to 18, above the toggle bits: NUMBER_FORMAT_FIRST + 2 sets bit
        // 14 (0x4000).
        bits = 1u << (12 + format - NUMBER_FORMAT_FIRST);
    }
    ReplaceBits(s, 0x7Fu << 12, bits);
}

// Builds fresh properties from the current dimension settings, with every common flag set. The
// stored block is neither read nor written; StoreTextProperties does the writing.
void InitTextProperties(const DesignSettings* s, TextProperties* b) {
    if (!b) return;
    *b = TextProperties{};
    uint32_t attributes = Get(s, DS_DIM_ATTRIBUTES);
    b->first = 1;
    b->fillCommon = 1;
    b->fill = 2;
    b->color1Common = 1;
    b->color1 = Get(s, DS_FOREGROUND_COLOR);
    b->penCommon = 1;
    b->pen = int16_t(Get(s, DS_PEN_WIDTH));
    b->color3Common = 1;
    b->color3 = Get(s, DS_SECOND_COLOR);
    b->lineStyleCommon = 1;
    b->lineStyle = int16_t(Get(s, DS_LINE_STYLE));
    b->option1Common = 1;
    // Bits 7 and 8 hold the two options. They lie between the style and toggle groups, and the
    // Sync functions above leave them as they are.
    b->option1 = (attributes >> 7) & 1;
    b->endMarkCommon = 1;
    // The end mark and the toggle take the codes themselves, not the bits the Sync functions
    // derive from them.
    b->endMark = int16_t(Get(s, DS_DIM_STYLE));
    b->option2Common = 1;
    b->option2 = (attributes >> 8) & 1;
    b->toggleCommon = 1;
    b->toggle = int16_t(Get(s, DS_DIM_TOGGLE));
    b->alignCommon = 1;
    b->align = TEXT_ALIGN_LEFT;
}

void LoadTextProperties(const DesignSettings* s, TextProperties* b) {
    if (!b) return;
    *b = TextProperties{};
    // Without settings the caller still gets a freshly reset block, not its earlier contents.
    if (!s) return;
    // The copy goes field by field through the offsets above, so the layout of TextProperties need
    // not match the stored bytes. A new field must be added both here and in StoreTextProperties.
    b->first = Get(s, kFirst);
    b->fillCommon = Get(s, kFill.common);
    b->fill = Get(s, kFill.value);
    b->color1Common = Get(s, kColor1.common);
    b->color1 = Get(s, kColor1.value);
    b->penCommon = Get(s, kPen.common);
    b->pen = Get(s, kPen.value);
    b->color3Common = Get(s, kColor3.common);
    b->color3 = Get(s, kColor3.value);
    b->lineStyleCommon = Get(s, kLineStyle.common);
    b->lineStyle = Get(s, kLineStyle.value);
    b->option1Common = Get(s, kOption1.common);
    b->option1 = Get(s, kOption1.value);
    b->endMarkCommon = Get(s, kEndMark.common);
    b->endMark = Get(s, kEndMark.value);
    b->option2Common = Get(s, kOption2.common);
    b->option2 = Get(s, kOption2.value);
    b->toggleCommon = Get(s, kToggle.common);
    b->toggle = Get(s, kToggle.value);
    b->alignCommon = Get(s, kAlign.common);
    b->align = Get(s, kAlign.value);
}

void StoreTextProperties(DesignSettings* s, const TextProperties* b) {
    if (!s || !b) return;
    // Clearing the whole block first leaves zero in the bytes between fields, such as 5 and 13,
    // which the writes below do not reach.
    for (size_t i = 0; i < TEXT_PROPERTIES_SIZE; ++i) Set(s, DS_TEXT_PROPERTIES[i], 0);
    Set(s, kFirst, b->first);
    Set(s, kFill.common, b->fillCommon);
    Set(s, kFill.value, b->fill);
    Set(s, kColor1.common, b->color1Common);
    Set(s, kColor1.value, b->color1);
    Set(s, kPen.common, b->penCommon);
    Set(s, kPen.value, b->pen);
    Set(s, kColor3.common, b->color3Common);
    Set(s, kColor3.value, b->color3);
    Set(s, kLineStyle.common, b->lineStyleCommon);
    Set(s, kLineStyle.value, b->lineStyle);
    Set(s, kOption1.common, b->option1Common);
    Set(s, kOption1.value, b->option1);
    Set(s, kEndMark.common, b->endMarkCommon);
    Set(s, kEndMark.value, b->endMark);
    Set(s, kOption2.common, b->option2Common);
    Set(s, kOption2.value, b->option2);
    Set(s, kToggle.common, b->toggleCommon);
    Set(s, kToggle.value, b->toggle);
    Set(s, kAlign.common, b->alignCommon);
    Set(s, kAlign.value, b->align);
}
