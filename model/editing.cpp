// Editing operations: Clear, wall segments, deep copies, floor height
// adjustments, nudging, grouping, centring on the lot and text windows.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/bounds.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/operations.h"
#include "model/selection.h"
#include "model/settings.h"
#include "model/units.h"
#include "model/text_windows.h"
#include "model/upcalls.h"
#include "model/program.h"
#include "shared/rounding.h"

// Edits the object tree of a design: clears objects or single wall segments, makes deep copies,
// keeps objects under a floor's height, nudges vertices, builds groups and centres the design on
// its lot. Objects hang in doubly linked chains, under a layer at top level and under a parent
// below it. Openings point at vertices of their wall, so a wall that loses vertices goes through
// ReanchorWallOpenings before gModelUpcalls rebuilds it. A copy is linked before its kind data is
// made, because opening data is mapped through the new parent. gCurrentGroup carries the group
// being filled from one AddToCurrentGroup call to the next.
ObjectRecord* gCurrentGroup = nullptr;

namespace {

// Keeps gFurnitureEditObject from naming an object that ClearObject is about to dispose of.
void ForgetFurnitureObject(ObjectRecord* object) {
    if (gFurnitureEditObject == object) gFurnitureEditObject = nullptr;
}

// Drops the references that the wall's openings hold to a vertex about to go.
void ForgetHostVertex(ObjectRecord* wall, const VertexRecord* v) {
    // A null hostA later makes ReanchorWallOpenings dispose of the opening; a null hostB is
    // harmless there, as it is derived again from hostA.
    for (ObjectRecord* c = wall->firstChild; c; c = c->next) {
        if (OpeningInfo* info = GetOpeningInfo(c)) {
            if (info->hostA == v) info->hostA = nullptr;
            if (info->hostB == v) info->hostB = nullptr;
        }
    }
}

// Unlinks and frees one vertex of an object.
void RemoveVertex(ObjectRecord* object, VertexRecord* v) {
    // The openings let go of the vertex before it is freed, otherwise hostA or hostB would keep
    // pointing at freed memory.
    ForgetHostVertex(object, v);
    UnlinkVertex(v, object);
    FreeVertex(v);
}

// Frees the vertices after `keep` (or, with `before`, those before it).
void RemoveVerticesAfter(ObjectRecord* object, VertexRecord* keep) {
    while (keep->next) RemoveVertex(object, keep->next);
}
// The neighbour is read afresh on each turn, because RemoveVertex has just unlinked and freed the
// previous one. `keep` itself stays and ends up as the first vertex.
void RemoveVerticesBefore(ObjectRecord* object, VertexRecord* keep) {
    while (keep->previous) RemoveVertex(object, keep->previous);
}

// Opens a closed wall at the segment A -> B: B becomes the first vertex and A
// the last.
void OpenLoopAt(ObjectRecord* wall, VertexRecord* b) {
    // Rotates the chain instead of removing anything: the old last vertex is joined to the old
    // first one, and the chain is cut between A and B. With vertices v0 v1 v2 v3 and B = v2, the
    // result is v2 v3 v0 v1, open between v1 and v2.
    VertexRecord* oldFirst = wall->firstVertex;
    // The segment that ends at the first vertex is the closing one, which needs no relinking;
    // ClearWallSegment handles it by resetting `closed` itself.
    if (b == oldFirst) return;
    // The last vertex must be fetched while the chain is still whole, before the links around A
    // and B are cut.
    VertexRecord* last = GetLastVertex(wall);
    VertexRecord* a = b->previous;
    a->next = nullptr;
    b->previous = nullptr;
    last->next = oldFirst;
    oldFirst->previous = last;
    wall->firstVertex = b;
    wall->lastVertex = a;
    wall->closed = 0;
}

// The order matters: openings without a valid host segment are disposed of first, so that the
// rebuild, the opening check and the 3D update work on the ones that remain.
void FinishChangedWall(ObjectRecord* wall) {
    ReanchorWallOpenings(wall);
    gModelUpcalls.RebuildWall(wall);
    gModelUpcalls.CheckWallOpenings(wall);
    gModelUpcalls.UpdateObject3D(wall);
}

// Splits an open wall between A and B into two walls.
void SplitWall(ObjectRecord* wall, VertexRecord* a, VertexRecord* b) {
    // The position of B is taken before any vertex goes, since B itself is freed from the original
    // and can be found in the copy only by its index.
    const int32_t bIndex = GetVertexIndex(wall, b);
    const float none[2] = {0.0f, 0.0f};
    // The copy is made while the wall still has all its vertices, then both are trimmed from
    // opposite ends. For v0 to v4 with A = v1 and B = v2, the original keeps v0 v1 and the copy
    // keeps v2 v3 v4. Both start with the full set of openings, and FinishChangedWall drops from
    // each wall those whose segment it no longer has.
    ObjectRecord* copy = CopyObject(wall, nullptr, nullptr, none, true);
    RemoveVerticesAfter(wall, a);
    FinishChangedWall(wall);
    if (!copy) return;
    SetVerticesSelected(copy, 0);
    if (VertexRecord* bCopy = GetVertexAt(copy, uint32_t(bIndex))) {
        RemoveVerticesBefore(copy, bCopy);
    }
    FinishChangedWall(copy);
}

void ClearWallSegment(ObjectRecord* wall) {
    VertexRecord *a = nullptr, *b = nullptr;
    if (!FindSelectedWallSegment(wall, &a, &b)) {
        // ClearObject has already freed the faces of the wall, so the 3D object is updated even
        // though the wall itself stays as it was.
        gModelUpcalls.UpdateObject3D(wall);
        return;
    }
    VertexRecord* first = wall->firstVertex;
    VertexRecord* last = GetLastVertex(wall);
    // Neighbours in the chain bound an ordinary segment. A loop is only opened there; an open wall
    // loses its end vertex when the segment lies at an end, and becomes two walls when it lies in
    // the middle. An open wall of two vertices doesn't get here from ClearObject, which disposes
    // of a wall whose vertices are all selected.
    if (b == a->next) {
        if (wall->closed) {
            OpenLoopAt(wall, b);
        } else if (a == first) {
            RemoveVertex(wall, a);
        } else if (b == last) {
            RemoveVertex(wall, b);
        } else {
            // SplitWall finishes both halves itself, hence the return past the FinishChangedWall
            // below.
            SplitWall(wall, a, b);
            return;
        }
    } else if (wall->closed && a == first && b == last) {
        // The closing segment of a loop has no link in the chain; it exists only through `closed`,
        // so resetting that removes it and keeps all vertices.
        wall->closed = 0;
    } else {
        return;
    }
    FinishChangedWall(wall);
}

int16_t EditAlignment(HWND edit) {
    // The two low style bits hold the alignment of an edit control; anything but centre or right
    // counts as left.
    LONG style = GetWindowLongA(edit, GWL_STYLE);
    if ((style & 3) == ES_CENTER) return TEXT_ALIGN_CENTER;
    if ((style & 3) == ES_RIGHT) return TEXT_ALIGN_RIGHT;
    return TEXT_ALIGN_LEFT;
}

// Ends editing in progress without the pass that deletes empty texts, which
// could free the object being copied.
void EndEditingQuietly() {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !doc->textEditWindow) return;
    SendMessageA(doc->textEditWindow, WM_ACTIVATE, WA_INACTIVE, 0);
    if (gPlanWindow) SendMessageA(gPlanWindow, WM_ACTIVATE, WA_ACTIVE, 0);
    doc->textEditWindow = nullptr;
}

