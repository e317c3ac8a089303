// What every writer that replaces a file keeps, for the design save, the
// object file, the DXF export and the estimator's hand-off file alike: a
// path through a link writes the file it names and the link stays a link,
// at any length and for a link whose file is missing; a link that loops or
// leads to anything but a file is refused with its cause and kept; the
// user's own files beside the file stay; the file keeps its mode, owner and
// group, its access list and attributes, and every name it has; a file the
// user may not write is refused
// with its owner kept; a write that runs out of room keeps the old file and
// says why; a folder the user may not write in and a read-only disk are
// named as the cause.
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "access_list.h"
#include "file_size_limit.h"
#include "in_child.h"
#include "files/stream_write.h"
#include "files/write_failure.h"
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

// What the user is told of a failed write, as the messages tell it.
std::string Reason(bool written) {
    return written ? "" : FailureReason(GetLastError());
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

std::string WriteHandoff(const std::string& path, const Boxes&) {
    return Reason(WriteEstimatorFile(path.c_str()));
}

void PrintTo(const Writer& writer, std::ostream* out) {
    *out << writer.name;
}

const Writer kWriters[] = {
    {"DesignSave", "VQR", SaveDesign},
    {"ObjectFile", "VOB", ExportObjects},
    {"DxfExport", "DXF", ExportDxf},
    {"HandoffFile", "TMP", WriteHandoff},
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
        for (const auto& e : fs::directory_iterator(folder)) {
            std::error_code ec;  // a link that loops has no status
            if (e.is_symlink() || !e.is_directory(ec)) names.push_back(e.path().filename());
        }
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

// A file of the user's named as the scratch files of old were (the file's
// name and "~") stays as it is, beside the file and through a link beside
// the file it names; and nothing else is left beside them.
TEST_P(Replacing, TheUsersFilesBesideTheFileAreKept) {
    fs::create_directories(Path("real"));
    fs::create_directories(Path("links"));
    const std::string plain = Path(Name("plain"));
    const std::string target = Path("real/" + Name("target"));
    const std::string link = Path("links/" + Name("link"));
    WriteBytes(target, {1});
    fs::create_symlink("../real/" + Name("target"), link);
    const std::vector<uint8_t> mine = {'k', 'e', 'e', 'p'};
    for (const std::string& path : {plain, target, link}) WriteBytes(path + "~", mine);
    ASSERT_EQ(Write(plain), "");
    ASSERT_EQ(Write(link), "");
    for (const std::string& path : {plain, target, link}) EXPECT_EQ(ReadBytes(path + "~"), mine);
    EXPECT_EQ(Names(session.Folder()),
              (std::vector<std::string>{Name("plain"), Name("plain") + "~"}));
    EXPECT_EQ(Names(Path("real")),
              (std::vector<std::string>{Name("target"), Name("target") + "~"}));
    EXPECT_EQ(Names(Path("links")), (std::vector<std::string>{Name("link"), Name("link") + "~"}));
}

// A link is followed however long what it holds, and one whose file is
// missing makes that file where its folder exists; a link that loops, or
// that leads to a device, a folder or a folder that does not exist, is
// refused with the cause. Every link stays as it was, and no file is left
// beside it or beside what it leads to.
TEST_P(Replacing, LinksAreFollowedAtAnyLengthOrRefusedWithTheirCause) {
    const std::string deep = Path(std::string(140, 'd') + "/" + std::string(140, 'e'));
    fs::create_directories(deep);
    fs::create_directories(Path("real"));
    fs::create_directories(Path("links"));
    fs::create_directories(Path("a folder"));
    const std::string longTarget = deep + "/" + Name("target");
    ASSERT_GE(longTarget.size(), 300u);
    WriteBytes(longTarget, {1, 2, 3});
    fs::create_symlink("loop-a", Path("links/loop-b"));
    const std::vector<uint8_t> expected = Written();
    const std::string device = "The name leads to a device, not to a file.";
    const struct {
        const char* link;
        std::string to;
        std::string reason;   // "" when written
        std::string written;  // the file that then holds what was written
    } cases[] = {
        {"long", longTarget, "", longTarget},
        {"dangling", "../real/" + Name("new"), "", Path("real/" + Name("new"))},
        {"loop-a", "loop-b", "The links that lead to the file form a loop.", ""},
        {"null", "/dev/null", device, ""},
        {"zero", "/dev/zero", device, ""},
        {"folder", "../a folder", "The name leads to a folder, not to a file.", ""},
        {"nowhere", "../no such folder/" + Name("x"), "The system cannot find the path specified.",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const std::string link = Path(std::string("links/") + c.link);
        fs::create_symlink(c.to, link);
        EXPECT_EQ(Write(link), c.reason);
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), c.to);
        if (!c.written.empty()) {
            EXPECT_EQ(ReadBytes(c.written), expected);
        }
    }
    EXPECT_EQ(Names(Path("links")),
              (std::vector<std::string>{"dangling", "folder", "long", "loop-a", "loop-b", "nowhere",
                                        "null", "zero"}));
    EXPECT_EQ(Names(Path("real")), std::vector<std::string>{Name("new")});
    EXPECT_EQ(Names(deep), std::vector<std::string>{Name("target")});
    EXPECT_TRUE(fs::is_empty(Path("a folder")));
}

// A link into a folder the user may not write in is refused with that
// folder, the one the link leads into, named as the cause, not the folder of
// the link; the file it names (the user's own, which the user may write) is
// as it was. Root, who may write anywhere, takes the rights of "nobody"
// (user and group) on this thread for the write.
TEST_P(Replacing, AFolderTheUserMayNotWriteInIsNamedAsTheCause) {
    fs::create_directories(Path("locked"));
    fs::create_directories(Path("links"));
    const std::string target = Path("locked/" + Name("target"));
    WriteBytes(target, {4, 5, 6});
    chmod(target.c_str(), 0644);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);
    }
    const std::string link = Path("links/" + Name("link"));
    fs::create_symlink("../locked/" + Name("target"), link);
    chmod(Path("locked").c_str(), 0555);
    chmod(Path("links").c_str(), 0777);
    fs::permissions(session.Folder(), fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::add);
    if (root) setfsgid(65534), setfsuid(65534);
    const std::string reason = Write(link);
    if (root) setfsuid(0), setfsgid(0);
    chmod(Path("locked").c_str(), 0755);
    EXPECT_EQ(reason,
              "You do not have permission to write in the folder \"" + Path("locked") + "\".");
    EXPECT_EQ(ReadBytes(target), (std::vector<uint8_t>{4, 5, 6}));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Names(Path("locked")), std::vector<std::string>{Name("target")});
    EXPECT_EQ(Names(Path("links")), std::vector<std::string>{Name("link")});
}

