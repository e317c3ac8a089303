// Every picture loads through the calls the shell makes, by the shell's ids
// and names, at its own size; where a bitmap is transparent the button face
// shows.
#include <gtest/gtest.h>

#include <cstdio>

#include <windows.h>

#include "plat/harness.h"
#include "resources/picture_table.h"
#include "resources/resources.h"

namespace {

// Loads the registered pictures through the Windows resource calls and compares them with the
// picture table. SetUp registers them before each test body, since the loads look them up by id or
// name. The expected size comes from the first two numbers of the XPM header, so a header starting
// "20 22" demands a bitmap 20 wide and 22 high.
void SizeOf(pictures::Xpm xpm, int* w, int* h) {
    std::sscanf(xpm[0], "%d %d", w, h);
}

class PictureLoading : public testing::Test {
protected:
    void SetUp() override { RegisterPictures(); }
    harness::Session session;
    HINSTANCE instance = GetModuleHandleA(nullptr);
};

TEST_F(PictureLoading, EveryBitmapLoadsAtItsSize) {
    for (const auto& b : pictures::kBitmaps) {
        int w = 0, h = 0;
        SizeOf(b.xpm, &w, &h);
        // Both ways of loading must agree; the zero sizes without LR_DEFAULTSIZE ask LoadImageA
        // for the picture's own size.
        for (HBITMAP bmp :
             {LoadBitmapA(instance, MAKEINTRESOURCEA(b.id)),
              static_cast<HBITMAP>(LoadImageA(instance, MAKEINTRESOURCEA(b.id), IMAGE_BITMAP, 0, 0,
                                              LR_CREATEDIBSECTION))}) {
            ASSERT_NE(bmp, nullptr) << "bitmap " << b.id;
            BITMAP info{};
            ASSERT_NE(GetObjectA(bmp, sizeof info, &info), 0) << b.id;
            EXPECT_EQ(info.bmWidth, w) << b.id;
            EXPECT_EQ(info.bmHeight, h) << b.id;
            DeleteObject(bmp);
        }
    }
}

TEST_F(PictureLoading, EveryCursorLoadsByNameAndTheIconByNumber) {
    for (const auto& c : pictures::kCursors) {
        HCURSOR cursor = LoadCursorA(instance, c.name);
        EXPECT_NE(cursor, nullptr) << c.name;
        if (cursor) DestroyCursor(cursor);
    }
    // LoadIconA returns a shared icon, so it is not destroyed here.
    EXPECT_NE(LoadIconA(instance, MAKEINTRESOURCEA(1)), nullptr);
}

TEST_F(PictureLoading, TransparentPixelsOfABitmapShowTheButtonFace) {
    HBITMAP bmp = LoadBitmapA(instance, MAKEINTRESOURCEA(200));
    ASSERT_NE(bmp, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    EXPECT_EQ(GetPixel(dc, 0, 0), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetPixel(dc, 5, 2), RGB(0, 0, 0));  // the arrow's tip
    // A bitmap cannot be deleted while selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
}

}  // namespace
