// A plan with one object of every kind and a selection, drawn as the plan
// painter draws it: the design, then the handles. Every object leaves ink at
// its place; the picture is saved for looking at.
#include <filesystem>

#include "plat/harness.h"
#include "model/model.h"
#include "plan_scene.h"
#include "planview/planview.h"
#include "tools/tools.h"

#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kOriginX = kWidth / 2, kOriginY = kHeight / 2;

LRESULT CALLBACK GalleryProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_ERASEBKGND) return 1;
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        SetWindowOrgEx(dc, -kOriginX, -kOriginY, nullptr);
        RECT r{-kOriginX, -kOriginY, kOriginX, kOriginY};
        HBRUSH b = CreateSolidBrush(RGB(0, 0x68, 0xA0));
        FillRect(dc, &r, b);
        DeleteObject(b);
        DrawDesign(dc, gCurrentDocument->firstLayer, &r, DRAW_ALL, nullptr);
        EndPaint(hwnd, &ps);
        RECT all{0, 0, kWidth, kHeight};
        DrawAllSelections(gCurrentDocument->firstLayer, &all);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

TEST(GalleryTest, EveryKindDrawsAtItsPlaceWithTheSelectionOnTop) {
    harness::Options options;
    options.width = kWidth;
    options.height = kHeight;
    harness::Session session(options);
    WNDCLASSA wc{};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = GalleryProc;
    wc.lpszClassName = "PlanGallery";
    RegisterClassA(&wc);
    HWND plan = CreateWindowExA(0, "PlanGallery", "", WS_POPUP, 0, 0, kWidth, kHeight, nullptr,
                                nullptr, nullptr, nullptr);
    DocumentRecord* doc = NewDocumentRecord();
    scene::SetUpTopView(doc, plan);
    HDC dc = GetDC(plan);
    SetWindowOrgEx(dc, -kOriginX, -kOriginY, nullptr);
    std::vector<ObjectRecord*> objects = scene::BuildGallery(doc);
    ShowWindow(plan, SW_SHOW);
    session.Run();

    const COLORREF background = RGB(0, 0x68, 0xA0);
    for (ObjectRecord* o : objects) {
        SCOPED_TRACE(o->kind);
        // A text object is laid out by the plan's text editing, which paints
        // its edit window.
        if (o->kind == OBJ_TEXT) continue;
        float r[4];
        SeedPlanBounds(r);
        GetObjectPlanBounds(o, false, r, false, false);
        int ink = 0;
        for (int y = int(r[0]) - 2; y <= int(r[2]) + 2; ++y)
            for (int x = int(r[1]) - 2; x <= int(r[3]) + 2; ++x)
                ink += session.Pixel(x + kOriginX, y + kOriginY) != background;
        EXPECT_GT(ink, 20);
    }
    // The floor above is greyed; the selected roof has its corner squares.
    bool greyed = false;
    for (int x = 360; x < 470; ++x)
        greyed |=
            session.Pixel(x + kOriginX, -320 + (x - 340) * 120 / 140 + kOriginY) == RGB(0, 0, 0x80);
    EXPECT_TRUE(greyed);
    const COLORREF onRoof = session.Pixel(-60 + 2 + kOriginX, -330 + 2 + kOriginY);
    EXPECT_NE(onRoof, background);

    const std::string folder = VDECK_PLAN_SHOTS;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(session.SavePng(folder + "/gallery.png"));
    ReleaseDC(plan, dc);
    DestroyWindow(plan);
    FreeDocumentRecord(doc);
    gPlanWindow = nullptr;
    gCurrentTool = TOOL_NONE;
}

}  // namespace
