// A window showing the gallery plan (one object of every kind, a selected
// roof and door) as the plan painter draws it, for looking at under a real
// display. Closing the window ends the program.
#include <windows.h>

#include <cstdio>
#include <string>

#include "model/model.h"
#include "plan_scene.h"
#include "planview/planview.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;

LRESULT CALLBACK GalleryProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT client;
            GetClientRect(hwnd, &client);
            SetWindowOrgEx(dc, -client.right / 2, -client.bottom / 2, nullptr);
            RECT r{-client.right / 2, -client.bottom / 2, client.right / 2, client.bottom / 2};
            HBRUSH b = CreateSolidBrush(RGB(0, 0x68, 0xA0));
            FillRect(dc, &r, b);
            DeleteObject(b);
            if (gCurrentDocument)
                DrawDesign(dc, gCurrentDocument->firstLayer, &r, DRAW_ALL, nullptr);
            EndPaint(hwnd, &ps);
            if (gCurrentDocument) DrawAllSelections(gCurrentDocument->firstLayer, &r);
            return 0;
        }
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return DefWindowProcA(hwnd, msg, wp, lp);
    }
}

}  // namespace

// The platform's start-up, as the programs' main() does it; the design
// program's own WinMain lives in the shell.
namespace plat::runtime {
void SetArgs(int argc, char** argv);
bool OpenDisplay(std::string& error);
void Shutdown();
}  // namespace plat::runtime

static int GalleryMain(HINSTANCE instance) {
    WNDCLASSA wc{};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = GalleryProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "PlanGalleryView";
    if (!RegisterClassA(&wc)) return 1;
    RECT frame{0, 0, kWidth, kHeight};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    HWND plan = CreateWindowExA(0, "PlanGalleryView", "Plan gallery", WS_OVERLAPPEDWINDOW, 0, 0,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                nullptr, instance, nullptr);
    if (!plan) return 1;
    DocumentRecord* doc = NewDocumentRecord();
    scene::SetUpTopView(doc, plan);
    scene::BuildGallery(doc);
    ShowWindow(plan, SW_SHOW);
    UpdateWindow(plan);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    gPlanWindow = nullptr;
    FreeDocumentRecord(doc);
    return 0;
}

int main(int argc, char** argv) {
    plat::runtime::SetArgs(argc, argv);
    std::string error;
    if (!plat::runtime::OpenDisplay(error)) {
        std::fprintf(stderr, "plan_gallery: %s\n", error.c_str());
        return 1;
    }
    const int rc = GalleryMain(GetModuleHandleA(nullptr));
    plat::runtime::Shutdown();
    return rc;
}
