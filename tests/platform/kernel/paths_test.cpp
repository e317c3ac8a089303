#include <direct.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kernel/cp1252.h"
#include "kernel/paths.h"
#include "kernel_fixture.h"

using PathTest = KernelTest;

namespace {

// A name the programs spell, written with '#' for kNoCharacter.
std::string Marked(std::string text) {
    for (char& c : text)
        if (c == '#') c = static_cast<char>(plat::cp1252::kNoCharacter);
    return text;
}

}  // namespace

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

// ---- Names outside ASCII -------------------------------------------------------
// The programs spell names in cp1252, the file system in UTF-8.

TEST_F(PathTest, Cp1252NamesAndUtf8NamesConvertBothWays) {
    namespace cp = plat::cp1252;
    struct Case {
        const char* program;
        const char* file;
    } cases[] = {
        {"A\xF1o.VQR", "A\xC3\xB1o.VQR"},        // n with tilde
        {"Caf\xE9", "Caf\xC3\xA9"},              // e acute
        {"\x80 \x9F", "\xE2\x82\xAC \xC5\xB8"},  // the euro sign and Y diaeresis of 0x80..0x9F
        {"\x81", "\xC2\x81"},                    // an undefined byte: its C1 control
        {"plain.txt", "plain.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(cp::ToFileName(c.program), c.file);
        EXPECT_EQ(cp::FromFileName(c.file), c.program);
    }
    for (int b = 1; b < 256; ++b) {
        const std::string one(1, char(b));
        EXPECT_EQ(cp::FromFileName(cp::ToFileName(one)), one) << b;
    }
    // A character cp1252 cannot hold is spelled out, and shows as one mark;
    // so is each byte that begins no UTF-8 character (a name an older
    // program made in its own code page), as a lone second half of a pair.
    const struct {
        const char* file;
        const char* program;  // '#' for kNoCharacter
        const char* shown;
    } spelled[] = {
        {"\xC5\x91z \xE6\x97\xA5.VQR", "#0151z #65E5.VQR", "#z #.VQR"},
        {"\xF0\x9F\x8C\xB3", "#D83C#DF33", "#"},   // beyond U+FFFF: a pair
        {"\xC2\x81\x31\x46", "#00811F", "#1F"},    // U+0081 before "1F"
        {"A\xF1o.VQR", "A#DCF1o.VQR", "A#o.VQR"},  // Latin-1 bytes
        {"caf\xE9", "caf#DCE9", "caf#"},
        {"\xC3", "#DCC3", "#"},                      // cut short
        {"\xE0\x80\x80", "#DCE0#DC80#DC80", "###"},  // an overlong form
        {"\xED\xA0\x80", "#DCED#DCA0#DC80", "###"},  // a surrogate's UTF-8
        {"\xFF\xC3\xA9", "#DCFF\xE9", "#\xE9"},      // a stray byte before a character
        {"\x81"
         "0041",
         "#DC810041", "#0041"},  // a stray byte before hex digits
    };
    for (const auto& c : spelled) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(cp::FromFileName(c.file), Marked(c.program));
        EXPECT_EQ(cp::ToFileName(Marked(c.program)), c.file);
        EXPECT_EQ(cp::ShownText(Marked(c.program)), Marked(c.shown));
    }
    // Spelled in lower case too; what is no spelled-out character (one that
    // cp1252 holds, such as '/', half a pair, too few digits) stays bytes.
    EXPECT_EQ(cp::ToFileName(Marked("#65e5")), "\xE6\x97\xA5");
    for (const char* plain : {"#002F", "#0000", "#D83C", "#65E", "#DC7F", "#DD00"}) {
        EXPECT_EQ(cp::ToFileName(Marked(plain)), "\xC2\x81" + std::string(plain + 1)) << plain;
        EXPECT_EQ(cp::ShownText(Marked(plain)), Marked(plain));
    }
    // Other programs are never handed a byte that is not UTF-8 in a title.
    EXPECT_EQ(cp::ToUtf8(Marked("caf#DCE9")), "caf\xEF\xBF\xBD");
    // Every byte string comes back whole, however it mixes UTF-8 and not.
    uint32_t seed = 7;
    for (int n = 0; n < 2000; ++n) {
        std::string name;
        for (int k = 0; k < 1 + n % 9; ++k) {
            seed = seed * 1103515245 + 12345;
            const char pick[] = {char(0xC3), char(0xA9), char(0xE9), char(0x81),
                                 'D',        'C',        '4',        'x'};
            name += (seed >> 16) % 3 ? pick[(seed >> 8) % 8] : char((seed >> 8) % 255 + 1);
        }
        ASSERT_EQ(cp::ToFileName(cp::FromFileName(name)), name) << n;
    }
}

