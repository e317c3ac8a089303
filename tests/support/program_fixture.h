// The design program started through its own WinMain in the headless
// harness, one run per test: unanswered questions are answered No and the
// file, colour and font choosers, the design's dialogs and the property
// sheet are cancelled, so that nothing opens behind a test's back (a test's
// own answers take precedence, and a test may let the dialogs run); every command the
// frame receives is recorded. At the end the program leaves without
// questions. The fixtures of the shell, the plan view and the tools build on
// this one.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "model/records.h"
#include "plat/harness.h"
#include "windows.h"

class ProgramFixture : public ::testing::Test {
public:
    // Each WM_COMMAND that reaches the frame, in front of its procedure.
    virtual void OnFrameCommand(uint16_t id, LPARAM lParam) {
        frameCommands_.push_back({id, lParam});
    }

protected:
    void SetUp() override;
    void TearDown() override;

    // The session's options: the program folder of the build, 1024 x 768.
    virtual harness::Options ProgramOptions() const;
    // Each message box the default answer answers No.
    virtual void OnMessageBox(const harness::ModalEvent& box) {}

    harness::Session& S() const { return *session_; }
    // Runs fn inside the program and lets the program settle.
    void Do(const std::function<void()>& fn);
    // A key pressed and released, alone or with Ctrl held, and the program
    // settled after it.
    void Key(int vk);
    void CtrlKey(int vk);
    // Closes the program without its questions: no design is modified any
    // more. Nothing when it has ended.
    void Quit();

    // The design windows in the MDI client's order, and the document of one.
    static std::vector<HWND> DesignWindows();
    static DocumentRecord* DocumentOf(HWND design);

    std::unique_ptr<harness::Session> session_;
    std::vector<std::pair<uint16_t, LPARAM>> frameCommands_;
    bool showDialogs_ = false;   // the design's dialogs and sheets run, answered by input
    bool showChoosers_ = false;  // the file choosers run, answered by input
};
