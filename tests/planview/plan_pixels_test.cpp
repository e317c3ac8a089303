// Every pixel of the plan against pictures kept in tests/planview/pixels:
// the redraw benchmark's design of 5,000 objects, and one object of every
// kind seen from above, from the front, from the side and tilted, with its
// selection handles, in quiet mode, and under the move, resize and rotate
// previews of the Pointer, which drawn a second time give the plan back.
// A picture that differs is saved beside the plan tests' other pictures
// (shots/) for looking at; a kept picture is replaced only on purpose, by
// copying the new one over it.
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/handles.h"
#include "plat/harness.h"
#include "model/model.h"
#include "plan_scene.h"
#include "planview/planview.h"
#include "shell/shell.h"
#include "tools/tools.h"

#include <gtest/gtest.h>

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // 0x00RRGGBB, top row first
};

// An 8-bit RGB or RGBA PNG as written by the harness.
bool ReadPng(const std::string& path, Picture& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_palette_to_rgb(png);
    png_read_update_info(png, info);
    out.width = int(png_get_image_width(png, info));
    out.height = int(png_get_image_height(png, info));
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_byte> row(rowBytes);
    out.rgb.assign(size_t(out.width) * out.height, 0);
    const bool ok = rowBytes == size_t(out.width) * 3;
    for (int y = 0; y < out.height; ++y) {
        png_read_row(png, row.data(), nullptr);
        for (int x = 0; ok && x < out.width; ++x)
            out.rgb[size_t(y) * out.width + x] =
                uint32_t(row[x * 3]) << 16 | uint32_t(row[x * 3 + 1]) << 8 | row[x * 3 + 2];
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return ok;
}

constexpr COLORREF kBackground = RGB(0, 0x68, 0xA0);
bool gShowSelections = false;

LRESULT CALLBACK PlanProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_ERASEBKGND) return 1;
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        const int w = client.right, h = client.bottom;
        SetWindowOrgEx(dc, -w / 2, -h / 2, nullptr);
        RECT r{-w / 2, -h / 2, w - w / 2, h - h / 2};
        HBRUSH b = CreateSolidBrush(kBackground);
        FillRect(dc, &r, b);
        DeleteObject(b);
        if (gCurrentDocument) DrawDesign(dc, gCurrentDocument->firstLayer, &r, DRAW_ALL, nullptr);
        EndPaint(hwnd, &ps);
        if (gShowSelections && gCurrentDocument) {
            RECT all{0, 0, w, h};
            DrawAllSelections(gCurrentDocument->firstLayer, &all);
        }
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

class PlanPixels : public ::testing::Test {
protected:
    void Open(int width, int height) {
        width_ = width;
        height_ = height;
        harness::Options options;
        options.width = width;
        options.height = height;
        options.stallMs = UINT32_MAX;  // a big design polls ESCAPE many times
        session_ = std::make_unique<harness::Session>(options);
        WNDCLASSA wc{};
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = PlanProc;
        wc.lpszClassName = "PlanPixels";
        RegisterClassA(&wc);
        plan_ = CreateWindowExA(0, "PlanPixels", "", WS_POPUP, 0, 0, width, height, nullptr,
                                nullptr, nullptr, nullptr);
        ASSERT_NE(plan_, nullptr);
        doc_ = NewDocumentRecord();
        scene::SetUpTopView(doc_, plan_);
        dc_ = GetDC(plan_);
        SetWindowOrgEx(dc_, -width / 2, -height / 2, nullptr);
    }

    void TearDown() override { Close(); }

    void Close() {
        gShowSelections = false;
        gQuietDraw = 0;
        if (doc_) FreeDocumentRecord(doc_);
        gCurrentDocument = nullptr;
        gPlanWindow = nullptr;
        gCurrentTool = TOOL_NONE;
        if (plan_) {
            ReleaseDC(plan_, dc_);
            DestroyWindow(plan_);
        }
        View(90.0f, 0.0f);
        session_.reset();
        doc_ = nullptr;
        plan_ = nullptr;
        dc_ = nullptr;
    }

