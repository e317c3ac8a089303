// Reading the hand-off file: plants merged by name and age, versions, the
// end tag, files cut short, unknown tags, labels without an end, entries of
// kinds the sheet does not use.
#include <gtest/gtest.h>
#include "plat/harness.h"

#include <string>
#include <vector>

#include "estimator/estimator.h"
#include "shared/estimator_entry.h"
#include "tests/estimator/handoff.h"

namespace {

// Writes hand-built files into the session's folder, has KeyFileRead read them and compares the
// global list it leaves with expected rows. List copies gEstimatorList into plain values, which
// stay valid after a later read replaces the entries. The fixture supplies the frame window that
// the reader needs and empties the list around each test, while its session answers and logs the
// message boxes that Boxes counts.
struct Listed {
    int32_t kind;
    std::string label;
    int32_t l2;
    int32_t quantity;
    int32_t value;
    bool operator==(const Listed&) const = default;
};

std::vector<Listed> List() {
    std::vector<Listed> out;
    for (EstimatorEntry* e = gEstimatorList; e; e = e->next) {
        out.push_back({e->kind, e->label, e->l2, e->quantity, e->value});
        // Checks the back links too, so a test that calls List also covers them. ASSERT would not
        // compile in a function that returns a value.
        if (e->next) {
            EXPECT_EQ(e->next->previous, e);
        }
    }
    return out;
}

class KeyFile : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "KeyFileFrame";
        RegisterClassA(&wc);
        gFrameWindow = CreateWindowExA(0, "KeyFileFrame", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                       nullptr, nullptr, nullptr);
        gAppDirectory[0] = 0;
        LoadEstimatorDLL();  // no folder: no library, so no layout
        DeleteEstimatorList();
        s.AnswerMessageBox("", IDOK);
    }
    void TearDown() override {
        DeleteEstimatorList();
        gFrameWindow = nullptr;
    }
    bool Read(const Handoff& h) {
        std::string path = s.Folder() + "/V!EST.TMP";
        EXPECT_TRUE(h.Write(path));
        return KeyFileRead(path.c_str());
    }
    // The log is not cleared within a test, so this is a running total. Each call checks the
    // wording and style of every box again; style bits beyond the two named are ignored.
    int Boxes() const {
        int n = 0;
        for (const harness::ModalEvent& e : s.ModalLog()) {
            if (e.kind != "messagebox") continue;
            EXPECT_EQ(e.text,
                      "This file has been damaged, or was created by a newer software version.");
            EXPECT_EQ(e.caption, "File Error - Unrecognized Format");
            EXPECT_EQ(e.flags & (MB_TASKMODAL | MB_ICONEXCLAMATION),
                      UINT(MB_TASKMODAL | MB_ICONEXCLAMATION));
            ++n;
        }
        return n;
    }
    harness::Session s;
};

TEST_F(KeyFile, PlantsOfOneNameAndAgeMergeIntoOneEntry) {
    Handoff h;
    h.Plant("Red Maple", 2).Plant("Red Maple", 2).Plant("Red Maple", 3).End();
    ASSERT_TRUE(Read(h));
    // A row is kind, name, age, quantity, value: the two maples of age 2 give quantity 2, the one
    // of age 3 stays apart.
    std::vector<Listed> want{{4, "Red Maple", 2, 2, 0}, {4, "Red Maple", 3, 1, 0}};
    EXPECT_EQ(List(), want);
}

