/*
 * Drives the running program with mouse input aimed at model points, then reads the result back
 * from the document's records and the plan's pixels. Aim turns a model point into a screen point;
 * DragModel and ClickModel send their input there, and act with whatever tool UseTool has set
 * before. FloorObjects and Children return lists of pointers into the live document, so they hold
 * only until an edit frees those objects. AttachOpening works on the records directly, without any
 * input.
 */
#include "tests/tools/tool_e2e_fixture.h"

#include <cmath>

#include <cstdlib>

#include "builders/builders.h"
#include "model/objects.h"
#include "model/projection.h"
#include "model/settings.h"
#include "planview/planview.h"
#include "tools/tools.h"

namespace {

// Presses of one test come this far apart, so that none is taken for the
// second click of a double click.
constexpr uint32_t kApart = 1000;

}  // namespace

void ToolUi::UseTool(uint16_t tool) {
    S().Call([tool] { gCurrentTool = tool; });
    S().Run();
}

POINT ToolUi::Aim(P2 p) const {
    // The plan's logical unit is 1 / zoom model points: the first logical
    // point at or past p lies less than one unit inside p's snap cell.
    float vx = p[0], vy = 0.0f, vz = p[1];
    TransformToView(&vx, &vy, &vz, gCosViewTilt, gSinViewTilt, gCosViewTurn, gSinViewTurn,
                    gViewOriginX, gViewOriginY, gViewOriginZ, 1);
    // The 0.05 keeps a value that falls on a cell's edge, or a rounding error short of it, from
    // staying there: at zoom 1 both 100.0 and 99.97 become 101, and 100.5 becomes 101 too.
    POINT q{LONG(std::ceil(vx + 0.05f)), LONG(std::ceil(vy + 0.05f))};
    HDC dc = GetDC(Plan());
    // LPtoDP uses the mapping set in the plan's DC, so scroll and zoom are those in force at this
    // moment.
    LPtoDP(dc, &q, 1);
    ReleaseDC(Plan(), dc);
    ClientToScreen(Plan(), &q);
    return q;
}

void ToolUi::DragModel(P2 a, P2 b, int steps) {
    // Both ends are converted before any input is sent, so the drag goes to fixed screen points
    // even if the plan scrolls meanwhile.
    const POINT p = Aim(a);
    const POINT q = Aim(b);
    S().Pause(kApart);
    S().Drag(p.x, p.y, q.x, q.y, steps);
    S().Run();
}

void ToolUi::ClickModel(P2 p) {
    S().Pause(kApart);
    Click(Aim(p));
}

std::vector<ObjectRecord*> ToolUi::FloorObjects(int16_t kind) const {
    std::vector<ObjectRecord*> out;
    // Without a working floor the loop starts at null and the list stays empty.
    for (ObjectRecord* o = Floor() ? Floor()->firstObject : nullptr; o; o = o->next) {
        if (o->kind == kind) out.push_back(o);
    }
    return out;
}

std::vector<P2> ToolUi::Points(const ObjectRecord* o) {
    std::vector<P2> pts;
    for (const VertexRecord* v = o->firstVertex; v; v = v->next) {
        pts.push_back({v->position[0], v->position[2]});
    }
    return pts;
}

std::vector<ObjectRecord*> ToolUi::Children(const ObjectRecord* o) {
    std::vector<ObjectRecord*> c;
    for (ObjectRecord* k = o->firstChild; k; k = k->next) c.push_back(k);
    return c;
}

ObjectRecord* ToolUi::AttachOpening(ObjectRecord* wall, int ia, float c, float width,
                                    int16_t kind) {
    VertexRecord* a = GetVertexAt(wall, uint32_t(ia));
    // The last vertex has no successor, so its segment runs back to the first one, the closing
    // side of a closed wall.
    VertexRecord* b = a->next ? a->next : wall->firstVertex;
    float length = 0.0f;
    const float angle = GetLineLengthAndAngle(a->position[0], a->position[2], b->position[0],
                                              b->position[2], &length);
    const float zero[4] = {};
    ObjectRecord* o = NewObject(kind, 0, 1, RGB16_UNSET, RGB16_UNSET, 1.0f, 6, 0, zero, nullptr,
                                nullptr, wall, nullptr, nullptr);
    // The two vertices lie on the wall's line, half a width to either side of the centre: c = 100
    // and width = 36 put them 82 and 118 from a.
    for (float d : {c - width / 2, c + width / 2}) {
        float dx = 0, dz = 0;
        GetPointFromLengthAndAngle(angle, d, &dx, &dz);
        AppendVertex(NewVertex(1, 1, 0, 0, 0, 0, a->position[0] + dx, a->position[1],
                               a->position[2] + dz, 0, 0, 0, 0, 0, 0, o),
                     o);
    }
    o->rowCount = 1;
    auto* info = static_cast<OpeningInfo*>(std::calloc(1, sizeof(OpeningInfo)));
    info->kind = uint16_t(kind);
    info->style = kind == OBJ_DOOR ? 500 : 600;
    // These point at the wall's own vertices, so the record is valid only while those vertices
    // live.
    info->hostA = a;
    info->hostB = b;
    info->centerFromA = c;
    info->centerToB = length - c;
    info->width = width;
    info->height = 100.0f;
    info->trimWidth = 3.0f;
    o->kindData = info;
    // Openings are appended, so Children lists them in the order they were attached. On a wall
    // without children tail stays null and the opening becomes firstChild.
    ObjectRecord* tail = wall->firstChild;
    while (tail && tail->next) tail = tail->next;
    o->previous = tail;
    (tail ? tail->next : wall->firstChild) = o;
    RecomputeObjectBounds(o);
    BuildOpeningParts(o);
    return o;
}

std::vector<COLORREF> ToolUi::PlanPixels() const {
    RECT r{};
    GetClientRect(Plan(), &r);
    std::vector<COLORREF> px;
    for (int y = 0; y < r.bottom; ++y) {
        for (int x = 0; x < r.right; ++x) px.push_back(ClientPixel(Plan(), x, y));
    }
    return px;
}

std::vector<COLORREF> ToolUi::Patch(P2 p) const {
    const POINT s = ScreenOf(p[0], p[1]);
    std::vector<COLORREF> px;
    // Offsets -2 to 2 give 25 pixels row by row, the centre at index 12.
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) px.push_back(S().Pixel(s.x + dx, s.y + dy));
    }
    return px;
}

std::vector<std::string> ToolUi::Messages() const {
    std::vector<std::string> out;
    for (const harness::ModalEvent& e : S().ModalLog()) {
        if (e.kind == "messagebox") out.push_back(e.text);
    }
    return out;
}

std::string Describe(const std::vector<P2>& pts) {
    std::string out;
    for (const P2& p : pts) out += '(' + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ") ";
    return out;
}

void ExpectPlanPoints(const std::vector<P2>& got, const std::vector<P2>& want, float tol) {
    // Unequal sizes end this function here, before the loop could index past the shorter list; the
    // calling test goes on.
    ASSERT_EQ(got.size(), want.size()) << Describe(got);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i][0], want[i][0], tol) << "point " << i << ": " << Describe(got);
        EXPECT_NEAR(got[i][1], want[i][1], tol) << "point " << i << ": " << Describe(got);
    }
}
