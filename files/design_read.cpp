// The design file reader: layer records, object records with their vertices
// and kind extensions, group brackets, for versions 10000, 10300, 10350 and
// 10351, from a file or the private scrap.
//
// Every read is checked: a value that cannot be read, a count that the
// remaining bytes cannot hold, or a length, coordinate or parameter that is
// infinite or no number, sets gStreamEnded and the object being read is
// dropped whole; the record loop then stops, and reports that the data ended
// before its end tag.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "builders/builders.h"
#include "files/design_format.h"
#include "files/raw_blocks.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/operations.h"
#include "model/projection.h"
#include "model/selection.h"
#include "model/settings.h"
#include "model/text_windows.h"
#include "model/texture_coords.h"
#include "model/units.h"
#include "files/upcalls.h"
#include "model/program.h"
#include "model/tool_defaults.h"
#include "model/upcalls.h"
#include "shared/rounding.h"

namespace {

bool ReadByte(uint8_t* v) {
    return ReadSome(v, 1);
}

bool ReadColor(RGB16* c) {
    ReadShort(&c->red);
    ReadShort(&c->green);
    return ReadShort(&c->blue);
}

bool ReadRawColor(RGB16* c) {
    uint8_t image[COLOR_IMAGE_SIZE];
    if (!ReadSome(image, sizeof image)) return false;
    *c = GetColorImage(image);
    return true;
}

bool ReadFloats(float* v, int n) {
    for (int i = 0; i < n; ++i) ReadFloat(&v[i]);
    return !gStreamEnded;
}

bool ReadRawFloats(float v[4]) {
    uint8_t image[FRAME_HALF_IMAGE_SIZE];
    if (!ReadSome(image, sizeof image)) return false;
    GetFloatsImage(image, v);
    return true;
}

bool ReadRawFont(LOGFONTA* font) {
    uint8_t image[LOGFONT_IMAGE_SIZE];
    if (!ReadSome(image, sizeof image)) return false;
    GetLogFontImage(image, font);
    return true;
}

bool ReadBitsAsFloat(uint32_t* bits) {
    return ReadLong(bits);  // a float's four bytes, kept as they are
}

// The memory ran out: the read stops there, as at the end of the data.
void OutOfMemory() {
    gStreamEnded = 1;
}

// A length, coordinate or parameter that is infinite or no number is a value
// no design holds: the read stops there, as at a cut.
bool KeepFinite(const float* v, int n) {
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(v[i])) {
            gStreamEnded = 1;
            return false;
        }
    }
    return true;
}

