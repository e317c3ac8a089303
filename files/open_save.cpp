// Opening, saving and templates: the file-level operations on the design
// file format.
//
// A design is read into a fresh document that replaces the open one only
// when the file was read up to its end tag, or up to a cut after its first
// layer (what was read before the cut is kept: a file that lost its tail
// keeps its design); a file damaged before that leaves the open design, its
// settings and its view as they were. A design is written to a
// new file in the target's folder that replaces the target only when every
// write succeeded, so a failed save keeps the previous file; a save cut
// short while it rewrote a file in place leaves the design from before it
// kept beside the file, which the next open offers.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "files/design_format.h"
#include "files/files.h"
#include "files/stream_write.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/operations.h"
#include "model/projection.h"
#include "model/settings.h"
#include "model/text_windows.h"
#include "files/upcalls.h"
#include "model/program.h"
#include "model/upcalls.h"
#include "plat/replace_file.h"
#include "resources/command_ids.h"

namespace {

constexpr const char* kDamagedDesign =
    "This file has been damaged, or was created by a more recent version of Varko! Quillora.";
constexpr const char* kDamagedTemplate =
    "This template file has been damaged, or was created by a more recent version of Varko! "
    "Quillora.";
constexpr const char* kUnrecognizedCaption = "File Error - Unrecognized Format";

constexpr RGB16 kOldGroundColor{0, 192, 0};
constexpr RGB16 kGroundColor{0x5F5F, 0x8F8F, 0x2F2F};

void ShowUnrecognized(const char* text) {
    MessageBoxA(gFrameWindow, text, kUnrecognizedCaption, MB_TASKMODAL | MB_ICONEXCLAMATION);
}

// The plan view's orientation, which a read changes layer by layer.
struct ViewState {
    float tilt = gViewTiltAngle;
    float turn = gViewTurnAngle;
    uint8_t scaled = gScaledView;

    void Restore() const {
        gViewTiltAngle = tilt;
        gViewTurnAngle = turn;
        gScaledView = scaled;
        SetupViewTransform(gViewTiltAngle, gViewTurnAngle, &gCosViewTilt, &gSinViewTilt,
                           &gCosViewTurn, &gSinViewTurn, gScaledView);
    }
};

// Reads the ignored long and the stored block over a fresh record of
// defaults, and installs it as the current document's settings.
bool InstallSettingsBlock(size_t stored) {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc) return false;
    int32_t ignored = 0;
    std::vector<uint8_t> block(stored);
    if (!ReadLong(&ignored) || !ReadSome(block.data(), int32_t(stored))) return false;
    // A setting that is infinite or no number comes back at its default.
    DesignSettings* fresh = LoadDesignSettingsBlock(block.data(), stored);
    if (!fresh) {
        gStreamEnded = 1;
        return false;
    }
    // The trace image path is always terminated in memory.
    Set(fresh, DS_TRACE_PATH[DS_TRACE_PATH_SIZE - 1], 0);
    FreeDesignSettings(doc->settings);
    doc->settings = fresh;
    return true;
}

bool SkipSettingsBlock(size_t stored) {
    int32_t ignored = 0;
    std::vector<uint8_t> block(stored);
    return ReadLong(&ignored) && ReadSome(block.data(), int32_t(stored));
}

bool InstallSettingsForVersion(int32_t version) {
    switch (version) {
        case FILE_VERSION_10000: ReadDesignSettings10000(); break;
        case FILE_VERSION_10300: ReadDesignSettings10300(); break;
        default: ReadDesignSettings(); break;
    }
    return !gStreamEnded;
}

bool SkipSettingsForVersion(int32_t version) {
    switch (version) {
        case FILE_VERSION_10000: return SkipDesignSettings10000();
        case FILE_VERSION_10300: return SkipDesignSettings10300();
        default: return SkipDesignSettings();
    }
}

// How much of a design file was read.
enum class ReadExtent {
    Refused,  // damaged before its first layer: nothing of it is kept
    Cut,      // ended early after a layer: what was read before the end is kept
    Whole,    // read up to its end tag
};

// Reads the settings and the records of the open file into the current
// (fresh) document.
ReadExtent ReadDesignInto(DocumentRecord* fresh) {
    while (fresh->firstLayer) DeleteLayer(fresh->firstLayer);
    fresh->workingLayer = nullptr;
    fresh->currentViewLayer = nullptr;
    if (!InstallSettingsForVersion(gReadVersion)) return ReadExtent::Refused;
    if (Get(fresh->settings, DS_GROUND_COLOR) == kOldGroundColor) {
        Set(fresh->settings, DS_GROUND_COLOR, kGroundColor);
    }
    const bool whole = ReadDesignBody();
    DeleteMemberlessGroupsRead();
    if (whole) return ReadExtent::Whole;
    return fresh->firstLayer ? ReadExtent::Cut : ReadExtent::Refused;
}

