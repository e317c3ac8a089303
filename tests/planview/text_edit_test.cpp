// Text objects edited in place: the control grows with its lines and the
// object follows; the plan paints the lines; editing ends with the text
// kept, an empty text removed; a new alignment makes a new control.
#include <string>

#include "model/constructors.h"
#include "model/objects.h"
#include "model/operations.h"
#include "model/rows.h"
#include "model/selection.h"
#include "model/settings.h"
#include "planview/planview.h"
#include "shell/shell.h"
#include "plan_fixture.h"
#include "tools/tools.h"
#include "shared/rounding.h"

class Texts : public PlanUi {
protected:
    void SetUp() override {
        PlanUi::SetUp();
        Do([this] {
            SetSettingF32(Settings(), DS_ZOOM, 1.0f);
            ResetPlanView();
        });
    }

    // A text object at (x, depth) with the design's text font, selected
    // and being edited.
    ObjectRecord* MakeText(const char* text, int x, int y, int w, int h) {
        ObjectRecord* made = nullptr;
        Do([&] {
            HWND edit = CreateTextEdit(TEXT_EDIT_STYLE, x, y, w, h, Plan());
            SetWindowTextA(edit, text);
            HFONT font = CreateFontIndirectA(&gTextFont);
            SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            RECT r{x, y, x + w, y + h};
            made = CreateTextObject(&r, edit, Floor());
            // Into the plan's plane, as the Text tool puts it.
            SwapPointsYZ(made);
            RecomputeObjectBounds(made);
            SelectDesignObject(made, SELECT_ON, false);
            gCurrentDocument->textEditWindow = edit;
            InvalidatePlan();
            UpdateWindow(Plan());
            AutoSizeTextEdit(made);
            UpdateWindow(Plan());
        });
        return made;
    }

    static HWND Edit(const ObjectRecord* text) { return GetTextEditWindow(text); }
    // The control off, as at a zoom away from 1: the plan's painting shows.
    void Off(ObjectRecord* text) {
        Do([text] { DoObjectCommand(text, false, OP_TEXT_WINDOWS_OFF, 0); });
    }
    static float Height(const ObjectRecord* text) {
        return text->planBounds[2] - text->planBounds[0];
    }
    int LineHeight(HWND edit) {
        int h = 0;
        Do([&] {
            HDC dc = GetDC(edit);
            HGDIOBJ old =
                SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(edit, WM_GETFONT, 0, 0)));
            TEXTMETRICA tm{};
            GetTextMetricsA(dc, &tm);
            SelectObject(dc, old);
            ReleaseDC(edit, dc);
            h = tm.tmHeight;
        });
        return h;
    }
    // The rows of the plan's client area between top and bottom that hold
    // a pixel of the foreground colour between left and right.
    int InkRows(int left, int top, int right, int bottom) const {
        COLORREF ink = RGB(255, 255, 255);  // the default foreground colour
        int rows = 0;
        for (int y = top; y < bottom; ++y) {
            bool any = false;
            for (int x = left; x < right && !any; ++x) any = ClientPixel(Plan(), x, y) == ink;
            rows += any;
        }
        return rows;
    }
};

TEST_F(Texts, TypingALineGrowsTheControlAndTheObjectByOneLine) {
    ObjectRecord* text = MakeText("Lavender\r\nThyme", -100, -100, 160, 60);
    HWND edit = Edit(text);
    float before = Height(text);
    int line = LineHeight(edit);
    RECT controlBefore;
    GetWindowRect(edit, &controlBefore);
    Do([edit] {
        SetFocus(edit);
        SendMessageA(edit, EM_SETSEL, 0x7FFF, 0x7FFF);
    });
    S().Type("\rSage");
    S().Run();
    EXPECT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_FLOAT_EQ(Height(text), before + line);
    // The vertices follow the box: the bottom two are one line lower.
    VertexRecord* v = text->firstVertex;
    float top = v->position[2], bottom = v->next->next->position[2];
    EXPECT_FLOAT_EQ(bottom - top, Height(text));
    Repaint();
    RECT controlAfter;
    GetWindowRect(edit, &controlAfter);
    EXPECT_NEAR(controlAfter.bottom - controlAfter.top,
                controlBefore.bottom - controlBefore.top + line, 1);
}

TEST_F(Texts, ThePlanPaintsTheLinesAndTheControlMovesOverTheObject) {
    ObjectRecord* text = MakeText("Rose", 40, 40, 120, 40);
    Off(text);
    Repaint();
    float cx, cy;
    ClientOf(text->firstVertex->position[0], text->firstVertex->position[2], &cx, &cy);
    EXPECT_GT(InkRows(int(cx), int(cy), int(cx) + 120, int(cy) + 40), 10);
    // The control lies over the object's box, shrunk by 3.
    RECT r;
    GetWindowRect(Edit(text), &r);
    POINT at{r.left, r.top};
    ScreenToClient(Plan(), &at);
    POINT o = PlanOrigin();
    EXPECT_EQ(at.x, RoundToI16(text->planBounds[1]) + 3 - o.x);
    EXPECT_EQ(at.y, RoundToI16(text->planBounds[0]) + 3 - o.y);
}