// Big-endian values of a record held whole in memory, as the stream's
// readers decode them.
class RecordBytes {
public:
    explicit RecordBytes(const uint8_t* at) : at_(at) {}
    uint8_t Byte() { return *at_++; }
    uint16_t Short() {
        const uint16_t v = uint16_t((at_[0] << 8) | at_[1]);
        at_ += 2;
        return v;
    }
    uint32_t Long() {
        const uint32_t v =
            (uint32_t(at_[0]) << 24) | (uint32_t(at_[1]) << 16) | (uint32_t(at_[2]) << 8) | at_[3];
        at_ += 4;
        return v;
    }
    float Float() {
        const uint32_t bits = Long();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    void Floats(float* v, int n) {
        for (int i = 0; i < n; ++i) v[i] = Float();
    }
    RGB16 RawColor() {
        const RGB16 c = GetColorImage(at_);
        at_ += COLOR_IMAGE_SIZE;
        return c;
    }
    RGB16 Color() {
        RGB16 c;
        c.red = Short();
        c.green = Short();
        c.blue = Short();
        return c;
    }
    void RawFloats(float v[4]) {
        GetFloatsImage(at_, v);
        at_ += FRAME_HALF_IMAGE_SIZE;
    }

private:
    const uint8_t* at_;
};

// A vertex record held whole in memory, field by field as the stream
// readers below take it.
void DecodeVertex(const uint8_t* bytes, VertexRecord* v) {
    RecordBytes b(bytes);
    v->kind = b.Short();
    v->selected = b.Byte();
    v->selectable = b.Byte();
    v->locked = b.Byte();
    b.Floats(v->inTangent, 3);
    b.Floats(v->position, 3);
    b.Floats(v->outTangent, 3);
    b.Floats(v->crossTangent, 3);
    v->frontTextureId = b.Long();
    v->backTextureId = b.Long();
    v->planarU = b.Float();
    v->planarV = b.Float();
    v->rowDistance = b.Float();
    v->rowLength = b.Float();
    v->frontColor = b.RawColor();
    v->backColor = b.RawColor();
    if (HasObjectExtras(gReadVersion)) {
        v->sideFlags = b.Long();
        v->reserved[0] = b.Long();
        v->railHeight = b.Float();
        v->stepValues[0] = b.Float();
    }
    if (HasSecondStep(gReadVersion)) {
        v->reserved[1] = b.Long();
        v->stepValues[1] = b.Float();
    }
}

// Whether every one of the floats is finite: none has an exponent of all ones.
bool AllFinite(const float* v, int n) {
    uint32_t top = 0;
    for (int i = 0; i < n; ++i) {
        uint32_t bits;
        std::memcpy(&bits, v + i, sizeof bits);
        top |= uint32_t((bits & 0x7F800000u) == 0x7F800000u);
    }
    return top == 0;
}

// The values of a vertex that must be finite, however it was read: its four
// vectors lie one after the other, and its four texture values too.
void KeepVertexCoreFinite(const VertexRecord* v) {
    static_assert(offsetof(VertexRecord, crossTangent) ==
                  offsetof(VertexRecord, inTangent) + 9 * sizeof(float));
    static_assert(offsetof(VertexRecord, rowLength) ==
                  offsetof(VertexRecord, planarU) + 3 * sizeof(float));
    if (!AllFinite(v->inTangent, 12) || !AllFinite(&v->planarU, 4)) gStreamEnded = 1;
}

void KeepVertexSideFinite(const VertexRecord* v) {
    KeepFinite(&v->railHeight, 1);
    KeepFinite(v->stepValues, 2);
}

bool ReadVertexFields(VertexRecord* v) {
    if (const uint8_t* bytes = TakeStreamBytes(int32_t(VertexRecordSize(gReadVersion)))) {
        DecodeVertex(bytes, v);
        KeepVertexCoreFinite(v);
        KeepVertexSideFinite(v);
        return !gStreamEnded;
    }
    ReadVertexCore(v);
    ReadRawColor(&v->frontColor);
    ReadRawColor(&v->backColor);
    if (HasObjectExtras(gReadVersion)) {
        ReadLong(&v->sideFlags);
        ReadLong(&v->reserved[0]);
        ReadFloat(&v->railHeight);
        ReadFloat(&v->stepValues[0]);
    }
    if (HasSecondStep(gReadVersion)) {
        ReadLong(&v->reserved[1]);
        ReadFloat(&v->stepValues[1]);
    }
    KeepVertexSideFinite(v);
    return !gStreamEnded;
}

// Part-only kinds: made by the builders, never stored on their own.
bool IsPartOnlyKind(int kind) {
    static constexpr int kParts[] = {10, 11, 18, 19, 20, 23, 32, 33, 34,
                                     35, 39, 40, 41, 42, 43, 44, 52};
    return std::find(std::begin(kParts), std::end(kParts), kind) != std::end(kParts);
}

// Objects that a record may not bring on its own: labels belong to their
// dimension, generated parts to their owner.
bool IsDroppedRecordKind(int kind) {
    return kind == OBJ_DIMENSION_TEXT || IsPartOnlyKind(kind);
}

void AppendChild(ObjectRecord* parent, ObjectRecord* child) {
    child->parent = parent;
    child->next = nullptr;
    ObjectRecord* tail = parent->firstChild;
    while (tail && tail->next) tail = tail->next;
    child->previous = tail;
    if (tail) {
        tail->next = child;
    } else {
        parent->firstChild = child;
    }
}

VertexRecord* HostVertexAt(ObjectRecord* host, uint32_t index) {
    VertexRecord* v = GetVertexAt(host, index);
    return v ? v : host->firstVertex;
}

// One child of a wall or deck: header, vertices and attachment record. A
// child of the wrong kind, or on a host with fewer than two vertices, is read
// and dropped.
void ReadHostedChild(ObjectRecord* host, int16_t allowedA, int16_t allowedB) {
    ObjectRecord* child = NewReadObject(host->layer);
    if (!child) return;
    uint8_t image[OPENING_IMAGE_SIZE];
    if (!ReadObjectHeader(child) || !ReadObjectPoints(child) || !ReadSome(image, sizeof image)) {
        DisposeObject(child);
        return;
    }
    const bool fits =
        (child->kind == allowedA || child->kind == allowedB) && CountVertexChain(host) >= 2;
    auto* info = fits ? static_cast<OpeningInfo*>(std::calloc(1, sizeof(OpeningInfo))) : nullptr;
    if (!info) {
        if (fits) OutOfMemory();
        DisposeObject(child);
        return;
    }
    uint32_t a = 0, b = 0;
    GetOpeningImage(image, info, &a, &b);
    const float measures[] = {info->centerFromA, info->centerToB, info->width,
                              info->height,      info->elevation, info->trimWidth};
    if (!KeepFinite(measures, int(std::size(measures)))) {
        std::free(info);
        DisposeObject(child);
        return;
    }
    info->hostA = HostVertexAt(host, a);
    info->hostB = HostVertexAt(host, b);
    child->kindData = info;
    AppendChild(host, child);
    RecomputeObjectBounds(child);
}

bool ReadHostedChildren(ObjectRecord* host, int16_t childTag, int16_t kindA, int16_t kindB) {
    int32_t count = 0;
    if (!ReadLong(&count) || !CheckStreamCount(count, 2)) return false;
    for (int32_t i = 0; i < count && !gStreamEnded; ++i) {
        int16_t tag = 0;
        if (!ReadShort(&tag)) break;
        if (tag == childTag) ReadHostedChild(host, kindA, kindB);
    }
    return !gStreamEnded;
}

// Groups a dimension with its label again, as the dimension tool groups them:
// the two selected and grouped (when their floor is shown), the selection of
// every other object as it was. The pair is grouped directly, as grouping the
// selection would group it with every other object deselected, so that a
// read touches no other object and stays linear in the design's size.
void RegroupDimension(ObjectRecord* dimension, ObjectRecord* label) {
    if (!gCurrentDocument) return;
    SelectDesignObject(dimension, SELECT_ON, false);
    SelectDesignObject(label, SELECT_ON, false);
    gCurrentGroup = nullptr;
    if (dimension->layer && dimension->layer->visible && label->layer == dimension->layer) {
        AddToCurrentGroup(dimension);
        AddToCurrentGroup(label);
    }
    gCurrentGroup = nullptr;
}

// The label of a dimension: header, vertices and its label record.
ObjectRecord* ReadDimensionLabel(ObjectRecord* dimension) {
    ObjectRecord* label = NewReadObject(dimension->layer);
    if (!label) return nullptr;
    auto* link = static_cast<DimensionLabelLink*>(std::calloc(1, sizeof(DimensionLabelLink)));
    if (!link) OutOfMemory();
    DimensionLabelLink scratch{};
    DimensionLabelLink* target = link ? link : &scratch;
    ReadObjectHeader(label);
    ReadObjectPoints(label);
    ReadShort(&target->value0);
    ReadShort(&target->value1);
    ReadByte(&target->value2);
    ReadRawFont(&target->font);
    // Only a label kind may carry a label record.
    if (gStreamEnded || !link || label->kind != OBJ_DIMENSION_TEXT) {
        std::free(link);
        DisposeObject(label);
        return nullptr;
    }
    link->dimension = dimension;
    label->kindData = link;
    return label;
}

// True while the object being read will be a member of an open group rather
// than an object of its layer.
bool sReadingMember = false;
// What the body being read has made so far, and its groups of a layer.
BodyCounts sBodyCounts;
std::vector<ObjectRecord*> sLayerGroupsRead;
// The label of a dimension read as a group member: it joins the same group
// right after its dimension (ReadDesignBody), as the members of any group
// held by that group do.
ObjectRecord* sPendingLabel = nullptr;

bool ReadDimensionExtension(ObjectRecord* dimension) {
    auto* link = static_cast<DimensionLink*>(std::calloc(1, sizeof(DimensionLink)));
    if (!link) {
        OutOfMemory();
        return false;
    }
    dimension->kindData = link;
    int16_t tag = 0;
    if (!ReadShort(&tag)) return false;
    ObjectRecord* label = tag == TAG_DIMENSION_TEXT ? ReadDimensionLabel(dimension) : nullptr;
    ReadLong(&link->attributes);
    ReadBitsAsFloat(&link->value1);
    ReadBitsAsFloat(&link->value2);
    // The label joins the design only with a whole dimension record: one cut
    // in the middle goes whole, label and all.
    if (gStreamEnded) {
        if (label) DisposeObject(label);  // it belongs to nothing yet
        return false;
    }
    if (label) {
        link->label = label;
        if (sReadingMember) {
            sPendingLabel = label;
        } else {
            AddObjectToLayer(label, dimension->layer);
            RecomputeObjectBounds(label);
            RegroupDimension(dimension, label);
        }
    }
    return true;
}

// A wall lower than half an inch takes its floor's height, and a stud
// spacing below 6 inches becomes 16: inches, in the design's unit.
void SetWallReadValues(ObjectRecord* wall, const LayerRecord* layer) {
    const DesignSettings* s = CurrentSettings();
    if (RoundToI32(UnitsToInches(WallHeight(wall), s)) < 1 && layer) {
        WallHeight(wall) = InchesToUnits(layer->floorHeight, s);
    }
    WallStudSpacing(wall) = FixedStudSpacing(WallStudSpacing(wall), s);
}

void SetVertexTextures(ObjectRecord* o, uint32_t texture) {
    for (VertexRecord* v = o->firstVertex; v; v = v->next) {
        v->frontTextureId = texture;
        v->backTextureId = texture;
    }
}

const ObjectRecord* FirstRoof() {
    DocumentRecord* doc = gCurrentDocument;
    for (LayerRecord* l = doc ? doc->firstLayer : nullptr; l; l = l->next) {
        for (ObjectRecord* o = l->firstObject; o; o = o->next) {
            if (o->kind == OBJ_ROOF) return o;
        }
    }
    return nullptr;
}

// A template roof matches the design's roofs as the other kinds take the
// drawing tools' current defaults: the design's first roof (itself when it is
// the first) lends its pitch, and its first vertex its textures and colours.
void FinishTemplateRoof(ObjectRecord* roof) {
    const ObjectRecord* lender = FirstRoof();
    if (lender) RoofPitch(roof) = RoofPitch(lender);
    const VertexRecord* from = lender ? lender->firstVertex : nullptr;
    if (from) {
        for (VertexRecord* v = roof->firstVertex; v; v = v->next) {
            v->frontTextureId = from->frontTextureId;
            v->backTextureId = from->backTextureId;
            v->frontColor = from->frontColor;
            v->backColor = from->backColor;
        }
    }
    RebuildRoof(roof);
}

void RebuildByKind(ObjectRecord* o) {
    switch (o->kind) {
        case OBJ_WALL:
            RebuildWall(o);
            gModelUpcalls.CheckWallOpenings(o);
            break;
        case OBJ_ROOF: RebuildRoof(o); break;
        case OBJ_PATHWAY: RebuildPathway(o); break;
        case OBJ_EDGING: RebuildEdging(o); break;
        case OBJ_FENCE: RebuildFence(o); break;
        case OBJ_STAIRS: RebuildStair(o); break;
        case OBJ_RAILING: RebuildRailing(o); break;
        case OBJ_DECK: RebuildDeck(o); break;
        default: break;
    }
}

// A template object takes the design's current tool defaults in place of the
// stored ones before it is rebuilt.
void FinishTemplateKind(ObjectRecord* o, const LayerRecord* layer) {
    const DesignSettings* s = CurrentSettings();
    switch (o->kind) {
        case OBJ_WALL:
            SetWallReadValues(o, layer);
            WallThickness(o) = Get(s, DS_WALL_THICKNESS);
            o->texture2Id = 0;
            o->texture2Color = RGB16_UNSET;
            break;
        case OBJ_ROOF: FinishTemplateRoof(o); return;
        case OBJ_PATHWAY:
            PathwayWidth(o) = InchesToUnits(gPathwayWidth, s);
            SetVertexTextures(o, gPathwayTexture);
            break;
        case OBJ_EDGING: SetVertexTextures(o, gEdgingTexture); break;
        case OBJ_FENCE:
            FenceStyleCode(o) = Get(s, DS_FENCE_STYLE);
            SetVertexTextures(o, gFenceTexture);
            break;
        case OBJ_FILL: SetVertexTextures(o, gFillTexture); break;
        default: break;
    }
    RebuildByKind(o);
}

void FinishObject(ObjectRecord* o, const LayerRecord* layer, ObjectFinish finish) {
    if (o->kind == OBJ_GROUP) return;
    ComputePlanarTextureCoords(o);
    ComputeRowTextureU(o);
    if (finish == ObjectFinish::Template) {
        FinishTemplateKind(o, layer);
        gModelUpcalls.BuildObject3D(o);
        return;
    }
    if (o->kind == OBJ_WALL) SetWallReadValues(o, layer);
    RebuildByKind(o);
    gModelUpcalls.BuildObject3D(o);
    gFileUpcalls.AnimateOpeningFile();
}

// The plan view set to the orientation of a view layer.
void SetViewForLayer(const LayerRecord* layer) {
    float tilt = 90.0f, turn = 0.0f;
    uint16_t projection = 2;
    if (LayerNameIs(layer, LAYER_FRONT)) {
        tilt = 0.0f, projection = 1;
    } else if (LayerNameIs(layer, LAYER_BACK)) {
        tilt = 0.0f, turn = 180.0f, projection = 1;
    } else if (LayerNameIs(layer, LAYER_LEFT)) {
        tilt = 0.0f, turn = 270.0f, projection = 3;
    } else if (LayerNameIs(layer, LAYER_RIGHT)) {
        tilt = 0.0f, turn = 90.0f, projection = 3;
    }
    gViewTiltAngle = tilt;
    gViewTurnAngle = turn;
    gScaledView = 0;
    if (gCurrentDocument) Set(gCurrentDocument->settings, DS_VIEW_ORIENTATION, projection);
    SetupViewTransform(gViewTiltAngle, gViewTurnAngle, &gCosViewTilt, &gSinViewTilt, &gCosViewTurn,
                       &gSinViewTurn, gScaledView);
}

}  // namespace