// The floors that a cut took away come back empty, as a new design has them,
// after the layers that were read.
void AddMissingFloors() {
    for (const char* name : {LAYER_FIRST_FLOOR, LAYER_SECOND_FLOOR, LAYER_THIRD_FLOOR}) {
        if (FindLayerByName(name)) continue;
        if (LayerRecord* floor = NewLayer(name, 1, 0, nullptr)) AppendLayer(floor);
    }
}

bool sDesignReadCut = false;

// The first of the three floors that is working and visible becomes the
// working floor; false when a floor is missing.
bool ChooseWorkingFloor(DocumentRecord* fresh) {
    LayerRecord* floors[3] = {FindLayerByName(LAYER_FIRST_FLOOR),
                              FindLayerByName(LAYER_SECOND_FLOOR),
                              FindLayerByName(LAYER_THIRD_FLOOR)};
    for (LayerRecord* f : floors) {
        if (!f) return false;
    }
    for (LayerRecord* f : floors) {
        if (f->working && f->visible) {
            fresh->workingLayer = f;
            break;
        }
    }
    return true;
}

// Moves the fresh document's layers, settings and record pool into the open
// document, whose own design goes whole with its pool.
void InstallReadDesign(DocumentRecord* doc, DocumentRecord* fresh) {
    gCurrentDocument = doc;
    LayerRecord* oldLayers = doc->firstLayer;
    RecordPool* oldPool = doc->pool;
    FreeDesignSettings(doc->settings);
    doc->firstLayer = fresh->firstLayer;
    doc->lastLayer = fresh->lastLayer;
    doc->workingLayer = fresh->workingLayer;
    doc->currentViewLayer = nullptr;
    doc->settings = fresh->settings;
    doc->pool = fresh->pool;
    fresh->firstLayer = fresh->lastLayer = nullptr;
    fresh->workingLayer = fresh->currentViewLayer = nullptr;
    fresh->settings = nullptr;
    fresh->pool = nullptr;
    FreeDocumentRecord(fresh);
    DisposeLayersWithPool(oldLayers, oldPool);
}

void AfterDesignRead(DocumentRecord* doc) {
    SendFrameCommand(CMD_PLAN_OF_WORKING_FLOOR);
    EndEditChild();
    // Only the texts that the read made have edit windows to turn off.
    if (LastBodyCounts().texts > 0) {
        DoObjectCommandOnLayers(doc->firstLayer, false, OP_TEXT_WINDOWS_OFF, 0);
    }
    Set(doc->settings, DS_VIEWING_METHOD, 1);
    ReadColorPrefs();
    gModelUpcalls.ResetTerrainGrid();
    gFileUpcalls.ResetStatusBar();
}

// The header, the settings and the records into the open stream file; true
// when every write succeeded.
bool WriteDesignFile(DocumentRecord* doc) {
    bool ok = DoWriteHeader();
    // A design file always stores the zoom 1.0; the open design keeps its own.
    ok = WriteDesignSettingsBlock(doc->settings, 1.0f) && ok;
    return WriteDesignBody() && ok;
}

// Selection flags of every vertex of the document, to undo a failed merge.
void SnapshotVertices(ObjectRecord* o, std::vector<std::pair<VertexRecord*, uint8_t>>& out) {
    for (VertexRecord* v = o->firstVertex; v; v = v->next) out.emplace_back(v, v->selected);
    for (ObjectRecord* c = o->firstChild; c; c = c->next) SnapshotVertices(c, out);
}

// Disposes of the objects of the layer that follow `tail` (all with none).
void DisposeObjectsAfter(LayerRecord* layer, ObjectRecord* tail) {
    for (ObjectRecord* o = tail ? tail->next : layer->firstObject; o;) {
        ObjectRecord* next = o->next;
        DisposeObject(o);
        o = next;
    }
}

}  // namespace

void ReadDesignSettings() {
    InstallSettingsBlock(DESIGN_SETTINGS_SIZE);
}
void ReadDesignSettings10000() {
    InstallSettingsBlock(DESIGN_SETTINGS_SIZE_10000);
}
void ReadDesignSettings10300() {
    InstallSettingsBlock(DESIGN_SETTINGS_SIZE_10300);
}
bool SkipDesignSettings() {
    return SkipSettingsBlock(DESIGN_SETTINGS_SIZE);
}
bool SkipDesignSettings10000() {
    return SkipSettingsBlock(DESIGN_SETTINGS_SIZE_10000);
}
bool SkipDesignSettings10300() {
    return SkipSettingsBlock(DESIGN_SETTINGS_SIZE_10300);
}