// A file the user may not write is refused, however the folder lets the
// user replace it, and says why: another user's says so, one of the user's
// own says that it is read-only, for root too. Another user's file that the
// user may write (through its group) is written in place and stays that
// user's. The file, its mode and its owner are as they were when refused,
// and nothing is left beside it. The writer runs as the user 4321, in a
// folder of that user's, where the tests run as root.
TEST_P(Replacing, AFileTheUserMayNotWriteIsRefusedAndKeepsItsOwner) {
    const bool root = geteuid() == 0;
    fs::permissions(session.Folder(), fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::add);
    const std::string read_only = "The file is read-only.";
    const std::string others = "The file belongs to another user, and you may not change it.";
    const struct {
        const char* name;
        bool asUser;  // written by the user 4321, else by the tests' own user
        uid_t owner;  // 0: the writer's own
        gid_t group;
        mode_t mode;
        std::string reason;  // "" when written
    } cases[] = {
        {"others", true, 4322, 4322, 0644, others},
        {"others-read-only", true, 4322, 4322, 0444, others},
        {"own-read-only", true, 4321, 4321, 0444, read_only},
        {"mine-read-only", false, 0, 0, 0444, read_only},
        {"group-writable", true, 4322, 4321, 0664, ""},
    };
    const std::vector<uint8_t> expected = Written();
    const std::vector<uint8_t> old = {9, 8, 7};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.asUser && !root) continue;
        const std::string folder = Path(c.name);
        fs::create_directories(folder);
        const std::string path = folder + "/" + Name("X");
        WriteBytes(path, old);
        chmod(path.c_str(), c.mode);
        struct stat before;
        if (c.asUser) {
            ASSERT_EQ(chown(folder.c_str(), 4321, 4321), 0);
            ASSERT_EQ(chown(path.c_str(), c.owner, c.group), 0);
        }
        ASSERT_EQ(stat(path.c_str(), &before), 0);
        const std::optional<std::string> reason =
            c.asUser ? AsUser(4321, 4321, [&] { return Write(path); })
                     : std::optional<std::string>(Write(path));
        ASSERT_TRUE(reason.has_value());
        EXPECT_EQ(*reason, c.reason);
        struct stat after;
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(ReadBytes(path), c.reason.empty() ? expected : old);
        EXPECT_EQ(Names(folder), std::vector<std::string>{Name("X")});
        chmod(path.c_str(), 0644);
    }
    if (!root) GTEST_SKIP() << "only root may run a writer as another user";
}

