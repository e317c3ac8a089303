/*
 * Starts the real program in a headless session for each test and ends it afterwards. Once the
 * program waits for input, the helpers read its windows and settings straight from its globals, so
 * input must be followed by a run before its effect can be seen. Model points pass through the
 * view transform, the plan's mapping and the client offset to reach the screen, where clicks and
 * pixel reads happen.
 */
#include "tests/planview/plan_ui_fixture.h"

#include <filesystem>

#include "model/projection.h"
#include "model/settings.h"
#include "model/units.h"
#include "planview/planview.h"
#include "shell/shell.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

void PlanUi::SetUp() {
    harness::Options options;
    options.appDir = VDECK_APP_DIR;
    session_ = std::make_unique<harness::Session>(options);
    S().Start([] {
        char none[] = "";
        return WinMain(GetModuleHandleA(nullptr), nullptr, none, SW_SHOWDEFAULT);
    });
    S().Run();
    ASSERT_NE(Plan(), nullptr);
    ASSERT_NE(Doc(), nullptr);
}

void PlanUi::TearDown() {
    // This runs even after a failed SetUp, so the session may be missing, and a test may already
    // have ended the program itself.
    if (session_ && !S().Exited()) Quit();
    session_.reset();
}

void PlanUi::Quit() {
    // The answer is lined up first because the question appears during the run below, when the
    // test has no turn to reply.
    S().AnswerMessageBox("Save changes before closing?", IDNO);
    S().CloseDisplay();
    S().Run();
}

DocumentRecord* PlanUi::Doc() const { return gCurrentDocument; }
DesignSettings* PlanUi::Settings() const { return Doc() ? Doc()->settings : nullptr; }
HWND PlanUi::Plan() const { return gPlanWindow; }
HWND PlanUi::DesignWindow() const { return gPlanWindow ? GetParent(gPlanWindow) : nullptr; }
LayerRecord* PlanUi::Floor() const { return Doc() ? Doc()->workingLayer : nullptr; }

POINT PlanUi::ScreenOf(float x, float depth) const {
    float vx = x, vy = 0.0f, vz = depth;
    // The point lies at height 0 and follows the view of this moment, so take it again after a
    // scroll, zoom or turn.
    TransformToView(&vx, &vy, &vz, gCosViewTilt, gSinViewTilt, gCosViewTurn, gSinViewTurn,
                    gViewOriginX, gViewOriginY, gViewOriginZ, 1);
    POINT p{RoundToI16(vx), RoundToI16(vy)};
    HDC dc = GetDC(Plan());
    LPtoDP(dc, &p, 1);
    ReleaseDC(Plan(), dc);
    ClientToScreen(Plan(), &p);
    return p;
}

POINT PlanUi::ScreenOfClient(HWND window, int x, int y) const {
    POINT p{x, y};
    ClientToScreen(window, &p);
    return p;
}

COLORREF PlanUi::ClientPixel(HWND window, int x, int y) const {
    POINT p = ScreenOfClient(window, x, y);
    return S().Pixel(p.x, p.y);
}

POINT PlanUi::PlanOrigin() const {
    POINT o{};
    HDC dc = GetDC(Plan());
    GetWindowOrgEx(dc, &o);
    ReleaseDC(Plan(), dc);
    return o;
}

void PlanUi::Click(POINT p, int button) {
    S().Click(p.x, p.y, button);
    S().Run();
}

void PlanUi::Shot(const std::string& name) const {
    std::filesystem::create_directories(PLANVIEW_SHOT_DIR);
    S().SavePng(std::string(PLANVIEW_SHOT_DIR) + "/" + name + ".png");
}
