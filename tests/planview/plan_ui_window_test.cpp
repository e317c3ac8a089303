// The design window: its children and their layout, activation, and the
// close path with its question.
#include "tests/planview/plan_ui_fixture.h"

TEST_F(PlanUi, StartsWithADesignWindow) {
    Shot("start");
}