// A file with more than one name (hard links, here in two folders) is
// rewritten in place: every name names one file that holds what was
// written, with its mode, and nothing is left beside either name.
TEST_P(Replacing, AFileWithMoreThanOneNameKeepsEveryName) {
    fs::create_directories(Path("other"));
    const std::string first = Path(Name("House"));
    const std::string second = Path("other/" + Name("Hard"));
    WriteBytes(first, std::vector<uint8_t>(7000, 0x33));
    chmod(first.c_str(), 0640);
    fs::create_hard_link(first, second);
    const std::vector<uint8_t> expected = Written();
    for (const std::string& path : {first, second}) {
        SCOPED_TRACE(path);
        ASSERT_EQ(Write(path), "");
        EXPECT_EQ(ReadBytes(first), expected);
        EXPECT_EQ(ReadBytes(second), expected);
        EXPECT_EQ(fs::hard_link_count(first), 2u);
        EXPECT_TRUE(fs::equivalent(first, second));
        EXPECT_EQ(fs::status(first).permissions(), fs::perms(0640));
        EXPECT_EQ(Names(session.Folder()), std::vector<std::string>{Name("House")});
        EXPECT_EQ(Names(Path("other")), std::vector<std::string>{Name("Hard")});
        WriteBytes(first, {1, 2});
    }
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

// What the file shares stays, written by its owner: the access list that
// lets another user write it (the same by getfacl, and that user may still
// write it), a user attribute, and the mode exactly (not the group bits
// that the list's mask shows), on the new file that takes its place. An
// attribute that the owner may not give the new file (a security attribute
// that root set) has the file written in place: the same file, with all of
// it. The writer is the user 4321 and the other user 4322, where the tests
// run as root; otherwise the tests' own user writes and only the list and
// the attribute are looked at.
TEST_P(Replacing, TheFileKeepsWhatItSharesAndWithWhom) {
    const bool root = geteuid() == 0;
    const uid_t owner = root ? 4321 : geteuid();
    const uid_t other = root ? 4322 : geteuid() + 1;
    fs::permissions(session.Folder(), fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::add);
    const std::string folder = Path("shared");
    fs::create_directories(folder);
    const std::string path = folder + "/" + Name("Share");
    WriteBytes(path, {9, 8, 7});
    chmod(path.c_str(), 0644);
    if (root) {
        ASSERT_EQ(chown(folder.c_str(), owner, owner), 0);
        ASSERT_EQ(chown(path.c_str(), owner, owner), 0);
    }
    const std::string entry = "u:" + std::to_string(other) + ":rw";
    ASSERT_EQ(
        std::system((std::string(VDECK_SETFACL) + " -m " + entry + " '" + path + "'").c_str()), 0);
    ASSERT_EQ(lsetxattr(path.c_str(), "user.note", "kept", 4, 0), 0);
    const std::string list = AccessList(path);
    ASSERT_NE(list.find("user:" + std::to_string(other) + ":rw-"), std::string::npos) << list;
    const std::vector<uint8_t> expected = Written();
    auto writeAsOwner = [&] {
        const std::optional<std::string> reason =
            root ? AsUser(owner, owner, [&] { return Write(path); })
                 : std::optional<std::string>(Write(path));
        return reason.value_or("(not written)");
    };
    auto otherMayWrite = [&] {
        return AsUser(other, other,
                      [&] {
                          const int fd = open(path.c_str(), O_WRONLY);
                          if (fd < 0) return std::string(std::strerror(errno));
                          close(fd);
                          return std::string("yes");
                      })
            .value_or("yes");
    };
    struct stat before, after;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    ASSERT_EQ(writeAsOwner(), "");
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);  // a new file took its place
    EXPECT_EQ(ReadBytes(path), expected);
    EXPECT_EQ(AccessList(path), list);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(Attribute(path, "user.note"), "kept");
    EXPECT_EQ(otherMayWrite(), "yes");
    EXPECT_EQ(Names(folder), std::vector<std::string>{Name("Share")});
    if (!root) GTEST_SKIP() << "only root may set a security attribute";

    WriteBytes(path, {9, 8, 7});
    ASSERT_EQ(lsetxattr(path.c_str(), "security.vdeck", "root's", 6, 0), 0);
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    ASSERT_EQ(writeAsOwner(), "");
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);  // written in place
    EXPECT_EQ(ReadBytes(path), expected);
    EXPECT_EQ(Attribute(path, "security.vdeck"), "root's");
    EXPECT_EQ(Attribute(path, "user.note"), "kept");
    EXPECT_EQ(AccessList(path), list);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(otherMayWrite(), "yes");
    EXPECT_EQ(Names(folder), std::vector<std::string>{Name("Share")});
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
