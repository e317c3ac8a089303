/*
 * Reads the running program's screen to tell what a tool button shows. Window and GDI calls run
 * inside the program through Do, while clicks and pixel reads use the session with screen points
 * derived from client ones. The picture and edge checks compare such pixels with the loaded bitmap
 * and the system colours. The command list is shared: OnFrameCommand fills it and SpyOnCommands
 * empties it.
 */
#include "tests/shell/shell_program.h"

#include <filesystem>

#include "resources/command_ids.h"
#include "shell/shell.h"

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

std::vector<COLORREF> ShellProgram::Capture(HWND window, RECT r) {
    // The origin is converted once for the whole rectangle, so the window must not move during the
    // loop. Right and bottom are excluded.
    POINT origin = ScreenPoint(window, 0, 0);
    std::vector<COLORREF> out;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) out.push_back(S().Pixel(origin.x + x, origin.y + y));
    return out;
}

bool ShellProgram::ShowsBitmap(HWND button, int bitmapId) {
    // The picture's pixels as a memory DC holds them, inside the edge ring.
    std::vector<COLORREF> want = Do([=] {
        std::vector<COLORREF> px;
        auto bitmap =
            static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(bitmapId),
                                            IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        BITMAP info{};
        // An empty result means failure to the caller; on success there is at least the width.
        if (!bitmap || !GetObjectA(bitmap, sizeof(info), &info)) return px;
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        for (int y = 1; y < info.bmHeight - 1; ++y)
            for (int x = 1; x < info.bmWidth - 1; ++x) px.push_back(GetPixel(dc, x, y));
        // Do returns a single value, so the width travels as the last element and is taken off
        // again before the comparison.
        px.push_back(static_cast<COLORREF>(info.bmWidth));
        // GDI needs the bitmap out of the DC before it can be deleted.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
        return px;
    });
    if (want.empty()) return false;
    int width = static_cast<int>(want.back());
    want.pop_back();
    // The height follows from the count: a 16 by 15 bitmap leaves 14 x 13 = 182 pixels, and 182 /
    // 14 + 2 = 15.
    int height = static_cast<int>(want.size()) / (width - 2) + 2;
    // Drawn at (1, 1): bitmap pixel (x, y) is client pixel (x + 1, y + 1).
    return Capture(button, RECT{2, 2, width, height}) == want;
}

int ShellProgram::EdgeOf(HWND button) {
    RECT r = Do([=] {
        RECT c;
        GetClientRect(button, &c);
        // A 24 by 22 client area becomes (1, 1, 23, 21); EdgeAround includes right and bottom, so
        // it samples column 23 and row 21, the last ones.
        InflateRect(&c, -1, -1);
        return c;
    });
    return EdgeAround(button, r);
}

int ShellProgram::EdgeAround(HWND window, RECT r) {
    COLORREF shadow = Do([] { return GetSysColor(COLOR_BTNSHADOW); });
    COLORREF light = Do([] { return GetSysColor(COLOR_BTNHIGHLIGHT); });
    // One pixel at the middle of each side stands for that side, which keeps the corners out of
    // it. All four must agree, or the result is 0.
    int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    COLORREF top = PixelAt(window, midX, r.top), bottom = PixelAt(window, midX, r.bottom);
    COLORREF left = PixelAt(window, r.left, midY), right = PixelAt(window, r.right, midY);
    if (top == light && left == light && bottom == shadow && right == shadow) return 1;
    if (top == shadow && left == shadow && bottom == light && right == light) return -1;
    return 0;
}

std::vector<int>& ShellProgram::Commands() {
    // One list serves the whole process, so entries outlast a test until cleared.
    static std::vector<int> commands;
    return commands;
}

void ShellProgram::SpyOnCommands() {
    // Recording goes on regardless; call this just before the action to be observed.
    Commands().clear();
}

void ShellProgram::CloseDesign() {
    Do([] { SendFrameCommand(CMD_CLOSE); });
}
