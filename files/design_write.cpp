// The design file writer: header, settings block, layers and objects, record
// by record. It reads the model and never changes it.
#include <cstring>
#include <string>

#include "files/design_format.h"
#include "files/raw_blocks.h"
#include "files/stream_write.h"
#include "model/objects.h"
#include "model/selection.h"
#include "model/settings.h"
#include "model/program.h"

namespace {

bool WriteByte(uint8_t v) {
    return WriteSome(&v, 1);
}

bool WriteColor(RGB16 c) {
    // The write call stands left of && here and throughout these writers, so it runs even after an
    // earlier failure. A failed field does not stop the later ones; the result only reports
    // whether all of them succeeded. Swapping the operands would skip the rest of the record after
    // the first failure.
    bool ok = WriteShort(c.red);
    ok = WriteShort(c.green) && ok;
    return WriteShort(c.blue) && ok;
}

bool WriteRawColor(RGB16 c) {
    uint8_t image[COLOR_IMAGE_SIZE];
    PutColorImage(c, image);
    return WriteSome(image, sizeof image);
}

bool WriteFloats(const float* v, int n) {
    bool ok = true;
    for (int i = 0; i < n; ++i) ok = WriteFloat(v[i]) && ok;
    return ok;
}

bool WriteRawFloats(const float v[4]) {
    uint8_t image[FRAME_HALF_IMAGE_SIZE];
    PutFloatsImage(v, image);
    return WriteSome(image, sizeof image);
}

bool WriteRawFont(const LOGFONTA& font) {
    uint8_t image[LOGFONT_IMAGE_SIZE];
    PutLogFontImage(font, image);
    return WriteSome(image, sizeof image);
}

// A value kept as the 32 bits of a u32 but stored as a float: the same four
// bytes either way.
bool WriteBitsAsFloat(uint32_t bits) {
    float f;
    // Copies the bit pattern without numeric conversion: 0x3F800000 comes out as 1.0f, where a
    // cast would give 1065353216.0f.
    std::memcpy(&f, &bits, sizeof f);
    return WriteFloat(f);
}

// Writes the 77-byte core and two 6-byte colour images, 89 bytes in all. The extras add four
// 4-byte fields (105) and the second step two more (113). VertexRecordSize states the same totals,
// so a field added here must be added there too.
bool WriteVertex(const VertexRecord* v) {
    bool ok = WriteVertexCore(v, 1.0f);
    ok = WriteRawColor(v->frontColor) && ok;
    ok = WriteRawColor(v->backColor) && ok;
    if (HasObjectExtras(gWriteVersion)) {
        ok = WriteLong(v->sideFlags) && ok;
        ok = WriteLong(v->reserved[0]) && ok;
        ok = WriteFloat(v->railHeight) && ok;
        ok = WriteFloat(v->stepValues[0]) && ok;
    }
    if (HasSecondStep(gWriteVersion)) {
        ok = WriteLong(v->reserved[1]) && ok;
        ok = WriteFloat(v->stepValues[1]) && ok;
    }
    return ok;
}

int16_t TextAlignment(HWND edit) {
    // The low two bits of an edit control's style hold its alignment; masking them keeps the other
    // style bits from disturbing the switch. Left alignment falls to the default.
    switch (GetWindowLongA(edit, GWL_STYLE) & 3) {
        case ES_CENTER: return 1;
        case ES_RIGHT: return -1;
        default: return 0;
    }
}

LOGFONTA TextFont(HWND edit) {
    LOGFONTA font = gDimensionFont;
    auto handle = reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0));
    LOGFONTA got;
    // WM_GETFONT returns null when the control uses the system font. In that case, or when
    // GetObjectA does not fill the whole structure, the dimension font set above stays in force.
    if (handle && GetObjectA(handle, sizeof got, &got) == int(sizeof got)) font = got;
    return font;
}

}  // namespace

// Must equal what WriteObjectHeader emits: 77 bytes of core plus the 4-byte age make 81, and the
// extras add 48 (three longs, two colours, four floats, two longs) to make 129.
size_t ObjectHeaderSize(int32_t version) {
    return HasObjectExtras(version) ? 129 : 81;
}

