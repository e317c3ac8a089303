// Object files (".VOB"): the 3D objects of the furniture program. The record
// format of design files in an older, shorter layout: after the header a
// block of the furniture program (a long and 680 bytes, skipped), object
// headers without the growth value, vertices without colours, coordinates in
// object-file units (plan units times 3).
//
// An import turns every object into a 3D object (kind 15) or, when the
// object's style profile says so, a 2D symbol (kind 31); groups stay groups
// and may hold groups. An export writes the selected objects in the same
// layout and leaves the model as it was.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/design_format.h"
#include "files/files.h"
#include "files/object_files.h"
#include "files/raw_blocks.h"
#include "files/stream_write.h"
#include "files/upcalls.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/operations.h"
#include "model/program.h"
#include "model/selection.h"
#include "model/text_windows.h"
#include "model/texture_coords.h"
#include "model/upcalls.h"

uint8_t gImportAs2D = 0;
uint8_t gImporting = 0;  // set by the shell around an import; no reader reads it

namespace {

constexpr const char* kDamagedObjectFile =
    "This file has been damaged, or was not created by this Varko! Joinwick.";
constexpr const char* kUnrecognizedCaption = "File Error - Unrecognized Format";

constexpr int32_t kObjectFileBlockBytes = 680;
constexpr int32_t kImportHeaderBytes = 77;
constexpr int32_t kImportVertexBytes = 77;
constexpr float kObjectFileScale = 3.0f;
// Groups held by groups: deeper brackets add their members to the innermost
// group that opened.
constexpr size_t kMaxGroupDepth = 32;

void ShowDamaged() {
    MessageBoxA(gFrameWindow, kDamagedObjectFile, kUnrecognizedCaption,
                MB_TASKMODAL | MB_ICONEXCLAMATION);
}

// The style profile beside an object file: its path with the last three
// characters replaced by "OBD".
bool ProfileSaysObject2D(const char* path) {
    if (!path || std::strlen(path) <= 4) return false;
    std::string profile = path;
    profile.replace(profile.size() - 3, 3, "OBD");
    return GetPrivateProfileIntA("Style", "Object2D", 0, profile.c_str()) == 1;
}

// Bytes of `count` records of `size` bytes, passed over; the count is checked
// against what remains first.
bool SkipRecords(int32_t count, int32_t size) {
    if (!CheckStreamCount(count, size)) return false;
    for (int32_t i = 0; i < count; ++i) {
        if (!SkipSome(size)) return false;
    }
    return true;
}

bool SkipImportPoints() {
    int32_t count = 0;
    return ReadLong(&count) && SkipRecords(count, kImportVertexBytes);
}

bool SkipImportObject() {
    return SkipSome(kImportHeaderBytes) && SkipImportPoints();
}

// The extension that the writer stores for walls, dimensions and texts, read
// by the stored kind and dropped: what follows is the next record.
bool ConsumeWallExtension() {
    int32_t count = 0;
    if (!ReadLong(&count) || !CheckStreamCount(count, 2)) return false;
    for (int32_t i = 0; i < count; ++i) {
        int16_t tag = 0;
        if (!ReadShort(&tag)) return false;
        if (tag != TAG_WALL_CHILD) continue;
        if (!SkipImportObject() || !SkipSome(int32_t(OPENING_IMAGE_SIZE))) return false;
    }
    return true;
}

bool ConsumeDimensionExtension() {
    int16_t tag = 0;
    if (!ReadShort(&tag)) return false;
    if (tag == TAG_DIMENSION_TEXT) {
        // The label: header, vertices, two shorts, a byte and its LOGFONT.
        if (!SkipImportObject() || !SkipSome(2 + 2 + 1 + int32_t(LOGFONT_IMAGE_SIZE))) return false;
    }
    return SkipSome(4 + 4 + 4);
}

bool ConsumeTextExtension() {
    int32_t length = 0, skip = 0;
    if (!ReadLong(&length) || !CheckStreamCount(length, 1) || !SkipSome(length)) return false;
    if (!ReadLong(&skip) || !CheckStreamCount(skip, 1) || !SkipSome(skip)) return false;
    return SkipSome(2 + int32_t(LOGFONT_IMAGE_SIZE));
}

bool ConsumeExtension(int16_t storedKind) {
    if (storedKind == OBJ_WALL) return ConsumeWallExtension();
    if (IsDimensionKind(storedKind)) return ConsumeDimensionExtension();
    if (storedKind == OBJ_TEXT) return ConsumeTextExtension();
    return true;
}

// The open groups of the record loop, innermost last.
struct OpenGroups {
    std::vector<ObjectRecord*> stack;
    int32_t ignoredBrackets = 0;  // begins that opened nothing, awaiting their ends

    ObjectRecord* Innermost() const { return stack.empty() ? nullptr : stack.back(); }

    void Begin(ObjectRecord* lastRead) {
        const bool opens = lastRead && lastRead->kind == OBJ_GROUP &&
                           lastRead->parent == Innermost() && stack.size() < kMaxGroupDepth;
        if (opens) {
            stack.push_back(lastRead);
        } else {
            ++ignoredBrackets;
        }
    }

