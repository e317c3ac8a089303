// Saving: a save never destroys the previous file, a failed save keeps the
// design modified, and a file written over a longer one keeps no old bytes.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <fstream>
#include <random>

#include "file_size_limit.h"
#include "files_fixture.h"
#include "model_compare.h"
#include "operation_kill.h"

namespace {

// The files of the folder other than these.
std::vector<std::string> Without(std::vector<std::string> names,
                                 std::initializer_list<const char*> kept) {
    for (const char* k : kept) names.erase(std::remove(names.begin(), names.end(), k), names.end());
    return names;
}

// What the user keeps in the file named like the target with "~".
const std::vector<uint8_t> kUsersFile = {'k', 'e', 'e', 'p'};

class SaveTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        Make(OBJ_RECTANGLE, {{0, 0}, {40, 40}}, Floor(0));
        Set(doc->settings, DS_MODIFIED, 1);
    }
    // The files of the folder other than the program folder's own.
    std::vector<std::string> FolderFiles() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(session.Folder())) {
            if (e.is_regular_file()) names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // The user's file named with "~" beside the target, and the design saved
    // twice to the target: the modified flag is stored too, so from the
    // second save on every save writes the same bytes, those of `whole`.
    void SaveTwiceBesideTheUsersFile(const std::string& path, std::vector<uint8_t>* whole) {
        WriteBytes(path + "~", kUsersFile);
        ASSERT_TRUE(DesignFileWrite(path.c_str()));
        ASSERT_TRUE(DesignFileWrite(path.c_str()));
        *whole = ReadBytes(path);
    }
    // A child process that saves the design to the path again and again
    // until it is killed; -1 when none started.
    static pid_t SaveAgainAndAgain(const std::string& path) {
        const pid_t child = fork();
        if (child == 0) {
            for (;;) DesignFileWrite(path.c_str());
        }
        return child;
    }
    static void KillAndReap(pid_t child) {
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
    }
    // The files of the folder besides large.VQR and the user's large.VQR~.
    std::vector<std::string> Strays() const {
        return Without(FolderFiles(), {"large.VQR", "large.VQR~"});
    }
};

TEST_F(SaveTest, ASuccessfulSaveReplacesTheFileAndClearsModified) {
    const std::string path = Path("design.VQR");
    WriteBytes(path, std::vector<uint8_t>(5000, 0xEE));  // an older, longer file
    ASSERT_TRUE(DesignFileWrite(path.c_str()));
    EXPECT_EQ(Get(doc->settings, DS_MODIFIED), 0u);
    std::vector<uint8_t> bytes = ReadBytes(path);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(BE16At(bytes, bytes.size() - 2), 400);  // nothing of the old file after the end
    EXPECT_LT(bytes.size(), 5000u);
    // No scratch file stays behind.
    for (const std::string& name : FolderFiles()) {
        EXPECT_TRUE(name == "design.VQR" || name.find('~') == std::string::npos) << name;
    }
}

TEST_F(SaveTest, AFullDiskKeepsThePreviousFile) {
    const std::string path = Path("design.VQR");
    const std::vector<uint8_t> previous(3000, 0x5A);
    WriteBytes(path, previous);
    {
        FileSizeLimit limit(2000);  // the design needs more than this
        EXPECT_FALSE(DesignFileWrite(path.c_str()));
    }
    EXPECT_EQ(ReadBytes(path), previous);
    EXPECT_EQ(Get(doc->settings, DS_MODIFIED), 1u);
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"design.VQR"}));
}

TEST_F(SaveTest, AFileThatCannotBeReplacedStaysAsItWas) {
    const std::string path = Path("locked.VQR");
    const std::vector<uint8_t> previous = {1, 2, 3, 4};
    WriteBytes(path, previous);
    chmod(path.c_str(), 0444);
    EXPECT_FALSE(DesignFileWrite(path.c_str()));
    EXPECT_EQ(ReadBytes(path), previous);
    EXPECT_EQ(Get(doc->settings, DS_MODIFIED), 1u);
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"locked.VQR"}));
    chmod(path.c_str(), 0644);
}

