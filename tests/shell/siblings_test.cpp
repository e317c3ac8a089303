// Estimating and printing through the sibling programs, end to end: a small
// recording program stands in for the estimator and the print manager in
// the test's program folder, beside the program's own executable.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/files.h"
#include "model/bounds.h"
#include "model/constructors.h"
#include "model/objects.h"
#include "model/selection.h"
#include "plat/harness_process.h"
#include "pid_taker.h"
#include "shell_fixture.h"
#include "zombies.h"

namespace fs = std::filesystem;
using shelltest::ProgramTest;

namespace {

using Args = std::vector<std::string>;

const char kUpdateText[] =
    "Wardle is already open.  Are you sure you want to update Wardle with your most recent "
    "design changes?\n\nNOTE:  This will erase and update all values in Wardle.  Be sure to "
    "save your work in Wardle before erasing and updating its contents.";
const char kWriteFailed[] =
    "An error occurred while writing the estimator file for use with Wardle.";
const char kOpenFailed[] =
    "An error was detected while opening Wardle.  Please make sure your software was properly "
    "installed and enough memory is available.";
const char kUpdateFailed[] =
    "An error occurred while updating Wardle with your most recent design changes: Wardle could "
    "not be reached.  Please close Wardle and estimate again.";
const char kPrintFailed[] =
    "An error occurred while attempting to print.  Please make sure your software was properly "
    "installed and enough memory is available.";

class Siblings : public ProgramTest {
protected:
    harness::Options ProgramOptions() const override {
        harness::Options o = ProgramTest::ProgramOptions();
        o.programFile = "V!DECK";
        return o;
    }
    void SetUp() override {
        ProgramTest::SetUp();
        S().OnModal([this](harness::ModalEvent& e, intptr_t& r) {
            if (e.kind != "messagebox") return false;
            asked.push_back(
                {e.text, e.caption, e.flags, e.hwnd ? GetWindow(e.hwnd, GW_OWNER) : nullptr});
            if (e.caption == "Update Wardle?") {
                r = answer;
                return true;
            }
            return false;
        });
        for (const char* name : {"V!3DEST", "PRTQUEUE"}) fs::remove(Beside(name));
    }
    void TearDown() override {
        // A held recorder ends with its test.
        for (const char* name : {"V!3DEST", "PRTQUEUE"}) fs::remove(Beside(name) + ".HOLD");
        ProgramTest::TearDown();
    }

    std::string Beside(const std::string& name) const { return S().Folder() + "/" + name; }
    std::string Folder() const { return gAppDirectory; }

