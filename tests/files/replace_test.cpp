// What every writer that replaces a file keeps, for the design save, the
// object file and the DXF export alike: a path through a link writes the
// file it names and the link stays a link; the file keeps its mode, owner
// and group; a write that runs out of room keeps the old file and says why; a
// read-only disk is reported as write-protected.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "file_size_limit.h"
#include "files/stream_write.h"
#include "files_fixture.h"
#include "read_only_folder.h"
#include "resources/resources.h"

namespace {

namespace fs = std::filesystem;

using Boxes = std::vector<harness::ModalEvent>;

struct Writer {
    const char* name;
    const char* extension;
    // Writes the current design's file to path: "" when it was written, else
    // the system's text of why not.
    std::string (*write)(const std::string& path, const Boxes& boxes);
};

std::string Reason(bool written) {
    if (written) return "";
    const DWORD error = GetLastError();
    char text[256] = {};
    FormatMessageA(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
        nullptr, error, 0, text, sizeof text, nullptr);
    return text;
}

std::string SaveDesign(const std::string& path, const Boxes&) {
    return Reason(DesignFileWrite(path.c_str()));
}

std::string ExportObjects(const std::string& path, const Boxes&) {
    return Reason(WriteObjectFile(path.c_str()));
}

// The export tells of a failure in its message box, which names the file and
// then gives the reason.
std::string ExportDxf(const std::string& path, const Boxes& boxes) {
    const size_t before = boxes.size();
    ExportDXF(2, path.c_str());
    if (boxes.size() == before) return "";
    const std::string start = "The DXF file could not be written to \"" + path + "\".\n\n";
    const std::string& text = boxes.back().text;
    return text.rfind(start, 0) == 0 ? text.substr(start.size()) : "(message) " + text;
}

void PrintTo(const Writer& writer, std::ostream* out) {
    *out << writer.name;
}

const Writer kWriters[] = {
    {"DesignSave", "VQR", SaveDesign},
    {"ObjectFile", "VOB", ExportObjects},
    {"DxfExport", "DXF", ExportDxf},
};

class Replacing : public FilesTest, public ::testing::WithParamInterface<Writer> {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        RegisterDxfTexts();
        // Twenty selected lines, so that every writer has something to write.
        for (int i = 0; i < 20; ++i) Make(OBJ_LINE, {{float(i), 0}, {float(i), 40}}, Floor(0));
        SelectOnLayers(doc->firstLayer, SELECT_ON, false);
    }
    std::string Name(const std::string& base) const { return base + "." + GetParam().extension; }
    std::string Write(const std::string& path) { return GetParam().write(path, boxes); }
    // What the writer writes for the design to a plain new file.
    std::vector<uint8_t> Written() {
        const std::string path = Path(Name("reference"));
        EXPECT_EQ(Write(path), "");
        std::vector<uint8_t> bytes = ReadBytes(path);
        fs::remove(path);
        return bytes;
    }
    // The files of a folder (links too), without its folders.
    static std::vector<std::string> Names(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            if (!e.is_directory() || e.is_symlink()) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The link keeps naming the file, which holds what was written; the scratch
// file was made beside the file, not beside the link, and is gone.
TEST_P(Replacing, APathThroughALinkWritesTheFileItNamesAndKeepsTheLink) {
    fs::create_directories(Path("real"));
    fs::create_directories(Path("links"));
    const std::string target = Path("real/" + Name("target"));
    WriteBytes(target, std::vector<uint8_t>(9000, 0xEE));
    const std::string link = Path("links/" + Name("link"));
    fs::create_symlink("../real/" + Name("target"), link);
    const std::vector<uint8_t> expected = Written();
    ASSERT_EQ(Write(link), "");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "../real/" + Name("target"));
    EXPECT_EQ(ReadBytes(target), expected);
    EXPECT_EQ(Names(Path("real")), std::vector<std::string>{Name("target")});
    EXPECT_EQ(Names(Path("links")), std::vector<std::string>{Name("link")});
}

// The new file has the old one's mode whatever the umask, and its owner and
// group (as far as the user may give them: root gives both).
TEST_P(Replacing, TheFileKeepsItsModeOwnerAndGroup) {
    const mode_t oldMask = umask(022);
    for (mode_t mode : {mode_t(0600), mode_t(0666)}) {
        SCOPED_TRACE(mode);
        const std::string path = Path(Name("private"));
        WriteBytes(path, {1, 2, 3});
        chmod(path.c_str(), mode);
        const bool root = geteuid() == 0;
        if (root) {
            ASSERT_EQ(chown(path.c_str(), 4343, 4343), 0);
        }
        ASSERT_EQ(Write(path), "");
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, mode);
        if (root) {
            EXPECT_EQ(st.st_uid, 4343u);
            EXPECT_EQ(st.st_gid, 4343u);
        }
        EXPECT_GT(st.st_size, 3);
    }
    umask(oldMask);
}

TEST_P(Replacing, AWriteThatRunsOutOfRoomKeepsTheOldFileAndSaysWhy) {
    const std::string path = Path(Name("full"));
    const std::vector<uint8_t> old(300, 0x5A);
    WriteBytes(path, old);
    {
        FileSizeLimit full(200);  // every writer needs more
        EXPECT_EQ(Write(path), "There is not enough space on the disk.");
    }
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(Names(session.Folder()), std::vector<std::string>{Name("full")});
}

// A disk mounted read-only says that it is write-protected (the old file
// untouched), not that access is denied.
TEST_P(Replacing, AReadOnlyDiskIsReportedAsWriteProtected) {
    fs::create_directories(Path("disk"));
    const std::string path = Path("disk/" + Name("old"));
    WriteBytes(path, {7, 7, 7});
    const std::optional<std::string> reason =
        InReadOnlyFolder(Path("disk"), [&] { return Write(path); });
    if (!reason) GTEST_SKIP() << "no read-only file system can be made here";
    EXPECT_EQ(*reason, "The media is write protected.");
    EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{7, 7, 7}));
}

INSTANTIATE_TEST_SUITE_P(Writers, Replacing, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
