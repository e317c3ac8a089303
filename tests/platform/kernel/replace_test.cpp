// The replacing write of the layer: the private profiles through links of
// every kind, the scratch files of writes still running and of writes that
// died, an abandoned write, a file with two names rewritten in place, and
// what a profile shares with other users.
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "access_list.h"
#include "in_child.h"
#include "kernel_fixture.h"
#include "plat/replace_file.h"
#include "windows.h"

namespace fs = std::filesystem;

namespace {

using ReplaceTest = KernelTest;

// The names in a folder, links and folders included.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// A profile written through a link writes the file the link names, however
// long what the link holds, and makes that file when it is missing; a link
// that loops or leads to a device or a folder is refused with the cause.
// Each link stays as it was; the user's own "~" file stays too.
TEST_F(ReplaceTest, AProfileThroughALinkWritesWhatTheLinkNamesOrSaysWhyNot) {
    const std::string deep = At(std::string(150, 'd') + "/" + std::string(150, 'e'));
    fs::create_directories(deep);
    fs::create_directories(At("links"));
    fs::create_directories(At("real"));
    Write(deep + "/long.ini", "[A]\r\nx=1\r\n");
    Write(deep + "/long.ini~", "mine");
    ASSERT_GE((deep + "/long.ini").size(), 300u);
    fs::create_symlink("loop2.ini", At("links/loop1.ini"));
    const struct {
        const char* link;
        std::string to;
        DWORD error;
        std::string written;  // the file that then holds the profile
    } cases[] = {
        {"long.ini", deep + "/long.ini", ERROR_SUCCESS, deep + "/long.ini"},
        {"dangling.ini", "../real/new.ini", ERROR_SUCCESS, At("real/new.ini")},
        {"loop2.ini", "loop1.ini", ERROR_PLAT_LINK_LOOP, ""},
        {"null.ini", "/dev/null", ERROR_PLAT_DEVICE, ""},
        {"folder.ini", "../real", ERROR_PLAT_FOLDER, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const std::string link = At(std::string("links/") + c.link);
        fs::create_symlink(c.to, link);
        EXPECT_EQ(WritePrivateProfileStringA("A", "y", "2", link.c_str()), c.error == 0);
        if (c.error) {
            EXPECT_EQ(GetLastError(), c.error);
        }
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), c.to);
        if (!c.written.empty()) {
            EXPECT_NE(Read(c.written).find("y=2\r\n"), std::string::npos);
        }
    }
    EXPECT_EQ(Read(deep + "/long.ini"), "[A]\r\nx=1\r\ny=2\r\n");
    EXPECT_EQ(Read(deep + "/long.ini~"), "mine");
    EXPECT_EQ(Names(deep), (std::vector<std::string>{"long.ini", "long.ini~"}));
    EXPECT_EQ(Names(At("real")), std::vector<std::string>{"new.ini"});
    EXPECT_EQ(Names(At("links")).size(), 6u);
}

// A write that began in another process and is still running keeps its
// scratch file through a write of the same file here, and ends whole after
// it; the scratch file of a write that died is removed by the next write of
// that file, and is a hidden file that names the file it was for.
TEST_F(ReplaceTest, TheScratchFilesOfRunningWritesStayAndThoseOfDeadOnesGo) {
    const std::string file = At("f.ini");
    Write(file, "[A]\r\nx=1\r\n");
    HANDLE running = plat::CreateReplacement(file.c_str());
    ASSERT_NE(running, INVALID_HANDLE_VALUE);
    const char live[] = "[L]\r\nlive=1\r\n";
    ASSERT_EQ(_lwrite(HFILE(reinterpret_cast<intptr_t>(running)), live, sizeof live - 1),
              sizeof live - 1);
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) _exit(WritePrivateProfileStringA("A", "x", "2", file.c_str()) ? 0 : 1);
    int status = 0;
    waitpid(other, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Read(file), "[A]\r\nx=2\r\n");
    EXPECT_EQ(Names(At()).size(), 2u);  // the file and the running write's scratch file
    ASSERT_TRUE(plat::CommitReplacement(running));
    EXPECT_EQ(Read(file), live);
    EXPECT_EQ(Names(At()), (std::vector<std::string>{"f.ini"}));

    const pid_t dying = fork();
    ASSERT_GE(dying, 0);
    if (dying == 0) {
        HANDLE h = plat::CreateReplacement(file.c_str());
        _lwrite(HFILE(reinterpret_cast<intptr_t>(h)), "cut", 3);
        _exit(h == INVALID_HANDLE_VALUE ? 1 : 0);  // never committed
    }
    waitpid(dying, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::vector<std::string> left = Names(At());
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].rfind(".f.ini.", 0), 0u) << left[0];
    EXPECT_EQ(Read(file), live);
    EXPECT_TRUE(WritePrivateProfileStringA("A", "x", "3", file.c_str()));
    EXPECT_EQ(Names(At()), (std::vector<std::string>{"f.ini"}));
}

