// The estimator end to end in the headless harness, started through its own
// WinMain: the splash, the sheet with the layout, a price typed with real
// keys, cells copied and pasted, a reload while the sheet shows, and the
// ways the program ends.
#include "plat/harness_process.h"

#include <cstring>

#include "shared/dib.h"
#include "tests/estimator/estimator_fixture.h"

namespace {

using esttest::SheetReader;

class Program : public ::testing::Test {
protected:
    Program() : s(esttest::EstimatorOptions()) {
        esttest::InstallLibrary(s.Folder());
        esttest::InstallSplash(s.Folder());
        beeps = s.Beeps();
        s.OnModal([this](harness::ModalEvent& e, intptr_t&) {
            if (e.kind == "dialog" && e.id == 2000) splashAt = s.Now();
            if (e.kind == "window") {
                sheetAt = s.Now();
                ++sheets;
                EXPECT_EQ(e.text, "TallymoorSheet");
            }
            return false;
        });
    }
    void Start(const std::string& commandLine) {
        cmd = commandLine;
        s.Start(
            [this] { return WinMain(GetModuleHandleA(nullptr), nullptr, cmd.data(), SW_SHOW); });
    }
    std::string Handoff(const ::Handoff& h) {
        std::string path = s.Folder() + "/V!EST.TMP";
        EXPECT_TRUE(h.Write(path));
        return path;
    }
    HWND Sheet() const { return FindWindowA("TallymoorSheet", nullptr); }
    // The screen point of a cell's middle: the edit line and the column
    // headings above the grid, row numbers at its left, A 216 pixels wide
    // and B to E 72.
    POINT CellPoint(int row, int column) const {
        int x = 40;
        for (int c = 1; c < column; ++c) x += c == 1 ? 216 : 72;
        POINT p{x + (column == 1 ? 108 : 36), 26 + 18 + (row - 1) * 18 + 9};
        ClientToScreen(Sheet(), &p);
        return p;
    }
    // The program reads the channel when it next polls its input.
    void Deliver() {
        s.Call([] {});
        s.Run();
    }
    int Count(const char* kind) const {
        int n = 0;
        for (const harness::ModalEvent& e : s.ModalLog()) n += e.kind == kind;
        return n;
    }

