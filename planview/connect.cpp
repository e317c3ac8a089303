// The plan view answers the calls of the layers below it.
#include "builders/builders.h"
#include "dialogs/upcalls.h"
#include "files/upcalls.h"
#include "model/upcalls.h"
#include "palettes/palettes.h"
#include "planview/planview.h"
#include "shell/common/drawing.h"
#include "shell/common/status_bar.h"

void ConnectPlanView() {
    ConnectBuilders();
    ConnectPalettes();
    ConnectStatusBar();
    ConnectInputPolling();
    gModelUpcalls.InvalidatePlan = InvalidatePlan;
    gModelUpcalls.DrawSelectionBox = DrawSelectionBox;
    gModelUpcalls.DrawPointHandle = DrawPointHandle;
    gModelUpcalls.DrawOutlineXor = DrawOutlineXor;
    gModelUpcalls.AutoSizeTextEdit = AutoSizeTextEdit;
    gModelUpcalls.CurrentTool = [] { return gCurrentTool; };
    gDialogUpcalls.InvalidatePlan = InvalidatePlan;
    gDialogUpcalls.ResetViewHeight = ResetViewHeight;
    gDialogUpcalls.GetCurrentViewCommand = GetCurrentViewCommand;
    gFileUpcalls.DrawDesign = [](HDC dc, LayerRecord* first, const RECT* update, uint32_t flags) {
        DrawDesign(dc, first, update, flags, nullptr);
    };
    gFileUpcalls.GetCurrentViewCommand = GetCurrentViewCommand;
    gFileUpcalls.ResetToPointerTool = ResetToPointerTool;
    gFileUpcalls.ShowReadoutMessage = ShowReadoutMessage;
}