// A replacement closed without its commit leaves the file as it was and no
// scratch file; a commit of a handle that is no replacement fails.
TEST_F(ReplaceTest, AnAbandonedWriteLeavesTheFileAsItWas) {
    const std::string file = At("kept.bin");
    Write(file, "old");
    HANDLE h = plat::CreateReplacement(file.c_str());
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ASSERT_EQ(_lwrite(HFILE(reinterpret_cast<intptr_t>(h)), "new", 3), 3u);
    EXPECT_TRUE(FlushFileBuffers(h));
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_EQ(Read(file), "old");
    EXPECT_EQ(Names(At()), std::vector<std::string>{"kept.bin"});
    EXPECT_FALSE(plat::CommitReplacement(h));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(FlushFileBuffers(h));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

namespace {

HFILE FileOf(HANDLE h) {
    return HFILE(reinterpret_cast<intptr_t>(h));
}

}  // namespace

// A file with two names is rewritten in place: a write closed without its
// commit puts the old content back, a committed one leaves the new content
// under both names; neither leaves a scratch file.
TEST_F(ReplaceTest, AFileWithTwoNamesKeepsBothThroughAnAbandonedAndACommittedWrite) {
    const std::string a = At("a.bin"), b = At("b.bin");
    Write(a, "old content");
    ASSERT_EQ(link(a.c_str(), b.c_str()), 0);
    HANDLE h = plat::CreateReplacement(a.c_str());
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ASSERT_EQ(_lwrite(FileOf(h), "new", 3), 3u);
    EXPECT_EQ(Names(At()).size(), 3u);  // the two names and the old content
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_EQ(Read(a), "old content");
    EXPECT_EQ(Read(b), "old content");
    EXPECT_EQ(Names(At()), (std::vector<std::string>{"a.bin", "b.bin"}));

    h = plat::CreateReplacement(b.c_str());
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ASSERT_EQ(_lwrite(FileOf(h), "new", 3), 3u);
    EXPECT_TRUE(plat::CommitReplacement(h));
    EXPECT_EQ(Read(a), "new");
    EXPECT_TRUE(fs::equivalent(a, b));
    EXPECT_EQ(Names(At()), (std::vector<std::string>{"a.bin", "b.bin"}));
}

// What dead writes left beside a file: a scratch file cut short goes when
// the next write begins; a copy of the old content that a write in place
// left (no write bit for its owner) stays through a write that begins and
// is abandoned and through one that is committed, unless that one is told
// that the copy may go.
TEST_F(ReplaceTest, TheOldContentLeftByAWriteInPlaceStaysUntilAWriteMayRemoveIt) {
    const std::string file = At("f.bin");
    Write(file, "cut");
    const std::string cut = At(".f.bin.saving-0123456789abcdef");
    const std::string old = At(".f.bin.saving-fedcba9876543210");
    Write(cut, "new but cut");
    Write(old, "old content");
    chmod(old.c_str(), 0444);
    HANDLE h = plat::CreateReplacement(file.c_str());
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(Exists(cut));
    EXPECT_EQ(Read(old), "old content");
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_EQ(Read(old), "old content");
    EXPECT_EQ(Read(file), "cut");
    h = plat::CreateReplacement(file.c_str());
    ASSERT_EQ(_lwrite(FileOf(h), "new", 3), 3u);
    ASSERT_TRUE(plat::CommitReplacement(h));
    EXPECT_EQ(Read(file), "new");
    EXPECT_EQ(Read(old), "old content");
    h = plat::CreateReplacement(file.c_str(), plat::KeptCopy::Goes);
    ASSERT_EQ(_lwrite(FileOf(h), "newer", 5), 5u);
    ASSERT_TRUE(plat::CommitReplacement(h));
    EXPECT_EQ(Read(file), "newer");
    EXPECT_EQ(Names(At()), std::vector<std::string>{"f.bin"});
}

// A profile written by its owner keeps what it shares: its access list (the
// same by getfacl), its user attribute and its mode, on the new file that
// takes its place; with a security attribute that the owner may not give a
// new file (root set it), it is written in place and keeps all of it. The
// owner is the user 4321 where the tests run as root.
TEST_F(ReplaceTest, AProfileKeepsWhatItSharesAndWithWhom) {
    const bool root = geteuid() == 0;
    const uid_t owner = root ? 4321 : geteuid();
    chmod(At().c_str(), 0755);
    const std::string file = At("V!PREFS.INI");
    Write(file, "[A]\r\nx=1\r\n");
    chmod(file.c_str(), 0640);
    if (root) {
        ASSERT_EQ(chown(At().c_str(), owner, owner), 0);
        ASSERT_EQ(chown(file.c_str(), owner, owner), 0);
    }
    const std::string setfacl =
        std::string(VDECK_SETFACL) + " -m u:" + std::to_string(owner + 1) + ":rw '" + file + "'";
    ASSERT_EQ(std::system(setfacl.c_str()), 0);
    ASSERT_EQ(lsetxattr(file.c_str(), "user.note", "kept", 4, 0), 0);
    const std::string list = AccessList(file);
    auto write = [&](const char* value) {
        auto piece = [&] {
            return std::string(WritePrivateProfileStringA("A", "x", value, file.c_str()) ? ""
                                                                                         : "no");
        };
        return (root ? AsUser(owner, owner, piece) : std::optional<std::string>(piece()))
            .value_or("(not written)");
    };
    struct stat before, after;
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    ASSERT_EQ(write("2"), "");
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(Read(file), "[A]\r\nx=2\r\n");
    EXPECT_EQ(AccessList(file), list);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(Attribute(file, "user.note"), "kept");
    EXPECT_EQ(Names(At()), std::vector<std::string>{"V!PREFS.INI"});
    if (!root) GTEST_SKIP() << "only root may set a security attribute";

    ASSERT_EQ(lsetxattr(file.c_str(), "security.vdeck", "root's", 6, 0), 0);
    before = after;
    ASSERT_EQ(write("3"), "");
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(Read(file), "[A]\r\nx=3\r\n");
    EXPECT_EQ(Attribute(file, "security.vdeck"), "root's");
    EXPECT_EQ(Attribute(file, "user.note"), "kept");
    EXPECT_EQ(AccessList(file), list);
    EXPECT_EQ(Names(At()), std::vector<std::string>{"V!PREFS.INI"});
}
