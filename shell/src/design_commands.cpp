// The Design, Options and Help commands.
#include <commdlg.h>

#include <cstring>

#include "builders/builders.h"
#include "dialogs/dialogs.h"
#include "frame_shared/drawing.h"
#include "model/document.h"
#include "model/operations.h"
#include "model/selection.h"
#include "model/settings.h"
#include "planview/planview.h"
#include "resources/command_ids.h"
#include "resources/template_ids.h"
#include "shell/shell.h"
#include "shell/src/commands.h"
#include "view3d/view3d.h"

namespace {

using R = CommandResult;

R Toggle(Field<uint8_t> field) {
    DesignSettings* s = CurrentSettings();
    // Any nonzero value counts as on and turns to 0; 0 turns to 1.
    Set(s, field, Get(s, field) ? 0 : 1);
    return R::DoneModified;
}

void RepaintToolbar(bool onlyWhenShown) {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !doc->toolbarWindow) return;
    // With onlyWhenShown false, the toolbar window is invalidated even if the settings say it is
    // not shown.
    if (onlyWhenShown && !Get(doc->settings, DS_TOOLBAR_SHOWN)) return;
    InvalidateRect(doc->toolbarWindow, nullptr, TRUE);
}

R LotSize() {
    DesignSettings* s = CurrentSettings();
    if (DoLotSizeDialog(s) <= 0 || !gPlanWindow) return R::Done;
    // Zoom and scroll are set first, because DPtoLP below converts with the mapping then in force.
    ZoomAtPoint(s, 0, 0, 0);
    ScrollToPoint(gPlanWindow, s, 0, 0, 0);
    float lot[4];
    GetLotRect(s, lot);
    RECT c;
    GetClientRect(gPlanWindow, &c);
    HDC dc = GetDC(gPlanWindow);
    if (dc) {
        // The rectangle is converted as two points, its top left and bottom right corners, which
        // gives the visible area in the plan's logical units.
        DPtoLP(dc, reinterpret_cast<POINT*>(&c), 2);
        float lotWidth = lot[3] - lot[1], lotDepth = lot[2] - lot[0];
        // Centers the lot, whose array holds top, left, bottom, right. A lot from 0 to 1000 in a
        // view 600 wide gives x = 0 + (1000 - 600) / 2 = 200; in a view 1400 wide x is -200, which
        // leaves equal margins on both sides.
        int x = static_cast<int>(lot[1] + (lotWidth - (c.right - c.left)) / 2);
        int y = static_cast<int>(lot[0] + (lotDepth - (c.bottom - c.top)) / 2);
        SetWindowOrgEx(dc, x, y, nullptr);
        ReleaseDC(gPlanWindow, dc);
    }
    UpdateScrollBars(gCurrentDocument->hScrollBar, gCurrentDocument->vScrollBar);
    RedrawPlan();
    return R::DoneModified;
}

