// File > Open and File > Import in the real program: names that are no plain
// files are refused at once, as files that cannot be opened; names outside
// ASCII (the file system's UTF-8, the program's cp1252) open, import and
// title the window as the program spells them.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "fifo_watchdog.h"
#include "files/files.h"
#include "resources/command_ids.h"
#include "tests/files/byte_builder.h"
#include "tests/files/exchange_fixture.h"

namespace {

class OpenImport : public ExchangeUi {
protected:
    std::string Title() const {
        char text[256] = {};
        GetWindowTextA(DesignWindow(), text, sizeof text);
        return text;
    }
    // A closed square object file of 300 points.
    void WriteObjectFile(const std::string& linuxPath) const {
        Bytes vob = ObjectFileStart();
        HeaderFields h;
        h.kind = OBJ_CAD_SHAPE;
        h.closed = 1;
        h.count = 4;
        vob.S(200);
        EncodeObjectFileHeader(vob, h);
        std::vector<VertexFields> corners(4);
        const float xs[4] = {0, 300, 300, 0}, zs[4] = {0, 0, 300, 300};
        for (int i = 0; i < 4; ++i)
            corners[size_t(i)].pos[0] = xs[i], corners[size_t(i)].pos[2] = zs[i];
        EncodeObjectFilePoints(vob, corners);
        vob.S(400);
        std::ofstream(linuxPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(vob.v.data()), std::streamsize(vob.size()));
    }
};

// A FIFO's open would wait for a writer, with the window frozen and the
// unsaved work lost: Open beeps at once and keeps the design; Import brings
// nothing.
TEST_F(OpenImport, AFifoIsRefusedAtOnceByOpenAndImport) {
    for (const char* name : {"pipe.VQR", "pipe.VOB"})
        ASSERT_EQ(mkfifo(FolderPath(name).c_str(), 0644), 0);
    FifoWatchdog openWatch(FolderPath("pipe.VQR")), importWatch(FolderPath("pipe.VOB"));
    const std::string title = Title();
    const int beeps = S().Beeps();
    OpenAs("pipe.VQR");
    Command(CMD_OPEN);
    EXPECT_EQ(S().Beeps(), beeps + 1);
    EXPECT_EQ(Title(), title);
    EXPECT_EQ(Doc()->filePath, nullptr);

    ObjectRecord* line = Make(OBJ_LINE, {{0, 0}, {50, 0}});
    OpenAs("pipe.VOB");
    Command(CMD_IMPORT_OBJECT);
    EXPECT_EQ(Objects(Floor()), std::vector<ObjectRecord*>{line});
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(openWatch.Fired()) << "Open waited on the FIFO";
    EXPECT_FALSE(importWatch.Fired()) << "Import waited on the FIFO";
}

// A design saved as "Año.VQR" is "A\xC3\xB1o.VQR" to the file system; it
// opens from the program's spelling and titles its window so. "Café.VOB",
// written by another tool in UTF-8, imports.
TEST_F(OpenImport, NamesOutsideAsciiOpenImportAndTitleTheWindow) {
    Make(OBJ_LINE, {{0, 0}, {50, 0}});
    bool saved = false;
    Do([&] { saved = DesignFileWrite(FolderPath("A\xF1o.VQR").c_str()); });
    ASSERT_TRUE(saved);
    EXPECT_TRUE(std::filesystem::exists(FolderPath("A\xC3\xB1o.VQR")));
    const int beeps = S().Beeps();
    OpenAs("A\xF1o.VQR");
    Command(CMD_OPEN);
    EXPECT_EQ(S().Beeps(), beeps);
    EXPECT_EQ(Title(), "A\xF1o.VQR");
    EXPECT_EQ(CountObjects(Floor()), 1);

    WriteObjectFile(FolderPath("Caf\xC3\xA9.VOB"));
    OpenAs("Caf\xE9.VOB");
    Command(CMD_IMPORT_OBJECT);
    EXPECT_EQ(CountObjects(Floor()), 2);
    EXPECT_TRUE(Boxes().empty());
}

// Two names that the program sees alike (cp1252 holds neither character) lead
// to neither file: Open beeps, as for a file that cannot be read, and never
// reads the other one.
TEST_F(OpenImport, ANameThatLeadsToNoOneFileBeeps) {
    for (const char* name : {"\xE6\x97\xA5.VQR", "\xE6\x9C\x88.VQR"})
        std::ofstream(FolderPath(name)) << "x";
    const std::string title = Title();
    const int beeps = S().Beeps();
    OpenAs("\x81.VQR");
    Command(CMD_OPEN);
    EXPECT_EQ(S().Beeps(), beeps + 1);
    EXPECT_EQ(Title(), title);
    EXPECT_TRUE(Boxes().empty());
}

// "Café.VQR" twice in one folder: in UTF-8, and in Latin-1 bytes as an
// older program wrote it. File > Open lists two names (the one that is not
// UTF-8 with one mark for its byte), each opens its own design, and a save
// of each design writes the file it came from.
TEST_F(OpenImport, ANameThatIsNotUtf8AndItsUtf8TwinEachOpenAndSaveTheirOwnFile) {
    const std::string folder = FolderPath("twins");
    std::filesystem::create_directories(folder);
    const std::string utf8 = folder + "/Caf\xC3\xA9.VQR", latin1 = folder + "/Caf\xE9.VQR";
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    bool saved = false;
    Make(OBJ_LINE, {{0, 0}, {50, 0}});
    Do([&] { saved = DesignFileWrite((folder + "/Caf\xE9.VQR").c_str()); });  // cp1252 é
    ASSERT_TRUE(saved);
    Make(OBJ_LINE, {{0, 20}, {50, 20}});
    Do([&] { saved = DesignFileWrite((folder + "/two.VQR").c_str()); });
    ASSERT_TRUE(saved);
    std::filesystem::rename(folder + "/two.VQR", latin1);
    ASSERT_TRUE(std::filesystem::exists(utf8));

    showChoosers_ = true;
    auto listed = [](HWND dlg) {
        std::vector<std::string> out;
        HWND list = GetDlgItem(dlg, 1120);
        for (LRESULT i = 0, n = SendMessageA(list, LB_GETCOUNT, 0, 0); i < n; ++i) {
            char buf[MAX_PATH] = {};
            SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
            out.push_back(buf);
        }
        return out;
    };
    // The first line, then the second, picked with the keys; each design
    // opened gets a line more and is saved.
    std::vector<int> counts;
    for (int line : {1, 2}) {
        CtrlKey('O');
        HWND dlg = FindWindowA("#32770", "Open");
        ASSERT_TRUE(dlg);
        S().Type(folder + "/*.VQR");
        S().Key(VK_RETURN);
        S().Run();
        EXPECT_EQ(listed(dlg), (std::vector<std::string>{"Caf\x81.VQR", "Caf\xE9.VQR"}));
        S().Call([dlg] { SetFocus(GetDlgItem(dlg, 1120)); });
        for (int k = 0; k < line; ++k) S().Key(VK_DOWN);
        S().Key(VK_RETURN);
        S().Run();
        ASSERT_FALSE(FindWindowA("#32770", "Open")) << "the chooser stayed";
        ASSERT_NE(Doc()->filePath, nullptr);
        counts.push_back(CountObjects(Floor()));
        Make(OBJ_LINE, {{0, 40.0f + 10 * line}, {50, 40.0f + 10 * line}});
        CtrlKey('S');
    }
    showChoosers_ = false;
    EXPECT_EQ(counts, (std::vector<int>{2, 1}));
    EXPECT_TRUE(Boxes().empty());
    // Each file holds its own design with its line added; the Latin-1 one is
    // named in the programs' spelling, its byte spelled out.
    const std::string utf8Saved = bytes(utf8);
    for (const auto& [name, lines] : {std::pair{std::string("twins/Caf\x81") + "DCE9.VQR", 3},
                                      std::pair{std::string("twins/Caf\xE9.VQR"), 2}}) {
        OpenAs(name);
        Command(CMD_OPEN);
        EXPECT_EQ(CountObjects(Floor()), lines) << name;
    }
    EXPECT_EQ(bytes(utf8), utf8Saved);
    EXPECT_TRUE(std::filesystem::exists(latin1));
}

}  // namespace
