// The estimator's program entry and its message loop.
#include <windows.h>

#include <tlhelp32.h>

#include <cstdint>
#include <cstring>

#include "estimator/estimator.h"
#include "resources/estimator/estimator_resources.h"
#include "shared/dib.h"
#include "shared/estimator_entry.h"
#include "shared/message_loop.h"

HINSTANCE gAppInstance = nullptr;
std::string gAppCmdLine;
char gAppDirectory[MAX_PATH] = "";
char gAlertTitle[64] = "Varko! Wardle";
HWND gFrameWindow = nullptr;
HWND gClientWindow = nullptr;
HMENU gMainMenu = nullptr;
HACCEL gMdiAccel = nullptr;
int16_t gScreenWidth = 0;
int16_t gScreenHeight = 0;
UINT gSSClosingMsg = 0;
UINT gSSUpdateMsg = 0;
HANDLE gDesignProgram = nullptr;

namespace {

// The folder of the estimator's own executable: the library, the splash
// picture and the hand-off file are found there, whatever the working
// directory.
void SetProgramFolder() {
    gAppDirectory[0] = 0;
    char path[MAX_PATH] = "";
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    if (n == 0 || n >= sizeof path) return;
    char* cut = strrchr(path, '\\');
    char* slash = strrchr(path, '/');
    if (!cut || (slash && slash > cut)) cut = slash;
    if (!cut) return;
    *cut = 0;
    strcpy(gAppDirectory, path);
}

// Each run starts from the state of a new program, so that tests can run the
// estimator again in one process.
void ResetRunState() {
    gFrameWindow = gClientWindow = nullptr;
    gMainMenu = nullptr;
    gMdiAccel = nullptr;
    gSSClosingMsg = gSSUpdateMsg = 0;
    gEstimatorLibrary = nullptr;
    if (gDesignProgram) CloseHandle(gDesignProgram);
    gDesignProgram = nullptr;
    DeleteEstimatorList();
}

}  // namespace

DWORD StartingProcessId() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    const DWORD self = GetCurrentProcessId();
    DWORD parent = 0;
    for (BOOL more = Process32First(snapshot, &entry); more && !parent;
         more = Process32Next(snapshot, &entry))
        if (entry.th32ProcessID == self) parent = entry.th32ParentProcessID;
    CloseHandle(snapshot);
    return parent;
}

namespace {

uint64_t CreationTime(HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return UINT64_MAX;
    return uint64_t(created.dwHighDateTime) << 32 | created.dwLowDateTime;
}

}  // namespace

HANDLE OpenStartingProcess() {
    const DWORD parent = StartingProcessId();
    HANDLE starter =
        parent ? OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, parent) : nullptr;
    HANDLE self = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, GetCurrentProcessId());
    // A process created after this one cannot have started it: the starter
    // ended before it was opened, and another process took its id.
    const bool before = starter && self && CreationTime(starter) <= CreationTime(self);
    if (self) CloseHandle(self);
    if (!before && starter) {
        CloseHandle(starter);
        starter = nullptr;
    }
    return starter;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int) {
    ResetRunState();
    // Told first, while the design program that started the estimator is
    // sure to be its parent still.
    gDesignProgram = OpenStartingProcess();
    RegisterEstimatorResources();
    gAppCmdLine = commandLine ? commandLine : "";
    gAppInstance = instance;
    // The estimator's pictures painted between two InitDIB calls share the
    // palette of the first.
    gDIBSharesPalette = 1;
    SetProgramFolder();
    strcpy(gAlertTitle, "Varko! Wardle");
    if (!previous && !MainInit(instance)) return 0;
    LoadEstimatorDLL();

    gScreenWidth = static_cast<int16_t>(GetSystemMetrics(SM_CXSCREEN));
    gScreenHeight = static_cast<int16_t>(GetSystemMetrics(SM_CYSCREEN));
    gMainMenu = LoadMenuA(instance, MAKEINTRESOURCEA(EST_MENU_MAIN));
    gMdiAccel = LoadAcceleratorsA(instance, "MdiAccel");
    gSSClosingMsg = RegisterWindowMessageA("CLOSING SPREADSHEET");
    gSSUpdateMsg = RegisterWindowMessageA("UPDATE SPREADSHEET");

    gFrameWindow = CreateWindowExA(0, "FrameClass", "Varko! Tallymoor",
                                   WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 120, 75,
                                   gScreenWidth - 240, gScreenHeight - 145, nullptr, gMainMenu,
                                   instance, nullptr);
    MSG msg = {};
    if (gFrameWindow) {
        DialogBoxParamA(instance, MAKEINTRESOURCEA(EST_DIALOG_SPLASH), gFrameWindow,
                        SplashDialogProc, 0);
        UpdateWindow(gFrameWindow);
        if (!gEstimatorLibrary) {
            // The design program learns that the estimator is gone.
            SendMessageA(HWND_BROADCAST, gSSClosingMsg, GetCurrentProcessId(), 0);
            SendMessageA(gFrameWindow, WM_COMMAND, EST_CMD_EXIT, 0);
        } else {
            SendMessageA(gFrameWindow, WM_COMMAND,
                         gAppCmdLine.empty() ? EST_CMD_EXIT : EST_CMD_READ_COMMAND_LINE, 0);
        }
        RunMessageLoop(&msg, &gClientWindow, &gFrameWindow, &gMdiAccel);
    }
    if (gMdiAccel) DestroyAcceleratorTable(gMdiAccel);
    gMdiAccel = nullptr;
    if (gDesignProgram) CloseHandle(gDesignProgram);
    gDesignProgram = nullptr;
    DeleteEstimatorList();
    return static_cast<int>(msg.wParam);
}