// Makes a second edit window with the text, alignment and font of the source's. It is placed at
// the source's bounds, without the offset of the copy. Returns null when the source has no window
// or the new one can't be created, and the copy then has no kind data.
void* CopyTextWindow(const ObjectRecord* source) {
    HWND old = GetTextEditWindow(source);
    if (!old) return nullptr;
    const float* b = source->planBounds;
    // planBounds is ordered top, left, bottom, right, so the horizontal values sit at the odd
    // indices.
    int left = RoundToI16(b[1]), top = RoundToI16(b[0]);
    int right = RoundToI16(b[3]), bottom = RoundToI16(b[2]);
    int16_t align = EditAlignment(old);
    // The alignment bits are cleared before the new ones are put in, because the values would
    // otherwise combine: centre (1) and right (2) together give 3, which is neither.
    DWORD style = (DWORD(GetWindowLongA(old, GWL_STYLE)) & ~DWORD(3)) | WS_CHILD |
                  (align == TEXT_ALIGN_CENTER  ? ES_CENTER
                   : align == TEXT_ALIGN_RIGHT ? ES_RIGHT
                                               : ES_LEFT);
    HWND edit = CreateTextEdit(style, left, top, right - left, bottom - top, gPlanWindow);
    if (!edit) return nullptr;
    int length = GetWindowTextLengthA(old);
    // One byte more than the length leaves room for the terminator, and an empty text still gives
    // a valid buffer of one zero byte.
    std::vector<char> text(size_t(length > 0 ? length : 0) + 1, '\0');
    GetWindowTextA(old, text.data(), int(text.size()));
    SetWindowTextA(edit, text.data());
    EndEditingQuietly();
    // The copy gets a font of its own, made from the source's description.
    if (auto font = reinterpret_cast<HFONT>(SendMessageA(old, WM_GETFONT, 0, 0))) {
        LOGFONTA lf;
        if (GetObjectA(font, sizeof lf, &lf) == sizeof lf) {
            if (HFONT made = CreateFontIndirectA(&lf)) {
                // An edit control doesn't own the font it is given, so sharing one handle would
                // tie both windows to whichever side deletes it first.
                SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(made), FALSE);
            }
        }
    }
    EnableWindow(edit, FALSE);
    BringWindowToTop(edit);
    // Drawing stays off until UpdateTextWindowsRedraw switches it according to the visibility of
    // the layer.
    SendMessageA(edit, WM_SETREDRAW, FALSE, 0);
    return edit;
}

