// The program's own clipboard end to end: Ctrl+C, Ctrl+X and Ctrl+V in the
// real program, offsets that grow with each paste, the floor the copy came
// from, doors inside their walls, dimensions with their labels, other design
// windows, and the generated parts of pasted composite objects.
#include "tests/files/exchange_fixture.h"

#include "builders/builders.h"
#include "files/files.h"
#include "files/stream_write.h"
#include "resources/command_ids.h"

namespace {

// Drives copy, cut and paste through the keyboard and then inspects the model's records. A test
// builds objects, selects them, sends the keys and compares the floor's object list, in which
// pasted objects follow the originals. The private scrap carries the objects from one key to the
// next, so a test may change the working floor or open another design in between. This text is the
// notice expected when the paste goes to a floor other than the working one.
constexpr const char* kOtherFloor =
    "The objects will be Pasted to the same floor they were Copied from.  To Copy and Paste "
    "from one floor to another, use the Copy To Floor option.";

class Clipboard : public ExchangeUi {
protected:
    void TearDown() override {
        // The scrap is global and would otherwise outlast the test that filled it.
        Do([] { FreePrivateScrap(); });
        ExchangeUi::TearDown();
    }

    // Reads the first vertex, so the object must have one.
    static float X(const ObjectRecord* o) { return o->firstVertex->position[0]; }
    static float Z(const ObjectRecord* o) { return o->firstVertex->position[2]; }

    // Looks only at groups directly on the layer and wants the exact number of direct children;
    // asking for 0 finds groups left empty.
    static int CountGroups(const LayerRecord* layer, int members) {
        int n = 0;
        for (const ObjectRecord* o = layer->firstObject; o; o = o->next) {
            if (o->kind != OBJ_GROUP) continue;
            int m = 0;
            for (const ObjectRecord* c = o->firstChild; c; c = c->next) ++m;
            if (m == members) ++n;
        }
        return n;
    }
};

TEST_F(Clipboard, EachPasteLandsThirtySixFurther) {
    ObjectRecord* line = Make(OBJ_LINE, {{10, 20}, {110, 20}});
    SelectOnly({line});
    CtrlKey('C');
    for (int i = 0; i < 3; ++i) CtrlKey('V');
    std::vector<ObjectRecord*> got = Objects(Floor());
    ASSERT_EQ(got.size(), 4u);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        // The offset adds up over pastes of one copy: the first vertex lands at x 46, 82 and 118.
        EXPECT_FLOAT_EQ(X(got[i]), 10.0f + 36.0f * float(i));
        EXPECT_FLOAT_EQ(Z(got[i]), 20.0f + 36.0f * float(i));
        EXPECT_FLOAT_EQ(got[i]->firstVertex->next->position[0], 110.0f + 36.0f * float(i));
    }
    // Only the last paste is selected, and the original stayed where it was.
    EXPECT_TRUE(IsObjectSelected(got[3]));
    EXPECT_FALSE(IsObjectSelected(got[2]));
    EXPECT_FLOAT_EQ(X(got[0]), 10.0f);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(GetSettingU32(Settings(), DS_MODIFIED), 1u);
}

TEST_F(Clipboard, APasteGoesToTheFloorOfTheCopy) {
    LayerRecord* first = Layer("First Floor");
    LayerRecord* second = Layer("Second Floor");
    ASSERT_EQ(Floor(), first);
    ObjectRecord* line = Make(OBJ_LINE, {{0, 0}, {50, 0}});
    SelectOnly({line});
    CtrlKey('C');
    // The working floor changes after the copy, so a paste that followed it would land on the
    // second floor.
    Do([&] {
        first->working = 0;
        first->visible = 0;  // hidden as well: the paste shows it for the move
        second->working = 1;
        Doc()->workingLayer = second;
    });
    CtrlKey('V');
    EXPECT_EQ(Boxes(), (std::vector<std::string>{std::string(gAlertTitle) + "|" + kOtherFloor}));
    std::vector<ObjectRecord*> got = Objects(first);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_FLOAT_EQ(X(got[1]), 36.0f);
    EXPECT_EQ(CountObjects(second), 0);
    // The paste may switch floors for its own work, but the working layer and the flags must be as
    // before once it is done.
    EXPECT_EQ(Floor(), second);
    EXPECT_EQ(first->working, 0);
    EXPECT_EQ(first->visible, 0);
    EXPECT_EQ(second->working, 1);
}

