// The real V!3DEST in a process of its own, headless, started the way the
// design program starts it: it joins the channel, reads the file again when
// "UPDATE SPREADSHEET" for it arrives from the program that started it, and
// ends on "CLOSING SPREADSHEET" of its own sheet, telling the other side so;
// those of another estimator, and those any other program sends, leave it as
// it is.
#include <gtest/gtest.h>
#include "plat/harness.h"
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "planted_channel.h"
#include "tests/estimator/handoff.h"

namespace fs = std::filesystem;

namespace {

std::vector<UINT>* gHeard = nullptr;

LRESULT CALLBACK DesignFrame(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg >= 0xC000 && gHeard) gHeard->push_back(msg);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Waits in real time until pred holds, pumping this process's messages.
template <class Pred>
bool WaitFor(Pred pred, int ms = 20000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return pred();
}

// The process ids of the other programs on the channel (its sockets are
// named p<pid>).
std::vector<pid_t> Others(const std::string& folder) {
    std::vector<pid_t> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        std::string name = e.path().filename().string();
        if (name.size() > 1 && name[0] == 'p') {
            pid_t pid = static_cast<pid_t>(atoi(name.c_str() + 1));
            if (pid > 0 && pid != getpid() && kill(pid, 0) == 0) out.push_back(pid);
        }
    }
    return out;
}

// Another program of the user (the talking stand-in, copied to `program`)
// broadcasts each line given ("NAME\twParam"); true once it has said them
// and ended, this process's messages pumped meanwhile.
bool AnotherProgramSays(const std::string& program, const std::vector<std::string>& lines) {
    fs::copy_file(VDECK_TALKER, program, fs::copy_options::overwrite_existing);
    {
        std::ofstream say(program + ".SAY");
        for (const std::string& line : lines) say << line << '\n';
    }
    pid_t pid = -1;
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    if (!WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; })) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return false;
    }
    std::ifstream done(program + ".DONE");
    size_t told = 0;
    done >> told;
    return told == lines.size();
}

// The folder the programs meet in: the session's, or, when the desktop's
// folder was planted, the private one in the Windows folder.
std::string MeetingFolder(const harness::Session& s, bool planted) {
    if (!planted) return s.Folder() + "/.ipc";
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(s.Folder() + "/.windows", ec))
        if (e.path().filename().string().rfind("channel-", 0) == 0) return e.path();
    return "(none)";
}

// The design program's side in this process; the estimator started as the
// design program starts it, with the desktop's channel folder as it is, or
// taken before by another user or replaced by a link (see
// planted_channel.h): the two reach each other all the same.
class EstimatorProcess : public ::testing::TestWithParam<const char*> {};

INSTANTIATE_TEST_SUITE_P(Folders, EstimatorProcess,
                         ::testing::Values("desktop", "their_folder", "link"));

