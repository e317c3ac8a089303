// Selection, locking and the common text properties of a selection.
//
// Selection lives in the vertices: an object counts as selected when any of
// its vertices is.
#include "model/selection.h"

#include <cmath>

#include "model/objects.h"
#include "model/operations.h"
#include "model/settings.h"
#include "model/upcalls.h"
#include "model/program.h"
#include "shared/rounding.h"

namespace {

// For these kinds the queries below look at the object's own vertices only, while the setters
// still descend into the children.
bool HostsOwnSelection(const ObjectRecord* o) {
    return o->kind == OBJ_WALL || o->kind == OBJ_DECK;
}

// Kinds that are always selected as a whole.
bool IsWholeObjectKind(int kind) {
    switch (kind) {
        case OBJ_ELLIPSE:
        case OBJ_ARC:
        case OBJ_REGION:
        case OBJ_CURVE:
        case OBJ_ROOF:
        case OBJ_MODEL:
        case OBJ_PLANT:
        case OBJ_MODEL_2D:
        case OBJ_DIMENSION:
        case OBJ_TEXT:
        case OBJ_DIMENSION_TEXT:
        case OBJ_GROUP: return true;
        default: return false;
    }
}

// The target state of modes 1 to 3 (and the other values below 4).
bool TargetState(uint8_t mode, bool current) {
    if (mode == SELECT_OFF) return false;
    if (mode == SELECT_TOGGLE) return !current;
    return true;
}

void RedrawHandle(VertexRecord* v, bool redraw) {
    // A vertex without an owner is not drawn, since the owner's kind decides the second argument.
    if (redraw && v->owner) gModelUpcalls.DrawPointHandle(v, v->owner->kind != OBJ_TEXT);
}

}  // namespace

bool IsObjectSelected(const ObjectRecord* object) {
    if (!object) return false;
    for (const VertexRecord* v = object->firstVertex; v; v = v->next) {
        if (v->selected) return true;
    }
    if (HostsOwnSelection(object)) return false;
    for (const ObjectRecord* c = object->firstChild; c; c = c->next) {
        if (IsObjectSelected(c)) return true;
    }
    return false;
}

// Looks for a counterexample, so an object without vertices counts as fully selected here,
// although IsObjectSelected gives false for it.
bool AreAllVerticesSelected(const ObjectRecord* object) {
    if (!object) return true;
    for (const VertexRecord* v = object->firstVertex; v; v = v->next) {
        if (!v->selected) return false;
    }
    if (HostsOwnSelection(object)) return true;
    for (const ObjectRecord* c = object->firstChild; c; c = c->next) {
        if (!AreAllVerticesSelected(c)) return false;
    }
    return true;
}

// Writes the flag without looking at selectable and without drawing; SetObjectSelection makes
// those checks before it calls this.
void SetVerticesSelected(ObjectRecord* object, uint8_t value) {
    if (!object) return;
    for (VertexRecord* v = object->firstVertex; v; v = v->next) v->selected = value;
    for (ObjectRecord* c = object->firstChild; c; c = c->next) SetVerticesSelected(c, value);
}

void SetVerticesSelectable(ObjectRecord* object, uint8_t value) {
    if (!object) return;
    for (VertexRecord* v = object->firstVertex; v; v = v->next) v->selectable = value;
    for (ObjectRecord* c = object->firstChild; c; c = c->next) SetVerticesSelectable(c, value);
}

void SetVerticesLocked(ObjectRecord* object, uint8_t value) {
    if (!object) return;
    for (VertexRecord* v = object->firstVertex; v; v = v->next) v->locked = value;
    for (ObjectRecord* c = object->firstChild; c; c = c->next) SetVerticesLocked(c, value);
}

// The answer depends on the current tool as well as the kind: an id of 0xFFFF reads as -1, so even
// a group then goes vertex by vertex.
bool UsesVertexSelection(int toolId, const ObjectRecord* object) {
    // No tool current (the id as a signed 16-bit value is 0 or below): every
    // kind goes vertex by vertex.
    if (int16_t(toolId) <= 0) return true;
    if (!object) return true;
    return !IsWholeObjectKind(object->kind);
}

