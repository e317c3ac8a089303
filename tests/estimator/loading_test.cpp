// Loading the spreadsheet library: none there, one without SSInitialize, one
// whose SSInitialize fails, one lacking a layout entry point, and one planted
// in the working directory, which is never loaded.
#include "plat/harness_process.h"

#include "tests/estimator/estimator_fixture.h"

namespace {

// The base installs only the splash, so a test that installs nothing runs without a library.
// WinMain then runs inside the test process, message boxes are recorded and answered, and a peer
// listens for broadcasts.
class Loading : public ::testing::Test {
protected:
    explicit Loading(const char* programFile = "V!3DEST") : s(Options(programFile)) {
        esttest::InstallSplash(s.Folder());
        s.OnModal([this](harness::ModalEvent& e, intptr_t& r) {
            // Returning false leaves the splash and the sheet to the harness; only message boxes
            // are kept and answered with OK.
            if (e.kind != "messagebox") return false;
            boxes.push_back(e);
            r = IDOK;
            return true;
        });
    }
    static harness::Options Options(const char* programFile) {
        harness::Options o = esttest::EstimatorOptions();
        o.programFile = programFile;
        return o;
    }
    // The command line is kept in a member because WinMain gets a pointer into it and may still be
    // running when this returns.
    void Run(const std::string& commandLine) {
        cmd = commandLine;
        s.Start(
            [this] { return WinMain(GetModuleHandleA(nullptr), nullptr, cmd.data(), SW_SHOW); });
        s.Run();
    }
    // This method hides the hand-off type of the same name, hence the leading "::" inside it.
    std::string Handoff() {
        std::string path = s.Folder() + "/V!EST.TMP";
        EXPECT_TRUE(::Handoff::Example().Write(path));
        return path;
    }
    // Needs the library member set first. The text stays empty if the library has no such export.
    std::string FixtureCalls() const {
        auto calls = reinterpret_cast<int32_t (*)(char*, int32_t)>(
            reinterpret_cast<void*>(GetProcAddress(library, "FixtureCalls")));
        char buffer[4096] = "";
        if (calls) calls(buffer, sizeof buffer);
        return buffer;
    }
    // Ends with the closing broadcast, heard by the design program.
    void ExpectClosingAndEnd() {
        ASSERT_TRUE(s.Exited());
        EXPECT_EQ(s.ExitCode(), 0);
        std::vector<harness::Peer::Message> heard = designProgram.Received();
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].name, "CLOSING SPREADSHEET");
        // The program shares the test's process, so the id it names is the test's own.
        EXPECT_EQ(heard[0].wParam, intptr_t(GetCurrentProcessId()));
    }

    harness::Session s;
    harness::Peer designProgram;
    std::string cmd;
    std::vector<harness::ModalEvent> boxes;
    HMODULE library = nullptr;
};

// The text is the system's own message for a missing module, line end included.
TEST_F(Loading, NoLibraryShowsTheLoadersTextBroadcastsClosingAndEnds) {
    Run(Handoff());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The specified module could not be found.\r\n");
    EXPECT_EQ(boxes[0].caption, "Varko! Wardle");
    EXPECT_TRUE(boxes[0].flags & MB_ICONINFORMATION);
    ExpectClosingAndEnd();
}

// Here the library loads but lacks the export, which ends the program just as a failed start does,
// only without a box.
TEST_F(Loading, ALibraryWithoutSSInitializeEndsSilently) {
    esttest::InstallLibrary(s.Folder(), FIXTURE_NO_INIT);
    Run(Handoff());
    EXPECT_TRUE(boxes.empty());
    ExpectClosingAndEnd();
}

TEST_F(Loading, ALibraryThatFailsToStartSaysSo) {
    esttest::InstallLibrary(s.Folder(), FIXTURE_INIT_FAILS);
    Run(Handoff());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "Tallymoor failed to initialize.  Please make sure this software was correctly "
              "installed, specifically the registration of the file SHEETCTL.OCX.  All Tallymoor "
              "capabilities will be disabled.");
    EXPECT_EQ(boxes[0].caption, "Varko! Wardle");
    EXPECT_EQ(boxes[0].flags & (MB_TASKMODAL | MB_ICONINFORMATION),
              UINT(MB_TASKMODAL | MB_ICONINFORMATION));
    ExpectClosingAndEnd();
}

TEST_F(Loading, ALibraryLackingALayoutEntryPointGivesAnEmptySheet) {
    esttest::InstallLibrary(s.Folder(), FIXTURE_NO_WIDTH);
    Run(Handoff());
    EXPECT_TRUE(boxes.empty());
    ASSERT_FALSE(s.Exited());
    // The handle is taken while the sheet is still open, so the library's record of calls can be
    // read.
    library = gEstimatorLibrary;
    ASSERT_NE(library, nullptr);
    // No cell or width call stands between clearing and showing: one missing entry point drops the
    // whole layout, not just the widths.
    EXPECT_EQ(FixtureCalls(), "SSInitialize SSSetTitle SSClearAll SSShowModal ");
    designProgram.Broadcast("CLOSING SPREADSHEET", GetCurrentProcessId());
    // The empty call makes the program poll its input, which is when it reads the broadcast.
    s.Call([] {});
    s.Run();
    EXPECT_TRUE(s.Exited());
}

// The program's own file in a folder "bin" of the working directory, and a
// library in the working directory's ESTIMATE folder.
class PlantedLibrary : public Loading {
protected:
    PlantedLibrary() : Loading("bin/V!3DEST") {}
};

// The program's folder is "bin", so the splash goes there while the library goes into the working
// directory. The outcome must match having no library at all.
TEST_F(PlantedLibrary, ALibraryInTheWorkingDirectoryIsNeverLoaded) {
    esttest::fs::create_directories(esttest::fs::path(s.Folder()) / "bin");
    esttest::InstallSplash(s.Folder() + "/bin");
    esttest::InstallLibrary(s.Folder());
    Run(Handoff());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The specified module could not be found.\r\n");
    ExpectClosingAndEnd();
}

}  // namespace
