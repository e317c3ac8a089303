// A design window as the user sees it: objects of several kinds with one
// selected, the size readout, the virtual ruler and an open context menu.
#include "files/files.h"
#include "model/selection.h"
#include "model/settings.h"
#include "planview/planview.h"
#include "tests/planview/plan_ui_fixture.h"

TEST_F(PlanUi, ADesignWindowWithReadoutsRulerAndAContextMenu) {
    ObjectRecord* wall = MakeWall({{-400, -250}, {100, -250}, {100, 150}, {-400, 150}}, 1);
    MakeOpening(OBJ_DOOR, wall, 0);
    Make(OBJ_POLYGON, {{250, -200}, {450, -200}, {450, 0}, {250, 0}}, 1);
    Make(OBJ_LINE, {{250, 150}, {450, 300}});
    // The same design as a file, for looking at it on a real display.
    bool written = false;
    Do([&] { written = DesignFileWrite(PLANVIEW_SHOT_DIR "/design_window.VQR"); });
    EXPECT_TRUE(written);
    Click(ScreenOfClient(Pane(), 10, 8));  // the ruler
    Doc()->rulerStartX = -300;
    Doc()->rulerStartDepth = 300;
    Doc()->rulerEndX = 0;
    Doc()->rulerEndDepth = 380;
    Repaint();
    Click(ScreenOf(350, -200));  // selects the polygon: handles and the size readout
    showMenus_ = true;
    POINT p = ScreenOf(100, -50);  // the wall's right side
    S().Pause(1000);
    S().Click(p.x, p.y, 1);
    S().Run();  // the menu waits for a choice
    Shot("design_window_with_menu");
    S().Key(VK_ESCAPE);
    S().Run();
    Shot("design_window");
    EXPECT_TRUE(IsObjectSelected(wall));
    EXPECT_FALSE(PaneShows(""));  // the size readout stays: a menu shows no readouts
}
