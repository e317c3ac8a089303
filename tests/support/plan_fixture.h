// The design program (program_fixture.h) with designs built through the
// model and helpers that turn model points into screen points of the plan. The program and the test
// take strict turns, so the test reads the program's state while the program waits for input.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "plat/harness.h"
#include "program_fixture.h"
#include "model/records.h"
#include "windows.h"

struct DesignSettings;

class PlanUi : public ProgramFixture {
public:
    // Frame commands as the frame received them: (id, lParam).
    std::vector<std::pair<uint16_t, LPARAM>> commands_;
    void OnFrameCommand(uint16_t id, LPARAM lParam) override {
        ProgramFixture::OnFrameCommand(id, lParam);
        commands_.push_back({id, lParam});
    }

protected:
    void SetUp() override;
    void OnMessageBox(const harness::ModalEvent& box) override {
        boxes_.push_back(box.caption + "|" + box.text);
    }

    DocumentRecord* Doc() const;
    DesignSettings* Settings() const;
    HWND Plan() const;
    HWND DesignWindow() const;
    LayerRecord* Floor() const;  // the working floor

    // Sends a command to the frame inside the program.
    void Command(uint16_t id, LPARAM lParam = 0);
    // Repaints the plan at once.
    void Repaint();

    // ---- Designs built through the model (on the working floor) ----------
    ObjectRecord* Make(int16_t kind, std::initializer_list<std::pair<float, float>> xz,
                       uint8_t closed = 0);
    ObjectRecord* MakeWall(std::initializer_list<std::pair<float, float>> xz, uint8_t closed = 0);
    // A door, window or deck steps on the segment starting at vertex index.
    ObjectRecord* MakeOpening(int16_t kind, ObjectRecord* host, uint32_t index);
    static int CountObjects(const LayerRecord* layer);
    void MarkModified(bool modified = true);

    // ---- Points --------------------------------------------------------------
    // A model point (x, depth) on the ground as a screen point of the plan.
    POINT ScreenOf(float x, float depth) const;
    // A model point (x, depth) on the ground in the plan's client
    // coordinates, unrounded.
    void ClientOf(float x, float depth, float* cx, float* cy) const;
    // The model point (x, depth) under a screen point of the plan.
    void ModelOf(POINT screen, float* x, float* depth) const;
    POINT ScreenOfClient(HWND window, int x, int y) const;
    COLORREF ClientPixel(HWND window, int x, int y) const;
    POINT PlanOrigin() const;  // the window origin of the plan's DC

    // ---- The readout pane ---------------------------------------------------------
    HWND Pane() const;
    // True when the pane's readout area (x 53 to 270) shows exactly text
    // written at (x, baseline 12) in the pane's font on the button face.
    bool PaneShows(const std::string& text, int x = 58) const;

    // ---- Input and answers ------------------------------------------------------
    void Click(POINT p, int button = 0);
    void ShiftClick(POINT p);
    void DoubleClick(POINT p);
    // Answers the next message box containing text with button (later
    // answers take precedence; an unanswered box is answered No).
    void Answer(const std::string& text, int button);
    // Answers the next Save As, or the next open chooser, with a file of the
    // session's folder.
    void SaveAs(const std::string& name);
    void OpenAs(const std::string& name);
    // Answers the next pop-up menu with id (0 cancels). Menus() holds each
    // menu shown: its items one a line, "-" for a separator, "[x] " before a
    // checked item.
    void AnswerMenu(UINT id);
    const std::vector<std::string>& Menus() const { return menus_; }
    // Every dialog template announced since the program started.
    std::vector<int> Dialogs() const;
    int CountModal(const std::string& kind) const;
    std::vector<std::string> Boxes() const { return boxes_; }

    // ---- The dialog open now (with showDialogs_) ----------------------------------
    // The dialog or property sheet open now; none when none is.
    HWND Dialog() const;
    // A control of the dialog, or of the page the property sheet shows.
    HWND Item(int id) const;
    // A click on a control's middle, with the real mouse.
    void ClickItem(int id);
    // The field clicked, its text selected with the keys and typed over.
    void Fill(int id, const std::string& text);

    void Shot(const std::string& name) const;

    std::vector<std::string> menus_;
    std::vector<std::string> boxes_;
    UINT menuAnswer_ = 0;
    bool showMenus_ = false;  // pop-up menus run for real, answered by input
    size_t startModals_ = 0;
};
