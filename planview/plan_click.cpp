// The plan's press handler: the virtual ruler, selection by clicking (SHIFT
// toggles), the properties of the object under a double click, the context
// menu of its kind under a right press, and otherwise the current tool's
// action, bracketed by the undo bookkeeping; afterwards the size readouts
// and the text properties of the selection.
#include <cstdlib>

#include "dialogs/dialogs.h"
#include "files/upcalls.h"
#include "model/bounds.h"
#include "model/hit_tests.h"
#include "model/objects.h"
#include "model/operations.h"
#include "model/selection.h"
#include "model/settings.h"
#include "model/units.h"
#include "builders/builders.h"
#include "model/upcalls.h"
#include "planview/planview.h"
#include "planview/planview_internal.h"
#include "planview/upcalls.h"
#include "resources/command_ids.h"
#include "frame_shared/drawing.h"
#include "frame_shared/frame_state.h"
#include "frame_shared/status_bar.h"
#include "view3d/view3d.h"

// Turns a mouse press on the plan into one action. DoPlanClick offers the press to the ruler
// first; otherwise it packs press, document and tool into a Click, and the tool decides what is
// hit-tested and how the selection changes. PointerPress may open a properties dialog or a context
// menu, and a menu ends the press there. Otherwise Tail refreshes the readouts, runs the tool
// through TrackPlanMouse with undo set up around it, and reloads the text properties. The track
// and keepTool flags carry decisions from the selection step to Tail, which also fills these three
// arrays.
float gSelectionBox[4] = {};
// Minimum corner in elements 0 to 2, maximum in 3 to 5; Tail copies it only when the press goes on
// to tracking.
float gSelectionBox3D[6] = {};
// Sizes along box axes 1, 0 and 2, in that order; Tail leaves the old values when the press hit a
// wall.
float gSelectionSize[3] = {};

