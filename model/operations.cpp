// The object operations dispatcher: the walkers over layers and the
// per-object switch with its kind filters. An operation that changed what
// the design file holds of an object marks the design modified; one that
// reached no object, or left it as it was, does not.
#include "model/document.h"
#include "model/operations.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "model/bounds.h"
#include "model/objects.h"
#include "model/selection.h"
#include "model/settings.h"
#include "model/transforms.h"
#include "model/units.h"
#include "model/upcalls.h"
#include "model/program.h"
#include "shared/rounding.h"

// Carries one operation code to objects along two paths. DoObjectCommand and its layer walkers run
// ApplyToObject on an object, then recompute its bounds if asked, then recurse into its children.
// DoSelectedObjectCommand and its walkers act on the selected objects at the top of visible layers
// and do not descend. The parameter's meaning depends on the code: a pointer to settings, a font
// or a transform, or a plain number. gSelectionCount serves both paths, counting groups inside one
// top object during a group check and selected objects for a selection count; that second use
// never resets it, so its caller starts it at zero.
uint32_t gSelectionCount = 0;
// Latches at 1 once an object holds too many groups, which also stops further counting. Nothing
// here clears it, so it must be 0 before a new group check starts.
uint8_t gGroupOverflow = 0;

namespace {

// Inclusive limit per top-level object, which counts itself if it is a group: the 25th group
// passes, the 26th raises gGroupOverflow.
constexpr uint32_t kMaxGroupsPerObject = 25;

// The cast checks nothing, so the operation code and the type asked for must agree; a parameter of
// 0 becomes a null pointer.
template <typename T>
T* ParamAs(OpParam p) {
    return reinterpret_cast<T*>(p);
}

// Settings passed by the caller win; a zero parameter falls back to the current ones. The nudges
// rely on this, while the secondary colour does nothing without settings.
DesignSettings* SettingsParam(OpParam p) {
    if (auto* s = ParamAs<DesignSettings>(p)) return s;
    return CurrentSettings();
}

bool IsHostedKind(int kind) {
    return IsOpeningKind(kind);
}

// Decided by the edit window and not by the kind, so a text whose window does not exist counts as
// not editable.
bool IsEditableText(const ObjectRecord* o) {
    return GetTextEditWindow(o) != nullptr;
}

// Removes a selected door, window or deck steps object from its host; true
// when it was removed.
bool RemoveHostedObject(ObjectRecord* object, bool clear) {
    if (!IsHostedKind(object->kind)) return false;
    if (!IsObjectSelected(object) || HasLockedVertex(object)) return false;
    // Read before the removal, because the object's record may no longer exist afterwards.
    ObjectRecord* host = object->parent;
    if (clear) {
        ClearObject(object);
    } else {
        DisposeObject(object);
    }
    if (host) {
        // The host is rebuilt and redrawn after the removal, so that it no longer reckons with the
        // object that left.
        if (host->kind == OBJ_DECK) gModelUpcalls.RebuildDeck(host);
        gModelUpcalls.UpdateObject3D(host);
    }
    return true;
}

// The fields before the face name are compared as bytes. The name is compared as a string, so
// leftover characters behind its terminator do not make two equal fonts differ.
bool SameFont(const LOGFONTA& a, const LOGFONTA& b) {
    return std::memcmp(&a, &b, offsetof(LOGFONTA, lfFaceName)) == 0 &&
           std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

// Gives a dimension's label or a text its font; true when that changed it.
bool ApplyFont(ObjectRecord* object, const LOGFONTA* font) {
    if (!font) return false;
    DimensionLabelLink* label = nullptr;
    if (object->kind == OBJ_DIMENSION) {
        DimensionLink* link = GetDimensionLink(object);
        label = link ? GetDimensionLabelLink(link->label) : nullptr;
    } else if (object->kind == OBJ_DIMENSION_TEXT) {
        label = GetDimensionLabelLink(object);
    }
    // A dimension label keeps the LOGFONTA by value, so no font handle is made here. An object
    // without a label link falls through to its edit window.
    if (label) {
        const bool same = SameFont(label->font, *font);
        label->font = *font;
        return !same;
    }
    HWND edit = GetTextEditWindow(object);
    if (!edit) return false;
    HFONT made = CreateFontIndirectA(font);
    if (!made) return false;
    auto old = reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0));
    // If the window has no font set, or its description cannot be read in full, the fonts count as
    // different and the change is reported.
    LOGFONTA was{};
    const bool same =
        old && GetObjectA(old, sizeof was, &was) == sizeof was && SameFont(was, *font);
    // An edit control uses the handle it is given without copying it. The new font must therefore
    // outlive this call, and the old one may be deleted only after the control has let go of it.
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(made), TRUE);
    // The model owns the text's font: the replaced one goes.
    if (old && old != made) DeleteObject(old);
    gModelUpcalls.AutoSizeTextEdit(object);
    return !same;
}