    // The recorder as the sibling program name; held: it runs until released.
    void Install(const std::string& name, bool held) {
        fs::copy_file(VDECK_RECORDER, Beside(name), fs::copy_options::overwrite_existing);
        fs::permissions(Beside(name), fs::perms::owner_all);
        if (held) std::ofstream(Beside(name) + ".HOLD") << "";
    }
    void Release(const std::string& name) { fs::remove(Beside(name) + ".HOLD"); }
    // The talking stand-in as the sibling program name, held until
    // released, then saying `line` (see talker/talker.cpp).
    void InstallTalker(const std::string& name, const std::string& line) {
        fs::copy_file(VDECK_TALKER, Beside(name), fs::copy_options::overwrite_existing);
        std::ofstream(Beside(name) + ".HOLD") << "";
        Say(Beside(name), line.c_str());
    }
    // What the stand-in `program` (a path) says when it is started next.
    static void Say(const std::string& program, const char* line) {
        std::ofstream(program + ".SAY") << line << '\n';
    }
    // Waits for the stand-in started to end; true when each of the lines it
    // said reached a program.
    static bool Said(const std::string& program, int lines = 1) {
        for (int tries = 0; tries < 2000 && !fs::exists(program + ".DONE"); ++tries) usleep(5000);
        std::ifstream done(program + ".DONE");
        int reached = 0;
        done >> reached;
        fs::remove(program + ".DONE");
        return reached == lines;
    }
    // Runs the design program until the process the test started has ended
    // (it waits for the design program to take its messages).
    void RunUntilEnded(pid_t pid) {
        int status = 0;
        for (int tries = 0; tries < 2000 && waitpid(pid, &status, WNOHANG) == 0; ++tries) {
            S().Call([] {});
            S().Run();
            usleep(5000);
        }
        S().Call([] {});
        S().Run();
    }
    std::string Bytes(const std::string& name) const {
        std::ifstream in(Beside(name), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // The argument vectors the recorder name saw, once it has written them.
    std::vector<Args> Runs(const std::string& name, size_t atLeast) const {
        std::vector<Args> runs;
        for (int tries = 0; tries < 2000; ++tries) {
            runs.clear();
            std::ifstream in(Beside(name) + ".ARGS", std::ios::binary);
            std::string line;
            while (std::getline(in, line)) {
                Args args;
                std::string arg;
                for (char c : line) {
                    if (c) {
                        arg += c;
                    } else {
                        args.push_back(arg);
                        arg.clear();
                    }
                }
                runs.push_back(args);
            }
            if (runs.size() >= atLeast) break;
            usleep(5000);
        }
        return runs;
    }

    // Waits until the estimator the program started has ended.
    void WaitForEstimatorToEnd() {
        for (int tries = 0; tries < 2000; ++tries) {
            DWORD code = 0;
            if (!gEstimatorProcess || !GetExitCodeProcess(gEstimatorProcess, &code) ||
                code != STILL_ACTIVE)
                return;
            usleep(5000);
        }
        FAIL() << "the estimator did not end";
    }

    ObjectRecord* SelectedRectangle() {
        ObjectRecord* o = nullptr;
        Do([&] {
            o = CreateRectangleObject(10, 10, 60, 40, gCurrentDocument->workingLayer, true);
            SelectDesignObject(o, 1, false);
        });
        return o;
    }

    struct Box {
        std::string text, caption;
        UINT flags;
        HWND owner;
    };
    std::vector<Box> asked;
    intptr_t answer = IDNO;
};

std::string CurrentFolder() {
    char buf[1024] = {};
    GetCurrentDirectoryA(sizeof(buf), buf);
    return buf;
}

TEST_F(Siblings, EstimateStartsTheEstimatorBesideTheProgramWithTheHandOffFile) {
    Install("V!3DEST", true);
    ObjectRecord* o = SelectedRectangle();
    SetCurrentDirectoryA("/");
    Command(CMD_ESTIMATE);
    const std::string file = Folder() + "\\V!EST.TMP";
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(CurrentFolder(), Folder());
    EXPECT_FALSE(IsObjectSelected(o));
    EXPECT_TRUE(fs::exists(Beside("V!EST.TMP")));
    ASSERT_FALSE(harness::Spawned().empty());
    EXPECT_EQ(harness::Spawned().back(), (Args{Beside("V!3DEST"), file}));
    EXPECT_EQ(Runs("V!3DEST", 1), (std::vector<Args>{{Beside("V!3DEST"), file}}));
    EXPECT_EQ(gEstimatorOpen, 1);
    EXPECT_EQ(Get(gCurrentDocument->settings, DS_MODIFIED), 0u);
    // The file holds the counts and the lot of the design, as the estimator
    // reads them: the 6-byte header, then a tag and a 124-byte body each.
    const std::string bytes = Bytes("V!EST.TMP");
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
        return v;
    };
    std::vector<int32_t> kinds;
    for (size_t at = 6; at + 2 + 124 <= bytes.size(); at += 126) kinds.push_back(be32(at + 2));
    EXPECT_EQ(kinds, (std::vector<int32_t>{11, 9, 8, 7}));
    ASSERT_EQ(bytes.size(), 6u + 4 * 126 + 2);
    uint32_t area = be32(6 + 3 * 126 + 2 + 28);  // the lot entry's f5
    float lot;
    std::memcpy(&lot, &area, 4);
    EXPECT_FLOAT_EQ(lot, 22500.0f);
}

TEST_F(Siblings, ASecondEstimateAsksAndUpdatesTheRunningEstimatorWithoutStartingAnother) {
    // The estimator's stand-in runs until released, then says its sheet
    // closed, naming itself.
    InstallTalker("V!3DEST", "CLOSING SPREADSHEET\tself");
    harness::Peer other;  // another program of the desktop
    ASSERT_TRUE(other.Joined());
    Command(CMD_ESTIMATE);
    ASSERT_EQ(gEstimatorOpen, 1);
    size_t starts = harness::Spawned().size();
    fs::remove(Beside("V!EST.TMP"));
    // No: nothing is written, told or started.
    Command(CMD_ESTIMATE);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, kUpdateText);
    EXPECT_EQ(asked[0].caption, "Update Wardle?");
    EXPECT_EQ(asked[0].flags & 0xF, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(asked[0].owner, gFrameWindow);
    EXPECT_FALSE(fs::exists(Beside("V!EST.TMP")));
    EXPECT_TRUE(other.Received().empty());
    // Yes: the file is rewritten and the estimator told.
    answer = IDYES;
    Command(CMD_ESTIMATE);
    EXPECT_TRUE(fs::exists(Beside("V!EST.TMP")));
    std::vector<harness::Peer::Message> told = other.Received();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].name, "UPDATE SPREADSHEET");
    // The update names the estimator this program started, by its process.
    const pid_t started = static_cast<pid_t>(GetProcessId(gEstimatorProcess));
    EXPECT_EQ(told[0].wParam, started);
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(started) + "/exe"),
              fs::canonical(Beside("V!3DEST")));
    EXPECT_EQ(harness::Spawned().size(), starts);
    // Another program saying that this program's estimator or another
    // estimator (another design program's) closed leaves this one open;
    // once the estimator itself says its sheet closed, the next estimate
    // starts it again.
    other.Broadcast("CLOSING SPREADSHEET", started);
    other.Broadcast("CLOSING SPREADSHEET", started + 1);
    S().Call([] {});
    S().Run();
    EXPECT_EQ(gEstimatorOpen, 1) << "another program closed the estimator";
    Release("V!3DEST");
    ASSERT_TRUE(Said(Beside("V!3DEST")));
    S().Call([] {});
    S().Run();
    EXPECT_EQ(gEstimatorOpen, 0);
    fs::remove(Beside("V!3DEST.SAY"));
    asked.clear();
    Command(CMD_ESTIMATE);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(harness::Spawned().size(), starts + 1);
    EXPECT_EQ(gEstimatorOpen, 1);
}