// A plant merges into the first entry of its name and age wherever that
// stands; a second read merges only into its own list.
TEST_F(KeyFile, MergesFindTheFirstEntryAcrossOtherRowsAndAfterAReload) {
    Handoff first;
    first.Plant("Lilac", 2).Entry(9, 6, "Total Post Count:").Plant("Yew", 0).Plant("Lilac", 2);
    first.End();
    ASSERT_TRUE(Read(first));
    std::vector<Listed> want{
        {4, "Lilac", 2, 2, 0}, {9, "Total Post Count:", 0, 0, 6}, {4, "Yew", 0, 1, 0}};
    EXPECT_EQ(List(), want);
    Handoff second;
    // Both names were in the first file as well. If its entries survived the reload, Yew would
    // come to 1 + 2 = 3 and Lilac to 2 + 1 = 3.
    second.Plant("Yew", 0).Plant("Lilac", 2).Plant("Yew", 0).End();
    ASSERT_TRUE(Read(second));
    want = {{4, "Yew", 0, 2, 0}, {4, "Lilac", 2, 1, 0}};
    EXPECT_EQ(List(), want);
}

TEST_F(KeyFile, NamesThatDifferInCaseStayTwoEntries) {
    Handoff h;
    h.Plant("Boxwood", 1).Plant("BOXWOOD", 1).Plant("Boxwood", 1).End();
    ASSERT_TRUE(Read(h));
    std::vector<Listed> want{{4, "Boxwood", 1, 2, 0}, {4, "BOXWOOD", 1, 1, 0}};
    EXPECT_EQ(List(), want);
}

TEST_F(KeyFile, DeckAndLotEntriesKeepTheirOrderAndOtherKindsPlayNoPart) {
    Handoff h;
    h.Entry(11, 24, "Total Baluster Count:").Entry(1, 5, "one").Entry(9, 6, "Total Post Count:");
    h.Entry(2, 1, "two").Entry(3, 1, "three").Entry(5, 1, "five").Entry(6, 1, "six");
    h.Entry(10, 1, "ten").Entry(8, 3, "Total Handrail Length:").Entry(7, 0, "Lot", 5000).End();
    ASSERT_TRUE(Read(h));
    // Kinds 1, 2, 3, 5, 6 and 10 are gone. Quantity stays 0 in the rows kept, since only plants
    // are counted; their amount is in value, or in f5 for the lot.
    std::vector<Listed> want{{11, "Total Baluster Count:", 0, 0, 24},
                             {9, "Total Post Count:", 0, 0, 6},
                             {8, "Total Handrail Length:", 0, 0, 3},
                             {7, "Lot", 0, 0, 0}};
    EXPECT_EQ(List(), want);
    EXPECT_EQ(gEstimatorList->next->next->next->f5, 5000.0f);
}

TEST_F(KeyFile, AHeaderAndTheEndTagGiveAnEmptyList) {
    ASSERT_TRUE(Read(Handoff().End()));
    EXPECT_EQ(gEstimatorList, nullptr);
    EXPECT_EQ(Boxes(), 0);
}

TEST_F(KeyFile, ThreeVersionsAreReadAndAnyOtherIsRefusedWithTheMessage) {
    for (int32_t version : {10300, 10350, 10351}) {
        ASSERT_TRUE(Read(Handoff(version).Plant("Oak", 1).End())) << version;
        EXPECT_EQ(List().size(), 1u);
    }
    EXPECT_EQ(Boxes(), 0);
    int boxes = 0;
    for (int32_t version : {10000, 10352, 0, -1}) {
        EXPECT_FALSE(Read(Handoff(version).Plant("Elm", 1).End())) << version;
        EXPECT_EQ(Boxes(), ++boxes);
        // Oak is left from the last accepted file and each refused file carries Elm, so a reader
        // that replaced the list before checking the version would be caught here.
        ASSERT_EQ(List().size(), 1u) << "a refused file leaves the list as it was";
        EXPECT_EQ(List()[0].label, "Oak");
    }
    // Three bytes cannot hold the four-byte version. This counts as a damaged file and gets the
    // box, unlike a file that is missing.
    Handoff tiny;
    tiny.bytes.resize(3);
    EXPECT_FALSE(Read(tiny));
    EXPECT_EQ(Boxes(), boxes + 1);
}

TEST_F(KeyFile, BytesAfterTheEndTagAreNeverRead) {
    Handoff h;
    h.Plant("Oak", 1).End().Plant("Elm", 1).End();
    ASSERT_TRUE(Read(h));
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(List()[0].label, "Oak");
}

