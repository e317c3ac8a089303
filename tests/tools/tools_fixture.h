// The design program in the headless harness with helpers for the tools:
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

#include "harness.h"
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

class ToolsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    harness::Session& S() { return *session_; }
    // Runs fn inside the program now.
    void Do(std::function<void()> fn) {
        S().Call(std::move(fn));
        S().Run();
    }
    DocumentRecord* Doc() const;
    DesignSettings* Settings() const;
    LayerRecord* Floor() const;
    HWND Plan() const;

    // A model point on the ground as a plan logical point and a screen point.
    POINT Logical(ModelPoint p) const;
    POINT Screen(ModelPoint p) const;

    // Objects on the working floor, their vertices selected or not; walls get
    // their solids, openings their parts.
    ObjectRecord* Make(int16_t kind, std::initializer_list<ModelPoint> points, bool closed = false,
                       bool selected = false);
    ObjectRecord* MakeWall(std::initializer_list<ModelPoint> points, bool closed = false);
    // A door on the segment from vertex `index` of the wall, centred `center`
    // from its start.
    ObjectRecord* MakeDoor(ObjectRecord* wall, uint32_t index, float center, float width = 30.0f);

    // One gesture of a tool, as the plan's press handler runs it: the press is
    // hit-tested (the Pointer and Rotate passes), the undo record is set up,
    // then the press, the drag through the path, and the release. Keys are
    // held while it runs.
    // The hooks run inside the program: `pressed` before the press, `dragged`
    // before the release, `released` right after it, before anything is
    // repainted.
    struct Hooks {
        std::function<void()> pressed;
        std::function<void()> dragged;  // before the release
        std::function<void()> released;
    };
    void Gesture(uint16_t tool, std::vector<ModelPoint> path, std::initializer_list<int> keys = {},
                 Hooks hooks = {});
    // The same at plan logical points.
    void GestureAt(uint16_t tool, std::vector<POINT> path, std::initializer_list<int> keys = {},
                   Hooks hooks = {});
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

private:
    std::unique_ptr<harness::Session> session_;
};

}  // namespace toolstest