size_t VertexRecordSize(int32_t version) {
    // The larger layout is tested first because 113 already includes the extras.
    if (HasSecondStep(version)) return 113;
    return HasObjectExtras(version) ? 105 : 89;
}

size_t SettingsBlockSize(int32_t version) {
    switch (version) {
        case FILE_VERSION_10000: return DESIGN_SETTINGS_SIZE_10000;
        case FILE_VERSION_10300: return DESIGN_SETTINGS_SIZE_10300;
        case FILE_VERSION_10350:
        case FILE_VERSION_10351: return DESIGN_SETTINGS_SIZE;
        // Zero marks an unknown version, and IsKnownFileVersion relies on it. A new version needs
        // a case here before it is accepted.
        default: return 0;
    }
}

bool IsKnownFileVersion(int32_t version) {
    return SettingsBlockSize(version) != 0;
}

// Turns a vertex pointer into a position that can be stored. A negative result, meaning no index
// was obtained, becomes 0, so in the file it looks the same as the host's first vertex.
uint32_t HostVertexIndex(const ObjectRecord* host, const VertexRecord* vertex) {
    int32_t index = GetVertexIndex(host, vertex);
    return index < 0 ? 0u : uint32_t(index);
}

// A wall's or deck's children: tag, header, vertices and attachment record.
bool WriteHostedChildren(const ObjectRecord* host, int16_t tag, const RecordWriters& records) {
    int32_t count = 0;
    // The count precedes the children in the stream, so the list is walked once to count and again
    // to write. Both loops must visit the same children.
    for (const ObjectRecord* c = host->firstChild; c; c = c->next) ++count;
    bool ok = WriteLong(count);
    for (const ObjectRecord* c = host->firstChild; c; c = c->next) {
        ok = WriteShort(tag) && ok;
        ok = records.header(c) && ok;
        ok = records.points(c) && ok;
        // Zeroed for each child, so one without opening info still gets an attachment record of
        // full size and the next child starts at the expected place.
        uint8_t image[OPENING_IMAGE_SIZE] = {};
        if (const OpeningInfo* info = GetOpeningInfo(c)) {
            PutOpeningImage(*info, HostVertexIndex(host, info->hostA),
                            HostVertexIndex(host, info->hostB), image);
        }
        ok = WriteSome(image, sizeof image) && ok;
    }
    return ok;
}

// The tag tells the two layouts apart: with a label link, the label's header, points, two shorts,
// a byte and its font come before the closing attributes and two values; without one, those three
// follow the tag directly.
bool WriteDimensionExtension(const ObjectRecord* dimension, const RecordWriters& records) {
    const DimensionLink* link = GetDimensionLink(dimension);
    const ObjectRecord* label = link ? link->label : nullptr;
    const DimensionLabelLink* labelLink = GetDimensionLabelLink(label);
    bool ok;
    if (labelLink) {
        ok = WriteShort(TAG_DIMENSION_TEXT);
        ok = records.header(label) && ok;
        ok = records.points(label) && ok;
        ok = WriteShort(labelLink->value0) && ok;
        ok = WriteShort(labelLink->value1) && ok;
        ok = WriteByte(labelLink->value2) && ok;
        ok = WriteRawFont(labelLink->font) && ok;
    } else {
        ok = WriteShort(TAG_DIMENSION);
    }
    // A dimension without its record is stored with an empty one, so that
    // the reader, which always expects the record, stays in step.
    ok = WriteLong(link ? link->attributes : 0u) && ok;
    ok = WriteBitsAsFloat(link ? link->value1 : 0u) && ok;
    return WriteBitsAsFloat(link ? link->value2 : 0u) && ok;
}

