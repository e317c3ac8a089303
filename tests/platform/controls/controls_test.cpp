// The standard controls on a plain parent window: edit fields (typing,
// selection, the clipboard, the EM_ messages, limits and styles), list
// boxes, combo boxes, statics and owner-drawn buttons.
#include <cstring>

#include "controls_fixture.h"

namespace {

// ParentProc is a plain callback with no way to reach the fixture, so the running test lends it
// these two vectors. Both pointers are null outside SetUp and TearDown, and ParentProc then
// records nothing.
std::vector<std::string>* gNotes = nullptr;
std::vector<UINT>* gDrawn = nullptr;  // itemState of each WM_DRAWITEM

// Records a WM_COMMAND as "id:code", with the control's id from the low word and the notification
// code from the high word. EN_CHANGE is 0x0300, so from control 1 it becomes "1:768". note()
// builds the same text, and the two must stay in step.
LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_COMMAND:
            if (gNotes)
                gNotes->push_back(std::to_string(LOWORD(wParam)) + ":" +
                                  std::to_string(HIWORD(wParam)));
            return 0;
        case WM_DRAWITEM:
            // Only the state is kept: the DRAWITEMSTRUCT belongs to the sender and is good only
            // while the message is handled.
            if (gDrawn) gDrawn->push_back(reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->itemState);
            return TRUE;
        case WM_MEASUREITEM:
            // The owner-drawn list test expects this 20 back from LB_GETITEMHEIGHT, so change both
            // together.
            reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 20;
            return TRUE;
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// A visible parent window whose procedure logs what its controls report. Tests create controls
// with make(), drive them with session or messages, call session.Run() so that queued input is
// handled, and then read text, selection, notes or drawn states.
class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        gNotes = &notes;
        gDrawn = &drawn;
        WNDCLASSA wc{};
        wc.lpfnWndProc = ParentProc;
        // A class background may be a system colour index plus one in place of a brush. The black
        // frame test later reads this face colour from the screen.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
        wc.lpszClassName = "Parent";
        ASSERT_TRUE(RegisterClassA(&wc));
        // A popup without caption or border at 0,0 makes the parent's client coordinates equal to
        // screen coordinates. Tests rely on that when they click or read pixels at the same
        // numbers they gave to make().
        parent = CreateWindowExA(0, "Parent", "Parent", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400,
                                 nullptr, nullptr, nullptr, nullptr);
        session.Run();
    }
    void TearDown() override {
        // The members are destroyed after TearDown, the vectors before session. Clearing the
        // pointers first means that a message arriving in between finds null and not a dead
        // vector.
        gNotes = nullptr;
        gDrawn = nullptr;
    }
    // Creates a visible child of parent and lets the session settle before returning it. For a
    // child window the menu argument carries the control id, which is what comes back in
    // WM_COMMAND. Notifications sent meanwhile land in notes too, so tests that compare the whole
    // list clear it first.
    HWND make(const char* cls, const char* text, DWORD style, int x, int y, int w, int h,
              int id = 1) {
        HWND c =
            CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        // Later checks count on this font: its 13 pixel lines place the clicks in the drop-down
        // list, and the font test expects to read this handle back.
        SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                     FALSE);
        session.Run();
        return c;
    }
    // The buffer holds 255 characters and the terminating zero; longer text would come back cut.
    std::string text(HWND h) {
        char buf[256] = {};
        GetWindowTextA(h, buf, sizeof(buf));
        return buf;
    }
    // Returns the start and the end of the selection, the end being one past the last selected
    // character. Equal numbers mean a bare caret. The positions come through the two pointers
    // because the message's return value has only 16 bits for each.
    std::pair<int, int> sel(HWND edit) {
        DWORD a = 0, b = 0;
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
        return {static_cast<int>(a), static_cast<int>(b)};
    }
    int count(const std::string& note) {
        return static_cast<int>(std::count(notes.begin(), notes.end(), note));
    }
    // The modifier must be down before the key and up after it, or the text typed next would still
    // be taken as Shift or Ctrl combinations.
    void keyWith(int modifier, int vk, int ch = 0) {
        session.KeyDown(modifier);
        session.Key(vk, ch);
        session.KeyUp(modifier);
    }

    // Declared first, so it is built before the other members and destroyed after them.
    harness::Session session;
    HWND parent = nullptr;
    std::vector<std::string> notes;
    std::vector<UINT> drawn;
};

// The text ParentProc stores for this id and code.
std::string note(int id, int code) {
    return std::to_string(id) + ":" + std::to_string(code);
}

}  // namespace

// ---- Edit fields
// ---------------------------------------------------------------------------------