// True when the object's own colour changed.
bool GiveSecondaryColor(ObjectRecord* object, const DesignSettings* s) {
    RGB16 c = Get(s, DS_SECOND_COLOR);
    // Only the object's own colour decides the result; the parts below are brought into line even
    // when it was already right.
    const bool changed = object->color3 != c;
    object->color3 = c;
    if (object->kind == OBJ_WALL) {
        if (ObjectRecord* solid = GetFirstPart(object)) solid->color3 = c;
        if (object->owner) object->owner->color3 = c;
    } else if (OpeningInfo* info = GetOpeningInfo(object)) {
        for (ObjectRecord* part = info->firstPart; part; part = part->next) part->color3 = c;
    }
    return changed;
}

// True when a vertex moved.
bool SnapObjectToGrid(ObjectRecord* object) {
    if (!gCurrentDocument) return false;
    bool moved = false;
    for (VertexRecord* v = object->firstVertex; v; v = v->next) {
        // The old position is kept to compare each coordinate exactly, so an object already on the
        // grid reports no move and does not mark the design modified.
        const float was[3] = {v->position[0], v->position[1], v->position[2]};
        SnapValuesToGrid(gCurrentDocument->settings, &v->position[0], &v->position[1],
                         &v->position[2]);
        for (int i = 0; i < 3; ++i) moved |= v->position[i] != was[i];
    }
    return moved;
}

// With grid snapping on, a step is one grid spacing along the direction of the nudge, converted to
// points. Otherwise it shrinks as the zoom grows: at zoom 2 it is 0.5 points, at zoom 0.5 it is 2.
float NudgeStep(uint32_t code, const DesignSettings* s) {
    if (Get(s, DS_SNAP_TO_GRID)) {
        bool vertical = code == OP_NUDGE_UP || code == OP_NUDGE_DOWN;
        float spacing = vertical ? GetSnapSpacingV(s) : GetSnapSpacingH(s);
        return UnitsToPoints(spacing, s, 0);
    }
    return 1.0f / GetPlanZoom(s);  // one device pixel
}

// The numbering NudgeSelectedVertices is called with; right is the default, so any code that is
// not a nudge would also give 3.
int NudgeDirection(uint32_t code) {
    switch (code) {
        case OP_NUDGE_UP: return 0;
        case OP_NUDGE_LEFT: return 1;
        case OP_NUDGE_DOWN: return 2;
        default: return 3;
    }
}

void ToDeviceUnits(RECT* r) {
    if (HDC dc = GetDC(gPlanWindow)) {
        // A RECT is four LONGs laid out like two POINTs, so both corners are converted in one
        // call. Without a device context the rectangle stays in logical units.
        LPtoDP(dc, reinterpret_cast<POINT*>(r), 2);
        ReleaseDC(gPlanWindow, dc);
    }
}

// The object's plan rectangle zoomed, then rounded, in device units.
bool ZoomedPlanRect(const ObjectRecord* object, RECT* out) {
    if (!gPlanWindow) return false;
    // Zooming works on a copy, so the object's own bounds stay unscaled. They are ordered top,
    // left, bottom, right, hence the swapped indexes when the RECT is filled.
    float b[4] = {object->planBounds[0], object->planBounds[1], object->planBounds[2],
                  object->planBounds[3]};
    ZoomFloatRect(b);
    *out = RECT{RoundToI16(b[1]), RoundToI16(b[0]), RoundToI16(b[3]), RoundToI16(b[2])};
    ToDeviceUnits(out);
    return true;
}