    void View(float tilt, float turn) {
        gViewTiltAngle = tilt;
        gViewTurnAngle = turn;
        SetupViewTransform(gViewTiltAngle, gViewTurnAngle, &gCosViewTilt, &gSinViewTilt,
                           &gCosViewTurn, &gSinViewTurn, gScaledView);
    }

    // Shows the window, or paints it again, and lets it paint.
    void Paint() {
        if (!IsWindowVisible(plan_)) ShowWindow(plan_, SW_SHOW);
        InvalidateRect(plan_, nullptr, FALSE);
        session_->Run();
    }

    std::vector<uint32_t> Screen() const {
        std::vector<uint32_t> out;
        out.reserve(size_t(width_) * height_);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const COLORREF c = session_->Pixel(x, y);
                out.push_back(uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 |
                              GetBValue(c));
            }
        return out;
    }

    // Every pixel of the screen is that of the kept picture `name`.
    void ExpectPicture(const std::string& name) {
        SCOPED_TRACE(name);
        const std::vector<uint32_t> now = Screen();
        Picture kept;
        const bool found = ReadPng(std::string(VDECK_PIXELS_DIR) + "/" + name + ".png", kept);
        bool same = found && kept.width == width_ && kept.height == height_;
        int differ = 0, firstX = -1, firstY = -1;
        for (size_t i = 0; same && i < now.size(); ++i) {
            if (now[i] == kept.rgb[i]) continue;
            if (differ++ == 0) firstX = int(i % width_), firstY = int(i / width_);
        }
        if (same && differ == 0) return;
        std::filesystem::create_directories(VDECK_PLAN_SHOTS);
        const std::string shot = std::string(VDECK_PLAN_SHOTS) + "/" + name + ".png";
        session_->SavePng(shot);
        if (!found || !same) {
            ADD_FAILURE() << "no kept picture of this size; the plan is in " << shot;
        } else {
            ADD_FAILURE() << differ << " pixels differ, the first at (" << firstX << ", " << firstY
                          << "); the plan is in " << shot;
        }
    }

    int width_ = 0, height_ = 0;
    std::unique_ptr<harness::Session> session_;
    HWND plan_ = nullptr;
    HDC dc_ = nullptr;
    DocumentRecord* doc_ = nullptr;
};

TEST_F(PlanPixels, TheRedrawBenchmarksDesign) {
    Open(1024, 1024);
    scene::BuildMixedPlan(doc_, 5000);
    Set(doc_->settings, DS_ZOOM, 0.27f);
    Paint();
    ExpectPicture("mixed_5000");
}

TEST_F(PlanPixels, EveryKindInPlanAndElevation) {
    Open(1024, 768);
    scene::BuildGallery(doc_);
    gShowSelections = true;
    const struct {
        const char* name;
        float tilt, turn;
    } views[] = {
        {"gallery_top", 90.0f, 0.0f},
        {"gallery_front", 0.0f, 0.0f},
        {"gallery_side", 0.0f, 90.0f},
        {"gallery_tilted", 35.0f, 30.0f},
    };
    for (const auto& v : views) {
        View(v.tilt, v.turn);
        Paint();
        ExpectPicture(v.name);
    }
    View(90.0f, 0.0f);
    gQuietDraw = 1;
    Paint();
    ExpectPicture("gallery_quiet");
}

// The live pens, brushes and fonts of the layer.
size_t LiveDrawingObjects() {
    size_t n = 0;
    for (plat::HandleKind kind :
         {plat::HandleKind::Pen, plat::HandleKind::Brush, plat::HandleKind::Font}) {
        plat::ForEachHandle(
            kind, [](uintptr_t, void*, void* count) { ++*static_cast<size_t*>(count); }, &n);
    }
    return n;
}

