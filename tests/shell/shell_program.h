// The design program (program_fixture.h) with helpers to run code inside it,
// find its windows and press their buttons.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "plat/harness.h"
#include "program_fixture.h"
#include "windows.h"

class ShellProgram : public ProgramFixture {
public:
    static std::vector<int>& Commands();
    void OnFrameCommand(uint16_t id, LPARAM lParam) override {
        ProgramFixture::OnFrameCommand(id, lParam);
        Commands().push_back(id);
    }

protected:
    // Runs fn inside the program at its next poll (also inside a busy loop)
    // and returns its result.
    template <typename Fn>
    auto Do(Fn fn) -> std::invoke_result_t<Fn> {
        using R = std::invoke_result_t<Fn>;
        if constexpr (std::is_void_v<R>) {
            S().Call(fn);
            S().RunUntilPolling();
        } else {
            R result{};
            S().Call([&] { result = fn(); });
            S().RunUntilPolling();
            return result;
        }
    }

    // The screen point of a window's client point.
    POINT ScreenPoint(HWND window, int x, int y);
    // The screen point at the centre of a window's client area.
    POINT Centre(HWND window);
    // The button of a tool id in a tool window.
    HWND Button(HWND toolWindow, int id);
    void ClickButton(HWND toolWindow, int id);
    void HoverButton(HWND toolWindow, int id);
    // The colour of a window's client pixel.
    COLORREF PixelAt(HWND window, int x, int y);
    // Saves the screen as VDECK_SHOT_DIR/name.png.
    void Shot(const std::string& name);
    // The colours of a window's client rectangle, row by row.
    std::vector<COLORREF> Capture(HWND window, RECT r);
    // True when the button shows the bitmap drawn at (1, 1) inside its edge.
    bool ShowsBitmap(HWND button, int bitmapId);
    // The edge drawn around the button's client rectangle shrunk by 1:
    // 1 raised, -1 sunken, 0 none.
    int EdgeOf(HWND button);
    // The same for the lines of rect (right and bottom included) in a window.
    int EdgeAround(HWND window, RECT rect);
    // Forgets the commands the frame has received so far: Commands() holds
    // the later ones (low word), in order.
    void SpyOnCommands();
    // Closes the design window, leaving none.
    void CloseDesign();
};
