/*
 * Turns points of the model into scripted mouse input and reads back what the tools made of it.
 * The drag, move and click helpers convert through ScreenOf and only script events; Run plays them
 * to the end, while Step stops inside a tool's loop so that a test can look or add input. Results
 * are read from the working floor's object chain, the plan's pixels and the undo text. SetUp must
 * fix snap and zoom first, or the points would not land where the tests expect.
 */
#include "tests/tools/cad_tools_fixture.h"

#include "model/settings.h"
#include "palettes/palettes.h"
#include "planview/planview.h"
#include "shell/shell.h"
#include "tools/tools.h"

void CadTools::SetUp() {
    PlanUi::SetUp();
    // The next step dereferences gCurrentDocument, so it must not run after a failed start.
    if (HasFatalFailure()) return;
    Do([] {
        DesignSettings* s = gCurrentDocument->settings;
        Set(s, DS_SNAP_TO_GRID, 0);
        Set(s, DS_ZOOM, 1.0f);
        Set(s, DS_PLAN_VIEW_ZOOM, 1.0f);
        // The view is reset after the zooms are stored, and UpdateWindow then paints any pending
        // area at once, before a test captures pixels.
        ResetPlanView();
        UpdateWindow(gPlanWindow);
    });
}

void CadTools::UseTool(uint16_t tool, uint16_t subTool) {
    Do([tool, subTool] {
        gCurrentTool = tool;
        if (subTool) gCadSubTool = subTool;
    });
}

void CadTools::PressToolButton(uint16_t tool) {
    POINT p{};
    S().Call([tool, &p] {
        HWND button = GetDlgItem(gMainToolWindow, tool);
        // GetDlgItem gives null when the main window has no such button, and the drawing tools'
        // window is tried next.
        if (!button) button = GetDlgItem(gDrawToolWindow, tool);
        RECT r{};
        GetClientRect(button, &r);
        p = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(button, &p);
    });
    S().Run();
    // The pause keeps this click from pairing with an earlier one as a double click.
    S().Pause(1000);
    S().Click(p.x, p.y);
    S().Run();
}

void CadTools::DragAt(float x0, float z0, float x1, float z1, int steps) {
    const POINT a = ScreenOf(x0, z0), b = ScreenOf(x1, z1);
    S().Pause(1000);
    S().Drag(a.x, a.y, b.x, b.y, steps);
}

void CadTools::MoveAt(float x, float z) {
    const POINT p = ScreenOf(x, z);
    S().Move(p.x, p.y);
}

void CadTools::ClickAt(float x, float z, int button) {
    const POINT p = ScreenOf(x, z);
    S().Move(p.x, p.y);
    S().Click(p.x, p.y, button);
}

void CadTools::Run() {
    S().Run();
}

void CadTools::Step() {
    EXPECT_TRUE(S().RunUntilPolling()) << "the tool waits in its loop";
}

void CadTools::DragRun(float x0, float z0, float x1, float z1, int steps) {
    DragAt(x0, z0, x1, z1, steps);
    Run();
}

std::vector<ObjectRecord*> CadTools::FloorObjects() const {
    std::vector<ObjectRecord*> out;
    // Without a working floor the list is simply empty.
    for (ObjectRecord* o = Floor() ? Floor()->firstObject : nullptr; o; o = o->next)
        out.push_back(o);
    return out;
}

ObjectRecord* CadTools::LastObject() const {
    std::vector<ObjectRecord*> all = FloorObjects();
    // Tests take this as the newest object, which relies on new objects going to the end of the
    // chain.
    return all.empty() ? nullptr : all.back();
}

std::vector<std::vector<float>> CadTools::Points(const ObjectRecord* object) {
    std::vector<std::vector<float>> out;
    for (VertexRecord* v = object ? object->firstVertex : nullptr; v; v = v->next)
        out.push_back({v->position[0], v->position[1], v->position[2]});
    return out;
}

std::vector<COLORREF> CadTools::PlanPixels() const {
    RECT r;
    GetClientRect(Plan(), &r);
    std::vector<COLORREF> out;
    // A client rectangle starts at (0, 0), so right and bottom are its width and height.
    out.reserve(size_t(r.right) * size_t(r.bottom));
    for (int y = 0; y < r.bottom; ++y) {
        for (int x = 0; x < r.right; ++x) out.push_back(ClientPixel(Plan(), x, y));
    }
    return out;
}

int CadTools::Differences(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
    // Captures of different sizes cannot be compared; -1 fails a test for 0 as well as one for a
    // minimum.
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

std::string CadTools::UndoLabel() const {
    bool enabled = false;
    std::string text = GetUndoMenuText(Doc(), &enabled);
    return enabled ? text : "-";
}
