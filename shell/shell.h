// The application shell: start-up, the frame window, the command dispatcher
// and the shell's own values. The program-wide values that the layers below
// read are in model/program.h, the frame's shared parts in
// frame_shared/frame_state.h and the colour dialogs' custom colours in
// frame_shared/drawing.h; this header includes them.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "frame_shared/drawing.h"
#include "frame_shared/frame_state.h"
#include "frame_shared/status_bar.h"
#include "model/program.h"
#include "model/records.h"
#include "shared/close_enum.h"

// ---- The shell's values, set at start-up ------------------------------------
extern char gHelpFile[MAX_PATH];  // gAppDirectory + "\V!DECK.HLP"
extern uint16_t gScreenWidth;
extern uint16_t gScreenHeight;
extern HMENU gMainMenu;     // menu 128, the frame's menu
extern HACCEL gMdiAccel;    // the accelerators "MdiAccel"
extern UINT gSSClosingMsg;  // "CLOSING SPREADSHEET"
extern UINT gSSUpdateMsg;   // "UPDATE SPREADSHEET"

bool MainInit(HINSTANCE instance);
void SetHelpFileName(char* buffer, size_t size);
void InitCustomColors();
INT_PTR CALLBACK SplashDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

// ---- The frame window ------------------------------------------------------
extern HFONT gFrameFont;
extern uint8_t gWorkbenchMsgsRegistered;
extern UINT gWorkbenchClosingMsg;   // "WORKBENCH CLOSING"
extern UINT gWorkbenchNoUpdateMsg;  // "WORKBENCH CLOSING WITH NO UPDATE"
extern uint8_t gEstimatorOpen;      // the estimator runs and has not reported closing
extern HANDLE gEstimatorProcess;    // the estimator this program started, while it may run
                                    // (the handle is the siblings' own: never closed here)
extern POINT gSliderOrigin;         // where the plant-growth slider bitmap is drawn
extern RECT gSliderDownRect;
extern RECT gSliderUpRect;
extern uint8_t gDrawLabelHighlight;  // set around the repaint of the hovered palette label

LRESULT CALLBACK FrameDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// A "ToolClass" child with its buttons, or none.
HWND CreateToolWindow(const ToolPaneDesc* desc, int x, int y, int width, int height, int childId,
                      HWND parent);
// The key handler shared by the frame, the design window, the plan and the
// other windows that take keys: Delete/Backspace clear, arrows nudge.
void DoKeyDown(WPARAM key, LPARAM keyData);

// ---- The sibling programs ------------------------------------------------------
// The print manager's one argument: folder + "\PRINT.TMP", followed by the
// raw mode byte (2 fit to page, 3 to scale) when the whole command line,
// folder + "\PRTQUEUE.EXE " + the file, has 1 to 1189 characters.
std::string PrintHandOffArgument(const std::string& folder, uint8_t mode);
// The process id of the estimator this program started (0 when none): the
// estimator's messages name it, so that each design program and its own
// estimator hear only each other.
WPARAM EstimatorProcessId();
// Whether the message being handled came from one of the programs this
// program started (the latest 64 of them), whether it still runs or not:
// that process itself, not another that took its id after it ended.
bool SentByProgramThisOneStarted();
// Whether the message being handled, naming the estimator by its process id
// (named), came from the estimator this program started: that process
// itself, not another that took its id after it ended.
bool FromOwnEstimator(WPARAM named);
// The estimator is closed, or has ended: the next estimate starts one.
void ForgetEstimator();
// A new run forgets the programs an earlier one started.
void ForgetStartedPrograms();
// Whether a process (running, or the sender of the message being handled)
// runs the program folder's furniture program "V!3DJWK.EXE" itself, not a
// copy of it elsewhere.
bool IsFurnitureProgram(DWORD processId);
// "WORKBENCH CLOSING": the furniture program's object from "\V!3DJWK.TMP"
// onto the working floor, centred on the lot and grouped.
void TakeFurnitureResult();
// Sets the menu's check marks and the Undo item from the current design.
void UpdateMenus();

// ---- Commands --------------------------------------------------------------
extern int32_t gUntitledCounter;    // number in the next new design window's title
extern int16_t gDesignNameCounter;  // number in the proposed name of an untitled design
extern int16_t gCascadeIndex;       // step of the staggered position of new windows

// Runs one command (low word of wParam; lParam may carry an object); true
// when it was handled.
bool DoCommand(HWND frame, WPARAM wParam, LPARAM lParam);
// Save and Save As of the current design: true when the design was written
// (false also when the file choice was cancelled).
bool SaveCurrentDesign();
bool SaveCurrentDesignAs();
