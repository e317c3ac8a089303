// A design window as the user sees it: objects of several kinds with one
// selected, the size readout, the virtual ruler and an open context menu.
#include <string>
#include <vector>

#include "files/files.h"
#include "model/bounds.h"
#include "model/objects.h"
#include "model/projection.h"
#include "model/selection.h"
#include "model/settings.h"
#include "planview/planview.h"
#include "plan_scene.h"
#include "shared/rounding.h"
#include "plan_fixture.h"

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

// One object of every kind the plan draws, in the program, with a selection:
// at the default zoom, at zoom 1 and 2 about the lot's centre, and scrolled.
// Every object leaves ink at its place in each picture, and the selected
// objects keep their handles.
class Gallery : public PlanUi {
protected:
    // Pixels of the plan's client area that differ from the plan's
    // background inside the object's plan box (grown by 2).
    int Ink(ObjectRecord* o) const {
        float r[4];
        SeedPlanBounds(r);
        GetObjectPlanBounds(o, false, r, false, false);
        const COLORREF background = ColorRefOfSettings(DS_BACKGROUND_COLOR);
        RECT client;
        GetClientRect(Plan(), &client);
        // Plan bounds are in the plan's logical coordinates.
        const POINT at = PlanOrigin();
        const float x0 = r[1] - float(at.x), y0 = r[0] - float(at.y);
        const float x1 = r[3] - float(at.x), y1 = r[2] - float(at.y);
        int ink = 0;
        for (int y = int(y0) - 2; y <= int(y1) + 2; ++y)
            for (int x = int(x0) - 2; x <= int(x1) + 2; ++x)
                if (x >= 0 && y >= 0 && x < client.right && y < client.bottom)
                    ink += ClientPixel(Plan(), x, y) != background;
        return ink;
    }
    COLORREF ColorRefOfSettings(Field<RGB16> field) const {
        RGB16 c = Get(Settings(), field);
        return RGB(c.red / 257, c.green / 257, c.blue / 257);
    }
    // The handle square of a model point inverts the plan under it.
    bool HandleAt(float x, float depth) const {
        float cx, cy;
        ClientOf(x, depth, &cx, &cy);
        const COLORREF background = ColorRefOfSettings(DS_BACKGROUND_COLOR);
        return ClientPixel(Plan(), RoundToI16(cx) + 2, RoundToI16(cy) + 2) != background;
    }
    void Zoom(float zoom) {
        Do([this, zoom] {
            Set(Settings(), DS_ZOOM, zoom);
            ZoomAtPoint(Settings(), 1, 1, 1);
        });
        Repaint();
    }
    void ExpectEveryKindVisible(const std::vector<ObjectRecord*>& objects) {
        for (ObjectRecord* o : objects) {
            SCOPED_TRACE(o->kind);
            EXPECT_GT(Ink(o), 20);
        }
    }
};

TEST_F(Gallery, EveryKindDrawsAtEachZoomAndScrolledWithItsSelection) {
    std::vector<ObjectRecord*> objects;
    Do([&] {
        objects = scene::BuildGallery(Doc());
        for (ObjectRecord* o : objects) scene::Deselect(o);
    });
    ObjectRecord* plant = nullptr;
    ObjectRecord* rect = nullptr;
    for (ObjectRecord* o : objects) {
        if (o->kind == OBJ_PLANT) plant = o;
        if (o->kind == OBJ_RECTANGLE) rect = o;
    }
    ASSERT_TRUE(plant && rect);
    // The same design as a file, for looking at it on a real display.
    bool written = false;
    Do([&] { written = DesignFileWrite(PLANVIEW_SHOT_DIR "/gallery.VQR"); });
    EXPECT_TRUE(written);
    Zoom(1.0f);
    Click(ScreenOf(rect->firstVertex->position[0] + 30, rect->firstVertex->position[2]));
    ShiftClick(ScreenOf(plant->firstVertex->position[0] + 48, plant->firstVertex->position[2]));
    ASSERT_TRUE(IsObjectSelected(rect));
    ASSERT_TRUE(IsObjectSelected(plant));

    for (float zoom : {1.0f, 2.0f, 0.6f}) {
        SCOPED_TRACE(zoom);
        Zoom(zoom);
        Shot("gallery_zoom_" + std::to_string(int(zoom * 10)));
        if (zoom == 2.0f) continue;  // most of the design lies outside the plan
        ExpectEveryKindVisible(objects);
        // The clicked side of the rectangle carries the squares of its two
        // vertices, the plant its box's corners, at every zoom.
        const float* a = rect->box3D;
        EXPECT_TRUE(HandleAt(a[1], a[2]));
        EXPECT_TRUE(HandleAt(a[4], a[2]));
        EXPECT_FALSE(HandleAt(a[4], a[5]));
        const float* b = plant->box3D;
        EXPECT_TRUE(HandleAt(b[1], b[2]));
        EXPECT_TRUE(HandleAt(b[4], b[5]));
    }
    // Scrolled two lines right and one down, the plan follows and draws
    // again: the plant's centre moves by those pixels.
    float before[2], after[2];
    const float* b = plant->box3D;
    ClientOf((b[1] + b[4]) / 2, (b[2] + b[5]) / 2, &before[0], &before[1]);
    HWND design = DesignWindow();
    Do([=] {
        SendMessageA(design, WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
        SendMessageA(design, WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
        SendMessageA(design, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    });
    Repaint();
    Shot("gallery_scrolled");
    ClientOf((b[1] + b[4]) / 2, (b[2] + b[5]) / 2, &after[0], &after[1]);
    EXPECT_NEAR(after[0], before[0] - 100, 0.01);
    EXPECT_NEAR(after[1], before[1] - 50, 0.01);
    EXPECT_TRUE(HandleAt(b[1], b[2]));
    EXPECT_TRUE(HandleAt(b[4], b[5]));
    for (ObjectRecord* o : objects) {
        SCOPED_TRACE(o->kind);
        float r[4];
        SeedPlanBounds(r);
        GetObjectPlanBounds(o, false, r, false, false);
        const POINT origin = PlanOrigin();
        RECT client;
        GetClientRect(Plan(), &client);
        // Only what lies wholly in the plan after scrolling.
        if (r[1] - origin.x >= 0 && r[0] - origin.y >= 0 && r[3] - origin.x < client.right &&
            r[2] - origin.y < client.bottom) {
            EXPECT_GT(Ink(o), 20);
        }
    }

    // Seen from the front, the plant keeps the squares of its near and far
    // corners, which fall on one another.
    Do([] {
        gViewTiltAngle = 0.0f;
        gViewTurnAngle = 0.0f;
        ResetPlanView();
    });
    Repaint();
    Shot("gallery_front");
    EXPECT_EQ(GetCurrentViewCommand(), 5153u);
    EXPECT_TRUE(HandleAt(b[1], b[2]));
    EXPECT_TRUE(HandleAt(b[4], b[2]));
}