TEST_F(SaveTest, AFolderThatDoesNotExistFails) {
    EXPECT_FALSE(DesignFileWrite(Path("no such folder/design.VQR").c_str()));
    EXPECT_EQ(Get(doc->settings, DS_MODIFIED), 1u);
}

TEST_F(SaveTest, AFailedSaveLeavesTheSystemsReason) {
    EXPECT_FALSE(DesignFileWrite(Path("no such folder/design.VQR").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    const std::string locked = Path("locked.VQR");
    WriteBytes(locked, {1, 2, 3, 4});
    chmod(locked.c_str(), 0444);
    EXPECT_FALSE(DesignFileWrite(locked.c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PLAT_READ_ONLY));
    chmod(locked.c_str(), 0644);
}

// The write calls of the process so far, as the kernel counts them.
uint64_t WriteCalls() {
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value) {
        if (key == "syscw:") return value;
    }
    return 0;
}

// Lines of 100 vertices each, about 11 KB apiece in a file.
void AddLargeDesign(LayerRecord* floor, int lines) {
    const float zero[4] = {0, 0, 0, 0};
    for (int i = 0; i < lines; ++i) {
        ObjectRecord* o = NewObject(OBJ_LINE, 0, 1, RGB16_UNSET, RGB16_BLACK, 1.0f, 6, 0, zero,
                                    nullptr, nullptr, nullptr, floor, nullptr);
        for (int k = 0; k < 100; ++k) {
            AppendVertex(NewVertex(1, 1, 0, 0, 0, 0, float(k), 0, float(i), 0, 0, 0, 0, 0, 0, o),
                         o);
        }
        o->rowCount = 1;
        AddObjectToLayer(o, floor);
    }
}

TEST_F(SaveTest, ALargeDesignIsWrittenInBlocks) {
    if (!std::filesystem::exists("/proc/self/io")) GTEST_SKIP() << "no write counts here";
    AddLargeDesign(Floor(0), 49);
    const std::string path = Path("large.VQR");
    const uint64_t before = WriteCalls();
    ASSERT_TRUE(DesignFileWrite(path.c_str()));
    const uint64_t calls = WriteCalls() - before;
    const uintmax_t size = std::filesystem::file_size(path);
    EXPECT_GT(size, 550000u);
    EXPECT_LE(calls, 300u) << size << " bytes";
    // The bytes are those of the design, value by value: it reads back whole.
    DocumentRecord* mine = doc;
    doc = NewDocument();
    ASSERT_TRUE(DesignFileRead(path.c_str()));
    EXPECT_EQ(CountObjects(Floor(0)), 50u);
    gCurrentDocument = mine;
    FreeDocumentRecord(mine);
    gCurrentDocument = doc;
}

// A save killed at any moment leaves the target whole, the user's file named
// with "~" untouched, and at most its own scratch file, which the next save
// removes: a child process saves a large design again and again and is
// killed at moments spread over its saves.
TEST_F(SaveTest, ASaveKilledAtAnyMomentLeavesTheTargetWhole) {
    AddLargeDesign(Floor(0), 49);
    const std::string path = Path("large.VQR");
    std::vector<uint8_t> whole;
    ASSERT_NO_FATAL_FAILURE(SaveTwiceBesideTheUsersFile(path, &whole));
    std::mt19937 random(22);
    for (int round = 0; round < 40; ++round) {
        const pid_t child = SaveAgainAndAgain(path);
        ASSERT_GE(child, 0);
        usleep(useconds_t(std::uniform_int_distribution<int>(0, 20000)(random)));
        KillAndReap(child);
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(ReadBytes(path) == whole);
        ASSERT_EQ(ReadBytes(path + "~"), kUsersFile);
        ASSERT_LE(Strays().size(), 1u);
    }
    ASSERT_TRUE(DesignFileWrite(path.c_str()));
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"large.VQR", "large.VQR~"}));
}

