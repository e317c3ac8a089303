// The parts of the model that go through the platform: the screen colours in
// the preferences file.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "model_fixture.h"

namespace {

class PlatformModelTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // The test name in the path keeps the two tests from sharing a file.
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
    std::string PrefsText() {
        std::ifstream in(dir / "V!PREFS.INI");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::filesystem::path dir;
};

TEST_F(PlatformModelTest, ColorsComeFromThePreferencesFile) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // read.
    std::ofstream(dir / "V!PREFS.INI") << "[ForegroundColor]\nRed=1\nGreen=2\nBlue=65539\n"
                                       << "[BackgroundColor]\nRed=7\n";
    ReadColorPrefs();
    // 65539 - 65536 = 3.
    EXPECT_EQ(Get(s, DS_FOREGROUND_COLOR), (RGB16{1, 2, 3}));  // low 16 bits
    // Keys missing from a section, or a whole missing section as on the next line, fall back to
    // default values.
    EXPECT_EQ(Get(s, DS_BACKGROUND_COLOR), (RGB16{7, 26728, 41120}));
    EXPECT_EQ(Get(s, DS_INACTIVE_COLOR), (RGB16{0, 0, 32896}));
}

TEST_F(PlatformModelTest, ColorsAreWrittenSectionBySection) {
    Set(s, DS_BACKGROUND_COLOR, RGB16{10, 20, 30});
    WriteColorPrefs();
    std::string text = PrefsText();
    EXPECT_NE(text.find("[BackgroundColor]"), std::string::npos);
    EXPECT_NE(text.find("Green=20"), std::string::npos);
    EXPECT_LT(text.find("[ForegroundColor]"), text.find("[InactiveColor]"));
    // Without this reset the colour would still be in the settings, and the read would prove
    // nothing.
    ResetColorPrefsDefaults(s);
    ReadColorPrefs();
    EXPECT_EQ(Get(s, DS_BACKGROUND_COLOR), (RGB16{10, 20, 30}));
}

}  // namespace
