// The plan view answers the calls of the layers below it.
#include "builders/builders.h"
#include "files/upcalls.h"
#include "frame_shared/status_bar.h"
#include "model/upcalls.h"
#include "palettes/palettes.h"
#include "palettes/upcalls.h"
#include "planview/planview.h"
#include "view3d/upcalls.h"

// Fills the function tables through which the model, 3D view, palette and file code call up into
// the plan view. It first connects the builders, palettes and status bar, then sets the slots one
// by one. A slot must be set before lower code calls through it, so this belongs to start-up.
void ConnectPlanView() {
    ConnectBuilders();
    ConnectPalettes();
    ConnectStatusBar();
    gModelUpcalls.InvalidatePlan = InvalidatePlan;
    gModelUpcalls.DrawSelectionBox = DrawSelectionBox;
    gModelUpcalls.DrawPointHandle = DrawPointHandle;
    gModelUpcalls.DrawOutlineXor = DrawOutlineXor;
    gModelUpcalls.AutoSizeTextEdit = AutoSizeTextEdit;
    // The lambda reads the variable at each call, so callers get the tool of that moment.
    gModelUpcalls.CurrentTool = [] { return gCurrentTool; };
    gView3DUpcalls.SetStatusHelp = SetStatusHelp;
    gView3DUpcalls.DrawViewpointMarker = DrawViewpointMarker;
    gView3DUpcalls.ResetViewHeight = ResetViewHeight;
    gView3DUpcalls.UpdateScrollBars = UpdateScrollBars;
    gView3DUpcalls.DrawPlanView = DrawPlanView;
    gView3DUpcalls.DrawPlanZoomFrame = QuickRedrawPlan;
    gPaletteUpcalls.SetCurrentTool = [](uint16_t tool) { gCurrentTool = tool; };
    // The slot has four parameters; this adapter supplies null as the fifth.
    gFileUpcalls.DrawDesign = [](HDC dc, LayerRecord* first, const RECT* update, uint32_t flags) {
        DrawDesign(dc, first, update, flags, nullptr);
    };
    gFileUpcalls.GetCurrentViewCommand = GetCurrentViewCommand;
    gFileUpcalls.ResetToPointerTool = ResetToPointerTool;
    gFileUpcalls.ShowReadoutMessage = ShowReadoutMessage;
}
