// One-level undo: a created object is unlinked and linked again, on the
// floor it came from; the record is discarded by the next press and by the
// commands that change the selection; after a wall join nothing is undone.
#include "tests/tools/tools_fixture.h"
#include "resources/command_ids.h"
#include "shell/shell.h"
#include "tools/tools.h"

namespace toolstest {
namespace {

using Undo = ToolsTest;

// Compares addresses only and never reads through o, so it can be asked about an object that is in
// no list. An empty layer gives false.
bool OnLayer(const LayerRecord* layer, const ObjectRecord* o) {
    for (const ObjectRecord* p = layer->firstObject; p; p = p->next) {
        if (p == o) return true;
    }
    return false;
}

class CreationUndo : public ToolsTest {
protected:
    // The record a creating tool leaves: its code, the object and the flag.
    ObjectRecord* Created(uint16_t code, LayerRecord* layer) {
        ObjectRecord* o = MakeWall({{100, 100}, {300, 100}});
        Do([&] {
            // An object has a single next link, so it must leave the working floor's list before
            // it enters another layer's.
            if (layer != Floor()) {
                UnlinkObject(o);
                AddObjectToLayer(o, layer);
            }
            // The record is split between the document (code and undone flag) and two globals
            // (availability and object), so all four are set together.
            Doc()->undoCode = code;
            Doc()->undone = 0;
            gUndoAvailable = 1;
            gLastCreatedObject = o;
        });
        return o;
    }
};

// The same pointer is looked up after both presses, so the redo has to link the very object that
// was unlinked, not a copy.
TEST_F(CreationUndo, UndoUnlinksTheObjectAndRedoLinksItAgain) {
    ObjectRecord* wall = Created(UNDO_WALL, Floor());
    EXPECT_EQ(UndoItem(), std::make_pair(std::string("Undo Wall"), true));
    PressUndo();
    EXPECT_FALSE(OnLayer(Floor(), wall));
    EXPECT_EQ(UndoItem(), std::make_pair(std::string("Redo Wall"), true));
    PressUndo();
    EXPECT_TRUE(OnLayer(Floor(), wall));
    EXPECT_EQ(UndoItem(), std::make_pair(std::string("Undo Wall"), true));
}

// The wall sits on a floor other than the working one, so a redo that linked it to the working
// floor would fail the last check.
TEST_F(CreationUndo, RedoPutsTheObjectBackOnItsOwnFloor) {
    LayerRecord* second = Doc()->firstLayer->next;
    ObjectRecord* wall = Created(UNDO_ROOF, second);
    PressUndo();
    EXPECT_FALSE(OnLayer(second, wall));
    PressUndo();
    EXPECT_TRUE(OnLayer(second, wall));
    EXPECT_FALSE(OnLayer(Floor(), wall));
}

TEST_F(CreationUndo, TheNextPressFreesAnUndoneObjectForGood) {
    Created(UNDO_WALL, Floor());
    PressUndo();
    EXPECT_EQ(CountObjects(), 0);
    // One point means press and release in the same place, clear of any object, so the press alone
    // has to discard the record.
    Gesture(TOOL_POINTER, {{600, 600}});
    EXPECT_EQ(UndoItem(), std::make_pair(std::string("Undo"), false));
    EXPECT_EQ(gLastCreatedObject, nullptr);
    PressUndo();
    EXPECT_EQ(CountObjects(), 0);
}

TEST_F(Undo, CommandsThatChangeTheSelectionDiscardTheRecord) {
    struct Case {
        const char* what;
        uint16_t command;  // 0: the right arrow key
    } cases[] = {{"Select All", CMD_SELECT_ALL}, {"Nudge", CMD_NUDGE_LEFT}, {"arrow key", 0}};
    for (const Case& c : cases) {
        ObjectRecord* a = Make(OBJ_POLYGON, {{100, 100}, {200, 100}, {200, 200}}, true, true);
        Make(OBJ_LINE, {{400, 400}, {500, 400}});
        Gesture(TOOL_POINTER, {{150, 100}, {180, 130}});
        if (c.command) {
            Do([&] { SendFrameCommand(c.command); });
            S().Run();
        } else {
            S().Key(VK_RIGHT);
            S().Run();
        }
        // Taken after the command, so a nudge's own movement is part of the picture that Ctrl+Z
        // must leave alone.
        const ModelImage after = Snapshot();
        EXPECT_EQ(UndoItem(), std::make_pair(std::string("Undo"), false)) << c.what;
        PressUndo();
        EXPECT_TRUE(SameModel(Snapshot(), after)) << c.what;
        // Disposing of the head until the list is empty gives the next case a bare floor.
        Do([&] {
            while (Floor()->firstObject) DisposeObject(Floor()->firstObject);
        });
        (void)a;
    }
}

TEST_F(Undo, AfterAWallJoinNothingIsUndone) {
    ObjectRecord* a = MakeWall({{100, 100}, {200, 100}});
    MakeWall({{300, 100}, {300, 300}});
    // Only the end at (200, 100) is selected, so the drag is meant to carry that point, not the
    // whole wall, onto the other wall's start at (300, 100).
    Do([&] { GetLastVertex(a)->selected = 1; });
    Gesture(TOOL_POINTER, {{200, 100}, {300, 100}});
    // Without this the comparison below could pass on two walls that never joined.
    ASSERT_EQ(CountObjects(), 1);
    const ModelImage joined = Snapshot();
    PressUndo();
    EXPECT_TRUE(SameModel(Snapshot(), joined));
}

}  // namespace
}  // namespace toolstest
