// The final-quality render in the real program: anti-aliased edges from the
// passes of the chosen table, a stored count taken to the nearest table, and
// a mouse press stopping it with the previous picture kept.
#include <set>

#include "model/model.h"
#include "resources/command_ids.h"
#include "tests/view3d/orbisk_fixture.h"

namespace {

class FinalRender : public OrbiskUi {
protected:
    void SetUp() override {
        OrbiskUi::SetUp();
        if (HasFatalFailure()) return;
        // A white panel on black whose sloping top is the edge of the picture:
        // along it the edge crosses pixels at every fraction.
        PlainBackdrop({0, 0, 0}, {0, 0, 0});
        Show3D();
        Camera(0, 400, 0, 96);
        Panel(-80, 80, 0, 120, {65535, 65535, 65535}, 0, 150);
        Redraw();
        left_ = ToView(-70, 135, 0);
        right_ = ToView(70, 135, 0);
    }
    // The red levels around the panel's sloping top.
    std::set<int> Levels() const {
        std::set<int> levels;
        for (int x = left_.x; x <= right_.x; ++x)
            for (int y = left_.y - 12; y <= right_.y + 12; ++y) levels.insert(Red(ViewPixel(x, y)));
        return levels;
    }
    static bool Between(const std::set<int>& levels) {
        for (int v : levels)
            if (v > 2 && v < 253) return true;
        return false;
    }
    void Passes(uint32_t n) {
        Do([n] { SetSettingU32(gCurrentDocument->settings, DS_FINAL_PASSES, n); });
    }
    POINT left_{}, right_{};
};

TEST_F(FinalRender, FourPassesSmoothTheEdgeInQuarters) {
    const std::set<int> before = Levels();
    EXPECT_FALSE(Between(before));  // the paint render's edge is hard
    EXPECT_TRUE(before.count(255) && before.count(0));
    Command(CMD_QUALITY_LOW);  // stores 4 passes and renders at once
    EXPECT_EQ(GetSettingU32(Settings(), DS_FINAL_PASSES), 4u);
    const std::set<int> after = Levels();
    EXPECT_TRUE(Between(after));
    for (int v : after) {
        // One GL_RETURN of four passes of a quarter each.
        const int quarters = (v * 4 + 127) / 255;
        EXPECT_NEAR(v, quarters * 255 / 4, 2) << v;
    }
    EXPECT_TRUE(StatusShows("Press F1 for Help"));
    Shot3D("final_edge");
}

TEST_F(FinalRender, AStoredCountOfSevenRendersEightPasses) {
    Passes(7);
    RenderFinal();
    const std::set<int> after = Levels();
    bool eighth = false;
    for (int v : after) {
        const int eighths = (v * 8 + 127) / 255;
        EXPECT_NEAR(v, eighths * 255 / 8, 2) << v;
        eighth |= eighths % 2 == 1;  // a level that four passes cannot make
    }
    EXPECT_TRUE(eighth);
    EXPECT_EQ(GetSettingU32(Settings(), DS_FINAL_PASSES), 7u);  // the stored value is kept
}

TEST_F(FinalRender, APressInThePassesLeavesThePreviousPictureAndSaysSo) {
    Passes(4);
    const std::set<int> before = Levels();
    // Each face asks for both buttons: two polls a face, the same number in
    // every pass. The press comes half way through the third pass.
    const uint32_t faces = CountSceneFaces();
    ASSERT_GT(faces, 0u);
    const POINT away = ScreenOfClient(gFrameWindow, 300, 300);
    S().Call([] { SendFrameCommand(CMD_RENDER_FINAL); });
    for (uint32_t i = 0; i < 2 * faces * 2 + faces; ++i) S().Move(away.x + int(i % 2), away.y);
    S().Press(away.x, away.y);
    S().Pause(50);
    S().Release(away.x, away.y);
    S().Run();
    EXPECT_EQ(Levels(), before);
    EXPECT_TRUE(StatusShows("Rendering Interrupted"));
    // A render that runs to its end says nothing.
    RenderFinal();
    EXPECT_TRUE(Between(Levels()));
}

}  // namespace
