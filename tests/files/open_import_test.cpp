// File > Open and File > Import in the real program with names that are no
// plain files: each is refused at once, as a file that cannot be opened.
#include <sys/stat.h>

#include "fifo_watchdog.h"
#include "shell/command_ids.h"
#include "tests/files/exchange_fixture.h"

namespace {

class OpenImport : public ExchangeUi {
protected:
    std::string Title() const {
        char text[256] = {};
        GetWindowTextA(DesignWindow(), text, sizeof text);
        return text;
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

}  // namespace
