/*
 * Puts the program-wide tool and dialog values back before each test, then lets a test read the
 * controls of the open dialog by id and drive it with keys and menu entries. A control that is not
 * there reads as empty or false instead of stopping the test.
 */
#include "tests/dialogs/dialog_ui.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <vector>

#include "dialogs/dialogs.h"
#include "model/tool_defaults.h"
#include "palettes/palettes.h"
#include "view3d/view3d.h"

// The static locals are filled once, on the first call, before a test body of this fixture has
// run; later calls only copy them back.
void DialogUi::SetUp() {
    // The tools' styles and defaults and the dialogs' lasting values are
    // program-wide: each test starts from those of a fresh start.
    static const std::vector<uint32_t> styles(std::begin(gToolStyle), std::end(gToolStyle));
    static const float pathWidth = gPathwayWidth, topography = gTopographyHeight;
    static const uint32_t fence = gFenceTexture;
    static const int16_t growth = gPlantGrowthSteps;
    static const float brightness = gLightBrightness, eye = gEyeHeight, fly = gFlyDistance;
    std::copy(styles.begin(), styles.end(), std::begin(gToolStyle));
    gPathwayWidth = pathWidth;
    gTopographyHeight = topography;
    gFenceTexture = fence;
    gPlantGrowthSteps = growth;
    gLightBrightness = brightness;
    gEyeHeight = eye;
    gFlyDistance = fly;
    gAutoFlooring = 1;
    gDoorSwingAngle = 45.0f;
    gAutoDimensioning = 1;
    gWindowDoorCallouts = 1;
    PlanUi::SetUp();
    showDialogs_ = true;
}

// Text beyond 255 characters is cut off.
std::string DialogUi::Text(int id) const {
    char text[256] = {};
    if (HWND item = Item(id)) GetWindowTextA(item, text, sizeof text);
    return text;
}

bool DialogUi::Checked(int id) const {
    HWND item = Item(id);
    return item && SendMessageA(item, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// False for a hidden control and for a missing one alike.
bool DialogUi::Shown(int id) const {
    HWND item = Item(id);
    return item && IsWindowVisible(item);
}

void DialogUi::Type(const std::string& text) {
    S().Type(text);
    S().Run();
}

// The answer is set before the press that brings up the menu.
void DialogUi::Menu(float x, float depth, UINT entry) {
    AnswerMenu(entry);
    Click(ScreenOf(x, depth), 1);
}

void DialogUi::ShotOf(const std::string& name) const {
    std::filesystem::create_directories(DIALOGS_SHOT_DIR);
    S().SavePng(std::string(DIALOGS_SHOT_DIR) + "/" + name + ".png");
}