ObjectRecord* NewReadObject(LayerRecord* layer) {
    const float zero[4] = {0, 0, 0, 0};
    ObjectRecord* o = NewObject(OBJ_NONE, 1, 1, RGB16_UNSET, RGB16_BLACK, 1.0f, 6, 0, zero, nullptr,
                                nullptr, nullptr, layer, nullptr);
    if (!o) OutOfMemory();
    return o;
}

void AppendGroupMember(ObjectRecord* group, ObjectRecord* member) {
    member->layer = group->layer;
    member->previous = nullptr;
    AppendChild(group, member);
}

bool ReadObjectHeaderCore(ObjectRecord* o) {
    ReadShort(&o->kind);
    ReadByte(&o->closed);
    ReadByte(&o->secondFlag);
    ReadColor(&o->color1);
    ReadShort(&o->wallFlags);  // the second colour triple
    ReadShort(&o->reserved[0]);
    ReadShort(&o->reserved[1]);
    ReadColor(&o->color3);
    ReadFloat(&o->size);
    ReadShort(&o->lineStyle);
    ReadShort(&o->variant);
    ReadShort(&o->rowCount);
    ReadLong(&o->vertexCount);
    ReadByte(&o->caps);
    ReadShort(&o->facing);
    ReadLong(&o->textureId);
    ReadRawFloats(o->textureFrame);
    ReadRawFloats(o->textureFrame + 4);
    ReadShort(&o->texturePlane);
    KeepFinite(&o->size, 1);
    // The texture frame is worked out again from the vertices when the object
    // is finished; what a file stores there is not checked.
    return !gStreamEnded;
}

