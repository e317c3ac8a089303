// The screen colours' commands and the preferences file they write
// ("V!PREFS.INI" in the program folder): each command writes the three
// colours in one replacement of the file, so that a program killed at any
// moment of the command leaves the old file whole or the new one.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <commdlg.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "file_operations.h"
#include "shell_fixture.h"

using namespace shelltest;

namespace {

namespace fs = std::filesystem;

// A preferences file of colours other than the reset's, as the layer writes
// it.
const char kOldPrefs[] =
    "[ForegroundColor]\r\nRed=65535\r\nGreen=65535\r\nBlue=65534\r\n\r\n"
    "[BackgroundColor]\r\nRed=1\r\nGreen=26728\r\nBlue=41121\r\n\r\n"
    "[InactiveColor]\r\nRed=0\r\nGreen=1\r\nBlue=32896\r\n";

struct ColorKey {
    const char* section;
    Field<RGB16> field;
};
const ColorKey kColorKeys[] = {
    {"ForegroundColor", DS_FOREGROUND_COLOR},
    {"BackgroundColor", DS_BACKGROUND_COLOR},
    {"InactiveColor", DS_INACTIVE_COLOR},
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Listed(const std::vector<file_operations::Operation>& operations) {
    std::string text;
    for (const auto& op : operations) text += op.call + " " + op.path + "\n";
    return text;
}

class ScreenColorPrefs : public ProgramTest {
protected:
    std::string PrefsPath() const { return S().Folder() + "/V!PREFS.INI"; }
    // The colour chooser answered with `chosen`.
    void AnswerColor(const COLORREF* chosen) {
        S().OnModal([chosen](harness::ModalEvent& e, intptr_t& r) {
            if (e.kind != "color") return false;
            static_cast<CHOOSECOLORA*>(e.data)->rgbResult = *chosen;
            r = 1;
            return true;
        });
    }
};

// Each command that sets a screen colour writes the nine keys of the three
// colours in one replacement of the file: one rename, the file's flush and
// its folder's; the file holds the design's colours afterwards.
TEST_F(ScreenColorPrefs, EachColourCommandWritesTheThreeColoursInOneReplacement) {
    struct Case {
        uint16_t command;
        COLORREF chosen;     // the chooser's answer
        Field<RGB16> field;  // the colour it sets
        RGB16 expected;
    } cases[] = {
        {CMD_BACKGROUND_COLOR, RGB(10, 20, 30), DS_BACKGROUND_COLOR, {2570, 5140, 7710}},
        {CMD_WORKING_FLOOR_COLOR, RGB(40, 50, 60), DS_FOREGROUND_COLOR, {10280, 12850, 15420}},
        {CMD_INACTIVE_FLOOR_COLOR, RGB(70, 80, 90), DS_INACTIVE_COLOR, {17990, 20560, 23130}},
        {CMD_RESET_COLORS, 0, DS_BACKGROUND_COLOR, {0, 26728, 41120}},
    };
    COLORREF chosen = 0;
    AnswerColor(&chosen);
    std::ofstream(PrefsPath(), std::ios::binary) << kOldPrefs;
    const std::string path = PrefsPath();
    for (const Case& c : cases) {
        SCOPED_TRACE("command " + std::to_string(c.command));
        chosen = c.chosen;
        file_operations::Record();
        Command(c.command);
        const std::vector<file_operations::Operation> operations = file_operations::Stop();
        int renames = 0, flushes = 0;
        for (const auto& op : operations) {
            if (op.call.rfind("rename", 0) == 0) {
                ++renames;
                EXPECT_EQ(fs::path(op.path).filename().string(), "V!PREFS.INI");
            }
            flushes += op.call == "fsync" || op.call == "fdatasync";
        }
        EXPECT_EQ(renames, 1) << Listed(operations);
        EXPECT_EQ(flushes, 2) << Listed(operations);
        DesignSettings* s = gCurrentDocument->settings;
        EXPECT_EQ(Get(s, c.field), c.expected);
        for (const ColorKey& k : kColorKeys) {
            const RGB16 v = Get(s, k.field);
            EXPECT_EQ(GetPrivateProfileIntA(k.section, "Red", -1, path.c_str()), UINT(v.red));
            EXPECT_EQ(GetPrivateProfileIntA(k.section, "Green", -1, path.c_str()), UINT(v.green));
            EXPECT_EQ(GetPrivateProfileIntA(k.section, "Blue", -1, path.c_str()), UINT(v.blue));
        }
    }
}

// Each run of the command is a program of its own, started in a child
// process with the old preferences in its program folder and killed as the
// chosen one of the command's file operations starts.
class KilledColorCommand : public ScreenColorPrefs {
protected:
    void SetUp() override {}  // no program in the test's own process: the children start theirs

    struct Run {
        int status = 0;
        std::string prefs;                    // the preferences file after the run
        std::vector<std::string> operations;  // the command's, when the run was not killed
        // With a second name: the nine keys as the next start reads them,
        // the file after that read, and whether both names name it still.
        std::string read;
        bool linked = false;
    };

    // The nine keys of the file, read through the layer as a program does.
    static std::string ReadKeys(const std::string& path) {
        std::string keys;
        for (const ColorKey& k : kColorKeys)
            for (const char* channel : {"Red", "Green", "Blue"})
                keys +=
                    std::to_string(GetPrivateProfileIntA(k.section, channel, -1, path.c_str())) +
                    " ";
        return keys;
    }

    // Runs the command with its file operations recorded, killed as the
    // killAt-th starts (0: not killed). The colour chooser answers red; with
    // secondName the preferences file also has the name "PREFS.LNK" (a hard
    // link), and the next start's read follows the run.
    Run RunInChild(uint16_t command, int killAt, bool secondName = false) {
        Run run;
        int out[2];
        if (pipe(out) != 0) {
            ADD_FAILURE() << "no pipe";
            return run;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(out[0]);
            ProgramTest::SetUp();
            std::ofstream(PrefsPath(), std::ios::binary) << kOldPrefs;
            if (secondName) link(PrefsPath().c_str(), (S().Folder() + "/PREFS.LNK").c_str());
            static const COLORREF red = RGB(255, 0, 0);
            AnswerColor(&red);
            Send(out[1], S().Folder() + "\n");
            file_operations::Record(killAt);
            Command(command);
            Send(out[1], Listed(file_operations::Stop()));
            _exit(HasFailure() ? 1 : 0);
        }
        close(out[1]);
        const std::string report = Receive(out[0], child);
        close(out[0]);
        // The child is collected only once its folder was read: a folder
        // whose process is gone is one that any test process starting a
        // session may remove, while the zombie still counts as its owner.
        std::istringstream lines(report);
        std::string folder;
        std::getline(lines, folder);
        for (std::string line; std::getline(lines, line);) run.operations.push_back(line);
        if (!folder.empty() && secondName) {
            run.read = ReadKeys(folder + "/V!PREFS.INI");
            std::error_code ec;
            run.linked = fs::equivalent(folder + "/V!PREFS.INI", folder + "/PREFS.LNK", ec);
        }
        if (!folder.empty()) run.prefs = ReadFile(folder + "/V!PREFS.INI");
        waitpid(child, &run.status, 0);
        if (folder.empty()) {
            ADD_FAILURE() << "the child did not start the program";
            return run;
        }
        std::error_code ec;
        fs::remove_all(folder, ec);
        return run;
    }

private:
    static void Send(int fd, const std::string& text) {
        for (size_t done = 0; done < text.size();) {
            const ssize_t n = write(fd, text.data() + done, text.size() - done);
            if (n <= 0) return;
            done += size_t(n);
        }
    }
    // What the child sends until it ends; a child that takes too long is
    // killed and fails the test.
    static std::string Receive(int fd, pid_t child) {
        std::string text;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{fd, POLLIN, 0};
            if (left.count() <= 0 || poll(&p, 1, int(left.count())) == 0) {
                kill(child, SIGKILL);
                ADD_FAILURE() << "the child's run did not end";
                return text;
            }
            char buffer[4096];
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) return text;
            text.append(buffer, size_t(n));
        }
    }
};