TEST_F(ControlTest, TypingAndEditingKeysChangeTheText) {
    HWND e = make("EDIT", "", WS_BORDER | ES_AUTOHSCROLL, 10, 10, 200, 22);
    SetFocus(e);
    session.Type("hello world");
    session.Run();
    EXPECT_EQ(text(e), "hello world");
    EXPECT_TRUE(SendMessageA(e, EM_GETMODIFY, 0, 0));
    // The caret goes from 11 to 9, between 'r' and 'l'. Back takes the character before it and
    // Delete the one after, which leaves "hello wod"; Home and Delete then drop the 'h'.
    session.Key(VK_LEFT);
    session.Key(VK_LEFT);
    session.Key(VK_BACK);    // removes the 'r'
    session.Key(VK_DELETE);  // removes the 'l'
    session.Key(VK_HOME);
    session.Key(VK_DELETE);  // removes the 'h'
    session.Run();
    EXPECT_EQ(text(e), "ello wod");
    // Shift+End selects to the end; typing replaces the selection.
    keyWith(VK_SHIFT, VK_END);
    session.Run();
    // The caret stood at 0 after Home, and "ello wod" has 8 characters.
    EXPECT_EQ(sel(e), std::make_pair(0, 8));
    session.Type("X");
    session.Run();
    EXPECT_EQ(text(e), "X");
    // An edit by the user sends EN_UPDATE and EN_CHANGE as a pair, so the counts agree. The 11
    // characters of "hello world" alone already give more than 10.
    EXPECT_EQ(count(note(1, EN_CHANGE)), count(note(1, EN_UPDATE)));
    EXPECT_GT(count(note(1, EN_CHANGE)), 10);
}

TEST_F(ControlTest, CopyCutAndPasteUseTheProgramsClipboard) {
    HWND a = make("EDIT", "left right", ES_AUTOHSCROLL, 10, 10, 200, 22, 1);
    HWND b = make("EDIT", "", ES_AUTOHSCROLL, 10, 40, 200, 22, 2);
    // Characters 5 to 9 are "right"; the blank before them stays, which is why the cut leaves
    // "left " with its trailing blank.
    SendMessageA(a, EM_SETSEL, 5, 10);
    SetFocus(a);
    keyWith(VK_CONTROL, 'X');
    session.Run();
    EXPECT_EQ(text(a), "left ");
    SetFocus(b);
    keyWith(VK_CONTROL, 'V');
    // A paste leaves the caret behind the pasted text, so the second copy follows the first.
    keyWith(VK_CONTROL, 'V');
    session.Run();
    EXPECT_EQ(text(b), "rightright");
    SendMessageA(b, EM_SETSEL, 0, 2);
    // The same clipboard through messages instead of keys: "ri" goes from b to a, whose caret
    // still stands at 5 where the cut left it. The undo takes back only this paste, not the
    // earlier cut.
    SendMessageA(b, WM_COPY, 0, 0);
    SendMessageA(a, WM_PASTE, 0, 0);
    EXPECT_EQ(text(a), "left ri");
    SendMessageA(a, EM_UNDO, 0, 0);
    EXPECT_EQ(text(a), "left ");
}

TEST_F(ControlTest, EditMessagesOfMultiLineFields) {
    HWND e = make("EDIT", "", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 10, 10, 300, 100);
    // A line break counts as two characters, so the lines start at 0, 5 and 11 and the whole text
    // is 13 long.
    SetWindowTextA(e, "abc\r\ndefg\r\nhi");
    EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 3);
    struct {
        UINT msg;
        WPARAM w;
        LRESULT want;
    } cases[] = {
        {EM_LINEINDEX, 0, 0},     {EM_LINEINDEX, 1, 5},    {EM_LINEINDEX, 2, 11},
        {EM_LINEINDEX, 3, -1},    {EM_LINELENGTH, 0, 3},   {EM_LINELENGTH, 6, 4},
        {EM_LINELENGTH, 12, 2},   {EM_LINEFROMCHAR, 4, 0}, {EM_LINEFROMCHAR, 5, 1},
        {EM_LINEFROMCHAR, 13, 2},
    };
    for (auto& c : cases) EXPECT_EQ(SendMessageA(e, c.msg, c.w, 0), c.want) << c.msg << " " << c.w;
    char buf[16];
    *reinterpret_cast<WORD*>(buf) = sizeof(buf);
    // EM_GETLINE reads the buffer's size from its first word and then writes the text over it, so
    // the size has to be stored again before the next call. The string is built from the returned
    // length because no zero ends it.
    LRESULT n = SendMessageA(e, EM_GETLINE, 1, reinterpret_cast<LPARAM>(buf));
    EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), "defg")
        << "no terminating zero, no line break";
    *reinterpret_cast<WORD*>(buf) = 2;
    n = SendMessageA(e, EM_GETLINE, 1, reinterpret_cast<LPARAM>(buf));
    EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), "de")
        << "cut to the size in the first word";
    EXPECT_EQ(SendMessageA(e, EM_GETLINE, 7, reinterpret_cast<LPARAM>(buf)), 0);

    // The range 5 to 9 is "defg". One letter takes its place, so the caret ends at 6, just behind
    // the 'D'.
    SendMessageA(e, EM_SETSEL, 5, 9);
    SendMessageA(e, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("D"));
    EXPECT_EQ(text(e), "abc\r\nD\r\nhi");
    EXPECT_EQ(sel(e), std::make_pair(6, 6));
    // From 0 to -1 selects everything; the text is now 3 + 2 + 1 + 2 + 2 = 10 characters long.
    SendMessageA(e, EM_SETSEL, 0, -1);
    EXPECT_EQ(sel(e), std::make_pair(0, 10));
    // Enter (ES_WANTRETURN) and typing past the end add a line.
    SendMessageA(e, EM_SETSEL, 10, 10);
    SetFocus(e);
    // The single '\n' typed here arrives as Enter and is stored as "\r\n", which makes the fourth
    // line.
    session.Type("\nend");
    session.Run();
    EXPECT_EQ(text(e), "abc\r\nD\r\nhi\r\nend");
    EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 4);
}

