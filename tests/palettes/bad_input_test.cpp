// Bad files in the program folder never bring the strips down: endless or
// missing description keys, a preview that is no picture, a missing object
// folder, a damaged object file.
#include <filesystem>
#include <fstream>

#include "frame_shared/status_bar.h"
#include "model/model.h"
#include "model/upcalls.h"
#include "palettes_fixture.h"

namespace {

class BadInput : public PaletteUi {
protected:
    // Replaces the preview or the description file of one texture. The stream is a temporary, so
    // the file is written out and closed when the statement ends, before a palette reads it.
    void Write(uint32_t id, bool preview, const std::string& text) {
        char path[MAX_PATH + 64] = "";
        if (preview)
            GetTexturePreviewPath(id, path, sizeof path);
        else
            GetTextureInfoPath(id, path, sizeof path);
        std::ofstream(LocalPath(path), std::ios::trunc) << text;
    }
    // The messages that follow the move are handled before this returns, so the caller can read
    // the hint text at once.
    void Hover(uint32_t entry) {
        const POINT p = Centre(Tile(gSymbarWindow, entry));
        S().Move(p.x, p.y);
        S().Run();
    }
};

TEST_F(BadInput, LongMissingOrOddDescriptionsGiveBoundedTips) {
    Write(1550, false, "[Description]\nName=" + std::string(1000, 'x') + "\n");
    PickPalette(5247);
    ChooseCategory(1550);
    Hover(1);
    // The name has 1000 letters, but the hint keeps the first 250 and drops the rest.
    EXPECT_EQ(std::string(gStatusHintText), std::string(250, 'x'));
    // "Done" and a missing key are no name; a number too big for any field
    // is read without harm.
    Write(500, false,
          "[Description]\nCommonName=Done\nMaximumGrowthHeight=99999999999999\n"
          "AnnualGrowthRate=-99999999999\n");
    // The section is there but empty, which covers a missing name; the file before it covers the
    // placeholder name. Both must leave the hint empty.
    Write(501, false, "[Description]\n");
    PickPalette(5251);
    for (uint32_t entry : {1u, 2u}) {
        Hover(entry);
        EXPECT_STREQ(gStatusHintText, "");
    }
    // The drag uses the first tile, the one whose file holds the oversized numbers, and must still
    // place a plant.
    const POINT from = Centre(Tile(gSymbarWindow, 1));
    const POINT to = ScreenOf(0, 0);
    S().Drag(from.x, from.y, to.x, to.y);
    S().Run();
    // Stops the test if nothing was placed, since the next line reads through this pointer.
    ASSERT_NE(Floor()->firstObject, nullptr);
    EXPECT_EQ(Floor()->firstObject->kind, OBJ_PLANT);
}

TEST_F(BadInput, APreviewThatIsNoPictureLeavesItsTileBlank) {
    // The bad file is in place before the palette is picked, so the strip never shows the real
    // picture first.
    Write(1550, true, "not a picture");
    PickPalette(5247);
    ChooseCategory(1550);
    HWND tile = Tile(gSymbarWindow, 1);
    // The update flag makes the tile paint before the call returns, so the pixels read below are
    // fresh.
    Do([tile] {
        RedrawWindow(tile, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    });
    RECT r{};
    GetClientRect(tile, &r);
    // Counts the pixels that differ from the button face colour. Three pixels at each edge are
    // left out, so the tile's border does not count.
    int other = 0;
    for (int y = 3; y < r.bottom - 3; ++y)
        for (int x = 3; x < r.right - 3; ++x)
            other += ClientPixel(tile, x, y) != GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(other, 0);
}

TEST_F(BadInput, AMissingObjectFolderGivesAnEmptyStrip) {
    std::filesystem::remove_all(S().Folder() + "/Objects");
    PickPalette(5248);
    // The palette still switches to its mode and shows its window; it just has no tiles.
    EXPECT_EQ(gSymbarMode, 3);
    EXPECT_TRUE(Tiles(gSymbarWindow).empty());
    EXPECT_TRUE(IsWindowVisible(gSymbarWindow));
}

TEST_F(BadInput, ADamagedObjectFileShowsItsMessageAndLeavesNothingSelected) {
    const std::string folder = S().Folder() + "/Objects/Exterior/";
    std::filesystem::remove_all(folder);  // the catalogue's own
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "BROKEN.VOB") << "this is no object file";
    PickPalette(5248);
    // The folder holds a single file, so the strip's one tile must be the damaged one, dragged
    // below as entry 1.
    ASSERT_EQ(Tiles(gSymbarWindow).size(), 1u);
    // Gives the closing loop an object to check even when the file adds none.
    MakeWall({{0, 0}, {100, 0}});
    const POINT from = Centre(Tile(gSymbarWindow, 1));
    const POINT to = ScreenOf(50, 50);
    S().Drag(from.x, from.y, to.x, to.y);
    S().Run();
    // Taking the last entry of an empty list is undefined, so the test stops here if no message
    // was shown.
    ASSERT_FALSE(boxes_.empty());
    EXPECT_NE(boxes_.back().find("damaged"), std::string::npos) << boxes_.back();
    for (ObjectRecord* o = Floor()->firstObject; o; o = o->next) EXPECT_FALSE(IsObjectSelected(o));
}

}  // namespace
