// The estimator hand-off file byte for byte: the entries of a design with
// stairs, a railing, a deck and plants against a file built from the
// format's table, the handrail and lot values, and writes that fail. With
// VDECK_HANDOFF_OUT set, the round-trip test also leaves its file and the
// list it expects there for the estimator's reader (handoff_round_trip).
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>

#include "builders/builders.h"
#include "files_fixture.h"
#include "tests/estimator/handoff.h"

namespace {

class EstimatorHandoff : public FilesTest {
protected:
    void TearDown() override {
        DeleteEstimatorList();
        FilesTest::TearDown();
    }
    ObjectRecord* Plant(LayerRecord* layer, const char* name, int16_t age, float x) {
        ObjectRecord* p = Make(OBJ_PLANT, {{x, 0}, {x + 20, 0}, {x + 20, 20}, {x, 20}}, layer, 1);
        p->variant = age;
        p->plantInfo = static_cast<PlantInfo*>(std::calloc(1, sizeof(PlantInfo)));
        std::strncpy(p->plantInfo->CommonName, name, sizeof p->plantInfo->CommonName - 1);
        return p;
    }
    // Stairs, a railing and a deck on the first floor, plants on the first
    // floor (one of them in a group) and on the hidden third floor.
    void BuildDesign() {
        ObjectRecord* stairs = Make(OBJ_STAIRS, {{0, 300}, {0, 400}}, Floor(0));
        stairs->style = 800;
        ObjectRecord* railing = Make(OBJ_RAILING, {{100, 300}, {200, 300}}, Floor(0));
        railing->style = 802;
        for (ObjectRecord* o : {stairs, railing}) {
            o->params[0] = 36.0f, o->params[1] = 7.0f, o->params[2] = 10.0f;
            o->params[3] = 36.0f;
            o->paramFlags[0] = o->paramFlags[1] = 1;
        }
        railing->params[1] = 6.0f;
        ObjectRecord* deck =
            Make(OBJ_DECK, {{400, 300}, {600, 300}, {600, 450}, {400, 450}}, Floor(0), 1);
        deck->params[0] = 24.0f;
        deck->params[1] = 6.0f;
        for (VertexRecord* v = deck->firstVertex; v; v = v->next) {
            v->railHeight = 36.0f;
            v->sideFlags = SIDE_HANDRAIL;
        }
        Plant(Floor(0), "Red Maple", 3, 0);
        ObjectRecord* grouped = Plant(Floor(0), "Boxwood", 1, 100);
        ObjectRecord* other = Make(OBJ_LINE, {{0, 0}, {10, 0}}, Floor(0));
        SelectOnLayers(doc->firstLayer, SELECT_OFF, false);
        SelectDesignObject(grouped, SELECT_ON, false);
        SelectDesignObject(other, SELECT_ON, false);
        ASSERT_TRUE(GroupSelectedObjects(doc->firstLayer));
        gCurrentGroup = nullptr;
        Plant(Floor(2), "Dwarf Juniper", 0, 200);
        Floor(2)->visible = 0;
    }
    // The entries the format gives for the current counts and the default
    // lot of 150 by 150 feet: 11, 9, 8, 7, then the plants.
    static Handoff Expected(const std::vector<std::pair<std::string, int32_t>>& plants) {
        Handoff h;
        const int32_t feet =
            gHandrailLength > 0 ? int32_t(std::trunc(gHandrailLength / 12.0f)) + 1 : 0;
        h.Entry(11, gBalusterCount, "Total Baluster Count:")
            .Entry(9, gPostCount, "Total Post Count:")
            .Entry(8, feet, "Total Handrail Length:")
            .Entry(7, 0, "Lot Square Footage (\xB1)", 22500.0f);
        for (const auto& [name, age] : plants) h.Plant(name, age);
        return h.End();
    }
};

TEST_F(EstimatorHandoff, TheFileHoldsTheCountsTheLotAndThePlantsOfEveryFloorsChain) {
    BuildDesign();
    ASSERT_TRUE(WriteEstimatorFile(Path("V!EST.TMP").c_str()));
    EXPECT_GT(gBalusterCount, 0);
    EXPECT_GT(gPostCount, 0);
    EXPECT_GT(gHandrailLength, 0.0f);
    EXPECT_EQ(ReadBytes(Path("V!EST.TMP")),
              Expected({{"Red Maple", 3}, {"Dwarf Juniper", 0}}).bytes);
    EXPECT_EQ(gEstimatorList, nullptr);  // the list goes with the write
    EXPECT_EQ(gAreaCancelEnabled, 1);
    // The counts are taken afresh: a second write gives the same file.
    const int32_t balusters = gBalusterCount;
    ASSERT_TRUE(WriteEstimatorFile(Path("again.TMP").c_str()));
    EXPECT_EQ(gBalusterCount, balusters);
    EXPECT_EQ(ReadBytes(Path("again.TMP")), ReadBytes(Path("V!EST.TMP")));
}

// The estimator reads the hand-off file when it is told to, maybe while the
// design program writes it again: each read finds one whole file, the one
// before or the one after, never a part of one. A child process writes the
// file again and again, with two names of a plant in turn, while this one
// reads it until it has read each name many times (however slowly the
// child gets to write them).
TEST_F(EstimatorHandoff, AReaderRacingTheWriterReadsOnlyWholeFiles) {
    ObjectRecord* plant = Plant(Floor(0), "Tulip", 2, 0);
    const std::string file = Path("V!EST.TMP");
    std::vector<uint8_t> versions[2];
    for (int i = 0; i < 2; ++i) {
        std::strcpy(plant->plantInfo->CommonName, i ? "Rose" : "Tulip");
        ASSERT_TRUE(WriteEstimatorFile(file.c_str()));
        versions[i] = ReadBytes(file);
    }
    ASSERT_NE(versions[0], versions[1]);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        for (int n = 0;; ++n) {
            std::strcpy(plant->plantInfo->CommonName, n % 2 ? "Rose" : "Tulip");
            WriteEstimatorFile(file.c_str());
        }
    }
    int seen[2] = {0, 0}, torn = 0;
    // Only a child that never writes ends the reading, as a failure.
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (torn == 0 && (seen[0] < 200 || seen[1] < 200) &&
           std::chrono::steady_clock::now() < end) {
        const std::vector<uint8_t> got = ReadBytes(file);
        if (got == versions[0]) {
            ++seen[0];
        } else if (got == versions[1]) {
            ++seen[1];
        } else {
            ++torn;
        }
    }
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    EXPECT_EQ(torn, 0);
    EXPECT_GE(seen[0], 200);
    EXPECT_GE(seen[1], 200);
}

