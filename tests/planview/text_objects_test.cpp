// Text objects and their edit windows in the plan: the model's font and copy
// operations on them, and the end of editing that removes empty texts.
#include "model_fixture.h"
#include "plat/harness.h"
#include "planview/planview.h"

namespace {

class TextObjectTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "ModelTestPlan";
        RegisterClassA(&wc);
        gPlanWindow = CreateWindowExA(0, "ModelTestPlan", "", WS_OVERLAPPED, 0, 0, 400, 300,
                                      nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(gPlanWindow, nullptr);
    }
    void TearDown() override {
        FreeDocumentRecord(doc);
        doc = nullptr;
        DestroyWindow(gPlanWindow);
        gPlanWindow = nullptr;
        gCurrentDocument = nullptr;
        SetCurrentTool(kNoTool);
    }
    // Fonts live in the EDIT control: without it a text window keeps none.
    static bool HaveEditControl() {
        WNDCLASSA wc;
        return GetClassInfoA(nullptr, "EDIT", &wc) != FALSE;
    }

    // The layer is shut down when the test ends (the edit controls and fonts).
    harness::Session session;

    ObjectRecord* MakeText() {
        HWND edit =
            CreateTextEdit(WS_CHILD | ES_MULTILINE | ES_CENTER, 10, 10, 100, 40, gPlanWindow);
        EXPECT_NE(edit, nullptr);
        SetWindowTextA(edit, "Deck");
        RECT r = {10, 10, 110, 50};
        return CreateTextObject(&r, edit, first);
    }
};

TEST_F(TextObjectTest, FontOperationReplacesTheTextsFont) {
    if (!HaveEditControl()) GTEST_SKIP() << "needs the EDIT control";
    ObjectRecord* t = MakeText();
    LOGFONTA lf = gTextFont;
    DoObjectCommandOnLayers(first, false, OP_FONT, ToOpParam(&lf));
    HWND edit = GetTextEditWindow(t);
    auto font1 = reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0));
    ASSERT_NE(font1, nullptr);
    DoObjectCommandOnLayers(first, false, OP_FONT, ToOpParam(&lf));
    auto font2 = reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0));
    EXPECT_NE(font2, font1);
    LOGFONTA probe;
    EXPECT_EQ(GetObjectA(font1, sizeof probe, &probe), 0);  // the replaced font is gone
}

TEST_F(TextObjectTest, CopyGetsItsOwnWindowTextAndFont) {
    if (!HaveEditControl()) GTEST_SKIP() << "needs the EDIT control";
    ObjectRecord* t = MakeText();
    LOGFONTA lf = gTextFont;
    DoObjectCommandOnLayers(first, false, OP_FONT, ToOpParam(&lf));
    ObjectRecord* copy = CopyObject(t, nullptr, nullptr, nullptr, true);
    HWND a = GetTextEditWindow(t), b = GetTextEditWindow(copy);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    char text[16] = {};
    GetWindowTextA(b, text, sizeof text);
    EXPECT_STREQ(text, "Deck");
    EXPECT_EQ(GetWindowLongA(b, GWL_STYLE) & 3, ES_CENTER);
    EXPECT_NE(SendMessageA(a, WM_GETFONT, 0, 0), SendMessageA(b, WM_GETFONT, 0, 0));
    DisposeObject(copy);
    EXPECT_FALSE(IsWindow(b));
}

TEST_F(TextObjectTest, EmptyTextsGoWhenEditingEnds) {
    ObjectRecord* t = MakeText();
    SetWindowTextA(GetTextEditWindow(t), "");
    doc->textEditWindow = GetTextEditWindow(t);
    EndEditChild();
    EXPECT_EQ(first->firstObject, nullptr);
    EXPECT_EQ(doc->textEditWindow, nullptr);
}

}  // namespace
