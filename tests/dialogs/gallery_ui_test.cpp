// Every dialog opened as a user opens it, its picture saved (cropped to the
// dialog) for a look, and closed again with Escape; a dialog that a menu or
// a double click does not open fails.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/dialogs.h"
#include "model/objects.h"
#include "model/settings.h"
#include "resources/command_ids.h"
#include "tests/dialogs/dialog_ui.h"

namespace {

// Opens dialogs by menu command, by context menu and by double click on the plan, and hands each
// to Keep, which saves its picture and sends Escape. As Keep expects no dialog to be left, the
// next one can be opened straight after it. The first test makes no objects; the second builds a
// small plan and then aims at points on it. A failed ASSERT in Keep leaves only Keep, so the
// calling test goes on to its next dialog.
class Gallery : public DialogUi {
protected:
    // Saves the dialog's window as dialogs/shots/dialog_<name>.png.
    void Keep(const std::string& name) {
        HWND d = Dialog();
        ASSERT_NE(d, nullptr) << name << " did not open";
        RECT r;
        GetWindowRect(d, &r);
        std::vector<uint32_t> pixels;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                COLORREF c = S().Pixel(x, y);
                // A COLORREF holds red in its low byte, while the picture takes red above green
                // above blue: pure red, 0x0000FF, goes in as 0xFF0000.
                pixels.push_back(uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 |
                                 GetBValue(c));
            }
        std::filesystem::create_directories(DIALOGS_SHOT_DIR);
        const int w = r.right - r.left, h = r.bottom - r.top;
        harness::WritePng(std::string(DIALOGS_SHOT_DIR) + "/dialog_" + name + ".png", pixels.data(),
                          w, h, w * 4);
        Escape();
        EXPECT_EQ(Dialog(), nullptr) << name << " did not close";
    }
};

TEST_F(Gallery, EveryDialogOpensAndCloses) {
    // Each name also becomes part of the picture's file name, so two entries with the same name
    // would leave just one picture.
    const std::pair<const char*, uint16_t> commands[] = {
        {"custom_wall", CMD_CUSTOM_WALL},
        {"custom_door", CMD_CUSTOM_DOOR},
        {"custom_window", CMD_CUSTOM_WINDOW},
        {"custom_roof", CMD_CUSTOM_ROOF},
        {"dimensions", CMD_DIMENSION_PROPERTIES},
        {"floor_height", CMD_FLOOR_HEIGHT_THIRD},
        {"unit_of_measure", CMD_UNIT_OF_MEASURE},
        {"lot_size", CMD_LOT_SIZE},
        {"plan_view_zoom", CMD_PLAN_VIEW_ZOOM},
        {"plan_scale", CMD_PLAN_SCALE},
        {"walk_through_elevation", CMD_WALK_ELEVATION},
        {"fly_around_altitude", CMD_FLY_ALTITUDE},
        {"elevate_object", CMD_ELEVATE_OBJECT},
        {"elevate_roof", CMD_ELEVATE_ROOF},
        {"nudge_distance", CMD_NUDGE_DISTANCE},
        {"custom_staircase", CMD_CUSTOM_STAIRS},
        {"custom_railing", CMD_CUSTOM_RAILING},
        {"custom_pathway", CMD_CUSTOM_PATHWAY},
        {"custom_fence", CMD_CUSTOM_FENCE},
        {"custom_gate", CMD_CUSTOM_GATE},
        {"plant_growth", CMD_PLANT_GROWTH},
        {"planting_age", CMD_PLANTING_AGE},
        {"lighting", CMD_LIGHTING},
        {"deck_elevation", CMD_CUSTOM_DECK},
        {"move", CMD_MOVE},
        {"rotate", CMD_ROTATE},
        {"grid_spacing", CMD_GRID_PROPERTIES},
    };
    for (const auto& [name, id] : commands) {
        Command(id);
        Keep(name);
    }
    // The second page of the sheet.
    Command(CMD_GRID_PROPERTIES);
    // Keep has closed the sheet, hence the second Command; Ctrl+Tab turns it to its next page, and
    // Control must stay down until Tab has been pressed.
    S().KeyDown(VK_CONTROL);
    S().Key(VK_TAB);
    S().KeyUp(VK_CONTROL);
    S().Run();
    Keep("grid_style");
    // The trace image's scale, for a design that has one.
    std::strcpy(reinterpret_cast<char*>(Settings()->bytes + DS_TRACE_PATH), "\\PLAN.BMP");
    Command(CMD_RESIZE_TRACE_IMAGE);
    Keep("resize_trace_image");
}

TEST_F(Gallery, EveryPropertyDialogOpensFromThePlan) {
    // The wall, topography, plant and deck lie apart, so that a point on one outline, such as (50,
    // 100) on the topography's edge from (0, 100) to (100, 100), touches no other.
    ObjectRecord* wall = MakeWall({{0, 0}, {300, 0}});
    ObjectRecord* door = MakeOpening(OBJ_DOOR, wall, 0);
    GetOpeningInfo(door)->style = 501;  // a hinged door shows its swing
    ObjectRecord* topo = Make(OBJ_TOPOGRAPHY, {{0, 100}, {100, 100}, {100, 200}, {0, 200}}, 1);
    topo->size = 24.0f;
    ObjectRecord* plant = Make(OBJ_PLANT, {{200, 100}, {240, 100}, {240, 140}, {200, 140}}, 1);
    plant->plantInfo = static_cast<PlantInfo*>(std::calloc(1, sizeof(PlantInfo)));
    std::strcpy(plant->plantInfo->CommonName, "Blue Spruce");
    plant->plantInfo->MaximumGrowthHeight = 420;
    ObjectRecord* deck = Make(OBJ_DECK, {{400, 0}, {600, 0}, {600, 200}, {400, 200}}, 1);
    // Rail heights are kept per vertex, so each corner of the deck gets one.
    for (VertexRecord* v = deck->firstVertex; v; v = v->next) v->railHeight = 36.0f;
    Repaint();

    DoubleClick(ScreenOf(150, 0));
    Keep("custom_door_editing");
    Menu(40, 0, 10001);
    Keep("custom_wall_segment");
    DoubleClick(ScreenOf(50, 100));
    Keep("custom_topography");
    DoubleClick(ScreenOf(220, 100));
    Keep("plant_details");
    Menu(500, 0, 10006);
    Keep("custom_deck_side");
    Menu(500, 0, 10005);  // "Insert Steps"
    // The double click below needs the inserted steps, which hang under the deck as its child; the
    // side's own dialog came first, while (500, 0) was still bare edge.
    ASSERT_NE(deck->firstChild, nullptr);
    DoubleClick(ScreenOf(500, 0));
    Keep("custom_deck_steps");
}

}  // namespace