// The object's plan rectangle rounded, grown on every side, then zoomed, in
// device units.
bool GrownPlanRect(const ObjectRecord* object, int grow, RECT* out) {
    if (!gPlanWindow) return false;
    // The margin is added before zooming, so it grows and shrinks on screen together with the
    // object.
    const float* b = object->planBounds;
    *out = RECT{RoundToI16(b[1]) - grow, RoundToI16(b[0]) - grow, RoundToI16(b[3]) + grow,
                RoundToI16(b[2]) + grow};
    ZoomRect(out);
    ToDeviceUnits(out);
    return true;
}

void SizePlant(ObjectRecord* plant) {
    float width = 0.0f, height = 0.0f;
    gModelUpcalls.ComputePlantSize(plant, &width, &height, true);
}

// True when the plant's age changed.
bool GrowPlant(ObjectRecord* plant, OpParam years) {
    const float was = plant->age;
    plant->age += float(years);
    // Written as a negated comparison so that a NaN age also becomes 1. A plant held at 1 reports
    // no change.
    if (!(plant->age >= 1.0f)) plant->age = 1.0f;
    float width = 0.0f, height = 0.0f;
    gModelUpcalls.ComputePlantSize(plant, &width, &height, true);
    // The margin is about 15 percent of the width plus 5. For a width of 40: 46.5 truncates to 46,
    // plus 5 is 51, less 40 gives 11 on every side.
    int grow = TruncToI16(1.15f * width + 0.5f) + 5 - TruncToI16(width);
    RECT r;
    if (GrownPlanRect(plant, grow, &r)) InvalidateRect(gPlanWindow, &r, FALSE);
    return plant->age != was;
}

void TextWindowsOn(ObjectRecord* object) {
    HWND edit = GetTextEditWindow(object);
    // Only texts on a working layer come back to life; the windows on other layers keep the state
    // they have.
    if (!edit || !object->layer || !object->layer->working) return;
    EnableWindow(edit, TRUE);
    SendMessageA(edit, WM_SETREDRAW, TRUE, 0);
}

void TextWindowsOff(ObjectRecord* object) {
    HWND edit = GetTextEditWindow(object);
    if (!edit) return;
    EnableWindow(edit, FALSE);
    // With its drawing off the control no longer paints itself, so its area of the plan is
    // invalidated, with the background erased, for the plan to paint there.
    SendMessageA(edit, WM_SETREDRAW, FALSE, 0);
    RECT r;
    if (ZoomedPlanRect(object, &r)) InvalidateRect(gPlanWindow, &r, TRUE);
}

// Loads the text block from the settings, merges this object into it and stores it back. Each
// object visited thus builds on the result of those before it, and the design is not marked
// modified.
void MergeIntoSettings(ObjectRecord* object, DesignSettings* s) {
    if (!s) return;
    TextProperties block;
    LoadTextProperties(s, &block);
    MergeTextProperties(s, &block, object);
    StoreTextProperties(s, &block);
}

void ResizeOne(ObjectRecord* object, const TransformParams* t) {
    ResizeObject(object, t);
    if (IsEditableText(object)) {
        float zoom = GetPlanZoom(CurrentSettings());
        // The window is fitted to its text only at zooms from 0.95 to 1.5, both included; at other
        // zooms the resized bounds stand as they are.
        if (zoom >= 0.95f && zoom <= 1.5f) gModelUpcalls.AutoSizeTextEdit(object);
        return;  // nothing more for a text with its window
    }
    RebuildObjectByKind(object);
}

bool IsUnrotatableKind(int kind) {
    return IsHostedKind(kind) || kind == OBJ_PLANT || kind == OBJ_DIMENSION || kind == OBJ_TEXT ||
           kind == OBJ_DIMENSION_TEXT;
}

