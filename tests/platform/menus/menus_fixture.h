// A frame window with a menu bar run as a program by the harness, recording
// the menu messages it gets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plat/harness.h"
#include "windows.h"

namespace menutest {

// The tests compare log lines with these ids written out, as in "command 101 0", so changing a
// value here means changing those strings too.
enum : UINT {
    kNew = 101,
    kOpen = 102,
    kExit = 103,
    kRecent = 110,
    kUndo = 201,
    kCopy = 202,
    kPaste = 203,
    kAbout = 301,
};

// Being inline, this is a single object for all the test files that include the header. It carries
// over from one test to the next, so each fixture clears it.
inline std::vector<std::string> gLog;
inline HWND gFrame = nullptr;
inline HMENU gMenu = nullptr;
// Null means that FrameProgram translates no accelerators.
inline HACCEL gAccel = nullptr;

inline void note(const std::string& s) {
    gLog.push_back(s);
}

// Returns copies of the entries that begin with the prefix, in the order they were logged. rfind
// with position 0 can match only at the start. A short prefix takes in longer names: "initmenu"
// also finds "initmenupopup 0".
inline std::vector<std::string> only(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& s : gLog)
        if (s.rfind(prefix, 0) == 0) out.push_back(s);
    return out;
}

// Logs the menu messages and, except for WM_COMMAND and WM_DESTROY, passes them on to
// DefWindowProcA, which carries out the menu's work.
inline LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        // The low word is the command id; the high word is 0 for a menu choice and 1 for an
        // accelerator.
        case WM_COMMAND:
            note("command " + std::to_string(LOWORD(wParam)) + " " +
                 std::to_string(HIWORD(wParam)));
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits of a WM_SYSCOMMAND are used by the system and are masked off
            // before comparing. The two commands that merely enter a menu are not logged.
            if ((wParam & 0xFFF0) != SC_KEYMENU && (wParam & 0xFFF0) != SC_MOUSEMENU)
                note("syscommand " + std::to_string(wParam & 0xFFF0));
            break;
        case WM_INITMENU: note("initmenu"); break;
        case WM_INITMENUPOPUP:
            note("initmenupopup " + std::to_string(LOWORD(lParam)) +
                 (HIWORD(lParam) ? " sys" : ""));
            break;
        case WM_MENUSELECT:
            // This test must come first: 0xFFFF also has the MF_POPUP bit set, so the closing
            // message would otherwise be logged as a pop-up.
            if (HIWORD(wParam) == 0xFFFF)
                note("menuselect close");
            else
                note("menuselect " + std::to_string(LOWORD(wParam)) +
                     ((HIWORD(wParam) & MF_POPUP) ? " popup" : ""));
            break;
        case WM_ENTERMENULOOP: note("entermenuloop"); break;
        case WM_EXITMENULOOP: note("exitmenuloop"); break;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Tests address items by position, so the order counts: File, Edit and Help are 0, 1 and 2, and
// within File the items run from New at 0 to Exit at 4, with the separator taking 3. The pop-ups
// belong to the bar once appended and go when it is destroyed.
inline HMENU BuildMenu() {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, kNew, "&New\tCtrl+N");
    AppendMenuA(file, MF_STRING, kOpen, "&Open...");
    HMENU recent = CreatePopupMenu();
    AppendMenuA(recent, MF_STRING, kRecent, "&1 Deck.VQR");
    AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "&Recent");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_STRING, kExit, "E&xit");
    HMENU edit = CreatePopupMenu();
    AppendMenuA(edit, MF_STRING | MF_GRAYED, kUndo, "&Undo\tCtrl+Z");
    AppendMenuA(edit, MF_STRING | MF_CHECKED, kCopy, "&Copy\tCtrl+C");
    AppendMenuA(edit, MF_STRING, kPaste, "&Paste\tCtrl+V");
    HMENU help = CreatePopupMenu();
    AppendMenuA(help, MF_STRING, kAbout, "&About...");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Edit");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), "&Help");
    return bar;
}

inline void RegisterFrame() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = FrameProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "MenuFrame";
    // The result is ignored, so a class that is already registered does not stop the caller.
    RegisterClassA(&wc);
}

// The program: a frame with the menu above, and a message loop that runs
// accelerators when there is a table.
inline int FrameProgram() {
    RegisterFrame();
    gMenu = BuildMenu();
    gFrame = CreateWindowExA(0, "MenuFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640,
                             480, nullptr, gMenu, nullptr, nullptr);
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0)) {
        // A translated key skips TranslateMessage, so it does not produce a character as well.
        // gAccel is read again for each message.
        if (gAccel && TranslateAcceleratorA(gFrame, gAccel, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    return static_cast<int>(m.wParam);
}

// The centre of an item of the frame's bar or of a pop-up on the screen.
inline POINT ItemCentre(HMENU menu, int item) {
    // Zeroed so that a failed lookup is reported by the EXPECT and still gives a defined point,
    // (0, 0).
    RECT r{};
    EXPECT_TRUE(GetMenuItemRect(gFrame, menu, static_cast<UINT>(item), &r));
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Walks the top-level windows from the top of the z-order and counts the visible ones of class
// "#32768", the system's menu window class. Each open sub-menu has its own window, so File with
// Recent open counts as 2.
inline int OpenPopups() {
    int n = 0;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        char cls[32] = {};
        GetClassNameA(w, cls, sizeof(cls));
        if (std::string(cls) == "#32768" && IsWindowVisible(w)) ++n;
    }
    return n;
}

inline std::string ScreenshotPath(const std::string& name) {
    return std::string(VDECK_SCREENSHOT_DIR) + "/" + name;
}

}  // namespace menutest