TEST_F(EstimatorHandoff, TwoPlantsAloneMakeSevenHundredSixtyFourBytes) {
    Plant(Floor(0), "Tulip", 2, 0);
    Plant(Floor(1), "Tulip", 2, 50);
    ASSERT_TRUE(WriteEstimatorFile(Path("V!EST.TMP").c_str()));
    const std::vector<uint8_t> got = ReadBytes(Path("V!EST.TMP"));
    EXPECT_EQ(got.size(), 764u);
    EXPECT_EQ(got, Expected({{"Tulip", 2}, {"Tulip", 2}}).bytes);
}

TEST_F(EstimatorHandoff, TheHandrailCountsWholeFeetPlusOne) {
    struct Case {
        float points;  // at the default plan scale of 36: two points an inch
        int32_t value;
        float inches;
    };
    for (const Case& c :
         {Case{48, 3, 24}, Case{0, 0, 0}, Case{47.9f, 2, 23.95f}, Case{240, 11, 120}}) {
        gHandrailLength = c.points;
        EXPECT_EQ(ConvertHandrailLength(doc->settings), c.value) << c.points;
        EXPECT_FLOAT_EQ(gHandrailLength, c.inches);
    }
}

TEST_F(EstimatorHandoff, TheLotAreaIsSquareFeetWhateverTheUnit) {
    // 100 by 50 feet: 1200 by 600 inches, 2400 by 1200 plan points.
    Set(doc->settings, DS_LOT_LEFT, -1200);
    Set(doc->settings, DS_LOT_RIGHT, 1200);
    Set(doc->settings, DS_LOT_TOP, -600);
    Set(doc->settings, DS_LOT_BOTTOM, 600);
    for (uint16_t unit : {1, 2, 5, 8}) {
        Set(doc->settings, DS_UNIT_CODE, unit);
        PrepareEstimatorData();
        ASSERT_NE(gEstimatorList, nullptr);
        const EstimatorEntry* lot = gEstimatorList->next->next->next;
        ASSERT_EQ(lot->kind, 7);
        EXPECT_EQ(lot->f5, 5000.0f) << unit;
        EXPECT_EQ(lot->next, nullptr);
    }
    // A lot without width has no area.
    Set(doc->settings, DS_LOT_RIGHT, -1200);
    PrepareEstimatorData();
    EXPECT_EQ(gEstimatorList->next->next->next->f5, 0.0f);
}

TEST_F(EstimatorHandoff, AFileThatCannotBeWrittenFails) {
    // A folder that cannot take the file: read-only (for a user other than
    // root), one under a file, a file system that takes no files, a disk
    // that is full.
    const std::string readOnly = Path("locked");
    ASSERT_EQ(mkdir(readOnly.c_str(), 0555), 0);
    if (geteuid() != 0) {
        EXPECT_FALSE(WriteEstimatorFile((readOnly + "/V!EST.TMP").c_str()));
    }
    WriteBytes(Path("plain"), {1});
    EXPECT_FALSE(WriteEstimatorFile(Path("plain/V!EST.TMP").c_str()));
    EXPECT_FALSE(WriteEstimatorFile("/proc/V!EST.TMP"));
    EXPECT_FALSE(WriteEstimatorFile("/dev/full"));
    // Without a design nothing is written.
    DocumentRecord* d = gCurrentDocument;
    gCurrentDocument = nullptr;
    EXPECT_FALSE(WriteEstimatorFile(Path("none.TMP").c_str()));
    gCurrentDocument = d;
    EXPECT_FALSE(std::ifstream(Path("none.TMP")).good());
}

// The file of the first test for the estimator's own reader: with
// VDECK_HANDOFF_OUT set (a folder), V!EST.TMP and the list the estimator
// should read from it ("kind|label|age|quantity|value|f5" a line) go there.
class HandoffRoundTrip : public EstimatorHandoff {};

TEST_F(HandoffRoundTrip, WritesTheFileForTheEstimator) {
    BuildDesign();
    PrepareEstimatorData();
    std::string expected;
    for (const EstimatorEntry* e = gEstimatorList; e; e = e->next) {
        const int32_t quantity = e->kind == 4 ? 1 : 0;
        expected += std::to_string(e->kind) + "|" + e->label + "|" + std::to_string(e->l2) + "|" +
                    std::to_string(quantity) + "|" + std::to_string(e->value) + "|" +
                    std::to_string(int(e->f5)) + "\n";
    }
    ASSERT_EQ(std::count(expected.begin(), expected.end(), '\n'), 6);
    const char* out = std::getenv("VDECK_HANDOFF_OUT");
    const std::string folder = out ? out : session.Folder();
    ASSERT_TRUE(WriteEstimatorFile((folder + "/V!EST.TMP").c_str()));
    std::ofstream(folder + "/expected.txt") << expected;
}

}  // namespace