TEST_F(PathTest, NamesOutsideAsciiLeadToTheirFilesInEveryCaseAndSpelling) {
    Write(At("Dise\xC3\xB1os/A\xC3\xB1o.VQR"), "utf8");  // made by the file system's tools
    Write(At("Dise\xC3\xB1os/Vieja \xE9.VQR"), "raw");   // an older program's cp1252 bytes
    Write(At("Dise\xC3\xB1os/\xC5\x91z.VQR"), "oz");     // o double acute: not in cp1252
    struct Case {
        const char* program;
        const char* linux;
    } cases[] = {
        {"Dise\xF1os\\A\xF1o.VQR", "Dise\xC3\xB1os/A\xC3\xB1o.VQR"},
        {"DISE\xD1OS\\a\xd1O.vqr", "Dise\xC3\xB1os/A\xC3\xB1o.VQR"},  // upper case of n tilde
        {"Dise\xF1os\\vieja \xC9.vqr", "Dise\xC3\xB1os/Vieja \xE9.VQR"},
        {"Dise\xF1os\\\x81Z.VQR", "Dise\xC3\xB1os/\xC5\x91z.VQR"},
        {"Dise\xF1os\\Nuevo \xE9.VQR", "Dise\xC3\xB1os/Nuevo \xC3\xA9.VQR"},  // a new file
    };
    for (const Case& c : cases) EXPECT_EQ(plat::path::Resolve(c.program), c.linux) << c.program;
    // What the layer hands the programs reads back to the same files.
    std::vector<std::string> found;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA("dise\xF1os\\*.vqr", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do found.push_back(data.cFileName);
    while (FindNextFileA(find, &data));
    FindClose(find);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"A\xF1o.VQR", Marked("Vieja #DCE9.VQR"),
                                               Marked("#0151z.VQR")}));
    for (const std::string& name : found) {
        HFILE f = _lopen(("Dise\xF1os\\" + name).c_str(), OF_READ);
        EXPECT_NE(f, HFILE_ERROR) << name;
        _lclose(f);
    }
    HFILE made = _lcreat("Dise\xF1os\\Nuevo \xE9.VQR", 0);
    ASSERT_NE(made, HFILE_ERROR);
    _lclose(made);
    EXPECT_TRUE(Exists(At("Dise\xC3\xB1os/Nuevo \xC3\xA9.VQR")));
    ASSERT_TRUE(SetCurrentDirectoryA("Dise\xF1os"));
    char here[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryA(sizeof here, here), 0u);
    EXPECT_EQ(std::string(here), plat::path::ProgramSpelling(At()) + "/Dise\xF1os");
}

// Two names that show alike once cp1252 marks what it cannot hold: the
// shown name names neither file, never the wrong one; what the layer hands
// the programs for each leads to that one.
TEST_F(PathTest, NamesThatShowAlikeLeadEachToItsOwnFile) {
    Write(At("\xE6\x97\xA5\xE6\x9C\xAC.VQR"), "sun");
    Write(At("\xE4\xB8\xAD\xE5\x9B\xBD.VQR"), "middle");
    EXPECT_EQ(_lopen("\x81\x81.VQR", OF_READ), HFILE_ERROR);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    std::vector<std::string> found;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA("*.vqr", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do found.push_back(data.cFileName);
    while (FindNextFileA(find, &data));
    FindClose(find);
    ASSERT_EQ(found.size(), 2u);
    std::vector<std::string> contents;
    for (const std::string& name : found) {
        EXPECT_EQ(plat::cp1252::ShownText(name), "\x81\x81.VQR");
        HFILE f = _lopen(name.c_str(), OF_READ);
        ASSERT_NE(f, HFILE_ERROR) << name;
        char buf[16] = {};
        contents.emplace_back(buf, _lread(f, buf, sizeof buf));
        _lclose(f);
    }
    EXPECT_EQ(contents, (std::vector<std::string>{"middle", "sun"}));
    // A name that shows one mark per character names its file when it is
    // the only one that shows so.
    Write(At("\xC5\x91z.VQR"), "oz");
    HFILE f = _lopen("\x81Z.VQR", OF_READ);
    EXPECT_NE(f, HFILE_ERROR);
    _lclose(f);
}

// "café.VQR" in UTF-8 and in Latin-1 bytes, side by side: the listing hands
// out two names, each of which reads and writes its own file; the name the
// user types leads to the UTF-8 one.
TEST_F(PathTest, ANameThatIsNotUtf8AndItsUtf8TwinEachLeadToTheirOwnFile) {
    Write(At("caf\xC3\xA9.VQR"), "utf8");
    Write(At("caf\xE9.VQR"), "latin1");
    std::vector<std::string> found;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA("CAF*.VQR", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do found.push_back(data.cFileName);
    while (FindNextFileA(find, &data));
    FindClose(find);
    std::sort(found.begin(), found.end());
    ASSERT_EQ(found, (std::vector<std::string>{Marked("caf#DCE9.VQR"), "caf\xE9.VQR"}));
    auto read = [](const std::string& name) {
        HFILE f = _lopen(name.c_str(), OF_READ);
        char buf[16] = {};
        std::string got = f == HFILE_ERROR ? "(none)" : std::string(buf, _lread(f, buf, 16));
        if (f != HFILE_ERROR) _lclose(f);
        return got;
    };
    EXPECT_EQ(read(found[0]), "latin1");
    EXPECT_EQ(read(found[1]), "utf8");
    HFILE f = _lopen(found[0].c_str(), OF_WRITE);
    ASSERT_NE(f, HFILE_ERROR);
    _lwrite(f, "LATIN", 5);
    _lclose(f);
    EXPECT_EQ(Read(At("caf\xE9.VQR")), "LATIN1");
    EXPECT_EQ(Read(At("caf\xC3\xA9.VQR")), "utf8");
    EXPECT_EQ(plat::path::Resolve("CAF\xC9.vqr"), "caf\xC3\xA9.VQR");
    EXPECT_EQ(plat::path::ProgramSpelling(At("caf\xE9.VQR")),
              plat::path::ProgramSpelling(At()) + Marked("/caf#DCE9.VQR"));
}
