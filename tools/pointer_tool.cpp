// The Pointer tool on an object: drags the selection or one vertex with
// inverted feedback, keeps a dragged selection inside the lot and on its side
// of the guides, and moves the selected vertices of every floor at the
// release. Dropping a wall end on the other end of the same wall closes it;
// dropping it on an end of another wall of the same height joins the two.
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "builders/builders.h"
#include "model/bounds.h"
#include "model/curves.h"
#include "model/hit_tests.h"
#include "model/objects.h"
#include "model/operations.h"
#include "model/program.h"
#include "model/projection.h"
#include "model/selection.h"
#include "model/settings.h"
#include "model/units.h"
#include "planview/planview.h"
#include "shared/gnrlmath.h"
#include "shared/rounding.h"
#include "tools/tools.h"
#include "tools/tools_internal.h"
#include "view3d/view3d.h"
#include "resources/command_ids.h"

namespace {

// The gesture's state, cleared at every press.
float gPointerDragBox[6] = {};  // the selection's 3D box at the press
// Set when the press fell on a selected vertex. ComputeDrag then skips the lot and guide limits,
// and the release may shift a wall's openings.
bool gPointerVertexDrag = false;
VertexRecord* gPointerDragVertex = nullptr;  // the one vertex dragged
// Set for an end vertex of whatever kind is being dragged; DropWallEnd sorts out the walls later.
bool gPointerEndDrag = false;
bool gPointerEndIsFirst = false;
ObjectRecord* gPointerEndObject = nullptr;
VertexRecord* gPointerEndVertex = nullptr;
// Stays null for an object of a single vertex, so its users test it before reading a position.
VertexRecord* gPointerEndNeighbour = nullptr;
// The end and its neighbour as they were at the press. Both are filled for walls alone, and
// TakeBackShortSegment puts them back.
float gPointerSavedEnd[3] = {};
float gPointerSavedNeighbour[3] = {};
bool gPointerAxisLock = false;
bool gPointerElevationMove = false;
uint16_t gPointerSavedOrientation = 2;
float gPointerOpeningShift = 0.0f;  // moved the first segment's openings at the drop

bool IsKindIn(int kind, std::initializer_list<int> kinds) {
    for (int k : kinds) {
        if (k == kind) return true;
    }
    return false;
}

// Kinds whose vertices are dragged one by one.
bool IsVertexDragKind(int kind) {
    return IsKindIn(kind, {8, 12, 13, 21, 22, 24, 25, 26, 27, 29, 30, 38, 45, 48, 50, 51});
}

// Kinds shown by their moved vertices while dragging.
bool IsPreviewKind(int kind) {
    return IsKindIn(kind, {12, 13, 14, 21, 22, 24, 25, 26, 27, 29, 30, 38, 45, 48, 50, 51});
}

// Where a model axis (0 x, 1 elevation, 2 depth) lies in a 3D box.
int BoxMin(int axis) {
    // The box holds its minima in the order elevation, x, depth, with each maximum three places
    // after its minimum. So x runs from box[1] to box[4] and elevation from box[0] to box[3].
    return axis == 0 ? 1 : axis == 1 ? 0 : 2;
}
int BoxMax(int axis) {
    return BoxMin(axis) + 3;
}

void CopyPoint(float to[3], const float from[3]) {
    for (int i = 0; i < 3; ++i) to[i] = from[i];
}

bool SamePoint(const float a[3], const float b[3]) {
    // The comparison is exact, so Release takes even the smallest difference between anchor and
    // release as a move.
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

float PlanDistance(const float a[3], const float b[3]) {
    // Elevation is left out: two points one above the other are 0 apart.
    return GetLineLength(a[0], a[2], b[0], b[2]);
}

bool AllVerticesSelected(const ObjectRecord* o) {
    // A wall never counts as wholly selected here, so a vertex drag on a wall needs the pressed
    // vertex itself to be selected. An object without vertices would answer true.
    if (o->kind == OBJ_WALL) return false;
    for (const VertexRecord* v = o->firstVertex; v; v = v->next) {
        if (!v->selected) return false;
    }
    return true;
}

void ShowObjectLength(ObjectRecord* o, const DesignSettings* s) {
    float length = GetObjectLength(o);
    // A zero or negative length is passed on unconverted.
    if (length > 0.0f) length = PointsToUnits(length, s, 0);
    ShowLengthReadout(0.0f);
    ShowLengthReadout(length);
}

// SHIFT has opposite effects. It holds other objects to one axis, while a wall under the axis lock
// is held to one axis until SHIFT frees it. With no object, SHIFT alone decides.
bool OneAxisMove(const ObjectRecord* h) {
    const bool shift = (gToolModifiers & TOOLMOD_SHIFT) != 0;
    const bool wall = h && h->kind == OBJ_WALL;
    return (shift && !wall) || (gPointerAxisLock && !shift);
}

// ---- The press -------------------------------------------------------------

void StartVertexDrag(ObjectRecord* h, VertexRecord* v, DocumentRecord* doc) {
    if (h->kind == OBJ_WALL) {
        ShowLengthReadout(0.0f);
    } else {
        ShowObjectLength(h, doc->settings);
    }
    // Everything is deselected first so that the pressed vertex is the only one the move at the
    // release finds selected.
    SelectOnLayers(doc->firstLayer, SELECT_OFF, false);
    v->selected = 1;
    gPointerVertexDrag = true;
    gPointerDragVertex = v;
    // A vertex with neighbours on both sides is no end of the chain. The end fields keep the
    // cleared values PressOnObject gave them, and the release skips DropWallEnd.
    if (v->previous && v->next) return;
    gPointerEndObject = h;
    gPointerEndVertex = v;
    gPointerEndIsFirst = v->previous == nullptr;
    // The first vertex takes the next one as its neighbour, the last takes the previous one, and a
    // lone vertex gets null.
    gPointerEndNeighbour = v->previous ? v->previous : v->next;
    gPointerEndDrag = true;
    if (h->kind == OBJ_WALL && gPointerEndNeighbour) {
        CopyPoint(gPointerSavedEnd, v->position);
        CopyPoint(gPointerSavedNeighbour, gPointerEndNeighbour->position);
    }
}

// A press on an object that is not a vertex of it, or on a vertex that is
// not selected, drags the selection.
void StartSelectionDrag(ObjectRecord* h, DocumentRecord* doc) {
    const HitRecord& hit = gMouseDownHit;
    // A wall pressed away from a selected vertex keeps its selection as it is, and that selection
    // is what moves.
    if (h->kind == OBJ_WALL) return;
    if (hit.segmentHit) ShowObjectLength(h, doc->settings);
    // A press on a fence's gate segment narrows the selection to the two vertices of that segment,
    // so the gate moves without the rest of the fence.
    if (h->kind == OBJ_FENCE && hit.segmentHit && hit.vertex && hit.vertex->kind == VERTEX_GATE) {
        SelectOnLayers(doc->firstLayer, SELECT_OFF, true);
        SelectVertex(hit.vertex, SELECT_ON, true);
        if (hit.segmentEnd) SelectVertex(hit.segmentEnd, SELECT_ON, true);
        return;
    }
    SelectDesignObject(h, SELECT_ON, true);
}

void PressOnObject(ObjectRecord* h, DocumentRecord* doc, uint32_t view) {
    gPointerVertexDrag = gPointerEndDrag = gPointerEndIsFirst = false;
    gPointerDragVertex = nullptr;
    gPointerEndObject = nullptr;
    gPointerEndVertex = gPointerEndNeighbour = nullptr;
    gPointerOpeningShift = 0.0f;
    // CTRL in a view other than the plan turns the drag into a change of elevation only.
    gPointerElevationMove = (gToolModifiers & TOOLMOD_CTRL) && view != CMD_PLAN_OF_WORKING_FLOOR;
    if (gPointerElevationMove) {
        // The stored orientation is kept before it is overwritten, because the elevation move
        // works in orientation 1 until Release puts the old value back.
        gPointerSavedOrientation = GetStored(doc->settings, DS_VIEW_ORIENTATION);
        Set(doc->settings, DS_VIEW_ORIENTATION, 1);
    }
    // Kinds outside the list change no selection here; they are dragged with whatever is already
    // selected.
    if (IsVertexDragKind(h->kind)) {
        const HitRecord& hit = gMouseDownHit;
        VertexRecord* v = hit.vertexHit ? hit.vertex : nullptr;
        // A single vertex is dragged only if the press hit one and that vertex, or the whole
        // object, was selected. Anything else drags the selection.
        if (!v || !(AllVerticesSelected(h) || v->selected)) {
            StartSelectionDrag(h, doc);
        } else {
            StartVertexDrag(h, v, doc);
        }
    }
    // This has to come last, since the calls above change which vertices are selected. A wall with
    // only part of its vertices selected is locked to one axis.
    gPointerAxisLock = h->kind == OBJ_WALL && !AreAllVerticesSelected(h);
}

// ---- Offsets and the lot ---------------------------------------------------

struct DragState {
    int first, second;  // the model axes of the view
    float offset[2];    // the drag along them
    float box[6];       // the selection's box moved by the drag
    float current[3];   // the drag's current point, corrected
};

// Box and current point shift by the same amount. The box keeps its size, and the release, which
// measures its move from the current point, lands where the box was stopped.
void ApplyCorrection(DragState& d, int axis, float correction) {
    d.box[BoxMin(axis)] += correction;
    d.box[BoxMax(axis)] += correction;
    d.current[axis] += correction;
}

// At most one side is corrected, the low one first. With a range of 0 to 100, a box moved to
// 90..110 is pushed back by 10 to 80..100; a box wider than the range that passes both limits is
// lined up with the low one.
void KeepAxisInRange(DragState& d, int axis, float lo, float hi) {
    if (d.box[BoxMin(axis)] < lo) {
        ApplyCorrection(d, axis, lo - d.box[BoxMin(axis)]);
    } else if (d.box[BoxMax(axis)] > hi) {
        ApplyCorrection(d, axis, hi - d.box[BoxMax(axis)]);
    }
}

// A guide stops the box from crossing it from the side it was on at the press.
void KeepAxisOnGuideSide(DragState& d, int axis, float g) {
    // Sides are compared in whole numbers, but the correction uses the exact guide. With a guide
    // at 100.6, a low edge that was at 120 and is dragged to 95 gets 5.6 added and rests at 100.6.
    // A box that straddled the guide at the press meets neither condition and passes freely.
    const int16_t tg = TruncToI16(g);
    const int lo = BoxMin(axis), hi = BoxMax(axis);
    if (TruncToI16(gPointerDragBox[lo]) >= tg && TruncToI16(d.box[lo]) < tg) {
        ApplyCorrection(d, axis, g - d.box[lo]);
    }
    // Tests the box as the first correction left it, not as the drag did.
    if (TruncToI16(gPointerDragBox[hi]) <= tg && TruncToI16(d.box[hi]) > tg) {
        ApplyCorrection(d, axis, g - d.box[hi]);
    }
}

// Both tables are indexed by model axis, so their order must stay x, elevation, depth.
void KeepOnGuideSide(DragState& d, int axis, const DesignSettings* s) {
    static constexpr Field<float> kGuide[3] = {DS_X_GUIDE, DS_ELEVATION_GUIDE, DS_DEPTH_GUIDE};
    static constexpr Field<uint8_t> kGuideOn[3] = {DS_X_GUIDE_ON, DS_ELEVATION_GUIDE_ON,
                                                   DS_DEPTH_GUIDE_ON};
    if (Get(s, kGuideOn[axis])) KeepAxisOnGuideSide(d, axis, Get(s, kGuide[axis]));
}

void KeepSelectionInLot(DragState& d, const DesignSettings* s, uint16_t orientation) {
    // The box starts from its place at the press each time, because the offsets cover the whole
    // drag and not just the last mouse move.
    for (int i = 0; i < 6; ++i) d.box[i] = gPointerDragBox[i];
    for (int k = 0; k < 2; ++k) {
        const int axis = k == 0 ? d.first : d.second;
        d.box[BoxMin(axis)] += d.offset[k];
        d.box[BoxMax(axis)] += d.offset[k];
    }
    float lot[4];  // top (minimum depth), left, bottom, right
    GetLotRect(s, lot);
    if (orientation == 3) {
        KeepAxisInRange(d, 2, lot[0], lot[2]);
    } else if (!gPointerElevationMove) {
        KeepAxisInRange(d, 0, lot[1], lot[3]);
    }
    if (orientation == 2) {
        KeepAxisInRange(d, 2, lot[0], lot[2]);
    } else if (d.box[BoxMin(1)] < lot[0]) {
        ApplyCorrection(d, 1, lot[0] - d.box[BoxMin(1)]);
    }
    // The guides follow the lot, so where the two disagree the guide's correction stands.
    KeepOnGuideSide(d, d.first, s);
    KeepOnGuideSide(d, d.second, s);
}

// Works out the drag afresh from the start and current points in gDragRecord, so no rounding or
// correction builds up from one mouse move to the next. Feedback and release both use the result.
DragState ComputeDrag(ObjectRecord* h, const DesignSettings* s) {
    DragState d = {};
    const uint16_t orientation = GetViewOrientation(s);
    GetOrientationAxes(orientation, &d.first, &d.second);
    const float* p = gDragRecord.start;
    CopyPoint(d.current, gDragRecord.current);
    d.offset[0] = d.current[d.first] - p[d.first];
    d.offset[1] = d.current[d.second] - p[d.second];
    if (orientation == 1 && gPointerElevationMove) d.offset[0] = 0.0f;
    if (OneAxisMove(h)) {
        // The smaller offset is dropped: a drag of 30 by 12 keeps the 30. On a tie the first axis
        // gives way.
        if (std::fabs(d.offset[0]) <= std::fabs(d.offset[1])) {
            d.offset[0] = 0.0f;
        } else {
            d.offset[1] = 0.0f;
        }
    }
    // A box still at its seed values has no extent to hold in place, so it gets the plain offsets,
    // as a vertex drag does.
    if (!gPointerVertexDrag && !IsSeed3DBounds(gPointerDragBox)) {
        KeepSelectionInLot(d, s, orientation);
    } else {
        for (int i = 0; i < 6; ++i) d.box[i] = gPointerDragBox[i];
        for (int k = 0; k < 2; ++k) {
            const int axis = k == 0 ? d.first : d.second;
            d.box[BoxMin(axis)] += d.offset[k];
            d.box[BoxMax(axis)] += d.offset[k];
        }
    }
    // Pins x to the start, so neither the preview nor the release sees sideways movement in an
    // elevation move.
    if (gPointerElevationMove) d.current[0] = p[0];
    return d;
}

// ---- Feedback --------------------------------------------------------------

void DrawEndDimension(HDC dc, const float end[2], const VertexRecord* neighbour) {
    const float nx = neighbour->position[0], nz = neighbour->position[2];
    int32_t feet = 0, inches = 0;
    // Restarts the label rounding before each drawing, so that repeated drawings of the same
    // dimension carry the same label.
    gDimRoundToggle = 1;
    const float p0[2] = {end[0], end[1]}, p1[2] = {nx, nz};
    DrawDimensionLine(dc, p0, p1, p0, p1, 1, 45.0f, 1, &feet, &inches, 0, 0, 5.0f);
}

void DrawVertexFeedback(HDC dc, ObjectRecord* h, const DragState& d, const DesignSettings* s) {
    VertexRecord* v = gPointerDragVertex;
    if (!v) return;
    VertexRecord* neighbour = gPointerEndDrag ? gPointerEndNeighbour : nullptr;
    // For a wall end the readout gives the length of the dragged segment alone; otherwise it gives
    // the length of the whole object.
    if (h->kind == OBJ_WALL && neighbour) {
        const float length = PlanDistance(d.current, neighbour->position);
        ShowLengthReadout(PointsToUnits(length, s, 0));
    } else {
        // GetObjectLength reads the real vertices, so the dragged one is moved for the measurement
        // and put back straight after. Left moved, it would be shifted again at the release.
        const float saved[3] = {v->position[0], v->position[1], v->position[2]};
        v->position[0] += d.offset[0];
        v->position[2] += d.offset[1];
        const float length = GetObjectLength(h);
        CopyPoint(v->position, saved);
        ShowLengthReadout(length > 0.0f ? PointsToUnits(length, s, 0) : length);
    }
    // A vertex inside the chain gets the readout but no dimension line.
    if (!neighbour) return;
    const float moved[2] = {v->position[0] + d.offset[0], v->position[2] + d.offset[1]};
    DrawEndDimension(dc, moved, neighbour);
}

// The objects the previews of this gesture draw, taken at the press: the
// selection does not change while the Pointer drags it, so each mouse move
// walks only them and not the whole design.
DrawList gPointerPreview;

void DrawFeedback(ObjectRecord* h, const DragState& d, DocumentRecord* doc, uint32_t view,
                  uint16_t phase) {
    HWND plan = gPlanWindow;
    HDC dc = plan ? GetDC(plan) : nullptr;
    if (!dc) return;
    if (gPointerVertexDrag) DrawVertexFeedback(dc, h, d, doc->settings);
    // In a standard view most kinds are shown by the outline of the moved box; the preview kinds,
    // and other views, draw the moved objects themselves.
    if (IsStandardView(view) && !IsPreviewKind(h->kind)) {
        DrawDragOutline(dc, d.box);
    } else {
        RECT client = {};
        GetClientRect(plan, &client);
        // The drawing code needs the client area in logical units. The RECT is converted as two
        // points, its top left and bottom right corners.
        DPtoLP(dc, reinterpret_cast<POINT*>(&client), 2);
        // The corrected point goes into a copy, so gDragRecord keeps the raw pointer position from
        // which ComputeDrag starts.
        DragTransform drag = gDragRecord;
        CopyPoint(drag.current, d.current);
        uint32_t flags = DRAW_SELECTED | DRAW_XOR | DRAW_MOVE | DRAW_SELECTED_VERTICES;
        if (phase == TOOL_PHASE_DOWN) flags |= DRAW_BLACK;
        if (OneAxisMove(h)) flags |= DRAW_DOMINANT_AXIS;
        if (phase == TOOL_PHASE_DOWN) gPointerPreview = CollectDrawList(doc->firstLayer, flags);
        DrawDesignList(dc, doc->firstLayer, gPointerPreview, &client, flags, &drag);
        // Emptied after the last drawing, so the list does not outlive the gesture whose objects
        // it names.
        if (phase == TOOL_PHASE_UP) gPointerPreview = DrawList{};
    }
    ReleaseDC(plan, dc);
}

// ---- The release -----------------------------------------------------------

void MoveSelection(ObjectRecord* h, DragState& d, DocumentRecord* doc) {
    const float* p = gDragRecord.start;
    // An end dropped less than 10 from its neighbour in plan goes back to its start in x and
    // depth, which keeps the segment from collapsing. A drop 8 away is undone this way; one 10
    // away stands.
    if (gPointerEndDrag && gPointerEndNeighbour &&
        PlanDistance(d.current, gPointerEndNeighbour->position) < 10.0f) {
        d.current[0] = p[0];
        d.current[2] = p[2];
    }
    gUndoAvailable = 1;
    TransformParams params = {};
    // The move is taken from the corrected current point and not from d.offset, which still holds
    // the drag before the lot and guides limited it.
    for (int i = 0; i < 3; ++i) params.offset[i] = d.current[i] - p[i];
    if (gPointerElevationMove) params.offset[0] = params.offset[2] = 0.0f;
    // The choice of axis is made again here, because ComputeDrag applied it to d.offset and left
    // the current point free on both axes.
    if (OneAxisMove(h)) {
        float& a = params.offset[d.first];
        float& b = params.offset[d.second];
        if (std::fabs(a) <= std::fabs(b)) {
            a = 0.0f;
        } else {
            b = 0.0f;
        }
    }
    // The release point is rewritten to the move really made, after limits and axis choice.
    for (int i = 0; i < 3; ++i) gReleasePoint[i] = gAnchorPoint[i] + params.offset[i];
    {
        WaitCursor wait;
        DoObjectCommandOnLayers(doc->firstLayer, true, OP_MOVE, ToOpParam(&params));
        // Snapping runs after the move, so it acts on the new positions.
        if (Get(doc->settings, DS_SNAP_TO_GRID) && h->kind == OBJ_WALL) {
            DoObjectCommandOnLayers(doc->firstLayer, true, OP_GRID_SNAP, 0);
        }
    }
    InvalidatePlan();
}

// The openings are checked against the rebuilt wall, and the 3D object is updated last, from the
// finished result.
void FinishWall(ObjectRecord* wall) {
    RebuildWall(wall);
    CheckWallOpenings(wall);
    UpdateObject3D(wall);
}

// Closes the wall by giving up its last vertex; the openings on the last
// segment move to the closing one.
void CloseWallAtFirst(ObjectRecord* wall, VertexRecord* first, VertexRecord* last) {
    // The dragged first vertex takes the exact place of the last one, so the closing leaves no
    // gap. The openings are handed over while both vertices are still in the chain, and the last
    // vertex is freed only when nothing more needs it.
    CopyPoint(first->position, last->position);
    RehomeWallOpenings(wall, last, first, wall);
    UnlinkVertex(last, wall);
    wall->closed = 1;
    FreeVertex(last);
}

// Here the dragged last vertex is the one given up, so no position is copied. It is freed on
// return, and the caller must drop its own pointer to it.
void CloseWallAtLast(ObjectRecord* wall, VertexRecord* dragged, VertexRecord* first) {
    RehomeWallOpenings(wall, dragged, first, wall);
    UnlinkVertex(dragged, wall);
    wall->closed = 1;
    FreeVertex(dragged);
}

bool IsChainEnd(const VertexRecord* v) {
    return !v->previous || !v->next;
}

struct EndSearch {
    bool otherWall = false;  // another wall was hit
    HitRecord hit = {};      // what it hit
    bool candidate = false;  // the dragged wall's other end lies under the release
    HitRecord closing = {};
};

// Tests the dragged wall itself: a drop on its own other end may close it.
void TestOwnEnd(ObjectRecord* wall, EndSearch& found) {
    // A reference to the global record: replacing the vertex below changes gMouseDownHit itself,
    // and the copy in found.closing is taken afterwards.
    HitRecord& hit = gMouseDownHit;
    VertexRecord* v = hit.vertexHit ? hit.vertex : nullptr;
    // In a wall of two vertices the other end is the dragged end's own neighbour, so there is no
    // loop to close.
    if (!v || !IsChainEnd(v) || wall->vertexCount <= 2 || wall->closed) return;
    // The hit test may report the dragged first vertex, which lies under the release itself. The
    // last vertex is then tested in its place, as that is the one a closing needs.
    if (v == gPointerEndVertex && gPointerEndIsFirst) {
        VertexRecord* last = GetLastVertex(wall);
        if (last && HitTestVertex(last, &hit, 0, 0)) {
            hit.vertex = last;
            hit.object = wall;
            CopyPoint(hit.hitPoint, last->position);
        }
    }
    found.candidate = true;
    found.closing = hit;
}

EndSearch SearchWallEnds(DocumentRecord* doc, ObjectRecord* wall) {
    EndSearch found;
    DesignSettings* s = doc->settings;
    const uint16_t tolerance = Get(s, DS_PICK_TOLERANCE);
    // The pick tolerance is widened for this search only. Every way out of the loop leads to the
    // line that restores it, and an early return would leave the setting changed.
    Set(s, DS_PICK_TOLERANCE, uint16_t(ZoomInt(20)));
    const int16_t walls[] = {OBJ_WALL};
    for (ObjectRecord* o = doc->workingLayer->firstObject; o; o = o->next) {
        // Each object is tested on a fresh record, so that no flag of an
        // earlier test stands in the answer.
        gMouseDownHit = {};
        gMouseDownHit.pressX = gReleaseDevicePoint.x;
        gMouseDownHit.pressY = gReleaseDevicePoint.y;
        if (!HitTestObject(o, &gMouseDownHit, 0, walls, 1)) continue;
        if (o != wall) {
            found.otherWall = true;
            found.hit = gMouseDownHit;
            // The first other wall found ends the search. An answer already noted for the dragged
            // wall stays in the result.
            break;
        }
        TestOwnEnd(wall, found);
    }
    Set(s, DS_PICK_TOLERANCE, tolerance);
    return found;
}

// The wall's first segment changed its length: its openings keep their place.
void ShiftFirstSegmentOpenings(ObjectRecord* wall) {
    if (!gPointerEndIsFirst || !gPointerEndNeighbour) return;
    const float oldLength = PlanDistance(gPointerSavedEnd, gPointerEndNeighbour->position);
    const float newLength =
        PlanDistance(gPointerEndVertex->position, gPointerEndNeighbour->position);
    // A first segment that grew from 200 to 260 gives a shift of 60. The value is kept so that
    // TakeBackShortSegment can apply its opposite.
    gPointerOpeningShift = newLength - oldLength;
    if (gPointerOpeningShift == 0.0f) return;
    ShiftSegmentOpenings(wall, gPointerEndVertex, gPointerOpeningShift);
    NoteUndoOpeningShift(wall, gPointerEndVertex, gPointerOpeningShift);
}

// A segment left shorter than 20 is taken back, with its openings.
void TakeBackShortSegment(ObjectRecord* wall) {
    // A segment of 15 is taken back and one of exactly 20 stays.
    if (PlanDistance(gPointerEndVertex->position, gPointerEndNeighbour->position) >= 20.0f) {
        return;
    }
    // The wall returns to its state at the press, so the move leaves nothing to undo.
    gUndoAvailable = 0;
    CopyPoint(gPointerEndVertex->position, gPointerSavedEnd);
    CopyPoint(gPointerEndNeighbour->position, gPointerSavedNeighbour);
    // The shift is still 0 when the last end was dragged or the length did not change, and the
    // openings then need no correction.
    if (gPointerOpeningShift != 0.0f) {
        ShiftSegmentOpenings(wall, gPointerEndVertex, -gPointerOpeningShift);
    }
    RecomputeObjectBounds(wall);
}

void DropWallEnd(DocumentRecord* doc) {
    ObjectRecord* wall = gPointerEndObject;
    if (!wall || wall->kind != OBJ_WALL || !doc->workingLayer || !gPointerEndVertex) return;
    // Done before the search and the closing, while the dragged vertex and its neighbour are still
    // certain to exist.
    if (gPointerVertexDrag) ShiftFirstSegmentOpenings(wall);
    EndSearch found = SearchWallEnds(doc, wall);
    // Another wall hit along its length, not at a vertex, does not count as an end to join. The
    // drop is then handled on the dragged wall alone.
    const bool otherEnd = found.otherWall && found.hit.vertexHit && found.hit.vertex;
    if (!otherEnd) {
        VertexRecord* first = wall->firstVertex;
        VertexRecord* last = GetLastVertex(wall);
        VertexRecord* target = found.candidate ? found.closing.vertex : nullptr;
        // Closing needs the end under the release to be the opposite of the dragged one. The two
        // branches differ in which vertex survives: it is the wall's first in both.
        if (target && target == last && gPointerEndIsFirst && gPointerEndVertex == first) {
            CloseWallAtFirst(wall, first, last);
            gUndoAvailable = 0;
        } else if (target && target == first && !gPointerEndIsFirst && gPointerEndVertex == last) {
            CloseWallAtLast(wall, gPointerEndVertex, first);
            // CloseWallAtLast has freed this vertex.
            gPointerEndVertex = nullptr;
            gUndoAvailable = 0;
        } else if (!found.candidate) {
            TakeBackShortSegment(wall);
        }
        FinishWall(wall);
    } else {
        ObjectRecord* other = found.hit.object;
        VertexRecord* b = found.hit.vertex;
        // Both walls must be open and the vertex hit must be an end of its chain. If JoinWalls
        // declines, the walls stay separate and the move can still be undone.
        if (!wall->closed && !other->closed && IsChainEnd(b) &&
            JoinWalls(wall, gPointerEndVertex, other, b)) {
            gUndoAvailable = 0;
        }
    }
    gPointerEndObject = nullptr;
    gPointerEndVertex = nullptr;
    InvalidatePlan();
}

void Release(ObjectRecord* h, DragState& d, DocumentRecord* doc) {
    // The move comes before the view orientation is restored and gPointerElevationMove is cleared,
    // since it depends on both.
    if (h && !SamePoint(gReleasePoint, gAnchorPoint)) MoveSelection(h, d, doc);
    gDraggingObjects = 0;
    gMouseCaptured = 0;
    ReleaseCapture();
    // The Wall tool had given way to the Pointer for this gesture and now becomes current again.
    if (gWallToolSuspended) {
        gCurrentTool = TOOL_WALL;
        gWallToolSuspended = 0;
    }
    if (gPointerElevationMove) {
        Set(doc->settings, DS_VIEW_ORIENTATION, gPointerSavedOrientation);
        gPointerElevationMove = false;
    }
    // The wall end is settled last, with its vertices already at their dropped positions.
    if (gPointerEndDrag && gPointerEndNeighbour) {
        DropWallEnd(doc);
        ShowLengthReadout(0.0f);
        gPointerEndDrag = false;
        gPointerEndNeighbour = nullptr;
    }
}

// Doors, windows and deck steps slide along their host in their own loops.
bool TrackHostedPart(ObjectRecord* h, uint16_t phase) {
    // Returning true tells TrackPointerTool that the part has been dealt with, so none of the
    // ordinary drag steps run for it.
    if (!h || !IsOpeningKind(h->kind)) return false;
    // The whole slide happens inside the press, so the capture is given up here and later phases
    // have nothing to do but clear the dragging flag.
    if (phase == TOOL_PHASE_DOWN) {
        if (h->kind == OBJ_DECK_STEPS) {
            DragSelectedSteps();
            if (ObjectRecord* deck = h->parent) {
                RebuildDeck(deck);
                UpdateObject3D(deck);
            }
        } else {
            DragSelectedOpening();
        }
        gMouseCaptured = 0;
        ReleaseCapture();
    }
    gDraggingObjects = 0;
    return true;
}

}  // namespace

// Runs once for each phase of the gesture. The press measures the selection and sets the drag's
// state, every phase recomputes the drag and draws its feedback, and the release commits it.
void TrackPointerTool(float, float, float, uint16_t phase) {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !doc->settings) return;
    gDraggingObjects = 1;
    const uint32_t view = GetCurrentViewCommand();
    ObjectRecord* h = gMouseDownHit.object;
    if (phase == TOOL_PHASE_DOWN) {
        // Seeding must precede the gathering of bounds. If nothing is gathered the box keeps its
        // seed values, which ComputeDrag recognises.
        Seed3DBounds(gPointerDragBox);
        GetLayers3DBounds(doc->workingLayer, true, gPointerDragBox, false);
    }
    if (TrackHostedPart(h, phase)) return;
    // Must precede ComputeDrag, which reads the axis lock, the elevation move and the view
    // orientation set here.
    if (phase == TOOL_PHASE_DOWN && h) PressOnObject(h, doc, view);
    DragState d = ComputeDrag(h, doc->settings);
    if (h) DrawFeedback(h, d, doc, view, phase);
    // Release follows the last feedback, because that drawing is worked out from vertices still in
    // their old places.
    if (phase == TOOL_PHASE_UP) Release(h, d, doc);
}