// A save killed in the middle of its write: the old file is whole, the
// user's file named with "~" untouched, and the one file left is the
// scratch file, which the next save removes. The child is killed once its
// scratch file holds some of the design but not all of it; a kill comes
// some time after that is seen, when the save may have ended or begun
// another scratch file, so every sound outcome is taken and the child is
// tried again until three kills met the moment.
TEST_F(SaveTest, ASaveKilledMidWriteLeavesOnlyItsScratchFileForTheNextSaveToRemove) {
    AddLargeDesign(Floor(0), 400);
    const std::string path = Path("large.VQR");
    std::vector<uint8_t> whole;
    ASSERT_NO_FATAL_FAILURE(SaveTwiceBesideTheUsersFile(path, &whole));
    int cut = 0;
    for (int round = 0; round < 500 && cut < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t child = SaveAgainAndAgain(path);
        ASSERT_GE(child, 0);
        // The scratch file as soon as it holds something.
        std::string scratch;
        for (int polls = 0; scratch.empty() && polls < 200000; ++polls) {
            for (const std::string& name : Strays()) {
                std::error_code ec;
                const uintmax_t size = std::filesystem::file_size(Path(name), ec);
                if (!ec && size > 0 && size < whole.size()) scratch = name;
            }
        }
        KillAndReap(child);
        ASSERT_EQ(ReadBytes(path), whole);
        ASSERT_EQ(ReadBytes(path + "~"), kUsersFile);
        const std::vector<std::string> left = Strays();
        ASSERT_LE(left.size(), 1u);
        if (left.empty() || left[0] != scratch) continue;  // the save ended first
        const uintmax_t size = std::filesystem::file_size(Path(scratch));
        if (size == 0 || size >= whole.size()) continue;
        ++cut;
        // Hidden from the file chooser, which lists no dot files.
        EXPECT_EQ(scratch[0], '.') << scratch;
        ASSERT_TRUE(DesignFileWrite(path.c_str()));
        EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"large.VQR", "large.VQR~"}));
        EXPECT_EQ(ReadBytes(path), whole);
    }
    EXPECT_EQ(cut, 3) << "too few kills came in the middle of a write";
}

// Two programs save one file at once, again and again: every save succeeds,
// the file is always one of the two designs whole, and no scratch file is
// left. Each child saves a design of its own (one line more or less).
TEST_F(SaveTest, TwoSavesOfOneFileAtOnceEachEndWhole) {
    AddLargeDesign(Floor(0), 20);
    const std::string path = Path("shared.VQR");
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
        children[i] = fork();
        ASSERT_GE(children[i], 0);
        if (children[i] == 0) {
            close(go[1]);
            if (i == 1) AddLargeDesign(Floor(0), 1);
            const std::string own = Path("own" + std::to_string(i) + ".VQR");
            bool ok = DesignFileWrite(own.c_str()) && DesignFileWrite(own.c_str());
            char c;
            ok = read(go[0], &c, 1) == 0 && ok;  // both start when the pipe closes
            for (int n = 0; n < 40; ++n) ok = DesignFileWrite(path.c_str()) && ok;
            _exit(ok ? 0 : 1);
        }
    }
    close(go[0]);
    close(go[1]);
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const std::vector<uint8_t> saved = ReadBytes(path);
    EXPECT_TRUE(saved == ReadBytes(Path("own0.VQR")) || saved == ReadBytes(Path("own1.VQR")));
    EXPECT_NE(ReadBytes(Path("own0.VQR")), ReadBytes(Path("own1.VQR")));
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"own0.VQR", "own1.VQR", "shared.VQR"}));
}