// An estimator that is not on the channel (the recorder never joins it)
// cannot hear the update: after Yes, the user is told.
TEST_F(Siblings, AnUpdateThatReachesNoEstimatorSaysSo) {
    Install("V!3DEST", true);
    Command(CMD_ESTIMATE);
    ASSERT_EQ(gEstimatorOpen, 1);
    answer = IDYES;
    Command(CMD_ESTIMATE);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].caption, "Update Wardle?");
    EXPECT_EQ(asked[1].text, kUpdateFailed);
    EXPECT_EQ(asked[1].caption, "Wardle Cannot Update");
    EXPECT_EQ(asked[1].owner, nullptr);
    EXPECT_EQ(asked[1].flags & 0xF, static_cast<UINT>(MB_OK));
    EXPECT_TRUE(fs::exists(Beside("V!EST.TMP")));
    EXPECT_EQ(gEstimatorOpen, 1);
}

TEST_F(Siblings, AnEstimatorThatEndedWithoutSayingSoIsStartedAgainWithoutAsking) {
    Install("V!3DEST", false);
    Command(CMD_ESTIMATE);
    ASSERT_EQ(gEstimatorOpen, 1);
    ASSERT_EQ(Runs("V!3DEST", 1).size(), 1u);
    WaitForEstimatorToEnd();
    Command(CMD_ESTIMATE);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(Runs("V!3DEST", 2).size(), 2u);
    EXPECT_EQ(gEstimatorOpen, 1);
}