// Finds the vertex of the new wall that stands at the same place in the chain as `v` does in the
// old one: the third vertex of the source maps to the third of the copy. Without a source wall the
// pointer is kept as it is; without a target wall, or when `v` is not in the source's chain, the
// result is null.
VertexRecord* MapHostVertex(const VertexRecord* v, const ObjectRecord* from,
                            const ObjectRecord* to) {
    if (!from) return const_cast<VertexRecord*>(v);
    if (!to) return nullptr;
    int32_t index = GetVertexIndex(from, v);
    return index < 0 ? nullptr : GetVertexAt(to, uint32_t(index));
}

void* CopyOpeningInfo(const ObjectRecord* source, const ObjectRecord* copy) {
    const OpeningInfo* s = GetOpeningInfo(source);
    auto* d = static_cast<OpeningInfo*>(std::calloc(1, sizeof(OpeningInfo)));
    // A source without opening data yields a zeroed record, and a failed allocation yields null.
    if (!s || !d) return d;
    d->kind = s->kind;
    d->style = s->style;
    // The parent of the copy must be set by now, and its vertices must exist. CopyObject ensures
    // both by making a wall's vertices before its children and by calling LinkCopy before
    // CopyObjectData.
    d->hostA = MapHostVertex(s->hostA, source->parent, copy->parent);
    d->hostB = MapHostVertex(s->hostB, source->parent, copy->parent);
    d->centerFromA = s->centerFromA;
    d->centerToB = s->centerToB;
    d->width = s->width;
    d->height = s->height;
    d->elevation = s->elevation;
    d->hingeAtFirst = s->hingeAtFirst;
    d->swingAngle = s->swingAngle;
    d->swingSide = s->swingSide;
    d->count1 = s->count1;
    d->count2 = s->count2;
    d->trimWidth = s->trimWidth;
    return d;
}