// Saves of a file with two names, rewritten in place (the names House.VQR
// and Hard.VQR): the old design of House.VQR before the current one grew.
class SaveInPlaceTest : public SaveTest {
protected:
    // The lines of the old design and those the current one adds.
    virtual int OldLines() const { return 100; }
    virtual int AddedLines() const { return 200; }
    void SetUp() override {
        SaveTest::SetUp();
        AddLargeDesign(Floor(0), OldLines());
        ASSERT_TRUE(DesignFileWrite(path.c_str()));
        old = ReadBytes(path);
        std::filesystem::create_hard_link(path, hard);
        AddLargeDesign(Floor(0), AddedLines());
        whole = Saved("new.VQR");
        std::filesystem::remove(Path("new.VQR"));
    }
    // The scratch files beside the file, by name.
    std::vector<std::string> ScratchFiles() const {
        return Without(FolderFiles(), {"House.VQR", "Hard.VQR"});
    }
    // The scratch files that hold the file's old content as far as anyone
    // can tell: the kept copy that the open finds, and those marked so by
    // their mode (no write bit for their owner).
    std::vector<std::string> KeptCopies() const {
        const std::string found = KeptDesignOf(path.c_str());
        std::vector<std::string> kept;
        for (const std::string& name : ScratchFiles()) {
            struct stat st;
            if (Path(name) == found ||
                (stat(Path(name).c_str(), &st) == 0 && !(st.st_mode & S_IWUSR)))
                kept.push_back(Path(name));
        }
        return kept;
    }
    uintmax_t Size() const {
        std::error_code ec;
        const uintmax_t size = std::filesystem::file_size(path, ec);
        return ec ? 0 : size;
    }
    // The size of the largest scratch file that holds some of the old
    // design but not all of it: one being filled.
    uintmax_t PartCopied() const {
        uintmax_t part = 0;
        for (const std::string& name : ScratchFiles()) {
            struct stat st;
            if (stat(Path(name).c_str(), &st) == 0 && st.st_size > 0 &&
                uintmax_t(st.st_size) < old.size())
                part = std::max(part, uintmax_t(st.st_size));
        }
        return part;
    }
    // A child that saves the design once, killed as soon as `when` holds;
    // false when the save ended first.
    bool SaveKilledWhen(const std::function<bool()>& when) {
        const pid_t child = fork();
        if (child == 0) _exit(DesignFileWrite(path.c_str()) ? 0 : 1);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            if (when()) {
                KillAndReap(child);
                return true;
            }
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child) return false;
            if (std::chrono::steady_clock::now() > deadline) {
                KillAndReap(child);
                ADD_FAILURE() << "the save neither ended nor came to the moment";
                return false;
            }
        }
    }
    // What a save killed at any moment may leave: both names name one file,
    // at most one kept copy lies beside it and holds the old design whole,
    // and without one the file is whole, the old design or the new one.
    // The open finds that copy.
    void ExpectTheOldDesignWhole() const {
        EXPECT_TRUE(std::filesystem::equivalent(path, hard));
        const std::vector<std::string> kept = KeptCopies();
        ASSERT_LE(kept.size(), 1u);
        EXPECT_EQ(KeptDesignOf(path.c_str()), kept.empty() ? "" : kept[0]);
        if (kept.empty()) {
            const std::vector<uint8_t> now = ReadBytes(path);
            EXPECT_TRUE(now == old || now == whole) << now.size() << " bytes";
        } else {
            EXPECT_TRUE(ReadBytes(kept[0]) == old) << kept[0];
        }
    }
    // Whether the file is cut: neither design whole.
    bool Cut() const {
        const std::vector<uint8_t> now = ReadBytes(path);
        return now != old && now != whole;
    }
    // The file as it was before the saves: the old design, in place, and
    // nothing beside it.
    void PutTheOldDesignBack() {
        for (const std::string& name : ScratchFiles()) std::filesystem::remove(Path(name));
        WriteBytes(path, old);
    }

    const std::string path = Path("House.VQR");
    const std::string hard = Path("Hard.VQR");
    std::vector<uint8_t> old, whole;
};

