// The Text tool: a press or a dragged box makes an edit window and a text
// object bound to it on the current view layer, ready for typing.
#include "model/objects.h"
#include "tests/tools/cad_tools_fixture.h"
#include "tools/tools.h"

namespace {

class TextTool : public CadTools {
protected:
    void SetUp() override {
        CadTools::SetUp();
        if (HasFatalFailure()) return;
        PressToolButton(TOOL_TEXT);
        ASSERT_EQ(gCurrentTool, TOOL_TEXT);
        ASSERT_NE(Doc()->currentViewLayer, nullptr);
    }
    ObjectRecord* Text() const {
        ObjectRecord* found = nullptr;
        for (ObjectRecord* o = Doc()->currentViewLayer->firstObject; o; o = o->next)
            if (o->kind == OBJ_TEXT) found = o;
        return found;
    }
    int EditWindows() const {
        int n = 0;
        for (HWND w = GetWindow(Plan(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
            char cls[16] = {};
            GetClassNameA(w, cls, sizeof(cls));
            n += std::string(cls) == "Edit" || std::string(cls) == "EDIT";
        }
        return n;
    }
    // The edit window's rectangle in plan logical units.
    RECT EditBox(HWND edit) const {
        RECT r;
        GetWindowRect(edit, &r);
        MapWindowPoints(nullptr, Plan(), reinterpret_cast<POINT*>(&r), 2);
        POINT o = PlanOrigin();
        OffsetRect(&r, o.x, o.y);
        return r;
    }
};

TEST_F(TextTool, AClickMakesAnEditWindowAndATextReadyForTyping) {
    DragRun(100, 100, 100, 100, 1);
    ObjectRecord* text = Text();
    ASSERT_NE(text, nullptr);
    HWND edit = Doc()->textEditWindow;
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(GetTextEditWindow(text), edit);
    EXPECT_EQ(text->color1, RGB16_BLACK);
    // The box is 200 by 36 with its top-left corner at the press; the object
    // lies 3 outside it, on the ground.
    const RECT box = EditBox(edit);
    EXPECT_EQ(box.left, 100);
    EXPECT_EQ(box.top, 100);
    EXPECT_EQ(box.right - box.left, 200);
    EXPECT_EQ(box.bottom - box.top, 36);
    auto points = Points(text);
    ASSERT_EQ(points.size(), 4u);
    const float expected[4][2] = {{97, 97}, {303, 97}, {303, 139}, {97, 139}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(points[i][0], expected[i][0], 0.01f) << i;
        EXPECT_EQ(points[i][1], 0.0f) << i;
        EXPECT_NEAR(points[i][2], expected[i][1], 0.01f) << i;
    }
    EXPECT_EQ(GetFocus(), edit);
    S().Type("Hello");
    Run();
    char typed[16] = {};
    GetWindowTextA(edit, typed, sizeof(typed));
    EXPECT_STREQ(typed, "Hello");
    EXPECT_EQ(gMouseCaptured, 0u);
}

TEST_F(TextTool, TheDraggedBoxIsUsedOnlyWhenItIsLargeEnough) {
    // Each case presses at its own place, away from the edit windows made
    // before (a press on one goes to that window), at positive coordinates
    // (a plan value is rounded by adding 0.5 and truncating toward zero).
    struct Case {
        const char* name;
        float x, z, toX, toZ;
        RECT box;
    } cases[] = {
        {"too low", 20, 20, 170, 30, {20, 20, 220, 56}},
        {"wide and high", 20, 100, 170, 180, {20, 100, 170, 136}},
        {"up and to the left", 400, 300, 250, 220, {250, 220, 400, 256}},
        {"too narrow", 250, 20, 260, 100, {250, 20, 450, 56}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseTool(TOOL_TEXT);
        DragRun(c.x, c.z, c.toX, c.toZ);
        const RECT box = EditBox(Doc()->textEditWindow);
        EXPECT_EQ(box.left, c.box.left);
        EXPECT_EQ(box.top, c.box.top);
        EXPECT_EQ(box.right, c.box.right);
        EXPECT_EQ(box.bottom, c.box.bottom);
    }
}

TEST_F(TextTool, TheAlignmentChoosesTheEditStyle) {
    struct Case {
        uint16_t align;
        DWORD style;
        float z;
    } cases[] = {{40, ES_RIGHT, 20}, {42, ES_CENTER, 80}, {41, ES_LEFT, 140}, {99, ES_LEFT, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        Do([&c] { gDefaultTextAlign = c.align; });
        UseTool(TOOL_TEXT);
        DragRun(300, c.z, 300, c.z, 1);
        const DWORD style = DWORD(GetWindowLongPtrA(Doc()->textEditWindow, GWL_STYLE));
        EXPECT_EQ(style & (ES_CENTER | ES_RIGHT), c.style);
        EXPECT_TRUE(style & ES_MULTILINE);
        EXPECT_TRUE(style & ES_WANTRETURN);
    }
    Do([] { gDefaultTextAlign = TEXT_ALIGN_LEFT; });
}

TEST_F(TextTool, WithoutAViewLayerNoWindowIsLeftBehind) {
    Do([] { gCurrentDocument->currentViewLayer = nullptr; });
    DragRun(100, 100, 100, 100, 1);
    EXPECT_EQ(Doc()->textEditWindow, nullptr);
    EXPECT_EQ(EditWindows(), 0);
    for (LayerRecord* l = Doc()->firstLayer; l; l = l->next) {
        for (ObjectRecord* o = l->firstObject; o; o = o->next) EXPECT_NE(o->kind, OBJ_TEXT);
    }
    EXPECT_EQ(gMouseCaptured, 0u);
}

TEST_F(TextTool, TheRubberBandLeavesNothingBehind) {
    const std::vector<COLORREF> before = PlanPixels();
    const POINT p = ScreenOf(100, 100);
    MoveAt(100, 100);
    S().Pause(1000);
    S().Press(p.x, p.y);
    Step();
    MoveAt(180, 150);
    Step();
    MoveAt(260, 190);
    Step();
    EXPECT_GT(Differences(before, PlanPixels()), 100) << "the box is outlined";
    MoveAt(250, 180);
    Step();
    S().Release(ScreenOf(250, 180).x, ScreenOf(250, 180).y);
    Run();
    ASSERT_NE(Text(), nullptr);
    // What is on the plan is what a full repaint draws: the text with its
    // handles, and nothing of the rubber band.
    const std::vector<COLORREF> after = PlanPixels();
    Repaint();
    EXPECT_EQ(Differences(after, PlanPixels()), 0);
}

}  // namespace