    harness::Session s;
    std::string cmd;
    uint32_t splashAt = 0, sheetAt = 0;
    int sheets = 0;
    int beeps = 0;  // the beeps before this test
};

TEST_F(Program, ShowsTheSplashThenTheSheetTakesAPriceReloadsAndEnds) {
    Start(Handoff(::Handoff::Example()));
    s.Run();
    ASSERT_FALSE(s.Exited());
    ASSERT_EQ(sheets, 1);
    EXPECT_GE(sheetAt - splashAt, 1000u);
    EXPECT_LT(sheetAt - splashAt, 1200u);
    EXPECT_EQ(gDIBSharesPalette, 1) << "the estimator's pictures share one palette";
    HWND sheetWindow = Sheet();
    ASSERT_NE(sheetWindow, nullptr);
    EXPECT_TRUE(IsWindowVisible(sheetWindow));
    char title[64] = "";
    GetWindowTextA(sheetWindow, title, sizeof title);
    EXPECT_STREQ(title, "Varko! Wardle");
    EXPECT_FALSE(IsWindowVisible(gFrameWindow)) << "the frame is never shown";
    GetWindowTextA(gFrameWindow, title, sizeof title);
    EXPECT_STREQ(title, "Varko! Wardle");

    SheetReader sheet;
    EXPECT_EQ(sheet.Entry(15, 1), "Red Maple");
    EXPECT_EQ(sheet.Shown(15, 5), "$0 ");

    // A unit cost typed into D15 with the keys.
    POINT d15 = CellPoint(15, 4);
    s.Click(d15.x, d15.y);
    s.Type("12.50");
    s.Key(VK_RETURN);
    s.Run();
    EXPECT_EQ(sheet.Entry(15, 4), "12.50");
    EXPECT_EQ(sheet.Shown(15, 4), "$12.50 ");
    EXPECT_EQ(sheet.Shown(15, 5), "$13 ");
    EXPECT_EQ(sheet.Shown(17, 5), "$13 ");
    // One typed with its currency sign and a thousands separator counts too.
    POINT d16 = CellPoint(16, 4);
    s.Click(d16.x, d16.y);
    s.Type("$1,250");
    s.Key(VK_RETURN);
    s.Run();
    EXPECT_EQ(sheet.Entry(16, 4), "$1,250");
    EXPECT_EQ(sheet.Shown(16, 4), "$1,250.00 ");
    EXPECT_EQ(sheet.Shown(16, 5), "$1,250 ");
    EXPECT_EQ(sheet.Shown(17, 5), "$1,263 ");
    int row = 0, column = 0;
    sheet.Active(row, column);  // the cursor, moved on by Enter
    EXPECT_EQ(row, 17);
    EXPECT_EQ(column, 4);
    std::filesystem::create_directories(VDECK_SHOT_DIR);
    EXPECT_TRUE(s.SavePng(std::string(VDECK_SHOT_DIR) + "/estimator_sheet_headless.png"));

    // The design program rewrites the file and asks for a reload: the sheet
    // is laid out again in the same window, the typed price gone. An update
    // for another estimator and the closing of another estimator's sheet
    // (other design programs on the desktop) leave this sheet as it is.
    ::Handoff next;
    next.Entry(11, 30, "Total Baluster Count:").Entry(9, 8, "Total Post Count:");
    next.Entry(8, 4, "Total Handrail Length:").Entry(7, 0, "Lot Square Footage (\xB1)", 6000);
    next.Plant("Red Maple", 2).Plant("Red Maple", 2).Plant("Lilac", 3).Plant("Boxwood", 0).End();
    Handoff(next);
    harness::Peer designProgram;
    const intptr_t self = GetCurrentProcessId(), other = self + 1;
    ASSERT_EQ(designProgram.Broadcast("UPDATE SPREADSHEET", other), 1);
    ASSERT_EQ(designProgram.Broadcast("CLOSING SPREADSHEET", other), 1);
    Deliver();
    EXPECT_FALSE(s.Exited()) << "another estimator's sheet closing ended this one";
    EXPECT_EQ(sheet.Entry(15, 4), "12.50") << "another estimator's update reloaded this sheet";
    EXPECT_EQ(sheet.Entry(2, 2), "24");
    ASSERT_EQ(designProgram.Broadcast("UPDATE SPREADSHEET", self), 1);
    Deliver();
    EXPECT_EQ(Sheet(), sheetWindow);
    EXPECT_EQ(sheets, 1) << "no second sheet";
    EXPECT_EQ(sheet.Entry(2, 2), "30");
    EXPECT_EQ(sheet.Shown(8, 2), "6,000");
    EXPECT_EQ(sheet.Entry(15, 1), "Red Maple");
    EXPECT_EQ(sheet.Entry(15, 3), "2");
    EXPECT_EQ(sheet.Entry(15, 4), "0.00");
    EXPECT_EQ(sheet.Shown(15, 5), "$0 ");
    EXPECT_EQ(sheet.Entry(18, 3), "=SUM(C15:C17)");
    EXPECT_EQ(sheet.Shown(18, 3), "4");

    // Closing the sheet tells every program, and the estimator ends.
    designProgram.Received();
    s.Call([sheetWindow] { PostMessageA(sheetWindow, WM_CLOSE, 0, 0); });
    s.Run();
    ASSERT_TRUE(s.Exited());
    EXPECT_EQ(s.ExitCode(), 0);
    std::vector<harness::Peer::Message> heard = designProgram.Received();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].name, "CLOSING SPREADSHEET");
    EXPECT_EQ(heard[0].wParam, self) << "the closing does not name its estimator";
    EXPECT_EQ(Count("messagebox"), 0);
}