namespace {

// An object header held whole in memory, field by field as the stream
// readers take it.
void DecodeObjectHeader(const uint8_t* bytes, ObjectRecord* o) {
    RecordBytes b(bytes);
    o->kind = int16_t(b.Short());
    o->closed = b.Byte();
    o->secondFlag = b.Byte();
    o->color1 = b.Color();
    o->wallFlags = b.Short();
    o->reserved[0] = b.Short();
    o->reserved[1] = b.Short();
    o->color3 = b.Color();
    o->size = b.Float();
    o->lineStyle = b.Short();
    o->variant = int16_t(b.Short());
    o->rowCount = b.Short();
    o->vertexCount = b.Long();
    o->caps = b.Byte();
    o->facing = int16_t(b.Short());
    o->textureId = b.Long();
    b.RawFloats(o->textureFrame);
    b.RawFloats(o->textureFrame + 4);
    o->texturePlane = b.Short();
    o->age = b.Float();
    if (HasObjectExtras(gReadVersion)) {
        o->style = b.Long();
        o->texture2Id = b.Long();
        o->texture3Id = b.Long();
        o->texture2Color = b.Color();
        o->texture3Color = b.Color();
        b.Floats(o->params, 4);
        o->paramFlags[0] = b.Long();
        o->paramFlags[1] = b.Long();
    }
}

}  // namespace

