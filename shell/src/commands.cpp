// The command dispatcher: the guard without a design, the return from the
// Text tool, the command groups, forwarding of unknown ids to the active
// design window, and marking the design modified.
#include "shell/src/commands.h"

#include <cstdio>

#include "model/document.h"
#include "model/operations.h"
#include "model/settings.h"
#include "model/units.h"
#include "planview/planview.h"
#include "resources/command_ids.h"
#include "shell/shell.h"
#include "shell/tool_windows.h"
#include "tools/tools.h"
#include "view3d/view3d.h"

// Goes up after each new window is titled, so the first one is Untitled1. CanReuseWindow reads the
// value 2 as a sign that just one window has been made.
int32_t gUntitledCounter = 1;
// Number in the file name Save As proposes for a design without a path. It advances once a name is
// accepted, and after 99 it returns to 1.
int16_t gDesignNameCounter = 1;
// Runs from 0 to 4 and shifts each new design window by four pixels a step.
int16_t gCascadeIndex = 0;

LayerRecord* FirstLayer() {
    return gCurrentDocument ? gCurrentDocument->firstLayer : nullptr;
}

void RedrawPlan() {
    InvalidatePlan();
}

void SetEyeFromWorkingFloor() {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !doc->settings || !doc->workingLayer) return;
    LayerRecord* floor = doc->workingLayer;
    gEyeHeight = InchesToPoints(GetFloorElevation(floor), doc->settings) +
                 InchesToPoints(floor->floorHeight, doc->settings) / 2.0f;
}

bool Show3DWindow() {
    if (!gOrbiskWindow) return false;
    // Read before ShowWindow, since afterwards the window would count as visible and the caller
    // could not learn that it had been hidden.
    bool wasHidden = !IsWindowVisible(gOrbiskWindow);
    if (wasHidden) {
        ShowWindow(gOrbiskWindow, SW_SHOW);
        if (gOrbiskDirty) RebuildOrbisk();
    }
    SetWindowPos(gOrbiskWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return wasHidden;
}

bool AskForNewDesign(const char* what) {
    char text[256];
    snprintf(text, sizeof(text),
             "No design windows are open.  To use %s, you must either open an existing design, "
             "or create a new design.  Would you like to create a new design?",
             what);
    return MessageBoxA(nullptr, text, gAlertTitle, MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) ==
           IDYES;
}

namespace {

bool DesignIsOpen() {
    return gCurrentDocument && gPlanWindow;
}

bool RunsWithoutDesign(uint16_t id) {
    // CMD_NEW has to pass here, because OfferNewDesign posts it while no design is open; stopped
    // by the guard, it would only bring up the same question again.
    return id == CMD_EXIT || id == CMD_NEW || id == CMD_OPEN || id == CMD_CLOSE_ALL;
}

void OfferNewDesign() {
    // Posted rather than sent, so DoCommand returns before the new design is made. The command
    // that led to the question is not repeated afterwards.
    if (AskForNewDesign("this option") && gFrameWindow)
        PostMessageA(gFrameWindow, WM_COMMAND, CMD_NEW, 0);
}

void InvertButton(HWND button) {
    if (!button) return;
    RECT r;
    GetClientRect(button, &r);
    OffsetRect(&r, 1, 1);
    HDC dc = GetDC(button);
    if (!dc) return;
    InvertRect(dc, &r);
    ReleaseDC(button, dc);
}

// Any command while the Text tool is current returns to the Pointer first.
void LeaveTextTool() {
    if (gCurrentTool != TOOL_TEXT || !gSelectedToolButton) return;
    HWND pointer = gMainToolWindow ? GetWindow(gMainToolWindow, GW_CHILD) : nullptr;
    // Inverting is its own undo: the first call takes the highlight off the Text button, the
    // second puts one on the first child of the tool window, which serves as the Pointer button.
    InvertButton(gSelectedToolButton);
    InvertButton(pointer);
    if (pointer) gSelectedToolButton = pointer;
    gCurrentTool = TOOL_POINTER;
    if (gPlanWindow)
        SetClassLongPtrA(gPlanWindow, GCLP_HCURSOR,
                         reinterpret_cast<LONG_PTR>(LoadCursorA(nullptr, IDC_ARROW)));
    EndEditChild();
    DoObjectCommandOnLayers(FirstLayer(), false, OP_TEXT_WINDOWS_OFF, 0);
}

CommandResult RunGroups(uint16_t id, LPARAM lParam) {
    using Group = CommandResult (*)(uint16_t, LPARAM);
    const Group groups[] = {RunFileCommand,        RunEditCommand, RunDesignCommand,
                            RunOptionsHelpCommand, RunViewCommand, RunWindowCommand,
                            RunSiblingCommand};
    // The first group that answers anything but NotMine ends the search, so an id known to two
    // groups would go to the earlier one.
    for (Group g : groups) {
        CommandResult r = g(id, lParam);
        if (r != CommandResult::NotMine) return r;
    }
    return CommandResult::NotMine;
}

}  // namespace

bool DoCommand(HWND frame, WPARAM wParam, LPARAM lParam) {
    if (!frame) return false;
    uint16_t id = LOWORD(wParam);
    if (!DesignIsOpen() && !RunsWithoutDesign(id)) {
        OfferNewDesign();
        return false;
    }
    // Runs before the groups, so that a text edit is ended before a command such as Save or Cut
    // works on the design.
    LeaveTextTool();
    ClearUndoForCommand(id);
    CommandResult r = RunGroups(id, lParam);
    if (r == CommandResult::NotMine) {
        if (id == 0) return false;
        HWND active =
            gClientWindow
                ? reinterpret_cast<HWND>(SendMessageA(gClientWindow, WM_MDIGETACTIVE, 0, 0))
                : nullptr;
        // A forwarded command still returns false, and marking the design modified is then left to
        // the window that receives it.
        if (active) SendMessageA(active, WM_COMMAND, wParam, lParam);
        return false;
    }
    // The settings are fetched after the command has run, because New, Open or Close may have
    // changed the current document.
    if (r == CommandResult::DoneModified && CurrentSettings())
        SetSettingU8(CurrentSettings(), DS_MODIFIED, 1);
    return true;
}
