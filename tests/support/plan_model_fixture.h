// A design without windows for the tests of the plan view and the tools: as
// in the program, the model asks gCurrentTool which tool is current, and the
// Pointer is.
#pragma once

#include "model_fixture.h"
#include "planview/planview.h"

class PlanModelTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        ConnectPlanView();
        gCurrentTool = TOOL_POINTER;
    }
    void TearDown() override {
        ModelTest::TearDown();
        gCurrentTool = TOOL_NONE;
    }
};
