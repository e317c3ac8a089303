// The design program started through its own WinMain in the headless
// harness, with helpers to run code inside it, find its windows and press
// their buttons.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

#include "harness.h"
#include "windows.h"

class ShellProgram : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    harness::Session& S() { return *session_; }

    // Runs fn inside the program at its next poll and returns its result.
    template <typename Fn>
    auto Do(Fn fn) -> std::invoke_result_t<Fn> {
        using R = std::invoke_result_t<Fn>;
        if constexpr (std::is_void_v<R>) {
            S().Call(fn);
            S().Run();
        } else {
            R result{};
            S().Call([&] { result = fn(); });
            S().Run();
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
    // Answers every message box with IDNO, every pop-up menu and dialog as cancelled.
    void CancelEveryModal();

    std::unique_ptr<harness::Session> session_;
};
