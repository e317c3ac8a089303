// A file whose save was cut short while it rewrote the file in place (a
// file with two names), in the real program: File > Open says so and
// offers the design the file held before, which opens under the file's name,
// changed, so that Save puts it back; a save over such a file that the user
// was not told of asks before it removes that design.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "files/files.h"
#include "operation_kill.h"
#include "resources/command_ids.h"
#include "tests/files/exchange_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr char kOffer[] = "Open the design as it was before?";
constexpr char kAskSave[] = "Save anyway?";

class KeptDesign : public ExchangeUi {
protected:
    std::string Title() const {
        char text[256] = {};
        GetWindowTextA(DesignWindow(), text, sizeof text);
        return text;
    }
    static std::vector<uint8_t> Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    // The files of the designs' folder.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(FolderPath("designs")))
            names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The messages shown since the count `from`.
    std::vector<std::string> BoxesSince(size_t from) const {
        const std::vector<std::string> all = Boxes();
        return std::vector<std::string>(all.begin() + std::ptrdiff_t(from), all.end());
    }

    // House.VQR (also named Hard.VQR) holds a design of two lines; the
    // program's design has three more, and a save of it was killed while it
    // rewrote the file: the file is cut, the old design kept beside it.
    void CutASave() {
        fs::create_directories(FolderPath("designs"));
        Make(OBJ_LINE, {{0, 0}, {50, 0}});
        Make(OBJ_LINE, {{0, 20}, {50, 20}});
        bool saved = false;
        Do([&] { saved = DesignFileWrite(house.c_str()); });
        ASSERT_TRUE(saved);
        old = Bytes(house);
        fs::create_hard_link(house, FolderPath("designs/Hard.VQR"));
        for (int i = 0; i < 3; ++i) Make(OBJ_LINE, {{0, 40.0f + 20 * i}, {50, 40.0f + 20 * i}});
        ASSERT_NO_FATAL_FAILURE(KillASaveOfTheDesign());
        MarkModified(false);
    }
    // A save of the program's design to House.VQR (which holds `old`)
    // killed at each of its file operations in turn until one leaves the
    // file cut and `old` kept beside it.
    void KillASaveOfTheDesign() {
        for (int at = 1; at < 200; ++at) {
            for (const std::string& name : Files())
                if (name[0] == '.') fs::remove(FolderPath("designs/" + name));
            std::ofstream(house, std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(old.data()), std::streamsize(old.size()));
            const testsupport::Cut cut =
                testsupport::RunKilledAtOperation(at, [this] { DesignFileWrite(house.c_str()); });
            if (cut == testsupport::Cut::Untraced) GTEST_SKIP() << "no process may be traced here";
            ASSERT_EQ(cut, testsupport::Cut::Killed) << "no kill left the file cut";
            if (!KeptDesignOf(house.c_str()).empty() && Bytes(house) != old) break;
        }
        ASSERT_NE(KeptDesignOf(house.c_str()), "");
        ASSERT_TRUE(Bytes(KeptDesignOf(house.c_str())) == old);
        ASSERT_EQ(Files().size(), 3u);  // the two names and the kept design
    }

    void SetUp() override {
        ExchangeUi::SetUp();
        house = FolderPath("designs/House.VQR");
    }

    std::string house;
    std::vector<uint8_t> old;
};