bool WriteTextExtension(const ObjectRecord* text) {
    HWND edit = GetTextEditWindow(text);
    std::string body;
    if (edit) {
        int n = GetWindowTextLengthA(edit);
        if (n > 0) {
            // GetWindowTextA counts the terminator in its buffer size, hence n + 1. The length
            // reported beforehand may exceed what is copied, so the string is then cut to the
            // count actually returned.
            body.assign(size_t(n) + 1, '\0');
            int got = GetWindowTextA(edit, body.data(), n + 1);
            body.resize(size_t(got < 0 ? 0 : got));
        }
    }
    // A text without its window is stored as an empty one: the reader always
    // expects the text record.
    const int32_t length = int32_t(body.size()) + 1;
    // The stored length includes the terminating zero: "Hall" is written as 5 followed by five
    // bytes, and an empty text as 1 followed by one zero byte.
    bool ok = WriteLong(length);
    ok = WriteSome(body.c_str(), length) && ok;
    ok = WriteLong(int32_t(0)) && ok;
    ok = WriteShort(edit ? TextAlignment(edit) : int16_t(0)) && ok;
    return WriteRawFont(edit ? TextFont(edit) : gDimensionFont) && ok;
}

// Writes the size, then the block. Null settings write nothing, not even the size, and still count
// as success.
bool WriteDesignSettingsBlock(const DesignSettings* settings, float planZoom) {
    if (!settings) return true;
    // The zoom is set in a copy, which leaves the caller's settings unchanged.
    DesignSettings image = *settings;
    Set(&image, DS_ZOOM, planZoom);
    bool ok = WriteLong(int32_t(DESIGN_SETTINGS_SIZE));
    return WriteSome(image.bytes, int32_t(DESIGN_SETTINGS_SIZE)) && ok;
}

bool WriteDesignBody() {
    DocumentRecord* doc = gCurrentDocument;
    bool ok = true;
    for (LayerRecord* l = doc ? doc->firstLayer : nullptr; l; l = l->next) {
        // With gUsePrivateScrap set, layer records are left out and the objects of all layers
        // follow one another. The end tag is written in either mode, even without a document.
        if (!gUsePrivateScrap) ok = WriteLayerRecord(l) && ok;
        for (ObjectRecord* o = l->firstObject; o; o = o->next) ok = WriteDesignObject(o) && ok;
    }
    return WriteShort(TAG_END) && ok;
}

bool WriteLayerRecord(const LayerRecord* layer) {
    if (!layer) return false;
    bool ok = WriteShort(TAG_LAYER);
    ok = WriteSome(layer->name, int32_t(LAYER_NAME_SIZE)) && ok;
    ok = WriteByte(layer->visible) && ok;
    ok = WriteByte(layer->working) && ok;
    return WriteFloat(layer->floorHeight) && ok;
}

// Writes an object and then, by recursion, its children. In scrap mode an unselected object is
// skipped together with everything below it, and each child of a selected one is tested again.
bool WriteDesignObject(const ObjectRecord* object) {
    if (!object) return true;
    if (gUsePrivateScrap && !IsObjectSelected(object)) return true;
    bool ok = true;
    if (object->kind != OBJ_DIMENSION_TEXT) {  // its dimension carries a label
        ok = WriteShort(TAG_OBJECT);
        ok = WriteObjectHeader(object) && ok;
        ok = WriteObjectPoints(object) && ok;
        ok = WriteObjectExtension(object) && ok;
    }
    // Children of walls and decks belong to WriteObjectExtension; going on here would store them a
    // second time as plain objects.
    if (object->kind == OBJ_WALL || object->kind == OBJ_DECK) return ok;
    // The bracket test below reads firstChild->kind, so this check must come first. An empty group
    // therefore gets its own record but no brackets.
    if (!object->firstChild) return ok;
    // Only top-level groups are bracketed; nested groups and the group that
    // joins a dimension with its label store their members as plain records.
    const bool bracket =
        object->kind == OBJ_GROUP && !object->parent && object->firstChild->kind != OBJ_DIMENSION;
    // A top-level group holding a wall and a nested group gives: group record, begin tag, wall,
    // nested group record, its members, end tag.
    if (bracket) ok = WriteShort(TAG_GROUP_BEGIN) && ok;
    for (const ObjectRecord* c = object->firstChild; c; c = c->next) {
        ok = WriteDesignObject(c) && ok;
    }
    if (bracket) ok = WriteShort(TAG_GROUP_END) && ok;
    return ok;
}

