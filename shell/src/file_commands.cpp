// The File and Edit commands.
#include <commdlg.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "files/files.h"
#include "files/write_failure.h"
#include "dialogs/dialogs.h"
#include "model/bounds.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/operations.h"
#include "model/program.h"
#include "model/selection.h"
#include "model/settings.h"
#include "model/units.h"
#include "planview/planview.h"
#include "shared/stream.h"
#include "resources/command_ids.h"
#include "shell/shell.h"
#include "shell/src/commands.h"
#include "tools/tools.h"
#include "view3d/view3d.h"

namespace {

HWND ActiveDesignWindow() {
    return gClientWindow
               ? reinterpret_cast<HWND>(SendMessageA(gClientWindow, WM_MDIGETACTIVE, 0, 0))
               : nullptr;
}

// The design window that shows a document: the one whose plan view holds it
// (the window being closed need not be the active one).
HWND DesignWindowOf(const DocumentRecord* doc) {
    if (!doc || !gClientWindow) return nullptr;
    for (HWND w = GetWindow(gClientWindow, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        HWND plan = reinterpret_cast<HWND>(GetWindowLongPtrA(w, 0));
        if (plan && reinterpret_cast<DocumentRecord*>(GetWindowLongPtrA(plan, 0)) == doc) return w;
    }
    return nullptr;
}

// Replaces the document's file path by a copy of path.
void SetDocumentPath(DocumentRecord* doc, const char* path) {
    if (!doc) return;
    size_t len = strlen(path);
    auto* copy = static_cast<char*>(calloc(len + 10, 1));
    if (!copy) {
        MessageBeep(0);
        return;
    }
    memcpy(copy, path, len);
    free(doc->filePath);
    doc->filePath = copy;
}

void SetWaitCursor() {
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
}
void SetArrowCursor() {
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

void NewDesign() {
    FreeSceneFaces();
    if (!gClientWindow) return;
    RECT mc;
    GetClientRect(gClientWindow, &mc);
    int step = 4 * gCascadeIndex;
    MDICREATESTRUCTA mcs = {};
    mcs.szClass = "DocumentClass";
    mcs.szTitle = "Untitled";
    mcs.hOwner = gAppInstance;
    mcs.x = step + 1;
    mcs.y = step + 1;
    mcs.cx = mc.right - 2 - step;
    mcs.cy = mc.bottom - 2 - step;
    mcs.style = 0x11CF0001;
    HWND design = reinterpret_cast<HWND>(
        SendMessageA(gClientWindow, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    if (++gCascadeIndex >= 5) gCascadeIndex = 0;
    if (!design) return;
    if (gCurrentDocument) {
        free(gCurrentDocument->filePath);
        gCurrentDocument->filePath = nullptr;
    }
    char title[32];
    snprintf(title, sizeof(title), "Untitled%ld", static_cast<long>(gUntitledCounter));
    SetWindowTextA(design, title);
    ++gUntitledCounter;
    ReadColorPrefs();
}

// The first, untouched design window is reused by Open.
bool CanReuseWindow() {
    if (gUntitledCounter != 2) return false;
    for (const char* name : {LAYER_FIRST_FLOOR, LAYER_SECOND_FLOOR, LAYER_THIRD_FLOOR}) {
        LayerRecord* floor = FindLayerByName(name);
        if (!floor || floor->firstObject) return false;
    }
    return true;
}

// The designs that cut saves kept beside their files (KeptDesignOf) that
// the user was told of: a save of such a file removes the kept design once
// the file holds the new one whole. The user is told of every other before
// a save removes it.
std::set<std::string>& ToldKeptDesigns() {
    static auto* told = new std::set<std::string>;
    return *told;
}

// One kept design: its path, and the time and size of its file, since a
// later cut save of the same file keeps its design under the same name.
std::string KeptDesignKey(const std::string& kept) {
    WIN32_FIND_DATAA data = {};
    const HANDLE found = FindFirstFileA(kept.c_str(), &data);
    if (found != INVALID_HANDLE_VALUE) FindClose(found);
    char stamp[64];
    snprintf(stamp, sizeof stamp, "|%lu.%lu|%lu.%lu",
             static_cast<unsigned long>(data.ftLastWriteTime.dwHighDateTime),
             static_cast<unsigned long>(data.ftLastWriteTime.dwLowDateTime),
             static_cast<unsigned long>(data.nFileSizeHigh),
             static_cast<unsigned long>(data.nFileSizeLow));
    return kept + stamp;
}

// The file's name without its folder, as the file dialogs give it.
std::string TitleOf(const char* path) {
    char title[MAX_PATH] = {};
    return GetFileTitleA(path, title, sizeof title) == 0 ? title : path;
}

// Opening a file whose last save was cut: whether to open the design it
// held before that save.
bool AskOpenKeptDesign(const std::string& title) {
    const std::string text = "The last save of \"" + title +
                             "\" was cut short. The design that the file held before that save "
                             "was kept.\n\nOpen the design as it was before?";
    return MessageBoxA(gFrameWindow, text.c_str(), gAlertTitle,
                       MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) == IDYES;
}

// Saving over a file whose last save was cut, of which the user was not
// told: whether to save, which removes the design it held before.
bool AskSaveOverKeptDesign(const std::string& path) {
    const std::string text =
        "The last save of \"" + TitleOf(path.c_str()) +
        "\" was cut short. The design that the file held before that save was kept, and saving "
        "now removes it.\n\nSave anyway?";
    return MessageBoxA(gFrameWindow, text.c_str(), gAlertTitle,
                       MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2 | MB_TASKMODAL) == IDYES;
}

void OpenDesign() {
    InitDesignFileDialog(gFrameWindow);
    gFileName = "*.VQR;*.VSH";
    if (!GetOpenDesignName(gFrameWindow, gFileName, gFileTitle)) return;
    // A file whose last save was cut short offers the design it held
    // before; opened, that design takes the file's name, marked changed,
    // so that a save puts it back.
    const std::string kept = KeptDesignOf(gFileName.c_str());
    bool before = false;
    if (!kept.empty()) {
        before = AskOpenKeptDesign(gFileTitle);
        ToldKeptDesigns().insert(KeptDesignKey(kept));
    }
    if (!gCurrentDocument || !CanReuseWindow()) NewDesign();
    DocumentRecord* doc = gCurrentDocument;
    if (!doc) return;
    HWND design = ActiveDesignWindow();
    SetWaitCursor();
    if (!DesignFileRead(before ? kept.c_str() : gFileName.c_str())) {
        // The window keeps its design, title and path, so that a later Save
        // never writes over the file that could not be read.
        gFileName.clear();
        gFileTitle.clear();
        SetArrowCursor();
        MessageBeep(0);
        return;
    }
    if (design) SetWindowTextA(design, gFileTitle.c_str());
    // A design that lost its end is not the file it came from: the window
    // holds no path, so Save asks for a file (Save As), and the damaged file,
    // which the user may still recover, is written over only when the user
    // picks it there and confirms.
    const bool cut = DesignReadWasCut();
    if (cut) {
        free(doc->filePath);
        doc->filePath = nullptr;
    } else {
        SetDocumentPath(doc, gFileName.c_str());
    }
    if (before && doc->settings) Set(doc->settings, DS_MODIFIED, 1);
    SetArrowCursor();
    DesignSettings* s = doc->settings;
    if (s && Get(s, DS_TOOLBAR_SHOWN) && doc->toolbarWindow)
        InvalidateRect(doc->toolbarWindow, nullptr, TRUE);
    InvalidateRect(gFrameWindow, nullptr, TRUE);
    SelectOnLayers(doc->firstLayer, SELECT_MODE_DESELECT, false);
    if (s) UpdateSkyTexCoords(Get(s, DS_WALK_X), gEyeHeight, -Get(s, DS_WALK_DEPTH));
    Redraw3DView();
    ReadColorPrefs();
    // A file that lost its end opened with what it still held: say that it
    // is damaged, now that the design shows.
    if (cut) ShowDamagedDesignMessage();
}

void CloseDesign() {
    HWND design = ActiveDesignWindow();
    if (design && SendMessageA(design, WM_QUERYENDSESSION, 0, 0))
        SendMessageA(gClientWindow, WM_MDIDESTROY, reinterpret_cast<WPARAM>(design), 0);
}

// Tells the user that the design could not be written to path, and why: the
// system's text of the error the write left.
void ShowSaveFailure(const char* path, DWORD error) {
    ShowFailureAndReason(std::string("The design could not be saved to \"") + path + "\".", error);
}

// Save returns to the plan after a failed write too; Save As only after a
// written one. A failed write beeps and says why; the design stays modified.
// A save over a file whose last save was cut asks first when the user was
// not told of the design kept beside it, which the save removes.
bool WriteDesign(const char* path, bool planAfterFailure) {
    const std::string kept = KeptDesignOf(path);
    if (!kept.empty() && !ToldKeptDesigns().count(KeptDesignKey(kept))) {
        if (!AskSaveOverKeptDesign(path)) {
            if (planAfterFailure) SendFrameCommand(CMD_PLAN_OF_WORKING_FLOOR);
            return false;
        }
        ToldKeptDesigns().insert(KeptDesignKey(kept));
    }
    SetWaitCursor();
    bool ok = DesignFileWrite(path, !kept.empty());
    const DWORD error = ok ? ERROR_SUCCESS : GetLastError();
    SetArrowCursor();
    if (!ok) {
        MessageBeep(0);
        ShowSaveFailure(path, error);
    }
    if (ok || planAfterFailure) SendFrameCommand(CMD_PLAN_OF_WORKING_FLOOR);
    return ok;
}

// Imports an object file into the working floor; true when objects arrived.
bool ImportObject() {
    if (!gPlanWindow) SendFrameCommand(CMD_NEW);
    if (GetCurrentViewCommand() != CMD_PLAN_OF_WORKING_FLOOR)
        SendFrameCommand(CMD_PLAN_OF_WORKING_FLOOR);
    InitFileDialogs(gFrameWindow);
    gFileName = "*.VOB";
    if (!GetImportObjectName(gFrameWindow, gFileName, gFileTitle)) return false;
    DocumentRecord* doc = gCurrentDocument;
    if (!doc) return false;
    SetWaitCursor();
    gImporting = 1;
    SelectOnLayers(doc->firstLayer, SELECT_MODE_DESELECT, true);
    const uint64_t chain = ObjectChainSerial();
    ReadObjectFile(gFileName.c_str());
    const bool arrived = ObjectChainSerial() != chain;
    float bounds[4] = {};
    CenterOnLot(true, bounds);
    gImporting = 0;
    RECT r{static_cast<LONG>(std::lround(bounds[1])), static_cast<LONG>(std::lround(bounds[0])),
           static_cast<LONG>(std::lround(bounds[3])), static_cast<LONG>(std::lround(bounds[2]))};
    ZoomRect(&r);
    InflateRect(&r, 5, 5);
    if (gPlanWindow) {
        HDC dc = GetDC(gPlanWindow);
        if (dc) {
            LPtoDP(dc, reinterpret_cast<POINT*>(&r), 2);
            ReleaseDC(gPlanWindow, dc);
        }
    }
    SendFrameCommand(CMD_GROUP);
    if (gPlanWindow) InvalidateRect(gPlanWindow, &r, TRUE);
    SetArrowCursor();
    RedrawPlan();
    return arrived;
}

void ExportBmp() {
    if (!CurrentSettings()) return;
    SetupBMPFileDialog(gFrameWindow);
    gFileName = "Untitled.BMP";
    if (!GetExportBMPName(gFrameWindow, gFileName, gFileTitle)) return;
    SetWaitCursor();
    ExportBMP(gFileName.c_str());
    SetArrowCursor();
}

// The plan as 2D lines ("Export DXF") or with their third coordinate
// ("Export 3D DXF").
void ExportDxf(bool threeD) {
    SetupDXFFileDialog(gFrameWindow);
    gFileName = "Untitled.DXF";
    const bool chosen = threeD ? GetDXF3DExportName(gFrameWindow, gFileName, gFileTitle)
                               : GetDXFExportName(gFrameWindow, gFileName, gFileTitle);
    if (!chosen) return;
    SetWaitCursor();
    uint8_t& flag = threeD ? gExportDXF3D : gExportDXF2D;
    flag = 1;
    ExportDXF(2, gFileName.c_str());
    flag = 0;
    SetArrowCursor();
    RedrawPlan();
}

// ---- Edit ------------------------------------------------------------------

void DeleteSelection(uint32_t op) {
    LayerRecord* first = FirstLayer();
    DoSelectedObjectCommandOnLayers(first, op, 0);
    DoObjectCommandOnLayers(first, false, op, ToOpParam(CurrentSettings()));
    RedrawPlan();
    ClearUndo();
    ShowLengthReadout(0.0f);  // what the readout measured is gone
}

void SelectAll() {
    DocumentRecord* doc = gCurrentDocument;
    if (GetCurrentViewCommand() == CMD_PLAN_OF_WORKING_FLOOR)
        SelectOnLayers(doc->firstLayer, SELECT_MODE_SELECT, true);
    else
        SelectOnLayer(doc->workingLayer, SELECT_MODE_SELECT, true);
    float box[6] = {32000, 32000, 32000, -32000, -32000, -32000};
    GetLayersBox3DBounds(doc->firstLayer, true, box);
    bool found = box[0] < 30000 && box[1] < 30000 && box[2] < 30000 && box[3] > -30000 &&
                 box[4] > -30000 && box[5] > -30000;
    const DesignSettings* s = doc->settings;
    gSelectionSize[0] = found ? PointsToUnits(box[4] - box[1], s, 0) : 0.0f;
    gSelectionSize[1] = found ? PointsToUnits(box[3] - box[0], s, 0) : 0.0f;
    gSelectionSize[2] = found ? PointsToUnits(box[5] - box[2], s, 0) : 0.0f;
    ShowSizeReadout(gSelectionSize[0], gSelectionSize[2], gSelectionSize[1]);
}

void PlanHandles() {
    if (!gPlanWindow) return;
    RECT r;
    GetClientRect(gPlanWindow, &r);
    HDC dc = GetDC(gPlanWindow);
    if (dc) {
        DPtoLP(dc, reinterpret_cast<POINT*>(&r), 2);
        ReleaseDC(gPlanWindow, dc);
    }
    DrawAllSelections(FirstLayer(), &r);
}

void GroupSelection(bool withHandles) {
    LayerRecord* first = FirstLayer();
    gGroupOverflow = 0;
    gSelectionCount = 0;
    DoSelectedObjectCommandOnLayers(first, OP_GROUP_CHECK, 0);
    if (gGroupOverflow) {
        MessageBeep(0);
        return;
    }
    gCurrentGroup = nullptr;
    gSelectionCount = 0;
    DoSelectedObjectCommandOnLayers(first, OP_SELECTION_COUNT, 0);
    if (gSelectionCount < 2) return;
    if (withHandles) PlanHandles();
    DoSelectedObjectCommandOnLayers(first, OP_GROUP, 0);
    if (withHandles) PlanHandles();
}

// Close all: every design window is offered the close, from a list taken
// before any of them goes.
void CloseAllDesigns() {
    if (!gClientWindow) return;
    std::vector<HWND> windows;
    for (HWND w = GetWindow(gClientWindow, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        windows.push_back(w);
    for (HWND w : windows)
        if (IsWindow(w) && GetParent(w) == gClientWindow) CloseEnumProc(w, 0);
}

}  // namespace

bool SaveCurrentDesign() {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc) return false;
    if (!doc->filePath) return SaveCurrentDesignAs();
    return WriteDesign(doc->filePath, true);
}

bool SaveCurrentDesignAs() {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc) return false;
    InitSaveDesignDialog(gFrameWindow);
    if (doc->filePath) {
        gFileName = doc->filePath;
    } else {
        char proposed[32];
        snprintf(proposed, sizeof(proposed), "Design%d.VQR", gDesignNameCounter);
        gFileName = proposed;
    }
    if (!GetSaveDesignName(gFrameWindow, gFileName, gFileTitle)) return false;
    if (!doc->filePath && ++gDesignNameCounter > 99) gDesignNameCounter = 1;
    // The window takes the new name only once the file holds the design: a
    // title naming a file that was never written would report success.
    const std::string path = gFileName, title = gFileTitle;
    if (!WriteDesign(path.c_str(), false)) return false;
    HWND design = DesignWindowOf(doc);
    if (design) SetWindowTextA(design, title.c_str());
    SetDocumentPath(doc, path.c_str());
    return true;
}

CommandResult RunFileCommand(uint16_t id, LPARAM) {
    switch (id) {
        case CMD_NEW: NewDesign(); break;
        case CMD_OPEN: OpenDesign(); break;
        case CMD_CLOSE: CloseDesign(); break;
        case CMD_SAVE: SaveCurrentDesign(); break;
        case CMD_SAVE_AS: SaveCurrentDesignAs(); break;
        case CMD_IMPORT_OBJECT:
            return ImportObject() ? CommandResult::DoneModified : CommandResult::Done;
        case CMD_EXPORT_BMP: ExportBmp(); break;
        case CMD_EXPORT_DXF: ExportDxf(false); break;
        case CMD_EXPORT_DXF_3D: ExportDxf(true); break;
        case CMD_EXIT: SendMessageA(gFrameWindow, WM_CLOSE, 0, 0); break;
        case CMD_CLOSE_ALL: CloseAllDesigns(); break;
        default: return CommandResult::NotMine;
    }
    return CommandResult::Done;
}

CommandResult RunEditCommand(uint16_t id, LPARAM) {
    DesignSettings* s = CurrentSettings();
    LayerRecord* first = FirstLayer();
    switch (id) {
        case CMD_UNDO: DoUndo(); return CommandResult::Done;
        case CMD_CUT:
            // Cut deletes only what the copy kept in the clipboard: when no
            // copy was made the selection stays, and a beep says so.
            CopySelection();
            if (!gPrivateScrap || gPrivateScrapSize <= 0) {
                MessageBeep(0);
                return CommandResult::Done;
            }
            DeleteSelection(OP_DELETE);
            return CommandResult::DoneModified;
        case CMD_COPY: CopySelection(); return CommandResult::Done;
        case CMD_PASTE:
            if (GetCurrentViewCommand() != CMD_PLAN_OF_WORKING_FLOOR)
                SendFrameCommand(CMD_PLAN_OF_WORKING_FLOOR);
            PasteSelection();
            return CommandResult::DoneModified;
        case CMD_CLEAR: DeleteSelection(OP_CLEAR); return CommandResult::DoneModified;
        case CMD_SELECT_ALL: SelectAll(); return CommandResult::Done;
        case CMD_NUDGE_UP:
        case CMD_NUDGE_DOWN:
        case CMD_NUDGE_LEFT:
        case CMD_NUDGE_RIGHT:
            DoObjectCommandOnLayers(first, true, id, ToOpParam(s));
            RedrawPlan();
            return CommandResult::DoneModified;
        case CMD_NUDGE_DISTANCE: DoNudgeDistanceDialog(s); return CommandResult::Done;
        case CMD_MOVE:
            DoMoveDialog();
            RedrawPlan();
            return CommandResult::DoneModified;
        case CMD_ROTATE:
            DoRotateDialog();
            RedrawPlan();
            return CommandResult::DoneModified;
        case CMD_ELEVATE_OBJECT:
        case CMD_ELEVATE_ROOF: {
            int ok = id == CMD_ELEVATE_OBJECT ? DoElevateObjectDialog() : DoElevateRoofDialog();
            if (ok <= 0) return CommandResult::Done;
            RedrawPlan();
            return CommandResult::DoneModified;
        }
        case CMD_GROUP: GroupSelection(true); return CommandResult::Done;
        case CMD_GROUP_QUIET: GroupSelection(false); return CommandResult::Done;
        default: return CommandResult::NotMine;
    }
}
