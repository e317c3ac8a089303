// The parts of the model that go through the platform: the screen colours in
// the preferences file, and the fonts and windows of text objects.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "plat/harness.h"
#include "model_fixture.h"
#include "shell/shell.h"

namespace {

// Checks two places where the model meets the platform. The colour tests point gAppDirectory at a
// directory of their own, so that a test can write the preferences file beforehand or read it
// afterwards. The text tests create a real plan window with edit controls inside it, send font
// commands, copy or end editing, and then ask the windows themselves what they hold.
class PlatformModelTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("vdeck_model_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        std::snprintf(gAppDirectory, sizeof gAppDirectory, "%s", dir.string().c_str());
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        gAppDirectory[0] = '\0';
        ModelTest::TearDown();
    }
    // Returns the whole file, or an empty string when it cannot be opened.
    std::string PrefsText() {
        std::ifstream in(dir / "V!PREFS.INI");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::filesystem::path dir;
};

TEST_F(PlatformModelTest, ColorsComeFromThePreferencesFile) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before ReadColorPrefs opens it.
    std::ofstream(dir / "V!PREFS.INI") << "[ForegroundColor]\nRed=1\nGreen=2\nBlue=65539\n"
                                       << "[BackgroundColor]\nRed=7\n";
    ReadColorPrefs();
    EXPECT_EQ(GetSettingRGB(s, DS_FOREGROUND_COLOR), (RGB16{1, 2, 3}));  // low 16 bits
    // Only Red is in the section, so Green and Blue fall back one by one; a section missing
    // altogether, as below, falls back in all three.
    EXPECT_EQ(GetSettingRGB(s, DS_BACKGROUND_COLOR), (RGB16{7, 26728, 41120}));
    EXPECT_EQ(GetSettingRGB(s, DS_INACTIVE_COLOR), (RGB16{0, 0, 32896}));
}

TEST_F(PlatformModelTest, ColorsAreWrittenSectionBySection) {
    SetSettingRGB(s, DS_BACKGROUND_COLOR, RGB16{10, 20, 30});
    WriteColorPrefs();
    std::string text = PrefsText();
    EXPECT_NE(text.find("[BackgroundColor]"), std::string::npos);
    EXPECT_NE(text.find("Green=20"), std::string::npos);
    EXPECT_LT(text.find("[ForegroundColor]"), text.find("[InactiveColor]"));
    // Without the reset the colour set above would still be in memory, and the last check would
    // pass even if nothing were read.
    ResetColorPrefsDefaults(s);
    ReadColorPrefs();
    EXPECT_EQ(GetSettingRGB(s, DS_BACKGROUND_COLOR), (RGB16{10, 20, 30}));
}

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
        // The edit controls are children of the plan window and go with it, so the document is
        // freed while their handles are still valid.
        FreeDocumentRecord(doc);
        doc = nullptr;
        DestroyWindow(gPlanWindow);
        gPlanWindow = nullptr;
        gCurrentDocument = nullptr;
        gCurrentTool = TOOL_NONE;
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
        // Edges here, but position and size above: 10 + 100 = 110 and 10 + 40 = 50.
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
    // The same LOGFONT again, so a different handle can only mean that a new font was made.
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
    // The two low style bits hold the alignment: left 0, centre 1, right 2.
    EXPECT_EQ(GetWindowLongA(b, GWL_STYLE) & 3, ES_CENTER);
    // Sharing one handle would leave the other text without its font once either is deleted.
    EXPECT_NE(SendMessageA(a, WM_GETFONT, 0, 0), SendMessageA(b, WM_GETFONT, 0, 0));
    DisposeObject(copy);
    EXPECT_FALSE(IsWindow(b));
}

TEST_F(TextObjectTest, EmptyTextsGoWhenEditingEnds) {
    ObjectRecord* t = MakeText();
    SetWindowTextA(GetTextEditWindow(t), "");
    // Set by hand, as if the user were typing in this text; EndEditChild must clear it and drop
    // the emptied object.
    doc->textEditWindow = GetTextEditWindow(t);
    EndEditChild();
    EXPECT_EQ(first->firstObject, nullptr);
    EXPECT_EQ(doc->textEditWindow, nullptr);
}

}  // namespace