// Kind and two of the colours are parameters, so a caller can store values other than the object's
// own; WriteObjectHeader passes the object's own. The fields have no tags, so their order and
// widths are the format.
bool WriteObjectHeaderCore(const ObjectRecord* o, int16_t kind, RGB16 color1, RGB16 color3) {
    bool ok = WriteShort(kind);
    ok = WriteByte(o->closed) && ok;
    ok = WriteByte(o->secondFlag) && ok;
    ok = WriteColor(color1) && ok;
    ok = WriteShort(o->wallFlags) && ok;  // the second colour triple
    ok = WriteShort(o->reserved[0]) && ok;
    ok = WriteShort(o->reserved[1]) && ok;
    ok = WriteColor(color3) && ok;
    ok = WriteFloat(o->size) && ok;
    ok = WriteShort(o->lineStyle) && ok;
    ok = WriteShort(o->variant) && ok;
    ok = WriteShort(o->rowCount) && ok;
    ok = WriteLong(o->vertexCount) && ok;
    ok = WriteByte(o->caps) && ok;
    ok = WriteShort(o->facing) && ok;
    ok = WriteLong(o->textureId) && ok;
    ok = WriteRawFloats(o->textureFrame) && ok;
    ok = WriteRawFloats(o->textureFrame + 4) && ok;
    return WriteShort(o->texturePlane) && ok;
}

bool WriteObjectHeader(const ObjectRecord* o) {
    bool ok = WriteObjectHeaderCore(o, o->kind, o->color1, o->color3);
    ok = WriteFloat(o->age) && ok;
    if (HasObjectExtras(gWriteVersion)) {
        ok = WriteLong(o->style) && ok;
        ok = WriteLong(o->texture2Id) && ok;
        ok = WriteLong(o->texture3Id) && ok;
        ok = WriteColor(o->texture2Color) && ok;
        ok = WriteColor(o->texture3Color) && ok;
        ok = WriteFloats(o->params, 4) && ok;
        ok = WriteLong(o->paramFlags[0]) && ok;
        ok = WriteLong(o->paramFlags[1]) && ok;
    }
    return ok;
}

// The scale applies only to the twelve tangent and position floats; the planar, row distance and
// row length values are written as they are. WriteVertex passes 1.0f.
bool WriteVertexCore(const VertexRecord* v, float scale) {
    bool ok = WriteShort(v->kind);
    ok = WriteByte(v->selected) && ok;
    ok = WriteByte(v->selectable) && ok;
    ok = WriteByte(v->locked) && ok;
    for (const float* triple : {v->inTangent, v->position, v->outTangent, v->crossTangent}) {
        for (int i = 0; i < 3; ++i) ok = WriteFloat(triple[i] * scale) && ok;
    }
    ok = WriteLong(v->frontTextureId) && ok;
    ok = WriteLong(v->backTextureId) && ok;
    ok = WriteFloat(v->planarU) && ok;
    ok = WriteFloat(v->planarV) && ok;
    ok = WriteFloat(v->rowDistance) && ok;
    return WriteFloat(v->rowLength) && ok;
}

bool WriteObjectPoints(const ObjectRecord* object) {
    // This count must match the number of vertex records the loop writes. It is taken from the
    // chain, apart from the vertexCount field stored in the header.
    bool ok = WriteLong(CountVertexChain(object));
    for (const VertexRecord* v = object->firstVertex; v; v = v->next) ok = WriteVertex(v) && ok;
    return ok;
}

bool WriteObjectExtension(const ObjectRecord* object) {
    if (object->kind == OBJ_WALL)
        return WriteHostedChildren(object, TAG_WALL_CHILD, kDesignRecords);
    if (object->kind == OBJ_DECK) {
        // Only version 10351 stores deck children. For the others not even a count is written, and
        // WriteDesignObject does not descend into decks either, so those children are left out of
        // the file.
        if (gWriteVersion != FILE_VERSION_10351) return true;
        return WriteHostedChildren(object, TAG_DECK_CHILD, kDesignRecords);
    }
    if (IsDimensionKind(object->kind)) return WriteDimensionExtension(object, kDesignRecords);
    if (object->kind == OBJ_TEXT) return WriteTextExtension(object);
    return true;
}
