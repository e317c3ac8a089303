// The menu's check marks and the Undo item, set from the current design each
// time a menu of the frame opens.
#include <cstdio>

#include "frame_shared/drawing.h"
#include "model/document.h"
#include "model/settings.h"
#include "planview/planview.h"
#include "resources/command_ids.h"
#include "shell/shell.h"
#include "tools/tools.h"
#include "view3d/view3d.h"

namespace {

// Unchecks every item of a group, then checks the chosen one.
void CheckOneOf(HMENU menu, std::initializer_list<UINT> group, UINT chosen) {
    for (UINT id : group) CheckMenu(menu, id, false);
    // A chosen id of 0 leaves the whole group unchecked.
    if (chosen) CheckMenu(menu, chosen, true);
}

// Floor layers are looked up by name and may be missing, so each later use tests the pointer
// first. A missing floor counts as neither working nor visible.
void UpdateDesignMenu(HMENU menu, const DocumentRecord* doc, const DesignSettings* s) {
    CheckMenu(menu, CMD_GRID_VISIBLE, GetSettingU8(s, DS_GRID_VISIBLE) != 0);
    CheckMenu(menu, CMD_SNAP_TO_GRID, GetSettingU8(s, DS_SNAP_TO_GRID) != 0);
    const char* names[3] = {LAYER_FIRST_FLOOR, LAYER_SECOND_FLOOR, LAYER_THIRD_FLOOR};
    LayerRecord* floors[3];
    // Stays 0 when the working layer is none of the three floors, so the first floor's item then
    // gets the check.
    int working = 0;
    for (int i = 0; i < 3; ++i) {
        floors[i] = FindLayerByName(names[i]);
        if (floors[i] && floors[i] == doc->workingLayer) working = i;
    }
    // Old marks are cleared first because the lines below only add checks. The three work items
    // need consecutive ids in floor order, since working is added to the first one.
    for (UINT id = CMD_WORK_FIRST_FLOOR; id <= CMD_VIEW_WORKING_FLOOR; ++id)
        CheckMenu(menu, id, false);
    CheckMenu(menu, CMD_WORK_FIRST_FLOOR + working, true);
    int visible = 0;
    for (LayerRecord* f : floors) visible += f && f->visible ? 1 : 0;
    // Two visible floors, or a single one that is not the working floor, check neither item. With
    // the second floor working and only the first visible, visible is 1 but floors[1] is hidden,
    // so nothing is marked.
    if (visible == 3)
        CheckMenu(menu, CMD_VIEW_ALL_FLOORS, true);
    else if (visible == 1 && floors[working] && floors[working]->visible)
        CheckMenu(menu, CMD_VIEW_WORKING_FLOOR, true);
}

void UpdateViewMenu(HMENU menu, const DesignSettings* s) {
    CheckMenu(menu, CMD_HIDE_DOORS, GetSettingU32(s, DS_DOORS_HIDDEN) != 0);
    CheckMenu(menu, CMD_SHADOWS, GetSettingU8(s, DS_SHADOWS) != 0);
    uint32_t passes = GetSettingU32(s, DS_FINAL_PASSES);
    // The reverse of the passes table in RunViewCommand; keep the two in step. 8, and any count
    // not listed here, shows as High.
    UINT quality = passes == 4    ? CMD_QUALITY_LOW
                   : passes == 15 ? CMD_QUALITY_ULTRA
                   : passes == 24 ? CMD_QUALITY_EXCELLENT
                                  : CMD_QUALITY_HIGH;
    CheckOneOf(menu, {CMD_QUALITY_LOW, CMD_QUALITY_HIGH, CMD_QUALITY_ULTRA, CMD_QUALITY_EXCELLENT},
               quality);
    UINT method = GetSettingI16(s, DS_VIEWING_METHOD) == 1 ? CMD_WALK_THROUGH : CMD_FLY_AROUND;
    CheckOneOf(menu, {CMD_WALK_THROUGH, CMD_FLY_AROUND}, method);
}

void UpdateUndoItem(HMENU menu, const DocumentRecord* doc) {
    bool enabled = false;
    const char* text = GetUndoMenuText(doc, &enabled);
    char item[64];
    // A text too long for the buffer is cut at 63 characters, and the shortcut at its end is lost
    // first.
    snprintf(item, sizeof(item), "%s\tCtrl+Z", text);
    // The id is passed a second time as the new item id, so that the next call can find the item
    // by command again.
    ModifyMenuA(menu, CMD_UNDO, MF_BYCOMMAND | MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED),
                CMD_UNDO, item);
}

}  // namespace

void UpdateMenus() {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !gPlanWindow || !gMainMenu) return;
    // A maximised design window puts its system menu in front of the others.
    int first = GetMenuItemCount(gMainMenu) == 8 ? 2 : 1;
    // The other four menus are counted from Edit: with 8 items they are positions 2 to 6,
    // otherwise 1 to 5. Adding a menu to the bar changes the count that this depends on.
    HMENU edit = GetSubMenu(gMainMenu, first);
    HMENU design = GetSubMenu(gMainMenu, first + 1);
    HMENU options = GetSubMenu(gMainMenu, first + 2);
    HMENU view = GetSubMenu(gMainMenu, first + 3);
    HMENU window = GetSubMenu(gMainMenu, first + 4);
    const DesignSettings* s = doc->settings;
    // Without settings the Design and View menus keep their old marks, while the items below are
    // still updated.
    if (s) {
        UpdateDesignMenu(design, doc, s);
        UpdateViewMenu(view, s);
    }
    CheckMenu(options, CMD_VIRTUAL_RULER, doc->rulerShown != 0);
    CheckMenu(window, CMD_SHOW_ORBISK, gOrbiskWindow && IsWindowVisible(gOrbiskWindow));
    UpdateUndoItem(edit, doc);
}