// The first case that applies wins: directly behind a given sibling, else at the head of the
// parent's children, else at the tail of the layer when `append` is set. If none applies the copy
// stays unlinked.
void LinkCopy(ObjectRecord* copy, ObjectRecord* parent, ObjectRecord* previousSibling, bool append,
              LayerRecord* layer) {
    if (previousSibling) {
        copy->parent = previousSibling->parent;
        copy->previous = previousSibling;
        copy->next = previousSibling->next;
        if (previousSibling->next) previousSibling->next->previous = copy;
        previousSibling->next = copy;
        // Only top-level objects belong to the layer's own chain. When the sibling was its tail,
        // lastObject must move on to the copy, or the next AddObjectToLayer would append behind
        // the wrong object.
        LayerRecord* l = previousSibling->parent ? nullptr : previousSibling->layer;
        if (l && l->lastObject == previousSibling) l->lastObject = copy;
        // This path links by hand instead of through AddObjectToLayer, so it has to change the
        // serials itself.
        ObjectChainChanged();
        if (copy->kind == OBJ_TOPOGRAPHY) TopographyChanged();
    } else if (parent) {
        copy->parent = parent;
        copy->next = parent->firstChild;
        if (parent->firstChild) parent->firstChild->previous = copy;
        parent->firstChild = copy;
    } else if (append) {
        AddObjectToLayer(copy, layer);
    }
}

// Takes over the fields that NewObject was not given. Vertices, links, children and kind data are
// left to the other steps of CopyObject.
void CopyFields(const ObjectRecord* s, ObjectRecord* d) {
    d->wallFlags = s->wallFlags;
    std::memcpy(d->reserved, s->reserved, sizeof d->reserved);
    d->texture2Color = s->texture2Color;
    d->texture3Color = s->texture3Color;
    d->rowCount = s->rowCount;
    d->caps = s->caps;
    d->facing = s->facing;
    d->textureId = s->textureId;
    std::memcpy(d->textureFrame, s->textureFrame, sizeof d->textureFrame);
    d->texturePlane = s->texturePlane;
    d->age = s->age;
    d->style = s->style;
    d->texture2Id = s->texture2Id;
    d->texture3Id = s->texture3Id;
    std::memcpy(d->params, s->params, sizeof d->params);
    std::memcpy(d->paramFlags, s->paramFlags, sizeof d->paramFlags);
    d->plantInfo = CopyPlantInfo(s->plantInfo);
}

// The layer whose floor an object stands on.
LayerRecord* FloorOf(ObjectRecord* object, LayerRecord* fallback) {
    // Group members have no layer of their own, so the layer of their outermost parent is tried
    // before the fallback and the working layer.
    if (object->layer) return object->layer;
    if (ObjectRecord* root = GetRootParent(object); root && root->layer) return root->layer;
    if (fallback) return fallback;
    return gCurrentDocument ? gCurrentDocument->workingLayer : nullptr;
}

void ClampOpening(ObjectRecord* object, float limit) {
    OpeningInfo* info = GetOpeningInfo(object);
    if (!info || (object->kind != OBJ_DOOR && object->kind != OBJ_WINDOW)) return;
    // Lowers the opening first and shortens it only if that isn't enough. With a limit of 90, a
    // height of 80 at elevation 20 moves down to elevation 10; a height of 100 goes to elevation 0
    // and is cut to 90.
    if (info->elevation + info->height > limit) {
        info->elevation = limit - info->height;
        if (info->elevation < 0.0f) info->elevation = 0.0f;
        if (info->elevation + info->height > limit) info->height = limit - info->elevation;
    }
}