// No opens the file as it is, cut (the damaged-file message); Yes opens
// the design from before the cut save under the file's name, changed. Save
// then writes it back without a question: the file holds it whole under
// both names, and the kept design is gone; the next open asks nothing. A
// later cut save of the file keeps its design under the same name, of
// which the user was not told: Save asks first.
TEST_F(KeptDesign, TheOpenOffersTheDesignFromBeforeTheCutSaveAndSavePutsItBack) {
    ASSERT_NO_FATAL_FAILURE(CutASave());
    const std::string offer = "The last save of \"House.VQR\" was cut short.";
    size_t from = Boxes().size();
    OpenAs("designs/House.VQR");
    Command(CMD_OPEN);
    std::vector<std::string> shown = BoxesSince(from);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].find(offer), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find(kOffer), std::string::npos) << shown[0];
    EXPECT_NE(shown[1].find("This file has been damaged"), std::string::npos) << shown[1];
    EXPECT_EQ(Doc()->filePath, nullptr);

    from = Boxes().size();
    Answer(kOffer, IDYES);
    OpenAs("designs/House.VQR");
    Command(CMD_OPEN);
    shown = BoxesSince(from);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(offer), std::string::npos) << shown[0];
    EXPECT_EQ(CountObjects(Floor()), 2);
    EXPECT_EQ(Title(), "House.VQR");
    ASSERT_NE(Doc()->filePath, nullptr);
    EXPECT_EQ(std::string(Doc()->filePath), house);
    EXPECT_EQ(Get(Settings(), DS_MODIFIED), 1u);

    from = Boxes().size();
    CtrlKey('S');
    EXPECT_EQ(BoxesSince(from), std::vector<std::string>{});
    EXPECT_EQ(Get(Settings(), DS_MODIFIED), 0u);
    EXPECT_EQ(Files(), (std::vector<std::string>{"Hard.VQR", "House.VQR"}));
    EXPECT_TRUE(fs::equivalent(house, FolderPath("designs/Hard.VQR")));
    EXPECT_EQ(KeptDesignOf(house.c_str()), "");
    OpenAs("designs/Hard.VQR");
    Command(CMD_OPEN);
    EXPECT_EQ(BoxesSince(from), std::vector<std::string>{});
    EXPECT_EQ(CountObjects(Floor()), 2);

    // Another save of the file cut short keeps its design under the same
    // name, but the user was not told of that one: Save asks.
    old = Bytes(house);
    Make(OBJ_LINE, {{0, 100}, {50, 100}});
    ASSERT_NO_FATAL_FAILURE(KillASaveOfTheDesign());
    from = Boxes().size();
    CtrlKey('S');
    shown = BoxesSince(from);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(kAskSave), std::string::npos) << shown[0];
    EXPECT_NE(KeptDesignOf(house.c_str()), "");
}

// Save As over the cut file, of which the user was not told, asks first:
// No writes nothing (the cut file and the kept design stay, the design stays
// changed); Yes saves, and the kept design goes.
TEST_F(KeptDesign, ASaveOverTheCutFileAsksBeforeItRemovesTheDesignKept) {
    ASSERT_NO_FATAL_FAILURE(CutASave());
    const std::vector<uint8_t> cut = Bytes(house);
    const std::string kept = KeptDesignOf(house.c_str());
    MarkModified();
    size_t from = Boxes().size();
    SaveAs("designs/House.VQR");
    Command(CMD_SAVE_AS);
    std::vector<std::string> shown = BoxesSince(from);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("The last save of \"House.VQR\" was cut short."), std::string::npos)
        << shown[0];
    EXPECT_NE(shown[0].find(kAskSave), std::string::npos) << shown[0];
    EXPECT_EQ(Bytes(house), cut);
    EXPECT_EQ(KeptDesignOf(house.c_str()), kept);
    EXPECT_TRUE(Bytes(kept) == old);
    EXPECT_EQ(Get(Settings(), DS_MODIFIED), 1u);

    Answer(kAskSave, IDYES);
    SaveAs("designs/House.VQR");
    Command(CMD_SAVE_AS);
    EXPECT_EQ(Get(Settings(), DS_MODIFIED), 0u);
    EXPECT_EQ(Files(), (std::vector<std::string>{"Hard.VQR", "House.VQR"}));
    EXPECT_EQ(KeptDesignOf(house.c_str()), "");
    EXPECT_GT(Bytes(house).size(), old.size());
}

}  // namespace
