#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <windows.h>

#include <chrono>
#include <fstream>

#include "in_child.h"
#include "kernel/ini.h"
#include "kernel_fixture.h"
#include "plat/harness.h"
#include "plat/profile_hold.h"
#include "plat/replace_file.h"

using ProfileTest = KernelTest;

namespace {

std::string get(const char* section, const char* key, const char* file, const char* def = "DEF") {
    char buf[256];
    DWORD n = GetPrivateProfileStringA(section, key, def, buf, sizeof buf, file);
    EXPECT_EQ(n, strlen(buf));
    return buf;
}

// A NUL-separated list as the profile calls return it.
std::vector<std::string> list(const char* section, const char* file) {
    char buf[512];
    DWORD n = GetPrivateProfileStringA(section, nullptr, "", buf, sizeof buf, file);
    std::vector<std::string> names;
    for (DWORD i = 0; i < n; i += static_cast<DWORD>(strlen(buf + i)) + 1) names.push_back(buf + i);
    EXPECT_EQ(buf[n], '\0');
    return names;
}

using Names = std::vector<std::string>;

}  // namespace

TEST_F(ProfileTest, WrittenValuesReadBackInAnyCase) {
    const char* file = ".\\V!PREFS.INI";
    EXPECT_TRUE(WritePrivateProfileStringA("Options", "Units", "Feet", file));
    EXPECT_TRUE(WritePrivateProfileStringA("Options", "Grid", "12", file));
    EXPECT_TRUE(WritePrivateProfileStringA("Window", "Left", "40", file));
    EXPECT_EQ(get("OPTIONS", "units", ".\\v!prefs.ini"), "Feet");
    EXPECT_EQ(GetPrivateProfileIntA("options", "GRID", 0, file), 12u);
    // Replacing keeps the key's place and spelling.
    EXPECT_TRUE(WritePrivateProfileStringA("OPTIONS", "UNITS", "Meters", file));
    EXPECT_EQ(Read(At("V!PREFS.INI")),
              "[Options]\r\nUnits=Meters\r\nGrid=12\r\n\r\n[Window]\r\nLeft=40\r\n");
    EXPECT_EQ(list(nullptr, file), (Names{"Options", "Window"}));
    EXPECT_EQ(list("options", file), (Names{"Units", "Grid"}));
}

TEST_F(ProfileTest, DeletingKeysAndSectionsKeepsTheRestOfTheFile) {
    Write(At("p.ini"), "; settings\n[A]\nx = 1\n; about y\ny=2\n\n[B]\nz=3\n[C]\nw=4\n");
    EXPECT_TRUE(WritePrivateProfileStringA("a", "X", nullptr, "./p.ini"));
    EXPECT_TRUE(WritePrivateProfileStringA("b", nullptr, nullptr, "./p.ini"));
    EXPECT_TRUE(WritePrivateProfileStringA("C", "v", "5", "./p.ini"));
    EXPECT_EQ(Read(At("p.ini")),
              "; settings\r\n[A]\r\n; about y\r\ny=2\r\n\r\n[C]\r\nw=4\r\nv=5\r\n");
    EXPECT_EQ(get("A", "x", "./p.ini"), "DEF");
    EXPECT_EQ(get("B", "z", "./p.ini"), "DEF");
    EXPECT_EQ(get("a", "Y", "./p.ini"), "2");
}