bool ReadObjectHeader(ObjectRecord* o) {
    if (const uint8_t* bytes = TakeStreamBytes(int32_t(ObjectHeaderSize(gReadVersion)))) {
        DecodeObjectHeader(bytes, o);
        KeepFinite(&o->size, 1);
        KeepFinite(&o->age, 1);
        KeepFinite(o->params, 4);
        return !gStreamEnded;
    }
    ReadObjectHeaderCore(o);
    ReadFloat(&o->age);
    if (HasObjectExtras(gReadVersion)) {
        ReadLong(&o->style);
        ReadLong(&o->texture2Id);
        ReadLong(&o->texture3Id);
        ReadColor(&o->texture2Color);
        ReadColor(&o->texture3Color);
        ReadFloats(o->params, 4);
        ReadLong(&o->paramFlags[0]);
        ReadLong(&o->paramFlags[1]);
    }
    KeepFinite(&o->age, 1);
    KeepFinite(o->params, 4);
    return !gStreamEnded;
}

bool ReadVertexCore(VertexRecord* v) {
    ReadShort(&v->kind);
    ReadByte(&v->selected);
    ReadByte(&v->selectable);
    ReadByte(&v->locked);
    ReadFloats(v->inTangent, 3);
    ReadFloats(v->position, 3);
    ReadFloats(v->outTangent, 3);
    ReadFloats(v->crossTangent, 3);
    ReadLong(&v->frontTextureId);
    ReadLong(&v->backTextureId);
    ReadFloat(&v->planarU);
    ReadFloat(&v->planarV);
    ReadFloat(&v->rowDistance);
    ReadFloat(&v->rowLength);
    KeepVertexCoreFinite(v);
    return !gStreamEnded;
}

