// The design program's start-up: the program folder and names, the cursors,
// the fourteen window classes, the frame and the first design window, the
// splash picture, the display check, the scratch surface and the message
// loop. Also the About box, which shows the same picture.
#include <cstdio>
#include <cstring>

#include "files/files.h"
#include "palettes/palettes.h"
#include "planview/planview.h"
#include "resources/resources.h"
#include "resources/template_ids.h"
#include "resources/command_ids.h"
#include "shell/shell.h"
#include "frame_shared/status_bar.h"
#include "palettes/upcalls.h"
#include "shell/tool_windows.h"
#include "shell/toolbar.h"
#include "tools/tools.h"
#include "view3d/upcalls.h"
#include "view3d/view3d.h"
#include "shared/message_loop.h"

char gHelpFile[MAX_PATH] = "";
uint16_t gScreenWidth = 0;
uint16_t gScreenHeight = 0;
HMENU gMainMenu = nullptr;
HACCEL gMdiAccel = nullptr;
UINT gSSClosingMsg = 0;
UINT gSSUpdateMsg = 0;

namespace {

constexpr int kPictureWidth = 506;
constexpr int kPictureHeight = 356;
constexpr DWORD kSplashMs = 3000;

struct NamedCursor {
    const char* name;
    HCURSOR* handle;
};

const NamedCursor kCursors[] = {
    {"ZoomCursor", &gZoomCursor},         {"ZoomCursorIn", &gZoomInCursor},
    {"ZoomCursorOut", &gZoomOutCursor},   {"HandCursor", &gHandCursor},
    {"Rotate", &gRotateCursor},           {"FootCursor", &gFootCursor},
    {"FootCursorLeft", &gFootLeftCursor}, {"FootCursorRight", &gFootRightCursor},
    {"Chopper1", &gChopper1Cursor},       {"Chopper2", &gChopper2Cursor},
    {"NoDrag", &gNoDragCursor},           {"Finger", &gFingerCursor},
    {"FingerDrag", &gFingerDragCursor},   {"Finger3D", &gFinger3DCursor},
};

const char* const kToolCursorNames[12] = {"Wall", "Door",   "Window", "Roof", "Floor", "Path",
                                          "Fill", "Edging", "Fence",  "Gate", "Topo",  "CAD"};

void LoadNamedCursors(HINSTANCE instance) {
    for (const NamedCursor& c : kCursors) *c.handle = LoadCursorA(instance, c.name);
    for (int i = 0; i < 12; ++i) gToolCursors[i] = LoadCursorA(instance, kToolCursorNames[i]);
}

// The working directory, without one trailing separator.
void SetProgramFolder() {
    gAppDirectory[0] = 0;
    DWORD n = GetCurrentDirectoryA(sizeof(gAppDirectory), gAppDirectory);
    if (n == 0 || n >= sizeof(gAppDirectory)) {
        gAppDirectory[0] = 0;
        return;
    }
    size_t len = strlen(gAppDirectory);
    if (len > 0 && (gAppDirectory[len - 1] == '\\' || gAppDirectory[len - 1] == '/'))
        gAppDirectory[len - 1] = 0;
}

// The counters and handles of one run start afresh, so that a second run in
// the same process (the tests) sees the state of a new program.
void ResetRunState() {
    gFrameWindow = gClientWindow = gToolbarWindow = nullptr;
    gMainToolWindow = gDrawToolWindow = gFloorToolWindow = gStatusBarWindow = nullptr;
    gUntitledCounter = 1;
    gDesignNameCounter = 1;
    gCascadeIndex = 0;
    gInitialized = 0;
    ForgetStartedPrograms();
    gLastStatusId = -1;
    gStatusHintText[0] = gStatusMessageText[0] = gStatusTextBuffer[0] = 0;
    ResetPaletteState();
}

struct ClassDesc {
    const char* name;
    UINT style;
    WNDPROC proc;
    HCURSOR cursor;  // none: the arrow
    int background;  // system colour
    int extraBytes;
};

ATOM RegisterOne(HINSTANCE instance, const ClassDesc& desc) {
    WNDCLASSA wc = {};
    wc.style = desc.style;
    wc.lpfnWndProc = desc.proc;
    wc.cbWndExtra = desc.extraBytes;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
    wc.hCursor = desc.cursor ? desc.cursor : LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = CreateSolidBrush(GetSysColor(desc.background));
    wc.lpszClassName = desc.name;
    return RegisterClassA(&wc);
}

// Draws the splash picture file on the dialog.
void DrawPicture(HWND dialog, HDC dc) {
    char path[MAX_PATH + 16];
    snprintf(path, sizeof(path), "%s\\V!QR.VSI", gAppDirectory);
    DrawDIB(dialog, dc, path);
}

void CentreOnScreen(HWND dialog) {
    MoveWindow(dialog, (gScreenWidth - kPictureWidth) / 2, (gScreenHeight - kPictureHeight) / 2,
               kPictureWidth, kPictureHeight, FALSE);
    InitDIB();
}

void WarnAboutColourDepth() {
    if (!gPlanWindow) return;
    HDC dc = GetDC(gPlanWindow);
    if (!dc) return;
    int bits = GetDeviceCaps(dc, BITSPIXEL);
    ReleaseDC(gPlanWindow, dc);
    if (bits < 9)
        MessageBoxA(nullptr,
                    "This software appears best when using High Color 16-bit (65,000) or more "
                    "colors.  For best performance, change your Display settings to use High "
                    "Color 16-bit resolution (65,000 colors).",
                    gAlertTitle, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

}  // namespace

void SetHelpFileName(char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    // A name cut short would name another file: none when it does not fit.
    const int n = snprintf(buffer, size, "%s\\V!DECK.HLP", gAppDirectory);
    if (n < 0 || size_t(n) >= size) buffer[0] = '\0';
}

void InitCustomColors() {
    static const BYTE kColors[16][3] = {
        {249, 242, 211}, {224, 174, 100}, {176, 124, 30},  {244, 188, 151},
        {255, 255, 162}, {137, 193, 68},  {238, 214, 168}, {193, 255, 224},
        {0, 193, 224},   {255, 255, 255}, {199, 155, 112}, {170, 90, 0},
        {87, 174, 162},  {117, 137, 174}, {199, 139, 79},  {255, 211, 192},
    };
    for (int i = 0; i < 16; ++i)
        gCustomColors[i] = RGB(kColors[i][0], kColors[i][1], kColors[i][2]);
}

bool MainInit(HINSTANCE instance) {
    SetHelpFileName(gHelpFile, sizeof(gHelpFile));
    gDimensionFont = LOGFONTA{-16, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0x34, "Arial"};
    gTextFont = LOGFONTA{-28, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0x34, "Arial"};
    constexpr UINT kRedraw = CS_HREDRAW | CS_VREDRAW;
    const ClassDesc classes[] = {
        {"FrameClass", kRedraw, FrameDispatch, nullptr, COLOR_BTNFACE, 0},
        {"DocumentClass", kRedraw, DocumentDispatch, nullptr, COLOR_BTNFACE, 4},
        {"MainClass", kRedraw | CS_DBLCLKS | CS_OWNDC | CS_BYTEALIGNWINDOW, PlanViewDispatch,
         nullptr, COLOR_BTNFACE, 4},
        {"ToolbarClass", kRedraw | CS_OWNDC, ToolbarDispatch, gFingerCursor, COLOR_BTNFACE, 4},
        {"SymbarClass", kRedraw | CS_OWNDC, SymbarDispatch, nullptr, COLOR_BTNFACE, 4},
        {"SymEntryClass", CS_DBLCLKS, SymEntryDispatch, gFingerDragCursor, COLOR_BTNFACE, 4},
        {"MiscClass", kRedraw | CS_OWNDC, ReadoutPaneDispatch, nullptr, COLOR_BTNFACE, 4},
        {"ToolClass", CS_DBLCLKS, ToolWindowDispatch, gFingerCursor, COLOR_BTNFACE, 4},
        {"ToolPaneClass", CS_DBLCLKS, ToolPaneDispatch, gFingerCursor, COLOR_BTNFACE, 4},
        {"RenderClass", kRedraw | CS_DBLCLKS | CS_OWNDC | CS_SAVEBITS | CS_BYTEALIGNWINDOW,
         RenderDispatch, nullptr, COLOR_BTNSHADOW, 4},
        {"OrbiskClass", kRedraw | CS_OWNDC | CS_SAVEBITS | CS_BYTEALIGNWINDOW, OrbiskDispatch,
         nullptr, COLOR_BTNFACE, 4},
        {"StatusBarClass", kRedraw | CS_OWNDC, StatusBarDispatch, nullptr, COLOR_BTNFACE, 4},
        {"PopListClass", kRedraw | CS_OWNDC, PopListDispatch, nullptr, COLOR_BTNFACE, 4},
        {"PopEntryClass", CS_DBLCLKS, PopEntryDispatch, gFingerDragCursor, COLOR_BTNFACE, 4},
    };
    for (const ClassDesc& desc : classes)
        if (!RegisterOne(instance, desc)) return false;
    return true;
}

INT_PTR CALLBACK SplashDialogProc(HWND dialog, UINT msg, WPARAM, LPARAM) {
    static bool painted = false;
    switch (msg) {
        case WM_INITDIALOG:
            painted = false;
            // A picture without a caption, named as the program for the
            // desktop's lists of windows.
            SetWindowTextA(dialog, gAlertTitle);
            CentreOnScreen(dialog);
            return TRUE;
        case WM_PAINT: {
            if (painted) return FALSE;
            painted = true;
            // Validate first, so that the wait below is not followed by a repaint.
            ValidateRect(dialog, nullptr);
            HDC dc = GetDC(dialog);
            if (dc) {
                DrawPicture(dialog, dc);
                ReleaseDC(dialog, dc);
            }
            // The picture stays up for three seconds; no message is handled
            // meanwhile. Short sleeps let the screen show the picture at once.
            DWORD start = GetTickCount();
            while (GetTickCount() - start < kSplashMs) Sleep(10);
            InitDIB();
            EndDialog(dialog, 0);
            return TRUE;
        }
        default: return FALSE;
    }
}

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT msg, WPARAM, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG: CentreOnScreen(dialog); return TRUE;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(dialog, &ps);
            if (dc) DrawPicture(dialog, dc);
            EndPaint(dialog, &ps);
            return TRUE;
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            InitDIB();
            EndDialog(dialog, 1);
            return TRUE;
        default: return FALSE;
    }
}

