// A machine without OpenGL: both "OpenGL Error" boxes at start-up, and the
// program going on without a picture, picking, navigation and the final
// render returning at once.
#include "model/model.h"
#include "shell/command_ids.h"
#include "tests/view3d/orbisk_fixture.h"
#include "view3d/view3d_internal.h"

namespace {

class WithoutGL : public OrbiskUi {
protected:
    WithoutGL() { openGL_ = false; }
};

TEST_F(WithoutGL, BothErrorBoxesAppearInOrderAndTheProgramGoesOn) {
    ASSERT_GE(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[0], "OpenGL Error|ChoosePixelFormat failed");
    EXPECT_EQ(boxes_[1], "OpenGL Error|OpenGL failed to create the rendering context");
    EXPECT_EQ(gGLContext, nullptr);
    BuildDesign();
    Show3D();
    EXPECT_TRUE(IsWindowVisible(gOrbiskWindow));
    const RECT r = ViewRect();
    // No picture: the view shows its background.
    EXPECT_EQ(ViewPixel(r.right / 2, r.bottom / 2), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_GT(CountSceneFaces(), 0u);  // the scene is kept for when there is a view
    Shot3D("without_gl");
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