bool WriteDesignSettings() {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !doc->settings) return true;
    return WriteDesignSettingsBlock(doc->settings, GetStored(doc->settings, DS_ZOOM));
}

bool DesignFileRead(const char* path) {
    sDesignReadCut = false;
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !gPlanWindow) return false;
    if (!OpenStreamFileForRead(path)) return false;
    gFileUpcalls.ResetStatusBar();
    if (!DoReadHeader() || !IsKnownFileVersion(gReadVersion)) {
        CloseStreamFile();
        ShowUnrecognized(kDamagedDesign);
        return false;
    }
    const ViewState view;
    DocumentRecord* fresh = NewDocumentRecord();
    if (!fresh) {
        CloseStreamFile();
        return false;
    }
    // The faces of the design read are built once the design it replaces has
    // gone with its faces, so that the scene never holds both.
    std::optional<SceneBuildHold> hold(std::in_place);
    gCurrentDocument = fresh;
    const ReadExtent extent = ReadDesignInto(fresh);
    CloseStreamFile();
    if (extent == ReadExtent::Cut) AddMissingFloors();
    const bool floors = extent != ReadExtent::Refused && ChooseWorkingFloor(fresh);
    if (!floors) {
        gCurrentDocument = doc;
        FreeDocumentRecord(fresh);
        hold.reset();
        view.Restore();
        gFileUpcalls.ResetStatusBar();  // no "Opening file" stays behind
        if (extent == ReadExtent::Refused) ShowUnrecognized(kDamagedDesign);
        return false;
    }
    InstallReadDesign(doc, fresh);
    hold.reset();
    AfterDesignRead(doc);
    // A design that lost its end is not what was saved: closing it asks.
    sDesignReadCut = extent == ReadExtent::Cut;
    if (sDesignReadCut) Set(doc->settings, DS_MODIFIED, 1);
    return true;
}

bool DesignReadWasCut() {
    return sDesignReadCut;
}

void ShowDamagedDesignMessage() {
    ShowUnrecognized(kDamagedDesign);
}

bool DesignFileWrite(const char* path, bool dropKeptDesign) {
    gWriteVersion = FILE_VERSION_10351;
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !path) return false;
    // The caller tells the user why a write failed: the error it leaves.
    if (!BeginReplacingFile(path, dropKeptDesign)) return false;
    if (!FinishReplacingFile(WriteDesignFile(doc))) return false;
    Set(doc->settings, DS_MODIFIED, 0);
    return true;
}

std::string KeptDesignOf(const char* path) {
    return path ? plat::KeptContent(path) : std::string();
}

ObjectRecord* ReadTemplateObject(LayerRecord* workingFloor, bool attach) {
    return ReadDesignObject(workingFloor, attach, ObjectFinish::Template);
}

bool ReadTemplateBody() {
    BodyOptions options;
    options.finish = ObjectFinish::Template;
    options.readLayers = false;
    options.setViews = false;
    options.toWorkingFloor = true;
    options.selectRead = true;
    return ReadDesignBody(options);
}

bool TemplateFileRead(const char* path) {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !doc->settings || !gPlanWindow || !doc->workingLayer) return false;
    if (!OpenStreamFileForRead(path)) return false;
    if (!DoReadHeader() || !IsKnownFileVersion(gReadVersion)) {
        CloseStreamFile();
        ShowUnrecognized(kDamagedTemplate);
        return false;
    }
    // In-place editing ends first: it may delete an empty text of the design,
    // which must not happen in the middle of the merge.
    EndEditChild();
    LayerRecord* floor = doc->workingLayer;
    ObjectRecord* tail = LastLayerObject(floor);
    std::vector<std::pair<VertexRecord*, uint8_t>> selection;
    for (LayerRecord* l = doc->firstLayer; l; l = l->next) {
        for (ObjectRecord* o = l->firstObject; o; o = o->next) SnapshotVertices(o, selection);
    }
    bool ok = SkipSettingsForVersion(gReadVersion) && ReadTemplateBody();
    CloseStreamFile();
    if (!ok) {
        DisposeObjectsAfter(floor, tail);
        for (auto& [vertex, selected] : selection) vertex->selected = selected;
        ShowUnrecognized(kDamagedTemplate);
        return false;
    }
    DeleteMemberlessGroupsAfter(floor, tail);
    return true;
}