TEST_F(Texts, AtZoomTwoTheTextIsTwiceAsHighAndTheControlKeepsItsFont) {
    ObjectRecord* text = MakeText("Fern", 40, 40, 120, 40);
    HWND edit = Edit(text);
    Off(text);
    auto own = SendMessageA(edit, WM_GETFONT, 0, 0);
    auto inkOfPaint = [&](float zoom) {
        int rows = 0;
        Do([&] {
            SetSettingF32(Settings(), DS_ZOOM, zoom);
            HDC dc = GetDC(Plan());
            RECT all{-2000, -2000, 2000, 2000};
            HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
            FillRect(dc, &all, black);
            LayoutTextObject(dc, edit, text);
            ReleaseDC(Plan(), dc);
        });
        float cx, cy;
        ClientOf(text->firstVertex->position[0], text->firstVertex->position[2], &cx, &cy);
        rows = InkRows(int(cx), int(cy), int(cx) + int(120 * zoom), int(cy) + int(60 * zoom));
        return rows;
    };
    int once = inkOfPaint(1.0f), twice = inkOfPaint(2.0f);
    EXPECT_GT(once, 8);
    EXPECT_NEAR(twice, 2 * once, 3);
    EXPECT_EQ(SendMessageA(edit, WM_GETFONT, 0, 0), own);
}

// At a zoom that takes the text's box beyond the plan's coordinates the box
// turns inside out at the ends of the 32-bit range: the text still lays out,
// left or centred, and the control keeps its font.
TEST_F(Texts, AtAZoomBeyondThePlansCoordinatesTheTextStillLaysOut) {
    ObjectRecord* text = MakeText("Moss", -60, -20, 120, 40);
    HWND edit = Edit(text);
    Off(text);
    auto own = SendMessageA(edit, WM_GETFONT, 0, 0);
    for (LONG alignment : {ES_LEFT, ES_CENTER}) {
        Do([&] {
            SetWindowLongA(edit, GWL_STYLE, (GetWindowLongA(edit, GWL_STYLE) & ~3) | alignment);
            SetSettingF32(Settings(), DS_ZOOM, 1e30f);
            HDC dc = GetDC(Plan());
            LayoutTextObject(dc, edit, text);
            ReleaseDC(Plan(), dc);
            SetSettingF32(Settings(), DS_ZOOM, 1.0f);
        });
        EXPECT_EQ(SendMessageA(edit, WM_GETFONT, 0, 0), own) << alignment;
    }
}

TEST_F(Texts, EditingEndsWithTheTextKeptOrAnEmptyTextRemoved) {
    ObjectRecord* kept = MakeText("Basil", -200, 100, 120, 40);
    Click(ScreenOf(400, 300));  // a plan click of the Pointer ends the editing
    EXPECT_EQ(Doc()->textEditWindow, nullptr);
    ASSERT_EQ(Floor()->firstObject, kept);
    char buffer[32] = {};
    GetWindowTextA(Edit(kept), buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "Basil");
    ObjectRecord* empty = MakeText("", 100, 100, 120, 40);
    ASSERT_EQ(CountObjects(Floor()), 2);
    ASSERT_TRUE(IsObjectSelected(empty));
    Do([] { EndEditChild(); });
    EXPECT_EQ(CountObjects(Floor()), 1);
    EXPECT_EQ(Floor()->firstObject, kept);
}

TEST_F(Texts, ANewAlignmentMakesANewControlWithTheTextAndFont) {
    ObjectRecord* text = MakeText("Mint", 40, 40, 120, 40);
    HWND old = Edit(text);
    LOGFONTA before{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(old, WM_GETFONT, 0, 0)), sizeof(before),
               &before);
    HWND made = nullptr;
    Do([&] {
        made = CommitTextEdit(old, TEXT_ALIGN_RIGHT, text);
        text->kindData = made;
    });
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, old);
    EXPECT_FALSE(IsWindow(old));
    EXPECT_EQ(GetWindowLongA(made, GWL_STYLE) & 3, ES_RIGHT);
    char buffer[32] = {};
    GetWindowTextA(made, buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "Mint");
    LOGFONTA after{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(made, WM_GETFONT, 0, 0)), sizeof(after),
               &after);
    EXPECT_EQ(after.lfHeight, before.lfHeight);
    EXPECT_STREQ(after.lfFaceName, before.lfFaceName);
    EXPECT_EQ(Doc()->textEditWindow, nullptr);  // committing ends the editing
    // An empty control is given back unchanged.
    HWND same = nullptr;
    Do([&] {
        SetWindowTextA(made, "");
        same = CommitTextEdit(made, TEXT_ALIGN_CENTER, text);
    });
    EXPECT_EQ(same, made);
}

TEST_F(Texts, ADoubleClickOrTheMenuOnATextChoosesItsFont) {
    ObjectRecord* text = MakeText("Oregano", 40, 40, 160, 40);
    Off(text);  // a disabled control leaves the press to the plan
    Repaint();
    float cx, cy;
    ClientOf(text->firstVertex->position[0], text->firstVertex->position[2], &cx, &cy);
    POINT inside = ScreenOfClient(Plan(), int(cx) + 20, int(cy) + 15);
    DoubleClick(inside);
    EXPECT_EQ(CountModal("font"), 1);
    AnswerMenu(10000);
    Click(inside, 1);
    ASSERT_EQ(Menus().size(), 1u);
    EXPECT_EQ(Menus()[0], "Cut\nCopy\nPaste\nClear\n-\nMove...\n-\nText...");
    EXPECT_EQ(CountModal("font"), 2);
}