TEST_F(ProfileTest, MissingFilesSectionsAndKeysGiveTheDefault) {
    EXPECT_EQ(get("Size", "Width", "TEXTURES\\none.VTI"), "DEF");
    EXPECT_EQ(GetPrivateProfileIntA("Size", "Width", 100, "TEXTURES\\none.VTI"), 100u);
    EXPECT_EQ(GetPrivateProfileIntA("Size", "Width", 100, ""), 100u);  // no file name at all
    EXPECT_EQ(get("Description", "Name", "./nothere.ini", nullptr), "");
    EXPECT_EQ(get("Description", "Name", "./nothere.ini", "Done  "), "Done");  // trailing blanks go
    EXPECT_EQ(list(nullptr, "./nothere.ini"), Names{});
    EXPECT_FALSE(Exists(At("nothere.ini")));
    // Deleting from a missing file creates nothing.
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", nullptr, "./nothere.ini"));
    EXPECT_FALSE(Exists(At("nothere.ini")));
    // Bad arguments.
    char buf[8];
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "d", nullptr, 8, "./x.ini"), 0u);
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "d", buf, 0, "./x.ini"), 0u);
    EXPECT_EQ(get("S", "k", nullptr), "DEF");  // NULL file: win.ini
    EXPECT_FALSE(WritePrivateProfileStringA(nullptr, "k", "v", "./x.ini"));
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", "no\\folder\\x.ini"));
    EXPECT_EQ(GetPrivateProfileIntA("S", "k", 7, nullptr), 7u);
}

TEST_F(ProfileTest, ValuesAreTrimmedAndUnquotedAndLinesMayEndInLfOrCrLf) {
    Write(At("v.ini"),
          "[S]\r\n  a  =  spaced value \r\nb=\"quoted \"\nc='single'\nd=\"half\n"
          "e=\nnoequals\n[ T ]\nk=v");
    EXPECT_EQ(get("s", "A", "./v.ini"), "spaced value");
    EXPECT_EQ(get("s", "b", "./v.ini"), "quoted ");
    EXPECT_EQ(get("s", "c", "./v.ini"), "single");
    EXPECT_EQ(get("s", "d", "./v.ini"), "\"half");
    EXPECT_EQ(get("s", "e", "./v.ini"), "");
    EXPECT_EQ(get("s", "noequals", "./v.ini"), "DEF");
    EXPECT_EQ(get("t", "k", "./v.ini"), "v");
    EXPECT_EQ(list("S", "./v.ini"), (Names{"a", "b", "c", "d", "e"}));
}

TEST_F(ProfileTest, TruncationFollowsWin32) {
    Write(At("t.ini"), "[Section1]\nkey=abcdefghij\n[S2]\n");
    char buf[16];
    memset(buf, '#', sizeof buf);
    EXPECT_EQ(GetPrivateProfileStringA("Section1", "key", "", buf, 5, "./t.ini"), 4u);
    EXPECT_STREQ(buf, "abcd");
    EXPECT_EQ(buf[5], '#');
    // A list that does not fit ends in two NULs and returns size - 2.
    memset(buf, '#', sizeof buf);
    EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "", buf, 6, "./t.ini"), 4u);
    EXPECT_EQ(std::string(buf, 6), std::string("Sect\0\0", 6));
    EXPECT_EQ(buf[6], '#');
    EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "", buf, 1, "./t.ini"), 0u);
    EXPECT_EQ(buf[0], '\0');
    // Exactly fitting: "Section1\0S2\0\0" is 13 bytes.
    EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "", buf, 13, "./t.ini"), 12u);
    EXPECT_EQ(std::string(buf, 13), std::string("Section1\0S2\0\0", 13));
}

TEST_F(ProfileTest, IntegersAreASignAndLeadingDigits) {
    struct Case {
        const char* text;
        UINT value;
    } cases[] = {
        {"42", 42},        {"+7", 7},      {"-5", static_cast<UINT>(-5)},
        {"12abc", 12},     {"abc", 0},     {"", 0},
        {"  9 ", 9},       {"\"33\"", 33}, {"0x10", 0},
        {"4294967301", 5},  // wraps modulo 2^32
    };
    std::string text = "[N]\n";
    for (size_t i = 0; i < std::size(cases); ++i)
        text += 'k' + std::to_string(i) + '=' + cases[i].text + '\n';
    Write(At("n.ini"), text);
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string key = 'K' + std::to_string(i);
        EXPECT_EQ(GetPrivateProfileIntA("n", key.c_str(), 99, "./n.ini"), cases[i].value)
            << cases[i].text;
    }
    // Callers keep the low 16 bits: -5 reads as 65531.
    EXPECT_EQ(static_cast<WORD>(GetPrivateProfileIntA("N", "k2", 0, "./n.ini")), 65531);
    EXPECT_EQ(GetPrivateProfileIntA("N", "missing", -3, "./n.ini"), static_cast<UINT>(-3));
}

