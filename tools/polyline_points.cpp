// Point-by-point input: the modal loop in which the user clicks the points
// of an outline one by one, with a rubber band and a live dimension to the
// pointer, until a right click, a double click, a key or a click back on the
// first point ends it.
#include <windowsx.h>

#include <cmath>

#include "frame_shared/drawing.h"
#include "model/constructors.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/outlines.h"
#include "model/projection.h"
#include "model/settings.h"
#include "model/units.h"
#include "planview/planview.h"
#include "shared/gnrlmath.h"
#include "tools/point_tools.h"
#include "tools/tools.h"

namespace {

void CopyPoint(float to[3], const float from[3]) {
    for (int i = 0; i < 3; ++i) to[i] = from[i];
}

float Distance3D(const float a[3], const float b[3]) {
    return Get3DLineLength(a[0], a[1], a[2], b[0], b[1], b[2]);
}

// Within the step threshold of another point in every axis.
bool WithinStep(const float a[3], const float b[3]) {
    for (int i = 0; i < 3; ++i) {
        if (!(std::fabs(a[i] - b[i]) < POLYLINE_MIN_STEP)) return false;
    }
    return true;
}

// The rubber band from a to b.
void DrawBand(HDC dc, const float a[3], const float b[3]) {
    if (dc) DrawModelLine(dc, a[0], a[1], a[2], b[0], b[1], b[2], 0);
}

// The live dimension from a to b in its tracking style (its label inverted
// like the band, so drawing it again removes it); the label rounding starts
// afresh each time, so that both drawings show the same label.
void DrawLiveDimension(HDC dc, const float a[3], const float b[3]) {
    const float p0[2] = {a[0], a[2]}, p1[2] = {b[0], b[2]};
    int32_t feet = 0, inches = 0;
    gDimRoundToggle = 1;
    DrawDimensionLine(dc, p0, p1, p0, p1, 1, 5.0f, 1, &feet, &inches, 0, 0, 5.0f);
}

// SHIFT as the gesture last sampled it.
bool ShiftHeld() {
    return (gToolModifiers & TOOLMOD_SHIFT) != 0;
}

// The plan logical point of a mouse message, whichever window it went to.
POINT MessagePoint(const MSG& msg) {
    POINT p = {GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    HWND plan = gPlanWindow;
    if (!plan) return p;
    if (msg.hwnd && msg.hwnd != plan) {
        ClientToScreen(msg.hwnd, &p);
        ScreenToClient(plan, &p);
    }
    if (HDC dc = GetDC(plan)) {
        DPtoLP(dc, &p, 1);
        ReleaseDC(plan, dc);
    }
    return p;
}

ObjectRecord* EndPolyline(ObjectRecord* polyline, const PolylineOptions& options, bool closed);

// One run of the input, from the first point to the end.
class PointInput {
public:
    PointInput(DocumentRecord* doc, const PolylineOptions& options)
        : settings_(doc->settings), floor_(doc->workingLayer), options_(options) {}

    // Makes the polyline at the first point, released at `at` in the plan;
    // false when it cannot be made. The pointer is taken to be where the
    // release was: one that has gone on before a busy program read the
    // click gets its band at the input's first look, before any click or
    // key it reads.
    bool Begin(const float first[3], POINT at) {
        CopyPoint(first_, first);
        CopyPoint(last_, first);
        CopyPoint(pointer_, first);
        polyline_ = AddPolylinePoint(nullptr, first[0], first[1], first[2], floor_, 1, true);
        if (!polyline_) return false;
        cursor_ = at;
        return true;
    }

    void Run();
    ObjectRecord* End();

private:
    void Follow();
    bool TakeClick(UINT message);
    void ReadPointer(POINT at, bool shift);
    void Append();
    void DrawFeedback();
    void EraseFeedback();
    void DrawPolyline();

    DesignSettings* settings_;
    LayerRecord* floor_;
    PolylineOptions options_;
    ObjectRecord* polyline_ = nullptr;
    float first_[3] = {};
    float last_[3] = {};     // the last vertex
    float pointer_[3] = {};  // the pointer's model point
    float shown_[3] = {};    // where the rubber band and dimension are drawn
    bool feedbackShown_ = false;
    bool closed_ = false;
    POINT cursor_ = {};
    PlanFeedbackDC dc_;
};

void PointInput::Run() {
    Follow();
    for (;;) {
        MSG msg;
        if (!CheckForClick(&msg)) {
            Follow();
            continue;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_SHIFT) continue;
        EraseFeedback();
        // A click counts where it was made and with the SHIFT key as it was
        // then; a key where the pointer is.
        if (msg.message == WM_KEYDOWN) {
            ReadPointer(cursor_, ShiftHeld());
        } else {
            ReadPointer(MessagePoint(msg), (msg.wParam & MK_SHIFT) != 0);
        }
        if (TakeClick(msg.message)) return;
    }
}

// The pointer's model point: snapped, kept in the lot, and constrained
// against the last vertex as the tool and SHIFT ask.
void PointInput::ReadPointer(POINT at, bool shift) {
    cursor_ = at;
    float p[3];
    CopyPoint(p, pointer_);
    MouseToModelPoint(cursor_.x, cursor_.y, &p[0], &p[1], &p[2], 1, &gMouseDownHit, 1);
    ClampPointToLot(gAnchorPoint, p);
    if (shift != (options_.constrainWithoutShift != 0))
        ConstrainPolylinePoint(GetViewOrientation(settings_), last_, p);
    CopyPoint(pointer_, p);
}

void PointInput::Follow() {
    POINT c = {};
    GetPlanCursorPos(&c);
    const bool moved = c.x != cursor_.x || c.y != cursor_.y;
    const bool shift = ShiftKeyChanged();
    if (shift) UpdateShiftState();
    if (!moved && !shift) return;
    EraseFeedback();
    ReadPointer(c, ShiftHeld());
    DrawFeedback();
    if (gPlanWindow) {
        POINT client = {};
        GetCursorPos(&client);
        ScreenToClient(gPlanWindow, &client);
        PostMessageA(gPlanWindow, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
    }
    int first = 0, second = 0;
    GetOrientationAxes(GetViewOrientation(settings_), &first, &second);
    const float length =
        GetLineLength(last_[first], last_[second], pointer_[first], pointer_[second]);
    ShowLengthReadout(PointsToUnits(length, settings_, 0));
}

// The rubber band from the last vertex and the live dimension to the
// pointer.
void PointInput::DrawFeedback() {
    CopyPoint(shown_, pointer_);
    feedbackShown_ = true;
    HDC dc = dc_.get();
    DrawBand(dc, last_, shown_);
    DrawLiveDimension(dc, last_, shown_);
}

void PointInput::EraseFeedback() {
    if (!feedbackShown_) return;
    feedbackShown_ = false;
    HDC dc = dc_.get();
    DrawLiveDimension(dc, last_, shown_);
    DrawBand(dc, last_, shown_);
}

// The polyline in inverted ink, drawn as the kind it is becoming.
void PointInput::DrawPolyline() {
    if (!dc_) return;
    const int16_t kind = polyline_->kind;
    polyline_->kind = options_.drawingKind;
    DrawObject(dc_.get(), polyline_, nullptr, DRAW_ALL | DRAW_XOR, nullptr);
    polyline_->kind = kind;
}

void PointInput::Append() {
    DrawPolyline();  // erased
    AddPolylinePoint(polyline_, pointer_[0], pointer_[1], pointer_[2], floor_, 2, true);
    if (options_.curved) ComputeCurveHandles(polyline_);
    DrawPolyline();
    CopyPoint(last_, pointer_);
}

// True when the click ends the input.
bool PointInput::TakeClick(UINT message) {
    const bool ending = message != WM_LBUTTONDOWN && CountVertexChain(polyline_) >= 2;
    if (ending) {
        closed_ = options_.closable != 0;
        return true;
    }
    if (WithinStep(pointer_, last_)) return false;
    if (ZoomFloat(Distance3D(pointer_, first_)) >= POLYLINE_CLOSE_DISTANCE) {
        Append();
        ShowLengthReadout(0.0f);
        return false;
    }
    // Back on the first point: a closable shape closes there, an open one
    // takes the point as its last.
    if (options_.closable) {
        closed_ = true;
    } else {
        Append();
    }
    return true;
}

// Finishes the polyline; a closable shape of fewer than 3 points or an open
// one of fewer than 2 is no shape and is dropped.
ObjectRecord* PointInput::End() {
    ObjectRecord* made = EndPolyline(polyline_, options_, closed_);
    InvalidatePlan();
    return made;
}

// The end of the input: the polyline closed or open as it ended, with the
// tool's curves and the design's colour; dropped when it is too short.
ObjectRecord* EndPolyline(ObjectRecord* polyline, const PolylineOptions& options, bool closed) {
    AddPolylinePoint(polyline, 0.0f, 0.0f, 0.0f, polyline->layer, 3, true);
    const uint32_t n = CountVertexChain(polyline);
    if (n < (options.closable ? 3u : 2u)) {
        DisposeObject(polyline);
        return nullptr;
    }
    polyline->closed = closed ? 1 : 0;
    polyline->kind = closed ? OBJ_REGION : OBJ_CURVE;
    polyline->vertexCount = n;
    if (options.curved) ComputeCurveHandles(polyline);
    polyline->color1 = Get(CurrentSettings(), DS_WALL_COLOR);
    gLastCreatedObject = polyline;
    gUndoAvailable = 1;
    RecomputeObjectBounds(polyline);
    return polyline;
}

// The second click of an ending double click, and any other click within
// the double-click time, reaches no one.
void SwallowClicks() {
    const DWORD start = GetTickCount();
    const DWORD wait = DWORD(GetDoubleClickSpeed());
    MSG msg;
    while (GetTickCount() - start < wait) CheckForClick(&msg);
}

void EndGesture() {
    gMouseCaptured = 0;
    gDraggingObjects = 0;
    ReleaseCapture();
    ShowLengthReadout(0.0f);
}

}  // namespace

void ConstrainPolylinePoint(uint16_t orientation, const float last[3], float p[3]) {
    if (orientation == 2) {
        const float dx = std::fabs(p[0] - last[0]), dz = std::fabs(p[2] - last[2]);
        if (dz / 2.0f < dx && dx / 2.0f < dz) {
            p[2] = p[2] - last[2] >= 0.0f ? last[2] + dx : last[2] - dx;
        } else if (dx <= dz) {
            p[0] = last[0];
        } else {
            p[2] = last[2];
        }
        return;
    }
    // The elevations: the first axis (x or depth) and the elevation; the
    // smaller difference keeps the last point's value, ties the first axis.
    const int first = orientation == 3 ? 2 : 0;
    if (std::fabs(p[first] - last[first]) <= std::fabs(p[1] - last[1])) {
        p[first] = last[first];
    } else {
        p[1] = last[1];
    }
}

ObjectRecord* TrackPolylinePoints(int32_t px, int32_t py, float, float, float, uint16_t phase,
                                  const PolylineOptions& options) {
    if (phase != TOOL_PHASE_UP) {
        gDraggingObjects = 1;
        return nullptr;
    }
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !doc->settings || !doc->workingLayer) {
        EndGesture();
        return nullptr;
    }
    ObjectRecord* made = nullptr;
    bool ran = false;
    {
        PointInput input(doc, options);
        if (input.Begin(gReleasePoint, POINT{px, py})) {
            input.Run();
            made = input.End();
            ran = true;
        }
    }
    if (ran) SwallowClicks();
    EndGesture();
    return made;
}

ObjectRecord* MakePolylineObject(const float* points, uint32_t count,
                                 const PolylineOptions& options, bool closed) {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !doc->settings || !doc->workingLayer || !points || count == 0) return nullptr;
    ObjectRecord* polyline =
        AddPolylinePoint(nullptr, points[0], points[1], points[2], doc->workingLayer, 1, true);
    if (!polyline) return nullptr;
    for (uint32_t i = 1; i < count; ++i) {
        const float* p = points + 3 * i;
        AddPolylinePoint(polyline, p[0], p[1], p[2], doc->workingLayer, 2, true);
        if (options.curved) ComputeCurveHandles(polyline);
    }
    return EndPolyline(polyline, options, closed && options.closable);
}