// The plan keeps the pens, brushes and fonts of its figures from one redraw
// to the next: redraws add none, and those of an ended session are never
// drawn with.
TEST_F(PlanPixels, RedrawsKeepTheirDrawingObjectsAcrossRedrawsAndSessions) {
    Open(1024, 768);
    scene::BuildGallery(doc_);
    gShowSelections = true;
    Paint();
    const size_t live = LiveDrawingObjects();
    for (int i = 0; i < 4; ++i) Paint();
    EXPECT_EQ(LiveDrawingObjects(), live);
    Close();

    Open(1024, 768);
    scene::BuildGallery(doc_);
    gShowSelections = true;
    Paint();
    ExpectPicture("gallery_top");
}

// The previews of a drag of every object at once, as the Pointer draws them
// by inversion over the plan.
TEST_F(PlanPixels, EveryKindUnderTheDragPreviews) {
    Open(1024, 768);
    // Texts are drawn in copy mode whatever the raster operation, so the
    // objects whose previews carry them (texts, dimensions, a deck with the
    // size labels of its steps) stay out.
    for (ObjectRecord* o : scene::BuildGallery(doc_))
        if (o->kind != OBJ_TEXT && o->kind != OBJ_DECK && !IsDimensionKind(o->kind))
            scene::SelectWhole(o);
    Paint();
    const std::vector<uint32_t> plan = Screen();
    DragTransform drag = {};
    drag.start[0] = 0.0f, drag.start[2] = 0.0f;
    drag.current[0] = 23.0f, drag.current[2] = -17.0f;
    drag.anchor[0] = -300.0f, drag.anchor[2] = -200.0f;
    drag.startAngle = 0.0f;
    drag.currentAngle = 0.35f;
    const struct {
        const char* name;
        uint32_t flags;
    } previews[] = {
        {"gallery_move", DRAW_MOVE},
        {"gallery_resize", DRAW_RESIZE},
        {"gallery_rotate", DRAW_ROTATE},
    };
    RECT r{-512, -384, 512, 384};
    for (const auto& p : previews) {
        const uint32_t flags = DRAW_SELECTED | DRAW_XOR | DRAW_SELECTED_VERTICES | p.flags;
        DrawDesign(dc_, doc_->firstLayer, &r, flags, &drag);
        ExpectPicture(p.name);
        DrawDesign(dc_, doc_->firstLayer, &r, flags, &drag);
        EXPECT_TRUE(Screen() == plan) << p.name << " drawn twice";
        // The walk over the objects taken at a press draws the same pixels.
        const DrawList list = CollectDrawList(doc_->firstLayer, flags);
        DrawDesignList(dc_, doc_->firstLayer, list, &r, flags, &drag);
        ExpectPicture(p.name);
        DrawDesignList(dc_, doc_->firstLayer, list, &r, flags, &drag);
        EXPECT_TRUE(Screen() == plan) << p.name << " drawn twice from its list";
    }
    // Once an object has left its chain the list may name freed objects:
    // the whole design is walked instead.
    const uint32_t flags = DRAW_SELECTED | DRAW_XOR | DRAW_SELECTED_VERTICES | DRAW_MOVE;
    const DrawList list = CollectDrawList(doc_->firstLayer, flags);
    ObjectRecord* gone = list.entries.front().object;
    ASSERT_NE(gone, nullptr);
    DisposeObject(gone);
    Paint();
    const std::vector<uint32_t> without = Screen();
    DrawDesign(dc_, doc_->firstLayer, &r, flags, &drag);
    const std::vector<uint32_t> whole = Screen();
    DrawDesign(dc_, doc_->firstLayer, &r, flags, &drag);
    DrawDesignList(dc_, doc_->firstLayer, list, &r, flags, &drag);
    EXPECT_TRUE(Screen() == whole);
    DrawDesignList(dc_, doc_->firstLayer, list, &r, flags, &drag);
    EXPECT_TRUE(Screen() == without);
}

}  // namespace