// An estimator that closes is collected as soon as it ends, without waiting
// for the next estimate.
TEST_F(Siblings, AClosedEstimatorIsCollectedWhenItEnds) {
    InstallTalker("V!3DEST", "CLOSING SPREADSHEET\tself");
    Command(CMD_ESTIMATE);
    ASSERT_NE(gEstimatorProcess, nullptr);
    Release("V!3DEST");
    ASSERT_TRUE(Said(Beside("V!3DEST")));
    S().Call([] {});
    S().Run();
    EXPECT_EQ(gEstimatorProcess, nullptr);
    const testsupport::Children left = testsupport::WaitForChildrenCollected();
    EXPECT_EQ(left.running, 0);
    EXPECT_EQ(left.zombies, 0);
}

TEST_F(Siblings, AFailedEstimateSaysWhyAndLeavesTheEstimatorClosed) {
    // A folder where the hand-off file cannot be made.
    Install("V!3DEST", true);
    fs::create_directory(Beside("V!EST.TMP"));
    Command(CMD_ESTIMATE);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, kWriteFailed);
    EXPECT_EQ(asked[0].caption, "Wardle Cannot Open");
    EXPECT_EQ(asked[0].owner, nullptr);
    EXPECT_EQ(asked[0].flags & 0xF, static_cast<UINT>(MB_OK));
    EXPECT_EQ(gEstimatorOpen, 0);
    EXPECT_TRUE(harness::Spawned().empty());
    // No estimator beside the program; one in the working folder is not it.
    fs::remove(Beside("V!EST.TMP"));
    fs::remove(Beside("V!3DEST"));
    fs::create_directory(Beside("elsewhere"));
    fs::copy_file(VDECK_RECORDER, Beside("elsewhere/V!3DEST"));
    Do([&] { SetCurrentDirectoryA((S().Folder() + "/elsewhere").c_str()); });
    asked.clear();
    Command(CMD_ESTIMATE);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, kOpenFailed);
    EXPECT_EQ(asked[0].caption, "Wardle Cannot Open");
    EXPECT_EQ(gEstimatorOpen, 0);
    EXPECT_FALSE(fs::exists(Beside("elsewhere/V!3DEST.ARGS")));
}

TEST_F(Siblings, AProgramFolderWithBlanksAndAccentsIsHandedOverWhole) {
    const std::string folder = S().Folder() + "/Program Files \xE9t\xE9";
    Do([&] {
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
        snprintf(gAppDirectory, sizeof(gAppDirectory), "%s", folder.c_str());
    });
    Install("V!3DEST", true);
    Install("PRTQUEUE", false);
    Command(CMD_ESTIMATE);
    CtrlKey('P');
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(Runs("V!3DEST", 1), (std::vector<Args>{{Beside("V!3DEST"), folder + "\\V!EST.TMP"}}));
    EXPECT_EQ(Runs("PRTQUEUE", 1),
              (std::vector<Args>{{Beside("PRTQUEUE"), folder + "\\PRINT.TMP\x02"}}));
}

