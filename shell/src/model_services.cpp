// The shell's program-wide values, with their values at start-up.
#include "shell/shell.h"

HINSTANCE gAppInstance = nullptr;
HWND gFrameWindow = nullptr;
char gAppDirectory[MAX_PATH] = "";
char gAlertTitle[64] = "Varko! Terralune";
char gINIFileName[32] = "\\V!PREFS.INI";
LOGFONTA gDimensionFont = {-16, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0x34, "Arial"};
LOGFONTA gTextFont = {-28, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0x34, "Arial"};
uint8_t gQuietDraw = 0;
ObjectRecord* gFurnitureEditObject = nullptr;