// Reset Colors killed as each of its file operations starts, in turn: the
// file holds the old colours or the new ones, whole, every time.
TEST_F(KilledColorCommand, ResetColorsKilledAtAnyOfItsFileOperationsLeavesTheOldFileOrTheNew) {
    const Run whole = RunInChild(CMD_RESET_COLORS, 0);
    ASSERT_TRUE(WIFEXITED(whole.status) && WEXITSTATUS(whole.status) == 0) << whole.status;
    const std::string fresh = whole.prefs;
    ASSERT_NE(fresh, kOldPrefs) << "the reset changed nothing";
    ASSERT_FALSE(whole.operations.empty());
    const int count = int(whole.operations.size());
    for (int k = 1; k <= count; ++k) {
        SCOPED_TRACE("killed at operation " + std::to_string(k) + " of " + std::to_string(count) +
                     ": " + whole.operations[size_t(k - 1)]);
        const Run run = RunInChild(CMD_RESET_COLORS, k);
        EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL) << run.status;
        EXPECT_TRUE(run.prefs == kOldPrefs || run.prefs == fresh) << run.prefs;
    }
}

// Working Floor Color on a preferences file with a second name, which the
// command rewrites in place, killed as each of its file operations starts,
// in turn: the next start reads the old colours or the new ones, whole,
// and the file holds them, under both names.
TEST_F(KilledColorCommand, AColourOnAFileWithTwoNamesKilledAnywhereIsReadWholeAtTheNextStart) {
    const Run whole = RunInChild(CMD_WORKING_FLOOR_COLOR, 0, true);
    ASSERT_TRUE(WIFEXITED(whole.status) && WEXITSTATUS(whole.status) == 0) << whole.status;
    ASSERT_NE(whole.prefs, kOldPrefs) << "the colour changed nothing";
    const std::string oldKeys = "65535 65535 65534 1 26728 41121 0 1 32896 ";
    ASSERT_EQ(whole.read.substr(0, 10), "65535 0 0 ") << whole.read;  // red
    ASSERT_TRUE(whole.linked);
    const int count = int(whole.operations.size());
    for (int k = 1; k <= count; ++k) {
        SCOPED_TRACE("killed at operation " + std::to_string(k) + " of " + std::to_string(count) +
                     ": " + whole.operations[size_t(k - 1)]);
        const Run run = RunInChild(CMD_WORKING_FLOOR_COLOR, k, true);
        EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL) << run.status;
        EXPECT_TRUE(run.read == oldKeys || run.read == whole.read) << run.read;
        EXPECT_TRUE(run.prefs == kOldPrefs || run.prefs == whole.prefs) << run.prefs;
        EXPECT_TRUE(run.linked);
    }
}

}  // namespace
