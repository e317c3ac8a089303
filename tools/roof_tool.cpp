// The Roof tool: a rectangle dragged from corner to corner, previewed with
// its ridge as the roof style places it, and made a roof on top of the
// working floor at the release.
#include <cmath>

#include "builders/builders.h"
#include "model/bounds.h"
#include "model/constructors.h"
#include "model/objects.h"
#include "model/settings.h"
#include "model/units.h"
#include "planview/planview.h"
#include "shared/rounding.h"
#include "tools/point_tools.h"
#include "tools/tools.h"
#include "tools/tools_internal.h"
#include "view3d/view3d.h"

namespace {

// Works out a roof's outline and ridge from two opposite corners, draws them in each mouse phase
// and builds the roof object at the release. GetRoofSketch does the geometry for both uses: the
// feedback takes its corners and ridge in the style from the settings, the object only its
// corners. At the release the tracking function passes the press and release points to
// MakeRoofObject, which reads the current design's settings and returns null when no roof can be
// made.
inline constexpr uint32_t ROOFING_TEXTURE = 1250;
inline constexpr uint32_t SIDING_TEXTURE = 850;
inline constexpr RGB16 ROOFING_COLOR{0xDFDF, 0xCDCD, 0xB5B5};
inline constexpr RGB16 SIDING_COLOR{58000, 58000, 58000};

void SetPoint(float out[3], float x, float y, float z) {
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

void Midpoint(const float a[3], const float b[3], float out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = (a[i] + b[i]) / 2.0f;
}

// Compares whole points, so corners that differ only by a fraction count as the same and make no
// roof.
bool SamePoint(const float a[3], const float b[3]) {
    for (int i = 0; i < 3; ++i) {
        if (RoundToI16(a[i]) != RoundToI16(b[i])) return false;
    }
    return true;
}

// How a roof style moves the two ridge ends along the long sides, in
// half-widths of the roof: +1 inwards, -1 outwards, 0 not at all.
struct StyleRidge {
    float r1;
    float r2;
    uint8_t side1;
    uint8_t side2;
};

// A short side is flagged exactly where its ridge end moves inwards. An end that stays put lies on
// the short side's midpoint, so the two segments from it to the corners already trace that side.
StyleRidge RidgeOfStyle(uint32_t style) {
    switch (style) {
        case 1: return {1.0f, 1.0f, 1, 1};
        case 3: return {1.0f, 0.0f, 1, 0};
        case 4: return {-1.0f, 0.0f, 0, 0};
        case 5: return {-1.0f, 1.0f, 0, 1};
        case 6: return {-1.0f, -1.0f, 0, 0};
        default: return {0.0f, 0.0f, 0, 0};
    }
}

void DrawSketch(HDC dc, const RoofSketch& k) {
    // The long sides are drawn for every style; the short ones depend on the flags.
    DrawFeedbackSegment(dc, k.corners[0], k.corners[1]);
    DrawFeedbackSegment(dc, k.corners[2], k.corners[3]);
    if (k.shortSides[0]) DrawFeedbackSegment(dc, k.corners[3], k.corners[0]);
    if (k.shortSides[1]) DrawFeedbackSegment(dc, k.corners[1], k.corners[2]);
    DrawFeedbackSegment(dc, k.ridge[0], k.ridge[1]);
    DrawFeedbackSegment(dc, k.ridge[0], k.corners[3]);
    DrawFeedbackSegment(dc, k.ridge[0], k.corners[0]);
    DrawFeedbackSegment(dc, k.ridge[1], k.corners[1]);
    DrawFeedbackSegment(dc, k.ridge[1], k.corners[2]);
}

// Invalidates the roof's plan area (zoomed, in device units, grown by 5).
void InvalidateObjectArea(const ObjectRecord* object) {
    float rect[4];
    SeedPlanBounds(rect);
    GetObjectBoxPlanBounds(object, false, rect, false);
    ZoomFloatRect(rect);
    const RECT r = PlanRectToDevice(rect);
    if (gPlanWindow) InvalidateRect(gPlanWindow, &r, TRUE);
}

}  // namespace

// Example: A at (0, 0) and C at (400, 200) in x and depth give long sides along x and a ridge from
// (0, 100) to (400, 100). The half-width is 100, so style 1 pulls the ridge in to run from 100 to
// 300.
RoofSketch GetRoofSketch(const float a[3], const float c[3], uint32_t style) {
    RoofSketch k = {};
    const float y = a[1];
    // A square counts as running along depth. In style 1 both its ridge ends meet at the centre.
    k.alongDepth = std::fabs(a[0] - c[0]) <= std::fabs(a[2] - c[2]) ? 1 : 0;
    // The corners from A and C, the first edge a long side; the short side
    // through (A.x, C.depth) joins corners 3 and 0, the other corners 1 and 2.
    if (k.alongDepth) {
        SetPoint(k.corners[0], a[0], y, c[2]);
        SetPoint(k.corners[1], a[0], y, a[2]);
        SetPoint(k.corners[2], c[0], y, a[2]);
        SetPoint(k.corners[3], c[0], y, c[2]);
    } else {
        SetPoint(k.corners[0], a[0], y, a[2]);
        SetPoint(k.corners[1], c[0], y, a[2]);
        SetPoint(k.corners[2], c[0], y, c[2]);
        SetPoint(k.corners[3], a[0], y, c[2]);
    }
    Midpoint(k.corners[3], k.corners[0], k.ridge[0]);
    Midpoint(k.corners[1], k.corners[2], k.ridge[1]);
    // u runs along the long sides from R1's short side towards R2's.
    const int axis = k.alongDepth ? 2 : 0;
    const float span = k.ridge[1][axis] - k.ridge[0][axis];
    // The sign follows the drag direction, so that +1 in the style table means inwards whichever
    // corner was pressed. A drag without extent gives 0 and leaves the ridge alone.
    const float u = span > 0.0f ? 1.0f : (span < 0.0f ? -1.0f : 0.0f);
    const int across = k.alongDepth ? 0 : 2;
    const float h = std::fabs(k.corners[0][across] - k.corners[3][across]) / 2.0f;
    const StyleRidge st = RidgeOfStyle(style);
    k.ridge[0][axis] += st.r1 * h * u;
    k.ridge[1][axis] -= st.r2 * h * u;
    k.shortSides[0] = st.side1;
    k.shortSides[1] = st.side2;
    return k;
}

ObjectRecord* MakeRoofObject(const float a[3], const float c[3]) {
    DocumentRecord* doc = gCurrentDocument;
    LayerRecord* floor = doc ? doc->workingLayer : nullptr;
    const DesignSettings* s = doc ? doc->settings : nullptr;
    if (!floor || !s || SamePoint(a, c)) return nullptr;
    // Floor height is stored in inches and must be converted to points before it is taken from the
    // press elevation.
    float base[3] = {a[0], a[1] - InchesToPoints(floor->floorHeight, s), a[2]};
    // The fixed style does no harm to the result: only the corners are read, and they do not
    // depend on the style.
    RoofSketch k = GetRoofSketch(base, c, 1);
    float positions[12], zero[12] = {};
    for (int i = 0; i < 4; ++i) {
        // Flattens the corners to x, elevation, depth triples; corner 2 starts at index 6.
        for (int j = 0; j < 3; ++j) positions[i * 3 + j] = k.corners[i][j];
    }
    ObjectRecord* roof =
        CreateCurveRegion(positions, nullptr, zero, zero, nullptr, nullptr, 4, floor, true);
    if (!roof) return nullptr;
    roof->kind = OBJ_ROOF;
    roof->closed = 1;
    // Pitch, ceiling and style are read from the settings at creation and stored on the roof
    // before RebuildRoof runs.
    RoofPitch(roof) = GetSettingF32(s, DS_ROOF_PITCH);
    RoofCathedral(roof) = int16_t(GetSettingU16(s, DS_CATHEDRAL_CEILING));
    RoofStyleCode(roof) = GetSettingU32(s, DS_ROOF_STYLE);
    VertexRecord* first = roof->firstVertex;
    first->frontTextureId = ROOFING_TEXTURE;
    first->backTextureId = SIDING_TEXTURE;
    first->frontColor = ROOFING_COLOR;
    first->backColor = SIDING_COLOR;
    // Set only once the object exists, so a failed creation leaves the undo state and the last
    // created object untouched.
    gUndoAvailable = 1;
    gLastCreatedObject = roof;
    InvalidateObjectArea(roof);
    RebuildRoof(roof);
    BuildObject3D(roof);
    InvalidatePlan();
    return roof;
}

void TrackRoofTool(int32_t, int32_t, float x, float y, float z, uint16_t phase) {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !doc->settings) return;
    // The moving corner takes the elevation of the press, which keeps the sketch level.
    const float c[3] = {x, gAnchorPoint[1], z};
    {
        // The block closes the feedback DC before the release goes on to build the roof.
        PlanFeedbackDC dc;
        DrawSketch(dc.get(),
                   GetRoofSketch(gAnchorPoint, c, GetSettingU32(doc->settings, DS_ROOF_STYLE)));
    }
    if (phase != TOOL_PHASE_UP) return;
    MakeRoofObject(gAnchorPoint, gReleasePoint);
    // The capture ends whether or not a roof was made.
    gMouseCaptured = 0;
    ReleaseCapture();
}