TEST_F(ProfileTest, PlainNamesLiveInTheWindowsFolder) {
    EXPECT_EQ(GetProfileIntA("windows", "DoubleClickSpeed", 0), 550u);
    EXPECT_EQ(GetProfileIntA("Windows", "doubleclickspeed", 100), 550u);
    char buf[8];
    EXPECT_EQ(GetProfileStringA("windows", "DoubleClickSpeed", "", buf, sizeof buf), 3u);
    EXPECT_STREQ(buf, "550");
    EXPECT_TRUE(WriteProfileStringA("windows", "DoubleClickSpeed", "300"));
    EXPECT_EQ(GetProfileIntA("windows", "DoubleClickSpeed", 0), 300u);
    EXPECT_EQ(Read(At("WINDOWS/win.ini")), "[windows]\r\nDoubleClickSpeed=300\r\n");
    // A private profile named without a folder is there too, found in any case.
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "v", "MyApp.ini"));
    EXPECT_TRUE(Exists(At("WINDOWS/MyApp.ini")));
    EXPECT_EQ(get("S", "K", "MYAPP.INI"), "v");
    EXPECT_EQ(GetPrivateProfileIntA("windows", "DoubleClickSpeed", 1, "other.ini"), 1u);
}

// The Windows folder is made where it is missing, but only within a folder
// that exists: the home, or the folder that the one named for it lies in. A
// home that does not exist is never made, and the write fails.
TEST_F(ProfileTest, TheWindowsFolderIsMadeOnlyWithinAFolderThatExists) {
    struct Case {
        const char* home;       // HOME, under the test's folder
        const char* config;     // XDG_CONFIG_HOME, under the test's folder ("": unset)
        const char* windows;    // PLATFORM_WINDOWS_DIR, likewise
        const char* written;    // where win.ini then lies ("": nowhere)
        const char* untouched;  // a folder that must not be made
    } cases[] = {
        {"home", "", "", "home/.config/vdeck/win.ini", ""},
        {"gone/home", "", "", "", "gone"},
        {"gone/home", "config/vdeck-config", "", "config/vdeck-config/vdeck/win.ini", ""},
        {"gone/home", "gone2/config", "", "", "gone2"},
        {"gone/home", "", "win/WINDOWS", "win/WINDOWS/win.ini", ""},
        {"gone/home", "", "gone3/WINDOWS", "", "gone3"},
    };
    const char* names[] = {"HOME", "XDG_CONFIG_HOME", "PLATFORM_WINDOWS_DIR"};
    std::vector<std::pair<std::string, bool>> saved;
    for (const char* name : names) {
        const char* v = getenv(name);
        saved.push_back({v ? v : "", v != nullptr});
    }
    for (const char* made : {"home", "config", "win"})
        std::filesystem::create_directories(At(made));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.home) + " " + c.config + " " + c.windows);
        const char* values[] = {c.home, c.config, c.windows};
        for (size_t i = 0; i < std::size(names); ++i) {
            if (*values[i])
                setenv(names[i], At(values[i]).c_str(), 1);
            else
                unsetenv(names[i]);
        }
        EXPECT_EQ(WriteProfileStringA("windows", "Beep", "yes"), *c.written != 0);
        if (*c.written) {
            EXPECT_EQ(Read(At(c.written)), "[windows]\r\nBeep=yes\r\n");
        }
        if (*c.untouched) {
            EXPECT_FALSE(Exists(At(c.untouched)));
        }
    }
    for (size_t i = 0; i < std::size(names); ++i) {
        if (saved[i].second)
            setenv(names[i], saved[i].first.c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

TEST_F(ProfileTest, WritingKeepsCp1252BytesAndCutsLineBreaks) {
    EXPECT_TRUE(
        WritePrivateProfileStringA("Plants", "Name", "Rose \xB1 \xE9t\xE9\r\nevil=1", "./c.ini"));
    EXPECT_EQ(Read(At("c.ini")), "[Plants]\r\nName=Rose \xB1 \xE9t\xE9\r\n");
    EXPECT_EQ(get("PLANTS", "name", "./c.ini"), "Rose \xB1 \xE9t\xE9");
    EXPECT_EQ(get("Plants", "evil", "./c.ini"), "DEF");
}

// Held writes change nothing on the disk until the flush, which writes them
// all in one replacement; meanwhile every read sees them. Writes to another
// file go at once, as every write does without a hold.
TEST_F(ProfileTest, HeldWritesAreReadAsWrittenAndReachTheFileTogetherAtTheFlush) {
    const std::string before = "; colours\r\n[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n";
    Write(At("p.ini"), before);
    ASSERT_TRUE(plat::HoldProfileWrites("./p.ini"));
    EXPECT_TRUE(plat::HoldProfileWrites(".\\P.INI"));  // the same file, held once
    EXPECT_TRUE(WritePrivateProfileStringA("A", "x", "10", "./p.ini"));
    EXPECT_TRUE(WritePrivateProfileStringA("A", "y", nullptr, "./p.ini"));
    EXPECT_TRUE(WritePrivateProfileStringA("B", nullptr, nullptr, "./p.ini"));
    EXPECT_TRUE(WritePrivateProfileStringA("C", "w", "4", "./p.ini"));
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "v", "./other.ini"));
    EXPECT_EQ(Read(At("p.ini")), before);
    EXPECT_EQ(Read(At("other.ini")), "[S]\r\nk=v\r\n");
    EXPECT_EQ(get("a", "X", "./p.ini"), "10");
    EXPECT_EQ(get("A", "y", "./p.ini"), "DEF");
    EXPECT_EQ(GetPrivateProfileIntA("c", "w", 0, "./p.ini"), 4u);
    EXPECT_EQ(list(nullptr, "./p.ini"), (Names{"A", "C"}));
    EXPECT_EQ(list("A", "./p.ini"), (Names{"x"}));

    EXPECT_TRUE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, "./p.ini"));
    const std::string after = "; colours\r\n[A]\r\nx=10\r\n\r\n[C]\r\nw=4\r\n";
    EXPECT_EQ(Read(At("p.ini")), after);
    // The hold ended with the flush: the next write goes at once.
    EXPECT_TRUE(WritePrivateProfileStringA("A", "x", "11", "./p.ini"));
    EXPECT_EQ(get("A", "x", "./p.ini"), "11");
    EXPECT_NE(Read(At("p.ini")), after);
}

