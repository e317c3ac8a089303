// The colour and font choosers, driven with input through the public calls.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "commdlg.h"
#include "harness.h"
#include "windows.h"

namespace {

std::string shot(const std::string& name) { return std::string(VDECK_BINARY_DIR) + "/" + name; }

// Gives each test a visible 800 x 600 frame to own the chooser, and helpers that turn a control
// into screen clicks. Each helper runs the session after its input, so the effects are there when
// it returns.
class Chooser : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        // A class brush can be a system colour number plus one; the one keeps colour 0 apart from
        // "no brush".
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
        wc.lpszClassName = "Frame";
        ASSERT_TRUE(RegisterClassA(&wc));
        frame = CreateWindowExA(0, "Frame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800,
                                600, nullptr, nullptr, nullptr, nullptr);
        s.Run();
    }
    // Clicks the middle of the window, moved by dx and dy, in screen coordinates.
    void click(HWND w, int dx = 0, int dy = 0) {
        RECT r;
        GetWindowRect(w, &r);
        s.Click((r.left + r.right) / 2 + dx, (r.top + r.bottom) / 2 + dy);
        s.Run();
    }
    HWND item(HWND dlg, int id) { return GetDlgItem(dlg, id); }

    harness::Session s;
    HWND frame = nullptr;
    // Set when ChooseColorA returns; -1 until then.
    BOOL result = -1;
};

// ---- Colours --------------------------------------------------------------------

enum { kBasicGrid = 720, kCustomGrid = 721, kDefine = 719, kRed = 706, kGreen = 707, kBlue = 708, kHue = 703, kAdd = 712 };

class ColorChooser : public Chooser {
protected:
    // ChooseColorA returns only when its dialog is closed, so it runs as a function started in the
    // session while the test goes on here. The result is the open dialog, or nullptr if the call
    // is already over. cc and custom are members because the chooser still uses them after start
    // has returned.
    HWND start(DWORD flags, COLORREF initial) {
        cc = CHOOSECOLORA{};
        cc.lStructSize = sizeof cc;
        cc.hwndOwner = frame;
        cc.rgbResult = initial;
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
        // The swatch's column is i % 8 and its row i / 8. With i = 8 and 6 rows that is column 0,
        // row 1, clicked half a swatch in from its top left corner.
        RECT r;
        GetWindowRect(grid, &r);
        int w = (r.right - r.left) / 8, h = (r.bottom - r.top) / rows;
        s.Click(r.left + (i % 8) * w + w / 2, r.top + (i / 8) * h + h / 2);
        s.Run();
    }
    CHOOSECOLORA cc{};
    COLORREF custom[16] = {};
};

}  // namespace

TEST_F(ColorChooser, ABasicColourClickedBecomesTheResult) {
    // White in all 16 places makes any write to the custom colours show in the check at the end.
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
    // CC_FULLOPEN opens the definer from the start, so the button that opens it has nothing left
    // to do.
    EXPECT_FALSE(IsWindowEnabled(item(dlg, kDefine)));
    EXPECT_EQ(GetDlgItemInt(dlg, kGreen, nullptr, FALSE), 104u) << "the initial colour is shown";
    s.SavePng(shot("color_chooser_open.png"));
    // Place 3 is the fourth swatch of the first row; the colour added later must go there and not
    // into the first place.
    clickSwatch(item(dlg, kCustomGrid), 3, 2);  // the custom swatch to fill
    for (auto [id, text] : {std::pair{kRed, "12"}, std::pair{kGreen, "200"}, std::pair{kBlue, "7"}}) {
        click(item(dlg, id));
        // Selecting the whole text makes the typed digits replace the old number instead of
        // joining it. The id is copied by name because a structured binding cannot be captured
        // directly in C++17.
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
    // The neighbour is untouched, so only the chosen place was filled.
    EXPECT_EQ(custom[4], RGB(0, 0, 0));
}

TEST_F(ColorChooser, CancelChangesNothing) {
    HWND dlg = start(CC_RGBINIT | CC_FULLOPEN, RGB(1, 2, 3));
    ASSERT_TRUE(dlg);
    clickSwatch(item(dlg, kBasicGrid), 0, 6);
    // The colour is added in the dialog before Escape, so custom[0] staying black shows that
    // custom colours reach the caller only through OK.
    click(item(dlg, kAdd));
    s.Key(VK_ESCAPE);
    s.Run();
    ASSERT_TRUE(s.Exited());
    EXPECT_FALSE(result);
    EXPECT_EQ(cc.rgbResult, RGB(1, 2, 3));
    EXPECT_EQ(custom[0], RGB(0, 0, 0));
}

// The handler answers in place of the user: it writes the colour into the caller's structure and
// sets the return value. No dialog stays open, so start finds the call over and gives nullptr,
// while the log still has the flags.
TEST_F(ColorChooser, TheHarnessAnswersWithAColour) {
    s.OnModal([](harness::ModalEvent& e, intptr_t& r) {
        if (e.kind != "color") return false;
        static_cast<CHOOSECOLORA*>(e.data)->rgbResult = RGB(9, 8, 7);
        r = TRUE;
        return true;
    });
    EXPECT_EQ(start(CC_RGBINIT | CC_FULLOPEN, 0), nullptr);
    EXPECT_TRUE(result);
    EXPECT_EQ(cc.rgbResult, RGB(9, 8, 7));
    EXPECT_EQ(s.ModalLog().back().flags, static_cast<UINT>(CC_RGBINIT | CC_FULLOPEN));
}
