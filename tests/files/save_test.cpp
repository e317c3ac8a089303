// Saving: a save never destroys the previous file, a failed save keeps the
// design modified, and a file written over a longer one keeps no old bytes.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>

#include "file_size_limit.h"
#include "files_fixture.h"
#include "model_compare.h"

namespace {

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
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    chmod(locked.c_str(), 0644);
}

// A save writes one scratch file beside its target, the target's name with
// "~": one left by a save that was cut short is made anew and goes with the
// next save, whether it succeeds or not.
TEST_F(SaveTest, OneScratchFilePerTargetIsMadeAnewByEachSave) {
    const std::string path = Path("design.VQR");
    WriteBytes(path + "~", std::vector<uint8_t>(100000, 0xEE));
    ASSERT_TRUE(DesignFileWrite(path.c_str()));
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"design.VQR"}));
    const std::vector<uint8_t> saved = ReadBytes(path);
    WriteBytes(path + "~", {1, 2, 3});
    {
        FileSizeLimit limit(2000);
        EXPECT_FALSE(DesignFileWrite(path.c_str()));
    }
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"design.VQR"}));
    EXPECT_EQ(ReadBytes(path), saved);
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

// A save killed at any moment leaves the target whole and at most the one
// scratch file: a child process saves a large design again and again and is
// killed at moments spread over its saves.
TEST_F(SaveTest, ASaveKilledAtAnyMomentLeavesTheTargetWhole) {
    AddLargeDesign(Floor(0), 49);
    const std::string path = Path("large.VQR");
    // The modified flag is stored too: from the second save on every save
    // writes the same bytes.
    ASSERT_TRUE(DesignFileWrite(path.c_str()));
    ASSERT_TRUE(DesignFileWrite(path.c_str()));
    const std::vector<uint8_t> whole = ReadBytes(path);
    std::mt19937 random(22);
    for (int round = 0; round < 40; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) DesignFileWrite(path.c_str());
        }
        usleep(useconds_t(std::uniform_int_distribution<int>(0, 20000)(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(ReadBytes(path) == whole);
        const std::vector<std::string> files = FolderFiles();
        ASSERT_LE(files.size(), 2u);
        for (const std::string& name : files)
            EXPECT_TRUE(name == "large.VQR" || name == "large.VQR~") << name;
    }
    ASSERT_TRUE(DesignFileWrite(path.c_str()));
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"large.VQR"}));
}

TEST_F(SaveTest, WithoutADesignNothingIsWritten) {
    gCurrentDocument = nullptr;
    EXPECT_FALSE(DesignFileWrite(Path("none.VQR").c_str()));
    gCurrentDocument = doc;
    EXPECT_FALSE(std::filesystem::exists(Path("none.VQR")));
}

}  // namespace
