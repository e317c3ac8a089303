// A look at the 3D view of the test design.
#include "tests/view3d/orbisk_fixture.h"

namespace {

TEST_F(OrbiskUi, Look) {
    BuildDesign();
    Show3D();
    Camera(0, 700, 0, 96);
    Redraw();
    Repaint();
    Shot3D("look_walk");
    Camera(-500, 500, 315, 150);
    Redraw();
    Shot3D("look_walk2");
    Command(5286);
    Shot3D("look_shadows");
    RenderFinal();
    Shot3D("look_final");
}

}  // namespace