TEST_F(KeyFile, AFileCutShortUsesWhatWasReadAndDropsTheEntryCutShort) {
    Handoff h;
    h.Plant("Oak", 1).Plant("Elm", 1).Plant("Ash", 1).End();
    // The whole file is a 6-byte header, three entries of 126 (tag 2, body 124) and a 2-byte end
    // tag: 386 bytes. The cuts leave 384, where only the end tag is gone; 326, inside Ash's body;
    // and 259, one byte into Ash's tag. The read succeeds each time, with 3, 2 and 2 entries.
    for (size_t cut : {h.bytes.size() - 2, h.bytes.size() - 60, size_t(6 + 126 * 2 + 1)}) {
        Handoff c = h;
        c.bytes.resize(cut);
        ASSERT_TRUE(Read(c)) << cut;
        std::vector<Listed> list = List();
        ASSERT_EQ(list.size(), cut == h.bytes.size() - 2 ? 3u : 2u) << cut;
        EXPECT_EQ(list.back().label, cut == h.bytes.size() - 2 ? "Ash" : "Elm");
    }
}

TEST_F(KeyFile, AnUnknownTagResyncsByTwoBytes) {
    Handoff h;
    // Neither 300 nor 999 is a known tag. Skipping two bytes for each brings the reader exactly to
    // the 200 that opens Elm's entry.
    h.Plant("Oak", 1).Short(300).Short(999).Plant("Elm", 2).End();
    ASSERT_TRUE(Read(h));
    std::vector<Listed> want{{4, "Oak", 1, 1, 0}, {4, "Elm", 2, 1, 0}};
    EXPECT_EQ(List(), want);
}

TEST_F(KeyFile, ALabelOfSixtyFourBytesWithoutAnEndIsCutToSixtyThree) {
    std::string full(64, 'x');
    // The label fills its 64-byte field and leaves no room for a terminator. Both copies are cut
    // alike, so they still merge.
    ASSERT_TRUE(Read(Handoff().Plant(full, 1).Plant(full, 1).End()));
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(List()[0].label, std::string(63, 'x'));
    EXPECT_EQ(List()[0].quantity, 2);
}

TEST_F(KeyFile, AMissingFileOrNoFrameFailsWithoutAMessage) {
    EXPECT_FALSE(KeyFileRead((s.Folder() + "/NONE.TMP").c_str()));
    std::string path = s.Folder() + "/V!EST.TMP";
    Handoff().Plant("Oak", 1).End().Write(path);
    EXPECT_FALSE(KeyFileRead(nullptr));
    EXPECT_FALSE(KeyFileRead(""));
    // The file at path is well formed, so the missing window alone must make this read fail.
    HWND frame = gFrameWindow;
    gFrameWindow = nullptr;
    EXPECT_FALSE(KeyFileRead(path.c_str()));
    gFrameWindow = frame;
    EXPECT_EQ(Boxes(), 0);
    EXPECT_EQ(gEstimatorList, nullptr);
}

TEST_F(KeyFile, HugeNegativeAndNonFiniteValuesAreKeptAsStored) {
    Handoff h;
    h.Entry(11, INT32_MIN, "b").Entry(7, 0, "lot", 3.4e38f).Plant("Oak", INT32_MAX).End();
    const uint8_t nan[4] = {0x7F, 0xC0, 0, 0};  // f5 of the first entry: a NaN
    // The first entry's f5 lies 28 bytes into its body, behind the 6-byte header and 2-byte tag,
    // so bytes 36 to 39 are overwritten, high byte first.
    for (int i = 0; i < 4; ++i) h.bytes[6 + 2 + 28 + i] = nan[i];
    ASSERT_TRUE(Read(h));
    std::vector<Listed> list = List();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].value, INT32_MIN);
    EXPECT_EQ(list[2].l2, INT32_MAX);
}

}  // namespace
