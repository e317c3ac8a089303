#include <direct.h>
#include <windows.h>

#include "kernel/paths.h"
#include "kernel_fixture.h"

using PathTest = KernelTest;

TEST_F(PathTest, SpellingDropsDrivesAndTurnsBackslashes) {
    struct Case {
        const char* win;
        const char* linux;
    } cases[] = {
        {"C:\\x\\y.txt", "/x/y.txt"},
        {"d:\\", "/"},
        {"C:", "/"},
        {"a\\b", "a/b"},
        {"\\TEXTURES\\", "/TEXTURES/"},
        {"/already/linux", "/already/linux"},
        {"1:\\x", "1:/x"},  // not a drive letter
    };
    for (const Case& c : cases) EXPECT_EQ(plat::path::ToLinuxSpelling(c.win), c.linux) << c.win;
}

TEST_F(PathTest, ComponentsMatchCaseInsensitivelyWhenNotExact) {
    Write(At("Objects/Exterior/Bench.VOB"), "x");
    // Exact names resolve as they are; other case finds the one match.
    EXPECT_EQ(plat::path::Resolve((At() + "\\OBJECTS\\exterior\\bench.vob").c_str()),
              At("Objects/Exterior/Bench.VOB"));
    EXPECT_EQ(plat::path::Resolve("objects\\EXTERIOR"), "Objects/Exterior");
    // A missing last component (a file about to be created) keeps its spelling,
    // and so does everything below a missing folder.
    EXPECT_EQ(plat::path::Resolve("OBJECTS\\New.VOB"), "Objects/New.VOB");
    EXPECT_EQ(plat::path::Resolve("objects\\Missing\\Sub\\f"), "Objects/Missing/Sub/f");
    EXPECT_EQ(plat::path::Resolve(nullptr), "");
}

TEST_F(PathTest, ExactNameWinsAndAmbiguityMatchesNothing) {
    Write(At("d/readme"), "1");
    Write(At("d/README"), "2");
    EXPECT_EQ(plat::path::Resolve("d\\README"), "d/README");
    EXPECT_EQ(plat::path::Resolve("d\\readme"), "d/readme");
    EXPECT_EQ(plat::path::Resolve("d\\ReadMe"), "d/ReadMe");  // two candidates: none chosen
}

TEST_F(PathTest, SpellingsOfExistingAndNewNamesComeOutAlike) {
    Write(At("d/Sub/File.txt"), "x");
    struct Case {
        const char* win;
        const char* linux;
    } cases[] = {
        {"d\\Sub\\\\File.txt\\", "d/Sub/File.txt"},  // doubled and trailing separators go
        {"d\\Sub\\..\\Sub\\File.txt", "d/Sub/../Sub/File.txt"},
        {"d\\Sub\\.", "d/Sub/."},
        {"d\\sub\\..", "d/Sub/.."},
        {"d\\Sub\\file.TXT", "d/Sub/File.txt"},    // a folder as spelled, its file in other case
        {"d\\Sub\\New.txt", "d/Sub/New.txt"},      // a file about to be made
        {"D\\sub\\New.txt", "d/Sub/New.txt"},      // in a folder spelled in other case
        {"d\\Gone\\file.txt", "d/Gone/file.txt"},  // below a missing folder
        {"d", "d"},
        {"D", "d"},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::path::Resolve(c.win), c.linux) << c.win;
}

TEST_F(PathTest, CheckedResolveRefusesNullEmptyAndOverlongNames) {
    std::string out;
    uint32_t error = 0;
    EXPECT_FALSE(plat::path::TryResolve(nullptr, out, error));
    EXPECT_EQ(error, ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(plat::path::TryResolve("", out, error));
    EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);
    // MAX_PATH bytes with no terminator inside them: never read past.
    char unterminated[MAX_PATH];
    memset(unterminated, 'a', sizeof unterminated);
    EXPECT_FALSE(plat::path::TryResolve(unterminated, out, error));
    EXPECT_EQ(error, ERROR_FILENAME_EXCED_RANGE);
    std::string longest(MAX_PATH - 1, 'b');
    EXPECT_TRUE(plat::path::TryResolve(longest.c_str(), out, error));
}

TEST_F(PathTest, BackslashPathInOtherCaseOpensTheFile) {
    Write(At("Data/Prefs/V!PREFS.INI"), "hello");
    std::string win = At() + "\\DATA\\prefs\\v!prefs.ini";
    HFILE f = _lopen(win.c_str(), OF_READ | OF_SHARE_DENY_WRITE);
    ASSERT_NE(f, HFILE_ERROR);
    char buf[8] = {};
    EXPECT_EQ(_lread(f, buf, sizeof buf), 5u);
    EXPECT_STREQ(buf, "hello");
    EXPECT_EQ(_lclose(f), 0);
    // A drive-letter path reaches the same file from the root.
    std::string withDrive = "C:" + win;
    EXPECT_NE(GetFileAttributesA(withDrive.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(PathTest, CurrentFolderUpperCasedStillResolves) {
    // The program makes its folder current from an upper-cased copy.
    Write(At("App/x"), "");
    std::string upper = At("App");
    CharUpperA(upper.data());
    ASSERT_TRUE(SetCurrentDirectoryA(upper.c_str()));
    char buf[MAX_PATH];
    DWORD n = GetCurrentDirectoryA(sizeof buf, buf);
    EXPECT_EQ(std::string(buf, n), At("App"));
}

TEST_F(PathTest, DrivesAreNoOpsAndChdirMapsThePath) {
    // The program makes its folder's drive current from the folder's first
    // letter, then the folder itself.
    Write(At("App/x"), "");
    std::string upper = At("App");
    CharUpperA(upper.data());
    EXPECT_EQ(_chdrive(upper[0] - 64), 0);  // '/' names no drive: still harmless
    EXPECT_EQ(_chdrive('C' - 64), 0);
    EXPECT_EQ(_getdrive(), 3);
    ASSERT_EQ(_chdir(upper.c_str()), 0);
    char buf[MAX_PATH];
    DWORD n = GetCurrentDirectoryA(sizeof buf, buf);
    EXPECT_EQ(std::string(buf, n), At("App"));
    EXPECT_EQ(_chdir("no such folder"), -1);
}
