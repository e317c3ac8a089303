// BMP export from an OpenGL view that presents a known picture: the final
// render asked of the frame, the headers and the rows of the file byte for
// byte, the picture kept where another window covers the view, a file that
// cannot be made.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "file_size_limit.h"
#include "files/files.h"
#include "folder_names.h"
#include "model/model.h"
#include "model/program.h"
#include "resources/command_ids.h"
#include "tests/platform/wgl/wgl_fixture.h"

namespace {

std::vector<uint16_t>& FrameCommands() {
    static std::vector<uint16_t> ids;
    return ids;
}

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND) FrameCommands().push_back(LOWORD(wParam));
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}

class BmpExport : public wgltest::GLTest {
protected:
    static constexpr int kWidth = 301, kHeight = 120;  // rows padded to 904 bytes

    void SetUp() override {
        FrameCommands().clear();
        std::snprintf(gAppDirectory, sizeof gAppDirectory, "%s", session.Folder().c_str());
        WNDCLASSA wc{};
        wc.lpfnWndProc = FrameProc;
        wc.lpszClassName = "BmpFrame";
        RegisterClassA(&wc);
        gFrameWindow = CreateWindowExA(0, "BmpFrame", "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr,
                                       nullptr, nullptr, nullptr);
        doc_ = NewDocumentRecord();
        gCurrentDocument = doc_;
        gRenderWindow = MakeView(40, 30, kWidth, kHeight);
        SetUpGL(gRenderWindow);
        // Four quadrants: red top left, green top right, blue bottom left,
        // white bottom right (OpenGL's rows count from the bottom).
        glEnable(GL_SCISSOR_TEST);
        Quadrant(0, kHeight / 2, kWidth / 2, kHeight - kHeight / 2, RGB(255, 0, 0));
        Quadrant(kWidth / 2, kHeight / 2, kWidth - kWidth / 2, kHeight - kHeight / 2,
                 RGB(0, 255, 0));
        Quadrant(0, 0, kWidth / 2, kHeight / 2, RGB(0, 0, 255));
        Quadrant(kWidth / 2, 0, kWidth - kWidth / 2, kHeight / 2, RGB(255, 255, 255));
        glDisable(GL_SCISSOR_TEST);
        ASSERT_TRUE(SwapBuffers(GetDC(gRenderWindow)));
        session.Run();
    }
    void TearDown() override {
        gRenderWindow = nullptr;
        gFrameWindow = nullptr;
        FreeDocumentRecord(doc_);
        gCurrentDocument = nullptr;
        gAppDirectory[0] = 0;
    }
    static void Quadrant(int x, int y, int w, int h, COLORREF c) {
        glScissor(x, y, w, h);
        Fill(c);
    }
    // The colour the view presented at (x, y) of its client area, top down.
    static COLORREF Presented(int x, int y) {
        const bool top = y < kHeight - kHeight / 2, left = x < kWidth / 2;
        if (top) return left ? RGB(255, 0, 0) : RGB(0, 255, 0);
        return left ? RGB(0, 0, 255) : RGB(255, 255, 255);
    }
    std::vector<uint8_t> Export(const std::string& name) {
        const std::string path = session.Folder() + "/" + name;
        ExportBMP(path.c_str());
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    // Every pixel of the file's bottom-up BGR rows against the picture.
    static void ExpectPicture(const std::vector<uint8_t>& b) {
        const size_t stride = 904;
        ASSERT_EQ(b.size(), 54 + stride * kHeight);
        int wrong = 0;
        for (int row = 0; row < kHeight; ++row) {
            const int y = kHeight - 1 - row;
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t* p = &b[54 + stride * size_t(row) + size_t(x) * 3];
                wrong += RGB(p[2], p[1], p[0]) != Presented(x, y);
            }
            for (size_t pad = size_t(kWidth) * 3; pad < stride; ++pad) {
                EXPECT_EQ(b[54 + stride * size_t(row) + pad], 0) << row;
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    DocumentRecord* doc_ = nullptr;
};

TEST_F(BmpExport, TheFileIsTheViewsPresentedPictureAs24BitRowsBottomUp) {
    const std::vector<uint8_t> b = Export("view.bmp");
    EXPECT_EQ(FrameCommands(), std::vector<uint16_t>{CMD_RENDER_FINAL});
    ASSERT_GE(b.size(), 54u);
    const uint32_t image = 904 * kHeight;
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(U32(b, 2), image + 54);
    EXPECT_EQ(U32(b, 6), 0u);
    EXPECT_EQ(U32(b, 10), 54u);
    EXPECT_EQ(U32(b, 14), 40u);
    EXPECT_EQ(U32(b, 18), uint32_t(kWidth));
    EXPECT_EQ(U32(b, 22), uint32_t(kHeight));
    EXPECT_EQ(U16(b, 26), 1);
    EXPECT_EQ(U16(b, 28), 24);
    EXPECT_EQ(U32(b, 30), uint32_t(BI_RGB));
    EXPECT_EQ(U32(b, 34), image);
    for (size_t at = 38; at < 54; at += 4) EXPECT_EQ(U32(b, at), 0u) << at;
    ExpectPicture(b);
    // ImageMagick reads it as a 24-bit BMP of the view's size.
    const std::string command = std::string(VDECK_IDENTIFY) +
                                " -format '%m %w %h %[channels] %z' '" + session.Folder() +
                                "/view.bmp' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char out[256] = {};
    const size_t n = fread(out, 1, sizeof out - 1, pipe);
    pclose(pipe);
    EXPECT_EQ(std::string(out, n), "BMP3 301 120 srgb 8");
}

TEST_F(BmpExport, AWindowOverTheViewDoesNotReachTheFile) {
    HWND cover = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 60, 50, 200, 80, nullptr,
                                 nullptr, nullptr, nullptr);
    session.Run();
    ASSERT_NE(cover, nullptr);
    ExpectPicture(Export("covered.bmp"));
    DestroyWindow(cover);
}

// The file is written beside the target and takes its place only when it is
// whole: one that cannot be made or written whole leaves the old file as it
// was and no scratch file, beeps and says why.
TEST_F(BmpExport, AFileThatCannotBeWrittenKeepsTheOldOneAndSaysWhy) {
    session.AnswerMessageBox("could not be written", IDOK);
    int before = session.Beeps();
    EXPECT_TRUE(Export("no/such/folder/view.bmp").empty());
    EXPECT_GT(session.Beeps(), before);
    const std::string old = session.Folder() + "/old.bmp";
    { std::ofstream(old) << std::string(200, 'x'); }
    before = session.Beeps();
    {
        FileSizeLimit full(50000);  // the picture takes 108,534 bytes
        EXPECT_EQ(Export("old.bmp"), std::vector<uint8_t>(200, 'x'));
    }
    EXPECT_GT(session.Beeps(), before);
    EXPECT_EQ(FilesOf(session.Folder(), "old.bmp"), std::vector<std::string>{"old.bmp"});
    std::vector<std::string> texts;
    for (const harness::ModalEvent& e : session.ModalLog())
        if (e.kind == "messagebox") texts.push_back(e.text);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "The BMP file could not be written to \"" + session.Folder() +
                             "/no/such/folder/view.bmp\".\n\nThe system cannot find the path "
                             "specified.",
                         "The BMP file could not be written to \"" + old +
                             "\".\n\nThere is not enough space on the disk."}));
    // With room again the old file is replaced whole.
    ExpectPicture(Export("old.bmp"));
    EXPECT_EQ(FilesOf(session.Folder(), "old.bmp"), std::vector<std::string>{"old.bmp"});
}

// As every file that replaces another: through a link the file it names
// takes the picture and the link stays; the file keeps its mode.
TEST_F(BmpExport, ALinkStaysALinkAndTheFileKeepsItsMode) {
    namespace fs = std::filesystem;
    const std::string target = session.Folder() + "/real/view.bmp";
    fs::create_directories(session.Folder() + "/real");
    { std::ofstream(target) << "old"; }
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("real/view.bmp", session.Folder() + "/link.bmp");
    ExpectPicture(Export("link.bmp"));
    EXPECT_TRUE(fs::is_symlink(session.Folder() + "/link.bmp"));
    std::ifstream in(target, std::ios::binary);
    ExpectPicture(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(FilesOf(session.Folder() + "/real", "view.bmp"),
              std::vector<std::string>{"view.bmp"});
}

}  // namespace