// Whether a transform moves, turns or scales anything.
bool Moves(const TransformParams& t) {
    return t.offset[0] != 0.0f || t.offset[1] != 0.0f || t.offset[2] != 0.0f;
}
bool Scales(const TransformParams& t) {
    return t.scale[0] != 1.0f || t.scale[1] != 1.0f || t.scale[2] != 1.0f;
}

// The low seven bits of the attribute word hold the style, matching the seven commands 5086 to
// 5092. Without a link the answer is 0 both before and after a command, so nothing counts as
// changed.
uint32_t DimensionStyleBits(const ObjectRecord* object) {
    const DimensionLink* link = GetDimensionLink(object);
    return link ? link->attributes & 0x7Fu : 0;
}

// Applies one operation to one object. Sets *disposed when the object is gone
// and *changed when its vertices moved; an operation that changed what the
// design file holds marks the design modified.
void ApplyToObject(ObjectRecord* object, uint32_t code, OpParam param, bool* changed,
                   bool* disposed) {
    const int kind = object->kind;
    auto* transform = ParamAs<const TransformParams>(param);
    bool edited = false;
    switch (code) {
        // On this path only selected, unlocked doors, windows and deck steps are removed. Other
        // kinds stay, but the walk goes on into their children, which is how a selected opening
        // leaves an unselected wall.
        case OP_DELETE: edited = *disposed = RemoveHostedObject(object, false); break;
        case OP_CLEAR: edited = *disposed = RemoveHostedObject(object, true); break;
        case OP_FONT:
            edited = ApplyFont(object, ParamAs<const LOGFONTA>(param));
            *changed = kind == OBJ_DIMENSION || kind == OBJ_DIMENSION_TEXT || kind == OBJ_TEXT;
            break;
        case OP_GROUP_CHECK:
            // The caller zeroes the count for each top object, and the recursion through the
            // children adds to it.
            if (kind == OBJ_GROUP && !gGroupOverflow && ++gSelectionCount > kMaxGroupsPerObject) {
                gGroupOverflow = 1;
            }
            break;
        case OP_GRID_SNAP:
            if (IsHostedKind(kind) || !gCurrentDocument) break;
            // The vertices are snapped first because the rebuild that follows works from them.
            // Bounds are recomputed even if nothing moved.
            edited = SnapObjectToGrid(object);
            RebuildObjectByKind(object);
            *changed = true;
            break;
        case OP_SECONDARY_COLOR:
            // Selection is tested here because the walk also reaches unselected children of the
            // objects it visits.
            if (param && IsObjectSelected(object)) {
                edited = GiveSecondaryColor(object, ParamAs<DesignSettings>(param));
            }
            break;
        case OP_NUDGE_UP:
        case OP_NUDGE_DOWN:
        case OP_NUDGE_LEFT:
        case OP_NUDGE_RIGHT:
            edited = NudgeSelectedVertices(object, NudgeStep(code, SettingsParam(param)),
                                           NudgeDirection(code));
            if (kind == OBJ_WALL) {
                gModelUpcalls.RebuildWall(object);
                gModelUpcalls.CheckWallOpenings(object);
                gModelUpcalls.UpdateObject3D(object);
            }
            *changed = true;
            break;
        case OP_PLANT_SIZE:
            if (kind == OBJ_PLANT) SizePlant(object);
            break;
        case OP_PLANT_AGE:
            if (kind != OBJ_PLANT) break;
            // Compared before it is overwritten, with the parameter narrowed to 16 bits on both
            // lines so that the test and the stored value agree.
            edited = PlantingAge(object) != int16_t(param);
            PlantingAge(object) = int16_t(param);
            SizePlant(object);
            break;
        case OP_PLANT_GROWTH:
            if (kind == OBJ_PLANT) edited = GrowPlant(object, param);
            break;
        case OP_MOVE:
            if (IsHostedKind(kind) || !transform) break;
            MoveObject(object, transform);
            RebuildObjectByKind(object);
            // Judged from the transform and not from the vertices: a zero offset still rebuilds
            // the object but leaves the design unmarked. None of the three transforms sets
            // *changed, so DoObjectCommand does not recompute bounds after them.
            edited = Moves(*transform);
            break;
        case OP_RESIZE:
            if (IsHostedKind(kind) || kind == OBJ_PLANT || !transform) break;
            ResizeOne(object, transform);
            edited = Scales(*transform);
            break;
        case OP_ROTATE:
            if (IsUnrotatableKind(kind) || !transform) break;
            if (kind == OBJ_STAIRS) SelectDesignObject(object, SELECT_ON, true);
            RotateObject(object, transform);
            RebuildObjectByKind(object);
            edited = transform->angle != 0.0f;
            break;
        case OP_TEXT_WINDOWS_ON: TextWindowsOn(object); break;
        case OP_TEXT_WINDOWS_OFF: TextWindowsOff(object); break;
        case OP_TEXT_PROPERTIES: MergeIntoSettings(object, ParamAs<DesignSettings>(param)); break;
        default:
            if (code >= OP_DIM_STYLE_FIRST && code <= OP_DIM_STYLE_LAST && IsDimensionKind(kind)) {
                const uint32_t was = DimensionStyleBits(object);
                SetDimensionStyle(object, code);
                edited = DimensionStyleBits(object) != was;
            }
            break;
    }
    // Uses only the local flag, since after a delete or clear the object may no longer exist.
    if (edited) MarkDesignModified();
}

