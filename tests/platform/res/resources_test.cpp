// Resources (menus, strings, pictures, data) and help, through the public
// calls.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "plat/harness.h"
#include "plat/resource_registry.h"
#include "res/picture.h"
#include "user/cursor.h"
#include "windows.h"

namespace {

// A 4 x 3 picture: transparent, red, a 3D grey and black.
const char* const kPicture[] = {
    "4 3 4 1", "  c None", "r c #FF0000", "g c gray", "k c black", " rgk", "rrrr", "kkkk",
};

// The last two numbers of the header, 2 and 1, are the hot spot's x and y; the four before them
// give 5 x 5 pixels, two colours and one character per pixel. The first row starts with one opaque
// pixel followed by a transparent one, which the cursor test checks through the alpha bytes.
const char* const kArrow[] = {
    "5 5 2 1 2 1", ". c None", "# c #000000", "#....", "##...", "###..", "####.", "#####",
};

// Reads one pixel through a memory DC made for this call. The old bitmap is selected back before
// the DC goes, so b is free again and the caller can delete it or read another pixel from it.
COLORREF pixelOf(HBITMAP b, int x, int y) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, b);
    COLORREF c = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return c;
}

// GoogleTest builds a new fixture for each test, so every TEST_F here has a session of its own,
// made before the body and ended after it. The tests that need files write them into
// session.Folder().
class Resources : public ::testing::Test {
protected:
    harness::Session session;
};

}  // namespace

