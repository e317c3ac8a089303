// Text between the two real programs and a third one (xclip) through the
// display's clipboard, under Xvfb with the X11 backend and real keys: a cell
// of the estimator's sheet copied with Ctrl+C reaches xclip and pastes into
// a field of the design program's dialog, copied from there it reaches the
// others again, and xclip's text, characters beyond ASCII and all, pastes
// into a cell. With nobody holding the clipboard a cell's paste brings
// nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/estimator/handoff.h"
#include "x11_clipboard.h"

using namespace x11test;

namespace {

constexpr const char* kSheetTitle = "Varko! Wardle";

// The middles of cells of the sheet, 640 by 480 in the middle of the 800 by
// 600 screen.
constexpr int kColumnA = 232, kColumnD = 520, kRow15 = 385;

// Keys and clicks reach the program in order; each step waits for what it
// shows (the clipboard's text, a window, the keyboard) before the next.
void Keys(const Xvfb& x, std::initializer_list<const char*> keys) {
    x.Key(std::vector<std::string>(keys.begin(), keys.end()));
}

// The clipboard gives out the text; what it gave goes into the failure.
::testing::AssertionResult Copied(const Xvfb& x, const std::string& text) {
    std::string got;
    if (WaitForClipboardText(x, text, &got)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the clipboard holds \"" << got << "\"";
}

// The estimator started from the folder on the hand-off file: its sheet
// laid out and holding the keys.
void StartEstimator(const Xvfb& x, const std::string& folder, const std::string& file,
                    std::vector<std::string> env, pid_t* estimator, Window* sheet) {
    env.insert(env.begin(), {x.Env(), "PLATFORM_BACKEND=x11"});
    *estimator = Spawn({folder + "/V!3DEST", file}, env, folder.c_str());
    ASSERT_GT(*estimator, 0);
    *sheet = x.WaitForWindow(kSheetTitle);
    ASSERT_NE(*sheet, 0u) << "the estimator's window did not appear";
    ASSERT_EQ(x.WaitForPixel(200, 135, 0xA0C0F0, 10000ms), 0xA0C0F0u) << "no layout";
    ASSERT_TRUE(x.WaitForFocus(*sheet)) << "the sheet does not have the keys";
}

// The estimator on the example hand-off, in a program folder of the test's
// own (which goes with the test's process at the latest: nothing the
// estimator writes reaches the build), with a price cell clicked.
void StartOnExampleCell(const Xvfb& x, std::string* folder, pid_t* estimator, Window* sheet) {
    *folder = harness::MakeScratchFolder();
    ASSERT_TRUE(!folder->empty() && program_folder::LayOut(*folder));
    const std::string file = *folder + "/V!EST.TMP";
    ASSERT_TRUE(Handoff::Example().Write(file));
    ASSERT_NO_FATAL_FAILURE(StartEstimator(x, *folder, file, {}, estimator, sheet));
    x.ClickAt(kColumnD, kRow15);
}

TEST(X11Clipboard, TextGoesBetweenTheSheetTheDesignProgramAndAnotherProgram) {
    Xvfb x;
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    const std::string folder = harness::MakeScratchFolder();
    ASSERT_TRUE(!folder.empty() && program_folder::LayOut(folder));
    const std::string ipc = "PLATFORM_IPC_DIR=" + folder + "/ipc";
    const std::string file = folder + "/V!EST.TMP";
    ASSERT_TRUE(Handoff::Example().Write(file));
    pid_t design =
        Spawn({folder + "/V!DECK"}, {x.Env(), "PLATFORM_BACKEND=x11", ipc}, folder.c_str());
    ASSERT_GT(design, 0);
    const Window frame = x.WaitForWindow("V!DECK");
    ASSERT_NE(frame, 0u);
    ASSERT_EQ(x.WaitForPixel(400, 300, 0x0068A0, 10000ms), 0x0068A0u) << "no design window";
    pid_t estimator = 0;
    Window sheet = 0;
    ASSERT_NO_FATAL_FAILURE(StartEstimator(x, folder, file, {ipc}, &estimator, &sheet));

    // Nobody holds the clipboard yet: a paste leaves the unit cost as it was.
    x.ClickAt(kColumnD, kRow15);
    Keys(x, {"ctrl+v", "ctrl+c"});
    EXPECT_TRUE(Copied(x, "$0.00")) << "the paste changed the cell, or the copy failed";

    // The plant's name, copied from its cell, in another program.
    x.ClickAt(kColumnA, kRow15);
    Keys(x, {"ctrl+c"});
    EXPECT_TRUE(Copied(x, "Red Maple"));

    // Into the design program's Lot Size dialog, over the selected width;
    // copied from there with a letter added.
    x.ClickAt(10, 76);  // the design program's Pointer button raises it
    ASSERT_TRUE(x.WaitForFocus(frame))
        << "the click did not give the design program the keys: " << std::hex << "frame " << frame
        << ", focus " << x.Focus();
    Keys(x, {"ctrl+l"});
    const Window dialog = x.WaitForWindow("Lot Size");
    ASSERT_NE(dialog, 0u) << "no dialog";
    ASSERT_TRUE(x.WaitForFocus(dialog)) << "the dialog does not have the keys";
    Keys(x, {"ctrl+v", "X", "shift+Home", "ctrl+c"});
    EXPECT_TRUE(Copied(x, "Red MapleX")) << "the field did not paste the sheet's text";
    Keys(x, {"Escape"});
    ASSERT_TRUE(x.WaitForNoWindow("Lot Size")) << "the dialog stayed";

    // Another program's text pastes into the cell, whose copy takes the
    // clipboard from it.
    ClipboardOwner xclip(x, "Prix \xC3\xA9\xE2\x82\xAC");
    ASSERT_TRUE(xclip.Started()) << "no xclip";
    x.Xdotool({"windowraise", std::to_string(sheet), "windowfocus", std::to_string(sheet)});
    ASSERT_TRUE(x.WaitForFocus(sheet)) << "the sheet did not take the keys";
    ASSERT_TRUE(Eventually([&] { return x.StackingIndex(sheet) > x.StackingIndex(frame); }))
        << "the sheet is not raised";
    x.ClickAt(kColumnA, kRow15);
    Keys(x, {"ctrl+v", "ctrl+c"});
    EXPECT_TRUE(xclip.Ended()) << "the sheet's copy did not take the clipboard";
    EXPECT_EQ(ClipboardText(x), "Prix \xC3\xA9\xE2\x82\xAC");
    x.SavePng(800, 600, VDECK_BINARY_DIR "/x11_sheet_pasted.png");

    Kill(estimator);
    Kill(design);
    std::filesystem::remove_all(folder);
}

// A cell's paste from an owner that never gives its text, only events of
// another target every 100 ms, gives up within its time in all: the cell
// keeps its value, and the copy that follows takes the clipboard at once.
TEST(X11Clipboard, ACellsPasteFromAnOwnerThatStallsEndsWithinASecond) {
    Xvfb x;
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    std::string folder;
    pid_t estimator = 0;
    Window sheet = 0;
    ASSERT_NO_FATAL_FAILURE(StartOnExampleCell(x, &folder, &estimator, &sheet));
    ExpectAPasteFromAStallingOwnerToGiveUp(x);
    EXPECT_EQ(ClipboardText(x), "$0.00") << "the paste changed the cell, or the copy failed";
    Kill(estimator);
    std::filesystem::remove_all(folder);
}

// While a cell's paste waits for an owner that keeps sending, another
// program's window moved over the sheet and away leaves the sheet's
// picture, shown again at once.
TEST(X11Clipboard, TheSheetShowsAgainWhileACellsPasteWaits) {
    Xvfb x;
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    std::string folder;
    pid_t estimator = 0;
    Window sheet = 0;
    ASSERT_NO_FATAL_FAILURE(StartOnExampleCell(x, &folder, &estimator, &sheet));
    ExpectAPictureUncoveredWhileAPasteWaitsToShowAgain(x, x.Placement(sheet));
    EXPECT_EQ(ClipboardText(x), "$0.00") << "the paste changed the cell, or the copy failed";
    Kill(estimator);
    std::filesystem::remove_all(folder);
}

}  // namespace