void SelectDesignObject(ObjectRecord* object, uint8_t mode, bool redraw) {
    if (!object || !gPlanWindow) return;
    if (!UsesVertexSelection(gModelUpcalls.CurrentTool(), object) && object->kind != OBJ_LINE) {
        // The whole-object route needs this split between selection modes and flag modes; on the
        // vertex route SelectVertex makes the same split for each vertex.
        if (mode < SELECT_MAKE_SELECTABLE) {
            SetObjectSelection(object, mode, redraw);
        } else {
            SetObjectVertexFlags(object, mode, redraw);
        }
        return;
    }
    SelectObjectVertices(object, mode, redraw);
}

void SetObjectSelection(ObjectRecord* object, uint8_t mode, bool redraw) {
    if (!object) return;
    bool current = IsObjectSelected(object);
    // One selected vertex makes the whole object count as selected, so toggling a partly selected
    // object deselects all of it.
    bool target = TargetState(mode, current);
    // A single unselectable vertex keeps the whole object from being selected; deselecting is not
    // held back.
    if (target && HasUnselectableVertex(object)) return;
    // Nothing is written or drawn when the state already matches, so selecting a partly selected
    // object leaves its other vertices as they are.
    if (target == current) return;
    SetVerticesSelected(object, target ? 1 : 0);
    if (redraw) gModelUpcalls.DrawSelectionBox(object);
}

void SetObjectVertexFlags(ObjectRecord* object, uint8_t mode, bool redraw) {
    if (!object) return;
    switch (mode) {
        case SELECT_MAKE_SELECTABLE: SetVerticesSelectable(object, 1); break;
        case SELECT_MAKE_UNSELECTABLE:
            // Only a selected object can be made unselectable. The test has to come before the
            // flags are cleared, and the box is drawn once the object is deselected.
            if (!IsObjectSelected(object)) break;
            SetVerticesSelected(object, 0);
            SetVerticesSelectable(object, 0);
            if (redraw) gModelUpcalls.DrawSelectionBox(object);
            break;
        case SELECT_LOCK:
        case SELECT_UNLOCK:
            // Locking and unlocking act on the current selection; an object that is not selected
            // keeps its lock state.
            if (IsObjectSelected(object)) SetVerticesLocked(object, mode == SELECT_LOCK ? 1 : 0);
            break;
        default: break;
    }
}

void SelectObjectVertices(ObjectRecord* object, uint8_t mode, bool redraw) {
    if (!object) return;
    bool opening = redraw && IsOpeningKind(object->kind);
    // The state is taken before the loop so that the outline is drawn only if the object as a
    // whole changes between selected and not selected.
    bool before = opening && IsObjectSelected(object);
    bool handles = redraw && object->kind != OBJ_DIMENSION_TEXT;
    for (VertexRecord* v = object->firstVertex; v; v = v->next) SelectVertex(v, mode, handles);
    // An XOR outline drawn twice cancels itself, so it must be drawn once for each change of state
    // and not for each vertex.
    if (opening && IsObjectSelected(object) != before) gModelUpcalls.DrawOutlineXor(object);
    for (ObjectRecord* c = object->firstChild; c; c = c->next) {
        // Children get the caller's redraw flag, not the handles value, and so decide by their own
        // kind whether handles are drawn.
        SelectObjectVertices(c, mode, redraw);
    }
}

void SelectVertex(VertexRecord* vertex, uint8_t mode, bool redraw) {
    if (!vertex) return;
    if (mode >= SELECT_MAKE_SELECTABLE) {
        SetVertexFlags(vertex, mode, redraw);
        return;
    }
    bool target = TargetState(mode, vertex->selected != 0);
    // An unselectable vertex cannot become selected, but one that is selected can still be
    // deselected.
    if (target && !vertex->selectable) return;
    // Leaving here when nothing changes also avoids drawing the handle again.
    if ((vertex->selected != 0) == target) return;
    vertex->selected = target ? 1 : 0;
    RedrawHandle(vertex, redraw);
}

