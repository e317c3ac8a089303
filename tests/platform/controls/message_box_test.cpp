// Message boxes: answered by the harness (text, caption and flags
// recorded) or by real clicks and keys; their buttons, default button,
// Escape, mnemonics, size, modality and beep.
#include <memory>

#include "controls_fixture.h"

namespace {

// A program with two top-level windows that shows one message box on the
// harness's program thread; the test sees the box while it waits.
struct BoxProgram {
    harness::Session session;
    HWND owner = nullptr, other = nullptr;
    // Starts at -1, which no button id uses, so a comparison with IDOK or IDNO fails if
    // MessageBoxA has not returned yet.
    int result = -1;

    BoxProgram() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        // A class brush may be given as a system colour index plus one; the one keeps colour 0
        // from reading as a null brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
        wc.lpszClassName = "Owner";
        RegisterClassA(&wc);
        owner = CreateWindowExA(0, "Owner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 700,
                                500, nullptr, nullptr, nullptr, nullptr);
        other = CreateWindowExA(0, "Owner", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 720, 0, 300,
                                200, nullptr, nullptr, nullptr, nullptr);
        session.Run();
    }
    // The box, or null when it did not stay up.
    HWND show(std::string text, const char* caption, UINT type, bool owned = true) {
        // A null caption and an empty one are different requests to MessageBoxA, so the flag keeps
        // them apart while the string holds a copy of the words.
        std::string cap = caption ? caption : "";
        bool hasCaption = caption != nullptr;
        HWND from = owned ? owner : nullptr;
        // The program thread may still be inside MessageBoxA when show returns, so the strings are
        // captured by value. Only the result goes through this, which means the BoxProgram must
        // outlive the box.
        session.Start([=, this] {
            result = MessageBoxA(from, text.c_str(), hasCaption ? cap.c_str() : nullptr, type);
            return 0;
        });
        // An exited program means that a prepared answer has already ended the box. Otherwise the
        // box is waiting, and the newest entry of the modal log holds its window.
        if (session.Exited()) return nullptr;
        return session.ModalLog().back().hwnd;
    }
    // Run after the click lets the program thread handle it, so result can be read as soon as this
    // returns if the button ended the box.
    void click(HWND box, int id) {
        POINT p = uitest::ItemCentre(box, id);
        session.Click(p.x, p.y);
        session.Run();
    }
    void key(int vk, int ch = 0) {
        session.Key(vk, ch);
        session.Run();
    }
};

}  // namespace

TEST(MessageBox, TheHarnessAnswersByTextAndRecordsWhatWasAsked) {
    BoxProgram p;
    // The answer has to be in place before show starts the box. It gives only the beginning of the
    // text, so this also covers matching on a part.
    p.session.AnswerMessageBox("Save changes", IDNO);
    // Counted before the box appears, so that the comparison below sees only the beep the box
    // itself makes.
    int beeps = p.session.Beeps();
    EXPECT_EQ(p.show("Save changes before closing?", "Plan 1", MB_YESNOCANCEL | MB_ICONQUESTION),
              nullptr);
    EXPECT_EQ(p.result, IDNO);
    EXPECT_EQ(p.session.Beeps(), beeps + 1);
    const harness::ModalEvent& e = p.session.ModalLog().back();
    EXPECT_EQ(e.kind, "messagebox");
    EXPECT_EQ(e.text, "Save changes before closing?");
    EXPECT_EQ(e.caption, "Plan 1");
    EXPECT_EQ(e.flags, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION));
    // The log entry outlives its window: the handle stays recorded but no longer names a window
    // once the box is answered.
    EXPECT_FALSE(IsWindow(e.hwnd));
    EXPECT_TRUE(IsWindowEnabled(p.owner));
}

TEST(MessageBox, WithoutACaptionItIsAnError) {
    BoxProgram p;
    p.session.AnswerMessageBox("", IDOK);
    p.show("Out of memory", nullptr, MB_OK, false);
    EXPECT_EQ(p.session.ModalLog().back().caption, "Error");
}

TEST(MessageBox, EveryButtonSetReturnsTheButtonClicked) {
    struct {
        UINT type;
        int press;
        int buttons;
    } cases[] = {
        {MB_OK, IDOK, 1},           {MB_OKCANCEL, IDCANCEL, 2}, {MB_ABORTRETRYIGNORE, IDIGNORE, 3},
        {MB_YESNOCANCEL, IDYES, 3}, {MB_YESNO, IDNO, 2},        {MB_RETRYCANCEL, IDRETRY, 2}};
    // Each case gets its own BoxProgram, because answering the box ends the program that showed
    // it.
    for (auto& c : cases) {
        BoxProgram p;
        HWND box = p.show("Which?", "Buttons", c.type);
        ASSERT_TRUE(box);
        int n = 0;
        // The children of the box include its text as well as its buttons, so the walk over the
        // siblings counts only those that are buttons.
        for (HWND k = GetWindow(box, GW_CHILD); k; k = GetWindow(k, GW_HWNDNEXT))
            n += uitest::WindowIsButton(k);
        EXPECT_EQ(n, c.buttons) << c.type;
        p.click(box, c.press);
        EXPECT_TRUE(p.session.Exited());
        EXPECT_EQ(p.result, c.press) << c.type;
    }
}