// A hold whose writes change nothing writes nothing: deletions from a
// missing file make no file, nor does a flush with nothing held. The held
// file keeps the place its hold named when the current folder changes.
TEST_F(ProfileTest, AHoldWritesOnlyWhatChangedAndWhereItWasNamed) {
    ASSERT_TRUE(plat::HoldProfileWrites("./none.ini"));
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", nullptr, "./none.ini"));
    EXPECT_TRUE(WritePrivateProfileStringA("S", nullptr, nullptr, "./none.ini"));
    EXPECT_TRUE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, "./none.ini"));
    EXPECT_TRUE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, "./never.ini"));
    EXPECT_FALSE(Exists(At("none.ini")));
    EXPECT_FALSE(Exists(At("never.ini")));

    ASSERT_TRUE(plat::HoldProfileWrites("held.ini"));  // in the Windows folder
    ASSERT_TRUE(plat::HoldProfileWrites("./here.ini"));
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "1", "held.ini"));
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "2", "./here.ini"));
    std::filesystem::create_directories(At("elsewhere"));
    ASSERT_TRUE(SetCurrentDirectoryA(At("elsewhere").c_str()));
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "3", At("here.ini").c_str()));
    EXPECT_FALSE(Exists(At("WINDOWS/held.ini")));
    // No file named: every held file is written.
    EXPECT_TRUE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(Read(At("WINDOWS/held.ini")), "[S]\r\nk=1\r\n");
    EXPECT_EQ(Read(At("here.ini")), "[S]\r\nk=3\r\n");
    EXPECT_FALSE(Exists(At("elsewhere/here.ini")));
}

