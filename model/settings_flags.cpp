// The dimension attribute word and the text properties block of the settings.
#include "model/settings.h"

namespace {

void ReplaceBits(DesignSettings* s, uint32_t mask, uint32_t bits) {
    uint32_t word = GetSettingU32(s, DS_DIM_ATTRIBUTES);
    SetSettingU32(s, DS_DIM_ATTRIBUTES, (word & ~mask) | bits);
}

// Offsets inside the 48-byte block: a common flag byte precedes each value.
constexpr size_t kFill = 2, kColor1 = 6, kPen = 14, kColor3 = 18, kLineStyle = 26;
constexpr size_t kOption1 = 30, kEndMark = 34, kOption2 = 38, kToggle = 42, kAlign = 46;

}  // namespace

void SyncDimensionStyleFlags(DesignSettings* s) {
    if (!s) return;
    uint16_t style = GetSettingU16(s, DS_DIM_STYLE);
    uint32_t bits = 0;
    if (style >= DIM_STYLE_FIRST && style <= DIM_STYLE_LAST) bits = 1u << (style - DIM_STYLE_FIRST);
    ReplaceBits(s, 0x7Fu, bits);
}

void SyncStyleToggleFlags(DesignSettings* s) {
    if (!s) return;
    uint16_t toggle = GetSettingU16(s, DS_DIM_TOGGLE);
    uint32_t bits = 0;
    if (toggle >= 5054 && toggle <= 5056) bits = 1u << (9 + toggle - 5054);
    ReplaceBits(s, 0x7u << 9, bits);
}

void SyncNumberFormatFlags(DesignSettings* s) {
    if (!s) return;
    uint16_t format = GetSettingU16(s, DS_NUMBER_FORMAT);
    uint32_t bits = 0;
    if (format >= NUMBER_FORMAT_FIRST && format <= NUMBER_FORMAT_LAST) {
        bits = 1u << (12 + format - NUMBER_FORMAT_FIRST);
    }
    ReplaceBits(s, 0x7Fu << 12, bits);
}

void InitTextProperties(const DesignSettings* s, TextProperties* b) {
    if (!b) return;
    *b = TextProperties{};
    uint32_t attributes = GetSettingU32(s, DS_DIM_ATTRIBUTES);
    b->first = 1;
    b->fillCommon = 1;
    b->fill = 2;
    b->color1Common = 1;
    b->color1 = GetSettingRGB(s, DS_FOREGROUND_COLOR);
    b->penCommon = 1;
    b->pen = GetSettingI16(s, DS_PEN_WIDTH);
    b->color3Common = 1;
    b->color3 = GetSettingRGB(s, DS_SECOND_COLOR);
    b->lineStyleCommon = 1;
    b->lineStyle = GetSettingI16(s, DS_LINE_STYLE);
    b->option1Common = 1;
    b->option1 = (attributes >> 7) & 1;
    b->endMarkCommon = 1;
    b->endMark = GetSettingI16(s, DS_DIM_STYLE);
    b->option2Common = 1;
    b->option2 = (attributes >> 8) & 1;
    b->toggleCommon = 1;
    b->toggle = GetSettingI16(s, DS_DIM_TOGGLE);
    b->alignCommon = 1;
    b->align = TEXT_ALIGN_LEFT;
}

void LoadTextProperties(const DesignSettings* s, TextProperties* b) {
    if (!b) return;
    *b = TextProperties{};
    if (!s) return;
    const size_t o = DS_TEXT_PROPERTIES;
    b->first = GetSettingU8(s, o);
    b->fillCommon = GetSettingU8(s, o + kFill - 1);
    b->fill = GetSettingI16(s, o + kFill);
    b->color1Common = GetSettingU8(s, o + kColor1 - 2);
    b->color1 = GetSettingRGB(s, o + kColor1);
    b->penCommon = GetSettingU8(s, o + kPen - 2);
    b->pen = GetSettingI16(s, o + kPen);
    b->color3Common = GetSettingU8(s, o + kColor3 - 2);
    b->color3 = GetSettingRGB(s, o + kColor3);
    b->lineStyleCommon = GetSettingU8(s, o + kLineStyle - 2);
    b->lineStyle = GetSettingI16(s, o + kLineStyle);
    b->option1Common = GetSettingU8(s, o + kOption1 - 2);
    b->option1 = GetSettingI16(s, o + kOption1);
    b->endMarkCommon = GetSettingU8(s, o + kEndMark - 2);
    b->endMark = GetSettingI16(s, o + kEndMark);
    b->option2Common = GetSettingU8(s, o + kOption2 - 2);
    b->option2 = GetSettingI16(s, o + kOption2);
    b->toggleCommon = GetSettingU8(s, o + kToggle - 2);
    b->toggle = GetSettingI16(s, o + kToggle);
    b->alignCommon = GetSettingU8(s, o + kAlign - 2);
    b->align = GetSettingI16(s, o + kAlign);
}

void StoreTextProperties(DesignSettings* s, const TextProperties* b) {
    if (!s || !b) return;
    const size_t o = DS_TEXT_PROPERTIES;
    for (size_t i = 0; i < TEXT_PROPERTIES_SIZE; ++i) SetSettingU8(s, o + i, 0);
    SetSettingU8(s, o, b->first);
    SetSettingU8(s, o + kFill - 1, b->fillCommon);
    SetSettingI16(s, o + kFill, b->fill);
    SetSettingU8(s, o + kColor1 - 2, b->color1Common);
    SetSettingRGB(s, o + kColor1, b->color1);
    SetSettingU8(s, o + kPen - 2, b->penCommon);
    SetSettingI16(s, o + kPen, b->pen);
    SetSettingU8(s, o + kColor3 - 2, b->color3Common);
    SetSettingRGB(s, o + kColor3, b->color3);
    SetSettingU8(s, o + kLineStyle - 2, b->lineStyleCommon);
    SetSettingI16(s, o + kLineStyle, b->lineStyle);
    SetSettingU8(s, o + kOption1 - 2, b->option1Common);
    SetSettingI16(s, o + kOption1, b->option1);
    SetSettingU8(s, o + kEndMark - 2, b->endMarkCommon);
    SetSettingI16(s, o + kEndMark, b->endMark);
    SetSettingU8(s, o + kOption2 - 2, b->option2Common);
    SetSettingI16(s, o + kOption2, b->option2);
    SetSettingU8(s, o + kToggle - 2, b->toggleCommon);
    SetSettingI16(s, o + kToggle, b->toggle);
    SetSettingU8(s, o + kAlign - 2, b->alignCommon);
    SetSettingI16(s, o + kAlign, b->align);
}
