// The design window: its children and their layout, activation, and the
// close path with its question.
#include <filesystem>

#include "model/document.h"
#include "model/settings.h"
#include "planview/planview.h"
#include "resources/command_ids.h"
#include "shell/shell.h"
#include "plan_fixture.h"

namespace {

// The child's rectangle in the parent's client coordinates. A missing child gives an all-zero
// rectangle, which fails the size checks instead of stopping the test.
RECT ChildRect(HWND parent, int id) {
    HWND child = GetDlgItem(parent, id);
    RECT r{};
    if (!child) return r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Takes position and size, as a window is placed, and not the right and bottom edges.
bool SameRect(const RECT& r, int x, int y, int w, int h) {
    return r.left == x && r.top == y && r.right - r.left == w && r.bottom - r.top == h;
}

}  // namespace

TEST_F(PlanUi, TheDesignWindowTilesItsChildrenAndMakesItsDocument) {
    HWND design = DesignWindow();
    RECT c;
    GetClientRect(design, &c);
    int w = c.right, h = c.bottom, cx = GetSystemMetrics(SM_CXVSCROLL),
        cy = GetSystemMetrics(SM_CYHSCROLL);
    // Neighbours overlap by one pixel so that their borders coincide. With w = 1000 and cx = 17
    // the plan spans -1 to 984 and the vertical bar starts at 983. The readout pane ends at 282,
    // one pixel into the horizontal bar, which starts at 281 and ends at 984 like the plan.
    EXPECT_TRUE(SameRect(ChildRect(design, 1), -1, -1, w + 2 - cx, h + 2 - cy));
    EXPECT_TRUE(SameRect(ChildRect(design, 3), 281, h - cy, w + 2 - cx - 282, cy));
    EXPECT_TRUE(SameRect(ChildRect(design, 4), w - cx, -1, cx, h + 2 - cy));
    EXPECT_TRUE(SameRect(ChildRect(design, 5), w - cx + 1, h - cy + 1, cx, cy));
    EXPECT_TRUE(SameRect(ChildRect(design, 6), -1, h - cy, 283, cy));
    DocumentRecord* doc = Doc();
    // The record's handles must be the very children found by id above, since a wrong one could
    // still pass the layout checks.
    EXPECT_EQ(doc->readoutPane, GetDlgItem(design, 6));
    EXPECT_EQ(doc->hScrollBar, GetDlgItem(design, 3));
    EXPECT_EQ(doc->vScrollBar, GetDlgItem(design, 4));
    EXPECT_EQ(doc->sizeBox, GetDlgItem(design, 5));
    EXPECT_EQ(GetDlgItem(design, 1), Plan());
    EXPECT_EQ(doc->toolbarWindow, gToolbarWindow);
    ASSERT_NE(doc->firstLayer, nullptr);
    EXPECT_TRUE(LayerNameIs(doc->firstLayer, "First Floor"));
    EXPECT_TRUE(LayerNameIs(doc->firstLayer->next, "Second Floor"));
    EXPECT_TRUE(LayerNameIs(doc->firstLayer->next->next, "Third Floor"));
    EXPECT_EQ(doc->workingLayer, doc->firstLayer);
    EXPECT_EQ(doc->undoCode, UNDO_NONE);
    EXPECT_FALSE(doc->rulerShown);
    EXPECT_EQ(doc->rulerStartX, -144.0f);
    EXPECT_EQ(doc->rulerEndX, 144.0f);
}

TEST_F(PlanUi, TheSizeBoxHidesWhileTheWindowIsMaximised) {
    HWND box = Doc()->sizeBox;
    // The design opens maximised, so the box has to be seen hidden, shown and hidden again to
    // prove it follows both changes.
    EXPECT_TRUE(IsZoomed(DesignWindow()));
    EXPECT_FALSE(IsWindowVisible(box));
    Do([this] { SendMessageA(gClientWindow, WM_MDIRESTORE, (WPARAM)DesignWindow(), 0); });
    EXPECT_TRUE(IsWindowVisible(box));
    Do([this] { SendMessageA(gClientWindow, WM_MDIMAXIMIZE, (WPARAM)DesignWindow(), 0); });
    EXPECT_FALSE(IsWindowVisible(box));
}

TEST_F(PlanUi, ActivatingADesignMakesItCurrentAndShowsItInThePlanOfItsFloor) {
    HWND first = DesignWindow();
    DocumentRecord* firstDoc = Doc();
    Command(CMD_NEW);
    HWND second = DesignWindow();
    ASSERT_NE(second, first);
    EXPECT_NE(Doc(), firstDoc);
    // Drops what creating the second design logged, so the count below covers the activation
    // alone.
    commands_.clear();
    Do([first] { SendMessageA(gClientWindow, WM_MDIACTIVATE, (WPARAM)first, 0); });
    EXPECT_EQ(Doc(), firstDoc);
    EXPECT_EQ(DesignWindow(), first);
    EXPECT_EQ(GetFocus(), Plan());
    // Both the window that lost and the one that gained ask for the plan of
    // the working floor.
    int planCommands = 0;
    for (auto [id, lParam] : commands_) planCommands += id == CMD_PLAN_OF_WORKING_FLOOR;
    EXPECT_EQ(planCommands, 2);
}

// ---- Closing ---------------------------------------------------------------

class Closing : public PlanUi {
protected:
    // Leaves two objects on the working floor, the number the tests expect when a design survives.
    // The window is remembered because DesignWindow() follows the active design and would name
    // another one after CMD_NEW.
    void SetUp() override {
        PlanUi::SetUp();
        Make(OBJ_POLYGON, {{0, 0}, {100, 0}, {100, 100}}, 1);
        Make(OBJ_LINE, {{-200, 0}, {-100, 50}});
        design = DesignWindow();
    }
    void Close(HWND window) {
        // Posted, not sent, so the close comes through the message queue and the post itself does
        // not wait for the question to be answered.
        Do([window] { PostMessageA(window, WM_CLOSE, 0, 0); });
    }
    // Counts the question among the recorded message boxes, each kept as "title|text", so other
    // boxes do not disturb the number.
    int Questions() const {
        int n = 0;
        for (const std::string& b : boxes_) n += b.find("Save changes before closing?") != b.npos;
        return n;
    }
    HWND design = nullptr;
};

TEST_F(Closing, AnUnchangedDesignClosesWithoutAQuestion) {
    // Clears the flag whatever drawing the two objects in SetUp did to it.
    MarkModified(false);
    Close(design);
    EXPECT_FALSE(IsWindow(design));
    EXPECT_EQ(Questions(), 0);
    // It was the only design, so no document and no plan remain current.
    EXPECT_EQ(Doc(), nullptr);
    EXPECT_EQ(Plan(), nullptr);
}

TEST_F(Closing, CancelKeepsTheWindowAndTheDesign) {
    MarkModified();
    DocumentRecord* doc = Doc();
    // An answer set this way serves one question. Questions without one are answered No, which
    // several tests below rely on.
    Answer("Save changes before closing?", IDCANCEL);
    Close(design);
    EXPECT_EQ(Questions(), 1);
    ASSERT_TRUE(IsWindow(design));
    EXPECT_EQ(Doc(), doc);
    EXPECT_EQ(CountObjects(Floor()), 2);
    // Cancel must end the close before a file name is asked for.
    EXPECT_EQ(CountModal("savefile"), 0);
}

TEST_F(Closing, TheQuestionIsTitledWithTheWindowAndNoClosesWithoutSaving) {
    MarkModified();
    // No answer is set, so the question gets No.
    Close(design);
    ASSERT_EQ(Questions(), 1);
    EXPECT_EQ(boxes_[0], "Untitled1|Save changes before closing?");
    EXPECT_FALSE(IsWindow(design));
    EXPECT_EQ(CountModal("savefile"), 0);
}

TEST_F(Closing, YesWithACancelledSaveAsKeepsTheWindowAndTheDesign) {
    MarkModified();
    // The design has no file yet, so Yes leads to the file dialog. No name is set for it, and it
    // is cancelled.
    Answer("Save changes before closing?", IDYES);
    Close(design);
    EXPECT_EQ(CountModal("savefile"), 1);
    ASSERT_TRUE(IsWindow(design));
    EXPECT_EQ(CountObjects(Floor()), 2);
    // The design must still count as changed, or a second close would drop it without asking.
    EXPECT_TRUE(GetSettingU32(Settings(), DS_MODIFIED));
}

TEST_F(Closing, YesWithAFailedWriteKeepsTheWindowAndTheDesign) {
    MarkModified();
    Answer("Save changes before closing?", IDYES);
    // The dialog succeeds but the folder does not exist, so it is the write that fails. One dialog
    // is expected: the failure does not ask for another name.
    SaveAs("no such folder/Deck.VQR");
    Close(design);
    EXPECT_EQ(CountModal("savefile"), 1);
    ASSERT_TRUE(IsWindow(design));
    EXPECT_EQ(CountObjects(Floor()), 2);
}

TEST_F(Closing, YesWithAWrittenDesignCloses) {
    MarkModified();
    Answer("Save changes before closing?", IDYES);
    SaveAs("Deck.VQR");
    Close(design);
    // The file is checked as well as the window, since a close without saving would also make the
    // window go.
    EXPECT_TRUE(std::filesystem::exists(S().Folder() + "/Deck.VQR"));
    EXPECT_FALSE(IsWindow(design));
}

TEST_F(Closing, AnInactiveDesignIsAskedSavedAndClosedAsItself) {
    MarkModified();
    DocumentRecord* closing = Doc();
    Command(CMD_NEW);
    HWND active = DesignWindow();
    DocumentRecord* kept = Doc();
    ASSERT_NE(kept, closing);
    // One object here against two in the design being closed, so the counts tell the designs apart
    // if the close touched the wrong one.
    Make(OBJ_LINE, {{0, 0}, {10, 10}});
    Answer("Save changes before closing?", IDYES);
    SaveAs("First.VQR");
    // Closes the remembered first window while the second is active. The title, the saved file and
    // the closed window must all belong to the first.
    Close(design);
    ASSERT_EQ(Questions(), 1);
    EXPECT_EQ(boxes_[0], "Untitled1|Save changes before closing?");
    EXPECT_FALSE(IsWindow(design));
    EXPECT_TRUE(std::filesystem::exists(S().Folder() + "/First.VQR"));
    // The active design is untouched: still current, its object there, no file.
    EXPECT_EQ(Doc(), kept);
    EXPECT_EQ(DesignWindow(), active);
    EXPECT_EQ(CountObjects(Floor()), 1);
    // The path chosen in the dialog must go to the design being closed. Had the active one been
    // saved instead, it would have a path now.
    EXPECT_EQ(kept->filePath, nullptr);
}

TEST_F(Closing, CloseAllAsksForEachChangedDesignAndKeepsTheRefused) {
    MarkModified();
    Command(CMD_NEW);
    HWND second = DesignWindow();
    MarkModified();
    Answer("Save changes before closing?", IDCANCEL);  // the first asked
    Command(CMD_CLOSE_ALL);
    EXPECT_EQ(Questions(), 2);
    // The cancel goes to whichever design is asked first and the other gets No, so the test
    // requires one survivor without depending on the order.
    EXPECT_EQ(IsWindow(design) + IsWindow(second), 1);
}

TEST_F(Closing, TheSessionEndOnlyAsksAndAnswersTheDesignStaysWhole) {
    MarkModified();
    DocumentRecord* doc = Doc();
    // Starts at -1, a value neither check expects by accident: 0 refuses the session's end and the
    // first check wants exactly that.
    LRESULT answer = -1;
    Answer("Save changes before closing?", IDCANCEL);
    // Sent, not posted, because the window's reply is what is being tested. The first question
    // takes the cancel, the second gets No.
    Do([&] { answer = SendMessageA(design, WM_QUERYENDSESSION, 0, 0); });
    EXPECT_EQ(answer, 0);
    // No: the session may end, but nothing of the design goes before the
    // window does.
    Do([&] { answer = SendMessageA(design, WM_QUERYENDSESSION, 0, 0); });
    EXPECT_NE(answer, 0);
    EXPECT_EQ(Questions(), 2);
    ASSERT_TRUE(IsWindow(design));
    EXPECT_EQ(Doc(), doc);
    EXPECT_EQ(CountObjects(Floor()), 2);
    EXPECT_EQ(CountObjects(Floor()->next), 0);
    EXPECT_NE(Floor()->next, nullptr);
}
