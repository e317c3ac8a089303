// The scratch folders of sessions: they go with the session, with a process
// that exits without unwinding it, and, after a process that was killed,
// with the next session of any process; they take the program folder's
// entries that are named.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "plat/harness.h"

namespace fs = std::filesystem;

namespace {

enum class End { Exit, Kill, Wait };

struct Child {
    pid_t pid = -1;
    std::string folder;
    int release = -1;  // written to let a waiting child end
};

// A child process that makes a session and reports its folder, then ends as
// asked: exit() with the session alive, killed, or waiting to be released.
Child StartChild(End end) {
    int report[2], hold[2];
    Child c;
    if (pipe(report) != 0 || pipe(hold) != 0) return c;
    c.pid = fork();
    if (c.pid == 0) {
        close(report[0]);
        close(hold[1]);
        auto* session = new harness::Session;  // never destroyed
        const std::string& folder = session->Folder();
        if (write(report[1], folder.c_str(), folder.size() + 1) < 0) _exit(2);
        if (end == End::Exit) std::exit(0);
        if (end == End::Kill) raise(SIGKILL);
        char c = 0;
        if (read(hold[0], &c, 1) < 0) _exit(3);
        _exit(0);
    }
    close(report[1]);
    close(hold[0]);
    char ch;
    while (read(report[0], &ch, 1) == 1 && ch) c.folder += ch;
    close(report[0]);
    c.release = hold[1];
    return c;
}

void Reap(Child& c) {
    if (c.release >= 0) close(c.release);
    int status = 0;
    if (c.pid > 0) waitpid(c.pid, &status, 0);
}

}  // namespace

TEST(ScratchFolders, GoWithTheSession) {
    std::string folder;
    {
        harness::Session s;
        folder = s.Folder();
        ASSERT_TRUE(fs::is_directory(folder));
    }
    EXPECT_FALSE(fs::exists(folder));
}

TEST(ScratchFolders, GoWhenTheProcessExitsWithASessionAlive) {
    Child c = StartChild(End::Exit);
    ASSERT_FALSE(c.folder.empty());
    Reap(c);
    EXPECT_FALSE(fs::exists(c.folder));
}

// Test processes run side by side, and each sweeps the dead folders it finds:
// this test's sessions get a parent folder of their own, so that no other
// process removes its killed child's folder before it looks.
class PrivateScratchParent {
public:
    PrivateScratchParent() {
        if (const char* old = getenv("TMPDIR")) old_ = old, hadOld_ = true;
        char name[] = "/tmp/vdeck-scratch-parent-XXXXXX";
        if (mkdtemp(name)) parent_ = name;
        setenv("TMPDIR", parent_.c_str(), 1);
    }
    ~PrivateScratchParent() {
        if (hadOld_)
            setenv("TMPDIR", old_.c_str(), 1);
        else
            unsetenv("TMPDIR");
        std::error_code ec;
        if (!parent_.empty()) fs::remove_all(parent_, ec);
    }
    const std::string& Path() const { return parent_; }

private:
    std::string parent_, old_;
    bool hadOld_ = false;
};

TEST(ScratchFolders, OfAKilledProcessGoWithTheNextSession) {
    PrivateScratchParent parent;
    ASSERT_FALSE(parent.Path().empty());
    Child killed = StartChild(End::Kill);
    ASSERT_FALSE(killed.folder.empty());
    Reap(killed);
    ASSERT_EQ(fs::path(killed.folder).parent_path(), fs::path(parent.Path()));
    ASSERT_TRUE(fs::is_directory(killed.folder));
    // A process still running keeps its folder.
    Child alive = StartChild(End::Wait);
    ASSERT_FALSE(alive.folder.empty());
    {
        harness::Session s;
        EXPECT_FALSE(fs::exists(killed.folder));
        EXPECT_TRUE(fs::is_directory(alive.folder));
    }
    Reap(alive);
    EXPECT_TRUE(fs::is_directory(alive.folder)) << "its process ended by _exit, without unwinding";
    const std::string scratch = harness::MakeScratchFolder();
    EXPECT_FALSE(fs::exists(alive.folder));
    harness::RemoveScratchFolder(scratch);
    EXPECT_FALSE(fs::exists(scratch));
}

// A session's folder holds what the program folder it copies holds, or only
// the entries named, so that what a program run there left stays out.
TEST(SessionFolders, TakeOnlyTheNamedEntriesOfTheProgramFolder) {
    const std::string app = harness::MakeScratchFolder();
    ASSERT_FALSE(app.empty());
    fs::create_directories(app + "/ESTIMATE");
    for (const char* name : {"V!DECK", "ESTIMATE/ESTIMATOR.DLL", "V!PREFS.INI", "V!EST.TMP"})
        std::ofstream(app + "/" + name) << name;
    struct Case {
        std::vector<std::string> entries;
        bool leftovers;  // the files the program left are in the session's folder
    };
    for (const Case& c : {Case{{"V!DECK", "ESTIMATE"}, false}, Case{{}, true}}) {
        harness::Options o;
        o.appDir = app;
        o.appEntries = c.entries;
        harness::Session s(o);
        EXPECT_TRUE(fs::is_regular_file(s.Folder() + "/V!DECK"));
        EXPECT_TRUE(fs::is_regular_file(s.Folder() + "/ESTIMATE/ESTIMATOR.DLL"));
        EXPECT_EQ(fs::exists(s.Folder() + "/V!PREFS.INI"), c.leftovers);
        EXPECT_EQ(fs::exists(s.Folder() + "/V!EST.TMP"), c.leftovers);
    }
    harness::RemoveScratchFolder(app);
}
