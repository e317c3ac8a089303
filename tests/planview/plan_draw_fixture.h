// A plan window of the headless layer for the drawing tests: a 640 by 480
// pop-up at the screen's top-left whose own DC keeps a window origin that
// puts the model point (0, 0) at the window's centre; a new design drawn
// from straight above at zoom 1 with the Pointer tool current. Pixels are
// read back from the screen in model coordinates.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "plat/harness.h"
#include "model/model.h"
#include "plan_scene.h"
#include "shared/rounding.h"
#include "planview/planview.h"
#include "shell/shell.h"
#include "tools/tools.h"

class PlanDrawTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    static constexpr int kOriginX = 320;  // device point of the model origin
    static constexpr int kOriginY = 240;

    static LRESULT CALLBACK ViewProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == WM_ERASEBKGND) return 1;
        if (msg == WM_PAINT) {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        return DefWindowProcA(hwnd, msg, wp, lp);
    }

    void SetUp() override {
        harness::Options options;
        options.width = kWidth;
        options.height = kHeight;
        session = std::make_unique<harness::Session>(options);
        WNDCLASSA wc{};
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = ViewProc;
        wc.lpszClassName = "PlanDrawTestView";
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        RegisterClassA(&wc);
        window = CreateWindowExA(0, "PlanDrawTestView", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                                 kHeight, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        session->Run();
        dc = GetDC(window);
        SetWindowOrgEx(dc, -kOriginX, -kOriginY, nullptr);
        doc = NewDocumentRecord();
        ASSERT_NE(doc, nullptr);
        s = doc->settings;
        scene::SetUpTopView(doc, window);
        first = doc->firstLayer;
        second = first->next;
        third = second->next;
        foreground = RGB(255, 255, 255);
        background = RGB(0, 0x68, 0xA0);
        inactive = RGB(0, 0, 0x80);
        Clear();
    }

    void TearDown() override {
        FreeDocumentRecord(doc);
        gCurrentDocument = nullptr;
        gPlanWindow = nullptr;
        gCurrentTool = TOOL_NONE;
        gQuietDraw = 0;
        ReleaseDC(window, dc);
        DestroyWindow(window);
        session.reset();
    }

    // The plan background over the whole window.
    void Clear() {
        RECT r{-kOriginX, -kOriginY, kWidth - kOriginX, kHeight - kOriginY};
        HBRUSH b = CreateSolidBrush(background);
        FillRect(dc, &r, b);
        DeleteObject(b);
    }

    void Draw(uint32_t flags = DRAW_ALL) {
        RECT r{-kOriginX, -kOriginY, kWidth - kOriginX, kHeight - kOriginY};
        DrawDesign(dc, first, &r, flags, nullptr);
    }

    // The screen pixel of a model point (x, depth) in the top view, rounded
    // as the plan rounds (+ 0.5, truncated toward zero).
    COLORREF At(float x, float depth) const {
        return session->Pixel(kOriginX + RoundToI16(x), kOriginY + RoundToI16(depth));
    }
    COLORREF AtDevice(int x, int y) const { return session->Pixel(x, y); }

    // Pixels in a model rectangle that are not the colour.
    int CountNot(COLORREF c, float x0, float z0, float x1, float z1) const {
        int n = 0;
        for (int y = kOriginY + int(z0); y < kOriginY + int(z1); ++y) {
            for (int x = kOriginX + int(x0); x < kOriginX + int(x1); ++x) n += AtDevice(x, y) != c;
        }
        return n;
    }
    int Count(COLORREF c, float x0, float z0, float x1, float z1) const {
        return int((x1 - x0) * (z1 - z0)) - CountNot(c, x0, z0, x1, z1);
    }

    std::vector<COLORREF> Snapshot() const {
        std::vector<COLORREF> out;
        out.reserve(kWidth * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) out.push_back(AtDevice(x, y));
        return out;
    }

    void SavePicture(const std::string& name) const {
        std::filesystem::create_directories(VDECK_PLAN_SHOTS);
        session->SavePng(std::string(VDECK_PLAN_SHOTS) + "/" + name + ".png");
    }

    std::unique_ptr<harness::Session> session;
    HWND window = nullptr;
    HDC dc = nullptr;
    DocumentRecord* doc = nullptr;
    DesignSettings* s = nullptr;
    LayerRecord* first = nullptr;
    LayerRecord* second = nullptr;
    LayerRecord* third = nullptr;
    COLORREF foreground = 0, background = 0, inactive = 0;
};
