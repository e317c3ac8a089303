// Accelerator tables: keys that become commands in the frame program, the
// modifiers they need and the items they stand for.
#include "menus_fixture.h"
#include "plat/resource_registry.h"

using namespace menutest;

namespace {

// The table is loaded before session.Start, since the loop in FrameProgram asks gAccel for each
// message. gLog is shared by all the tests, so it is cleared once for what an earlier test left
// and again after Start to drop the messages of the frame's creation.
class Accelerators : public ::testing::Test {
protected:
    void SetUp() override {
        gLog.clear();
        plat::res::AddAccelerators("MdiAccel",
                                   {
                                       {FVIRTKEY | FCONTROL, 'N', kNew},
                                       {FVIRTKEY | FCONTROL, 'Z', kUndo},  // greyed in the menu
                                       {FVIRTKEY | FSHIFT, VK_INSERT, kPaste},
                                       {FVIRTKEY | FALT, VK_F2, kAbout},
                                       {0, '?', kOpen},  // a typed character
                                   });
        // The lower-case name finds the table added as "MdiAccel", so the lookup must ignore case.
        gAccel = LoadAcceleratorsA(nullptr, "mdiaccel");
        ASSERT_TRUE(gAccel);
        session.Start(FrameProgram);
        gLog.clear();
    }
    // gAccel outlives the fixture; a handle left here would make the next frame program translate
    // keys too.
    void TearDown() override { gAccel = nullptr; }

    void chord(int modifier, int vk) {
        session.KeyDown(modifier);
        session.Key(vk);
        session.KeyUp(modifier);
        session.Run();
    }

    harness::Session session;
};

}  // namespace

TEST_F(Accelerators, AKeyBecomesItsCommandAfterTheMenuIsBroughtUpToDate) {
    chord(VK_CONTROL, 'N');
    // The final 1 is the high word of wParam, which marks an accelerator; a menu choice logs 0.
    // The pop-up index is 0 because New stands in File.
    std::vector<std::string> want{"initmenu", "initmenupopup 0", "command 101 1"};
    EXPECT_EQ(gLog, want);
    gLog.clear();
    chord(VK_SHIFT, VK_INSERT);
    EXPECT_EQ(only("command"), std::vector<std::string>{"command 203 1"});
    gLog.clear();
    chord(VK_MENU, VK_F2);
    EXPECT_EQ(only("command"), std::vector<std::string>{"command 301 1"});
    EXPECT_TRUE(only("entermenuloop").empty());  // Alt+F2 does not select the bar
    gLog.clear();
    // An entry without FVIRTKEY is matched against WM_CHAR, so it works only after
    // TranslateMessage has turned the key press into a character.
    session.Type("?");
    session.Run();
    EXPECT_EQ(only("command"), std::vector<std::string>{"command 102 1"});
}

// Neither plain N nor Shift+N leaves anything in gLog, so the whole log at the end comes from
// Ctrl+Z. Index 1 is Edit, which holds Undo.
TEST_F(Accelerators, ModifiersMustMatchAndGreyedItemsSwallowTheKey) {
    session.Key('N');  // without Ctrl
    chord(VK_SHIFT, 'N');
    chord(VK_CONTROL, 'Z');  // Undo is greyed
    EXPECT_TRUE(only("command").empty());
    // The greyed item was brought up to date, then the key swallowed.
    EXPECT_EQ(gLog, (std::vector<std::string>{"initmenu", "initmenupopup 1"}));
}

TEST(AcceleratorTables, CreateCopyAndDestroy) {
    harness::Session s;
    ACCEL entries[] = {{FVIRTKEY, VK_F1, 1}, {FVIRTKEY | FCONTROL, 'S', 5}};
    HACCEL t = CreateAcceleratorTableA(entries, 2);
    ASSERT_TRUE(t);
    // With a null buffer the call copies nothing and returns the number of entries.
    EXPECT_EQ(CopyAcceleratorTableA(t, nullptr, 0), 2);
    // Zeroed so that out[1].key still being 0 shows that the copy stopped at the one entry asked
    // for, though the table holds two.
    ACCEL out[4]{};
    EXPECT_EQ(CopyAcceleratorTableA(t, out, 1), 1);
    EXPECT_EQ(out[0].key, VK_F1);
    EXPECT_EQ(out[1].key, 0);
    EXPECT_TRUE(DestroyAcceleratorTable(t));
    EXPECT_FALSE(DestroyAcceleratorTable(t));
    EXPECT_EQ(CreateAcceleratorTableA(entries, 0), nullptr);
    EXPECT_EQ(LoadAcceleratorsA(nullptr, "Nothing"), nullptr);
}