TEST(MessageBox, EnterPressesTheDefaultButton) {
    BoxProgram p;
    // The buttons stand in the order Yes, No, Cancel, so the second one is No.
    HWND box = p.show("Replace it?", "Keys", MB_YESNOCANCEL | MB_DEFBUTTON2);
    ASSERT_TRUE(box);
    EXPECT_EQ(GetFocus(), GetDlgItem(box, IDNO)) << "MB_DEFBUTTON2";
    p.key(VK_RETURN);
    EXPECT_EQ(p.result, IDNO);
}

TEST(MessageBox, EscapeCancelsWhereThereIsCancelOrOkAlone) {
    struct {
        UINT type;
        // A box with OK alone has no Cancel to report, so Escape returns IDOK there.
        int want;
    } cases[] = {{MB_OK, IDOK},
                 {MB_OKCANCEL, IDCANCEL},
                 {MB_YESNOCANCEL, IDCANCEL},
                 {MB_RETRYCANCEL, IDCANCEL}};
    for (auto& c : cases) {
        BoxProgram p;
        ASSERT_TRUE(p.show("Escape?", "Keys", c.type));
        p.key(VK_ESCAPE);
        EXPECT_EQ(p.result, c.want) << c.type;
    }
}

TEST(MessageBox, YesAndNoAloneIgnoreEscapeTakeTabAndLetters) {
    BoxProgram p;
    HWND box = p.show("Delete it?", "Keys", MB_YESNO);
    ASSERT_TRUE(box);
    p.key(VK_ESCAPE);
    EXPECT_FALSE(p.session.Exited());
    // The box opens with the focus on Yes, so one Tab reaches No. The letter typed next must then
    // pick Yes by its mnemonic, since pressing the focused button would return IDNO.
    p.key(VK_TAB);
    EXPECT_EQ(GetFocus(), GetDlgItem(box, IDNO));
    p.session.Type("y");
    p.session.Run();
    EXPECT_EQ(p.result, IDYES);
}

TEST(MessageBox, ApplicationModalDisablesTheOwner) {
    BoxProgram p;
    HWND box = p.show("One", "Modal", MB_OK);
    ASSERT_TRUE(box);
    EXPECT_FALSE(IsWindowEnabled(p.owner));
    // Only the owner is disabled; another top-level window of the same program keeps working.
    EXPECT_TRUE(IsWindowEnabled(p.other));
    EXPECT_EQ(GetWindow(box, GW_OWNER), p.owner);
    p.click(box, IDOK);
    EXPECT_TRUE(IsWindowEnabled(p.owner));
    EXPECT_EQ(GetActiveWindow(), p.owner) << "the owner is active again";
}

TEST(MessageBox, TaskModalDisablesEveryWindow) {
    BoxProgram p;
    // There is no owner to disable here, so MB_TASKMODAL has to disable the program's top-level
    // windows itself and enable them again at the end.
    HWND box =
        p.show("Everything waits.", "Task", MB_OK | MB_TASKMODAL | MB_ICONINFORMATION, false);
    ASSERT_TRUE(box);
    EXPECT_FALSE(IsWindowEnabled(p.owner));
    EXPECT_FALSE(IsWindowEnabled(p.other));
    p.key(VK_RETURN);
    EXPECT_EQ(p.result, IDOK);
    EXPECT_TRUE(IsWindowEnabled(p.owner));
    EXPECT_TRUE(IsWindowEnabled(p.other));
}

TEST(MessageBox, SizedToItsTextAndCentred) {
    // Filled in two separate scopes, so that the first session is gone before the second one
    // starts.
    RECT small{}, big{};
    {
        BoxProgram p;
        HWND box = p.show("Hi", "Size", MB_OK, false);
        ASSERT_TRUE(box);
        GetWindowRect(box, &small);
        p.key(VK_RETURN);
    }
    {
        BoxProgram p;
        HWND box = p.show(
            "The first line of a longer message that goes on for a while.\nA second line.\nA "
            "third.",
            "Size", MB_OK | MB_ICONEXCLAMATION, false);
        ASSERT_TRUE(box);
        GetWindowRect(box, &big);
        p.key(VK_RETURN);
    }
    EXPECT_GT(big.right - big.left, small.right - small.left + 100);
    // Two line breaks add two lines of 13 pixels, so the box must be at least 26 pixels taller.
    EXPECT_GE(big.bottom - big.top, small.bottom - small.top + 2 * 13) << "\\n breaks the lines";
    // The middle of a 1024 x 768 screen is (512, 384); the tolerance of 1 allows for halving an
    // odd size.
    EXPECT_NEAR((big.left + big.right) / 2, 512, 1);
    EXPECT_NEAR((big.top + big.bottom) / 2, 384, 1);
}