// The clipboard from the sheet's keys: Ctrl+C puts the active cell's text as
// it shows there; Ctrl+V stores the clipboard's first line in the active
// cell, or adds it to what is being typed; with no text it pastes nothing.
TEST_F(Program, CtrlCCopiesACellsTextAndCtrlVPastesIntoACell) {
    Start(Handoff(::Handoff::Example()));
    s.Run();
    ASSERT_NE(Sheet(), nullptr);
    SheetReader sheet;
    auto chord = [&](int row, int column, int key) {
        POINT p = CellPoint(row, column);
        s.Click(p.x, p.y);
        s.KeyDown(VK_CONTROL);
        s.Key(key);
        s.KeyUp(VK_CONTROL);
        s.Run();
    };
    auto clipboard = [](const char* text) {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        if (text) {
            HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, strlen(text) + 1);
            strcpy(static_cast<char*>(GlobalLock(h)), text);
            GlobalUnlock(h);
            SetClipboardData(CF_TEXT, h);
        }
        CloseClipboard();
    };
    auto copied = [] {
        std::string text = "(none)";
        if (!OpenClipboard(nullptr)) return text;
        if (HANDLE h = GetClipboardData(CF_TEXT)) {
            text = static_cast<const char*>(GlobalLock(h));
            GlobalUnlock(h);
        }
        CloseClipboard();
        return text;
    };
    chord(15, 1, 'C');
    EXPECT_EQ(copied(), "Red Maple");
    chord(15, 5, 'C');
    EXPECT_EQ(copied(), "$0") << "the cell as it shows, without the format's pad";

    clipboard("12.50\r\nnot this line");
    chord(15, 4, 'V');
    EXPECT_EQ(sheet.Entry(15, 4), "12.50");
    EXPECT_EQ(sheet.Shown(15, 5), "$13 ") << "the total did not follow the pasted price";
    POINT d16 = CellPoint(16, 4);
    s.Click(d16.x, d16.y);
    s.Type("1");
    s.KeyDown(VK_CONTROL);
    s.Key('V');
    s.KeyUp(VK_CONTROL);
    s.Key(VK_RETURN);
    s.Run();
    EXPECT_EQ(sheet.Entry(16, 4), "112.50") << "pasted into what was being typed";

    clipboard(nullptr);
    chord(15, 4, 'V');
    EXPECT_EQ(sheet.Entry(15, 4), "12.50") << "an empty clipboard pasted something";
}

TEST_F(Program, WithoutACommandLineItClosesRightAfterTheSplash) {
    Start("");
    s.Run();
    ASSERT_TRUE(s.Exited());
    EXPECT_EQ(s.ExitCode(), 0);
    EXPECT_EQ(Count("dialog"), 1);
    EXPECT_EQ(sheets, 0);
    EXPECT_GE(s.Now() - splashAt, 1000u);
}

// A hand-off file that cannot be read leaves no sheet, and so nothing that
// could end the hidden program later: it beeps and ends after its splash.
TEST_F(Program, AMissingFileBeepsShowsNothingAndEndsAfterTheSplash) {
    Start(s.Folder() + "/NOT THERE.TMP");
    s.Run();
    ASSERT_TRUE(s.Exited());
    EXPECT_EQ(s.ExitCode(), 0);
    EXPECT_EQ(s.Beeps() - beeps, 1);
    EXPECT_EQ(sheets, 0);
    EXPECT_EQ(Count("messagebox"), 0);
    EXPECT_GE(s.Now() - splashAt, 1000u);
}

TEST_F(Program, ACommandLineOf600CharactersIsAMissingFile) {
    Start(std::string(600, 'x'));
    s.Run();
    EXPECT_TRUE(s.Exited());
    EXPECT_EQ(s.Beeps() - beeps, 1);
}

TEST_F(Program, AFileOfAnotherVersionSaysSoBeepsAndEnds) {
    ::Handoff old(10000);
    old.End();
    s.AnswerMessageBox("damaged", IDOK);
    Start(Handoff(old));
    s.Run();
    ASSERT_TRUE(s.Exited());
    EXPECT_GE(s.Beeps() - beeps, 1);  // the box sounds too
    EXPECT_EQ(sheets, 0);
    EXPECT_EQ(Count("messagebox"), 1);
}

TEST_F(Program, AQuitMessageEndsTheSheetAndReachesTheProgramsLoop) {
    Start(Handoff(::Handoff::Example()));
    s.Run();
    ASSERT_EQ(sheets, 1);
    s.Call([] { PostQuitMessage(7); });
    s.Run();
    // The sheet's loop passes the quit message on; the closing broadcast that
    // follows closes the frame, whose own quit message gives the code.
    ASSERT_TRUE(s.Exited());
    EXPECT_EQ(s.ExitCode(), 0);
    EXPECT_FALSE(IsWindowVisible(Sheet()));
}

}  // namespace

namespace {

TEST_F(Program, TheHarnessCanAnswerTheSheetByItsWindowClass) {
    HWND answered = nullptr;
    s.AnswerWindow("tallymoorsheet", 1, [&answered](HWND w) { answered = w; });
    harness::Peer designProgram;
    Start(Handoff(::Handoff::Example()));
    s.Run();
    EXPECT_NE(answered, nullptr);
    EXPECT_EQ(GetClassLongPtrA(answered, GCLP_HMODULE),
              reinterpret_cast<ULONG_PTR>(gEstimatorLibrary))
        << "the library's module handle is its window class's instance";
    ASSERT_TRUE(s.Exited()) << "an answered sheet counts as closed";
    EXPECT_EQ(s.ExitCode(), 0);
    std::vector<harness::Peer::Message> heard = designProgram.Received();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].name, "CLOSING SPREADSHEET");
}

}  // namespace