TEST_F(ControlTest, FormattingRectangleAndWordWrap) {
    HWND e = make("EDIT", "", ES_MULTILINE | ES_AUTOVSCROLL, 10, 10, 80, 200);
    RECT f;
    // The field has no border. Its formatting rectangle starts at the top of the client area and
    // can't be wider than it.
    SendMessageA(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&f));
    RECT c;
    GetClientRect(e, &c);
    EXPECT_EQ(f.top, 0);
    EXPECT_LE(f.right - f.left, c.right);
    SetWindowTextA(e, "the quick brown fox jumps over the lazy dog");
    LRESULT lines = SendMessageA(e, EM_GETLINECOUNT, 0, 0);
    EXPECT_GT(lines, 2) << "a field of 80 pixels wraps the sentence";
    // Wrapped lines break after blanks: no line starts with one.
    for (LRESULT i = 1; i < lines; ++i) {
        LRESULT at = SendMessageA(e, EM_LINEINDEX, static_cast<WPARAM>(i), 0);
        EXPECT_NE(text(e)[static_cast<size_t>(at)], ' ');
    }
    // A wider formatting rectangle holds more per line; its height is kept.
    RECT wide{f.left, f.top, f.left + 400, f.top + 13};
    // Setting the rectangle lays the text out again at once: at 400 pixels the sentence fits on
    // one line. The height of 13 must come back as given.
    SendMessageA(e, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&wide));
    EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 1);
    RECT back;
    SendMessageA(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&back));
    EXPECT_TRUE(EqualRect(&back, &wide));
}

TEST_F(ControlTest, LimitsNumbersCaseAndReadOnly) {
    HWND lim = make("EDIT", "", ES_AUTOHSCROLL, 10, 10, 200, 22, 1);
    // The limit counts characters: 'd' and 'e' are refused, and the parent hears of it through
    // EN_MAXTEXT.
    SendMessageA(lim, EM_LIMITTEXT, 3, 0);
    SetFocus(lim);
    session.Type("abcde");
    session.Run();
    EXPECT_EQ(text(lim), "abc");
    EXPECT_GE(count(note(1, EN_MAXTEXT)), 1);

    HWND num = make("EDIT", "", ES_NUMBER | ES_AUTOHSCROLL, 10, 40, 200, 22, 2);
    SetFocus(num);
    // Only the difference counts, as the session may have beeped before. The refused 'a' and '-'
    // give one beep each.
    int beeps = session.Beeps();
    session.Type("1a2-3");
    session.Run();
    EXPECT_EQ(text(num), "123");
    EXPECT_EQ(session.Beeps(), beeps + 2);

    HWND up = make("EDIT", "", ES_UPPERCASE | ES_AUTOHSCROLL, 10, 70, 200, 22, 3);
    SetFocus(up);
    session.Type("Deck 2");
    session.Run();
    // The stored text itself is in capitals, not just its picture; the blank and the digit pass
    // unchanged.
    EXPECT_EQ(text(up), "DECK 2");

    HWND ro = make("EDIT", "fixed", ES_READONLY | ES_AUTOHSCROLL, 10, 100, 200, 22, 4);
    SetFocus(ro);
    // End moves the caret behind the five letters of "fixed". The 'x' and the Back that follow
    // must change neither the text nor that position.
    session.Key(VK_END);
    session.Type("x");
    session.Key(VK_BACK);
    session.Run();
    EXPECT_EQ(text(ro), "fixed");
    EXPECT_EQ(sel(ro), std::make_pair(5, 5)) << "the caret still moves";

    // Without ES_AUTOHSCROLL a single line takes no more than it shows.
    HWND narrow = make("EDIT", "", 0, 10, 130, 30, 22, 5);
    SetFocus(narrow);
    // Thirteen wide letters can't fit in 30 pixels, so some must be refused.
    session.Type("wwwwwwwwwwwww");
    session.Run();
    EXPECT_LT(text(narrow).size(), 13u);
}

