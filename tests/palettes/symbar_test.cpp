// The symbol bar in the running program: each palette tool fills its mode
// and label, every category refills the strip, the remembered entries and
// offsets, tips from the description files, and the colour edit.
#include <filesystem>
#include <fstream>

#include "frame_shared/status_bar.h"
#include "model/model.h"
#include "palettes_fixture.h"

namespace {

// Fixture for the strip tests. Tile numbers passed to its helpers count from 1 at the top, so tile
// 3 of the colour strip shows palette index 2. Its readers look at the live tiles and screen
// pixels, so a test sees what the last fill really put there.
class Symbar : public PaletteUi {
protected:
    // The kinds and values of the strip's tiles, top first.
    std::vector<uint32_t> Values(uint16_t kind) const {
        // A tile of the wrong kind is reported but the walk goes on, so callers still get one
        // value per tile. Colour tiles are identified by their palette index, the others by their
        // item id.
        std::vector<uint32_t> out;
        for (HWND t : Tiles(gSymbarWindow)) {
            SymEntryRecord* r = SymRecord(t);
            EXPECT_EQ(r->kind, kind);
            out.push_back(kind == SYMENTRY_COLOR ? r->colorIndex : r->itemId);
        }
        return out;
    }
    // The label above the strips, as its pixels.
    std::vector<COLORREF> Label() const {
        // 12 rows of 51 pixels, measured from the client's top right corner. Two results compare
        // equal only if each pixel matches, which lets tests tell labels apart without knowing
        // their text.
        std::vector<COLORREF> out;
        const RECT c = FrameClient();
        for (int y = c.top + 29; y < c.top + 41; ++y)
            for (int x = c.right - 52; x < c.right - 1; ++x)
                out.push_back(ClientPixel(gFrameWindow, x, y));
        return out;
    }
    void HoverTile(uint32_t entry) {
        const POINT p = Centre(Tile(gSymbarWindow, entry));
        S().Move(p.x, p.y);
        S().Run();
    }
    void HoverBackground() {
        // Below the last tile of a short strip.
        RECT r{};
        GetWindowRect(gSymbarWindow, &r);
        S().Move(r.left + 20, r.bottom - 4);
        S().Run();
    }
};

TEST_F(Symbar, EachPaletteToolFillsItsModeWithItsLabel) {
    // Taken before a palette tool is picked, so the starting label also counts among those the
    // later ones must differ from.
    const std::vector<COLORREF> walls = Label();
    struct Case {
        int16_t tool;
        uint16_t mode, kind;
        uint32_t first, count;
    };
    // Items run on without gaps from the first: 66 textures from 850 must end at 850 + 66 - 1 =
    // 915, and 52 plants from 500 at 551.
    const Case cases[] = {{5246, 1, SYMENTRY_COLOR, 0, 12},
                          {5247, 2, SYMENTRY_TEXTURE, 850, 66},
                          {5251, 4, SYMENTRY_PLANT, 500, 52}};
    std::vector<std::vector<COLORREF>> labels{walls};
    for (const Case& c : cases) {
        PickPalette(c.tool);
        EXPECT_EQ(gPaletteTool, c.tool);
        EXPECT_EQ(gSymbarMode, c.mode);
        EXPECT_TRUE(IsWindowVisible(gSymbarWindow));
        EXPECT_FALSE(IsWindowVisible(gPopListWindow));
        const std::vector<uint32_t> values = Values(c.kind);
        ASSERT_EQ(values.size(), c.count);
        EXPECT_EQ(values.front(), c.first);
        EXPECT_EQ(values.back(), c.first + c.count - 1);
        // Compared with the labels gathered so far before its own is added, otherwise it would
        // meet itself and fail.
        for (const auto& other : labels) EXPECT_NE(Label(), other) << c.tool;
        labels.push_back(Label());
        Shot("symbar_mode_" + std::to_string(c.mode));
    }
    // An object file with both companions and one without any.
    const std::string folder = S().Folder() + "/Objects/Exterior/";
    // The folder is emptied so that the two .VOB files written below are the only objects, which
    // makes the count of two tiles exact.
    std::filesystem::remove_all(folder);  // the catalogue's own
    std::filesystem::create_directories(folder);
    for (const char* name : {"BENCH.VOB", "BENCH.VOD", "BARE.VOB"}) std::ofstream(folder + name);
    // Opens the empty file from the loop again and gives it a description. The preview is copied
    // from a texture's, so BENCH has both companions and BARE has neither.
    std::ofstream(folder + "BENCH.VOD") << "[Description]\nObjectName=Garden Bench\n";
    char preview[MAX_PATH + 64] = "";
    GetTexturePreviewPath(1150, preview, sizeof preview);
    std::filesystem::copy_file(LocalPath(preview), folder + "BENCH.VPV");
    PickPalette(5248);
    EXPECT_EQ(gSymbarMode, 3);
    const std::vector<HWND> objects = Tiles(gSymbarWindow);
    ASSERT_EQ(objects.size(), 2u);
    int described = 0;
    for (HWND t : objects) {
        SymEntryRecord* r = SymRecord(t);
        EXPECT_EQ(r->kind, SYMENTRY_OBJECT);
        ASSERT_NE(r->objectPath, nullptr);
        // Both companions or neither. The loop counts described tiles instead of naming them, so
        // the order in which the files are found does not matter.
        EXPECT_EQ((r->descriptionPath != nullptr), (r->previewPath != nullptr));
        described += r->descriptionPath != nullptr;
    }
    EXPECT_EQ(described, 1);
    for (const auto& other : labels) EXPECT_NE(Label(), other);
    Shot("symbar_mode_3");
}

TEST_F(Symbar, EveryCategoryRefillsTheStrip) {
    PickPalette(5247);
    // Each pair is a category's menu command and its number of tiles. The command is also the item
    // id of the category's first tile, which the loop relies on.
    const std::pair<UINT, uint32_t> textures[] = {
        {850, 66},  {1300, 28}, {1350, 19}, {1400, 4}, {800, 11},  {1450, 32}, {1500, 18},
        {1525, 19}, {1100, 17}, {1200, 10}, {950, 6},  {1150, 16}, {1250, 16}, {1550, 1}};
    for (auto [id, count] : textures) {
        ChooseCategory(id);
        const std::vector<uint32_t> values = Values(SYMENTRY_TEXTURE);
        ASSERT_EQ(values.size(), count) << id;
        EXPECT_EQ(values.front(), id);
    }
    EXPECT_EQ(gStripScrollMax, 1);  // the sky alone
    PickPalette(5251);
    for (auto [id, count] : {std::pair<UINT, uint32_t>{300, 27}, {400, 26}, {500, 52}}) {
        ChooseCategory(id);
        EXPECT_EQ(Values(SYMENTRY_PLANT).size(), count);
        EXPECT_EQ(Values(SYMENTRY_PLANT).front(), id);
    }
    PickPalette(5246);
    // A colour category's command is the palette index it starts at, except that 1 stands for
    // index 0, since 0 opens the menu without choosing. 1 comes last so that the scheme and menu
    // checks below find the first category current.
    for (UINT id : {12u, 24u, 36u, 48u, 60u, 1u}) {
        ChooseCategory(id);
        EXPECT_EQ(Values(SYMENTRY_COLOR).front(), id == 1 ? 0u : id);
    }
    EXPECT_EQ(gColorScheme, 0u);
    ChooseCategory(0);  // the menu again, to see its checks
    ASSERT_FALSE(Menus().empty());
    // A search from the end limited to position 0 is a test for the beginning: the checked entry
    // must be the menu's first.
    EXPECT_EQ(Menus().back().rfind("[x] Winter Colors", 0), 0u) << Menus().back();
}

TEST_F(Symbar, TwelveColoursInA400PixelStripScrollTo223) {
    PickPalette(5246);
    RECT r{};
    GetWindowRect(gSymbarWindow, &r);
    // A child window is moved in its parent's client coordinates, while GetWindowRect gives screen
    // ones. The rectangle is mapped as two points.
    MapWindowPoints(nullptr, gFrameWindow, reinterpret_cast<POINT*>(&r), 2);
    Do([&] { MoveWindow(gSymbarWindow, r.left, r.top, 53, 402, TRUE); });
    // Tiles lie 52 pixels apart from -1, so twelve end at 12 * 52 - 1 = 623, and 623 - 400 leaves
    // 223 to scroll.
    EXPECT_EQ(gStripScrollMax, 223);
}

TEST_F(Symbar, TheCurrentCategoryAgainKeepsSelectionAndScroll) {
    PickPalette(5247);
    Click(Centre(Tile(gSymbarWindow, 3)));
    const RECT c = FrameClient();
    Click(FramePoint(c.right - 27, c.bottom - 58));  // the down arrow
    // One press of the arrow moves the strip by one tile, 52 pixels.
    EXPECT_EQ(gStripScrollPos, 52);
    // 850 is the category already shown, so selection and offset must survive. The different
    // category chosen at the end must clear both.
    ChooseCategory(850);
    EXPECT_EQ(gSelectedPaletteEntry, 3u);
    EXPECT_EQ(gStripScrollPos, 52);
    RECT tile{};
    GetWindowRect(Tile(gSymbarWindow, 1), &tile);
    RECT strip{};
    GetClientRect(gSymbarWindow, &strip);
    MapWindowPoints(nullptr, gSymbarWindow, reinterpret_cast<POINT*>(&tile), 2);
    EXPECT_EQ(tile.top, -1 - 52);  // the fill scrolled the tiles again
    ChooseCategory(1300);
    EXPECT_EQ(gSelectedPaletteEntry, 0xFFFFFFFFu);
    EXPECT_EQ(gStripScrollPos, 0);
}

TEST_F(Symbar, ASelectedEntryComesBackAfterAnotherMode) {
    PickPalette(5247);
    Click(Centre(Tile(gSymbarWindow, 5)));
    EXPECT_EQ(gSelectedPaletteEntry, 5u);
    PickPalette(5251);
    // The plants have no selection of their own yet, so the texture's must not carry over.
    EXPECT_EQ(gSelectedPaletteEntry, 0xFFFFFFFFu);
    PickPalette(5247);
    EXPECT_EQ(gSelectedPaletteEntry, 5u);
    // The selection frame shows on the tile again.
    EXPECT_EQ(ClientPixel(Tile(gSymbarWindow, 5), 0, 25), GetSysColor(COLOR_HIGHLIGHT));
}

TEST_F(Symbar, TipsComeFromTheDescriptionsAndAreWrittenOnce) {
    PickPalette(5251);
    HoverTile(2);
    char path[MAX_PATH + 64] = "";
    // Tile 2 of the plants from 500 is item 501. The expected name is read straight from its
    // description file, independently of the program's tip.
    GetTextureInfoPath(501, path, sizeof path);
    char name[64] = "";
    GetPrivateProfileStringA("Description", "CommonName", "", name, sizeof name, path);
    // Without a name the comparisons below could pass on two empty strings.
    ASSERT_NE(name[0], 0);
    EXPECT_STREQ(gStatusHintText, name);
    EXPECT_TRUE(StatusShows(name));
    // The hot entry is the item id, not the tile's number.
    EXPECT_EQ(gHotSymEntry, 501);
    gStatusHintText[0] = 'X';  // a second hover of the same tile writes nothing
    HoverTile(2);
    EXPECT_EQ(gStatusHintText[0], 'X');

    // The sky alone leaves the strip's background free below its tile.
    PickPalette(5247);
    ChooseCategory(1550);
    HoverTile(1);
    const std::string sky = gStatusHintText;
    EXPECT_FALSE(sky.empty());
    // The mark shows whether the tip is written again. Moving to the background resets the hot
    // entry, so returning to the same tile must replace the X.
    gStatusHintText[0] = 'X';
    HoverBackground();
    EXPECT_EQ(gHotSymEntry, -1);
    EXPECT_EQ(gLastStatusId, -1);
    HoverTile(1);
    EXPECT_EQ(gStatusHintText, sky);

    PickPalette(5246);
    HoverTile(1);
    EXPECT_STREQ(gStatusHintText, "Double-click to edit color, click and drag to apply color");
}

TEST_F(Symbar, ADoubleClickEditsAColourAndACancelKeepsThePalette) {
    PickPalette(5246);
    const COLORREF before = Get(Settings(), DS_PALETTE[2]);
    // Cleared first, so that the flag checked at the end can only come from the double-click.
    MarkModified(false);
    int asked = CountModal("color");
    DoubleClick(Centre(Tile(gSymbarWindow, 3)));
    EXPECT_EQ(CountModal("color"), asked + 1);
    EXPECT_EQ(Get(Settings(), DS_PALETTE[2]), before);
    EXPECT_EQ(Get(Settings(), DS_MODIFIED), 1u);
}

}  // namespace
