// The colour and font choosers, driven with input through the public calls.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "commdlg.h"
#include "plat/harness.h"
#include "windows.h"

namespace {

// Drives ChooseColorA and ChooseFontA with simulated input and checks what they write back into
// the caller's records. Chooser supplies the session, a visible owner frame and the click helper;
// ColorChooser and FontChooser each add a record and a start() that launches the blocking call and
// returns the dialog's window, or null if the call has already ended. Tests act on the dialog's
// controls by id, let the session run, and read the record once the call has exited. Other tests
// install a modal handler that answers in place of the user.
std::string shot(const std::string& name) {
    return std::string(VDECK_BINARY_DIR) + "/" + name;
}

class Chooser : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        // A class background may be a system colour index plus one, cast to a brush handle, in
        // which case there is no brush to create or free.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
        wc.lpszClassName = "Frame";
        ASSERT_TRUE(RegisterClassA(&wc));
        frame = CreateWindowExA(0, "Frame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800,
                                600, nullptr, nullptr, nullptr, nullptr);
        s.Run();
    }
    // Clicks the centre of the window, moved by dx and dy, and runs the session so that the
    // effects are in place when it returns.
    void click(HWND w, int dx = 0, int dy = 0) {
        RECT r;
        GetWindowRect(w, &r);
        s.Click((r.left + r.right) / 2 + dx, (r.top + r.bottom) / 2 + dy);
        s.Run();
    }
    HWND item(HWND dlg, int id) { return GetDlgItem(dlg, id); }

    harness::Session s;
    HWND frame = nullptr;
    // Neither TRUE nor FALSE, so it shows whether the chooser has returned a value yet.
    BOOL result = -1;
};

// ---- Colours --------------------------------------------------------------------

enum {
    // These ids belong to the controls of the chooser's dialog and must match them, since the
    // tests find the controls by nothing else.
    kBasicGrid = 720,
    kCustomGrid = 721,
    kDefine = 719,
    kRed = 706,
    kGreen = 707,
    kBlue = 708,
    kHue = 703,
    kAdd = 712
};

class ColorChooser : public Chooser {
protected:
    HWND start(DWORD flags, COLORREF initial) {
        cc = CHOOSECOLORA{};
        cc.lStructSize = sizeof cc;
        cc.hwndOwner = frame;
        cc.rgbResult = initial;
        // The record points at the fixture's own array, so the custom colours the chooser hands
        // back can be checked there directly.
        cc.lpCustColors = custom;
        cc.Flags = flags;
        s.Start([this] {
            result = ChooseColorA(&cc);
            return 0;
        });
        return s.Exited() ? nullptr : FindWindowA("#32770", "Color");
    }
    // The centre of swatch i of a grid of 8 columns and `rows` rows.
    void clickSwatch(HWND grid, int i, int rows) {
        RECT r;
        GetWindowRect(grid, &r);
        // The cell size comes from the window, so the grid may have any size. With a grid of 160
        // by 96 pixels and 6 rows a cell is 20 by 16, and swatch 8 (column 0, row 1) is clicked at
        // 10, 24.
        int w = (r.right - r.left) / 8, h = (r.bottom - r.top) / rows;
        s.Click(r.left + (i % 8) * w + w / 2, r.top + (i / 8) * h + h / 2);
        s.Run();
    }
    CHOOSECOLORA cc{};
    COLORREF custom[16] = {};
};

}  // namespace

TEST_F(ColorChooser, ABasicColourClickedBecomesTheResult) {
    // White differs from the array's initial black, so the check at the end would notice a custom
    // colour that was changed or cleared.
    for (COLORREF& c : custom) c = RGB(255, 255, 255);
    HWND dlg = start(CC_RGBINIT, RGB(0, 0, 0));
    ASSERT_TRUE(dlg);
    EXPECT_FALSE(IsWindowVisible(item(dlg, kRed))) << "the definer is closed";
    s.SavePng(shot("color_chooser_closed.png"));
    clickSwatch(item(dlg, kBasicGrid), 8, 6);  // second row, first column: pure red
    s.Key(VK_RETURN);
    s.Run();
    ASSERT_TRUE(s.Exited());
    EXPECT_TRUE(result);
    EXPECT_EQ(cc.rgbResult, RGB(255, 0, 0));
    for (COLORREF c : custom) EXPECT_EQ(c, RGB(255, 255, 255));
}