// Compares addresses and never reads the child, so it may be asked about a record that has already
// been freed.
bool IsChildOf(const ObjectRecord* parent, const ObjectRecord* child) {
    for (const ObjectRecord* c = parent->firstChild; c; c = c->next) {
        if (c == child) return true;
    }
    return false;
}

}  // namespace

// Regenerates what is derived from the object's vertices, then refreshes the 3D view for every
// kind, including those with nothing to rebuild. A wall's openings are checked after the wall
// itself is rebuilt.
void RebuildObjectByKind(ObjectRecord* object) {
    if (!object) return;
    switch (object->kind) {
        case OBJ_WALL:
            gModelUpcalls.RebuildWall(object);
            gModelUpcalls.CheckWallOpenings(object);
            break;
        case OBJ_PATHWAY: gModelUpcalls.RebuildPathway(object); break;
        case OBJ_EDGING: gModelUpcalls.RebuildEdging(object); break;
        case OBJ_FENCE: gModelUpcalls.RebuildFence(object); break;
        case OBJ_ROOF:
            gModelUpcalls.RebuildRoof(object);
            gModelUpcalls.InvalidatePlan();
            break;
        case OBJ_STAIRS: gModelUpcalls.RebuildStair(object); break;
        case OBJ_RAILING: gModelUpcalls.RebuildRailing(object); break;
        case OBJ_DECK: gModelUpcalls.RebuildDeck(object); break;
        default: break;
    }
    gModelUpcalls.UpdateObject3D(object);
}

// Handles the parent before its children. selectedOnly is merely passed down: once an object is
// visited, its children are too, selected or not, and an operation that cares tests the selection
// itself.
void DoObjectCommand(ObjectRecord* object, bool selectedOnly, uint32_t code, OpParam param) {
    if (!object) return;
    bool changed = false, disposed = false;
    ApplyToObject(object, code, param, &changed, &disposed);
    // The record is gone, and its children with it, so neither may be read from here on.
    if (disposed) return;
    if (changed) RecomputeObjectBounds(object);
    // The children as they are now; a child that an earlier one removed (a
    // rebuild may drop openings) is skipped.
    std::vector<ObjectRecord*> children;
    for (ObjectRecord* c = object->firstChild; c; c = c->next) children.push_back(c);
    for (ObjectRecord* c : children) {
        if (IsChildOf(object, c)) DoObjectCommand(c, selectedOnly, code, param);
    }
}

