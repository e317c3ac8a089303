// The program-wide values, with the values a program starts with.
#include "model/program.h"

// Holds the program-wide values as they stand before start-up code fills them, with two helpers:
// one passes a command to the frame window, the other swaps the cursor while a guard object lives.
HINSTANCE gAppInstance = nullptr;
HWND gFrameWindow = nullptr;
HWND gPlanWindow = nullptr;
HWND gRenderWindow = nullptr;
char gAppDirectory[MAX_PATH] = "";
char gAlertTitle[64] = "Varko! Terralune";
char gINIFileName[32] = "\\V!PREFS.INI";
LOGFONTA gDimensionFont = {-16, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0x34, "Arial"};
LOGFONTA gTextFont = {-28, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0x34, "Arial"};
ObjectRecord* gFurnitureEditObject = nullptr;

uint8_t gQuietDraw = 0;
uint8_t gMetafileMode = 0;
uint8_t gMetafileExtentsPass = 0;
HDC gMetafileDC = nullptr;
float gMetafileScaleX = 1.0f;
float gMetafileScaleY = 1.0f;

void SendFrameCommand(uint16_t id, LPARAM lParam) {
    // SendMessageA returns after the frame has handled the command, so its effects are already in
    // place for the caller.
    if (gFrameWindow) SendMessageA(gFrameWindow, WM_COMMAND, id, lParam);
}

WaitCursor::WaitCursor() : previous_(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}

WaitCursor::~WaitCursor() {
    if (previous_) SetCursor(previous_);
}