TEST_F(ColorChooser, TheDefinerMakesACustomColourThatOkKeeps) {
    HWND dlg = start(CC_RGBINIT | CC_FULLOPEN, RGB(0, 104, 160));
    ASSERT_TRUE(dlg);
    EXPECT_TRUE(IsWindowVisible(item(dlg, kRed)));
    EXPECT_FALSE(IsWindowEnabled(item(dlg, kDefine)));
    EXPECT_EQ(GetDlgItemInt(dlg, kGreen, nullptr, FALSE), 104u) << "the initial colour is shown";
    s.SavePng(shot("color_chooser_open.png"));
    // The grid holds 16 swatches in two rows of 8, and index 3 is the fourth of the first row. Add
    // fills the swatch chosen here, so custom[3] changes while custom[4] stays black.
    clickSwatch(item(dlg, kCustomGrid), 3, 2);  // the custom swatch to fill
    for (auto [id, text] :
         {std::pair{kRed, "12"}, std::pair{kGreen, "200"}, std::pair{kBlue, "7"}}) {
        click(item(dlg, id));
        // The old number is selected so that typing replaces it: green goes from 104 to 200, not
        // to a mix of both. A structured binding cannot be captured by name before C++20, hence id
        // = id.
        s.Call([dlg, id = id] { SendDlgItemMessageA(dlg, id, EM_SETSEL, 0, -1); });
        s.Type(text);
    }
    s.Run();
    s.SavePng(shot("color_chooser_defined.png"));
    click(item(dlg, kAdd));
    click(item(dlg, IDOK));
    ASSERT_TRUE(s.Exited());
    EXPECT_TRUE(result);
    EXPECT_EQ(cc.rgbResult, RGB(12, 200, 7));
    EXPECT_EQ(custom[3], RGB(12, 200, 7));
    EXPECT_EQ(custom[4], RGB(0, 0, 0));
}

TEST_F(ColorChooser, CancelChangesNothing) {
    HWND dlg = start(CC_RGBINIT | CC_FULLOPEN, RGB(1, 2, 3));
    ASSERT_TRUE(dlg);
    clickSwatch(item(dlg, kBasicGrid), 0, 6);
    // Add is pressed before cancelling so that the custom colours are tested as well: a colour
    // added in the dialog must not reach the caller's array without OK.
    click(item(dlg, kAdd));
    s.Key(VK_ESCAPE);
    s.Run();
    ASSERT_TRUE(s.Exited());
    EXPECT_FALSE(result);
    EXPECT_EQ(cc.rgbResult, RGB(1, 2, 3));
    EXPECT_EQ(custom[0], RGB(0, 0, 0));
}

TEST_F(ColorChooser, TheHarnessAnswersWithAColour) {
    s.OnModal([](harness::ModalEvent& e, intptr_t& r) {
        if (e.kind != "color") return false;
        // e.data is the caller's own record, so writing to it here is what sets cc.rgbResult.
        static_cast<CHOOSECOLORA*>(e.data)->rgbResult = RGB(9, 8, 7);
        r = TRUE;
        return true;
    });
    EXPECT_EQ(start(CC_RGBINIT | CC_FULLOPEN, 0), nullptr);
    EXPECT_TRUE(result);
    EXPECT_EQ(cc.rgbResult, RGB(9, 8, 7));
    EXPECT_EQ(s.ModalLog().back().flags, static_cast<UINT>(CC_RGBINIT | CC_FULLOPEN));
}

// ---- Fonts ----------------------------------------------------------------------

namespace {

// As with the colours, these must match the ids in the dialog. Face and size each have an edit
// field and a separate list, so kFace and kSize are read while kFaces and kSizes are clicked.
enum {
    kFace = 1152,
    kFaces = 1136,
    kStyle = 1153,
    kSize = 1154,
    kSizes = 1138,
    kUnderline = 1041,
    kColor = 1139
};

class FontChooser : public Chooser {
protected:
    HWND start(DWORD flags) {
        cf = CHOOSEFONTA{};
        cf.lStructSize = sizeof cf;
        cf.hwndOwner = frame;
        cf.lpLogFont = &lf;
        cf.Flags = flags;
        s.Start([this] {
            result = ChooseFontA(&cf);
            // Read straight after the chooser, because the value describes the latest common
            // dialog call and another one would replace it.
            error = CommDlgExtendedError();
            return 0;
        });
        return s.Exited() ? nullptr : FindWindowA("#32770", "Font");
    }
    std::string text(HWND dlg, int id) {
        char buf[64] = {};
        GetDlgItemTextA(dlg, id, buf, sizeof buf);
        return buf;
    }
    // Clicks the line of a list that holds text.
    void pick(HWND dlg, int id, const char* line) {
        HWND list = GetDlgItem(dlg, id);
        // A start of -1 searches the whole list from the top. If no line matches exactly the
        // answer is negative, and the next check stops the helper.
        LRESULT i = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>(line));
        ASSERT_GE(i, 0) << line;
        // The line is scrolled into view first, since a click can only reach a line that is
        // showing.
        s.Call([list, i] { SendMessageA(list, LB_SETTOPINDEX, i, 0); });
        s.Run();
        RECT r;
        ASSERT_NE(SendMessageA(list, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r)), LB_ERR);
        // The item's rectangle is in client coordinates of the list, while Click takes screen
        // coordinates, so the point has to be converted.
        POINT p{r.left + 10, (r.top + r.bottom) / 2};
        ClientToScreen(list, &p);
        s.Click(p.x, p.y);
        s.Run();
    }
    CHOOSEFONTA cf{};
    LOGFONTA lf{};
    DWORD error = 0;
};

}  // namespace

