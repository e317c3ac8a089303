/*
 * Starts the program for a test and aims the harness's mouse and pixel reads at its windows.
 * Window calls go through Do, which runs them inside the program and hands back the result;
 * clicks, moves and pixel reads then go to the session from the test's side in screen coordinates.
 * SetUp must run first, because S() dereferences the session it creates.
 */
#include "tests/shell/shell_b_program.h"

#include <filesystem>

void ShellProgram::SetUp() {
    harness::Options options;
    options.appDir = VDECK_APP_DIR;
    session_ = std::make_unique<harness::Session>(options);
    S().Start([] {
        return WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWDEFAULT);
    });
    S().Run();
}

void ShellProgram::TearDown() {
    session_.reset();
}

POINT ShellProgram::ScreenPoint(HWND window, int x, int y) {
    return Do([=] {
        POINT p{x, y};
        ClientToScreen(window, &p);
        return p;
    });
}

POINT ShellProgram::Centre(HWND window) {
    return Do([=] {
        RECT r;
        GetClientRect(window, &r);
        // A client area starts at (0, 0), so one of 24 by 20 gives (12, 10) before the shift to
        // the screen.
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(window, &p);
        return p;
    });
}

HWND ShellProgram::Button(HWND toolWindow, int id) {
    return Do([=] { return GetDlgItem(toolWindow, id); });
}

void ShellProgram::ClickButton(HWND toolWindow, int id) {
    POINT p = Centre(Button(toolWindow, id));
    S().Click(p.x, p.y);
    S().Run();
}

void ShellProgram::HoverButton(HWND toolWindow, int id) {
    POINT p = Centre(Button(toolWindow, id));
    S().Move(p.x, p.y);
    S().Run();
}

COLORREF ShellProgram::PixelAt(HWND window, int x, int y) {
    POINT p = ScreenPoint(window, x, y);
    return S().Pixel(p.x, p.y);
}

void ShellProgram::Shot(const std::string& name) {
    std::filesystem::create_directories(VDECK_SHOT_DIR);
    S().SavePng(std::string(VDECK_SHOT_DIR) + "/" + name + ".png");
}

void ShellProgram::CancelEveryModal() {
    // The handler stays installed after this call returns, so it captures nothing.
    S().OnModal([](harness::ModalEvent& e, intptr_t& result) {
        result = e.kind == "messagebox" ? IDNO : 0;
        return true;
    });
}
