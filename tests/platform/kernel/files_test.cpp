/*
 * Checks the Win32 file calls as they behave on a POSIX file system: handles, searches, moves,
 * attributes, sizes, and the error code each refusal leaves. The tests set up files on the host
 * side with Write and At, call the Win32 function, then look at the result from the host side
 * again with Read, Exists or stat. Relative Win32 names resolve against the folder At() gives,
 * which is the current folder, and they match whatever their case. GetLastError has to be read
 * straight after the call it belongs to, since a later call may change it. Tests that need root, a
 * second file system, holes or a read-only mount skip themselves where these are not to be had.
 */
#include <windows.h>

#include <algorithm>
#include <optional>
#include <sys/stat.h>
#include <vector>

#include "fifo_watchdog.h"
#include "kernel_fixture.h"
#include "read_only_folder.h"

using FileTest = KernelTest;

TEST_F(FileTest, CreateTruncatesAndOpenForWriteKeepsTheLength) {
    Write(At("f.bin"), "0123456789");
    // OF_WRITE without OF_CREATE leaves the contents in place, so two bytes written at position 0
    // replace just the first two of ten.
    HFILE f = _lopen("f.bin", OF_WRITE | OF_SHARE_EXCLUSIVE);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_lwrite(f, "ab", 2), 2u);
    _lclose(f);
    EXPECT_EQ(Read(At("f.bin")), "ab23456789");  // the rest stays, as Win32 keeps it

    f = _lcreat("f.bin", 0);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_lwrite(f, "xyz", 3), 3u);
    // The write left the position at 3, the end of the file; without the seek the read would find
    // nothing.
    EXPECT_EQ(_llseek(f, 0, FILE_BEGIN), 0);
    char buf[4] = {};
    EXPECT_EQ(_lread(f, buf, 3), 3u);  // _lcreat's handle reads too
    EXPECT_STREQ(buf, "xyz");
    _lclose(f);
    EXPECT_EQ(Read(At("f.bin")), "xyz");
}

// In Win32 a write of no bytes sets the end of the file at the current position, whereas a POSIX
// write of no bytes changes nothing. Here the position is 4, so ten bytes become "0123", and the
// seek to the end then answers the new length.
TEST_F(FileTest, WriteOfZeroBytesCutsTheFileAtThePosition) {
    Write(At("f.bin"), "0123456789");
    HFILE f = _lopen("f.bin", OF_READWRITE);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_llseek(f, 4, FILE_BEGIN), 4);
    EXPECT_EQ(_lwrite(f, "", 0), 0u);
    EXPECT_EQ(_llseek(f, 0, FILE_END), 4);
    _lclose(f);
    EXPECT_EQ(Read(At("f.bin")), "0123");
}

TEST_F(FileTest, SeekReadAndTheirErrors) {
    Write(At("f.bin"), "abcdef");
    HFILE f = _lopen("f.bin", OF_READ);
    ASSERT_NE(f, HFILE_ERROR);
    // The file has 6 bytes: two back from the end is 4, one further is 5, which leaves a single
    // byte for the read that asks for four.
    EXPECT_EQ(_llseek(f, -2, FILE_END), 4);
    EXPECT_EQ(_llseek(f, 1, FILE_CURRENT), 5);
    char buf[4] = {'?', '?', '?', '?'};
    EXPECT_EQ(_lread(f, buf, 4), 1u);  // a short read at the end: the rest untouched
    EXPECT_EQ(buf[0], 'f');
    EXPECT_EQ(buf[1], '?');
    // The read moved the position to 6, and 6 - 10 would lie before the start of the file.
    EXPECT_EQ(_llseek(f, -10, FILE_CURRENT), HFILE_ERROR);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    // Only 0, 1 and 2 are seek origins (begin, current, end), so 7 must be refused and not taken
    // for one of them.
    EXPECT_EQ(_llseek(f, 0, 7), HFILE_ERROR);
    EXPECT_EQ(_lwrite(f, "x", 1), static_cast<UINT>(HFILE_ERROR));  // opened for reading
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(_lread(f, nullptr, 4), static_cast<UINT>(HFILE_ERROR));
    EXPECT_EQ(_lclose(f), 0);
    EXPECT_EQ(_lclose(f), HFILE_ERROR);  // closed twice: refused, harmless
}