TEST_F(FontChooser, StartsFromTheLogFontAndWritesTheChoiceBack) {
    lf.lfHeight = -16;  // 12 points on a 96-dpi screen
    lf.lfWeight = FW_BOLD;
    strcpy(lf.lfFaceName, "Arial");
    HWND dlg = start(CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(text(dlg, kFace), "Arial");
    EXPECT_EQ(text(dlg, kStyle), "Bold");
    EXPECT_EQ(text(dlg, kSize), "12");
    EXPECT_FALSE(GetDlgItem(dlg, kUnderline)) << "no effects were asked for";
    s.SavePng(shot("font_chooser.png"));
    pick(dlg, kFaces, "Courier New");
    pick(dlg, kSizes, "20");
    EXPECT_EQ(text(dlg, kFace), "Courier New");
    s.Key(VK_RETURN);
    s.Run();
    ASSERT_TRUE(s.Exited());
    EXPECT_TRUE(result);
    EXPECT_STREQ(lf.lfFaceName, "Courier New");
    // A negative height is the character height in pixels. At 96 dpi, 20 points give 20 * 96 / 72
    // = 26.67, which MulDiv rounds to 27, so lfHeight is -27.
    EXPECT_EQ(lf.lfHeight, -MulDiv(20, GetDeviceCaps(GetDC(nullptr), LOGPIXELSY), 72));
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfItalic, 0);
    // The low two bits hold the pitch; the higher ones give the font family and are masked off.
    EXPECT_EQ(lf.lfPitchAndFamily & 0x03, FIXED_PITCH);
    // iPointSize counts tenths of a point, so 20 points read as 200.
    EXPECT_EQ(cf.iPointSize, 200);
    EXPECT_EQ(cf.rgbColors, RGB(0, 0, 0)) << "without effects the colour stays as it was";
    EXPECT_EQ(cf.nFontType & BOLD_FONTTYPE, BOLD_FONTTYPE);
}

TEST_F(FontChooser, EffectsGiveUnderlineAndColour) {
    strcpy(lf.lfFaceName, "Times New Roman");
    lf.lfHeight = -13;
    HWND dlg = start(CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS);
    ASSERT_TRUE(dlg);
    click(GetDlgItem(dlg, kUnderline));
    HWND color = GetDlgItem(dlg, kColor);
    s.Call([color] {
        // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE a user's choice would
        // cause is sent by hand.
        SendMessageA(color, CB_SETCURSEL, 9, 0);  // "Red"
        SendMessageA(GetParent(color), WM_COMMAND, MAKEWPARAM(kColor, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(color));
    });
    s.Run();
    s.SavePng(shot("font_chooser_effects.png"));
    click(GetDlgItem(dlg, IDOK));
    ASSERT_TRUE(s.Exited());
    EXPECT_TRUE(result);
    EXPECT_STREQ(lf.lfFaceName, "Times New Roman");
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(cf.rgbColors, RGB(255, 0, 0));
}

TEST_F(FontChooser, ASizeThatIsNoNumberIsRefused) {
    HWND dlg = start(CF_SCREENFONTS);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(text(dlg, kFace), "Arial") << "without a LOGFONT to start from";
    click(GetDlgItem(dlg, kSize));
    s.Call([dlg] { SetDlgItemTextA(dlg, kSize, ""); });
    s.Key(VK_RETURN);
    s.Run();
    ASSERT_FALSE(s.Exited());
    EXPECT_EQ(s.ModalLog().back().kind, "messagebox");
    EXPECT_NE(s.ModalLog().back().text.find("Size must be"), std::string::npos);
    // The first Enter closes the message, and Escape then cancels the chooser, which had stayed
    // open.
    s.Key(VK_RETURN);
    s.Key(VK_ESCAPE);
    s.Run();
    ASSERT_TRUE(s.Exited());
    EXPECT_FALSE(result);
}

TEST_F(FontChooser, TheHarnessAnswersWithAFontAndBadRequestsFail) {
    s.OnModal([](harness::ModalEvent& e, intptr_t& r) {
        if (e.kind != "font") return false;
        strcpy(static_cast<CHOOSEFONTA*>(e.data)->lpLogFont->lfFaceName, "Courier New");
        r = TRUE;
        return true;
    });
    // The record is filled here because start() would reset it. Without CF_SCREENFONTS the request
    // fails before the installed handler could answer it; the later start() with that flag gets
    // the handler's font.
    cf.lStructSize = sizeof cf;
    cf.lpLogFont = &lf;
    cf.Flags = CF_INITTOLOGFONTSTRUCT;  // neither screen nor printer fonts
    EXPECT_FALSE(ChooseFontA(&cf));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CFERR_NOFONTS));
    EXPECT_EQ(start(CF_SCREENFONTS), nullptr);
    EXPECT_TRUE(result);
    EXPECT_STREQ(lf.lfFaceName, "Courier New");
}
