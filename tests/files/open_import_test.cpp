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

}  // namespace