TEST_F(Clipboard, ADoorCopiedAloneWritesNothing) {
    ObjectRecord* wall = MakeWall({{0, 0}, {200, 0}});
    ObjectRecord* door = MakeOpening(OBJ_DOOR, wall, 0);
    SelectOnly({door});
    CtrlKey('C');
    EXPECT_EQ(gPrivateScrapSize, 2);  // the end tag alone
    CtrlKey('V');
    EXPECT_EQ(CountObjects(Floor()), 1);
    // The wall still has the original door as its only child, so the paste added nothing inside it
    // either.
    EXPECT_EQ(wall->firstChild, door);
    EXPECT_EQ(door->next, nullptr);
}

TEST_F(Clipboard, ADimensionWithItsLabelPastesAsOneGroupedPair) {
    ObjectRecord* dimension = nullptr;
    Do([&] {
        dimension = CreateDimensionObject(0, 0, 300, 0, 150, 40, Floor());
        // Closes the group left current by the dimension, so that later objects do not join it.
        gCurrentGroup = nullptr;
    });
    ASSERT_NE(dimension, nullptr);
    ASSERT_EQ(CountGroups(Floor(), 2), 1);
    // The group is selected, not the dimension alone, so the label is copied with it.
    SelectOnly({dimension->parent});
    CtrlKey('C');
    CtrlKey('V');
    EXPECT_EQ(CountGroups(Floor(), 2), 2);
    EXPECT_EQ(CountGroups(Floor(), 0), 0);
    EXPECT_EQ(CountObjects(Floor()), 2);
    const ObjectRecord* pasted = Floor()->firstObject->next;
    ASSERT_EQ(pasted->kind, OBJ_GROUP);
    const ObjectRecord* pastedDimension = pasted->firstChild;
    ASSERT_NE(pastedDimension, nullptr);
    const DimensionLink* link = GetDimensionLink(pastedDimension);
    ASSERT_NE(link, nullptr);
    ASSERT_NE(link->label, nullptr);
    // The pasted dimension must link to the label in its own group; a link still naming the
    // original label would fail here.
    EXPECT_EQ(link->label->parent, pasted);
    EXPECT_FLOAT_EQ(X(pastedDimension), X(dimension) + 36.0f);
    EXPECT_FLOAT_EQ(X(link->label), X(GetDimensionLink(dimension)->label) + 36.0f);
}

TEST_F(Clipboard, CutThenPastePutsTheObjectsBackThirtySixOff) {
    ObjectRecord* line = Make(OBJ_LINE, {{5, 5}, {65, 5}});
    SelectOnly({line});
    CtrlKey('X');
    EXPECT_EQ(CountObjects(Floor()), 0);
    CtrlKey('V');
    std::vector<ObjectRecord*> got = Objects(Floor());
    ASSERT_EQ(got.size(), 1u);
    // Although the original is gone, the offset still applies: 5 + 36 = 41.
    EXPECT_FLOAT_EQ(X(got[0]), 41.0f);
    EXPECT_FLOAT_EQ(Z(got[0]), 41.0f);
}

// One click on a wall of a room picks the segment under it: two of the
// room's handles. The copy is the whole room all the same, and it moves
// whole: no corner of it stays on the original.
class OneClickWall : public Clipboard {
protected:
    // The same corners, in the same order, as the room built below; ExpectCornersOff compares them
    // by index.
    static constexpr float kCorners[4][2] = {{0, 0}, {240, 0}, {240, 180}, {0, 180}};

    ObjectRecord* PickTopWallOfARoom() {
        ObjectRecord* room = MakeWall({{0, 0}, {240, 0}, {240, 180}, {0, 180}}, 1);
        // The point (120, 0) is the middle of the segment from (0, 0) to (240, 0), so its two end
        // vertices are the ones picked.
        Click(ScreenOf(120, 0));
        int picked = 0;
        for (const VertexRecord* v = room->firstVertex; v; v = v->next) picked += v->selected;
        EXPECT_EQ(picked, 2);
        return room;
    }

    // Wants every corner moved by the same amount and selected. With an offset of 36, corner (240,
    // 180) must be at (276, 216).
    static void ExpectCornersOff(const ObjectRecord* room, float off) {
        int i = 0;
        for (const VertexRecord* v = room->firstVertex; v; v = v->next, ++i) {
            SCOPED_TRACE(i);
            // Stops before a fifth vertex would read past the table; the count after the loop
            // catches a room with too few.
            ASSERT_LT(i, 4);
            EXPECT_FLOAT_EQ(v->position[0], kCorners[i][0] + off);
            EXPECT_FLOAT_EQ(v->position[2], kCorners[i][1] + off);
            EXPECT_TRUE(v->selected);
        }
        EXPECT_EQ(i, 4);
    }
};