TEST_F(Siblings, PrintingHandsTheWholeDesignToThePrintManagerWithItsMode) {
    Install("PRTQUEUE", false);
    SelectedRectangle();
    // Each print waits for its recorder to write before the next starts: the
    // print manager runs on its own, so two started together may record in
    // either order.
    size_t started = 0;
    // The whole 32-bit mark comes back, not only its low byte.
    for (uint32_t modified : {0u, 1u, 0x100u}) {
        Set(gCurrentDocument->settings, DS_MODIFIED, modified);
        CtrlKey('P');
        EXPECT_EQ(Get(gCurrentDocument->settings, DS_MODIFIED), modified);
        ASSERT_EQ(Runs("PRTQUEUE", ++started).size(), started);
        Command(CMD_PRINT_SCALE);
        EXPECT_EQ(Get(gCurrentDocument->settings, DS_MODIFIED), modified);
        ASSERT_EQ(Runs("PRTQUEUE", ++started).size(), started);
    }
    const std::string file = Folder() + "\\PRINT.TMP";
    const Args fit{Beside("PRTQUEUE"), file + "\x02"}, scale{Beside("PRTQUEUE"), file + "\x03"};
    EXPECT_EQ(Runs("PRTQUEUE", 6), (std::vector<Args>{fit, scale, fit, scale, fit, scale}));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(CurrentFolder(), Folder());
    // The file is the design as a save writes it.
    std::string saved;
    Do([&] {
        DesignFileWrite((Folder() + "\\SAME.VQR").c_str());
        Set(gCurrentDocument->settings, DS_MODIFIED, 1);
    });
    EXPECT_FALSE(Bytes("PRINT.TMP").empty());
    EXPECT_EQ(Bytes("PRINT.TMP"), Bytes("SAME.VQR"));
}

TEST_F(Siblings, APrintThatCannotWriteOrStartSaysSoAndStartsNothing) {
    Install("PRTQUEUE", false);
    fs::create_directory(Beside("PRINT.TMP"));
    CtrlKey('P');
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, kPrintFailed);
    EXPECT_EQ(asked[0].caption, "Print Manager Cannot Open");
    EXPECT_EQ(asked[0].owner, nullptr);
    EXPECT_TRUE(harness::Spawned().empty());
    fs::remove(Beside("PRINT.TMP"));
    fs::remove(Beside("PRTQUEUE"));
    asked.clear();
    Command(CMD_PRINT_SCALE);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, kPrintFailed);
    EXPECT_EQ(asked[0].caption, "Print Manager Cannot Open");
    EXPECT_TRUE(fs::exists(Beside("PRINT.TMP")));
}

TEST(PrintHandOff, TheModeByteFollowsTheFileOnlyWhileTheLineIsShort) {
    // The command line is the folder twice with "\PRTQUEUE.EXE " and
    // "\PRINT.TMP": 2 x folder + 24 characters.
    struct Case {
        size_t folder;
        bool byte;
    } cases[] = {{1, true}, {582, true}, {583, false}, {2000, false}};
    for (const Case& c : cases) {
        std::string folder(c.folder, 'a');
        folder[0] = '/';
        std::string arg = PrintHandOffArgument(folder, 3);
        EXPECT_EQ(arg, folder + "\\PRINT.TMP" + (c.byte ? "\x03" : "")) << c.folder;
    }
}

// The furniture program's messages count only from a program this one
// started: a talking stand-in, started by the program as its print manager
// (the one sibling it starts afresh each time), sends them as it closes.
class Furniture : public Siblings {
protected:
    void SetUp() override {
        Siblings::SetUp();
        fs::copy_file(VDECK_TALKER, Beside("PRTQUEUE"), fs::copy_options::overwrite_existing);
    }
    void TearDown() override {
        for (const char* left : {"PRTQUEUE.SAY", "PRTQUEUE.DONE"}) fs::remove(Beside(left));
        Siblings::TearDown();
    }
    // Rectangles at the given x left in the furniture program's file, the
    // working floor empty again.
    void LeaveFurniture(std::initializer_list<float> xs) {
        LayerRecord* floor = gCurrentDocument->workingLayer;
        Do([&] {
            for (float x : xs)
                SelectDesignObject(CreateRectangleObject(x, 10, x + 50, 40, floor, true), 1, false);
            ASSERT_TRUE(WriteObjectFile((Folder() + "\\V!3DJWK.TMP").c_str()));
            while (ObjectRecord* o = floor->firstObject) {
                UnlinkObject(o);
                DisposeObject(o);
            }
        });
        // The furniture program's file carries its 680-byte block after the
        // header, where the design program's export leaves none.
        std::string bytes = Bytes("V!3DJWK.TMP");
        ASSERT_GT(bytes.size(), 10u);
        bytes.insert(10, std::string(680, '\0'));
        std::ofstream(Beside("V!3DJWK.TMP"), std::ios::binary) << bytes;
    }
    // A print starts the stand-in, which says `name`; the program reads the
    // channel when it next polls its input.
    void Deliver(const char* name) {
        Say(Beside("PRTQUEUE"), name);
        Command(CMD_PRINT_FIT);
        EXPECT_TRUE(Said(Beside("PRTQUEUE"))) << name;
        S().Call([] {});
        S().Run();
    }
    // Starts `program` as the user does, not through the design program,
    // saying "WORKBENCH CLOSING"; the design program runs until it has ended.
    void RunByHand(const std::string& program) {
        Say(program, "WORKBENCH CLOSING");
        pid_t pid = -1;
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
        RunUntilEnded(pid);
        EXPECT_TRUE(Said(program)) << program;
    }
    static int Count(const LayerRecord* floor) {
        int n = 0;
        for (const ObjectRecord* o = floor->firstObject; o; o = o->next) ++n;
        return n;
    }
};