namespace {

constexpr int16_t kOpeningKinds[] = {OBJ_DOOR, OBJ_WINDOW, OBJ_DECK_STEPS};
constexpr int16_t kDoorWindowKinds[] = {OBJ_DOOR, OBJ_WINDOW};
constexpr int16_t kWallKinds[] = {OBJ_WALL};
constexpr int16_t kFenceKinds[] = {OBJ_FENCE};

// Ids of the context menus that are answered here.
constexpr UINT kLocal0 = 10000, kLocal1 = 10001, kLocal2 = 10002, kLocal3 = 10003, kLocal4 = 10004,
               kLocal5 = 10005, kLocal6 = 10006;
constexpr UINT kGroundCoverArea = 2;  // the ground cover's own id, never sent to the frame

// The state of one press, passed by reference from step to step. DoPlanClick allocates the hit
// record and frees it after the last step, so nothing may keep a Click or its hit pointer beyond
// the call.
struct Click {
    HDC dc;
    HWND window;
    UINT msg;
    DocumentRecord* doc;
    DesignSettings* s;
    LayerRecord* first;
    HitRecord* hit;  // none when it could not be made
    // The tool at the moment of the press; it stays the same here even when a step calls
    // ResetToPointerTool.
    uint16_t tool;
    int32_t x, y;        // the press, logical plan units
    int16_t shiftState;  // negative while SHIFT is held
    bool shift;
    uint8_t mode;
    // Cleared when the press has only changed the selection or opened properties, so that Tail
    // starts no drag.
    bool track = true;
    // While true, Tail ends with ResetToPointerTool(0); DeselectAll clears it.
    bool keepTool = true;
};

// Both ends must be known, so after a true result callers read vertex and segmentEnd without
// testing them.
bool SegmentWasHit(const HitRecord* h) {
    return h->segmentHit && h->vertex && h->segmentEnd;
}

// RDW_UPDATENOW paints before the call returns, so rebuild the model before calling this.
void Repaint3DView() {
    if (gRenderWindow)
        RedrawWindow(gRenderWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// The dialog edits a copy of the height, so a cancel or an unchanged value leaves the object, the
// modified mark and the terrain grid alone.
void EditTopography(ObjectRecord* object, DesignSettings* s) {
    float height = TopographyHeight(object);
    if (!DoCustomTopographyDialog(s, &height) || height == TopographyHeight(object)) return;
    TopographyHeight(object) = height;
    MarkDesignModified();
    ResetTerrainGrid();
    Redraw3DView();
}

void ChooseFontOfText(ObjectRecord* text, LayerRecord* first) {
    // A cancelled font dialog returns before EndEditChild, so an open edit child is left as it is.
    if (!ChooseTextFont(gFrameWindow)) return;
    DoObjectCommand(text, true, OP_FONT, ToOpParam(&gTextFont));
    EndEditChild();
    DoObjectCommandOnLayers(first, false, OP_TEXT_WINDOWS_OFF, 0);
    InvalidatePlan();
}

// The properties of the kind under a double click.
void OpenProperties(const Click& c) {
    ObjectRecord* o = c.hit->object;
    DesignSettings* s = c.s;
    using Handler = void (*)(ObjectRecord*, DesignSettings*);
    // Kinds whose editor has this signature only pick it here and share the call and redraw at the
    // end; the others do their work in the case and return.
    Handler handler = nullptr;
    switch (o->kind) {
        case OBJ_WALL: handler = EditWallGroupProperties; break;
        case OBJ_ROOF: handler = EditRoofProperties; break;
        case OBJ_DOOR: handler = EditDoorProperties; break;
        case OBJ_WINDOW: handler = EditWindowProperties; break;
        case OBJ_PATHWAY: handler = EditPathwayProperties; break;
        case OBJ_STAIRS: handler = EditStaircaseProperties; break;
        case OBJ_RAILING: handler = EditRailingProperties; break;
        case OBJ_DECK_STEPS: handler = EditDeckStepsProperties; break;
        case OBJ_DIMENSION:
        case OBJ_DIMENSION_TEXT: handler = EditDimensionProperties; break;
        case OBJ_PLANT: DoPlantDetailsDialog(s, o); return;
        case OBJ_TOPOGRAPHY: EditTopography(o, s); return;
        case OBJ_TEXT: ChooseFontOfText(o, c.first); return;
        case OBJ_DECK:
            // A double click edits a deck side only when it landed on a vertex, which then stands
            // for the side.
            if (c.hit->vertexHit && c.hit->vertex) {
                EditDeckSideProperties(o, c.hit->vertex, s);
                InvalidatePlan();
            }
            return;
        default: return;
    }
    handler(o, s);
    InvalidatePlan();
}

// ---- Context menus ----------------------------------------------------------

struct Item {
    const char* text;  // none: a separator
    UINT id;
    bool checked = false;
};

constexpr Item kSeparator{nullptr, 0};

void AddItems(HMENU menu, std::initializer_list<Item> items) {
    for (const Item& i : items) {
        if (!i.text)
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuA(menu, MF_STRING | (i.checked ? MF_CHECKED : 0), i.id, i.text);
    }
}

// These ids are frame commands, which RunMenuItem passes on unchanged.
void AddCommonBlock(HMENU menu, bool withRotate) {
    AddItems(menu, {{"Cut", CMD_CUT},
                    {"Copy", CMD_COPY},
                    {"Paste", CMD_PASTE},
                    {"Clear", CMD_CLEAR},
                    kSeparator,
                    {"Move...", CMD_MOVE}});
    if (withRotate) AddItems(menu, {{"Rotate...", CMD_ROTATE}});
}

// The items of a kind after (or in place of) the common block; false for a
// kind with no items of its own.
bool AddKindItems(HMENU menu, const ObjectRecord* o, const HitRecord* hit) {
    // The kLocal ids are reused from kind to kind, so an id means something only together with the
    // object's kind: kLocal1 is the segment dialog for a wall but the square footage for a floor.
    // A new item here needs its matching case in RunMenuItem or RunDeckItem.
    switch (o->kind) {
        case OBJ_WALL:
            AddCommonBlock(menu, true);
            AddItems(menu, {kSeparator,
                            {"Custom Wall Group...", kLocal0},
                            {"Custom Wall Segment...", kLocal1}});
            return true;
        case OBJ_FLOORING:
        case OBJ_FLOOR_CUTOUT:
            AddCommonBlock(menu, true);
            // The check mark shows the present kind; choosing the item swaps OBJ_FLOORING and
            // OBJ_FLOOR_CUTOUT.
            AddItems(menu, {kSeparator,
                            {"Floor/Ground Square Footage...", kLocal1},
                            kSeparator,
                            {"Floor Cut-Out", kLocal2, o->kind == OBJ_FLOOR_CUTOUT}});
            return true;
        case OBJ_ROOF:
            AddCommonBlock(menu, true);
            AddItems(menu, {kSeparator,
                            {"Elevate Roof...", CMD_ELEVATE_ROOF},
                            kSeparator,
                            {"Custom Roof...", kLocal0}});
            return true;
        case OBJ_MODEL:
            AddCommonBlock(menu, true);
            AddItems(menu, {kSeparator, {"Elevate Object...", CMD_ELEVATE_OBJECT}});
            return true;
        case OBJ_DOOR:
            AddItems(menu, {{"Clear", CMD_CLEAR}, kSeparator, {"Custom Door...", kLocal0}});
            return true;
        case OBJ_WINDOW:
            AddItems(menu, {{"Clear", CMD_CLEAR}, kSeparator, {"Custom Window...", kLocal0}});
            return true;
        case OBJ_PATHWAY:
            AddCommonBlock(menu, true);
            AddItems(menu, {kSeparator,
                            {"Pathway Square Footage...", kLocal1},
                            kSeparator,
                            {"Custom Pathway...", kLocal0}});
            return true;
        case OBJ_FENCE:
            AddCommonBlock(menu, true);
            AddItems(menu, {kSeparator, {"Custom Fence...", kLocal0}});
            return true;
        case OBJ_FILL:
            AddCommonBlock(menu, true);
            AddItems(menu, {kSeparator, {"Fill Region Square Footage...", kLocal1}});
            return true;
        case OBJ_PLANT:
            AddCommonBlock(menu, true);
            AddItems(menu, {kSeparator,
                            {"Planting Age...", CMD_PLANTING_AGE},
                            kSeparator,
                            {"Plant Details...", kLocal0}});
            return true;
        case OBJ_TOPOGRAPHY:
            AddCommonBlock(menu, true);
            AddItems(menu, {kSeparator, {"Custom Topography...", kLocal0}});
            return true;
        case OBJ_STAIRS:
            AddCommonBlock(menu, true);
            AddItems(menu, {kSeparator, {"Custom Staircase...", kLocal0}});
            return true;
        case OBJ_RAILING:
            AddCommonBlock(menu, true);
            AddItems(menu, {kSeparator, {"Custom Railing...", kLocal0}});
            return true;
        case OBJ_GROUND_COVER:
            AddCommonBlock(menu, true);
            AddItems(menu, {kSeparator, {"Floor/Ground Square Footage...", kGroundCoverArea}});
            return true;
        case OBJ_DECK: {
            // The vertex is read without a test because RunContextMenu lets a deck through only
            // after SegmentWasHit.
            uint32_t flags = hit->vertex->sideFlags;
            AddCommonBlock(menu, true);
            AddItems(menu, {kSeparator,
                            {"Deck Square Footage...", kLocal1},
                            kSeparator,
                            {"Deck Elevation...", kLocal2},
                            kSeparator,
                            {"Include Handrail", kLocal3, (flags & SIDE_HANDRAIL) != 0},
                            {"Include Skirt Trim", kLocal4, (flags & SIDE_SKIRT_TRIM) != 0},
                            kSeparator,
                            {"Insert Steps", kLocal5},
                            kSeparator,
                            {"Custom Deck Side...", kLocal6}});
            return true;
        }
        case OBJ_DECK_STEPS:
            AddItems(menu, {{"Clear", CMD_CLEAR}, kSeparator, {"Custom Deck Steps...", kLocal0}});
            return true;
        case OBJ_DIMENSION:
        case OBJ_DIMENSION_TEXT:
            AddCommonBlock(menu, false);
            AddItems(menu, {kSeparator, {"Dimensions...", kLocal0}});
            return true;
        case OBJ_TEXT:
            AddCommonBlock(menu, false);
            AddItems(menu, {kSeparator, {"Text...", kLocal0}});
            return true;
        // False makes RunContextMenu leave out TPM_RETURNCMD, so Windows sends the choice to the
        // frame window as WM_COMMAND.
        default: AddCommonBlock(menu, true); return false;
    }
}

// "Custom Wall Segment...": a changed height moves the segment into a wall
// of its own.
void EditWallSegment(const Click& c, ObjectRecord* wall) {
    VertexRecord* a = c.hit->vertex;
    VertexRecord* b = c.hit->segmentEnd;
    bool hasOpening = SegmentHasOpening(wall, a, b);
    // The dialog writes its result into the height of the whole wall, so the old value is kept for
    // the comparison and for putting it back.
    float before = WallHeight(wall);
    if (!EditWallSegmentProperties(wall, a, c.s)) return;
    float after = WallHeight(wall);
    if (hasOpening && after != before) {
        MessageBoxA(nullptr,
                    "This wall segment contains windows or doors.  All windows and doors must be "
                    "removed from the wall segment before its wall height can be adjusted.",
                    gAlertTitle, MB_ICONINFORMATION | MB_TASKMODAL);
        // Without this the refused height would stay on every segment of the wall.
        WallHeight(wall) = before;
        return;
    }
    if (after == before) {
        InvalidatePlan();
        return;
    }
    // Fewer than three vertices means a single segment, so there is nothing to split off and the
    // new height can stay on the wall itself.
    if (CountVertexChain(wall) < 3) {
        gPlanUpcalls.ClearUndo();
        RebuildWall(wall);
        UpdateObject3D(wall);
        InvalidatePlan();
        return;
    }
    ObjectRecord* split = gPlanUpcalls.SplitWallSegment(wall, a, b);
    if (!split) {
        InvalidatePlan();
        return;
    }
    // The dialog left the new height on the original wall, so the two are sorted out here: with 8
    // before and 10 after, the split wall gets 10 and the original goes back to 8.
    WallHeight(split) = after;
    WallHeight(wall) = before;
    // The segment is removed from the original wall by way of the selection: everything is
    // deselected, a to b is selected, and the clear commands follow. Without the first
    // deselection, other selected objects would fall under OP_CLEAR as well.
    SelectOnLayers(c.first, SELECT_OFF, true);
    SelectSegment(a, b, wall, SELECT_ON, false);
    DoSelectedObjectCommandOnLayers(c.first, OP_CLEAR, 0);
    DoObjectCommandOnLayers(c.first, false, OP_CLEAR, ToOpParam(c.s));
    gPlanUpcalls.ClearUndo();
    SelectOnLayers(c.first, SELECT_OFF, false);
    // The original wall is rebuilt without the segment before its openings are checked, and the 3D
    // updates wait until both walls are rebuilt.
    RebuildWall(wall);
    gModelUpcalls.CheckWallOpenings(wall);
    RebuildWall(split);
    UpdateObject3D(wall);
    UpdateObject3D(split);
    InvalidatePlan();
}

void ToggleDeckSide(ObjectRecord* deck, VertexRecord* side, uint32_t bit) {
    // XOR flips the one bit passed in and keeps the side's other flags, so choosing the item twice
    // restores the first state.
    side->sideFlags ^= bit;
    MarkDesignModified();
    RebuildDeck(deck);
    RebuildOrbisk();
    Repaint3DView();
}

// Counts direct children only, by walking the sibling list; an object without children gives 0.
int CountChildren(const ObjectRecord* o) {
    int n = 0;
    for (const ObjectRecord* c = o->firstChild; c; c = c->next) ++n;
    return n;
}

void RunDeckItem(const Click& c, ObjectRecord* deck, UINT id) {
    VertexRecord* side = c.hit->vertex;
    // Taken before the command so that kLocal5 can tell whether steps were really added: going
    // from 2 to 3 marks the design modified, staying at 2 does not.
    const int steps = CountChildren(deck);
    switch (id) {
        case kLocal1: SendFrameCommand(CMD_AREA_DECK, reinterpret_cast<LPARAM>(deck)); break;
        case kLocal2:
            EditDeckElevation(deck, c.s);
            InvalidatePlan();
            break;
        case kLocal3: ToggleDeckSide(deck, side, SIDE_HANDRAIL); break;
        case kLocal4: ToggleDeckSide(deck, side, SIDE_SKIRT_TRIM); break;
        case kLocal5:
            gFileUpcalls.AddDeckSideSteps(deck, side, c.hit->segmentEnd);
            if (CountChildren(deck) != steps) MarkDesignModified();
            RebuildDeck(deck);
            InvalidatePlan();
            RebuildOrbisk();
            Repaint3DView();
            break;
        case kLocal6:
            EditDeckSideProperties(deck, side, c.s);
            InvalidatePlan();
            break;
        default: SendFrameCommand(id); break;
    }
}

void Properties(void (*handler)(ObjectRecord*, DesignSettings*), ObjectRecord* o,
                DesignSettings* s) {
    // The handler reports no result, so the plan is redrawn even if the dialog changed nothing.
    handler(o, s);
    InvalidatePlan();
}

// The answer of a kind's menu: the ids of 10000 up (and the ground cover's
// 2) act here, every other goes to the frame.
void RunMenuItem(const Click& c, UINT id) {
    ObjectRecord* o = c.hit->object;
    DesignSettings* s = c.s;
    int16_t kind = o->kind;
    // Decks branch off first because their local ids have other meanings: kLocal2 opens the deck
    // elevation here but swaps the kind of a floor below.
    if (kind == OBJ_DECK) return RunDeckItem(c, o, id);
    if (kind == OBJ_GROUND_COVER && id == kGroundCoverArea)
        return SendFrameCommand(CMD_AREA_FLOOR, reinterpret_cast<LPARAM>(o));
    if (id == kLocal1) {
        switch (kind) {
            case OBJ_WALL:
                // The item is also in the menu after a press on a vertex, so the segment is
                // checked before both its ends are used.
                if (SegmentWasHit(c.hit)) EditWallSegment(c, o);
                return;
            case OBJ_FLOORING:
            case OBJ_FLOOR_CUTOUT:
                return SendFrameCommand(CMD_AREA_FLOOR, reinterpret_cast<LPARAM>(o));
            case OBJ_PATHWAY:
                return SendFrameCommand(CMD_AREA_PATHWAY, reinterpret_cast<LPARAM>(o));
            case OBJ_FILL: return SendFrameCommand(CMD_AREA_FILL, reinterpret_cast<LPARAM>(o));
            default: break;
        }
    }
    if (id == kLocal2 && (kind == OBJ_FLOORING || kind == OBJ_FLOOR_CUTOUT)) {
        // The object is converted in place, keeping its shape and its place in the lists; only the
        // kind differs.
        o->kind = kind == OBJ_FLOORING ? OBJ_FLOOR_CUTOUT : OBJ_FLOORING;
        MarkDesignModified();
        RebuildOrbisk();
        Repaint3DView();
        return;
    }
    if (id == kLocal0) {
        switch (kind) {
            case OBJ_WALL: return Properties(EditWallGroupProperties, o, s);
            case OBJ_ROOF: return Properties(EditRoofProperties, o, s);
            case OBJ_DOOR: return Properties(EditDoorProperties, o, s);
            case OBJ_WINDOW: return Properties(EditWindowProperties, o, s);
            case OBJ_PATHWAY: return Properties(EditPathwayProperties, o, s);
            case OBJ_FENCE: return Properties(EditFenceProperties, o, s);
            case OBJ_STAIRS: return Properties(EditStaircaseProperties, o, s);
            case OBJ_RAILING: return Properties(EditRailingProperties, o, s);
            case OBJ_DECK_STEPS: return Properties(EditDeckStepsProperties, o, s);
            case OBJ_DIMENSION:
            case OBJ_DIMENSION_TEXT: return Properties(EditDimensionProperties, o, s);
            case OBJ_PLANT: DoPlantDetailsDialog(s, o); return;
            case OBJ_TOPOGRAPHY: return EditTopography(o, s);
            case OBJ_TEXT: return ChooseFontOfText(o, c.first);
            default: break;
        }
    }
    if (id >= kLocal0 && id <= kLocal6) return;  // a local id of another kind's menu
    SendFrameCommand(id);
}

void RunContextMenu(const Click& c) {
    const ObjectRecord* o = c.hit->object;
    // The deck menu shows and edits the flags of one side, so it needs a hit segment to name that
    // side.
    if (o->kind == OBJ_DECK && !SegmentWasHit(c.hit)) return;
    POINT at{};
    // TrackPopupMenu wants screen coordinates, while the Click holds logical plan units.
    GetCursorPos(&at);
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    bool returnsId = AddKindItems(menu, o, c.hit);
    UINT flags = TPM_RIGHTBUTTON | (returnsId ? TPM_RETURNCMD : 0);
    int id = TrackPopupMenu(menu, flags, at.x, at.y, 0, gFrameWindow, nullptr);
    DestroyMenu(menu);
    // With TPM_RETURNCMD the result is the chosen id, or 0 when the menu was dismissed. Without it
    // the result is only a success flag and must not be taken for an id.
    if (returnsId && id > 0) RunMenuItem(c, static_cast<UINT>(id));
}

// ---- Selection by clicking ------------------------------------------------------

void DeselectAll(Click& c) {
    SelectOnLayers(c.first, SELECT_OFF, true);
    c.keepTool = false;
}

// The Pointer and Rotate road; true when the click ends here (a context menu).
bool PointerPress(Click& c) {
    HitRecord* h = c.hit;
    if (!c.first || !h) return false;
    // The first match wins. Doors, windows and deck steps are tried before anything else, so that
    // the wall or deck they sit on does not take the press; the two passes without a kind list
    // follow.
    h->hit = HitTestBoxHandles(c.first, h, 0, kOpeningKinds, 3) ||
             HitTestBoxHandles(c.first, h, 1, nullptr, 0) ||
             HitTestBoxHandles(c.first, h, 0, nullptr, 0);
    if (!h->hit) {
        // A press on empty plan clears the selection unless SHIFT is held. Tracking stays on, so
        // the tool still gets its drag from there.
        if (!c.shift) DeselectAll(c);
        return false;
    }
    if (h->vertexHit && h->vertex) {
        // A plain press on a selected vertex keeps the whole selection and leaves tracking on, so
        // a drag can act on all of it. An unselected vertex replaces the selection and starts no
        // drag; with SHIFT the vertex is toggled and the rest stays.
        if (!c.shift && !h->vertex->selected) DeselectAll(c);
        if (!h->vertex->selected || c.shift) {
            SelectObjectVertex(h->vertex, h->object, c.mode, true);
            c.track = false;
        }
    } else if (SegmentWasHit(h)) {
        // A segment counts as selected only with both ends selected. If just one is, a plain press
        // deselects everything and then selects the two ends.
        bool both = h->vertex->selected && h->segmentEnd->selected;
        if (!c.shift && !both) DeselectAll(c);
        if (!both || c.shift) {
            SelectSegment(h->vertex, h->segmentEnd, h->object, c.mode, true);
            c.track = false;
        }
    }
    // The selection above is already updated when the dialog opens. Clearing track keeps Tail from
    // starting a drag once the dialog has closed.
    if (c.msg == WM_LBUTTONDBLCLK && h->object) {
        OpenProperties(c);
        c.track = false;
    }
    if (c.msg == WM_RBUTTONDOWN && h->object) {
        RunContextMenu(c);
        // Ending here skips Tail, so after a context menu no tracking starts and the undo state is
        // not reset by this press.
        return true;
    }
    return false;
}

void DoorWindowPress(Click& c) {
    HitRecord* h = c.hit;
    if (!c.first || !h) return;
    // Pressing an existing door or window selects it and goes back to the pointer tool instead of
    // looking for a wall. Tracking stays on, so the same press can continue as a drag.
    if (HitTestBoxHandles(c.first, h, 0, kDoorWindowKinds, 2)) {
        h->hit = 1;
        ResetToPointerTool(1);
        SelectOnLayers(c.first, SELECT_OFF, true);
        SelectDesignObject(h->object, SELECT_ON, true);
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        return;
    }
    // No opening was hit, so the wall under the press is looked up; a miss stores zero, and Tail
    // still passes the record on.
    h->hit = HitTestBoxHandles(c.first, h, 0, kWallKinds, 1);
}

// The readouts and the undo-bracketed tool action after the press.
void Tail(Click& c) {
    HitRecord* h = c.hit;
    ObjectRecord* hitObject = h ? h->object : nullptr;
    bool wall = hitObject && hitObject->kind == OBJ_WALL;
    if (wall) {
        ShowLengthReadout(0.0f);
        ShowWallLengthReadout(hitObject);
    }
    // The box starts inside out, minimums high and maximums low, so that any real box replaces the
    // values and an untouched array means that nothing was found.
    float box[6] = {32000, 32000, 32000, -32000, -32000, -32000};
    GetLayersBox3DBounds(c.first, true, box);
    if (!wall) {
        // The limits lie just inside the starting values: with nothing selected box[0] is still
        // 32000, the first test fails and all three sizes become 0.
        bool found = box[0] < 30000 && box[1] < 30000 && box[2] < 30000 && box[3] > -30000 &&
                     box[4] > -30000 && box[5] > -30000;
        // Each size is maximum minus minimum in points, then converted: box[1] = 100 and box[4] =
        // 340 hand 240 to PointsToUnits.
        gSelectionSize[0] = found ? PointsToUnits(box[4] - box[1], c.s, 1) : 0.0f;
        gSelectionSize[1] = found ? PointsToUnits(box[3] - box[0], c.s, 1) : 0.0f;
        gSelectionSize[2] = found ? PointsToUnits(box[5] - box[2], c.s, 1) : 0.0f;
        ShowSizeReadout(gSelectionSize[0], gSelectionSize[2], gSelectionSize[1]);
    }
    float plan[4] = {32000, 32000, -32000, -32000};
    GetLayersBoxPlanBounds(c.first, true, plan, false);
    if (c.track) {
        for (int i = 0; i < 4; ++i) gSelectionBox[i] = plan[i];
        for (int i = 0; i < 6; ++i) gSelectionBox3D[i] = box[i];
        gPlanUpcalls.ClearUndo();
        // A negative code makes the check after TrackPlanMouse clear the undo state, whatever the
        // tool did.
        int16_t undo = gPlanUpcalls.GetToolUndoCode(static_cast<int16_t>(c.tool));
        c.doc->undoCode = static_cast<uint16_t>(undo);
        // Zeroed before the drag so that a nonzero value afterwards can only come from this press;
        // an older value would otherwise pass for a new undo step.
        gUndoAvailable = 0;
        gLastCreatedObject = nullptr;
        c.doc->undone = 0;
        // gMouseDownHit gets a copy by value because DoPlanClick frees the hit record when the
        // press is over. Without a record, only the position and the SHIFT state are filled in.
        HitRecord press{};
        if (h) {
            press = *h;
        } else {
            press.pressX = c.x;
            press.pressY = c.y;
            press.shiftState = c.shiftState;
        }
        gMouseDownHit = press;
        TrackPlanMouse(c.dc, c.window, c.x, c.y);
        if (undo < 0 || !gUndoAvailable) gPlanUpcalls.ClearUndo();
    } else if (gMouseCaptured) {
        // The flag goes down before ReleaseCapture, which sends WM_CAPTURECHANGED, so a handler
        // run by that message finds it already cleared.
        gMouseCaptured = 0;
        ReleaseCapture();
    }
    TextProperties block;
    // The freshly initialised block goes into the settings before the command receives them; the
    // other way round it would overwrite whatever the command had stored there.
    InitTextProperties(c.s, &block);
    StoreTextProperties(c.s, &block);
    DoObjectCommandOnLayers(c.first, true, OP_TEXT_PROPERTIES, ToOpParam(c.s));
    if (c.keepTool) ResetToPointerTool(0);
}

}  // namespace

// Takes the press in logical plan units and ignores it without a window, DC, document, settings or
// current tool. A press on the shown ruler bypasses tools, selection and undo. Past the first
// check, every route ends by releasing a capture that is still held.
void DoPlanClick(HDC dc, HWND window, int32_t x, int32_t y, UINT msg) {
    DocumentRecord* doc = gCurrentDocument;
    if (!window || !dc || !doc || gCurrentTool == TOOL_NONE || !doc->settings) return;
    POINT p{x, y};
    int part = 0;
    if (doc->rulerShown && HitTestRuler(&p, &part)) {
        DragRuler(dc, window, &p, part);
    } else {
        // The top bit of the result says that the key is down now, which makes the signed value
        // negative: 0x8000 becomes -32768.
        int16_t shiftState = GetAsyncKeyState(VK_SHIFT);
        Click c{dc,           window, msg, doc,        doc->settings,  doc->firstLayer, nullptr,
                gCurrentTool, x,      y,   shiftState, shiftState < 0, SELECT_ON};
        if (c.shift) c.mode = SELECT_TOGGLE;
        // The text tool does not end the edit child at this point, while every other tool does so
        // before its hit test.
        if (c.tool == TOOL_TEXT)
            DoSelectedObjectCommandOnLayers(c.first, OP_DELETE_EMPTY_TEXT, 0);
        else
            EndEditChild();
        // calloc leaves all fields zero, so the record starts with no hit and no object. If it
        // fails, c.hit stays null, which each later step checks before using it.
        c.hit = static_cast<HitRecord*>(calloc(1, sizeof(HitRecord)));
        if (c.hit) {
            c.hit->pressX = x;
            c.hit->pressY = y;
            c.hit->shiftState = c.shiftState;
        }
        bool ended = false;
        if (c.tool == TOOL_POINTER || c.tool == TOOL_ROTATE) {
            ended = PointerPress(c);
        } else if (c.tool == TOOL_DOOR || c.tool == TOOL_WINDOW) {
            DoorWindowPress(c);
        } else if (c.tool == TOOL_GATE) {
            if (c.first && c.hit) c.hit->hit = HitTestBoxHandles(c.first, c.hit, 0, kFenceKinds, 1);
        } else {
            // The remaining tools start from an empty selection and without a hit test, so their
            // record holds just the position and the SHIFT state.
            SelectOnLayers(c.first, SELECT_OFF, true);
        }
        if (!ended && c.first) Tail(c);
        free(c.hit);
    }
    if (gMouseCaptured) {
        gMouseCaptured = 0;
        ReleaseCapture();
    }
}