// A save killed while it copies the old design leaves the file whole and no
// kept copy (the copy is marked only once it is whole); killed while it
// rewrites the file, it leaves the file cut and the old design whole in the
// kept copy. A kill comes some time after the moment is seen, so every
// sound outcome is taken, and the save is tried again until a kill meets
// the moment. A save after it that fails (the new design does not fit) puts
// back what the file held and keeps the copy; one that succeeds leaves the
// new design under both names and the copy too, unless the user was told of
// it: then no scratch file stays.
TEST_F(SaveInPlaceTest, ASaveKilledAtEitherStepLeavesTheOldDesignWhole) {
    bool copying = false;
    for (int round = 0; round < 200 && !copying; ++round) {
        SCOPED_TRACE("copying, round " + std::to_string(round));
        const bool killed = SaveKilledWhen([&] { return PartCopied() > 0; });
        ASSERT_NO_FATAL_FAILURE(ExpectTheOldDesignWhole());
        copying = killed && ReadBytes(path) == old && PartCopied() > 0;
        if (copying) {
            EXPECT_EQ(KeptCopies(), std::vector<std::string>{});
        }
        PutTheOldDesignBack();
    }
    EXPECT_TRUE(copying) << "no kill came while the old design was copied";

    bool rewriting = false;
    for (int round = 0; round < 200 && !rewriting; ++round) {
        SCOPED_TRACE("rewriting, round " + std::to_string(round));
        const bool killed = SaveKilledWhen([&] { return Size() < old.size(); });
        ASSERT_NO_FATAL_FAILURE(ExpectTheOldDesignWhole());
        rewriting = killed && Cut();
        if (!rewriting) PutTheOldDesignBack();
    }
    ASSERT_TRUE(rewriting) << "no kill came while the file was rewritten";
    ASSERT_EQ(KeptCopies().size(), 1u);
    const std::string kept = KeptCopies()[0];
    const std::vector<uint8_t> cut = ReadBytes(path);
    {
        FileSizeLimit limit(old.size());  // the cut file fits, the new design does not
        EXPECT_FALSE(DesignFileWrite(path.c_str()));
    }
    EXPECT_EQ(ReadBytes(path), cut);
    EXPECT_EQ(KeptCopies(), std::vector<std::string>{kept});
    ASSERT_TRUE(DesignFileWrite(path.c_str()));
    EXPECT_TRUE(ReadBytes(path) == whole);
    EXPECT_EQ(ScratchFiles().size(), 1u);
    EXPECT_TRUE(ReadBytes(kept) == old);
    ASSERT_TRUE(DesignFileWrite(path.c_str(), true));
    EXPECT_TRUE(ReadBytes(path) == whole);
    EXPECT_TRUE(std::filesystem::equivalent(path, hard));
    EXPECT_EQ(ScratchFiles(), std::vector<std::string>{});
}

// The same saves of small designs, each killed as it enters one of its file
// operations in turn, from the first to the last: each kill leaves the old
// design whole, in the file or in the one kept copy. After each kill that
// left the file cut, a second save is killed at each of its operations in
// turn: the kept copy stays the one, holding the old design, never the cut
// one the file held; the second save copies nothing over it. The saves keep
// the copy when they end (the user was not told of it); one told removes it.
class SavesKilledAtEachOperation : public SaveInPlaceTest {
protected:
    int OldLines() const override { return 4; }
    int AddedLines() const override { return 10; }  // written in three blocks
    testsupport::Cut SaveKilledAt(int operation) {
        return testsupport::RunKilledAtOperation(operation,
                                                 [this] { DesignFileWrite(path.c_str()); });
    }
};