TEST_F(Furniture, TheSavedObjectComesOntoTheWorkingFloorCentredOnTheLotAndGrouped) {
    // Two rectangles off the lot's centre, left by the furniture program.
    LayerRecord* floor = gCurrentDocument->workingLayer;
    LeaveFurniture({10.0f, 100.0f});
    // What the user had selected stays as it was, out of the group.
    ObjectRecord* mine = SelectedRectangle();
    const float before[4] = {mine->planBounds[0], mine->planBounds[1], mine->planBounds[2],
                             mine->planBounds[3]};
    Deliver("WORKBENCH CLOSING WITH NO UPDATE");
    EXPECT_EQ(Count(floor), 1);
    Deliver("WORKBENCH CLOSING");
    ASSERT_EQ(Count(floor), 2);
    EXPECT_EQ(mine->parent, nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(mine->planBounds[i], before[i]);
    ObjectRecord* group = floor->firstObject == mine ? mine->next : floor->firstObject;
    EXPECT_EQ(group->kind, OBJ_GROUP);
    const float* b = group->planBounds;
    DesignSettings* s = gCurrentDocument->settings;
    float lotX = (GetStored(s, DS_LOT_LEFT) + GetStored(s, DS_LOT_RIGHT)) / 2;
    float lotZ = (GetStored(s, DS_LOT_TOP) + GetStored(s, DS_LOT_BOTTOM)) / 2;
    EXPECT_NEAR((b[1] + b[3]) / 2, lotX, 1.5f);
    EXPECT_NEAR((b[0] + b[2]) / 2, lotZ, 1.5f);
    EXPECT_TRUE(asked.empty());
}

TEST_F(Furniture, ADamagedOrHostileFileAddsNothing) {
    LayerRecord* floor = gCurrentDocument->workingLayer;
    const std::string bytes[] = {
        std::string(),                           // empty
        std::string("\x00\x00\x27\x10\x00", 5),  // cut off in its header
        std::string("\x00\x00\x27\x10\x00\x02\x7f\xff\xff\xff\x00\xc8\xff\xff", 14),
    };
    for (const std::string& b : bytes) {
        std::ofstream(Beside("V!3DJWK.TMP"), std::ios::binary) << b;
        asked.clear();
        Deliver("WORKBENCH CLOSING");
        EXPECT_EQ(Count(floor), 0);
        EXPECT_TRUE(IsWindow(gFrameWindow));
    }
    fs::remove(Beside("V!3DJWK.TMP"));
    Deliver("WORKBENCH CLOSING");
    EXPECT_EQ(Count(floor), 0);
}

// Any other program of the user on the desktop may send the furniture
// program's messages. Heard are the program folder's furniture program,
// which the user runs himself (reached by whatever path), and a program the
// design program started; ignored are this process itself (another
// program's end of the channel in it) and the same program in another folder,
// copied or linked there.
TEST_F(Furniture, OnlyTheProgramFoldersFurnitureProgramOrAProgramThisOneStartedIsHeard) {
    LayerRecord* floor = gCurrentDocument->workingLayer;
    LeaveFurniture({10.0f});
    const std::string furniture = Beside("V!3DJWK");
    fs::copy_file(VDECK_TALKER, furniture);
    {
        harness::Peer other;
        EXPECT_EQ(other.Broadcast("WORKBENCH CLOSING"), 1);
        S().Call([] {});
        S().Run();
        EXPECT_EQ(Count(floor), 0) << "a message of another program was taken";
    }

    fs::create_directories(Beside("elsewhere/linked"));
    fs::copy_file(VDECK_TALKER, Beside("elsewhere/V!3DJWK"));
    fs::create_hard_link(furniture, Beside("elsewhere/linked/V!3DJWK"));
    fs::create_directory_symlink(S().Folder(), Beside("folder link"));
    const struct {
        std::string program;
        bool heard;
    } runs[] = {
        {Beside("elsewhere/V!3DJWK"), false},
        {Beside("elsewhere/linked/V!3DJWK"), false},
        {furniture, true},
        {Beside("folder link/V!3DJWK"), true},
    };
    int taken = 0;
    for (const auto& run : runs) {
        RunByHand(run.program);
        taken += run.heard;
        EXPECT_EQ(Count(floor), taken) << run.program;
    }

    Deliver("WORKBENCH CLOSING");
    EXPECT_EQ(Count(floor), taken + 1) << "the started program's message was not taken";
}

// The estimator this program started ended without a word (killed), and a
// process started since has taken its id: what that process says is not the
// estimator's, nor that of a program this one started. Its closing leaves
// the estimator open in the program's eyes (the next estimate finds it
// ended and starts another), and its furniture message brings nothing in.
TEST_F(Furniture, AProcessThatTookAnEndedSiblingsIdIsNotThatSibling) {
    if (!testsupport::CanChooseProcessIds())
        GTEST_SKIP() << "only root may choose the id of the next process";
    LayerRecord* floor = gCurrentDocument->workingLayer;
    LeaveFurniture({10.0f});
    Install("V!3DEST", true);
    Command(CMD_ESTIMATE);
    ASSERT_EQ(gEstimatorOpen, 1);
    ASSERT_EQ(Runs("V!3DEST", 1).size(), 1u);
    const pid_t ended = static_cast<pid_t>(GetProcessId(gEstimatorProcess));
    const uint64_t endedStart = testsupport::StartTicksOf(ended);
    ASSERT_EQ(kill(ended, SIGKILL), 0);
    ASSERT_NO_FATAL_FAILURE(WaitForEstimatorToEnd());  // and collected: its id is free

    const std::string taker = Beside("taker");
    fs::copy_file(VDECK_TALKER, taker);
    std::ofstream(taker + ".SAY") << "CLOSING SPREADSHEET\tself\nWORKBENCH CLOSING\n";
    const pid_t pid = testsupport::StartWithId(ended, endedStart, [&] {
        std::ofstream(taker + ".HOLD") << "";
        pid_t started = -1;
        char* argv[] = {const_cast<char*>(taker.c_str()), nullptr};
        return posix_spawn(&started, taker.c_str(), nullptr, nullptr, argv, environ) == 0 ? started
                                                                                          : -1;
    });
    ASSERT_EQ(pid, ended) << "no process could take the ended estimator's id";
    fs::remove(taker + ".HOLD");
    RunUntilEnded(pid);
    ASSERT_TRUE(Said(taker, 2)) << "the process did not reach the design program";
    EXPECT_EQ(gEstimatorOpen, 1) << "a process that took the estimator's id closed it";
    EXPECT_NE(gEstimatorProcess, nullptr);
    EXPECT_EQ(Count(floor), 0) << "a process that took a started program's id brought furniture";
    // The estimator itself has ended: the next estimate starts it again.
    Command(CMD_ESTIMATE);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(Runs("V!3DEST", 2).size(), 2u);
}

}  // namespace
