// A machine without OpenGL: both "OpenGL Error" boxes when the 3D window is
// first shown (none at start-up, none again), and the program going on
// without a picture, picking, navigation and the final render returning at
// once.
#include "model/model.h"
#include "resources/command_ids.h"
#include "tests/view3d/orbisk_fixture.h"
#include "view3d/view3d_internal.h"

namespace {

class WithoutGL : public OrbiskUi {
protected:
    WithoutGL() { openGL_ = false; }
};

std::vector<std::string> GLBoxes(const std::vector<std::string>& boxes) {
    std::vector<std::string> out;
    for (const std::string& b : boxes)
        if (b.rfind("OpenGL Error|", 0) == 0) out.push_back(b);
    return out;
}

TEST_F(WithoutGL, BothErrorBoxesAppearInOrderWhenTheWindowIsFirstShown) {
    EXPECT_TRUE(GLBoxes(boxes_).empty());
    BuildDesign();
    Show3D();
    const std::vector<std::string> shown = GLBoxes(boxes_);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "OpenGL Error|ChoosePixelFormat failed");
    EXPECT_EQ(shown[1], "OpenGL Error|OpenGL failed to create the rendering context");
    EXPECT_EQ(gGLContext, nullptr);
    EXPECT_TRUE(IsWindowVisible(gOrbiskWindow));
    const RECT r = ViewRect();
    // No picture: the view shows its background.
    EXPECT_EQ(ViewPixel(r.right / 2, r.bottom / 2), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_GT(CountSceneFaces(), 0u);  // the scene is kept for when there is a view
    Shot3D("without_gl");
    // Hidden and shown again, or rendered: the failure is not reported again.
    Command(CMD_PLAN_FULL_VIEW);
    EXPECT_FALSE(IsWindowVisible(gOrbiskWindow));
    Command(CMD_SHOW_ORBISK);
    Command(CMD_RENDER_FINAL);
    EXPECT_EQ(GLBoxes(boxes_).size(), 2u);
}

// The final render (and so the BMP export, which runs it) is a first use
// too.
TEST_F(WithoutGL, TheFinalRenderOfAHiddenWindowShowsBothBoxes) {
    EXPECT_TRUE(GLBoxes(boxes_).empty());
    Command(CMD_RENDER_FINAL);
    EXPECT_EQ(GLBoxes(boxes_).size(), 2u);
    EXPECT_TRUE(IsWindowVisible(gOrbiskWindow));
}

TEST_F(WithoutGL, PickingNavigationAndTheFinalRenderReturnAtOnce) {
    Show3D();
    Camera(0, 400, 0, 96);
    ObjectRecord* panel = Panel(-100, 100, 0, 192, {65535, 0, 0});
    const RECT r = ViewRect();
    bool hit = true;
    Do([&] { hit = ApplyTextureAtPoint(r.right / 2, r.bottom / 2, 850); });
    EXPECT_FALSE(hit);
    EXPECT_EQ(panel->firstVertex->backTextureId, 0u);
    EXPECT_EQ(GetSettingU32(Settings(), DS_SKY_TEXTURE), 1550u);
    const POINT middle = ViewScreen(r.right / 2, r.bottom / 2);
    S().Pause(1000);
    S().Press(middle.x, middle.y);
    S().Move(middle.x, middle.y - 60);
    S().Pause(200);
    S().Release(middle.x, middle.y - 60);
    S().Run();
    EXPECT_EQ(GetSettingF32(Settings(), DS_WALK_DEPTH), 400.0f);
    Command(CMD_RENDER_FINAL);
    EXPECT_EQ(ViewPixel(r.right / 2, r.bottom / 2), GetSysColor(COLOR_BTNSHADOW));
}

}  // namespace
