// One-level undo of tool actions. The record is the design's undo code and
// redo flag with the globals of the last gesture; a move, resize or rotation
// is undone by the inverse operation on the selection, a created object by
// unlinking it from its floor (the record then owns it until Redo links it
// again or the record is discarded). Each undo and redo marks the design
// modified: the operations where they move an object, the creation's here.
#include <cmath>

#include "model/bounds.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/operations.h"
#include "model/record_pool.h"
#include "model/settings.h"
#include "palettes/palettes.h"
#include "planview/planview.h"
#include "resources/command_ids.h"
#include "shared/rounding.h"
#include "tools/tools.h"
#include "tools/tools_internal.h"
#include "view3d/view3d.h"

float gLastResizeFactors[3] = {1.0f, 1.0f, 1.0f};
float gLastResizeAnchor[3] = {};
float gLastRotateAngle = 0.0f;
float gLastRotateCenter[3] = {};

namespace {

// What the record keeps of the press, so that a later change of
// gMouseDownHit (the wall search, the Pointer's end drop) cannot change what
// Undo acts on, and the view orientation in whose axes the action was made.
struct UndoPress {
    const DocumentRecord* document;  // compared only, never followed
    bool onObject;
    int16_t kind;
    VertexRecord* lineEnd;    // a straight line's dragged end
    VertexRecord* lineOther;  // and its other end
    bool lineOtherSelected;   // the other end was selected, so it moved with the drag
    uint16_t orientation;
    ObjectRecord* shiftWall;  // the openings the move shifted along their segment
    VertexRecord* shiftVertex;
    float shift;
};

UndoPress gUndoPress = {};
bool gUndoHoldsObject = false;        // an undone creation is unlinked and owned here
LayerRecord* gUndoneLayer = nullptr;  // the floor it came from

struct UndoLabel {
    uint16_t code;
    const char* undo;
    const char* redo;
};

constexpr UndoLabel kUndoLabels[] = {
    {UNDO_MOVE, "Undo Move", "Redo Move"},
    {UNDO_RESIZE, "Undo Resize", "Redo Resize"},
    {UNDO_ROTATE, "Undo Rotate", "Redo Rotate"},
    {UNDO_RECTANGLE, "Undo Rectangle", "Redo Rectangle"},
    {UNDO_OVAL, "Undo Oval", "Redo Oval"},
    {UNDO_POLYGON, "Undo Polygon", "Redo Polygon"},
    {UNDO_MULTIGON, "Undo Multigon", "Redo Multigon"},
    {UNDO_ARC, "Undo Arc", "Redo Arc"},
    {UNDO_LINE, "Undo Line", "Redo Line"},
    {UNDO_SPLINE, "Undo Spline", "Redo Spline"},
    {UNDO_WALL, "Undo Wall", "Redo Wall"},
    {UNDO_ROOF, "Undo Roof", "Redo Roof"},
};

// A record made outside a gesture (no press taken) belongs to the current
// design.
bool RecordBelongsTo(const DocumentRecord* doc) {
    return !gUndoPress.document || gUndoPress.document == doc;
}

bool IsCreationCode(uint16_t code) {
    return code >= UNDO_RECTANGLE && code <= UNDO_ROOF;
}

// The corner of a box {elevation, x, depth minima; maxima} that a handle
// stands for, as (x, elevation, depth), each rounded.
void HandleCorner(const float box[6], uint16_t handle, int16_t corner[3]) {
    static constexpr int8_t kCorners[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                              {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    if (handle < 1 || handle > 8) {
        corner[0] = corner[1] = corner[2] = 0;
        return;
    }
    const int8_t* c = kCorners[handle - 1];
    corner[0] = RoundToI16(c[0] ? box[4] : box[1]);
    corner[1] = RoundToI16(c[1] ? box[3] : box[0]);
    corner[2] = RoundToI16(c[2] ? box[5] : box[2]);
}

// The dragged and the other end of a straight line pressed on a vertex or a
// handle.
void FindLineEnds(const HitRecord& hit, VertexRecord** end, VertexRecord** other) {
    *end = *other = nullptr;
    ObjectRecord* line = hit.object;
    if (!line || line->kind != OBJ_LINE) return;
    VertexRecord* dragged = nullptr;
    if (hit.vertexHit && hit.vertex) {
        dragged = hit.vertex;
    } else if (hit.handleHit && line->firstVertex) {
        int16_t corner[3];
        HandleCorner(line->box3D, hit.handleNumber, corner);
        VertexRecord* first = line->firstVertex;
        const bool atFirst = RoundToI16(first->position[0]) == corner[0] &&
                             RoundToI16(first->position[1]) == corner[1];
        dragged = atFirst ? first : first->next;
    }
    if (!dragged) return;
    *end = dragged;
    *other = dragged->next ? dragged->next : dragged->previous;
}

bool LayerBelongsTo(const DocumentRecord* doc, const LayerRecord* layer) {
    for (const LayerRecord* l = doc->firstLayer; l; l = l->next) {
        if (l == layer) return true;
    }
    return false;
}

void InvalidateDeviceRect(const RECT& r) {
    if (gPlanWindow) InvalidateRect(gPlanWindow, &r, TRUE);
}

// Runs one transform of the selection in the orientation of the gesture and
// invalidates what it covered before and after.
void TransformSelection(DocumentRecord* doc, uint32_t code, const TransformParams& params,
                        bool unite) {
    float before[4];
    GetSelectionPlanBox(before);
    {
        OrientationOverride orientation(gUndoPress.orientation);
        DoObjectCommandOnLayers(doc->firstLayer, true, code, ToOpParam(&params));
    }
    float after[4];
    GetSelectionPlanBox(after);
    RECT a = PlanRectToDevice(before), b = PlanRectToDevice(after);
    if (unite) {
        RECT both;
        UnionRect(&both, &a, &b);
        InvalidateDeviceRect(both);
    } else {
        InvalidateDeviceRect(a);
        InvalidateDeviceRect(b);
    }
    InvalidatePlan();
}

void ToggleRedoFlag(DocumentRecord* doc) {
    doc->undone = doc->undone ? 0 : 1;
}

void UndoMove(DocumentRecord* doc) {
    if (!gUndoPress.onObject || !doc->firstLayer) return;
    // Only what the gesture moved moves back: a line end that was not
    // selected at the press stays where it is even if it is selected now.
    VertexRecord* other = gUndoPress.lineOther;
    const bool reselect = other && other->selected && !gUndoPress.lineOtherSelected;
    if (reselect) other->selected = 0;
    const float sign = doc->undone ? 1.0f : -1.0f;
    if (gUndoPress.shiftWall && gUndoPress.shift != 0.0f) {
        ShiftSegmentOpenings(gUndoPress.shiftWall, gUndoPress.shiftVertex, sign * gUndoPress.shift);
    }
    TransformParams params = {};
    for (int i = 0; i < 3; ++i) params.offset[i] = sign * (gReleasePoint[i] - gAnchorPoint[i]);
    ToggleRedoFlag(doc);
    TransformSelection(doc, OP_MOVE, params, false);
    if (reselect) other->selected = 1;
}

float UsableFactor(float f) {
    return std::isfinite(f) && f != 0.0f ? f : 1.0f;
}

void UndoResize(DocumentRecord* doc) {
    if (!gUndoPress.onObject || !doc->firstLayer) return;
    TransformParams params = {};
    for (int i = 0; i < 3; ++i) {
        const float f = UsableFactor(gLastResizeFactors[i]);
        params.scale[i] = doc->undone ? f : 1.0f / f;
        params.anchor[i] = gLastResizeAnchor[i];
    }
    ToggleRedoFlag(doc);
    TransformSelection(doc, OP_RESIZE, params, true);
}

void UndoRotate(DocumentRecord* doc) {
    if (!gUndoPress.onObject || !doc->firstLayer) return;
    TransformParams params = {};
    params.angle = doc->undone ? gLastRotateAngle : -gLastRotateAngle;
    for (int i = 0; i < 3; ++i) params.anchor[i] = gLastRotateCenter[i];
    ToggleRedoFlag(doc);
    TransformSelection(doc, OP_ROTATE, params, true);
}

// The area of an object in device units, grown by 5.
RECT ObjectArea(const ObjectRecord* object) {
    float r[4];
    SeedPlanBounds(r);
    GetObjectBoxPlanBounds(object, false, r, false);
    return PlanRectToDevice(r);
}

void UndoCreation(DocumentRecord* doc) {
    ObjectRecord* object = gLastCreatedObject;
    if (!doc->undone) {
        if (object && !gUndoHoldsObject) {
            const RECT area = ObjectArea(object);
            gUndoneLayer = object->layer;
            UnlinkObject(object);
            MarkDesignModified();
            gUndoHoldsObject = true;
            InvalidateDeviceRect(area);
            FreeObjectFaces(object);
        }
        doc->undone = 1;
        return;
    }
    LayerRecord* layer =
        gUndoneLayer && LayerBelongsTo(doc, gUndoneLayer) ? gUndoneLayer : doc->workingLayer;
    if (object && gUndoHoldsObject && layer) {
        AddObjectToLayer(object, layer);
        MarkDesignModified();
        gUndoHoldsObject = false;
        gUndoneLayer = nullptr;
        InvalidateDeviceRect(ObjectArea(object));
        UpdateObject3D(object);
    }
    doc->undone = 0;
}

}  // namespace

int16_t GetToolUndoCode(int16_t tool) {
    if (tool == int16_t(TOOL_CAD)) tool = int16_t(gCadSubTool);
    switch (uint16_t(tool)) {
        case TOOL_POINTER: return UNDO_MOVE;
        case TOOL_ROTATE: return UNDO_ROTATE;
        case TOOL_WALL: return UNDO_WALL;
        case TOOL_ROOF: return UNDO_ROOF;
        case TOOL_CAD_RECTANGLE: return UNDO_RECTANGLE;
        case TOOL_CAD_OVAL: return UNDO_OVAL;
        case TOOL_CAD_LINE: return UNDO_LINE;
        case TOOL_CAD_POLYGON: return UNDO_POLYGON;
        case TOOL_CAD_ARC: return UNDO_ARC;
        case TOOL_CAD_MULTIGON: return UNDO_MULTIGON;
        case TOOL_CAD_SPLINE: return UNDO_SPLINE;
        default: return -1;
    }
}

void RecordUndoPress() {
    DocumentRecord* doc = gCurrentDocument;
    gUndoPress = {};
    gUndoPress.document = doc;
    gUndoPress.onObject = gMouseDownHit.object != nullptr;
    gUndoPress.kind = OBJ_NONE;
    if (gMouseDownHit.object) gUndoPress.kind = gMouseDownHit.object->kind;
    FindLineEnds(gMouseDownHit, &gUndoPress.lineEnd, &gUndoPress.lineOther);
    gUndoPress.lineOtherSelected = gUndoPress.lineOther && gUndoPress.lineOther->selected;
    gUndoPress.orientation =
        doc && doc->settings ? GetStored(doc->settings, DS_VIEW_ORIENTATION) : 2;
}

void NoteUndoOpeningShift(ObjectRecord* wall, VertexRecord* vertex, float distance) {
    gUndoPress.shiftWall = wall;
    gUndoPress.shiftVertex = vertex;
    gUndoPress.shift = distance;
}

void DoUndo() {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !gUndoAvailable || !RecordBelongsTo(doc)) return;
    switch (doc->undoCode) {
        case UNDO_MOVE: UndoMove(doc); break;
        case UNDO_RESIZE: UndoResize(doc); break;
        case UNDO_ROTATE: UndoRotate(doc); break;
        default:
            if (IsCreationCode(doc->undoCode)) UndoCreation(doc);
            break;
    }
}

void ClearUndo() {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc) return;
    // The unlinked object of an undone creation belongs to the record alone.
    if (gUndoHoldsObject && gLastCreatedObject) DisposeObject(gLastCreatedObject);
    gUndoHoldsObject = false;
    gUndoneLayer = nullptr;
    doc->undoCode = UNDO_NONE;
    doc->undone = 0;
    gUndoAvailable = 0;
    gLastCreatedObject = nullptr;
    gUndoPress = {};
}

