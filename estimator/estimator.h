// The estimator V!3DEST: started by the design program with the path of its
// hand-off file, it loads the spreadsheet library, shows its splash, reads
// the hand-off file into gEstimatorList, lays out the cost sheet and shows it
// modally. "UPDATE SPREADSHEET" from the design program that started it
// reloads the sheet, "CLOSING SPREADSHEET" (broadcast by the library when its
// sheet closes) ends the program; the same messages from any other program
// change nothing. Its frame window is never shown.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "sheet/sheet_api.h"

// ---- Program (main.cpp) --------------------------------------------------------------------
extern HINSTANCE gAppInstance;
// The command line: the hand-off file's full path; empty when none.
extern std::string gAppCmdLine;
// The folder of the estimator's own executable, without a trailing separator.
extern char gAppDirectory[MAX_PATH];
// "Varko! Wardle": message boxes, the sheet and the frame once a sheet shows.
extern char gAlertTitle[64];
extern HWND gFrameWindow;
extern HWND gClientWindow;
extern HMENU gMainMenu;
extern HACCEL gMdiAccel;
extern int16_t gScreenWidth;
extern int16_t gScreenHeight;
extern UINT gSSClosingMsg;  // "CLOSING SPREADSHEET"
extern UINT gSSUpdateMsg;   // "UPDATE SPREADSHEET"
// The process that started the estimator (the design program), held from
// the start; null when it could not be told. Only its messages count, and
// only from that process: not from one that takes its id once it has ended.
extern HANDLE gDesignProgram;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

// ---- Start-up (maininit.cpp) --------------------------------------------------------------------
// Registers "FrameClass"; false when it cannot be registered.
bool MainInit(HINSTANCE instance);
INT_PTR CALLBACK SplashDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

// The process that started this one; 0 when it cannot be told.
DWORD StartingProcessId();
// A handle of that process (CloseHandle it); null when it cannot be told
// or has ended.
HANDLE OpenStartingProcess();

// ---- Frame (framewin.cpp, framwin2.cpp) ---------------------------------------------------------
LRESULT CALLBACK FrameDispatch(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
// Runs a command; true when handled.
bool DoCommand(HWND window, WPARAM id, LPARAM lParam);

enum : int {
    EST_CMD_EXIT = 1,
    EST_CMD_EMPTY_SHEET = 2,
    EST_CMD_READ_COMMAND_LINE = 5229,
    EST_CMD_RELOAD = 5239,
    EST_CMD_CLOSE_CHILDREN = 9000,
};

// ---- Hand-off reading (keyfile.cpp) -------------------------------------------------------------
struct EstimatorEntry;
// Reads the hand-off file and lays out the sheet; true on success.
bool KeyFileRead(const char* path);
void DoReadObjects();
EstimatorEntry* ReadAnObject();
void ReadObjectInfo(EstimatorEntry* entry);
// Adds the plant to a listed plant of the same name and age; true when it did.
bool IncrementPlantQty(EstimatorEntry* entry);

// ---- The spreadsheet library (estimate.cpp) -----------------------------------------------------
extern HINSTANCE gEstimatorLibrary;
extern SSInitializeProc SSInitialize;
extern SSSetTitleProc SSSetTitle;
extern SSSetActiveCellProc SSSetActiveCell;
extern SSGetActiveCellProc SSGetActiveCell;
extern SSSetCellEntryProc SSSetCellEntry;
extern SSGetCellEntryProc SSGetCellEntry;
extern SSSetHAlignmentProc SSSetHAlignment;
extern SSGetHAlignmentProc SSGetHAlignment;
extern SSClearProc SSClear;
extern SSClearAllProc SSClearAll;
extern SSSetNumberFormatProc SSSetNumberFormat;
extern SSGetNumberFormatProc SSGetNumberFormat;
extern SSSetColWidthProc SSSetColWidth;
extern SSGetColWidthProc SSGetColWidth;
extern SSShowModalProc SSShowModal;
extern SSShowModelessProc SSShowModeless;
extern SSHideProc SSHide;
extern SSGetPatternProc SSGetPattern;
extern SSSetPatternProc SSSetPattern;

// The layout cursor of SetupSpreadsheet.
struct CellRef {
    int32_t column;
    int32_t row;
};
extern CellRef gCurCell;

void LoadEstimatorDLL();
void SetupSpreadsheet();