TEST_P(EstimatorProcess, StartsJoinsReloadsOnUpdateAndEndsOnClosing) {
    harness::Session s;
    const std::string plant = GetParam();
    std::unique_ptr<planted_channel::PlantedChannel> planted;
    if (plant != "desktop") {
        fs::create_directories(s.Folder() + "/target");
        planted = std::make_unique<planted_channel::PlantedChannel>(
            plant == "link" ? planted_channel::Plant::Link : planted_channel::Plant::TheirFolder,
            "vdecktest" + std::to_string(getpid()) + plant, s.Folder() + "/target");
        if (!planted->Planted()) GTEST_SKIP() << "another user's folder needs root";
    }
    std::string app = VDECK_APP_DIR;
    fs::copy_file(app + "/V!3DEST", s.Folder() + "/V!3DEST");
    fs::copy_file(app + "/V!EST.VSI", s.Folder() + "/V!EST.VSI");
    fs::create_directories(s.Folder() + "/ESTIMATE");
    fs::copy_file(app + "/ESTIMATE/ESTIMATOR.DLL", s.Folder() + "/ESTIMATE/ESTIMATOR.DLL");
    std::string file = s.Folder() + "/V!EST.TMP";
    ASSERT_TRUE(Handoff::Example().Write(file));

    std::vector<UINT> heard;
    gHeard = &heard;
    WNDCLASSA wc{};
    wc.lpfnWndProc = DesignFrame;
    wc.lpszClassName = "DesignFrame";
    RegisterClassA(&wc);
    CreateWindowExA(0, "DesignFrame", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                    nullptr);
    UINT closing = RegisterWindowMessageA("CLOSING SPREADSHEET");
    UINT update = RegisterWindowMessageA("UPDATE SPREADSHEET");

    // Every time the estimator opens the file, and closes it read, the
    // watch sees it.
    int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, file.c_str(), IN_OPEN | IN_CLOSE_NOWRITE), 0);
    uint32_t seen = 0;  // the kinds of events read since the last look
    auto look = [watch, &seen] {
        alignas(inotify_event) char buffer[4096];
        ssize_t n;
        while ((n = read(watch, buffer, sizeof buffer)) > 0)
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                seen |= e->mask;
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        return seen;
    };
    auto opened = [&] {
        const bool any = look() & IN_OPEN;
        seen = 0;
        return any;
    };
    // The estimator done reading the file (closed it after reading).
    auto readWhole = [&] {
        const bool done = look() & IN_CLOSE_NOWRITE;
        if (done) seen = 0;
        return done;
    };

    // The design program's command line: the program, then the file.
    std::string line = s.Folder() + "\\V!3DEST.EXE " + s.Folder() + "\\V!EST.TMP";
    ASSERT_GT(WinExec(line.c_str(), SW_SHOWNORMAL), 31u);
    std::string ipc = MeetingFolder(s, planted != nullptr);
    ASSERT_TRUE(WaitFor([&] { return Others(ipc).size() == 1; })) << "the estimator never joined";
    pid_t estimator = Others(ipc)[0];
    // Read whole before the test writes it again.
    EXPECT_TRUE(WaitFor(readWhole)) << "the estimator did not read its command line's file";

    // The design program rewrote the file and asks for a reload. Updates and
    // closings name their estimator: those of another one are not for it.
    ASSERT_TRUE(Handoff::Example().Write(file));
    opened();  // the test's own write
    PostMessageA(HWND_BROADCAST, update, estimator + 1, 0);
    PostMessageA(HWND_BROADCAST, closing, estimator + 1, 0);
    EXPECT_FALSE(WaitFor(opened, 1500)) << "another estimator's update reloaded this one";
    EXPECT_EQ(Others(ipc).size(), 1u) << "another estimator's closing ended this one";
    // They count only from the program that started the estimator: another
    // program naming it reloads and ends nothing.
    const std::string named = std::to_string(estimator);
    ASSERT_TRUE(AnotherProgramSays(
        s.Folder() + "/other", {"UPDATE SPREADSHEET\t" + named, "CLOSING SPREADSHEET\t" + named}))
        << "the other program did not reach the estimator";
    EXPECT_FALSE(WaitFor(opened, 1500)) << "another program's update reloaded the estimator";
    EXPECT_EQ(Others(ipc), std::vector<pid_t>{estimator}) << "another program ended the estimator";
    PostMessageA(HWND_BROADCAST, update, estimator, 0);
    EXPECT_TRUE(WaitFor(opened)) << "the update did not reach the estimator";
    close(watch);

    heard.clear();
    PostMessageA(HWND_BROADCAST, closing, estimator, 0);
    bool ended = WaitFor([&] { return Others(ipc).empty(); });
    if (!ended) kill(estimator, SIGKILL);
    EXPECT_TRUE(ended) << "the closing message did not end the estimator";
    // The sheet closed with the program, and the library said so.
    int closings = 0;
    WaitFor(
        [&] {
            closings = 0;
            for (UINT m : heard) closings += m == closing;
            return closings >= 2;  // our own broadcast, and the estimator's
        },
        2000);
    EXPECT_EQ(closings, 2);
    gHeard = nullptr;
    if (planted) {
        EXPECT_TRUE(fs::is_empty(s.Folder() + "/target")) << "a program joined the link";
    }
}

}  // namespace
