// Texts that hold no usable length never stop the program: each typed into a
// dialog whose value the builders, the plan or the camera then use, and the
// design rebuilt and drawn again.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "builders/builders.h"
#include "dialogs/dialogs.h"
#include "model/objects.h"
#include "model/settings.h"
#include "resources/command_ids.h"
#include "tests/dialogs/dialog_ui.h"

namespace {

const std::string kDigits(250, '9');
const char* const kTexts[] = {"0", "-5", "abc", "1e999", "-0-0", kDigits.c_str()};

class BadInput : public DialogUi {
protected:
    void SetUp() override {
        DialogUi::SetUp();
        stair = Make(OBJ_STAIRS, {{0, 0}, {200, 0}});
        stair->style = 800;
        stair->params[0] = 48.0f;
        stair->params[1] = 7.0f;
        stair->params[2] = 10.0f;
        stair->params[3] = 36.0f;
        railing = Make(OBJ_RAILING, {{0, 100}, {200, 100}});
        railing->style = 802;
        railing->params[0] = 36.0f;
        railing->params[1] = 6.0f;
        wall = MakeWall({{0, 200}, {300, 200}});
        wall->params[1] = 16.0f;  // the stud spacing
        deck = Make(OBJ_DECK, {{400, 0}, {600, 0}, {600, 200}, {400, 200}}, 1);
        deck->params[0] = 24.0f;
        deck->params[1] = 6.0f;
        for (VertexRecord* v = deck->firstVertex; v; v = v->next) {
            v->sideFlags = SIDE_HANDRAIL;
            v->railHeight = 36.0f;
        }
        Repaint();
    }
    // Every field of the open dialog that the list names gets the text, then OK.
    void Accept(std::initializer_list<int> fields, const std::string& text) {
        ASSERT_NE(Dialog(), nullptr);
        for (int id : fields) Fill(id, text);
        Enter();
        // A refusal leaves the dialog open: it is cancelled then.
        if (Dialog()) Escape();
        ASSERT_EQ(Dialog(), nullptr) << text;
    }
    static bool Usable(float v) { return std::isfinite(v); }
    ObjectRecord *stair = nullptr, *railing = nullptr, *wall = nullptr, *deck = nullptr;
};

TEST_F(BadInput, StairsRailingsWallsAndDecksTakeAnyText) {
    for (const char* text : kTexts) {
        SCOPED_TRACE(std::string(text).substr(0, 12));
        DoubleClick(ScreenOf(100, 0));
        Accept({3, 4, 5, 6}, text);
        DoubleClick(ScreenOf(100, 100));
        Accept({3, 4}, text);
        DoubleClick(ScreenOf(150, 200));
        ClickItem(14);
        Accept({5, 43}, text);
        Menu(500, 0, 10006);
        ClickItem(11);
        Accept({20, 21}, text);
        Menu(500, 0, 10002);
        Accept({5}, text);
        Repaint();
        for (float v : {stair->params[1], stair->params[2], railing->params[1], wall->size,
                        deck->params[1], deck->params[0]})
            EXPECT_TRUE(Usable(v));
        EXPECT_GE(wall->params[1], 6.0f);
        // A wall thousands of points thick would cover the others' places.
        Do([this] {
            wall->size = 4.0f;
            RebuildWall(wall);
        });
    }
}

TEST_F(BadInput, TheDesignsValuesStayUsable) {
    DesignSettings* s = Settings();
    for (const char* text : kTexts) {
        SCOPED_TRACE(std::string(text).substr(0, 12));
        Command(CMD_LOT_SIZE);
        Accept({8, 9}, text);
        Command(CMD_GRID_PROPERTIES);
        Accept({7, 8, 9, 10}, text);
        Command(CMD_PLAN_VIEW_ZOOM);
        Accept({6}, text);
        Command(CMD_FLOOR_HEIGHT_FIRST);
        Accept({7}, text);
        Command(CMD_SELECT_ALL);
        Command(CMD_MOVE);
        Accept({5, 6}, text);
        Command(CMD_ELEVATE_OBJECT);
        Accept({5}, text);
        Command(CMD_CUSTOM_GATE);
        Accept({11}, text);
        Command(CMD_WALK_ELEVATION);
        Accept({5}, text);
        Repaint();
        float lot[4];
        GetLotRect(s, lot);
        EXPECT_LE(lot[3], 7200.0f);
        EXPECT_GT(GetGridSpacingH(s), 0.0f);
        EXPECT_LE(GetStored(s, DS_GRID_SPACING_H), 500.0f);
        EXPECT_GE(GetStored(s, DS_PLAN_VIEW_ZOOM), 0.05f);
        EXPECT_LE(GetStored(s, DS_PLAN_VIEW_ZOOM), 3.0f);
        EXPECT_GE(Floor()->floorHeight, 12.0f);
        EXPECT_LE(Floor()->floorHeight, 1000.0f);
        EXPECT_TRUE(Usable(stair->firstVertex->position[0]));
    }
}

// A text that holds no length, or a unit the design's system does not use,
// is refused with a message that names the field by its label and the forms
// it takes (a length's, an angle's, a pitch's), and asks for a point where
// the text has a decimal comma: the dialog stays open with the field's text
// selected, and every value keeps what it had, also after Cancel.
TEST_F(BadInput, TextsThatHoldNoLengthAreRefusedNamingTheirField) {
    const std::string english =
        " such as 6, 5.5, 3/8 or 5 1/2, which may be followed by ft, in, ' or \".";
    const std::string metric =
        " such as 6, 5.5, 3/8 or 5 1/2, which may be followed by mm, cm or m.";
    const std::string angle = " must be a number such as 90, 22.5, 1/2 or 22 1/2.";
    const std::string pitch = " must be a number such as 6, 5.5, 3/8 or 5 1/2.";
    const std::string point = "  Use a point before the decimals, not a comma: 12.5, not 12,5.";
    struct Case {
        uint16_t system, command;
        int choice;  // a control clicked first, 0 for none
        int field;
        const char* text;
        std::string message;
    } cases[] = {
        {3, CMD_CUSTOM_WALL, 14, 5, "abc", "The Custom Thickness must be a number" + english},
        {3, CMD_GRID_PROPERTIES, 0, 9, "5 furlongs",
         "The Snap Grid Horizontal must be a number" + english},
        {3, CMD_CUSTOM_DOOR, 0, 25, "3 cm", "The Trim Width must be a number" + english},
        {4, CMD_CUSTOM_DECK, 0, 5, "", "The Deck Elevation must be a number" + metric},
        {4, CMD_CUSTOM_STAIRS, 0, 4, "7 in", "The Riser Height must be a number" + metric},
        {4, CMD_NUDGE_DISTANCE, 0, 6, "-", "The Distance must be a number" + metric},
        {4, CMD_MOVE, 10, 5, "north", "The Angle" + angle},
        {3, CMD_ROTATE, 0, 3, "5-3", "The Angle" + angle},
        {3, CMD_CUSTOM_ROOF, 14, 5, "abc", "The Custom Pitch" + pitch},
        {4, CMD_CUSTOM_ROOF, 14, 5, "5 m", "The Custom Pitch" + pitch},
        {3, CMD_CUSTOM_ROOF, 14, 5, "5-3", "The Custom Pitch" + pitch},
        // A decimal comma is told to be a point, in every kind of field.
        {3, CMD_CUSTOM_WALL, 14, 5, "5,5",
         "The Custom Thickness must be a number" + english + point},
        {4, CMD_CUSTOM_STAIRS, 0, 4, "17,5 cm",
         "The Riser Height must be a number" + metric + point},
        {4, CMD_ROTATE, 0, 3, "22,5", "The Angle" + angle + point},
        {3, CMD_MOVE, 10, 5, "22,5", "The Angle" + angle + point},
        {3, CMD_CUSTOM_ROOF, 14, 5, "12,5", "The Custom Pitch" + pitch + point},
    };
    DesignSettings* s = Settings();
    Command(CMD_SELECT_ALL);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Set(s, DS_UNIT_SYSTEM, c.system);
        const std::vector<uint8_t> before(s->bytes, s->bytes + DESIGN_SETTINGS_SIZE);
        const float x = stair->firstVertex->position[0];
        Command(c.command);
        ASSERT_NE(Dialog(), nullptr);
        if (c.choice) ClickItem(c.choice);
        Fill(c.field, c.text);
        if (!*c.text) Key(VK_DELETE);  // the selected text typed away
        boxes_.clear();
        Enter();
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].substr(Boxes()[0].find('|') + 1), c.message);
        ASSERT_NE(Dialog(), nullptr);
        HWND field = Item(c.field);
        EXPECT_EQ(GetFocus(), field);
        DWORD start = 1, end = 0;
        SendMessageA(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, std::string(c.text).size());
        Escape();
        ASSERT_EQ(Dialog(), nullptr);
        // Some commands mark the design modified whatever the dialog did.
        Set(s, DS_MODIFIED, 0);
        const auto differs = std::mismatch(before.begin(), before.end(), s->bytes);
        EXPECT_EQ(differs.first - before.begin(), ptrdiff_t(DESIGN_SETTINGS_SIZE));
        EXPECT_EQ(stair->firstVertex->position[0], x);
    }
}

}  // namespace