// Writes still held when the program ends are written: at the layer's
// shutdown, and at the exit of a program that never shut the layer down.
TEST_F(ProfileTest, HeldWritesAreWrittenWhenTheProgramEnds) {
    ASSERT_TRUE(plat::HoldProfileWrites("./shut.ini"));
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "1", "./shut.ini"));
    harness::ShutdownLayer();
    EXPECT_EQ(Read(At("shut.ini")), "[S]\r\nk=1\r\n");

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        plat::HoldProfileWrites("./exit.ini");
        WritePrivateProfileStringA("S", "k", "2", "./exit.ini");
        std::exit(Exists(At("exit.ini")) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Read(At("exit.ini")), "[S]\r\nk=2\r\n");
}

namespace {

// The three colours of a preferences file, as the program keeps them.
const char kOldColors[] =
    "[ForegroundColor]\r\nRed=1\r\n\r\n[BackgroundColor]\r\nRed=2\r\n\r\n"
    "[InactiveColor]\r\nRed=3\r\n";

// The Red values of the three colours read from the file, as one text.
std::string ReadColors(const std::string& file) {
    std::string out;
    for (const char* section : {"ForegroundColor", "BackgroundColor", "InactiveColor"})
        out += get(section, "Red", file.c_str()) + " ";
    return out;
}

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Whether a process waits for a lock of the file (a waiter in /proc/locks).
bool SomeoneWaitsToLock(const std::string& file) {
    struct stat st;
    if (stat(file.c_str(), &st) != 0) return false;
    std::ifstream locks("/proc/locks");
    const std::string inode = ":" + std::to_string(st.st_ino) + " ";
    for (std::string line; std::getline(locks, line);)
        if (line.find("->") != std::string::npos && line.find(inode) != std::string::npos)
            return true;
    return false;
}

}  // namespace

// A write in place of a profile (a file with two names) cut short leaves
// the file cut and mixed, the new foreground colour and part of the rest,
// and its old content kept beside it: the next read takes the file back
// from that copy and reads it whole, under both names, and nothing is left
// beside it. A reader who may not write the file reads the old content from
// the copy and leaves the file to its owner (the user 4322, where the tests
// run as root).
TEST_F(ProfileTest, AProfileWhoseWriteInPlaceWasCutIsReadWhole) {
    const std::string file = At("V!PREFS.INI"), second = At("PREFS.LNK");
    Write(file, kOldColors);
    chmod(file.c_str(), 0644);
    ASSERT_EQ(link(file.c_str(), second.c_str()), 0);
    const char part[] = "[ForegroundColor]\r\nRed=9\r\n\r\n[Back";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        HANDLE h = plat::CreateReplacement(file.c_str());
        if (h == INVALID_HANDLE_VALUE) _exit(1);
        _lwrite(HFILE(reinterpret_cast<intptr_t>(h)), part, sizeof part - 1);
        _exit(0);  // killed before its commit
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_EQ(Read(file), part);
    ASSERT_EQ(NamesIn(At()).size(), 3u);  // the two names and the kept copy
    if (geteuid() == 0) {
        chmod(At().c_str(), 0755);
        EXPECT_EQ(AsUser(4322, 4322, [&] { return ReadColors(file); }), "1 2 3 ");
        EXPECT_EQ(Read(file), part);
    }
    EXPECT_EQ(ReadColors(second), "1 2 3 ");
    EXPECT_EQ(Read(file), kOldColors);
    EXPECT_TRUE(std::filesystem::equivalent(file, second));
    EXPECT_EQ(NamesIn(At()), (Names{"PREFS.LNK", "V!PREFS.INI"}));
}