// The menu is a flat list whose nesting comes from the flags alone. MF_POPUP opens a level and
// MF_END closes one: BMP... ends Export, the entry without text ends File, Design is the last item
// at the top, and Grid Visible ends Design.
TEST_F(Resources, MenusLoadWithNestedPopUpsAndTheirItemStates) {
    // Both ways of closing a pop-up: an MF_END terminator of its own, and
    // MF_END on a pop-up's last item.
    plat::res::AddMenu(128, {
                                {"&File", 0, MF_POPUP},
                                {"&New\tCtrl+N", 2, 0},
                                {"&Export", 0, MF_POPUP},
                                {"&DXF...", 5095, 0},
                                {"BMP...", 5245, MF_GRAYED | MF_END},
                                {nullptr, 0, MF_SEPARATOR},
                                {"E&xit", 3, 0},
                                {nullptr, 0, MF_END},
                                {"&Design", 0, MF_POPUP | MF_END},
                                {"&Grid Visible", 5044, MF_CHECKED | MF_END},
                            });
    HMENU m = LoadMenuA(nullptr, MAKEINTRESOURCE(128));
    ASSERT_TRUE(m);
    EXPECT_EQ(GetMenuItemCount(m), 2);
    HMENU file = GetSubMenu(m, 0);
    ASSERT_TRUE(file);
    // New, Export, the separator and Exit. The bare MF_END entry only closes the pop-up and does
    // not count as an item, while the entry with MF_SEPARATOR does.
    EXPECT_EQ(GetMenuItemCount(file), 4);
    EXPECT_EQ(GetMenuItemID(file, 0), 2u);
    EXPECT_EQ(GetMenuItemID(file, 1), 0xFFFFFFFFu);  // a pop-up
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
    HMENU exportMenu = GetSubMenu(file, 1);
    EXPECT_EQ(GetMenuItemCount(exportMenu), 2);
    // A search by command goes down through the pop-ups: 5245 lies two levels below m, in File and
    // then Export, and is still found from the top.
    EXPECT_EQ(GetMenuState(m, 5245, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(GetMenuState(m, 5044, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    char text[64];
    // The length counts the ampersand and the tab but not the ending zero: 4 for "&New", 1 for the
    // tab and 6 for "Ctrl+N" make 11.
    EXPECT_EQ(GetMenuStringA(m, 2, text, sizeof(text), MF_BYCOMMAND), 11);
    EXPECT_STREQ(text, "&New\tCtrl+N");
    // The size of 4 includes the ending zero, so three characters of "&File" fit and 3 is
    // returned.
    EXPECT_EQ(GetMenuStringA(m, 0, text, 4, MF_BYPOSITION), 3);
    EXPECT_STREQ(text, "&Fi");
    // "#128" names the same resource; an unknown one gives no menu.
    HMENU again = LoadMenuA(nullptr, "#128");
    EXPECT_EQ(GetMenuItemCount(again), 2);
    EXPECT_EQ(LoadMenuA(nullptr, MAKEINTRESOURCE(129)), nullptr);
    EXPECT_TRUE(DestroyMenu(m));
    EXPECT_FALSE(IsMenu(file));    // pop-ups go with their menu
    EXPECT_FALSE(DestroyMenu(m));  // a dead handle is harmless
    EXPECT_FALSE(DestroyMenu(nullptr));
    DestroyMenu(again);
}

// The pop-up holds the ids 1, 3 at first, then 1, 2, 3 after the insertion, 1, 2, 33 after the
// change, and only 2 after the two removals. The positions used below depend on this order of
// steps.
TEST_F(Resources, MenuItemsChangeByCommandAndByPosition) {
    HMENU pop = CreatePopupMenu();
    AppendMenuA(pop, MF_STRING, 1, "One");
    AppendMenuA(pop, MF_STRING, 3, "Three");
    // With MF_BYCOMMAND the second argument names the item to insert before, so "Two" lands
    // between "One" and "Three", at position 1.
    EXPECT_TRUE(InsertMenuA(pop, 3, MF_BYCOMMAND | MF_STRING, 2, "Two"));
    EXPECT_EQ(GetMenuItemID(pop, 1), 2u);
    // The call returns the state from before the change. That is why checking gives MF_UNCHECKED
    // and the unchecking after it gives MF_CHECKED.
    EXPECT_EQ(CheckMenuItem(pop, 2, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(pop, 2, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    // No item has the id 99, and all bits set tells that apart from any earlier state.
    EXPECT_EQ(CheckMenuItem(pop, 99, MF_BYCOMMAND), 0xFFFFFFFFu);
    EXPECT_EQ(EnableMenuItem(pop, 0, MF_BYPOSITION | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(pop, 0, MF_BYPOSITION | MF_ENABLED), MF_GRAYED);
    // Both the text and the id change while the place stays: the item is still at position 2 but
    // answers to 33 from here on.
    EXPECT_TRUE(ModifyMenuA(pop, 3, MF_BYCOMMAND | MF_STRING, 33, "Drei"));
    char text[16];
    GetMenuStringA(pop, 2, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ(text, "Drei");
    // Positions 0 to 2 form the group and 1 is the one to check; the others in the group lose
    // their mark.
    EXPECT_TRUE(CheckMenuRadioItem(pop, 0, 2, 1, MF_BYPOSITION));
    EXPECT_TRUE(GetMenuState(pop, 1, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(pop, 0, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_TRUE(DeleteMenu(pop, 0, MF_BYPOSITION));
    EXPECT_TRUE(RemoveMenu(pop, 33, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(pop), 1);
    // One item is left, so position 5 is out of range and nothing is deleted.
    EXPECT_FALSE(DeleteMenu(pop, 5, MF_BYPOSITION));
    DestroyMenu(pop);
    // A destroyed menu gives -1, which an empty but living menu would not.
    EXPECT_EQ(GetMenuItemCount(pop), -1);
}

TEST_F(Resources, StringsLoadAndAreCutToTheBuffer) {
    plat::res::AddString(5113, "About the program");
    char buf[8];
    // Eight bytes hold seven characters and the ending zero, and the result counts only the
    // characters copied.
    EXPECT_EQ(LoadStringA(nullptr, 5113, buf, sizeof(buf)), 7);
    EXPECT_STREQ(buf, "About t");
    char big[64];
    EXPECT_EQ(LoadStringA(nullptr, 5113, big, sizeof(big)), 17);
    // big still holds the 17 characters of the call before, so the empty string checked next shows
    // that an unknown id clears the buffer as well as returning 0.
    EXPECT_EQ(LoadStringA(nullptr, 9999, big, sizeof(big)), 0);
    EXPECT_STREQ(big, "");
}

// A registered hot spot of 0, 0 leaves the one in the XPM header in force, so ZoomCursor gets 2,
// 1. Finger is made from the same picture but registers 4, 3, which wins over the header.
TEST_F(Resources, CursorsKeepTheirHotSpotAndAreShared) {
    plat::res::AddCursor("ZoomCursor", {kArrow, 0, 0});  // the XPM header's hot spot
    plat::res::AddCursor("Finger", {kArrow, 4, 3});      // the registration's
    HCURSOR zoom = LoadCursorA(nullptr, "ZoomCursor");
    ASSERT_TRUE(zoom);
    plat::CursorImage* img = plat::GetCursorImage(zoom);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 5);
    EXPECT_EQ(img->hotX, 2);
    EXPECT_EQ(img->hotY, 1);
    // argb runs row by row with alpha in the top byte, so the shift by 24 leaves just the alpha of
    // the first two pixels of the top row.
    EXPECT_EQ(img->argb[0] >> 24, 0xFFu);                 // '#' opaque black
    EXPECT_EQ(img->argb[1] >> 24, 0u);                    // '.' transparent
    EXPECT_EQ(LoadCursorA(nullptr, "zoomcursor"), zoom);  // names ignore case
    plat::CursorImage* finger = plat::GetCursorImage(LoadCursorA(nullptr, "Finger"));
    ASSERT_TRUE(finger);
    EXPECT_EQ(finger->hotX, 4);
    EXPECT_EQ(finger->hotY, 3);
    EXPECT_EQ(LoadCursorA(nullptr, "NoSuchCursor"), nullptr);
    EXPECT_TRUE(LoadCursorA(nullptr, IDC_ARROW));  // the standard ones stay
    plat::res::AddIcon(1, {kPicture, 0, 0});
    HICON icon = LoadIconA(nullptr, MAKEINTRESOURCE(1));
    ASSERT_TRUE(icon);
    // Icons and cursors share one image type and one lookup; the icon flag tells them apart.
    EXPECT_TRUE(plat::GetCursorImage(icon)->icon);
    // Twice the 4 x 3 picture in each direction, so the width must come out as 8. Flags without
    // LR_SHARED make this copy the caller's own, hence the DestroyIcon at the end.
    HANDLE big = LoadImageA(nullptr, MAKEINTRESOURCE(1), IMAGE_ICON, 8, 6, 0);
    ASSERT_TRUE(big);
    EXPECT_EQ(plat::GetCursorImage(static_cast<HCURSOR>(big))->width, 8);
    DestroyIcon(static_cast<HICON>(big));
}

TEST_F(Resources, BitmapsGiveTheirPixelsWithTransparentPartsOnTheFace) {
    plat::res::AddBitmap(200, {kPicture, 0, 0});
    HBITMAP b = LoadBitmapA(nullptr, MAKEINTRESOURCE(200));
    ASSERT_TRUE(b);
    BITMAP bm{};
    GetObjectA(b, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 4);
    EXPECT_EQ(bm.bmHeight, 3);
    // A plain bitmap has no transparency to keep, so the "None" pixel is filled with the system's
    // 3D face colour when the picture is loaded.
    EXPECT_EQ(pixelOf(b, 0, 0), GetSysColor(COLOR_3DFACE));
    EXPECT_EQ(pixelOf(b, 1, 0), RGB(255, 0, 0));
    EXPECT_EQ(pixelOf(b, 2, 0), RGB(192, 192, 192));
    EXPECT_EQ(pixelOf(b, 3, 2), RGB(0, 0, 0));
    DeleteObject(b);

    // LR_LOADMAP3DCOLORS turns the light grey 192, 192, 192 into the 3D face colour. Pixel 2, 0
    // was plain grey in the load above and is the face colour here, while the red is left alone.
    HBITMAP dib = static_cast<HBITMAP>(LoadImageA(nullptr, MAKEINTRESOURCE(200), IMAGE_BITMAP, 0, 0,
                                                  LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS));
    ASSERT_TRUE(dib);
    DIBSECTION ds{};
    // GetObjectA fills a whole DIBSECTION only for a DIB section; an ordinary bitmap would give
    // the smaller size of a BITMAP. The returned size therefore proves which kind was made.
    ASSERT_EQ(GetObjectA(dib, sizeof(ds), &ds), static_cast<int>(sizeof(ds)));
    EXPECT_EQ(ds.dsBmih.biBitCount, 32);
    EXPECT_EQ(pixelOf(dib, 2, 0), GetSysColor(COLOR_3DFACE));
    EXPECT_EQ(pixelOf(dib, 1, 1), RGB(255, 0, 0));
    DeleteObject(dib);

    HBITMAP clear = static_cast<HBITMAP>(
        LoadImageA(nullptr, MAKEINTRESOURCE(200), IMAGE_BITMAP, 8, 6, LR_LOADTRANSPARENT));
    ASSERT_TRUE(clear);
    GetObjectA(clear, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 8);
    // LR_LOADTRANSPARENT replaces the colour of the first pixel with the window colour, so the
    // same corner that was the 3D face before is now COLOR_WINDOW.
    EXPECT_EQ(pixelOf(clear, 0, 0), GetSysColor(COLOR_WINDOW));
    DeleteObject(clear);
    EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCE(201)), nullptr);
}

// The headers take 54 bytes. Each row has 2 pixels of 3 bytes, stored blue, green, red, and 2
// bytes of padding to reach a multiple of 4, so the pixels take 2 x 8 = 16 bytes and the file 70.
// Those three numbers stand in the headers and must change together with the picture.
TEST_F(Resources, BmpFilesLoadFromTheProgramFolder) {
    // A 2 x 2, 24-bit picture, bottom row first: blue, green / red, white.
    std::vector<uint8_t> f = {'B', 'M', 70, 0, 0,   0, 0, 0, 0, 0, 54,  0,   0,   0,   40, 0, 0,  0,
                              2,   0,   0,  0, 2,   0, 0, 0, 1, 0, 24,  0,   0,   0,   0,  0, 16, 0,
                              0,   0,   0,  0, 0,   0, 0, 0, 0, 0, 0,   0,   0,   0,   0,  0, 0,  0,
                              255, 0,   0,  0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0,  0};
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is loaded. A named stream would have to be closed first.
    std::ofstream(session.Folder() + "/tile.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
    // The file was written as tile.bmp with a forward slash. Opening it by a backslash and
    // capitals checks that paths are matched in the Windows way on a file system that tells case
    // apart.
    std::string path = session.Folder() + "\\TILE.BMP";
    HBITMAP b = static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                                                LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    ASSERT_TRUE(b);
    DIBSECTION ds{};
    GetObjectA(b, sizeof(ds), &ds);
    // A DIB section from a file keeps the file's own depth, unlike the 32 bits a picture resource
    // gets.
    EXPECT_EQ(ds.dsBmih.biBitCount, 24);
    // The row stored last is the top one, so red and white are at y 0 and blue is at y 1.
    EXPECT_EQ(pixelOf(b, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(pixelOf(b, 1, 0), RGB(255, 255, 255));
    EXPECT_EQ(pixelOf(b, 0, 1), RGB(0, 0, 255));
    DeleteObject(b);
    // Truncated and missing files give nothing.
    std::ofstream(session.Folder() + "/short.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(f.data()), 60);
    // 60 bytes hold both headers in full but only 6 of the 16 pixel bytes, so the load has to
    // notice the missing pixels and not just a bad header.
    std::string shortPath = session.Folder() + "/short.bmp";
    EXPECT_EQ(LoadImageA(nullptr, shortPath.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(LoadImageA(nullptr, "\\NOFILE.BMP", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
}

// A block is found by its name and type together, each a text in any case or a number.
TEST_F(Resources, DataBlocksAreFoundByNameAndType) {
    std::string header = "  0\r\nSECTION\r\n";
    plat::res::AddData("HDRS", "DXFTEXT", header);
    // The length is given because the second byte is zero; without it the string would end after
    // one byte and the size checked below would be 1.
    plat::res::AddData(7, RT_RCDATA, std::string("\x01\x00\x02", 3));
    HRSRC r = FindResourceA(nullptr, "hdrs", "DxfText");
    ASSERT_TRUE(r);
    EXPECT_EQ(SizeofResource(nullptr, r), header.size());
    HGLOBAL g = LoadResource(nullptr, r);
    const char* bytes = static_cast<const char*>(LockResource(g));
    ASSERT_TRUE(bytes);
    // The string is built from the known size, since a resource block is not promised to end with
    // a zero.
    EXPECT_EQ(std::string(bytes, header.size()), header);
    EXPECT_FALSE(GlobalUnlock(g));  // harmless, as the program's release does
    FreeResource(g);
    HRSRC n = FindResourceA(nullptr, MAKEINTRESOURCE(7), RT_RCDATA);
    ASSERT_TRUE(n);
    EXPECT_EQ(SizeofResource(nullptr, n), 3u);
    // The name exists, but under DXFTEXT; the next line has the type right and the name wrong.
    // Either mismatch gives no handle.
    EXPECT_EQ(FindResourceA(nullptr, "HDRS", RT_RCDATA), nullptr);
    EXPECT_EQ(FindResourceA(nullptr, "TLRS", "DXFTEXT"), nullptr);
    EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
}

// WinHelpA gives FALSE in all four cases: a missing file, a quit request, a file that exists and a
// null file name. Callers can therefore not learn from the result whether the file is there.
TEST_F(Resources, HelpFailsQuietlyWithOrWithoutTheFile) {
    EXPECT_FALSE(WinHelpA(nullptr, "\\V!DECK.HLP", HELP_FINDER, 0));
    EXPECT_FALSE(WinHelpA(nullptr, "\\V!DECK.HLP", HELP_QUIT, 0));
    std::ofstream(session.Folder() + "/help.hlp") << "?";
    std::string path = session.Folder() + "\\HELP.HLP";
    EXPECT_FALSE(WinHelpA(nullptr, path.c_str(), HELP_CONTENTS, 0));
    EXPECT_FALSE(WinHelpA(nullptr, nullptr, HELP_PARTIALKEY, reinterpret_cast<ULONG_PTR>("")));
}

// The parser is called directly, without a session. Short hex digits are doubled, so #f80 becomes
// FF 88 00, and of four digits per channel the upper two are kept. "gray50" is half of 255,
// rounded to 80 hex, while plain "gray" is C0.
TEST(Xpm, ColoursAndMalformedPictures) {
    struct Case {
        const char* value;
        bool ok;
        uint32_t argb;
    };
    const Case cases[] = {
        {"#FF8000", true, 0xFFFF8000u},       {"#f80", true, 0xFFFF8800u},
        {"#FFFF80800000", true, 0xFFFF8000u}, {"None", true, 0u},
        {"black", true, 0xFF000000u},         {"White", true, 0xFFFFFFFFu},
        {"gray", true, 0xFFC0C0C0u},          {"dark gray", true, 0xFF808080u},
        {"gray50", true, 0xFF808080u},        {"#12345", false, 0},
        {"chartreuse-ish", false, 0},         {"gray101", false, 0},
    };
    for (const Case& c : cases) {
        uint32_t v = 0;
        SCOPED_TRACE(c.value);
        EXPECT_EQ(plat::res::ParseXpmColor(c.value, v), c.ok);
        // The value is compared only on success; what a failed parse leaves in v is not laid down
        // here.
        if (c.ok) {
            EXPECT_EQ(v, c.argb);
        }
    }
    // Each of these breaks one rule: a row shorter than the width, a character with no colour, and
    // a width that is no number. The result is an empty picture and not a partly filled one.
    const char* const shortRow[] = {"2 1 1 1", "a c red", "a"};
    EXPECT_TRUE(plat::res::ParseXpm(shortRow).Empty());
    const char* const unknownChar[] = {"2 1 1 1", "a c red", "ab"};
    EXPECT_TRUE(plat::res::ParseXpm(unknownChar).Empty());
    const char* const badHeader[] = {"x 1 1 1"};
    EXPECT_TRUE(plat::res::ParseXpm(badHeader).Empty());
    // The fourth number of the header is the characters per pixel, so "aabb" is two pixels and not
    // four.
    const char* const twoChars[] = {"2 1 2 2", "aa c #010203", "bb c None", "aabb"};
    plat::res::Picture p = plat::res::ParseXpm(twoChars);
    ASSERT_EQ(p.width, 2);
    EXPECT_EQ(p.argb[0], 0xFF010203u);
    EXPECT_EQ(p.argb[1], 0u);
}

// The first window passes no menu and gets the one named by its class; the second passes its own,
// which takes precedence. One item, the pop-up "Only", identifies the class menu.
TEST_F(Resources, AWindowWithoutAMenuGetsItsClassMenu) {
    plat::res::AddMenu(300, {{"&Only", 0, MF_POPUP}, {"&Item", 1, MF_END}});
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszMenuName = MAKEINTRESOURCE(300);
    wc.lpszClassName = "WithMenu";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND w = CreateWindowExA(0, "WithMenu", "w", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                             nullptr, nullptr, nullptr);
    HMENU m = GetMenu(w);
    ASSERT_TRUE(m);
    EXPECT_EQ(GetMenuItemCount(m), 1);
    HMENU own = CreateMenu();
    HWND v = CreateWindowExA(0, "WithMenu", "v", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, own,
                             nullptr, nullptr);
    EXPECT_EQ(GetMenu(v), own);
}
