// The status bar: its text and where it stands, each command's help while
// the menus are open, the render progress bar and the wave texts.
#include <windows.h>

#include <string>

#include "model/records.h"
#include "model/settings.h"
#include "planview/planview.h"
#include "shell/shell.h"
#include "frame_shared/status_bar.h"
#include "status_text.h"
#include "files/files.h"
#include "tests/files/fixtures.h"
#include "tests/shell/shell_program.h"
#include "view3d/view3d.h"

namespace {

// The bar offers no text to read back, so these tests compare pixels: Shown takes what is on the
// screen and Expected draws the same bar with the text that should be there. One pixel more or
// less makes them differ.
class StatusBar : public ShellProgram {
protected:
    RECT Client() {
        return Do([] {
            RECT r;
            GetClientRect(gStatusBarWindow, &r);
            return r;
        });
    }
    std::vector<COLORREF> Shown() { return Capture(gStatusBarWindow, Client()); }
    // The status bar as it looks with text on it: the face colour and the
    // text in the bar's font with its baseline at (5, 10).
    std::vector<COLORREF> Expected(const std::string& text) {
        // Fetched before the Do below, because Client makes a Do of its own and the two should not
        // be nested.
        RECT r = Client();
        return Do([&] { return StatusBarWithText(text, r); });
    }
    // A command's help string has the command's own id. The buffer starts zeroed, so an id without
    // a string gives an empty text.
    std::string StringOf(int id) {
        return Do([=] {
            char text[256] = {};
            LoadStringA(gAppInstance, static_cast<UINT>(id), text, sizeof(text));
            return std::string(text);
        });
    }
};

TEST_F(StatusBar, ShowsTheDefaultHelpAtStart) {
    EXPECT_EQ(Shown(), Expected("Press F1 for Help"));
    Shot("status_bar_start");
}

TEST_F(StatusBar, TextStandsOnItsBaselineFiveAcross) {
    Do([] {
        // Clears first, so that nothing of an earlier text remains beside the new one and spoils
        // the comparison.
        ClearStatusBar();
        DrawStatusText("Saving the deck plan");
    });
    EXPECT_EQ(Shown(), Expected("Saving the deck plan"));
}

TEST_F(StatusBar, RepaintShowsTheDefaultHelpAndForgetsTheLastId) {
    Do([] { SetStatusHelp(3000); });
    EXPECT_EQ(Shown(), Expected(StringOf(3000)));
    // RDW_UPDATENOW paints before the call returns, so the result can be captured at once.
    Do([] { RedrawWindow(gStatusBarWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); });
    EXPECT_EQ(Shown(), Expected("Press F1 for Help"));
    // -1 means that no command's help is showing. The repaint has replaced help 3000 by the
    // default, so the id must go too, and asking for 3000 again has to draw it.
    EXPECT_EQ(gLastStatusId, -1);
    // The same help shows again.
    Do([] { SetStatusHelp(3000); });
    EXPECT_EQ(Shown(), Expected(StringOf(3000)));
}

TEST_F(StatusBar, NothingIsWrittenWhileThePlanGoesToAMetafile) {
    std::vector<COLORREF> before = Shown();
    Do([] {
        gMetafileMode = 1;
        DrawStatusText("Not shown");
        gMetafileMode = 0;
    });
    EXPECT_EQ(Shown(), before);
}

// Walks every item of a menu with the mouse while it is open, checking the
// help each one puts into the status bar.
class MenuHelp : public StatusBar {
protected:
    // Calls itself for submenus, which have opened because the mouse rests on their item. `items`
    // is shared by all levels and adds up the commands checked.
    void Visit(HMENU menu, int* items) {
        int count = Do([=] { return GetMenuItemCount(menu); });
        for (int i = 0; i < count; ++i) {
            UINT state = Do([=] { return GetMenuState(menu, i, MF_BYPOSITION); });
            if (state & MF_SEPARATOR) continue;
            RECT r = Do([=] {
                RECT rect{};
                GetMenuItemRect(gFrameWindow, menu, i, &rect);
                return rect;
            });
            S().Move((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            S().Run();
            HMENU sub = Do([=] { return GetSubMenu(menu, i); });
            if (sub) {
                // An item that opens a submenu has no help of its own, so the remembered id must
                // be back at -1.
                EXPECT_EQ(gLastStatusId, -1);
                Visit(sub, items);
                continue;
            }
            int id = static_cast<int>(Do([=] { return GetMenuItemID(menu, i); }));
            if (id >= 25000) continue;  // the Window menu's list of design windows
            SCOPED_TRACE(id);
            std::string help = StringOf(id);
            EXPECT_FALSE(help.empty());
            EXPECT_EQ(gLastStatusId, id);
            EXPECT_EQ(Shown(), Expected(help));
            // Reached by real commands only: separators, submenu items and the list of design
            // windows have gone on to the next turn by then.
            ++*items;
        }
    }
};

TEST_F(MenuHelp, EveryCommandShowsItsHelpWhileItsMenuIsOpen) {
    int bar = Do([] { return GetMenuItemCount(gMainMenu); });
    // A maximised design window puts its system menu first.
    int first = bar == 8 ? 1 : 0;
    int items = 0;
    for (int top = first; top < bar; ++top) {
        SCOPED_TRACE(top);
        RECT r = Do([=] {
            RECT rect{};
            GetMenuItemRect(gFrameWindow, gMainMenu, top, &rect);
            return rect;
        });
        S().Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        S().Run();
        Visit(Do([=] { return GetSubMenu(gMainMenu, top); }), &items);
        if (top == 1) Shot("status_bar_menu_help");
        // The first Escape closes the open popup but leaves the menu bar active; the second leaves
        // the bar, so the next click opens its menu afresh.
        S().Key(VK_ESCAPE);
        S().Key(VK_ESCAPE);
        S().Run();
    }
    // Makes sure the walk really went through the menus. Without it, a run that found no items
    // would pass.
    EXPECT_GT(items, 60);
}

// ---- Render progress ----------------------------------------------------------------

class RenderProgress : public StatusBar {
protected:
    // The right end of the bar drawn for done of total faces.
    int BarEnd(int32_t done, uint32_t total) {
        // Clears first, or the longer bar of an earlier case would still be there and be measured
        // instead.
        Do([=] {
            ClearStatusBar();
            ShowRenderProgress(done, total);
        });
        RECT r = Client();
        COLORREF bar = Do([] { return GetSysColor(COLOR_HIGHLIGHT); });
        // Runs along the middle row and keeps the position just after the last pixel in the bar's
        // colour. 0 means that no bar was drawn.
        int end = 0;
        for (int x = 0; x < r.right; ++x)
            if (PixelAt(gStatusBarWindow, x, r.bottom / 2) == bar) end = x + 1;
        return end;
    }
    void Configure(bool shadows, uint32_t passes, bool finalQuality) {
        Do([=] {
            SetSettingU8(gCurrentDocument->settings, DS_SHADOWS, shadows);
            SetSettingU32(gCurrentDocument->settings, DS_FINAL_PASSES, passes);
            gFinalQuality = finalQuality;
        });
    }
};

TEST_F(RenderProgress, ShadowsAndPassesMultiplyTheFaces) {
    RECT r = Client();
    // The bar starts 2 pixels in and a full one has width + 2 pixels. A full bar so ends at 2 +
    // (r.right - 4) + 2 = r.right, exactly the window's edge.
    int left = 2, width = r.right - 4;
    // The work to be done is total faces, times 2 with shadows, times the passes less one at final
    // quality. For 100 faces with shadows and 8 passes that is 100 * 2 * 7 = 1400, so 700 done is
    // half. With 24 passes and no shadows it is 2300. Without final quality the passes do not
    // count, and 50 of 100 is half.
    struct Case {
        bool shadows;
        uint32_t passes;
        bool finalQuality;
        int32_t done;
        uint32_t total;
        int end;
    } cases[] = {
        {true, 8, true, 1400, 100, left + width + 2},
        {true, 8, true, 700, 100, left + width / 2 + 2},
        {false, 8, false, 50, 100, left + width / 2 + 2},
        {false, 4, true, 300, 100, left + width + 2},
        {false, 15, true, 700, 100, left + width / 2 + 2},
        {false, 24, true, 2300, 100, left + width + 2},
        // A stored count runs the passes of the nearest table: 20 runs 24, 5 runs 4.
        {false, 20, true, 1150, 100, left + width / 2 + 2},
        {false, 5, true, 300, 100, left + width + 2},
        {false, 8, false, 0, 0, left + 2},  // no faces counts as one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.done);
        Configure(c.shadows, c.passes, c.finalQuality);
        // The bar is clipped at the window's edge.
        EXPECT_EQ(BarEnd(c.done, c.total), std::min<int>(c.end, r.right));
    }
    Shot("status_bar_progress");
}

TEST_F(RenderProgress, AHugeSceneDoesNotOverflowTheBar) {
    Configure(true, 8, true);
    // width x done overflows 32 bits: the bar is still its share of the width.
    RECT r = Client();
    // 4000000000 * 2 * 7 = 56000000000, so 2000000000 done is 1/28 of the width. A client 1000
    // pixels wide has width 996, 996 / 28 = 35.57 is cut to 35, and the bar ends at 39. The LL
    // keeps the test's own sum in 64 bits.
    int64_t width = r.right - 4, faces = 4000000000LL * 2 * 7;
    EXPECT_EQ(BarEnd(2000000000, 4000000000u),
              2 + static_cast<int>(width * 2000000000 / faces) + 2);
}

// ---- Wave texts ------------------------------------------------------------------------

class Waves : public StatusBar {
protected:
    void SetUp() override {
        StatusBar::SetUp();
        // Sets the waves back to their first step. The pause that follows is longer than the 100
        // ms between steps, so the first call of a test draws at once.
        Do([] { ResetStatusBar(); });
        S().Pause(200);
    }
};

TEST_F(Waves, AtMostOneStepPerHundredMilliseconds) {
    Do([] { AnimateOpeningFile(); });
    EXPECT_EQ(Shown(), Expected("Opening file"));
    // Only 50 ms after the last step, so the next call must change nothing.
    S().Pause(50);
    Do([] { AnimateOpeningFile(); });
    EXPECT_EQ(Shown(), Expected("Opening file"));
    // Now 200 ms have gone by since the last step, yet the call moves the capital by one letter,
    // not two.
    S().Pause(150);
    Do([] { AnimateOpeningFile(); });
    EXPECT_EQ(Shown(), Expected("oPening file"));
    S().Pause(150);
    Do([] { AnimateOpeningFile(); });
    EXPECT_EQ(Shown(), Expected("opEning file"));
}

TEST_F(Waves, OpeningFileStartsAgainAfterTwentySteps) {
    // The capital goes over the 11 letters and back, leaving out the space: step 6 is the g, step
    // 7 the F, step 10 the last e. On the way back, step 18 is at letter 20 - 18 = 2, the first e,
    // and step 20 is at the O again.
    const char* expected[] = {"Opening file", "oPening file", "opEning file", "opening File",
                              "opening filE", "opEning file", "oPening file", "Opening file"};
    int steps[] = {0, 1, 2, 7, 10, 18, 19, 20};
    int step = 0;
    for (int k = 0; k < 8; ++k) {
        // `step` carries on from one expected text to the next, so the wave is never restarted and
        // 21 calls are made in all, for steps 0 to 20.
        for (; step <= steps[k]; ++step) {
            S().Pause(150);
            Do([] { AnimateOpeningFile(); });
        }
        EXPECT_EQ(Shown(), Expected(expected[k])) << steps[k];
    }
}

TEST_F(Waves, RenderingAndPreparingMoveTheirCapitalAndBack) {
    // `count` is the number of calls, and the first call shows step 0. Nine calls reach step 8,
    // the ninth letter. Sixteen reach step 15, which is letter 16 - 15 = 1 on the way back, and
    // seventeen are at the first letter again.
    struct Case {
        void (*step)();
        int count;
        const char* last;
    } cases[] = {
        {AnimateRendering, 9, "renderinG"},
        {AnimateRendering, 16, "rEndering"},
        {AnimatePreparingOrbisk, 9, "preparinG Orbisk"},
        {AnimatePreparingOrbisk, 17, "Preparing Orbisk"},
    };
    for (const Case& c : cases) {
        // Every case has to begin at step 0, whatever the case before left behind.
        Do([] { ResetStatusBar(); });
        for (int i = 0; i < c.count; ++i) {
            S().Pause(150);
            Do(c.step);
        }
        EXPECT_EQ(Shown(), Expected(c.last)) << c.last;
    }
}

TEST_F(Waves, AShorterWaveAfterALongerOneStartsAtItsFirstStep) {
    // 18 calls bring this wave to step 17. The rendering wave has only 16 steps, 0 to 15, so a
    // position carried over would lie outside it; it has to begin with its capital R.
    for (int i = 0; i < 18; ++i) {
        S().Pause(150);
        Do([] { AnimateOpeningFile(); });
    }
    S().Pause(150);
    Do([] { AnimateRendering(); });
    EXPECT_EQ(Shown(), Expected("Rendering"));
    S().Pause(150);
    Do([] { AnimateRendering(); });
    EXPECT_EQ(Shown(), Expected("rEndering"));
}

TEST_F(Waves, AFileThatFailsToReadLeavesNoOpeningFileText) {
    // Lines on every layer, each stepping the wave; the last layer is not a
    // floor, so the read fails once they are all read.
    Bytes file = FileHeader(10351);
    file.Add(SettingsBlockBytes(1444));
    for (const char* name : {"First Floor", "Second Floor", "Attic"}) {
        file.Add(LayerRecordBytes(name, 1, 1, 96.0f));
        for (int i = 0; i < 3; ++i) LineRecord(file, 10351, 0, 10);
    }
    file.S(400);
    const std::string path = S().Folder() + "/attic.VQR";
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(file.v.data(), 1, file.v.size(), f);
    // Closed before the read, so that the buffered bytes are really in the file.
    fclose(f);
    EXPECT_FALSE(Do([&] { return DesignFileRead(path.c_str()); }));
    // An empty bar, not the default help: the failed read must wipe the last wave text itself.
    EXPECT_EQ(Shown(), Expected(""));
}

}  // namespace
