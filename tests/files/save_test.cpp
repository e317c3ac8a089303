// Saving: a save never destroys the previous file, a failed save keeps the
// design modified, and a file written over a longer one keeps no old bytes.
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "files_fixture.h"
#include "model_compare.h"

namespace {

class SaveTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        Make(OBJ_RECTANGLE, {{0, 0}, {40, 40}}, Floor(0));
        SetSettingU32(doc->settings, DS_MODIFIED, 1);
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

// Writes past this many bytes fail as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST_F(SaveTest, ASuccessfulSaveReplacesTheFileAndClearsModified) {
    const std::string path = Path("design.VQR");
    WriteBytes(path, std::vector<uint8_t>(5000, 0xEE));  // an older, longer file
    ASSERT_TRUE(DesignFileWrite(path.c_str()));
    EXPECT_EQ(GetSettingU32(doc->settings, DS_MODIFIED), 0u);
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
    EXPECT_EQ(GetSettingU32(doc->settings, DS_MODIFIED), 1u);
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"design.VQR"}));
}

TEST_F(SaveTest, AFileThatCannotBeReplacedStaysAsItWas) {
    const std::string path = Path("locked.VQR");
    const std::vector<uint8_t> previous = {1, 2, 3, 4};
    WriteBytes(path, previous);
    chmod(path.c_str(), 0444);
    EXPECT_FALSE(DesignFileWrite(path.c_str()));
    EXPECT_EQ(ReadBytes(path), previous);
    EXPECT_EQ(GetSettingU32(doc->settings, DS_MODIFIED), 1u);
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"locked.VQR"}));
    chmod(path.c_str(), 0644);
}

TEST_F(SaveTest, AFolderThatDoesNotExistFails) {
    EXPECT_FALSE(DesignFileWrite(Path("no such folder/design.VQR").c_str()));
    EXPECT_EQ(GetSettingU32(doc->settings, DS_MODIFIED), 1u);
}

TEST_F(SaveTest, WithoutADesignNothingIsWritten) {
    gCurrentDocument = nullptr;
    EXPECT_FALSE(DesignFileWrite(Path("none.VQR").c_str()));
    gCurrentDocument = doc;
    EXPECT_FALSE(std::filesystem::exists(Path("none.VQR")));
}

}  // namespace