void DoObjectCommandOnLayer(LayerRecord* layer, bool selectedOnly, uint32_t code, OpParam param) {
    if (!layer || !layer->visible) return;
    for (ObjectRecord* o = layer->firstObject; o;) {
        // Taken before the command runs, which may free this object and its link.
        ObjectRecord* next = o->next;
        if (!selectedOnly || IsObjectSelected(o)) {
            if (code == OP_GROUP_CHECK) gSelectionCount = 0;
            const bool group = o->kind == OBJ_GROUP;  // groups are never removed here
            DoObjectCommand(o, selectedOnly, code, param);
            // A group's own bounds were settled before its members changed, so they are computed
            // again once the whole subtree is done.
            if (code != OP_GROUP_CHECK && group && selectedOnly) {
                RecomputeObjectBoundsEx(o, false, false);
            }
        }
        o = next;
    }
}

void DoObjectCommandOnLayers(LayerRecord* firstLayer, bool selectedOnly, uint32_t code,
                             OpParam param) {
    for (LayerRecord* l = firstLayer; l; l = l->next) {
        DoObjectCommandOnLayer(l, selectedOnly, code, param);
    }
}

// Expects a selected object and does not test for it. Locked objects survive delete and clear, and
// children get no call of their own.
void DoSelectedObjectCommand(ObjectRecord* object, uint32_t code, OpParam param) {
    if (!object || !gCurrentDocument) return;
    // Each removal changes what the design file holds. (A grouping is always
    // the end of an action that brought the grouped objects and marked the
    // design itself: an import, a drop, a dimension drawn.)
    switch (code) {
        case OP_DELETE:
            if (HasLockedVertex(object)) break;
            DisposeObject(object);
            MarkDesignModified();
            break;
        // Adds up over all layers of a walk, since no reset happens in between.
        case OP_SELECTION_COUNT: gSelectionCount++; break;
        case OP_GROUP:
            AddToCurrentGroup(object);
            if (object->kind == OBJ_GROUP) RecomputeObjectBoundsEx(object, false, false);
            break;
        case OP_CLEAR:
            if (HasLockedVertex(object)) break;
            ClearObject(object);
            MarkDesignModified();
            break;
        case OP_DELETE_EMPTY_TEXT: {
            HWND edit = GetTextEditWindow(object);
            // A text goes only if its window exists and is empty; an object without a window is
            // left alone.
            if (!edit || SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0) != 0) break;
            // Deselecting needs the record, so it comes before the disposal.
            SelectDesignObject(object, SELECT_OFF, true);
            DisposeObject(object);
            MarkDesignModified();
            break;
        }
        default: break;
    }
}

void DoSelectedObjectCommandOnLayer(LayerRecord* layer, uint32_t code, OpParam param) {
    if (!layer || !layer->visible) return;
    if (code == OP_GROUP) {
        // The selection is taken first: the group joins the layer while its
        // members move in, and must not be visited itself.
        std::vector<ObjectRecord*> selected;
        for (ObjectRecord* o = layer->firstObject; o; o = o->next) {
            if (IsObjectSelected(o)) selected.push_back(o);
        }
        for (ObjectRecord* o : selected) DoSelectedObjectCommand(o, code, param);
        return;
    }
    for (ObjectRecord* o = layer->firstObject; o;) {
        ObjectRecord* next = o->next;
        if (IsObjectSelected(o)) DoSelectedObjectCommand(o, code, param);
        o = next;
    }
}

void DoSelectedObjectCommandOnLayers(LayerRecord* firstLayer, uint32_t code, OpParam param) {
    // Grouping gathers the selection from all layers before the first object moves. Going layer by
    // layer, a group formed from one layer's objects could be met again as a selected object in a
    // later one.
    if (code == OP_GROUP) {
        std::vector<ObjectRecord*> selected;
        for (LayerRecord* l = firstLayer; l; l = l->next) {
            // This path bypasses the single-layer walker, so the visibility test is repeated here.
            if (!l->visible) continue;
            for (ObjectRecord* o = l->firstObject; o; o = o->next) {
                if (IsObjectSelected(o)) selected.push_back(o);
            }
        }
        for (ObjectRecord* o : selected) DoSelectedObjectCommand(o, code, param);
        return;
    }
    for (LayerRecord* l = firstLayer; l; l = l->next)
        DoSelectedObjectCommandOnLayer(l, code, param);
}