void SettleRowCount(ObjectRecord* o, uint16_t storedRows) {
    // An object without vertices (a group) has no rows to walk: its stored
    // count stays, so that it is written back as it was read.
    const bool rowsFit =
        o->vertexCount == 0 || (storedRows != 0 && o->vertexCount % storedRows == 0);
    o->rowCount = rowsFit ? storedRows : 1;
}

bool ReadObjectPoints(ObjectRecord* o) {
    // The chain is counted again as the vertices arrive; the stored counts are
    // taken as they are only where they agree with it.
    const uint16_t storedRows = o->rowCount;
    o->vertexCount = 0;
    o->rowCount = 0;
    int32_t count = 0;
    if (!ReadLong(&count) || !CheckStreamCount(count, int32_t(VertexRecordSize(gReadVersion)))) {
        return false;
    }
    const bool convertSteps = gReadVersion == FILE_VERSION_10350 && o->kind == OBJ_DECK;
    // The vertices come from the pool a run at a time, the same records as
    // one by one (a deck whose steps are converted makes records of its own
    // between them, so its vertices come one by one).
    constexpr int32_t kRun = 32;
    VertexRecord* run[kRun];
    int32_t made = 0, used = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (used == made) {
            made = convertSteps ? 1 : std::min(kRun, count - i);
            used = 0;
            if (!NewVertices(1, 1, 0, o, uint32_t(made), run)) {
                OutOfMemory();
                return false;
            }
        }
        VertexRecord* v = run[used++];
        if (!ReadVertexFields(v)) {
            // It goes back with the rest of its run, unread.
            for (int32_t k = used - 1; k < made; ++k) FreeVertex(run[k]);
            return false;
        }
        if (convertSteps && o->firstVertex) ConvertDeckStepFlags(o, GetLastVertex(o), v);
        AppendVertex(v, o);
    }
    if (convertSteps && o->closed && o->vertexCount > 1) {
        ConvertDeckStepFlags(o, GetLastVertex(o), o->firstVertex);
    }
    SettleRowCount(o, storedRows);
    return true;
}

void ConvertDeckStepFlags(ObjectRecord* deck, VertexRecord* start, VertexRecord* end) {
    if (!deck || !start || !end || !(start->sideFlags & SIDE_STEPS)) return;
    ObjectRecord* before = deck->firstChild;
    while (before && before->next) before = before->next;
    gFileUpcalls.AddDeckSideSteps(deck, start, end);
    ObjectRecord* steps = deck->firstChild;
    while (steps && steps->next) steps = steps->next;
    OpeningInfo* info = steps != before ? GetOpeningInfo(steps) : nullptr;
    if (!info) return;
    const DesignSettings* s = CurrentSettings();
    info->width = UnitsToPoints(start->stepValues[0], s, 0);
    info->height = UnitsToPoints(start->stepValues[1], s, 0);
    info->count1 = (start->sideFlags & 8) ? 1 : 0;
    info->count2 = (start->sideFlags & 16) ? 1 : 0;
}

bool ReadObjectExtension(ObjectRecord* o) {
    if (o->kind == OBJ_WALL) return ReadHostedChildren(o, TAG_WALL_CHILD, OBJ_DOOR, OBJ_WINDOW);
    if (o->kind == OBJ_DECK) {
        if (gReadVersion != FILE_VERSION_10351) return true;
        return ReadHostedChildren(o, TAG_DECK_CHILD, OBJ_DECK_STEPS, OBJ_DECK_STEPS);
    }
    if (IsDimensionKind(o->kind)) return ReadDimensionExtension(o);
    if (o->kind == OBJ_TEXT) {
        o->kindData = ReadTextObject(o);
        return !gStreamEnded;
    }
    return true;
}

