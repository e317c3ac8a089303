// A small program for looking at the file chooser on a real display: a
// frame and, in front of it, the open dialog on the folder named on the
// command line (which it fills with a few design files first). Ends with 0
// when "Deck.VQR" of that folder was chosen.
#include <cstdio>
#include <string>

#include "commdlg.h"
#include "windows.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    std::string folder = commandLine ? commandLine : "";
    if (folder.empty()) return 2;
    CreateDirectoryA((folder + "/Backyard").c_str(), nullptr);
    for (const char* name : {"Deck.VQR", "patio.vqr", "Garden.VSH", "notes.txt"}) {
        HFILE f = _lcreat((folder + "/" + name).c_str(), 0);
        if (f != HFILE_ERROR) _lclose(f);
    }
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = "DemoFrame";
    if (!RegisterClassA(&wc)) return 3;
    HWND frame = CreateWindowExA(0, "DemoFrame", "Designs", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                 nullptr, nullptr, instance, nullptr);
    UpdateWindow(frame);
    char file[512] = "*.VQR;*.VSH";
    char title[512] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = 76;
    ofn.hwndOwner = frame;
    ofn.lpstrFilter = "Varko! Terralune (*.VQR, *.VSH)\0*.VQR;*VSH\0All Files (*.*)\0*.*\0";
    ofn.lpstrDefExt = "VQR";
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = sizeof title;
    ofn.lpstrInitialDir = folder.c_str();
    ofn.Flags = OFN_CREATEPROMPT | OFN_HIDEREADONLY;
    BOOL chosen = GetOpenFileNameA(&ofn);
    DestroyWindow(frame);
    return chosen && std::string(file) == folder + "/Deck.VQR" ? 0 : 1;
}
