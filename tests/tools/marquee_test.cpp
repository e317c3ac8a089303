// Marquee selection: a band from a press on nothing selects what lies wholly
// inside it, or toggles it with SHIFT; the band is drawn by inversion and
// leaves the plan as it was.
#include "tests/tools/tools_fixture.h"
#include "tools/tools.h"

namespace toolstest {
namespace {

using Marquee = ToolsTest;

// Selection is held per vertex, so an object counts as selected only when its whole chain is
// flagged. A partly selected object fails both this check and NoneSelected, so neither is the
// negation of the other; an empty chain passes both.
bool AllSelected(const ObjectRecord* o) {
    for (const VertexRecord* v = o->firstVertex; v; v = v->next) {
        if (!v->selected) return false;
    }
    return true;
}

bool NoneSelected(const ObjectRecord* o) {
    for (const VertexRecord* v = o->firstVertex; v; v = v->next) {
        if (v->selected) return false;
    }
    return true;
}

TEST_F(Marquee, SelectsExactlyWhatItEncloses) {
    ObjectRecord* inside = Make(OBJ_POLYGON, {{100, 100}, {150, 100}, {150, 150}}, true);
    ObjectRecord* alsoInside = Make(OBJ_LINE, {{200, 200}, {250, 220}});
    // The vertex at x 280 lies inside the band, which ends at 300, but those at 400 do not.
    // NoneSelected then also proves that the enclosed vertex was not picked on its own.
    ObjectRecord* across = Make(OBJ_POLYGON, {{280, 100}, {400, 100}, {400, 150}}, true);
    ObjectRecord* outside = Make(OBJ_LINE, {{500, 500}, {550, 500}});
    // At the middle point the band holds only the first polygon; the line reaching (250, 220) is
    // enclosed only by the release at (300, 260).
    Gesture(TOOL_POINTER, {{50, 50}, {200, 150}, {300, 260}});
    EXPECT_TRUE(AllSelected(inside));
    EXPECT_TRUE(AllSelected(alsoInside));
    EXPECT_TRUE(NoneSelected(across));
    EXPECT_TRUE(NoneSelected(outside));
    EXPECT_EQ(UndoItem().second, false);
}

TEST_F(Marquee, WithShiftItTogglesWhatItEncloses) {
    ObjectRecord* selected = Make(OBJ_POLYGON, {{100, 100}, {150, 100}, {150, 150}}, true, true);
    ObjectRecord* unselected = Make(OBJ_LINE, {{200, 200}, {250, 220}});
    ObjectRecord* outside = Make(OBJ_LINE, {{500, 500}, {550, 500}}, false, true);
    Gesture(TOOL_POINTER, {{50, 50}, {300, 260}}, {VK_SHIFT});
    EXPECT_TRUE(NoneSelected(selected));
    EXPECT_TRUE(AllSelected(unselected));
    // Lying beyond the band, this line must keep its selection: SHIFT does not clear what is
    // outside.
    EXPECT_TRUE(AllSelected(outside));
}

TEST_F(Marquee, TheRotateAndResizeToolsStartItOnNothingToo) {
    for (uint16_t tool : {TOOL_ROTATE, TOOL_RESIZE}) {
        ObjectRecord* o = Make(OBJ_POLYGON, {{100, 100}, {150, 100}, {150, 150}}, true);
        Gesture(tool, {{50, 50}, {200, 200}});
        EXPECT_TRUE(AllSelected(o)) << tool;
        // The next pass makes the same polygon again, so this one must go first.
        Do([&] { DisposeObject(o); });
    }
}

TEST_F(Marquee, TheBandShowsWhileItIsDraggedAndGoesWithTheRelease) {
    std::vector<COLORREF> before, during, after;
    Hooks hooks;
    hooks.pressed = [&] { before = CapturePlan(); };
    hooks.dragged = [&] { during = CapturePlan(); };
    Gesture(TOOL_POINTER, {{60, 60}, {200, 100}, {300, 250}, {320, 260}}, {}, hooks);
    Do([&] { after = CapturePlan(); });
    // Two empty captures would compare equal and let the last check pass without proof.
    ASSERT_FALSE(before.empty());
    EXPECT_NE(before, during);
    EXPECT_EQ(before, after);
}

}  // namespace
}  // namespace toolstest