    void End() {
        if (ignoredBrackets > 0) {
            --ignoredBrackets;
        } else if (!stack.empty()) {
            RecomputeObjectBoundsEx(stack.back(), false, true);
            stack.pop_back();
        }
    }

    // A file that ends inside groups leaves them with the bounds of the
    // members they have.
    void CloseAll() {
        while (!stack.empty()) {
            RecomputeObjectBoundsEx(stack.back(), false, true);
            stack.pop_back();
        }
    }
};

// ---- Writing ---------------------------------------------------------------

bool WriteExportPointsOf(const ObjectRecord* object) {
    return WriteExportObjectPoints(object);
}

bool WriteExportHeaderOf(const ObjectRecord* object) {
    return WriteExportObjectHeader(object);
}

constexpr RecordWriters kObjectFileRecords{WriteExportHeaderOf, WriteExportPointsOf};

}  // namespace

// ---- Reading -------------------------------------------------------------

bool ReadObjectFileHeader() {
    return DoReadHeader();
}

bool SkipObjectFileBlock() {
    // The furniture program's block is 680 bytes whatever its long says.
    int32_t ignored = 0;
    return ReadLong(&ignored) && SkipSome(kObjectFileBlockBytes);
}

bool SkipObjectFileLayerRecord() {
    return SkipSome(LAYER_RECORD_SIZE);
}

bool ReadImportObjectHeader(ObjectRecord* object) {
    return ReadObjectHeaderCore(object);
}

bool ReadImportObjectPoints(ObjectRecord* object) {
    const uint16_t storedRows = object->rowCount;
    object->vertexCount = 0;
    object->rowCount = 0;
    int32_t count = 0;
    if (!ReadLong(&count) || !CheckStreamCount(count, kImportVertexBytes)) return false;
    for (int32_t i = 0; i < count; ++i) {
        VertexRecord* v = NewVertex(1, 1, 0, nullptr, nullptr, nullptr, nullptr, object);
        if (!v) {
            gStreamEnded = 1;
            return false;
        }
        if (!ReadVertexCore(v)) {
            FreeVertex(v);
            return false;
        }
        for (float* triple : {v->inTangent, v->position, v->outTangent, v->crossTangent}) {
            for (int k = 0; k < 3; ++k) triple[k] /= kObjectFileScale;
        }
        v->frontColor = object->color3;
        v->backColor = object->color1;
        v->selected = 1;
        AppendVertex(v, object);
    }
    SettleRowCount(object, storedRows);
    return true;
}

ObjectRecord* ReadImportObject(LayerRecord* layer, bool attach) {
    if (!layer) return nullptr;
    ObjectRecord* o = NewReadObject(layer);
    if (!o) return nullptr;
    if (!ReadImportObjectHeader(o) || !ReadImportObjectPoints(o) || !ConsumeExtension(o->kind)) {
        DisposeObject(o);
        return nullptr;
    }
    if (o->kind != OBJ_GROUP) o->kind = gImportAs2D ? OBJ_MODEL_2D : OBJ_MODEL;
    if (attach) AddObjectToLayer(o, layer);
    RecomputeObjectBounds(o);
    SelectDesignObject(o, SELECT_ON, false);
    if (o->kind != OBJ_GROUP) {
        ComputePlanarTextureCoords(o);
        ComputeRowTextureU(o);
        gModelUpcalls.BuildObject3D(o);
    }
    return o;
}

bool ReadObjectFileBody() {
    DocumentRecord* doc = gCurrentDocument;
    LayerRecord* floor = doc ? doc->workingLayer : nullptr;
    if (!floor) return false;
    const SceneBuildHold hold;
    OpenGroups groups;
    ObjectRecord* lastRead = nullptr;
    bool whole = false;
    for (;;) {
        // The records may end with the file as well as with the end tag; a
        // file that ends inside a tag is cut in a record.
        if (GetStreamBytesLeft() == 0) {
            whole = true;
            break;
        }
        int16_t tag = 0;
        if (!ReadShort(&tag)) break;
        if (tag == TAG_END) {
            whole = true;
            break;
        }
        switch (tag) {
            case TAG_LAYER: SkipObjectFileLayerRecord(); break;
            case TAG_OBJECT: {
                ObjectRecord* group = groups.Innermost();
                ObjectRecord* o = ReadImportObject(floor, group == nullptr);
                lastRead = o;
                if (o && group) AppendGroupMember(group, o);
                break;
            }
            case TAG_GROUP_BEGIN: groups.Begin(lastRead); break;
            case TAG_GROUP_END: groups.End(); break;
            // A run of zeros is a run of unknown tags: passed in one go.
            case 0: SkipZeroShorts(); break;
            default: break;  // an unknown tag is consumed on its own
        }
        if (gStreamEnded) break;
    }
    groups.CloseAll();
    return whole;
}