// A read of a profile that a write in place (here, of this process) is
// rewriting waits for that write: another process that reads it meanwhile
// reads the new content once it is whole, never the part written so far.
TEST_F(ProfileTest, AReadWaitsForAWriteInPlaceThatRuns) {
    const std::string file = At("V!PREFS.INI");
    Write(file, kOldColors);
    ASSERT_EQ(link(file.c_str(), At("PREFS.LNK").c_str()), 0);
    int go[2], answer[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(answer), 0);
    const pid_t reader = fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        char c;
        if (read(go[0], &c, 1) != 1) _exit(1);
        const std::string colors = ReadColors(file);
        _exit(write(answer[1], colors.data(), colors.size()) == ssize_t(colors.size()) ? 0 : 1);
    }
    close(answer[1]);
    HANDLE h = plat::CreateReplacement(file.c_str());
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    const std::string next =
        "[ForegroundColor]\r\nRed=7\r\n\r\n[BackgroundColor]\r\nRed=8\r\n\r\n[InactiveColor]\r\n"
        "Red=9\r\n";
    const HFILE out = HFILE(reinterpret_cast<intptr_t>(h));
    ASSERT_EQ(_lwrite(out, next.data(), 20), 20u);
    ASSERT_EQ(write(go[1], "g", 1), 1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!SomeoneWaitsToLock(file) && std::chrono::steady_clock::now() < deadline) usleep(1000);
    EXPECT_TRUE(SomeoneWaitsToLock(file)) << "the reader never waited";
    pollfd p{answer[0], POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 0), 0) << "the reader read the file while it was cut";
    ASSERT_EQ(_lwrite(out, next.data() + 20, UINT(next.size() - 20)), UINT(next.size() - 20));
    ASSERT_TRUE(plat::CommitReplacement(h));
    char buffer[64] = {};
    const ssize_t n = read(answer[0], buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, n > 0 ? size_t(n) : 0), "7 8 9 ");
    int status = 0;
    waitpid(reader, &status, 0);
    close(go[0]);
    close(go[1]);
    close(answer[0]);
}

// A profile that its user may write but not read (mode 200) is not written:
// written anew it would keep only the key written. The write is refused as
// a file that cannot be opened, held or not, and the file stays as it was.
// The user is 4321 where the tests run as root, who may read any file.
TEST_F(ProfileTest, AProfileTheUserMayNotReadIsNotWritten) {
    const std::string file = At("V!PREFS.INI");
    const std::string before = "[ForegroundColor]\r\nRed=1\r\n\r\n[Other]\r\nk=v\r\n";
    Write(file, before);
    chmod(file.c_str(), 0200);
    const bool root = geteuid() == 0;
    if (root) {
        chmod(At().c_str(), 0755);
        ASSERT_EQ(chown(file.c_str(), 4321, 4321), 0);
    }
    auto piece = [&] {
        auto result = [](BOOL ok) {
            return ok ? std::string("written") : "refused " + std::to_string(GetLastError());
        };
        std::string out =
            result(WritePrivateProfileStringA("ForegroundColor", "Red", "9", file.c_str()));
        plat::HoldProfileWrites(file.c_str());
        out += ", held " +
               result(WritePrivateProfileStringA("BackgroundColor", "Red", "9", file.c_str()));
        out += ", flushed " +
               result(WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str()));
        return out;
    };
    const std::optional<std::string> said =
        root ? AsUser(4321, 4321, piece) : std::optional<std::string>(piece());
    EXPECT_EQ(said, "refused 5, held refused 5, flushed written");
    chmod(file.c_str(), 0600);
    EXPECT_EQ(Read(file), before);
}

TEST(IniDocument, NewKeysGoAfterTheSectionsLastLine) {
    plat::kernel::IniDocument doc;
    doc.Parse("[A]\nx=1\n\n\n[B]\ny=2");
    doc.Set("a", "n", "new");
    doc.Set("C", "k", "v");
    EXPECT_EQ(doc.Serialize(), "[A]\r\nx=1\r\nn=new\r\n\r\n\r\n[B]\r\ny=2\r\n\r\n[C]\r\nk=v\r\n");
    EXPECT_EQ(doc.Find("b", "Y"), std::optional<std::string>("2"));
    EXPECT_FALSE(doc.Find("B", "x"));
}