// The floor commands: which floor is worked on and which are shown.
R Floors(uint16_t id) {
    DocumentRecord* doc = gCurrentDocument;
    LayerRecord* floors[3] = {FindLayerByName(LAYER_FIRST_FLOOR),
                              FindLayerByName(LAYER_SECOND_FLOOR),
                              FindLayerByName(LAYER_THIRD_FLOOR)};
    bool visible[3];
    // Stays 0, the first floor, when no floor carries the working flag; if several did, the last
    // would win.
    int working = 0;
    for (int i = 0; i < 3; ++i) {
        visible[i] = floors[i] && floors[i]->visible;
        if (floors[i] && floors[i]->working) working = i;
    }
    if (id >= CMD_WORK_FIRST_FLOOR && id <= CMD_WORK_THIRD_FLOOR) {
        // Needs the three ids to be consecutive and in floor order: CMD_WORK_SECOND_FLOOR gives
        // index 1. The new working floor is made visible, while the other two keep the visibility
        // read above.
        working = id - CMD_WORK_FIRST_FLOOR;
        visible[working] = true;
    } else if (id == CMD_VIEW_ALL_FLOORS) {
        visible[0] = visible[1] = visible[2] = true;
    } else {
        // Reached for CMD_VIEW_WORKING_FLOOR: the working floor stays the same and the other two
        // are hidden.
        for (int i = 0; i < 3; ++i) visible[i] = i == working;
    }
    for (int i = 0; i < 3; ++i) {
        LayerRecord* f = floors[i];
        // A design may lack one of the floors; its slot is null and is passed over.
        if (!f) continue;
        f->visible = visible[i] ? 1 : 0;
        if (i == working) {
            f->working = 1;
            doc->workingLayer = f;
        } else {
            // Floors that are not worked on lose their selection, so that a later command on the
            // selected objects does not reach into them.
            SelectOnLayer(f, SELECT_MODE_DESELECT, false);
            f->working = 0;
        }
    }
    // Whatever the loop set, the layer being worked on ends up visible.
    if (doc->workingLayer) doc->workingLayer->visible = 1;
    // The plan of the working floor depends on which floor that is, so its view layer is looked up
    // and activated again after the change.
    if (GetCurrentViewCommand() == CMD_PLAN_OF_WORKING_FLOOR) {
        LayerRecord* view = GetViewLayerForCommand(CMD_PLAN_OF_WORKING_FLOOR);
        doc->currentViewLayer = view;
        ActivateViewLayer(view);
    }
    ResetViewHeight();
    // Must follow the loop, since it reads the working layer set there; the scene is rebuilt after
    // it, with the new eye height in place.
    SetEyeFromWorkingFloor();
    RedrawPlan();
    RebuildOrbisk();
    // Repainted at once, child buttons included, rather than at the next paint message.
    if (id <= CMD_WORK_THIRD_FLOOR && gFloorToolWindow)
        RedrawWindow(gFloorToolWindow, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return R::DoneModified;
}

R FloorHeight(int floor) {
    if (DoFloorHeightDialog(CurrentSettings(), floor) <= 0) return R::Done;
    // The stairs are rebuilt before the 3D scene, so that the scene is made from stairs that fit
    // the new floor height.
    RebuildAllStairs(FirstLayer());
    RebuildOrbisk();
    RedrawPlan();
    return R::DoneModified;
}

R ScreenColor(Field<RGB16> field) {
    DesignSettings* s = CurrentSettings();
    if (!s) return R::Done;
    CHOOSECOLORA cc = {};
    cc.lStructSize = sizeof(cc);
    cc.hwndOwner = gFrameWindow;
    cc.rgbResult = ToColorRef(Get(s, field));
    cc.lpCustColors = gCustomColors;
    // CC_RGBINIT makes the dialog start from the color in rgbResult, the one now in use.
    cc.Flags = CC_FULLOPEN | CC_RGBINIT;
    if (!ChooseColorA(&cc)) return R::Done;
    // Widens 8 bits to 16 so that both ends of the range are met: 255 * 257 = 65535, 128 * 257 =
    // 32896 and 0 stays 0.
    RGB16 chosen{static_cast<uint16_t>(GetRValue(cc.rgbResult) * 257),
                 static_cast<uint16_t>(GetGValue(cc.rgbResult) * 257),
                 static_cast<uint16_t>(GetBValue(cc.rgbResult) * 257)};
    Set(s, field, chosen);
    RedrawPlan();
    // The choice goes to the color preferences, and Done is returned, so DoCommand does not mark
    // the design modified for a color.
    WriteColorPrefs();
    return R::Done;
}

R ResetColors() {
    DesignSettings* s = CurrentSettings();
    if (!s) return R::Done;
    Set(s, DS_FOREGROUND_COLOR, RGB16{65535, 65535, 65535});
    // These values follow the same scale as ScreenColor: 26728 is 104 * 257 and 41120 is 160 *
    // 257, so they show in the color dialog as 0, 104, 160.
    Set(s, DS_BACKGROUND_COLOR, RGB16{0, 26728, 41120});
    Set(s, DS_INACTIVE_COLOR, RGB16{0, 0, 32896});
    Set(s, DS_DIM_COLOR, RGB16{65535, 65535, 65535});
    RedrawPlan();
    WriteColorPrefs();
    return R::Done;
}

R TextFont() {
    if (!ChooseTextFont(gFrameWindow)) return R::Done;
    LayerRecord* first = FirstLayer();
    // The object walker over the selected objects: it gives a text, a
    // dimension or its label the font and marks the design where it changed.
    DoObjectCommandOnLayers(first, true, OP_FONT, ToOpParam(&gTextFont));
    // The open text edit is ended only after the font has been given out, and the text windows are
    // turned off after that, before the plan is redrawn.
    EndEditChild();
    DoObjectCommandOnLayers(first, false, OP_TEXT_WINDOWS_OFF, 0);
    RedrawPlan();
    return R::DoneModified;
}

// The trace image's scale; without a trace image, loading one instead.
R ResizeTraceImage() {
    DesignSettings* s = CurrentSettings();
    if (GetTracePath(s).empty()) {
        SendFrameCommand(CMD_LOAD_TRACE_IMAGE);
        return R::Done;
    }
    DoResizeTraceImageDialog();
    // The trace image is switched on whatever the dialog's outcome, so a hidden image comes into
    // view when it is resized.
    Set(s, DS_TRACE_SHOWN, 1);
    RedrawPlan();
    return R::Done;
}

R VirtualRuler() {
    DocumentRecord* doc = gCurrentDocument;
    // The flag lives in the document record, not in its settings, and switching it does not mark
    // the design modified.
    doc->rulerShown = doc->rulerShown ? 0 : 1;
    if (doc->readoutPane)
        RedrawWindow(doc->readoutPane, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RedrawPlan();
    return R::Done;
}

void HelpContents() {
    size_t len = strlen(gHelpFile);
    // The extension is overwritten in place, which needs a name of at least four characters; a
    // shorter one opens the help index instead.
    if (len >= 4) {
        char contents[MAX_PATH];
        // Copies the terminator too. The help path must fit in MAX_PATH characters, as its length
        // is not checked here.
        memcpy(contents, gHelpFile, len + 1);
        // Replaces the last three characters and keeps the dot: PLAN.HLP has length 8, so
        // positions 5 to 7 are written and the result is PLAN.CNT.
        memcpy(contents + len - 3, "CNT", 3);
        WinHelpA(gFrameWindow, gHelpFile, HELP_FINDER, reinterpret_cast<ULONG_PTR>(contents));
    } else {
        WinHelpA(gFrameWindow, gHelpFile, HELP_INDEX, 0);
    }
}

}  // namespace

CommandResult RunDesignCommand(uint16_t id, LPARAM) {
    DesignSettings* s = CurrentSettings();
    switch (id) {
        case CMD_GRID_PROPERTIES:
            if (DoGridProperties() > 0) RedrawPlan();
            return R::DoneModified;
        case CMD_GRID_VISIBLE:
            // Toggle's own result is dropped, because the toolbar and the plan still have to be
            // repainted before the case returns.
            Toggle(DS_GRID_VISIBLE);
            RepaintToolbar(false);
            RedrawPlan();
            return R::DoneModified;
        case CMD_SNAP_TO_GRID:
            Toggle(DS_SNAP_TO_GRID);
            RepaintToolbar(true);
            return R::DoneModified;
        case CMD_LOT_SIZE: return LotSize();
        case CMD_PLAN_SCALE:
            if (DoPlanScaleDialog(s) > 0) RedrawPlan();
            return R::DoneModified;
        case CMD_UNIT_OF_MEASURE:
            if (DoUnitOfMeasureDialog(s) > 0) RedrawPlan();
            return R::DoneModified;
        case CMD_WORK_FIRST_FLOOR:
        case CMD_WORK_SECOND_FLOOR:
        case CMD_WORK_THIRD_FLOOR:
        case CMD_VIEW_ALL_FLOORS:
        case CMD_VIEW_WORKING_FLOOR: return Floors(id);
        // Floor heights are asked for by number from 1, unlike the indexes from 0 used in Floors.
        case CMD_FLOOR_HEIGHT_FIRST: return FloorHeight(1);
        case CMD_FLOOR_HEIGHT_SECOND: return FloorHeight(2);
        case CMD_FLOOR_HEIGHT_THIRD: return FloorHeight(3);
        case CMD_RESIZE_TRACE_IMAGE: return ResizeTraceImage();
        case CMD_WORKING_FLOOR_COLOR: return ScreenColor(DS_FOREGROUND_COLOR);
        case CMD_INACTIVE_FLOOR_COLOR: return ScreenColor(DS_INACTIVE_COLOR);
        case CMD_BACKGROUND_COLOR: return ScreenColor(DS_BACKGROUND_COLOR);
        case CMD_RESET_COLORS: return ResetColors();
        case CMD_FLOORS:
            // The floors dialog has no template; only an accepted dialog would
            // change the design.
            if (DoFloorsDialog(s) > 0) {
                RedrawPlan();
                RebuildOrbisk();
                Redraw3DView();
                return R::DoneModified;
            }
            return R::Done;
        // NotMine lets RunGroups try the next group; any other answer here would keep later groups
        // from seeing their commands.
        default: return R::NotMine;
    }
}

CommandResult RunOptionsHelpCommand(uint16_t id, LPARAM) {
    DesignSettings* s = CurrentSettings();
    switch (id) {
        case CMD_CUSTOM_WALL: DoCustomWallDialog(s); return R::Done;
        case CMD_CUSTOM_DOOR: DoCustomDoorDialog(s); return R::Done;
        case CMD_CUSTOM_WINDOW: DoCustomWindowDialog(s); return R::Done;
        case CMD_CUSTOM_ROOF: DoCustomRoofDialog(s); return R::Done;
        // DoneModified makes DoCommand set DS_MODIFIED even if the dialog was cancelled, as its
        // result is not looked at. The cases that return Done leave that flag alone.
        case CMD_CUSTOM_STAIRS: DoCustomStaircaseDialog(s); return R::DoneModified;
        case CMD_CUSTOM_RAILING: DoCustomRailingDialog(s); return R::DoneModified;
        case CMD_CUSTOM_PATHWAY: DoCustomPathwayDialog(s); return R::Done;
        case CMD_CUSTOM_FENCE: DoCustomFenceDialog(s); return R::Done;
        case CMD_CUSTOM_GATE: DoCustomGateDialog(s); return R::Done;
        case CMD_CUSTOM_DECK: DoDeckElevationDialog(s); return R::Done;
        case CMD_VIRTUAL_RULER: return VirtualRuler();
        case CMD_DIMENSION_PROPERTIES: DoDimensionsDialog(s); return R::Done;
        case CMD_TEXT_FONT: return TextFont();
        case CMD_PLANTING_AGE: DoPlantingAgeDialog(s); return R::DoneModified;
        case CMD_PLANT_GROWTH: DoPlantGrowthDialog(s); return R::DoneModified;
        case CMD_HELP_CONTENTS: HelpContents(); return R::Done;
        case CMD_HELP_SEARCH:
            WinHelpA(gFrameWindow, gHelpFile, HELP_PARTIALKEY, reinterpret_cast<ULONG_PTR>(""));
            return R::Done;
        case CMD_HELP_USING: WinHelpA(gFrameWindow, "WINHELP.HLP", HELP_INDEX, 0); return R::Done;
        case CMD_ABOUT:
            // The dialog is modal, so the command ends only when the user closes it.
            DialogBoxParamA(gAppInstance, MAKEINTRESOURCEA(DIALOG_ABOUT), gFrameWindow,
                            AboutDialogProc, 0);
            return R::Done;
        default: return R::NotMine;
    }
}