void ReleaseUndoRecordsOfPool(const RecordPool* pool) {
    // An undone creation is the one record the undo keeps outside the design.
    if (gUndoHoldsObject && gLastCreatedObject && RecordPoolOf(gLastCreatedObject) == pool) {
        DisposeObject(gLastCreatedObject);
        gUndoHoldsObject = false;
        gUndoneLayer = nullptr;
        gLastCreatedObject = nullptr;
        gUndoAvailable = 0;
    }
}

void ClearUndoForCommand(uint32_t command) {
    switch (command) {
        case CMD_OPEN:
        case CMD_IMPORT_OBJECT:
        case CMD_PASTE:
        case CMD_SELECT_ALL:
        case CMD_NUDGE_UP:
        case CMD_NUDGE_DOWN:
        case CMD_NUDGE_LEFT:
        case CMD_NUDGE_RIGHT:
        case CMD_MOVE:
        case CMD_ROTATE:
        case CMD_ELEVATE_OBJECT:
        case CMD_ELEVATE_ROOF:
        case CMD_GROUP:
        case CMD_GROUP_QUIET: ClearUndo(); break;
        default: break;
    }
}

const char* GetUndoMenuText(const DocumentRecord* doc, bool* enabled) {
    if (enabled) *enabled = false;
    if (!doc || !gUndoAvailable || !RecordBelongsTo(doc)) return "Undo";
    for (const UndoLabel& label : kUndoLabels) {
        if (label.code != doc->undoCode) continue;
        if (enabled) *enabled = true;
        return doc->undone ? label.redo : label.undo;
    }
    return "Undo";
}