void SetVertexFlags(VertexRecord* vertex, uint8_t mode, bool redraw) {
    if (!vertex) return;
    switch (mode) {
        case SELECT_MAKE_SELECTABLE: vertex->selectable = 1; break;
        case SELECT_MAKE_UNSELECTABLE:
            // As for whole objects, only a selected vertex can be made unselectable; it loses its
            // selection first, so a vertex handled here does not end up both selected and
            // unselectable.
            if (!vertex->selected) break;
            vertex->selected = 0;
            vertex->selectable = 0;
            RedrawHandle(vertex, redraw);
            break;
        case SELECT_LOCK:
        case SELECT_UNLOCK:
            if (!vertex->selected) break;
            // The handle is drawn once with the old lock state and once with the new, so the
            // assignment must stay between the two calls.
            RedrawHandle(vertex, redraw);
            vertex->locked = mode == SELECT_LOCK ? 1 : 0;
            RedrawHandle(vertex, redraw);
            break;
        default: break;
    }
}

void SelectOnLayer(LayerRecord* layer, uint8_t mode, bool redraw) {
    // Objects on a hidden or non-working layer keep their selection and flags, whatever the mode.
    if (!layer || !layer->visible || !layer->working) return;
    for (ObjectRecord* o = layer->firstObject; o;) {
        // The successor is read before the call, so the walk does not depend on o afterwards.
        ObjectRecord* next = o->next;
        SelectDesignObject(o, mode, redraw);
        o = next;
    }
}

void SelectOnLayers(LayerRecord* firstLayer, uint8_t mode, bool redraw) {
    for (LayerRecord* l = firstLayer; l; l = l->next) SelectOnLayer(l, mode, redraw);
}

namespace {

// When this is false, a click on a vertex or segment acts on the root parent as a whole object
// would, so a group member brings its group along.
bool SelectsVertexAlone(const ObjectRecord* object) {
    return UsesVertexSelection(gModelUpcalls.CurrentTool(), object) && !IsGroupMember(object) &&
           object->kind != OBJ_TEXT && object->kind != OBJ_DIMENSION_TEXT &&
           object->kind != OBJ_PICTURE;
}

}  // namespace

void SelectObjectVertex(VertexRecord* vertex, ObjectRecord* object, uint8_t mode, bool redraw) {
    if (!object) return;
    if (SelectsVertexAlone(object)) {
        SelectVertex(vertex, mode, redraw);
        return;
    }
    // The vertex itself plays no part on this route; the mode goes to the outermost parent.
    SelectDesignObject(GetRootParent(object), mode, redraw);
}

void SelectSegment(VertexRecord* a, VertexRecord* b, ObjectRecord* object, uint8_t mode,
                   bool redraw) {
    if (!object) return;
    if (!SelectsVertexAlone(object)) {
        SelectDesignObject(GetRootParent(object), mode, redraw);
        return;
    }
    bool opening = redraw && IsOpeningKind(object->kind);
    bool before = opening && IsObjectSelected(object);
    // Each end is handled by itself: toggling a segment with one selected end swaps the two. The
    // object then still has a selected vertex, so an opening's outline is not drawn again.
    SelectVertex(a, mode, redraw);
    SelectVertex(b, mode, redraw);
    if (opening && IsObjectSelected(object) != before) gModelUpcalls.DrawOutlineXor(object);
}

// ---- Text properties -------------------------------------------------------

