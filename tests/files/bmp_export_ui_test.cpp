// BMP export end to end: File > Export > "&BMP..." in the real program with
// its 3D view renders the view at final quality first and saves the picture
// the view then shows, pixel for pixel, as a 24-bit BMP of the view's client
// size; a file that cannot be made beeps.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "model/model.h"
#include "tests/view3d/orbisk_fixture.h"

namespace {

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

class BmpExportUi : public OrbiskUi {
protected:
    void SetUp() override {
        OrbiskUi::SetUp();
        if (HasFatalFailure()) return;
        // A white panel on black with a sloping top: the paint render's edge
        // is hard, the final render's is smoothed.
        PlainBackdrop({0, 0, 0}, {0, 0, 0});
        Show3D();
        Camera(0, 400, 0, 96);
        Panel(-80, 80, 0, 120, {65535, 65535, 65535}, 0, 150);
        Do([] { Set(gCurrentDocument->settings, DS_FINAL_PASSES, 4); });
        Redraw();
    }
    // File > Export > BMP... with the keyboard, answered with the file.
    std::vector<uint8_t> ExportFromMenu(const std::string& name) {
        SaveAs(name);
        showMenus_ = true;
        S().KeyDown(VK_MENU);
        S().Key('F');
        S().KeyUp(VK_MENU);
        S().Run();
        S().Key('E');
        S().Run();
        S().Key('B');
        S().Run();
        showMenus_ = false;
        std::ifstream in(S().Folder() + "/" + name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    // Whether any pixel of the view shows a level between black and white.
    bool Smoothed() const {
        const RECT r = ViewRect();
        for (int y = 0; y < r.bottom - r.top; ++y)
            for (int x = 0; x < r.right - r.left; ++x) {
                const int v = Red(ViewPixel(x, y));
                if (v > 2 && v < 253) return true;
            }
        return false;
    }
};

TEST_F(BmpExportUi, TheMenuSavesTheFinalRenderAsTheViewShowsIt) {
    ASSERT_FALSE(Smoothed());
    const std::vector<uint8_t> b = ExportFromMenu("view.bmp");
    const RECT r = ViewRect();
    const int width = r.right - r.left, height = r.bottom - r.top;
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
    ASSERT_EQ(b.size(), 54 + stride * size_t(height));
    EXPECT_EQ(U32(b, 18), uint32_t(width));
    EXPECT_EQ(U32(b, 22), uint32_t(height));
    // The chooser's area may be painted again after the export: the final
    // render, made again, is what the file must hold.
    RenderFinal();
    ASSERT_TRUE(Smoothed());
    int wrong = 0;
    for (int row = 0; row < height; ++row) {
        const int y = height - 1 - row;  // bottom-up
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &b[54 + stride * size_t(row) + size_t(x) * 3];
            wrong += RGB(p[2], p[1], p[0]) != ViewPixel(x, y);
        }
    }
    EXPECT_EQ(wrong, 0);
    // ImageMagick reads it as a 24-bit BMP of the view's client size.
    const std::string command = std::string(VDECK_IDENTIFY) +
                                " -format '%m %w %h %[channels] %z' '" + S().Folder() +
                                "/view.bmp' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char out[256] = {};
    const size_t n = fread(out, 1, sizeof out - 1, pipe);
    pclose(pipe);
    EXPECT_EQ(std::string(out, n),
              "BMP3 " + std::to_string(width) + " " + std::to_string(height) + " srgb 8");
    Shot3D("bmp_export");
}

TEST_F(BmpExportUi, AFileThatCannotBeMadeBeepsAndSaysWhy) {
    const int before = S().Beeps();
    EXPECT_TRUE(ExportFromMenu("no/such/folder/view.bmp").empty());
    EXPECT_GT(S().Beeps(), before);
    int told = 0;
    for (const harness::ModalEvent& e : S().ModalLog())
        told += e.kind == "messagebox" &&
                e.text.find("could not be written") != std::string::npos &&
                e.text.find("The system cannot find the path specified.") != std::string::npos;
    EXPECT_EQ(told, 1);
}

}  // namespace
