// The real design program run in the headless harness, with helpers that
// turn model points into screen points of the plan and read the program's
// windows. The program and the test take strict turns, so the test reads the
// program's globals while the program waits for input.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "harness.h"
#include "model/records.h"
#include "windows.h"

class PlanUi : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    harness::Session& S() const { return *session_; }
    DocumentRecord* Doc() const;
    DesignSettings* Settings() const;
    HWND Plan() const;
    HWND DesignWindow() const;
    LayerRecord* Floor() const;  // the working floor

    // A model point (x, depth) on the ground as a screen point of the plan.
    POINT ScreenOf(float x, float depth) const;
    // A client point of a window as a screen point.
    POINT ScreenOfClient(HWND window, int x, int y) const;
    // A pixel of a window's client area.
    COLORREF ClientPixel(HWND window, int x, int y) const;
    // The plan's window origin (the logical point at its client's top-left).
    POINT PlanOrigin() const;

    void Click(POINT p, int button = 0);
    void Shot(const std::string& name) const;
    // Closes every design (answering "No" to the save question) and the program.
    void Quit();

    std::unique_ptr<harness::Session> session_;
};
