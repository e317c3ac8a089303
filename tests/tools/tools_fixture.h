// The design program (program_fixture.h) with helpers for the tools:
// objects made on the working floor, gestures given as model points, Undo by
// its accelerator, the Edit menu's Undo item, snapshots of the model and of
// the plan's pixels. The plan is seen from straight above at zoom 1 with
// snapping off unless a test turns it on.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "plat/harness.h"
#include "program_fixture.h"
#include "model/model.h"
#include "windows.h"

namespace toolstest {

struct ModelPoint {
    float x;
    float z;  // depth
};

// What a snapshot keeps of one object: its kind, flags and points, and those
// of its children; openings also their place on the host segment.
struct ObjectImage {
    int16_t kind = 0;
    uint8_t closed = 0;
    std::vector<std::array<float, 3>> points;
    std::vector<uint8_t> selected;
    std::vector<ObjectImage> children;
    float centerFromA = 0.0f;
    int hostA = -1;  // index of the host vertices in the parent, -1 none
    int hostB = -1;
};

using ModelImage = std::vector<std::vector<ObjectImage>>;  // per layer

// Fails with a readable difference when two snapshots differ by more than
// the tolerance in any coordinate.
::testing::AssertionResult SameModel(const ModelImage& a, const ModelImage& b,
                                     float tolerance = 1e-3f);

class ToolsTest : public ProgramFixture {
protected:
    void SetUp() override;
    void OnMessageBox(const harness::ModalEvent& box) override { boxes.push_back(box.text); }

    DocumentRecord* Doc() const;
    DesignSettings* Settings() const;
    LayerRecord* Floor() const;
    HWND Plan() const;

    // A model point on the ground as a plan logical point and a screen point.
    POINT Logical(ModelPoint p) const;
    POINT Screen(ModelPoint p) const;
    // Any model point (x, elevation, depth) as a screen point of the plan.
    POINT ScreenAt(float x, float y, float z) const;
    // The plan seen from the side (turned 90 degrees, the depth and
    // elevation axes), as the side elevation shows it.
    void ShowSideView();

    // Objects on the working floor, their vertices selected or not; walls get
    // their solids, openings their parts.
    ObjectRecord* Make(int16_t kind, std::initializer_list<ModelPoint> points, bool closed = false,
                       bool selected = false);
    ObjectRecord* MakeWall(std::initializer_list<ModelPoint> points, bool closed = false);
    // A door on the segment from vertex `index` of the wall, centred `center`
    // from its start.
    ObjectRecord* MakeDoor(ObjectRecord* wall, uint32_t index, float center, float width = 30.0f);

    // One gesture of a tool with the real mouse: the tool is made current,
    // the left button goes down at the first point, the mouse moves through
    // the others and the button comes up at the last. Keys are held from
    // before the press until after the release; `drag` keys go down after
    // the first move (a SHIFT held at the press would toggle the selection).
    struct Hooks {
        std::function<void()> pressed;   // inside the program, before the press
        std::function<void()> dragged;   // inside the program, before the release
        std::function<void()> released;  // direct gestures: right after the release
    };
    void Gesture(uint16_t tool, std::vector<ModelPoint> path, std::initializer_list<int> keys = {},
                 Hooks hooks = {}, std::initializer_list<int> drag = {});
    // The same at screen points.
    void GestureScreen(uint16_t tool, std::vector<POINT> points,
                       std::initializer_list<int> keys = {}, Hooks hooks = {},
                       std::initializer_list<int> drag = {});
    // The same gesture run inside the program by calling the framework as the
    // plan's press handler does, for looking at the plan right after the
    // release, before anything is repainted.
    void DirectGesture(uint16_t tool, std::vector<ModelPoint> path, Hooks hooks = {});
    // The plan's client area as it is on the screen; call it inside the
    // program (in a hook or a Call).
    std::vector<COLORREF> CapturePlan() const;
    void SelectAll();
    void DeselectAll();

    void PressUndo();  // Ctrl+Z
    // The Edit menu's Undo item after the menu was opened: its text without
    // the accelerator, and whether it is enabled.
    std::pair<std::string, bool> UndoItem();

    ModelImage Snapshot() const;
    std::vector<COLORREF> PlanPixels();
    int CountObjects() const;

    std::vector<std::string> boxes;  // texts of the message boxes shown
};

}  // namespace toolstest