namespace {

// Every layer answers the calls of the layers below it (their upcalls.h); the
// shell's key handler takes the keys of the plan's and the 3D view's
// windows and of the strips, the shell makes the 3D window's tool panes, and
// the strips' tiles set the plan's cursor of the tool they make current.
void ConnectLayers() {
    ConnectTools();
    gView3DUpcalls.DoKeyDown = DoKeyDown;
    gView3DUpcalls.CreateToolWindow = CreateToolWindow;
    gView3DUpcalls.DrawPlantGrowthSlider = [](HDC dc, int16_t position) {
        const uint8_t kept = gDrawHotHighlight;
        gDrawHotHighlight = 1;
        DrawPlantGrowthSlider(dc, position);
        gDrawHotHighlight = kept;
    };
    gPaletteUpcalls.SetToolCursor = SetToolCursor;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int) {
    ResetRunState();
    ConnectLayers();
    RegisterResources();
    gAppInstance = instance;
    SetProgramFolder();
    strcpy(gAlertTitle, "Varko! Terralune");
    strcpy(gINIFileName, "\\V!PREFS.INI");
    gScreenWidth = static_cast<uint16_t>(GetSystemMetrics(SM_CXSCREEN));
    gScreenHeight = static_cast<uint16_t>(GetSystemMetrics(SM_CYSCREEN));
    LoadNamedCursors(instance);
    if (!previous && !MainInit(instance)) return 0;
    InitCustomColors();
    gMainMenu = LoadMenuA(instance, MAKEINTRESOURCEA(MENU_MAIN));
    gMdiAccel = LoadAcceleratorsA(instance, "MdiAccel");
    gSSClosingMsg = RegisterWindowMessageA("CLOSING SPREADSHEET");
    gSSUpdateMsg = RegisterWindowMessageA("UPDATE SPREADSHEET");

    gFrameWindow = CreateWindowExA(
        0, "FrameClass", gAlertTitle,
        WS_OVERLAPPEDWINDOW | WS_MAXIMIZE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 1, 1,
        gScreenWidth - 2, gScreenHeight - 72, nullptr, gMainMenu, instance, nullptr);
    if (gFrameWindow) {
        SendFrameCommand(CMD_NEW);
        SendFrameCommand(CMD_PLACE_3D_WINDOW);
        DialogBoxParamA(instance, MAKEINTRESOURCEA(DIALOG_SPLASH), gFrameWindow, SplashDialogProc,
                        0);
        ShowWindow(gFrameWindow, SW_SHOWMAXIMIZED);
        UpdateWindow(gFrameWindow);
        gInitialized = 1;
        WarnAboutColourDepth();
    }
    CreateScratchDC();
    if (gOrbiskWindow) ShowWindow(gOrbiskWindow, SW_HIDE);
    MSG msg = {};
    if (gFrameWindow) RunMessageLoop(&msg, &gClientWindow, &gFrameWindow, &gMdiAccel);
    FreeScratchDC();
    if (gMdiAccel) DestroyAcceleratorTable(gMdiAccel);
    gMdiAccel = nullptr;
    return static_cast<int>(msg.wParam);
}