HWND ReadTextObject(ObjectRecord* o) {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !doc->settings) return nullptr;
    const float* box = o->box3D;  // {elevation, x, depth minima; maxima}
    float left = box[1], top = box[2], right = box[4], bottom = box[5];
    switch (GetViewOrientation(doc->settings)) {
        case 1: top = box[0], bottom = box[3]; break;
        case 3: left = box[2], top = box[0], right = box[5], bottom = box[3]; break;
        default: break;
    }
    RECT r = {RoundToI16(left), RoundToI16(top), RoundToI16(right), RoundToI16(bottom)};
    InflateRect(&r, -3, -3);
    HWND edit = CreateTextEdit(TEXT_EDIT_STYLE, r.left, r.top, r.right - r.left, r.bottom - r.top,
                               gPlanWindow);
    if (edit) EndEditChild();
    int32_t length = 0;
    if (!ReadLong(&length) || !CheckStreamCount(length, 1)) return edit;
    if (length > 0) {
        std::vector<char> text(size_t(length) + 1, '\0');
        if (!ReadSome(text.data(), length)) return edit;
        if (edit) SetWindowTextA(edit, text.data());
    }
    int32_t skip = 0;
    if (!ReadLong(&skip) || !SkipSome(skip)) return edit;
    int16_t alignment = 0;
    if (!ReadShort(&alignment)) return edit;
    if (edit) {
        const int16_t code = alignment == -1  ? TEXT_ALIGN_RIGHT
                             : alignment == 1 ? TEXT_ALIGN_CENTER
                                              : TEXT_ALIGN_LEFT;
        edit = CommitTextEdit(edit, code, o);
    }
    LOGFONTA font;
    if (!ReadRawFont(&font) || !edit) return edit;
    HFONT handle = CreateFontIndirectA(&font);
    if (handle) {
        // The text owns its window's font: the one the window was made with
        // goes when the stored one takes its place.
        auto previous = reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0));
        SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(handle), 0);
        if (reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0)) != handle) {
            DeleteObject(handle);  // a window that keeps no font leaves it to us
        } else if (previous && previous != handle) {
            DeleteObject(previous);
        }
    }
    EnableWindow(edit, FALSE);
    BringWindowToTop(edit);
    return edit;
}

ObjectRecord* ReadDesignObject(LayerRecord* layer, bool attach, ObjectFinish finish) {
    if (!layer) return nullptr;
    ObjectRecord* o = NewReadObject(layer);
    if (!o) return nullptr;
    if (!ReadObjectHeader(o) || !ReadObjectPoints(o)) {
        DisposeObject(o);
        return nullptr;
    }
    if (IsDroppedRecordKind(o->kind)) {
        DisposeObject(o);
        return nullptr;
    }
    if (o->kind == OBJ_TEXT) ++sBodyCounts.texts;
    if (o->kind == OBJ_PLANT && o->firstVertex) {
        o->plantInfo = gModelUpcalls.NewPlantInfo(int32_t(o->firstVertex->frontTextureId));
    }
    if (attach) AddObjectToLayer(o, layer);
    RecomputeObjectBounds(o);
    sReadingMember = !attach;
    const bool extended = ReadObjectExtension(o);
    sReadingMember = false;
    if (!extended) {
        DisposeObject(o);
        return nullptr;
    }
    FinishObject(o, layer, finish);
    if (attach && o->kind == OBJ_GROUP) sLayerGroupsRead.push_back(o);
    return o;
}

LayerRecord* ReadLayerRecord() {
    LayerRecord* layer = NewLayer("Untitled", 1, 1, nullptr);
    if (!layer) {
        OutOfMemory();
        return nullptr;
    }
    ReadSome(layer->name, int32_t(LAYER_NAME_SIZE));
    layer->name[LAYER_NAME_SIZE - 1] = '\0';
    ReadByte(&layer->visible);
    ReadByte(&layer->working);
    ReadFloat(&layer->floorHeight);
    KeepFinite(&layer->floorHeight, 1);
    if (gStreamEnded) {
        std::free(layer);
        return nullptr;
    }
    if (LayerNameIs(layer, "X_TOP")) {
        std::memset(layer->name, 0, LAYER_NAME_SIZE);
        std::strcpy(layer->name, LAYER_TOP_FIRST_FLOOR);
    }
    AppendLayer(layer);
    layer->visible = 1;
    return layer;
}

bool SkipTemplateLayerRecord() {
    uint8_t record[LAYER_RECORD_SIZE];
    return ReadSome(record, sizeof record);
}

BodyCounts LastBodyCounts() {
    return sBodyCounts;
}