void ClampObject(ObjectRecord* object, LayerRecord* floor) {
    const DesignSettings* s = CurrentSettings();
    LayerRecord* l = FloorOf(object, floor);
    float base = l ? InchesToPoints(GetFloorElevation(l), s) : 0.0f;
    float h = l ? InchesToPoints(l->floorHeight, s) : 0.0f;
    // Doors and windows must end at least 6 points below the top of the floor. Their elevation is
    // measured from their own floor, so `base` plays no part here, unlike in the vertex limit
    // below.
    ClampOpening(object, h - 6.0f);
    // The elevation axis points down: the floor's top lies at -(base + h).
    const float top = -(base + h);
    // Smaller values are higher up. With a base of 100 and a height of 90 the limit is -190, so a
    // vertex at -200 is brought down to -190 and one at -150 stays.
    for (VertexRecord* v = object->firstVertex; v; v = v->next) {
        if (v->position[1] < top) v->position[1] = top;
    }
    for (ObjectRecord* c = object->firstChild; c; c = c->next) ClampObject(c, floor);
}

// Moves an object and its descendants along the elevation axis, which points down: a positive
// delta lowers them. The elevation field in an opening's data is not changed.
void ShiftObject(ObjectRecord* object, float delta) {
    for (VertexRecord* v = object->firstVertex; v; v = v->next) v->position[1] += delta;
    for (ObjectRecord* c = object->firstChild; c; c = c->next) ShiftObject(c, delta);
}

// Walks up from `of`, so the result is true when `object` is `of` itself or one of the parents
// above it.
bool IsSelfOrAncestor(const ObjectRecord* object, const ObjectRecord* of) {
    for (const ObjectRecord* p = of; p; p = p->parent) {
        if (p == object) return true;
    }
    return false;
}

void SetTextRedraw(ObjectRecord* object, BOOL redraw) {
    if (!object->layer) return;  // group members and their children are skipped
    if (HWND edit = GetTextEditWindow(object)) SendMessageA(edit, WM_SETREDRAW, redraw, 0);
    for (ObjectRecord* c = object->firstChild; c; c = c->next) SetTextRedraw(c, redraw);
}

}  // namespace

// ---- Clear -----------------------------------------------------------------

void ClearObject(ObjectRecord* object) {
    if (!object) return;
    // The faces go first in either case: the object is about to be disposed of, or its wall is
    // about to change shape.
    gModelUpcalls.FreeFacesOfRecord(object);
    ForgetFurnitureObject(object);
    if (object->kind != OBJ_WALL || AreAllVerticesSelected(object)) {
        DisposeObject(object);
        return;
    }
    ClearWallSegment(object);
}

bool SegmentHasOpening(const ObjectRecord* wall, const VertexRecord* first,
                       const VertexRecord* second) {
    if (!wall || !first || !second) return false;
    // The segment starts at the end whose successor is the other; the
    // closing segment of a loop starts at the last vertex. The two ends may
    // come in either order (chain order from the selection, start and end
    // from a hit on the segment).
    const VertexRecord* start = second;
    if (first->next == second)
        start = first;
    else if (second->next == first)
        start = second;
    else if (!first->next)
        start = first;
    // hostA is the start of an opening's segment, so comparing it alone is enough. In a loop v0 v1
    // v2 v3, the ends v0 and v3 give v3 as the start, in whichever order they are passed.
    for (const ObjectRecord* c = wall->firstChild; c; c = c->next) {
        if (c->kind != OBJ_DOOR && c->kind != OBJ_WINDOW) continue;
        const OpeningInfo* info = GetOpeningInfo(c);
        if (info && info->hostA == start) return true;
    }
    return false;
}