TEST_F(ControlTest, PasswordFieldsShowStarsAndKeepTheirText) {
    HWND pw = make("EDIT", "", ES_PASSWORD | ES_AUTOHSCROLL, 10, 10, 200, 22, 1);
    HWND other = make("EDIT", "", ES_AUTOHSCROLL, 10, 40, 200, 22, 2);
    EXPECT_EQ(SendMessageA(pw, EM_GETPASSWORDCHAR, 0, 0), '*');
    SetFocus(pw);
    session.Type("secret");
    session.Run();
    EXPECT_EQ(text(pw), "secret");
    // Everything is selected first, so the copy would have something to take. The paste into the
    // other field then shows whether any of it reached the clipboard.
    SendMessageA(pw, EM_SETSEL, 0, -1);
    SendMessageA(pw, WM_COPY, 0, 0);
    SendMessageA(other, WM_PASTE, 0, 0);
    EXPECT_EQ(text(other), "") << "a password is never copied";
    // Six stars are as wide as six '*' of the font, not as the letters.
    LRESULT end = SendMessageA(pw, EM_POSFROMCHAR, 5, 0);
    SetWindowTextA(other, "*****");
    // Position 5 is the left edge of the sixth star in the password field and the end of the text
    // in the other one. Both lie five stars from the start, in the same font.
    EXPECT_EQ(LOWORD(end), LOWORD(SendMessageA(other, EM_POSFROMCHAR, 5, 0)));
}

TEST_F(ControlTest, SetTextNotifiesSingleLineFieldsOnly) {
    HWND one = make("EDIT", "", ES_AUTOHSCROLL, 10, 10, 200, 22, 1);
    HWND many = make("EDIT", "", ES_MULTILINE, 10, 40, 200, 60, 2);
    notes.clear();
    SetWindowTextA(one, "a");
    SetWindowTextA(many, "b");
    std::vector<std::string> want{note(1, EN_UPDATE), note(1, EN_CHANGE)};
    // Comparing the whole list checks three things at once: EN_UPDATE comes before EN_CHANGE, each
    // comes once, and the multi-line field with id 2 sends nothing.
    EXPECT_EQ(notes, want);
    EXPECT_FALSE(SendMessageA(one, EM_GETMODIFY, 0, 0)) << "WM_SETTEXT clears the modified flag";
}

TEST_F(ControlTest, FieldsTellTheirParentWhenTheyGainAndLoseTheFocus) {
    HWND a = make("EDIT", "", ES_AUTOHSCROLL, 10, 10, 200, 22, 1);
    HWND b = make("EDIT", "", ES_AUTOHSCROLL, 10, 40, 200, 22, 2);
    SetFocus(a);
    // Drops the EN_SETFOCUS of the first field, so the list starts with the change from a to b.
    // The field that loses the focus reports before the one that gains it.
    notes.clear();
    SetFocus(b);
    SetFocus(parent);
    std::vector<std::string> want{note(1, EN_KILLFOCUS), note(2, EN_SETFOCUS),
                                  note(2, EN_KILLFOCUS)};
    EXPECT_EQ(notes, want);
}