TEST_F(SavesKilledAtEachOperation, TwiceInARowLeaveTheOldDesignWholeInOneKeptCopy) {
    int cutStates = 0;
    for (int first = 1;; ++first) {
        SCOPED_TRACE("the first save killed at operation " + std::to_string(first));
        PutTheOldDesignBack();
        const testsupport::Cut cut = SaveKilledAt(first);
        if (cut == testsupport::Cut::Untraced) GTEST_SKIP() << "no process may be traced here";
        ASSERT_NO_FATAL_FAILURE(ExpectTheOldDesignWhole());
        if (cut == testsupport::Cut::Ended) {
            EXPECT_TRUE(ReadBytes(path) == whole);
            EXPECT_EQ(ScratchFiles(), std::vector<std::string>{});
            break;
        }
        if (!Cut()) continue;
        ++cutStates;
        const std::vector<uint8_t> cutBytes = ReadBytes(path);
        for (int second = 1;; ++second) {
            SCOPED_TRACE("the second at operation " + std::to_string(second));
            PutTheOldDesignBack();
            ASSERT_EQ(SaveKilledAt(first), testsupport::Cut::Killed);
            ASSERT_TRUE(ReadBytes(path) == cutBytes);
            const testsupport::Cut again = SaveKilledAt(second);
            ASSERT_NO_FATAL_FAILURE(ExpectTheOldDesignWhole());
            ASSERT_EQ(KeptCopies().size(), 1u);
            if (again == testsupport::Cut::Ended) {
                EXPECT_TRUE(ReadBytes(path) == whole);
                EXPECT_EQ(ScratchFiles().size(), 1u);
                break;
            }
        }
    }
    EXPECT_GT(cutStates, 2) << "no kill left the file cut";
    ASSERT_TRUE(DesignFileWrite(path.c_str(), true));
    EXPECT_TRUE(ReadBytes(path) == whole);
    EXPECT_EQ(ScratchFiles(), std::vector<std::string>{});
}

// A save in place that cannot write the new design puts the old one back:
// both names hold it, and no scratch file is left.
TEST_F(SaveInPlaceTest, AFailedSaveKeepsTheOldDesignUnderBothNames) {
    {
        FileSizeLimit limit(old.size() + 1000);  // the new design needs more
        EXPECT_FALSE(DesignFileWrite(path.c_str()));
    }
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DISK_FULL));
    EXPECT_TRUE(ReadBytes(path) == old);
    EXPECT_TRUE(std::filesystem::equivalent(path, hard));
    EXPECT_EQ(ScratchFiles(), std::vector<std::string>{});
}

// Two programs save one file with two names at once, again and again: every
// save succeeds, both names always name one of the two designs whole, and
// no scratch file is left. Each child saves a design of its own.
TEST_F(SaveInPlaceTest, TwoSavesAtOnceEachEndWhole) {
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
        children[i] = fork();
        ASSERT_GE(children[i], 0);
        if (children[i] == 0) {
            if (i == 1) AddLargeDesign(Floor(0), 1);
            bool ok = true;
            for (int n = 0; n < 10; ++n) ok = DesignFileWrite(path.c_str()) && ok;
            _exit(ok ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const std::vector<uint8_t> saved = ReadBytes(path);
    AddLargeDesign(Floor(0), 1);
    EXPECT_TRUE(saved == whole || saved == Saved("other.VQR"));
    std::filesystem::remove(Path("other.VQR"));
    EXPECT_TRUE(std::filesystem::equivalent(path, hard));
    EXPECT_EQ(ScratchFiles(), std::vector<std::string>{});
}

TEST_F(SaveTest, WithoutADesignNothingIsWritten) {
    gCurrentDocument = nullptr;
    EXPECT_FALSE(DesignFileWrite(Path("none.VQR").c_str()));
    gCurrentDocument = doc;
    EXPECT_FALSE(std::filesystem::exists(Path("none.VQR")));
}

}  // namespace