void DeleteMemberlessGroupsRead() {
    // Each is a top-level object that nothing has freed since it was read;
    // a group that the read made for a dimension and its label always has
    // them.
    for (ObjectRecord* group : sLayerGroupsRead) DeleteIfMemberless(group);
    sLayerGroupsRead.clear();
}

bool ReadDesignBody(const BodyOptions& options) {
    sBodyCounts = {};
    sLayerGroupsRead.clear();
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !doc->settings) return false;
    const bool scrap = gUsePrivateScrap != 0;
    if (scrap) {
        gViewTiltAngle = 90.0f;
        gViewTurnAngle = 0.0f;
        gScaledView = 0;
        Set(doc->settings, DS_VIEW_ORIENTATION, 2);
        SetupViewTransform(gViewTiltAngle, gViewTurnAngle, &gCosViewTilt, &gSinViewTilt,
                           &gCosViewTurn, &gSinViewTurn, gScaledView);
    }
    const bool toWorkingFloor = scrap || options.toWorkingFloor;
    LayerRecord* layer = toWorkingFloor ? doc->workingLayer : nullptr;
    const SceneBuildHold hold;
    ObjectRecord* openGroup = nullptr;
    ObjectRecord* lastRead = nullptr;
    // A group whose end bracket never came gets the bounds of the members it
    // has.
    auto finish = [&](bool result) {
        if (openGroup) RecomputeObjectBoundsEx(openGroup, false, true);
        return result;
    };
    for (;;) {
        int16_t tag = 0;
        // The scrap has no length of its own: its end reads as the end tag.
        if (!ReadShort(&tag)) return finish(scrap);
        if (tag == TAG_END) return finish(true);
        switch (tag) {
            case TAG_LAYER:
                if (scrap || !options.readLayers) {
                    if (!SkipTemplateLayerRecord()) return finish(scrap);
                    break;
                }
                if (LayerRecord* read = ReadLayerRecord()) {
                    if (!toWorkingFloor) layer = read;
                    if (options.setViews) SetViewForLayer(read);
                }
                break;
            case TAG_OBJECT: {
                // Before any layer an object record is not read: its bytes
                // are taken for tags.
                if (!layer) break;
                ObjectRecord* o = ReadDesignObject(layer, openGroup == nullptr, options.finish);
                lastRead = o;
                ObjectRecord* label = std::exchange(sPendingLabel, nullptr);
                if (!o) break;
                if (openGroup) AppendGroupMember(openGroup, o);
                if (options.selectRead) SelectDesignObject(o, SELECT_ON, false);
                if (label && openGroup) {
                    AppendGroupMember(openGroup, label);
                    RecomputeObjectBounds(label);
                    if (options.selectRead) SelectDesignObject(label, SELECT_ON, false);
                }
                break;
            }
            case TAG_GROUP_BEGIN:
                // Only a top-level group opens: files bracket no other, and
                // brackets inside brackets could nest groups without end.
                if (lastRead && lastRead->kind == OBJ_GROUP && !lastRead->parent) {
                    openGroup = lastRead;
                }
                break;
            case TAG_GROUP_END:
                if (openGroup) RecomputeObjectBoundsEx(openGroup, false, true);
                openGroup = nullptr;
                break;
            // A run of zeros is a run of unknown tags: passed in one go.
            case 0: SkipZeroShorts(); break;
            default: break;  // an unknown tag is consumed on its own
        }
        if (gStreamEnded) return finish(scrap);
    }
}

bool DeleteIfMemberless(ObjectRecord* o) {
    if (o->kind != OBJ_GROUP) return false;
    for (ObjectRecord* c = o->firstChild; c;) {
        ObjectRecord* next = c->next;
        DeleteIfMemberless(c);
        c = next;
    }
    if (o->firstChild) return false;
    DisposeObject(o);
    return true;
}

void DeleteMemberlessGroups(LayerRecord* firstLayer) {
    for (LayerRecord* l = firstLayer; l; l = l->next) {
        for (ObjectRecord* o = l->firstObject; o;) {
            ObjectRecord* next = o->next;
            DeleteIfMemberless(o);
            o = next;
        }
    }
}

ObjectRecord* LastLayerObject(LayerRecord* layer) {
    return layer ? layer->lastObject : nullptr;
}

void DeleteMemberlessGroupsAfter(LayerRecord* layer, ObjectRecord* tail) {
    if (!layer) return;
    for (ObjectRecord* o = tail ? tail->next : layer->firstObject; o;) {
        ObjectRecord* next = o->next;
        DeleteIfMemberless(o);
        o = next;
    }
}
