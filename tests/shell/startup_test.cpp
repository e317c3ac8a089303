// Start-up: the splash closes by itself, the frame is maximised with its
// parts, one design window is open and current, and every layer's calls
// upward are filled.
#include "shell_fixture.h"

#include <cstring>
#include <string>
#include <vector>

#include "builders/upcalls.h"
#include "dialogs/upcalls.h"
#include "files/files.h"
#include "files/upcalls.h"
#include "model/upcalls.h"
#include "shell/tool_windows.h"
#include "tools/tools.h"
#include "palettes/palettes.h"
#include "palettes/upcalls.h"
#include "planview/upcalls.h"
#include "view3d/upcalls.h"
#include "view3d/view3d.h"

using namespace shelltest;

namespace {

// Checks the state the program is in once its start-up has run, by reading its globals and the
// windows on the display. The tests take a running program from the fixture, with the frame and a
// first design already open. Some only look; others change a value, send a message or close the
// display, and then let the program run before they read the result. Answers to expected questions
// are set before the action that raises them.
class StartUp : public ProgramTest {};

TEST_F(StartUp, TheSplashShowsForThreeSecondsAndClosesByItself) {
    // The splash is gone by the time the test looks, so the log of modal events is the evidence
    // that it was shown.
    bool splashShown = false;
    for (const harness::ModalEvent& e : S().ModalLog())
        if (e.kind == "dialog" && e.id == DIALOG_SPLASH) splashShown = true;
    EXPECT_TRUE(splashShown);
    EXPECT_GE(S().Now(), 3000u);
    // Nothing is left of it: the only top-level window is the frame.
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
        if (IsWindowVisible(w)) {
            EXPECT_EQ(w, gFrameWindow);
        }
    EXPECT_EQ(gInitialized, 1);
}

TEST_F(StartUp, TheFrameIsMaximisedWithEveryPart) {
    EXPECT_TRUE(IsZoomed(gFrameWindow));
    // A search back from position 0 can match only there, so this tests a prefix. The caption goes
    // on with the design's name.
    EXPECT_EQ(Title(gFrameWindow).rfind("Varko! Terralune", 0), 0u);
    EXPECT_EQ(GetMenu(gFrameWindow), gMainMenu);
    for (HWND w : {gClientWindow, gToolbarWindow, gMainToolWindow, gDrawToolWindow,
                   gFloorToolWindow, gStatusBarWindow, gPopListWindow}) {
        // A dead handle stops the test here, since the two checks after it mean nothing without a
        // window.
        ASSERT_TRUE(IsWindow(w));
        EXPECT_TRUE(IsWindowVisible(w));
        EXPECT_EQ(GetParent(w), gFrameWindow);
    }
    // The symbol bar and the 3D window are made hidden.
    ASSERT_TRUE(IsWindow(gSymbarWindow));
    EXPECT_FALSE(IsWindowVisible(gSymbarWindow));
    ASSERT_TRUE(IsWindow(gOrbiskWindow));
    EXPECT_FALSE(IsWindowVisible(gOrbiskWindow));

    // The layout of the maximised frame's client area.
    RECT c;
    GetClientRect(gFrameWindow, &c);
    auto placeOf = [](HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        // A RECT is two points, so mapping 2 points turns both corners from screen to frame client
        // coordinates, comparable with c.
        MapWindowPoints(nullptr, gFrameWindow, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    RECT mdi = placeOf(gClientWindow);
    EXPECT_EQ(mdi.left, 23);
    EXPECT_EQ(mdi.top, 28);
    // Left 23 plus width c.right - 77 ends at c.right - 54, one pixel short of the strip, which
    // starts at c.right - 53.
    EXPECT_EQ(mdi.right - mdi.left, c.right - 77);
    // Top 28 plus height c.bottom - 45 ends at c.bottom - 17, exactly where the status bar begins.
    EXPECT_EQ(mdi.bottom - mdi.top, c.bottom - 45);
    RECT status = placeOf(gStatusBarWindow);
    EXPECT_EQ(status.top, c.bottom - 17);
    EXPECT_EQ(status.bottom, c.bottom);
    RECT strip = placeOf(gPopListWindow);
    EXPECT_EQ(strip.left, c.right - 53);
    EXPECT_EQ(strip.top, 55);
    EXPECT_EQ(strip.bottom - strip.top, c.bottom - 118);
    RECT floorTool = placeOf(gFloorToolWindow);
    EXPECT_EQ(floorTool.top, c.bottom - 146);
    // The tool windows hold their buttons; the Pointer is the current tool.
    EXPECT_EQ(gCurrentTool, TOOL_POINTER);
    // GW_CHILD gives the child at the top of the Z order, which has to be the Pointer's button.
    EXPECT_EQ(gSelectedToolButton, GetWindow(gMainToolWindow, GW_CHILD));
    S().SavePng(Shot("shell_started.png"));
}

TEST_F(StartUp, AResizeForgetsTheStripScrollsButThatOfTheObjects) {
    // Any value but 0 would do: a slot that still holds 52 afterwards was not reset.
    for (uint32_t& offset : gSymbarScroll) offset = 52;
    for (uint32_t& offset : gPresetScroll) offset = 52;
    S().Call([] {
        RECT c;
        GetClientRect(gFrameWindow, &c);
        // The size sent is the one the frame already has, so the reset must follow from the
        // message itself and not from a change of size.
        SendMessageA(gFrameWindow, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(c.right, c.bottom));
    });
    S().Run();
    // One slot per symbol-bar mode, mode 1 first: the objects are mode 3.
    const uint32_t expected[5] = {0, 0, 52, 0, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(gSymbarScroll[i], expected[i]) << "slot " << i;
    for (uint32_t offset : gPresetScroll) EXPECT_EQ(offset, 0u);
}

TEST_F(StartUp, OneMaximisedDesignWindowTitledUntitled1IsCurrent) {
    std::vector<HWND> designs = DesignWindows();
    // The checks below index designs[0], so an empty list must end the test here.
    ASSERT_EQ(designs.size(), 1u);
    EXPECT_EQ(Title(designs[0]), "Untitled1");
    EXPECT_TRUE(IsZoomed(designs[0]));
    EXPECT_EQ(ActiveDesign(), designs[0]);
    DocumentRecord* doc = DocumentOf(designs[0]);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(gCurrentDocument, doc);
    EXPECT_EQ(GetParent(gPlanWindow), designs[0]);
    // A new design has no path until it gets a file; only its title names it.
    EXPECT_EQ(doc->filePath, nullptr);
    EXPECT_NE(FindLayerByName(LAYER_THIRD_FLOOR), nullptr);
    // The frame's caption names the maximised design.
    EXPECT_EQ(Title(gFrameWindow), "Varko! Terralune - [Untitled1]");
    // The counter stands one past the number in the open title: Untitled1 leaves it at 2.
    EXPECT_EQ(gUntitledCounter, 2);
}

TEST_F(StartUp, ClosingTheFrameEndsTheProgramWithExitCodeZero) {
    S().CloseDisplay();
    S().Run();
    // The exit code means something only once the program has ended, so this check must come
    // first.
    ASSERT_TRUE(S().Exited());
    EXPECT_EQ(S().ExitCode(), 0);
    EXPECT_TRUE(boxes.empty()) << "an unchanged design closes without a question";
}

TEST_F(StartUp, AChangedDesignAsksBeforeTheFrameClosesAndCancelKeepsBoth) {
    // Marks the design as changed without editing it, which is enough to bring up the question on
    // closing.
    Set(gCurrentDocument->settings, DS_MODIFIED, 1);
    // The answer has to be waiting before the display closes, because the question comes up while
    // the close is handled.
    S().AnswerMessageBox("Save changes before closing?", IDCANCEL);
    S().CloseDisplay();
    S().Run();
    EXPECT_FALSE(S().Exited());
    EXPECT_TRUE(IsWindow(gFrameWindow));
    EXPECT_EQ(DesignWindows().size(), 1u);
}

// Every call that a layer makes upward is filled by the start-up: an entry
// left unfilled would do nothing, silently.
TEST_F(StartUp, FillsEveryCallThatALayerMakesUpward) {
    // Names are gathered and compared at the end, so one failure lists each missing entry instead
    // of stopping at the first.
    std::vector<std::string> unfilled;
    // The parameter is generic because the tables need not share a type; ForEach, Filled and Name
    // are what the walk relies on.
    auto walk = [&](const char* table, const auto& upcalls) {
        upcalls.ForEach([&](const auto& entry) {
            if (!entry.Filled()) unfilled.push_back(std::string(table) + "." + entry.Name());
        });
    };
    Do([&] {
        walk("gModelUpcalls", gModelUpcalls);
        walk("gBuilderUpcalls", gBuilderUpcalls);
        walk("gFileUpcalls", gFileUpcalls);
        walk("gView3DUpcalls", gView3DUpcalls);
        walk("gPaletteUpcalls", gPaletteUpcalls);
        walk("gDialogUpcalls", gDialogUpcalls);
        walk("gPlanUpcalls", gPlanUpcalls);
    });
    EXPECT_EQ(unfilled, std::vector<std::string>{});
}

}  // namespace

namespace {

TEST_F(StartUp, TheProgramFolderIsTheWorkingDirectory) {
    // Trailing separators are stripped because gAppDirectory is kept without one; the file names
    // joined to it bring their own backslash.
    std::string folder = S().Folder();
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    EXPECT_EQ(std::string(gAppDirectory), folder);
    EXPECT_EQ(std::string(gHelpFile), folder + "\\V!DECK.HLP");
    EXPECT_STREQ(gINIFileName, "\\V!PREFS.INI");
    EXPECT_STREQ(gAlertTitle, "Varko! Terralune");
    EXPECT_EQ(gCustomColors[0], RGB(249, 242, 211));
    EXPECT_EQ(gCustomColors[15], RGB(255, 211, 192));
    EXPECT_NE(gScratchDC, nullptr);
}

// A help file name cut short would name another file: one that does not fit
// is none.
TEST_F(StartUp, AHelpFileNameThatDoesNotFitIsNone) {
    const std::string whole = std::string(gAppDirectory) + "\\V!DECK.HLP";
    // Sized for the name and its terminator, and filled with x so that leftovers would show.
    std::vector<char> name(whole.size() + 1, 'x');
    SetHelpFileName(name.data(), name.size());
    EXPECT_EQ(std::string(name.data()), whole);
    // One byte less holds the characters but not the terminator, so the result is empty and not a
    // shortened name.
    SetHelpFileName(name.data(), name.size() - 1);
    EXPECT_STREQ(name.data(), "");
}

TEST_F(StartUp, StatusTextsAreCopiedOnlyForTheirIdsAndCutToTheBuffer) {
    strcpy(gStatusHintText, "Press ESCAPE to cancel redraw");
    // Six bytes hold five characters and the terminator, so the hint is cut to "Press" and the
    // returned length is 5.
    char small[6] = "xxxxx";
    // The hint answers to id -4 only. For -3 the result is 0 and the buffer keeps its old text.
    EXPECT_EQ(GetHintStatusText(-3, small, sizeof(small)), 0);
    EXPECT_STREQ(small, "xxxxx");
    EXPECT_EQ(GetHintStatusText(-4, small, sizeof(small)), 5);
    EXPECT_STREQ(small, "Press");
    // A null buffer yields 0 even when the size given is not zero.
    EXPECT_EQ(GetHintStatusText(-4, nullptr, 10), 0);
    strcpy(gStatusMessageText, "Plant");
    char big[64];
    // The message text uses the ids the other way round: -3 is its own and -4 gives 0.
    EXPECT_EQ(GetMessageStatusText(-3, big, sizeof(big)), 5);
    EXPECT_STREQ(big, "Plant");
    EXPECT_EQ(GetMessageStatusText(-4, big, sizeof(big)), 0);
}

}  // namespace
