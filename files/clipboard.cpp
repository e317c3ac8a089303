// The program's own clipboard: Copy writes the selected objects into the
// private scrap in the record format of design files (no header, settings or
// layer records); Paste reads them back onto the floor they came from,
// rebuilds every generated part and moves the copies by an offset that grows
// with each paste.
#include <cstring>

#include "builders/builders.h"
#include "files/design_format.h"
#include "files/files.h"
#include "files/stream_write.h"
#include "files/upcalls.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/operations.h"
#include "model/program.h"
#include "model/selection.h"
#include "model/upcalls.h"
#include "resources/command_ids.h"

LayerRecord* gScrapLayer = nullptr;
char gScrapLayerName[LAYER_NAME_SIZE] = {};
float gPasteOffset = 36.0f;

namespace {

constexpr float kPasteStep = 36.0f;
constexpr const char* kOtherFloorMessage =
    "The objects will be Pasted to the same floor they were Copied from.  To Copy and Paste "
    "from one floor to another, use the Copy To Floor option.";

// The floor of the copy, made visible and working for the paste; its flags
// and the design's working floor are put back afterwards.
struct PasteFloor {
    LayerRecord* layer = nullptr;
    LayerRecord* previousWorking = nullptr;
    uint8_t visible = 0;
    uint8_t working = 0;

    void Take(DocumentRecord* doc) {
        if (!gScrapLayer) return;  // nothing copied yet: the working floor takes it
        layer = FindLayerByName(gScrapLayerName);
        if (!layer) return;
        previousWorking = doc->workingLayer;
        visible = layer->visible;
        working = layer->working;
        layer->visible = 1;
        layer->working = 1;
        if (layer != doc->workingLayer) {
            MessageBoxA(nullptr, kOtherFloorMessage, gAlertTitle,
                        MB_TASKMODAL | MB_ICONINFORMATION);
        }
        doc->workingLayer = layer;
    }

    void PutBack(DocumentRecord* doc) const {
        if (!layer) return;
        layer->visible = visible;
        layer->working = working;
        doc->workingLayer = previousWorking;
    }
};

void DeselectEverything(DocumentRecord* doc) {
    for (LayerRecord* l = doc->firstLayer; l; l = l->next) {
        for (ObjectRecord* o = l->firstObject; o; o = o->next)
            SelectDesignObject(o, SELECT_OFF, false);
    }
}

// The copies arrive selected whole, whatever part of them was picked when
// they were copied (one click on a wall picks only its segment's two
// vertices): the offset move then takes every vertex of every copy.
void SelectPastedWhole(LayerRecord* layer, ObjectRecord* tail) {
    if (!layer) return;
    for (ObjectRecord* o = tail ? tail->next : layer->firstObject; o; o = o->next)
        SetVerticesSelected(o, 1);
}

void EndScrapMode() {
    gUsePrivateScrap = 0;
    gPrivateScrapMark = 0;
}

}  // namespace

void CopySelection() {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !doc->settings) return;
    gPasteOffset = kPasteStep;
    FreePrivateScrap();
    gScrapLayer = doc->workingLayer;
    std::strncpy(gScrapLayerName, gScrapLayer ? gScrapLayer->name : "", sizeof gScrapLayerName);
    gScrapLayerName[sizeof gScrapLayerName - 1] = '\0';
    gReadVersion = gWriteVersion = FILE_VERSION_10351;
    gHeaderWord = 2;
    ResetStreamState();
    gUsePrivateScrap = 1;
    gPrivateScrapMark = 0;
    WriteDesignBody();  // a scrap that cannot grow is dropped by the stream layer
    EndScrapMode();
}

void PasteSelection() {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !doc->settings || !gPrivateScrap || gPrivateScrapSize <= 0 || !gPlanWindow) return;
    PasteFloor floor;
    floor.Take(doc);
    gReadVersion = FILE_VERSION_10351;
    gHeaderWord = 2;
    ResetStreamState();
    gUsePrivateScrap = 1;
    gPrivateScrapMark = 0;
    DeselectEverything(doc);
    LayerRecord* target = doc->workingLayer;
    ObjectRecord* tail = LastLayerObject(target);
    ReadDesignBody();
    RebuildAllComponents(doc->firstLayer);
    EndScrapMode();
    // The groups that joined dimensions to their labels come back empty.
    DeleteMemberlessGroupsAfter(target, tail);
    SelectPastedWhole(target, tail);
    gFileUpcalls.ResetStatusBar();
    if (gFrameWindow && gFileUpcalls.GetCurrentViewCommand() != CMD_PLAN_OF_WORKING_FLOOR)
        SendFrameCommand(CMD_PLAN_OF_WORKING_FLOOR);
    gFileUpcalls.ResetToPointerTool(1);
    // The copies move while their floor is still shown, so that a paste onto
    // a hidden floor moves them too.
    TransformParams move{};
    move.offset[0] = gPasteOffset;
    move.offset[2] = gPasteOffset;
    DoObjectCommandOnLayers(doc->firstLayer, true, OP_MOVE, ToOpParam(&move));
    gPasteOffset += kPasteStep;
    floor.PutBack(doc);
    gFileUpcalls.RebuildOrbisk();
    gModelUpcalls.InvalidatePlan();
}