bool ReadObjectFile(const char* path) {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !doc->settings || !gPlanWindow || !path) return false;
    gImportAs2D = ProfileSaysObject2D(path) ? 1 : 0;
    bool result = false;
    if (OpenStreamFileForRead(path)) {
        if (!ReadObjectFileHeader() || gReadVersion != FILE_VERSION_10000) {
            CloseStreamFile();
            ShowDamaged();
        } else {
            // In-place editing ends first: it may delete an empty text, which
            // must not happen in the middle of the import.
            EndEditChild();
            LayerRecord* floor = doc->workingLayer;
            ObjectRecord* tail = LastLayerObject(floor);
            const bool whole = !floor || (SkipObjectFileBlock() && ReadObjectFileBody());
            CloseStreamFile();
            if (floor) {
                DeleteMemberlessGroupsAfter(floor, tail);
                DoObjectCommandOnLayers(doc->firstLayer, false, OP_TEXT_WINDOWS_OFF, 0);
                result = true;
            }
            // The objects whose records are whole stay; the user hears that
            // the rest of the file was lost.
            if (!whole) ShowDamaged();
        }
    }
    gImportAs2D = 0;
    return result;
}

// ---- Writing ---------------------------------------------------------------

bool WriteObjectFileHeader() {
    bool ok = WriteLong(int32_t(FILE_VERSION_10000));
    return WriteShort(int16_t(2)) && ok;
}

bool WriteObjectFileBlock() {
    return WriteLong(int32_t(0));
}

bool WriteObjectFileLayerRecord(const LayerRecord* layer) {
    return WriteLayerRecord(layer);
}

bool WriteExportObjectHeader(const ObjectRecord* object) {
    int16_t kind = object->kind;
    if (kind == OBJ_MODEL || kind == OBJ_CAD_SHAPE || kind == OBJ_MODEL_2D) {
        kind = object->closed ? OBJ_REGION : OBJ_CURVE;
    }
    // The furniture program takes an object's colours from its first vertex:
    // the front colour as the third colour, the back colour as the first.
    RGB16 color1 = object->color1, color3 = object->color3;
    if (const VertexRecord* first = object->firstVertex) {
        color3 = first->frontColor;
        color1 = first->backColor;
    }
    return WriteObjectHeaderCore(object, kind, color1, color3);
}

bool WriteExportObjectPoints(const ObjectRecord* object) {
    bool ok = WriteLong(CountVertexChain(object));
    for (const VertexRecord* v = object->firstVertex; v; v = v->next) {
        ok = WriteVertexCore(v, kObjectFileScale) && ok;
    }
    return ok;
}

bool WriteExportObjectExtension(const ObjectRecord* object) {
    if (object->kind == OBJ_WALL)
        return WriteHostedChildren(object, TAG_WALL_CHILD, kObjectFileRecords);
    // A dimension or text without its kind data is stored with an empty
    // extension, as in design files, so that a reader stays in step.
    if (IsDimensionKind(object->kind)) return WriteDimensionExtension(object, kObjectFileRecords);
    if (object->kind == OBJ_TEXT) return WriteTextExtension(object);
    return true;
}

bool WriteExportObject(const ObjectRecord* object) {
    if (!object) return true;
    bool ok = true;
    if (object->kind != OBJ_DIMENSION_TEXT) {  // its dimension carries a label
        ok = WriteShort(TAG_OBJECT);
        ok = WriteExportObjectHeader(object) && ok;
        ok = WriteExportObjectPoints(object) && ok;
        ok = WriteExportObjectExtension(object) && ok;
    }
    if (object->kind == OBJ_WALL || !object->firstChild) return ok;
    const bool bracket =
        object->kind == OBJ_GROUP && !object->parent && object->firstChild->kind != OBJ_DIMENSION;
    if (bracket) ok = WriteShort(TAG_GROUP_BEGIN) && ok;
    for (const ObjectRecord* c = object->firstChild; c; c = c->next) {
        ok = WriteExportObject(c) && ok;
    }
    if (bracket) ok = WriteShort(TAG_GROUP_END) && ok;
    return ok;
}

bool WriteObjectFileBody() {
    DocumentRecord* doc = gCurrentDocument;
    bool ok = true;
    for (LayerRecord* l = doc ? doc->firstLayer : nullptr; l; l = l->next) {
        ok = WriteObjectFileLayerRecord(l) && ok;
        for (ObjectRecord* o = l->firstObject; o; o = o->next) {
            if (IsObjectSelected(o)) ok = WriteExportObject(o) && ok;
        }
    }
    return WriteShort(TAG_END) && ok;
}

// The file is written beside the target and replaces it only when it is
// whole, as a design is saved; a failure leaves the system's error.
bool WriteObjectFile(const char* path) {
    if (!path || !BeginReplacingFile(path)) return false;
    bool ok = WriteObjectFileHeader();
    ok = WriteObjectFileBlock() && ok;
    ok = WriteObjectFileBody() && ok;
    return FinishReplacingFile(ok);
}