namespace {

// Nearest whole number, halves away from zero, saturated to 16 bits.
int16_t RoundHalfAway(float v) {
    if (std::isnan(v)) return 0;
    // RoundToI16 adds its half before truncating toward zero, so a negative value is rounded by
    // its magnitude: -2.7 goes in as 2.7 and comes out as -3. The lower limit is therefore -32767.
    return v >= 0.0f ? RoundToI16(v) : int16_t(-RoundToI16(-v));
}

// The first object supplies the value; later ones can only clear the common flag, and the value
// stays that of the first. Pens of 1, 1 and 2 leave value 1 with common 0.
template <typename T>
void Merge(bool first, uint8_t& common, T& value, const T& objectValue) {
    if (first) {
        value = objectValue;
        common = 1;
    } else if (common && !(value == objectValue)) {
        common = 0;
    }
}

int16_t EndMarkOf(uint32_t attributes) {
    // The lowest set bit wins: attributes 0x24 has bits 2 and 5 set and gives DIM_STYLE_FIRST + 2.
    // Bit 6 counts only when bits 0 to 5 are clear, and no bit at all gives DIM_STYLE_FIRST.
    for (int n = 0; n <= 5; ++n) {
        if (attributes & (1u << n)) return int16_t(DIM_STYLE_FIRST + n);
    }
    return (attributes & (1u << 6)) ? int16_t(DIM_STYLE_LAST) : int16_t(DIM_STYLE_FIRST);
}

int16_t ToggleOf(uint32_t attributes) {
    // The bits are tested in rising order, so 0x600, with bits 9 and 10 set, gives 5054.
    if (attributes & (1u << 9)) return 5054;
    if (attributes & (1u << 10)) return 5055;
    if (attributes & (1u << 11)) return 5056;
    return int16_t(DIM_TOGGLE_NONE);
}

int16_t AlignmentOf(HWND edit) {
    // The low two style bits hold the alignment; ES_LEFT is 0, so left is what remains after the
    // two tests.
    LONG style = GetWindowLongA(edit, GWL_STYLE);
    if ((style & 3) == ES_CENTER) return TEXT_ALIGN_CENTER;
    if ((style & 3) == ES_RIGHT) return TEXT_ALIGN_RIGHT;
    return TEXT_ALIGN_LEFT;
}

}  // namespace

void MergeTextProperties(const DesignSettings*, TextProperties* block, const ObjectRecord* object) {
    if (!block || !object) return;
    if (object->kind == OBJ_WALL) object = GetFirstPart(object);  // its solid
    if (!object) return;
    const bool first = block->first != 0;
    Merge(first, block->fillCommon, block->fill, FillStyle(object));
    Merge(first, block->color1Common, block->color1, object->color1);
    int16_t pen = first ? RoundHalfAway(PenWidth(object)) : RoundToI16(PenWidth(object));
    // Widths are compared after rounding, so 0.9 and 1.2 both count as 1 and stay common.
    Merge(first, block->penCommon, block->pen, pen);
    Merge(first, block->color3Common, block->color3, object->color3);
    int16_t lineStyle = int16_t(object->lineStyle);
    Merge(first, block->lineStyleCommon, block->lineStyle, lineStyle);
    if (const DimensionLink* link = GetDimensionLink(object)) {
        uint32_t a = link->attributes;
        Merge(first, block->endMarkCommon, block->endMark, EndMarkOf(a));
        // This kind contributes its end mark only; the options and the toggle stay as the other
        // objects left them.
        if (object->kind != OBJ_DIMENSION_LAST) {
            Merge(first, block->option1Common, block->option1, int16_t((a >> 7) & 1));
            Merge(first, block->option2Common, block->option2, int16_t((a >> 8) & 1));
            Merge(first, block->toggleCommon, block->toggle, ToggleOf(a));
        }
    }
    // Alignment is read from the edit window's style, so objects without such a window have no say
    // in it.
    if (HWND edit = GetTextEditWindow(object)) {
        Merge(first, block->alignCommon, block->align, AlignmentOf(edit));
    }
    // The early returns above leave this flag set, so a wall without a first part does not use up
    // the first object's turn.
    block->first = 0;
}

// Nothing is left to do here, as MergeTextProperties keeps the block up to date after each object.
void FinishTextProperties() {}
