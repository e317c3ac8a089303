// The tools answer the calls of the layers below them.
#include "builders/upcalls.h"
#include "dialogs/upcalls.h"
#include "files/upcalls.h"
#include "model/upcalls.h"
#include "planview/planview.h"
#include "planview/upcalls.h"
#include "tools/tools.h"

// Fills the function tables through which the model, builders, files, plan view and dialogs call
// up into the tools, so those layers need only a table and not the tools' headers. ConnectPlanView
// runs before any entry is stored. A slot must be filled here before its layer calls through it.
void ConnectTools() {
    ConnectPlanView();
    gModelUpcalls.CheckWallOpenings = CheckWallOpenings;
    gModelUpcalls.MouseToModelPoint = MouseToModelPoint;
    gModelUpcalls.ReleaseRecordsOfPool = ReleaseUndoRecordsOfPool;
    gBuilderUpcalls.CheckDeckSteps = CheckDeckSteps;
    gFileUpcalls.AddDeckSideSteps = AddDeckSideSteps;
    gPlanUpcalls.ToolMouseDown = ToolMouseDown;
    gPlanUpcalls.ToolMouseDrag = ToolMouseDrag;
    gPlanUpcalls.ToolMouseUp = ToolMouseUp;
    gPlanUpcalls.ClearUndo = ClearUndo;
    gPlanUpcalls.GetToolUndoCode = GetToolUndoCode;
    gPlanUpcalls.MouseToModelPointPlain = MouseToModelPointPlain;
    gPlanUpcalls.MakeArcObject = MakeArcObject;
    gPlanUpcalls.SplitWallSegment = SplitWallSegment;
    gDialogUpcalls.RejoinFloorWalls = RejoinFloorWalls;
}