TEST_F(FileTest, BadHandlesAndNamesFailCleanly) {
    // 0, 1 and 2 are the standard streams of a POSIX process. A layer that passed these numbers
    // through as descriptors would let a program read, write or close the test's own output, so
    // they must be as invalid as a number that was never opened.
    for (HFILE bad : {HFILE_ERROR, 0, 1, 2, 12345}) {
        char buf[4];
        EXPECT_EQ(_lread(bad, buf, 4), static_cast<UINT>(HFILE_ERROR)) << bad;
        EXPECT_EQ(_lwrite(bad, "x", 1), static_cast<UINT>(HFILE_ERROR)) << bad;
        EXPECT_EQ(_llseek(bad, 0, FILE_END), HFILE_ERROR) << bad;
        EXPECT_EQ(_lclose(bad), HFILE_ERROR) << bad;
        // The code read here is the one _lclose left, that being the last call of the round.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
    EXPECT_EQ(_lopen(nullptr, OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lopen("missing.bin", OF_READ), HFILE_ERROR);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // A missing folder on the way gives a different error from a missing file in a folder that
    // exists; a caller can tell the two apart.
    EXPECT_EQ(_lopen("nofolder\\x.bin", OF_READ), HFILE_ERROR);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(_lcreat("nofolder\\x.bin", 0), HFILE_ERROR);
    EXPECT_EQ(_lopen(".", OF_READ), HFILE_ERROR);  // a folder is not a file
    // With MAX_PATH at 260 the name has 270 characters, and the error names the length as the
    // cause.
    std::string tooLong(MAX_PATH + 10, 'n');
    EXPECT_EQ(_lcreat(tooLong.c_str(), 0), HFILE_ERROR);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
}

// Reading takes regular files only and never waits: a FIFO (whose open
// would wait for a writer), a device, a link that loops and a folder are
// refused at once, by every call that reads a file.
TEST_F(FileTest, ReadingRefusesWhatIsNotARegularFileWithoutWaiting) {
    ASSERT_EQ(mkfifo(At("pipe.vqr").c_str(), 0644), 0);
    // The link's target is its own name, so following it never arrives at a file.
    ASSERT_EQ(symlink("loop.vqr", At("loop.vqr").c_str()), 0);
    ASSERT_EQ(mkdir(At("folder.vqr").c_str(), 0755), 0);
    // The watchdog is set up once the FIFO exists and before the first call that could block on
    // it; whether it fired is checked after all the cases.
    FifoWatchdog watchdog(At("pipe.vqr"));
    // Only the folder answers with access denied; the other three look to the caller like files
    // that are not there.
    const struct {
        std::string path;
        DWORD error;
    } cases[] = {{At("pipe.vqr"), ERROR_FILE_NOT_FOUND},
                 {"/dev/null", ERROR_FILE_NOT_FOUND},
                 {At("loop.vqr"), ERROR_FILE_NOT_FOUND},
                 {At("folder.vqr"), ERROR_ACCESS_DENIED}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(_lopen(c.path.c_str(), OF_READ | OF_SHARE_DENY_WRITE), HFILE_ERROR);
        EXPECT_EQ(GetLastError(), c.error);
        OFSTRUCT of{};
        EXPECT_EQ(OpenFile(c.path.c_str(), &of, OF_READ), HFILE_ERROR);
        EXPECT_EQ(of.nErrCode, c.error);
        char value[16] = {};
        // A profile that cannot be read gives the caller's default, so "none" coming back means
        // nothing was taken from the path.
        GetPrivateProfileStringA("Style", "Object2D", "none", value, sizeof value, c.path.c_str());
        EXPECT_STREQ(value, "none");
        EXPECT_FALSE(CopyFileA(c.path.c_str(), At("copy.vqr").c_str(), FALSE));
        // A refused copy must not leave an empty target behind. Since the cases share one target
        // name, a leftover would also show in the later rounds.
        EXPECT_FALSE(Exists(At("copy.vqr")));
    }
    EXPECT_FALSE(watchdog.Fired()) << "a read waited on the FIFO";
    // A regular file behind a link reads as ever.
    Write(At("plain.vqr"), "abc");
    ASSERT_EQ(symlink("plain.vqr", At("link.vqr").c_str()), 0);
    HFILE f = _lopen(At("link.vqr").c_str(), OF_READ);
    ASSERT_NE(f, HFILE_ERROR);
    char buf[4] = {};
    EXPECT_EQ(_lread(f, buf, 3), 3u);
    EXPECT_STREQ(buf, "abc");
    _lclose(f);
}

TEST_F(FileTest, ReadOnlyFilesRefuseWritingAndDeleting) {
    // The attribute binds later opens and not the handle that creates the file; otherwise a
    // read-only file could not be given any contents.
    HFILE f = _lcreat("ro.txt", FILE_ATTRIBUTE_READONLY);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_lwrite(f, "abc", 3), 3u);  // the creating handle still writes
    _lclose(f);
    EXPECT_TRUE(GetFileAttributesA("ro.txt") & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(_lopen("ro.txt", OF_WRITE), HFILE_ERROR);
    EXPECT_EQ(_lcreat("ro.txt", 0), HFILE_ERROR);
    EXPECT_FALSE(DeleteFileA("ro.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // _lcreat empties a file it may open, so the text still being there shows that the refused
    // call stopped before truncating.
    EXPECT_EQ(Read(At("ro.txt")), "abc");
}

// A file of another user that this user may not write refuses writing,
// deleting and being replaced, though the folder is this user's; one that
// the user may write through its group opens for writing. The calls run as
// the user 4321, the files being the user 4322's, where the tests run as
// root.
TEST_F(FileTest, AnotherUsersFileRefusesWhatTheUserMayNotDoToIt) {
    Write(At("mine/theirs.vqr"), "theirs");
    Write(At("mine/shared.vqr"), "shared");
    Write(At("mine/new.vqr"), "new");
    const std::string theirs = At("mine/theirs.vqr");
    const std::string shared = At("mine/shared.vqr");
    const std::string made = At("mine/new.vqr");
    if (geteuid() != 0) GTEST_SKIP() << "only root may run a call as another user";
    // User 4321 has to pass through the fixture's folder to reach "mine"; without search
    // permission the calls would fail for that reason and not because of the files' own modes.
    chmod(At().c_str(), 0755);
    // The owner of a folder may, under POSIX, unlink or replace any entry in it, whoever owns the
    // file, as long as the folder has no sticky bit. The host would therefore allow the delete and
    // the replacing move below, and the refusals have to come from a check of the file itself.
    ASSERT_EQ(chown(At("mine").c_str(), 4321, 4321), 0);
    ASSERT_EQ(chown(made.c_str(), 4321, 4321), 0);
    ASSERT_EQ(chown(theirs.c_str(), 4322, 4322), 0);
    // Owner 4322 with group 4321 and mode 0664 leaves the group as the only way for user 4321 to
    // write.
    ASSERT_EQ(chown(shared.c_str(), 4322, 4321), 0);
    chmod(theirs.c_str(), 0644);
    chmod(shared.c_str(), 0664);
    const std::optional<std::string> errors = AsUser(4321, 4321, [&] {
        std::string out;
        // Each call adds 0 for success or its error code, so the whole run comes back as one
        // string and a mismatch shows which call differed.
        const auto note = [&](bool ok) { out += std::to_string(ok ? 0 : GetLastError()) + " "; };
        HFILE f = _lopen(theirs.c_str(), OF_WRITE);
        note(f != HFILE_ERROR);
        HANDLE h =
            CreateFileA(theirs.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        note(h != INVALID_HANDLE_VALUE);
        note(DeleteFileA(theirs.c_str()));
        note(MoveFileExA(made.c_str(), theirs.c_str(), MOVEFILE_REPLACE_EXISTING));
        note(CopyFileA(made.c_str(), theirs.c_str(), FALSE));
        f = _lopen(shared.c_str(), OF_WRITE);
        note(f != HFILE_ERROR);
        if (f != HFILE_ERROR) _lclose(f);
        return out;
    });
    ASSERT_TRUE(errors.has_value());
    // ERROR_ACCESS_DENIED is 5: the two opens, the delete, the move and the copy are refused, and
    // the 0 is the shared file that opens through the group.
    EXPECT_EQ(*errors, "5 5 5 5 5 0 ");
    EXPECT_EQ(Read(theirs), "theirs");
    struct stat st;
    ASSERT_EQ(stat(theirs.c_str(), &st), 0);
    // Had the move gone through, the name would now stand for a file owned by 4321; the contents
    // alone would not rule out a replacement with the same text.
    EXPECT_EQ(st.st_uid, 4322u);
    EXPECT_EQ(Read(made), "new");
}

TEST_F(FileTest, OpenFileExistDeleteParseAndCreate) {
    Write(At("Sub/A.VSI"), "BM");
    OFSTRUCT of;
    // OF_EXIST only tests for the file, so the result is compared with HFILE_ERROR and not kept as
    // a handle to close.
    EXPECT_NE(OpenFile("sub\\a.vsi", &of, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(of.cBytes, sizeof(OFSTRUCT));
    // The record carries the spelling on disk, "Sub/A.VSI", and not the lower-case name with a
    // backslash that was passed in.
    EXPECT_EQ(std::string(of.szPathName), At("Sub/A.VSI"));
    EXPECT_EQ(OpenFile("sub\\b.vsi", &of, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, ERROR_FILE_NOT_FOUND);

    HFILE f = OpenFile("sub\\a.vsi", &of, OF_READ);
    ASSERT_NE(f, HFILE_ERROR);
    char buf[2];
    EXPECT_EQ(_lread(f, buf, 2), 2u);
    _lclose(f);

    // OF_PARSE fills in the full path and touches no file, which is why it succeeds for a name
    // that does not exist yet.
    EXPECT_EQ(OpenFile("Sub\\New.bin", &of, OF_PARSE), 0);
    EXPECT_EQ(std::string(of.szPathName), At("Sub/New.bin"));
    EXPECT_FALSE(Exists(At("Sub/New.bin")));
    f = OpenFile("Sub\\New.bin", &of, OF_CREATE | OF_WRITE);
    ASSERT_NE(f, HFILE_ERROR);
    _lclose(f);
    EXPECT_TRUE(Exists(At("Sub/New.bin")));

    EXPECT_NE(OpenFile("SUB\\A.VSI", &of, OF_DELETE), HFILE_ERROR);
    EXPECT_FALSE(Exists(At("Sub/A.VSI")));
    EXPECT_EQ(OpenFile("SUB\\A.VSI", &of, OF_DELETE), HFILE_ERROR);
    EXPECT_EQ(OpenFile("x", nullptr, OF_EXIST), HFILE_ERROR);  // no record: still safe
}

TEST_F(FileTest, OpenFileNeverOverrunsItsRecord) {
    // A path far longer than the record's 128 bytes, still under MAX_PATH.
    std::string rel;
    while (rel.size() < 180) rel += "LongFolderName/";
    // "LongFolderName/" has 15 characters, so the loop stops after 12 of them at 180, and with the
    // file name the relative path is 187 long.
    rel += "pic.vsi";
    Write(At(rel), "data");
    struct {
        OFSTRUCT of;
        char guard[64];
    } s;
    // The guard lies directly behind the record, so a path copied without a limit would run into
    // it and change the pattern.
    memset(s.guard, 0x5A, sizeof s.guard);
    std::string win = rel;
    std::replace(win.begin(), win.end(), '/', '\\');
    HFILE f = OpenFile(win.c_str(), &s.of, OF_READ);
    ASSERT_NE(f, HFILE_ERROR);  // opened by its whole name
    _lclose(f);
    // The record keeps the first 127 characters and a terminator. The open still works because it
    // uses the full name and not this shortened copy.
    EXPECT_EQ(strlen(s.of.szPathName), OFS_MAXPATHNAME - 1u);
    EXPECT_EQ(std::string(s.of.szPathName), At(rel).substr(0, OFS_MAXPATHNAME - 1));
    for (char g : s.guard) ASSERT_EQ(g, 0x5A);
}

namespace {

// Collects the names in the order the search delivers them, without sorting, so callers check the
// order as well. The first entry already comes from FindFirstFileA, hence the do loop. A search
// that cannot start gives an empty list, whether the folder is missing or nothing in it matches.
std::vector<std::string> findAll(const char* pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA(pattern, &d);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        names.push_back(d.cFileName);
    } while (FindNextFileA(h, &d));
    // Read before FindClose can change it; any other code would mean that the search broke off
    // early.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(h));
    return names;
}

using Names = std::vector<std::string>;

}  // namespace

TEST_F(FileTest, FindFirstFileMatchesPatternsCaseInsensitively) {
    for (const char* n :
         {"Bench.VOB", "chair.vob", "Chair.VOD", "table.VOBX", "readme", "a1.vob"}) {
        Write(At("Objects/Exterior/") + n, "12345");
    }
    // The names are expected in alphabetical order regardless of case. "*.VOB" must not take
    // table.VOBX, since the whole extension has to match. "*." takes names without an extension,
    // with the two dot entries, and "*.*" takes every entry, even readme, which has no dot.
    struct Case {
        const char* pattern;
        Names names;
    } cases[] = {
        {"objects\\exterior\\*.VOB", {"a1.vob", "Bench.VOB", "chair.vob"}},
        {"OBJECTS\\EXTERIOR\\CHAIR.*", {"chair.vob", "Chair.VOD"}},
        {"objects\\exterior\\?1.vob", {"a1.vob"}},
        {"objects\\exterior\\*.", {".", "..", "readme"}},
        {"objects\\exterior\\*",
         {".", "..", "a1.vob", "Bench.VOB", "chair.vob", "Chair.VOD", "readme", "table.VOBX"}},
        {"objects\\exterior\\*.*",
         {".", "..", "a1.vob", "Bench.VOB", "chair.vob", "Chair.VOD", "readme", "table.VOBX"}},
        {"objects\\exterior\\README", {"readme"}},
        {"objects\\exterior\\*.xyz", {}},
        {"objects\\nowhere\\*.vob", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(findAll(c.pattern), c.names) << c.pattern;
}

TEST_F(FileTest, FindDataDescribesTheEntry) {
    Write(At("d/file.txt"), "12345");
    std::filesystem::create_directory(At("d/sub"));
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA("D\\FILE.TXT", &d);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(d.cFileName, "file.txt");
    EXPECT_EQ(d.nFileSizeLow, 5u);
    EXPECT_EQ(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    // 2020-01-01 and later, in 100 ns units since 1601.
    unsigned long long t =
        (static_cast<unsigned long long>(d.ftLastWriteTime.dwHighDateTime) << 32) |
        d.ftLastWriteTime.dwLowDateTime;
    // The bound is the 18,262 days from 1970 to 2020 at 864,000,000,000 units each, plus the
    // 116,444,736,000,000,000 units between 1601 and 1970.
    EXPECT_GT(t, 132223104000000000ULL);
    FindClose(h);
    // Without a wildcard the pattern names the folder itself, so the search describes that entry
    // and does not list what is inside.
    h = FindFirstFileA("d\\sub", &d);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    FindClose(h);
}

TEST_F(FileTest, FindErrorsAndStaleHandles) {
    WIN32_FIND_DATAA d;
    // The current folder exists but holds no match, which is reported as a missing file; the
    // search in a folder that does not exist is reported as a missing path.
    EXPECT_EQ(FindFirstFileA("*.none", &d), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FindFirstFileA("nowhere\\*.*", &d), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(FindFirstFileA(nullptr, &d), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileA("*", nullptr), INVALID_HANDLE_VALUE);
    HANDLE h = FindFirstFileA("*", &d);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(FindClose(h));
    // The closed handle must be recognised as stale, both for going on with the search and for
    // closing it again.
    EXPECT_FALSE(FindNextFileA(h, &d));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(FindClose(h));
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
    EXPECT_FALSE(FindClose(nullptr));
}

TEST_F(FileTest, MoveFileExReplacesOnlyWhenAsked) {
    Write(At("new.tmp"), "new");
    Write(At("Design.VDK"), "old");
    // The target differs from the existing Design.VDK only in case, and still counts as the same
    // file, so without the replace flag the move is refused.
    EXPECT_FALSE(MoveFileExA("new.tmp", "DESIGN.vdk", 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(Read(At("Design.VDK")), "old");
    EXPECT_TRUE(MoveFileExA("NEW.TMP", "DESIGN.vdk", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(Read(At("Design.VDK")), "new");  // the existing name, in its spelling
    EXPECT_FALSE(Exists(At("new.tmp")));
    // The move before this one used up new.tmp, so now it is the source that is missing.
    EXPECT_FALSE(MoveFileExA("new.tmp", "x", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // A new name that differs only in case renames the file.
    EXPECT_TRUE(MoveFileA("design.vdk", "DESIGN.VDK"));
    EXPECT_TRUE(Exists(At("DESIGN.VDK")));
    EXPECT_FALSE(Exists(At("Design.VDK")));
}

TEST_F(FileTest, CopyDeleteAndFolders) {
    Write(At("a.txt"), "abc");
    // TRUE means that the copy fails if the target exists.
    EXPECT_TRUE(CopyFileA("A.TXT", "b.txt", TRUE));
    EXPECT_EQ(Read(At("b.txt")), "abc");
    EXPECT_FALSE(CopyFileA("a.txt", "B.TXT", TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    // FALSE allows overwriting, but here the target is the source under another spelling: opening
    // it for writing would empty the file before it was read.
    EXPECT_FALSE(CopyFileA("a.txt", "A.TXT", FALSE));  // never onto itself
    EXPECT_EQ(Read(At("a.txt")), "abc");
    EXPECT_TRUE(DeleteFileA("B.txt"));
    EXPECT_FALSE(DeleteFileA("b.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    EXPECT_TRUE(CreateDirectoryA("Folder", nullptr));
    EXPECT_FALSE(CreateDirectoryA("FOLDER", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // Only the last folder of a path is created; missing parents are an error and are not made
    // along the way.
    EXPECT_FALSE(CreateDirectoryA("no\\such\\folder", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // The comparison is for equality, so an ordinary folder must show no other attribute, such as
    // read-only.
    EXPECT_EQ(GetFileAttributesA("folder"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_FALSE(DeleteFileA("folder"));
    Write(At("Folder/x"), "");
    // A folder has to be empty to be removed; once the file inside is deleted the same call
    // succeeds.
    EXPECT_FALSE(RemoveDirectoryA("folder"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
    EXPECT_TRUE(DeleteFileA("folder\\X"));
    EXPECT_TRUE(RemoveDirectoryA("folder"));
    EXPECT_EQ(GetFileAttributesA("folder"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(nullptr), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FileTest, CurrentFolderAndFolderQueriesReportSizes) {
    std::string cwd = At();
    char buf[MAX_PATH];
    EXPECT_EQ(GetCurrentDirectoryA(sizeof buf, buf), cwd.size());
    EXPECT_EQ(std::string(buf), cwd);
    char tiny[4] = {'x', 'x', 'x', 'x'};
    // The result means two things: the length without the terminator when the path fits, and the
    // size needed with it when it does not. In the second case the buffer stays as it was, as the
    // 'x' shows.
    EXPECT_EQ(GetCurrentDirectoryA(sizeof tiny, tiny), cwd.size() + 1);  // needed, with NUL
    EXPECT_EQ(tiny[0], 'x');
    EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), cwd.size() + 1);
    EXPECT_FALSE(SetCurrentDirectoryA("missing"));
    EXPECT_FALSE(SetCurrentDirectoryA(nullptr));

    DWORD need = GetTempPathA(0, nullptr);
    std::string tmp(need, '\0');
    // The size asked for includes the terminator and the length returned does not. For "/tmp/"
    // that would be 6 and then 5, with the closing slash at index 4, which is need - 2.
    EXPECT_EQ(GetTempPathA(need, tmp.data()), need - 1);
    EXPECT_EQ(tmp[need - 2], '/');

    EXPECT_EQ(GetWindowsDirectoryA(buf, sizeof buf), At("WINDOWS").size());
    EXPECT_EQ(std::string(buf), At("WINDOWS"));
}

TEST_F(FileTest, ModuleNameAndHandle) {
    HMODULE self = GetModuleHandleA(nullptr);
    EXPECT_NE(self, nullptr);
    EXPECT_EQ(GetModuleHandleA(nullptr), self);
    EXPECT_EQ(GetModuleHandleA("NOSUCH.DLL"), nullptr);
    char buf[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
    ASSERT_GT(n, 0u);
    // The bare file name, cut out behind the last slash, has to find the same module as the null
    // name does.
    EXPECT_EQ(GetModuleHandleA(strrchr(buf, '/') + 1), self);
    EXPECT_EQ(std::filesystem::canonical("/proc/self/exe").string(), std::string(buf, n));
    char small[5];
    // A path that does not fit gives the buffer size, 5, and not the size needed, unlike
    // GetCurrentDirectoryA; the buffer then holds 4 characters and the terminator.
    EXPECT_EQ(GetModuleFileNameA(self, small, sizeof small), 5u);  // cut and terminated
    EXPECT_EQ(strlen(small), 4u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(GetModuleFileNameA(self, nullptr, 0), 0u);
}

TEST_F(FileTest, MoveAcrossFileSystemsCopiesOnlyWhenAllowed) {
    struct stat here, shm;
    // A rename works only within one device, so with the same device on both sides the copying
    // path would not be exercised.
    if (stat(At().c_str(), &here) != 0 || stat("/dev/shm", &shm) != 0 ||
        here.st_dev == shm.st_dev) {
        GTEST_SKIP() << "no second file system at /dev/shm";
    }
    // The process id keeps test processes that run at the same time from sharing a target.
    std::string target = "/dev/shm/vdeck-kernel-move-" + std::to_string(getpid());
    Write(At("a.bin"), "payload");
    // Without MOVEFILE_COPY_ALLOWED a move to another device is refused; the next call shows that
    // the source is still there to be moved.
    EXPECT_FALSE(MoveFileExA("a.bin", target.c_str(), 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SAME_DEVICE));
    EXPECT_TRUE(MoveFileExA("a.bin", target.c_str(), MOVEFILE_COPY_ALLOWED));
    EXPECT_EQ(Read(target), "payload");
    EXPECT_FALSE(Exists(At("a.bin")));
    Write(At("b.bin"), "second");
    // Leave to copy is not leave to overwrite: the target from the first move still stands, and
    // replacing it takes its own flag.
    EXPECT_FALSE(MoveFileExA("b.bin", target.c_str(), MOVEFILE_COPY_ALLOWED));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(MoveFileA("b.bin", target.c_str()));
    EXPECT_TRUE(
        MoveFileExA("b.bin", target.c_str(), MOVEFILE_COPY_ALLOWED | MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(Read(target), "second");
    // The target lies outside the test's folder, so the test removes it itself.
    unlink(target.c_str());
}

namespace {

// File handles of both kinds share one number here. Widening through INT_PTR keeps the sign, so
// HFILE_ERROR, -1, becomes INVALID_HANDLE_VALUE.
HANDLE HandleOf(HFILE file) {
    return reinterpret_cast<HANDLE>(static_cast<INT_PTR>(file));
}

// IGNORE_INSERTS is needed because no arguments are passed for placeholders in a message, and the
// width mask keeps the message's own line breaks out, so the result can be compared as one line.
std::string SystemText(DWORD error) {
    char text[256] = {};
    FormatMessageA(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
        nullptr, error, 0, text, sizeof text, nullptr);
    return text;
}

}  // namespace

// Past 4 GiB a file's size and position take their high part; the 32-bit
// seek refuses what its answer cannot hold and leaves the position alone.
TEST_F(FileTest, SizesAndPositionsOfAFileOver4GiBTakeTheHighPart) {
    // That is 5,368,709,243 bytes: a high part of 1 and a low part of 1,073,741,947.
    const long long size = (5LL << 30) + 123;  // sparse: nothing is written
    Write(At("big.bin"), "");
    std::filesystem::resize_file(At("big.bin"), uintmax_t(size));
    HFILE f = _lopen("big.bin", OF_READ);
    ASSERT_NE(f, HFILE_ERROR);
    const HANDLE h = HandleOf(f);
    DWORD high = 0;
    EXPECT_EQ(GetFileSize(h, &high), DWORD(size & 0xFFFFFFFF));
    EXPECT_EQ(high, 1u);
    // The end lies beyond what a 32-bit signed answer can hold. The next line shows that the
    // failed seek did not move the position.
    EXPECT_EQ(_llseek(f, 0, FILE_END), HFILE_ERROR);
    EXPECT_EQ(_llseek(f, 0, FILE_CURRENT), 0);
    // The high part is both input and output: 1 with a low part of 16 seeks to 4 GiB + 16, and the
    // call writes the high part of the new position back.
    LONG moveHigh = 1;
    EXPECT_EQ(SetFilePointer(h, 16, &moveHigh, FILE_BEGIN), 16u);
    // Cleared so that the pair means a distance of 0; left at 1 it would move the position another
    // 4 GiB.
    moveHigh = 0;
    EXPECT_EQ(SetFilePointer(h, 0, &moveHigh, FILE_CURRENT), 16u);
    EXPECT_EQ(moveHigh, 1);
    // Both halves form one signed 64-bit distance, so a negative low part needs -1 above it. The
    // new position, 5,368,709,227, again has a high part of 1.
    moveHigh = -1;  // -16 from the end
    EXPECT_EQ(SetFilePointer(h, -16, &moveHigh, FILE_END), DWORD((size - 16) & 0xFFFFFFFF));
    EXPECT_EQ(moveHigh, 1);
    // Without a place for the high part the call cannot report this position, so it fails and does
    // not return the low half alone.
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(_lclose(f), 0);
    EXPECT_EQ(GetFileSize(h, &high), INVALID_FILE_SIZE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// The allocated ranges of a file: the parts that may hold data, its holes
// left out, within the queried part and never past the file's end; as many
// as the output holds, ERROR_MORE_DATA when more follow; the position kept.
TEST_F(FileTest, TheAllocatedRangesOfAFileLeaveOutItsHoles) {
    constexpr LONGLONG G = 1LL << 30;
    Write(At("holes.bin"), "");
    // Growing the file first makes it one hole of 2 GiB; the two blocks of 4096 bytes, at 0 and at
    // 1 GiB, are then its only data.
    std::filesystem::resize_file(At("holes.bin"), uintmax_t(2 * G));
    {
        std::fstream f(At("holes.bin"), std::ios::binary | std::ios::in | std::ios::out);
        const std::string block(4096, 'x');
        f.write(block.data(), std::streamsize(block.size()));
        f.seekp(std::streamoff(G));
        f.write(block.data(), std::streamsize(block.size()));
    }
    struct stat st {};
    ASSERT_EQ(stat(At("holes.bin").c_str(), &st), 0);
    // st_blocks counts units of 512 bytes. If they add up to the whole size, the file system
    // filled the holes and there is nothing to leave out.
    if (st.st_blocks * 512 >= 2 * G) GTEST_SKIP() << "the file system keeps no holes";
    HFILE f = _lopen("holes.bin", OF_READ);
    ASSERT_NE(f, HFILE_ERROR);
    const HANDLE h = HandleOf(f);
    // A position other than 0 lets the check near the end notice a query that seeks through the
    // file and does not go back.
    ASSERT_EQ(_llseek(f, 100, FILE_BEGIN), 100);
    // Runs one query with room for the given number of ranges and returns them as pairs of offset
    // and length. The extra element keeps the output pointer usable when room is 0, while the size
    // passed on still says 0.
    const auto query = [h](LONGLONG from, LONGLONG length, size_t room, BOOL* ok) {
        FILE_ALLOCATED_RANGE_BUFFER in{};
        in.FileOffset.QuadPart = from;
        in.Length.QuadPart = length;
        std::vector<FILE_ALLOCATED_RANGE_BUFFER> out(room + 1);
        // Starts at a value other than 0, so that a call which forgets to set the count does not
        // pass for one that found nothing.
        DWORD got = 12345;
        *ok = DeviceIoControl(h, FSCTL_QUERY_ALLOCATED_RANGES, &in, sizeof in, out.data(),
                              DWORD(room * sizeof out[0]), &got, nullptr);
        std::vector<std::pair<LONGLONG, LONGLONG>> ranges;
        for (DWORD i = 0; i < got / sizeof out[0]; ++i)
            ranges.emplace_back(out[i].FileOffset.QuadPart, out[i].Length.QuadPart);
        return ranges;
    };
    using Ranges = std::vector<std::pair<LONGLONG, LONGLONG>>;
    BOOL ok = FALSE;
    EXPECT_EQ(query(0, 4 * G, 4, &ok), (Ranges{{0, 4096}, {G, 4096}}));
    EXPECT_TRUE(ok);
    // The query covers 10 up to G + 10, so the first block loses its first 10 bytes, 4096 - 10 =
    // 4086, and the second gives only 10.
    EXPECT_EQ(query(10, G, 4, &ok), (Ranges{{10, 4086}, {G, 10}}));  // cut to the query
    EXPECT_EQ(query(4096, G - 4096, 4, &ok), Ranges{});              // a hole alone
    EXPECT_TRUE(ok);
    EXPECT_EQ(query(G + 4096, G, 4, &ok), Ranges{});  // a hole to the end
    EXPECT_TRUE(ok);
    // With room for one range of two, the first is still delivered although the call reports
    // failure, so a caller can go on from where it ends.
    EXPECT_EQ(query(0, 4 * G, 1, &ok), (Ranges{{0, 4096}}));
    EXPECT_FALSE(ok);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
    // No room for even one range is a different error from having more to deliver.
    EXPECT_EQ(query(0, G, 0, &ok), Ranges{});
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(query(-1, G, 4, &ok), Ranges{});
    EXPECT_FALSE(ok);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(_llseek(f, 0, FILE_CURRENT), 100);
    FILE_ALLOCATED_RANGE_BUFFER in{}, out{};
    DWORD got = 0;
    // A control code other than the range query is refused as an unknown function, even though the
    // handle is good.
    EXPECT_FALSE(DeviceIoControl(h, 0x00090000, &in, sizeof in, &out, sizeof out, &got, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FUNCTION));
    EXPECT_EQ(_lclose(f), 0);
    EXPECT_FALSE(DeviceIoControl(h, FSCTL_QUERY_ALLOCATED_RANGES, &in, sizeof in, &out, sizeof out,
                                 &got, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// A new file made with a template has the template's mode (whatever the
// umask), owner and group (as far as the caller may give them) from the
// start; an existing file keeps its own. Its HANDLE is its HFILE.
TEST_F(FileTest, ANewFileTakesTheModeOwnerAndGroupOfItsTemplate) {
    // Under this umask a file asked for with 0666 would come out as 0644, so the 0666 round passes
    // only if the template's mode is applied in spite of it. The 0600 round checks the other
    // direction, a mode narrower than usual.
    const mode_t oldMask = umask(022);
    for (mode_t mode : {mode_t(0600), mode_t(0666)}) {
        SCOPED_TRACE(mode);
        Write(At("template.bin"), "x");
        chmod(At("template.bin").c_str(), mode);
        const bool root = geteuid() == 0;
        if (root) {
            // Owner and group have different numbers, so a mix-up of the two would show. Only root
            // can set this up, hence the condition.
            ASSERT_EQ(chown(At("template.bin").c_str(), 4141, 4242), 0);
        }
        HFILE t = _lopen("template.bin", OF_READ);
        ASSERT_NE(t, HFILE_ERROR);
        // The second round finds new.bin from the first, and a template counts only for a file
        // that is newly made.
        unlink(At("new.bin").c_str());
        HANDLE made = CreateFileA("new.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, HandleOf(t));
        ASSERT_NE(made, INVALID_HANDLE_VALUE);
        // CREATE_ALWAYS succeeds either way and tells through the last error whether the file was
        // there: 0 for a new one, ERROR_ALREADY_EXISTS further down for an old one.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
        EXPECT_EQ(_lwrite(HFILE(reinterpret_cast<INT_PTR>(made)), "ab", 2), 2u);
        EXPECT_TRUE(CloseHandle(made));
        EXPECT_FALSE(CloseHandle(made));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        struct stat st;
        ASSERT_EQ(stat(At("new.bin").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, mode);
        if (root) {
            EXPECT_EQ(st.st_uid, 4141u);  // root may give the file away
            EXPECT_EQ(st.st_gid, 4242u);
        }
        EXPECT_EQ(Read(At("new.bin")), "ab");

        // 0604 is neither template mode nor what the umask would give, so finding it afterwards
        // means that the existing file kept its own mode while its contents were cut to nothing.
        chmod(At("new.bin").c_str(), 0604);
        made = CreateFileA("new.bin", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, HandleOf(t));
        ASSERT_NE(made, INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
        CloseHandle(made);
        ASSERT_EQ(stat(At("new.bin").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0604u);
        EXPECT_EQ(st.st_size, 0);
        _lclose(t);
    }
    umask(oldMask);
    // The last round left new.bin behind, which is what CREATE_NEW trips over.
    EXPECT_EQ(CreateFileA("new.bin", GENERIC_READ, 0, nullptr, CREATE_NEW, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(CreateFileA("none.bin", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FileTest, TheFinalPathOfAFileOpenedThroughLinksIsTheFileItself) {
    Write(At("real/target.bin"), "x");
    std::filesystem::create_directories(At("links"));
    // A relative link target counts from the folder the link is in, so this one leads from links
    // to real.
    std::filesystem::create_symlink("../real/target.bin", At("links/file.bin"));
    std::filesystem::create_directory_symlink("links", At("folder"));
    // The name passes through two links, folder to links and file.bin to target.bin, and both
    // parts are matched without regard to case.
    HFILE f = _lopen("folder\\FILE.BIN", OF_READ);
    ASSERT_NE(f, HFILE_ERROR);
    char path[MAX_PATH] = {};
    // The expected path is resolved as well, since the test's own folder may itself be reached
    // through a link.
    const std::string real = std::filesystem::canonical(At("real/target.bin")).string();
    EXPECT_EQ(GetFinalPathNameByHandleA(HandleOf(f), path, sizeof path, 0), real.size());
    EXPECT_EQ(std::string(path), real);
    char small[4];
    // A buffer that is too small gives the size needed with the terminator, one more than the
    // length returned on success; a closed handle gives 0.
    EXPECT_EQ(GetFinalPathNameByHandleA(HandleOf(f), small, sizeof small, 0), real.size() + 1);
    _lclose(f);
    EXPECT_EQ(GetFinalPathNameByHandleA(HandleOf(f), path, sizeof path, 0), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// A write with no room left and a write to a read-only file system say so,
// as a full and a write-protected disk do.
TEST_F(FileTest, AFullDiskAndAReadOnlyDiskSayWhy) {
    // /dev/full is a Linux device that opens normally and fails every write for lack of space, so
    // the error appears at the write and not at the open.
    HFILE full = _lopen("/dev/full", OF_WRITE);
    ASSERT_NE(full, HFILE_ERROR);
    EXPECT_EQ(_lwrite(full, "x", 1), static_cast<UINT>(HFILE_ERROR));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    _lclose(full);
    EXPECT_EQ(SystemText(ERROR_DISK_FULL), "There is not enough space on the disk.");
    EXPECT_EQ(SystemText(ERROR_WRITE_PROTECT), "The media is write protected.");

    Write(At("disk/old.bin"), "old");
    const std::string disk = At("disk");
    // The callback returns its three outcomes as text. No value at all means that the read-only
    // folder could not be set up, which skips the rest of the test.
    const std::optional<std::string> errors = InReadOnlyFolder(disk, [&] {
        std::string out;
        HFILE made = _lcreat((disk + "/new.bin").c_str(), 0);
        out += std::to_string(made == HFILE_ERROR ? GetLastError() : 0) + " ";
        HFILE old = _lopen((disk + "/old.bin").c_str(), OF_WRITE);
        out += std::to_string(old == HFILE_ERROR ? GetLastError() : 0) + " ";
        out += std::to_string(DeleteFileA((disk + "/old.bin").c_str()) ? 0 : GetLastError());
        return out;
    });
    if (!errors) GTEST_SKIP() << "no read-only file system can be made here";
    // 19 is ERROR_WRITE_PROTECT, given alike for creating a file, opening one for writing and
    // deleting one.
    EXPECT_EQ(*errors, "19 19 19");
    EXPECT_EQ(Read(At("disk/old.bin")), "old");
}