TEST_F(ControlTest, AFieldNeverDeletesTheFontItIsGiven) {
    LOGFONTA lf{};
    lf.lfHeight = -20;
    std::strcpy(lf.lfFaceName, "Arial");
    HFONT font = CreateFontIndirectA(&lf);
    HWND e = make("EDIT", "x", ES_MULTILINE, 10, 10, 200, 60);
    EXPECT_EQ(SendMessageA(e, WM_GETFONT, 0, 0),
              reinterpret_cast<LRESULT>(GetStockObject(DEFAULT_GUI_FONT)));
    // WM_SETFONT only lends the font: the caller still owns it and must delete it once the field
    // no longer uses it.
    SendMessageA(e, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(SendMessageA(e, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
    DestroyWindow(e);
    LOGFONTA check{};
    // GetObjectA fills the structure and returns its full size only for a living font, so this
    // shows that destroying the field left the handle alone.
    EXPECT_EQ(GetObjectA(font, sizeof(check), &check), static_cast<int>(sizeof(check)));
    EXPECT_EQ(check.lfHeight, -20);
    DeleteObject(font);
}

// A field lays its text out in the font it has now, also when that font took
// the handle of a deleted one, and when a font it had before comes back.
TEST_F(ControlTest, AFieldMeasuresTheFontItHasNow) {
    struct Face {
        const char* name;
        LONG height;
        LONG weight;
    };
    // The last entry repeats the first, so a description comes back after its first font was
    // deleted. Measures remembered for an old handle or an old description would show up as wrong
    // widths or line heights. A negative height asks for the character height without the internal
    // leading.
    const Face faces[] = {{"Arial", -20, FW_NORMAL},
                          {"Arial", -11, FW_NORMAL},
                          {"Courier New", -14, FW_BOLD},
                          {"Arial", -20, FW_NORMAL}};
    HWND e = make("EDIT", "Wide\r\nmid", ES_MULTILINE, 10, 10, 300, 120);
    HFONT previous = nullptr;
    for (const Face& face : faces) {
        // The font before goes first: the next one may take its handle.
        if (previous) DeleteObject(previous);
        LOGFONTA lf{};
        lf.lfHeight = face.height;
        lf.lfWeight = face.weight;
        std::strcpy(lf.lfFaceName, face.name);
        HFONT font = CreateFontIndirectA(&lf);
        SendMessageA(e, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        // What the font measures on the screen.
        HDC hdc = GetDC(nullptr);
        // The font is measured in a screen DC, independently of the field. The old font goes back
        // before the DC is released, because a font still selected into a DC must not be deleted,
        // and the next round deletes this one.
        HGDIOBJ old = SelectObject(hdc, font);
        TEXTMETRICA tm{};
        GetTextMetricsA(hdc, &tm);
        int widths[4] = {};
        GetCharWidth32A(hdc, 'W', 'W', &widths[0]);
        GetCharWidth32A(hdc, 'i', 'i', &widths[1]);
        GetCharWidth32A(hdc, 'd', 'd', &widths[2]);
        GetCharWidth32A(hdc, 'e', 'e', &widths[3]);
        SelectObject(hdc, old);
        ReleaseDC(nullptr, hdc);
        // EM_POSFROMCHAR packs x into the low word and y into the high word. In "Wide\r\nmid"
        // position 4 is just behind the 'e', so its x gives the width of the word; position 6 is
        // the 'm' of the second line, so its y gives the height of one line.
        const LRESULT start = SendMessageA(e, EM_POSFROMCHAR, 0, 0);
        const LRESULT end = SendMessageA(e, EM_POSFROMCHAR, 4, 0);
        const LRESULT next = SendMessageA(e, EM_POSFROMCHAR, 6, 0);
        EXPECT_EQ(LOWORD(end) - LOWORD(start), widths[0] + widths[1] + widths[2] + widths[3])
            << face.name << " " << face.height;
        EXPECT_EQ(HIWORD(next) - HIWORD(start), tm.tmHeight) << face.name << " " << face.height;
        previous = font;
    }
    // The field goes before the last font, which it still uses.
    DestroyWindow(e);
    DeleteObject(previous);
}

TEST_F(ControlTest, MouseSetsTheCaretAndDragsASelection) {
    HWND e = make("EDIT", "abcdefgh", ES_AUTOHSCROLL, 10, 10, 200, 22);
    RECT r;
    GetWindowRect(e, &r);
    LRESULT p3 = SendMessageA(e, EM_POSFROMCHAR, 3, 0);
    LRESULT p6 = SendMessageA(e, EM_POSFROMCHAR, 6, 0);
    int y = r.top + 11;
    // Positions are relative to the field, which has no border, so adding the window's left edge
    // gives screen coordinates. One pixel into 'd' is nearest to the gap before it, hence caret 3.
    // The cast to SHORT keeps the sign, since x can be negative in a scrolled field.
    session.Click(r.left + static_cast<SHORT>(LOWORD(p3)) + 1, y);
    session.Run();
    EXPECT_EQ(GetFocus(), e);
    EXPECT_EQ(sel(e), std::make_pair(3, 3));
    session.Pause(1000);  // no double click
    // Dragging from the gap before 'd' to the gap before 'g' selects "def", positions 3 to 6.
    session.Drag(r.left + static_cast<SHORT>(LOWORD(p3)) + 1, y,
                 r.left + static_cast<SHORT>(LOWORD(p6)) + 1, y);
    session.Run();
    EXPECT_EQ(sel(e), std::make_pair(3, 6));
    EXPECT_NE(GetCapture(), e) << "the field lets go of the mouse";
}

TEST_F(ControlTest, AlignmentPlacesTheText) {
    HWND left = make("EDIT", "ab", ES_MULTILINE, 10, 10, 200, 22, 1);
    HWND centre = make("EDIT", "ab", ES_MULTILINE | ES_CENTER, 10, 40, 200, 22, 2);
    HWND right = make("EDIT", "ab", ES_MULTILINE | ES_RIGHT, 10, 70, 200, 22, 3);
    int l = static_cast<SHORT>(LOWORD(SendMessageA(left, EM_POSFROMCHAR, 0, 0)));
    int c = static_cast<SHORT>(LOWORD(SendMessageA(centre, EM_POSFROMCHAR, 0, 0)));
    int r = static_cast<SHORT>(LOWORD(SendMessageA(right, EM_POSFROMCHAR, 0, 0)));
    EXPECT_LT(l, 5);
    // The middle of the field is at 100 and "ab" is about 12 pixels wide, so centred text starts
    // near 94. Flush right it would start near 188, hence the bound of 180 below.
    EXPECT_NEAR(c, 100 - 6, 4);
    EXPECT_GT(r, 180);
}

// ---- List boxes
// -------------------------------------------------------------------------------------

TEST_F(ControlTest, ListBoxMessages) {
    // The sort ignores case: by character code "Oak" and "Pinewood" would come before "cedar".
    HWND lb = make("LISTBOX", "", WS_BORDER | LBS_SORT | LBS_NOTIFY, 10, 10, 150, 100);
    for (const char* s : {"pine", "Oak", "cedar", "Pinewood"})
        SendMessageA(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    EXPECT_EQ(SendMessageA(lb, LB_GETCOUNT, 0, 0), 4);
    char buf[32];
    const char* sorted[] = {"cedar", "Oak", "pine", "Pinewood"};
    for (int i = 0; i < 4; ++i) {
        // LB_GETTEXT returns the length without the terminating zero.
        EXPECT_EQ(SendMessageA(lb, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf)),
                  static_cast<LRESULT>(std::strlen(sorted[i])));
        EXPECT_STREQ(buf, sorted[i]);
    }
    // An index of -1 searches from the first item. LB_FINDSTRING matches the beginning of an item
    // and ignores case, so "PINE" finds "pine" at 2 before "Pinewood" at 3.
    EXPECT_EQ(
        SendMessageA(lb, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("PINE")),
        2);
    EXPECT_EQ(SendMessageA(lb, LB_FINDSTRING, 2, reinterpret_cast<LPARAM>("pine")), 3)
        << "starts after the index";
    EXPECT_EQ(SendMessageA(lb, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>("pinewood")),
              3);
    EXPECT_EQ(
        SendMessageA(lb, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("x")),
        LB_ERR);
    EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), LB_ERR);
    // Finds by prefix like LB_FINDSTRING but also selects the item, here "Oak" at 1.
    EXPECT_EQ(
        SendMessageA(lb, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("oa")),
        1);
    EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 1);
    SendMessageA(lb, LB_SETITEMDATA, 2, 77);
    EXPECT_EQ(SendMessageA(lb, LB_GETITEMDATA, 2, 0), 77);
    // Returns how many items are left. What lay behind the deleted item moves down by one: the
    // selection on "Oak" goes from 1 to 0, the 77 stored with "pine" from 2 to 1, and "Pinewood"
    // with its 8 letters to 2.
    EXPECT_EQ(SendMessageA(lb, LB_DELETESTRING, 0, 0), 3);
    EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 0) << "the selection follows its item";
    EXPECT_EQ(SendMessageA(lb, LB_GETITEMDATA, 1, 0), 77);
    EXPECT_EQ(SendMessageA(lb, LB_GETTEXTLEN, 2, 0), 8);
    EXPECT_EQ(SendMessageA(lb, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zz")), 0)
        << "inserting does not sort";
    EXPECT_EQ(SendMessageA(lb, LB_GETTEXT, 9, reinterpret_cast<LPARAM>(buf)), LB_ERR);
    SendMessageA(lb, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageA(lb, LB_GETCOUNT, 0, 0), 0);
    EXPECT_TRUE(notes.empty()) << "messages from the program notify nothing";
}

TEST_F(ControlTest, ListBoxSelectsByMouseAndKeysAndScrolls) {
    HWND lb = make("LISTBOX", "", WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 10, 10, 150, 80);
    for (int i = 0; i < 20; ++i) {
        std::string s = "item " + std::to_string(i);
        SendMessageA(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
    }
    session.Run();
    SCROLLINFO si{sizeof(si), SIF_ALL};
    ASSERT_TRUE(GetScrollInfo(lb, SB_VERT, &si));
    // The scroll range counts items, not pixels: the last of the 20 has index 19.
    EXPECT_EQ(si.nMax, 19);
    EXPECT_GT(si.nPage, 3u);
    RECT item;
    SendMessageA(lb, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
    // The middle of the third row, in the list's own coordinates; the session clicks in screen
    // coordinates, so it is converted first.
    POINT p{item.left + 5, (item.top + item.bottom) / 2};
    ClientToScreen(lb, &p);
    session.Click(p.x, p.y);
    session.Run();
    EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(count(note(1, LBN_SELCHANGE)), 1);
    session.DoubleClick(p.x, p.y);
    session.Run();
    EXPECT_EQ(count(note(1, LBN_DBLCLK)), 1);
    session.Key(VK_END);
    session.Run();
    EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 19);
    EXPECT_GT(SendMessageA(lb, LB_GETTOPINDEX, 0, 0), 10) << "the list scrolled to show it";
    // The search starts behind the selected item 19, wraps round and meets item 0, since all items
    // begin with 'i'. The list must scroll back up to show it.
    session.Type("i");  // the next item starting with 'i', round the end
    session.Run();
    EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(SendMessageA(lb, LB_GETTOPINDEX, 0, 0), 0);
}

TEST_F(ControlTest, OwnerDrawnListsMeasureAndDrawTheirItems) {
    HWND lb = make("LISTBOX", "", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 10, 10, 150, 100);
    // With a fixed height the parent is asked once, when the list is created, so the answer is
    // there before any item is added.
    EXPECT_EQ(SendMessageA(lb, LB_GETITEMHEIGHT, 0, 0), 20) << "from WM_MEASUREITEM";
    SendMessageA(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a"));
    SendMessageA(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("b"));
    SendMessageA(lb, LB_SETCURSEL, 1, 0);
    // Forgets earlier drawing. UpdateWindow then paints at once, without a session.Run(), and
    // should draw the two items once each and in order.
    drawn.clear();
    UpdateWindow(lb);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_FALSE(drawn[0] & ODS_SELECTED);
    EXPECT_TRUE(drawn[1] & ODS_SELECTED);
}

// ---- Combo boxes
// -------------------------------------------------------------------------------------

TEST_F(ControlTest, DropDownListOpensAboveEverythingAndChoosesByClick) {
    // The height of 120 is for the box with its list open; closed, the box takes its height from
    // the font.
    HWND cb = make("COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 150, 120);
    for (const char* s : {"Feet", "Meters", "Yards"})
        SendMessageA(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendMessageA(cb, CB_SETCURSEL, 0, 0);
    RECT r;
    GetWindowRect(cb, &r);
    EXPECT_LT(r.bottom - r.top, 30) << "the closed box is one line high";
    session.Click(r.left + 20, (r.top + r.bottom) / 2);
    session.Run();
    EXPECT_TRUE(SendMessageA(cb, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(count(note(1, CBN_DROPDOWN)), 1);
    // The list lies below the box, on top of the parent.
    POINT second{r.left + 20, r.bottom + 1 + 13 + 6};
    HWND under = WindowFromPoint(second);
    EXPECT_NE(under, parent);
    // The open list is not a child of the parent, so it isn't clipped to it and can lie over its
    // other controls.
    EXPECT_FALSE(IsChild(parent, under));
    session.Click(second.x, second.y);
    session.Run();
    EXPECT_FALSE(SendMessageA(cb, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageA(cb, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(text(cb), "Meters");
    EXPECT_EQ(count(note(1, CBN_SELCHANGE)), 1);
    EXPECT_EQ(count(note(1, CBN_CLOSEUP)), 1);
    EXPECT_EQ(WindowFromPoint(second), parent) << "the list is gone";

    // A click elsewhere closes the list and changes nothing.
    session.Click(r.left + 20, (r.top + r.bottom) / 2);
    // This point is inside the parent but right of the box and its list, which end at x = 160.
    session.Click(400, 300);
    session.Run();
    EXPECT_FALSE(SendMessageA(cb, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageA(cb, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(count(note(1, CBN_SELCHANGE)), 1);
}

TEST_F(ControlTest, ComboBoxKeyboard) {
    HWND cb = make("COMBOBOX", "", CBS_DROPDOWNLIST, 10, 10, 150, 120);
    for (const char* s : {"Feet", "Meters", "Yards"})
        SendMessageA(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendMessageA(cb, CB_SETCURSEL, 0, 0);
    SetFocus(cb);
    session.Key(VK_DOWN);  // closed: the selection moves at once
    session.Run();
    EXPECT_EQ(SendMessageA(cb, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(count(note(1, CBN_SELCHANGE)), 1);
    // F4 opens the list and Down moves to "Yards", but Escape closes it with "Meters" still
    // chosen. The same keys ending in Return take the new item, index 2.
    session.Key(VK_F4);
    session.Key(VK_DOWN);
    session.Key(VK_ESCAPE);  // dropped: Escape takes nothing back
    session.Run();
    EXPECT_FALSE(SendMessageA(cb, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageA(cb, CB_GETCURSEL, 0, 0), 1);
    session.Key(VK_F4);
    session.Key(VK_DOWN);
    session.Key(VK_RETURN);
    session.Run();
    EXPECT_EQ(SendMessageA(cb, CB_GETCURSEL, 0, 0), 2);
    session.Type("f");  // the item that starts with the letter
    session.Run();
    EXPECT_EQ(SendMessageA(cb, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(SendMessageA(cb, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>("yards")),
              2);
    char buf[16];
    // The result is the length, 6, without the terminating zero.
    EXPECT_EQ(SendMessageA(cb, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(buf)), 6);
    EXPECT_STREQ(buf, "Meters");
}

TEST_F(ControlTest, DropDownComboHasAnEditField) {
    HWND cb = make("COMBOBOX", "", CBS_DROPDOWN | CBS_AUTOHSCROLL, 10, 10, 150, 120);
    for (const char* s : {"Brick", "Gravel"})
        SendMessageA(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SetFocus(cb);
    session.Run();
    HWND focus = GetFocus();
    // The combo box passes the focus on to the edit field inside it, so GetFocus returns that
    // child and not cb.
    EXPECT_EQ(GetParent(focus), cb) << "the focus goes into its field";
    session.Type("Sand");
    session.Run();
    EXPECT_EQ(text(cb), "Sand");
    // One notification for each typed letter. "Sand" is not in the list, so no item counts as
    // selected.
    EXPECT_EQ(count(note(1, CBN_EDITCHANGE)), 4);
    EXPECT_EQ(SendMessageA(cb, CB_GETCURSEL, 0, 0), CB_ERR);
    // With nothing selected, Down starts at the first item and copies its text into the field.
    // CB_SETCURSEL below changes the text in the same way.
    session.Key(VK_DOWN);  // the arrows pick from the list
    session.Run();
    EXPECT_EQ(text(cb), "Brick");
    SendMessageA(cb, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(text(cb), "Gravel");
}

// ---- Statics and buttons
// ---------------------------------------------------------------------------

TEST_F(ControlTest, StaticsPassClicksThroughUnlessTheyNotify) {
    HWND plain = make("STATIC", "plain", SS_LEFT, 10, 10, 100, 20, 1);
    HWND notify = make("STATIC", "notify", SS_LEFT | SS_NOTIFY, 10, 40, 100, 20, 2);
    // Looking up the window still finds the static; only the mouse click passes through to the
    // parent.
    EXPECT_EQ(WindowFromPoint(POINT{20, 20}), plain);
    session.Click(20, 20);
    session.Click(20, 50);
    session.Run();
    EXPECT_EQ(count(note(1, STN_CLICKED)), 0);
    EXPECT_EQ(count(note(2, STN_CLICKED)), 1);
    (void)notify;
    // A black frame static draws a one-pixel black frame.
    make("STATIC", "", SS_BLACKFRAME, 200, 10, 30, 30, 3);
    // The square is 30 pixels wide from 200,10, so 229,39 is its opposite corner. The middle keeps
    // the face colour because only the edge is drawn.
    EXPECT_EQ(session.Pixel(200, 10), RGB(0, 0, 0));
    EXPECT_EQ(session.Pixel(229, 39), RGB(0, 0, 0));
    EXPECT_EQ(session.Pixel(215, 25), GetSysColor(COLOR_3DFACE));
}

TEST_F(ControlTest, OwnerDrawnButtonsDrawPressedWhileHeld) {
    HWND b = make("BUTTON", "", BS_OWNERDRAW, 10, 10, 60, 24);
    drawn.clear();
    session.Press(30, 20);
    session.Run();
    // Must stop here if nothing was drawn, because back() on an empty vector is undefined.
    ASSERT_FALSE(drawn.empty());
    EXPECT_TRUE(drawn.back() & ODS_SELECTED);
    session.Release(30, 20);
    session.Run();
    EXPECT_FALSE(drawn.back() & ODS_SELECTED);
    // Letting go ends the pressed state but leaves the button with the focus it got from the
    // press.
    EXPECT_TRUE(drawn.back() & ODS_FOCUS);
    EXPECT_EQ(count(note(1, BN_CLICKED)), 1);
    // Let go outside: no click.
    session.Press(30, 20);
    session.Move(300, 300);
    session.Release(300, 300);
    session.Run();
    EXPECT_EQ(count(note(1, BN_CLICKED)), 1);
    (void)b;
}

TEST_F(ControlTest, ThreeStateBoxesCycle) {
    HWND b = make("BUTTON", "three", BS_AUTO3STATE, 10, 10, 100, 20);
    UINT seen[4];
    // BM_CLICK acts as a full press and release, so the automatic box moves on one state each
    // time; the fourth click shows that it starts over.
    for (UINT& s : seen) {
        SendMessageA(b, BM_CLICK, 0, 0);
        s = static_cast<UINT>(SendMessageA(b, BM_GETCHECK, 0, 0));
    }
    EXPECT_EQ(seen[0], BST_CHECKED);
    EXPECT_EQ(seen[1], BST_INDETERMINATE);
    EXPECT_EQ(seen[2], BST_UNCHECKED);
    EXPECT_EQ(seen[3], BST_CHECKED);
    HWND two = make("BUTTON", "two", BS_CHECKBOX, 10, 40, 100, 20, 2);
    SendMessageA(two, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageA(two, BM_GETCHECK, 0, 0), BST_UNCHECKED)
        << "a plain check box leaves it to the program";
    EXPECT_EQ(count(note(2, BN_CLICKED)), 1);
}

TEST_F(ControlTest, PictureStaticsShowTheirResourcesAtTheirSize) {
    // An XPM picture: 4 wide, 2 high, 2 colours, 1 character per pixel. The upper row is red, red,
    // blue, blue and the lower one the reverse.
    static const char* const kFlag[] = {"4 2 2 1", "r c #FF0000", "b c #0000FF", "rrbb", "bbrr"};
    plat::res::AddBitmap(77, plat::res::ImageDesc{kFlag});
    // The text "#77" names the bitmap by its number. The 100 by 100 asked for gives way to the
    // picture's 4 by 2.
    HWND bmp = make("STATIC", "#77", SS_BITMAP, 20, 20, 100, 100, 1);
    RECT r;
    GetWindowRect(bmp, &r);
    EXPECT_EQ(r.right - r.left, 4) << "a bitmap static takes its picture's size";
    EXPECT_EQ(r.bottom - r.top, 2);
    EXPECT_EQ(session.Pixel(20, 20), RGB(255, 0, 0));
    EXPECT_EQ(session.Pixel(23, 20), RGB(0, 0, 255));
    EXPECT_EQ(session.Pixel(20, 21), RGB(0, 0, 255));

    // A standard icon through STM_SETICON; the old one comes back.
    HWND icon = make("STATIC", "", SS_ICON, 100, 20, 10, 10, 2);
    // STM_SETICON returns the icon shown before, which is 0 here because the static was created
    // without one.
    EXPECT_EQ(
        SendMessageA(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, IDI_HAND)), 0),
        0);
    session.Run();
    GetWindowRect(icon, &r);
    // The static grows from the 10 pixels it was given to the 32 of a standard icon.
    EXPECT_EQ(r.right - r.left, 32);
    EXPECT_EQ(session.Pixel(r.left + 6, r.top + 16), RGB(255, 0, 0)) << "the stop sign";
    // Loading a standard icon again gives the same shared handle, so the two can be compared
    // directly.
    EXPECT_EQ(SendMessageA(icon, STM_GETICON, 0, 0),
              reinterpret_cast<LRESULT>(LoadIconA(nullptr, IDI_HAND)));
}