TEST_F(OneClickWall, CopyThenPasteGivesTheRoomThirtySixOff) {
    ObjectRecord* room = PickTopWallOfARoom();
    CtrlKey('C');
    CtrlKey('V');
    std::vector<ObjectRecord*> got = Objects(Floor());
    ASSERT_EQ(got.size(), 2u);
    ASSERT_EQ(got[0], room);
    ExpectCornersOff(got[1], 36.0f);
    // The original loses the two handles the click had picked, so a following move would take the
    // copy alone.
    for (const VertexRecord* v = room->firstVertex; v; v = v->next) EXPECT_FALSE(v->selected);
}

TEST_F(OneClickWall, CutThenPasteGivesTheSameRoomThirtySixOff) {
    PickTopWallOfARoom();
    CtrlKey('X');
    EXPECT_EQ(CountObjects(Floor()), 0);
    CtrlKey('V');
    std::vector<ObjectRecord*> got = Objects(Floor());
    ASSERT_EQ(got.size(), 1u);
    ExpectCornersOff(got[0], 36.0f);
}

TEST_F(Clipboard, APasteIntoAnotherDesignFindsItsFloorByName) {
    LayerRecord* second = Layer("Second Floor");
    Do([&] {
        Layer("First Floor")->working = 0;
        second->working = 1;
        Doc()->workingLayer = second;
    });
    ObjectRecord* line = Make(OBJ_LINE, {{0, 0}, {50, 0}});
    SelectOnly({line});
    CtrlKey('C');
    // Kept to prove that the new design became the current one; otherwise the floor checks would
    // look at the old design.
    DocumentRecord* copiedFrom = Doc();
    CtrlKey('N');
    ASSERT_NE(Doc(), copiedFrom);
    ASSERT_EQ(Floor(), Layer("First Floor"));
    CtrlKey('V');
    // The floor is looked up again in the new design, while the pointer taken earlier still leads
    // to the first design's floor.
    EXPECT_EQ(CountObjects(Layer("Second Floor")), 1);
    EXPECT_EQ(CountObjects(Layer("First Floor")), 0);
    EXPECT_EQ(Floor(), Layer("First Floor"));
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(CountObjects(second), 1);  // the first design keeps its line
}

TEST_F(Clipboard, PastedCompositeObjectsComeWithTheirParts) {
    ObjectRecord* walls = MakeWall({{0, 0}, {200, 0}, {200, 150}});
    ObjectRecord* roof = Make(OBJ_ROOF, {{300, 0}, {390, 0}, {390, 60}, {300, 60}}, 1);
    roof->textureId = 2;
    roof->size = 8;
    ObjectRecord* stairs = Make(OBJ_STAIRS, {{0, 300}, {0, 400}});
    stairs->style = 800;
    ObjectRecord* railing = Make(OBJ_RAILING, {{100, 300}, {200, 300}, {200, 380}});
    railing->style = 802;
    for (ObjectRecord* o : {stairs, railing}) {
        o->params[0] = 36.0f;
        o->params[1] = 7.0f;
        o->params[2] = 10.0f;
        o->params[3] = 36.0f;
        o->paramFlags[0] = o->paramFlags[1] = 1;
    }
    // Must follow the loop, which gave the stairs and the railing the same value of 7.
    railing->params[1] = 6.0f;
    ObjectRecord* deck = Make(OBJ_DECK, {{400, 300}, {600, 300}, {600, 450}, {400, 450}}, 1);
    deck->params[0] = 24.0f;
    deck->params[1] = 6.0f;
    for (VertexRecord* v = deck->firstVertex; v; v = v->next) {
        v->railHeight = 36.0f;
        v->sideFlags = SIDE_HANDRAIL;
    }
    // The fields above were set directly in the records, so the parts are rebuilt from them before
    // the copy.
    Do([] { RebuildAllComponents(gCurrentDocument->firstLayer); });
    SelectOnly({walls, roof, stairs, railing, deck});
    CtrlKey('C');
    CtrlKey('V');
    std::vector<ObjectRecord*> got = Objects(Floor());
    ASSERT_EQ(got.size(), 10u);
    // Five originals come first and their copies follow in the same order, so the copy at 5
    // belongs to the original at 0.
    for (size_t i = 5; i < got.size(); ++i) {
        SCOPED_TRACE(got[i]->kind);
        EXPECT_EQ(got[i]->kind, got[i - 5]->kind);
        EXPECT_NE(GetFirstPart(got[i]), nullptr);
        // The copy needs parts of its own; sharing the original's would tie the two objects
        // together.
        EXPECT_NE(GetFirstPart(got[i]), GetFirstPart(got[i - 5]));
        EXPECT_FLOAT_EQ(X(got[i]), X(got[i - 5]) + 36.0f);
        EXPECT_TRUE(IsObjectSelected(got[i]));
    }
}

}  // namespace