// Succeeds only with exactly two selected vertices and no door or window between them. They are
// returned in chain order, on which ClearWallSegment relies when it tests b == a->next. On failure
// the output pointers are left untouched, and either of them may be null.
bool FindSelectedWallSegment(ObjectRecord* wall, VertexRecord** first, VertexRecord** second) {
    if (!wall) return false;
    VertexRecord* found[2] = {nullptr, nullptr};
    int count = 0;
    for (VertexRecord* v = wall->firstVertex; v; v = v->next) {
        if (!v->selected) continue;
        if (count < 2) found[count] = v;
        // Counting goes on past two, so that a third selected vertex makes the test below fail
        // instead of being overlooked.
        ++count;
    }
    if (count != 2) return false;
    if (SegmentHasOpening(wall, found[0], found[1])) {
        MessageBoxA(nullptr, MSG_SEGMENT_HAS_OPENINGS, gAlertTitle,
                    MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
        return false;
    }
    if (first) *first = found[0];
    if (second) *second = found[1];
    return true;
}

void ReanchorWallOpenings(ObjectRecord* wall) {
    if (!wall || wall->kind != OBJ_WALL) return;
    VertexRecord* last = GetLastVertex(wall);
    for (ObjectRecord* c = wall->firstChild; c;) {
        // The successor is saved because DisposeObject may free the child.
        ObjectRecord* next = c->next;
        if (c->kind == OBJ_DOOR || c->kind == OBJ_WINDOW) {
            OpeningInfo* info = GetOpeningInfo(c);
            // An opening survives only if hostA is still in the chain and still starts a segment.
            // The last vertex does so only in a closed wall, so a door on the closing segment goes
            // once the wall is opened there.
            bool keep = info && GetVertexIndex(wall, info->hostA) >= 0 &&
                        (info->hostA != last || wall->closed);
            if (keep) {
                // hostB is always derived from hostA, wrapping to the first vertex on the closing
                // segment, so it is right again after vertices were removed or the chain was
                // rotated.
                info->hostB = info->hostA == last ? wall->firstVertex : info->hostA->next;
            } else {
                DisposeObject(c);
            }
        }
        c = next;
    }
}

// ---- Copies ----------------------------------------------------------------

ObjectRecord* CopyObject(const ObjectRecord* source, ObjectRecord* parent,
                         ObjectRecord* previousSibling, const float offset[2], bool append,
                         uint32_t code) {
    if (!source) return nullptr;
    const float dx = offset ? offset[0] : 0.0f, dy = offset ? offset[1] : 0.0f;
    const float* sb = source->planBounds;
    // The bounds hold vertical values at the even indices and horizontal ones at the odd, so dy
    // and dx alternate although `offset` gives x first.
    const float bounds[4] = {sb[0] + dy, sb[1] + dx, sb[2] + dy, sb[3] + dx};
    ObjectRecord* copy = NewObject(source->kind, source->closed, source->secondFlag, source->color1,
                                   source->color3, source->size, source->lineStyle, source->variant,
                                   bounds, nullptr, nullptr, nullptr, source->layer, nullptr);
    if (!copy) return nullptr;
    CopyFields(source, copy);
    const float shift[2] = {dx, dy};
    CopyVerticesWithOffset(source, copy, shift, code == OP_COPY_AND_SELECT ? 1 : 0);
    RecountVertices(copy);  // a vertex that could not be made is left out
    LinkCopy(copy, parent, previousSibling, append, source->layer);
    CopyObjectData(source, copy);
    RecomputeObjectBounds(copy);
    ObjectRecord* previous = nullptr;
    for (const ObjectRecord* c = source->firstChild; c; c = c->next) {
        // Children get the same offset as their parent, because their coordinates are not relative
        // to it. Passing the last copy made as the sibling keeps their order; the first one goes
        // to the still empty child chain.
        if (ObjectRecord* made = CopyObject(c, copy, previous, offset, false, code)) {
            previous = made;
        }
    }
    return copy;
}

void CopyObjectData(const ObjectRecord* source, ObjectRecord* copy) {
    if (!source || !copy || !source->kindData) return;
    if (IsOpeningKind(source->kind)) {
        copy->kindData = CopyOpeningInfo(source, copy);
    } else if (source->kind == OBJ_TEXT) {
        copy->kindData = CopyTextWindow(source);
    } else if (source->kind == OBJ_PICTURE) {
        auto* record = static_cast<PictureRecord*>(std::malloc(sizeof(PictureRecord)));
        if (record) {
            std::memcpy(record, source->kindData, sizeof(PictureRecord));
            record->metafile = nullptr;  // no metafile is ever held
        }
        copy->kindData = record;
    }
    // Other kinds get no kind data: the builders make the parts again, and a
    // dimension's link is not copied.
}

// ---- Floor heights ---------------------------------------------------------

void ClampFloorObjectsToHeight(LayerRecord* layer) {
    // Only the top-level objects are walked here; ClampObject descends into the children itself.
    if (!layer) return;
    for (ObjectRecord* o = layer->firstObject; o; o = o->next) ClampObject(o, layer);
}

void ShiftFloorObjects(LayerRecord* layer, float delta) {
    if (!layer) return;
    for (ObjectRecord* o = layer->firstObject; o; o = o->next) ShiftObject(o, delta);
}

// ---- Openings of the walls -------------------------------------------------

void CheckFloorWallOpenings(LayerRecord* floor) {
    if (!floor || !floor->visible) return;
    // Top-level objects of any kind are passed on, not just walls; objects on a hidden floor are
    // left out altogether.
    for (ObjectRecord* o = floor->firstObject; o; o = o->next) gModelUpcalls.CheckWallOpenings(o);
}

void CheckAllWallOpenings(LayerRecord* firstLayer) {
    for (LayerRecord* layer = firstLayer; layer; layer = layer->next) {
        CheckFloorWallOpenings(layer);
    }
}

// ---- Nudging ---------------------------------------------------------------

bool NudgeSelectedVertices(ObjectRecord* object, float distance, int direction) {
    if (!object) return false;
    // The orientation decides which coordinate looks vertical or horizontal on screen. Directions
    // 0 and 2 are up and down, 1 and 3 left and right, and the first of each pair subtracts. A
    // step of 5 in direction 0 takes a depth of 100 to 95 in the plan, while in the other views it
    // takes 5 off the elevation, which also means up.
    const uint16_t orientation = GetViewOrientation(CurrentSettings());
    int axis;
    float sign = (direction == 0 || direction == 1) ? -1.0f : 1.0f;
    if (direction == 0 || direction == 2) {
        axis = orientation == 2 ? 2 : 1;  // depth in the plan, else elevation
    } else {
        axis = orientation == 3 ? 2 : 0;  // depth in the side view, else x
    }
    bool moved = false;
    for (VertexRecord* v = object->firstVertex; v; v = v->next) {
        if (!v->selected) continue;
        const float was = v->position[axis];
        v->position[axis] += sign * distance;
        // The values are compared because a zero or very small distance can leave a float as it
        // was. The result is true when at least one vertex really moved.
        moved |= v->position[axis] != was;
    }
    object->changed = 1;
    gModelUpcalls.UpdateObject3D(object);
    return moved;
}

// ---- Groups ----------------------------------------------------------------

ObjectRecord* GetRootParent(ObjectRecord* object) {
    if (!object) return nullptr;
    while (object->parent) object = object->parent;
    return object;
}

// True for a child that is not an opening, and also for an object that has children of its own,
// such as the group itself. Walls and decks are excepted from the second test, since children
// alone don't make them groups.
bool IsGroupMember(const ObjectRecord* object) {
    if (!object) return false;
    if (object->parent && !IsOpeningKind(object->kind)) return true;
    return object->firstChild && object->kind != OBJ_WALL && object->kind != OBJ_DECK;
}

void AddToCurrentGroup(ObjectRecord* object) {
    // Joining a group to itself or to its own descendant would make a cycle, and the walks up
    // through `parent` would not end.
    if (!object) return;
    // Never the group itself or one of the groups that hold it.
    if (gCurrentGroup && IsSelfOrAncestor(object, gCurrentGroup)) return;
    if (!gCurrentGroup) {
        const float zero[4] = {0, 0, 0, 0};
        // The group is made when the first object arrives, on that object's layer, which is read
        // before the object is unlinked. If it can't be made, the object stays where it was.
        gCurrentGroup = NewObject(OBJ_GROUP, 0, 0, RGB16_UNSET, RGB16_BLACK, 0.0f, 6, 0, zero,
                                  nullptr, nullptr, nullptr, object->layer, nullptr);
        if (!gCurrentGroup) return;
        AddObjectToLayer(gCurrentGroup, object->layer);
    }
    UnlinkObject(object);
    object->parent = gCurrentGroup;
    object->next = nullptr;
    // Children have no stored tail as layers do, so the end is found by walking. Appending there
    // keeps the members in the order in which they were added.
    ObjectRecord* tail = gCurrentGroup->firstChild;
    while (tail && tail->next) tail = tail->next;
    object->previous = tail;
    if (tail) {
        tail->next = object;
    } else {
        gCurrentGroup->firstChild = object;
    }
}

bool GroupSelectedObjects(LayerRecord* firstLayer) {
    gGroupOverflow = 0;
    gSelectionCount = 0;
    // Runs before anything is changed, so an overflow ends the operation with the objects still in
    // place.
    DoObjectCommandOnLayers(firstLayer, true, OP_GROUP_CHECK, 0);
    if (gGroupOverflow) {
        MessageBeep(0);
        return false;
    }
    // With no current group, the first object added starts a new one instead of joining the group
    // made by an earlier call.
    gCurrentGroup = nullptr;
    gSelectionCount = 0;
    DoSelectedObjectCommandOnLayers(firstLayer, OP_SELECTION_COUNT, 0);
    if (gSelectionCount < 2) return false;
    DoSelectedObjectCommandOnLayers(firstLayer, OP_GROUP, 0);
    return gCurrentGroup != nullptr;
}

// ---- Lot and text windows --------------------------------------------------

void CenterOnLot(bool selectedOnly, float rect[4]) {
    // Moves the objects so that the middle of their bounds lies on the middle of the lot, and
    // reports the resulting plan bounds in `rect` if one is given. Without a design, settings or
    // plan window nothing moves and `rect` is zeroed.
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !doc->settings || !gPlanWindow) {
        if (rect) std::memset(rect, 0, 4 * sizeof(float));
        return;
    }
    float box[6];
    Seed3DBounds(box);
    GetLayers3DBounds(doc->firstLayer, selectedOnly, box, true);
    float lot[4];
    GetLotRect(doc->settings, lot);
    const int top = RoundToI16(lot[0]), left = RoundToI16(lot[1]);
    const int bottom = RoundToI16(lot[2]), right = RoundToI16(lot[3]);
    const int midX = (right - left) / 2 + left, midZ = (bottom - top) / 2 + top;
    TransformParams move = {};
    // In `box`, x lies at indices 1 and 4 and depth at 2 and 5. For a lot from 0 to 600 and
    // objects from 100 to 200 in x, the move is 300 - 150 = 150. offset[1] stays zero, so heights
    // don't change.
    move.offset[0] = float(midX) - (box[1] + (box[4] - box[1]) / 2.0f);
    move.offset[2] = float(midZ) - (box[2] + (box[5] - box[2]) / 2.0f);
    DoObjectCommandOnLayers(doc->firstLayer, selectedOnly, OP_MOVE, ToOpParam(&move));
    if (!rect) return;
    // Measured after the move, so the caller gets the new position.
    SeedPlanBounds(rect);
    GetLayersPlanBounds(doc->firstLayer, selectedOnly, rect, true, false);
}

void UpdateTextWindowsRedraw() {
    if (!gCurrentDocument) return;
    for (LayerRecord* l = gCurrentDocument->firstLayer; l; l = l->next) {
        for (ObjectRecord* o = l->firstObject; o; o = o->next) {
            // Text windows draw on their own, so hiding a layer must also switch off the drawing
            // of its texts.
            SetTextRedraw(o, o->layer && o->layer->visible ? TRUE : FALSE);
        }
    }
}
