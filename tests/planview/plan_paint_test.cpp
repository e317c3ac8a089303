// Plan painting: the grid as dots or lines through the lot's centre with the
// lot outline and the gray beyond it, the lot boundary with its shaded
// surroundings when the grid is off, and painting over what the plan shows.
#include <cmath>
#include <utility>

#include "model/projection.h"
#include "model/settings.h"
#include "planview/planview.h"
#include "resources/command_ids.h"
#include "shell/shell.h"
#include "view3d/view3d.h"
#include "shared/rounding.h"
#include "plan_fixture.h"

namespace {

constexpr COLORREF kGridGrey = RGB(0xC0, 0xC0, 0xC0);
constexpr COLORREF kGray = RGB(0x80, 0x80, 0x80);

}  // namespace

class Painting : public PlanUi {
protected:
    COLORREF Colour(size_t offset) const {
        RGB16 c = GetSettingRGB(Settings(), offset);
        return RGB(c.red / 257, c.green / 257, c.blue / 257);
    }
    // The plan's pixel at a model point on the ground, moved by (dx, dy).
    COLORREF At(float x, float depth, int dx = 0, int dy = 0) const {
        float cx, cy;
        ClientOf(x, depth, &cx, &cy);
        return ClientPixel(Plan(), RoundToI16(cx) + dx, RoundToI16(cy) + dy);
    }
    // True when the colour lies at the point or one pixel beside it (a lot
    // edge, rounded from a zoomed value).
    bool Near(float x, float depth, COLORREF colour) const {
        for (int d = -1; d <= 1; ++d)
            if (At(x, depth, d, 0) == colour || At(x, depth, 0, d) == colour) return true;
        return false;
    }
    void Zoom(float zoom) {
        Do([this, zoom] {
            SetSettingF32(Settings(), DS_ZOOM, zoom);
            ResetPlanView();
        });
        Repaint();
    }
    // Pixels that are not the background in a square of the plan around the
    // lot's centre.
    int MarksNearCentre(int half) const {
        float cx, cy;
        ClientOf(0, 0, &cx, &cy);
        int marks = 0;
        for (int y = int(cy) - half; y <= int(cy) + half; ++y)
            for (int x = int(cx) - half; x <= int(cx) + half; ++x)
                marks += ClientPixel(Plan(), x, y) != Colour(DS_BACKGROUND_COLOR);
        return marks;
    }
};

TEST_F(Painting, TheDefaultGridIsGreyDotsWithAGreyLotOutlineAndGrayBeyond) {
    Zoom(0.15f);                                        // the whole lot in the plan
    EXPECT_EQ(At(0, 0), kGridGrey);                     // a dot at the lot's centre
    EXPECT_EQ(At(0, 12), Colour(DS_BACKGROUND_COLOR));  // between two dots
    EXPECT_TRUE(Near(0, -1800, kGridGrey));             // the lot's top edge
    EXPECT_EQ(At(0, -1800, 0, -3), kGray);
    EXPECT_TRUE(Near(1800, 0, kGridGrey));
    EXPECT_EQ(At(1800, 0, 3, 0), kGray);
    EXPECT_EQ(At(0, 1800, 0, 3), kGray);
    EXPECT_EQ(At(-1800, 0, -3, 0), kGray);
}

TEST_F(Painting, WithTheGridOffTheLotEdgeIsInTheForegroundAndItsSurroundingsShaded) {
    SetSettingU8(Settings(), DS_GRID_VISIBLE, 0);
    Zoom(0.15f);
    EXPECT_EQ(At(0, 0), Colour(DS_BACKGROUND_COLOR));
    EXPECT_TRUE(Near(0, -1800, Colour(DS_FOREGROUND_COLOR)));
    // A band of 150 zoomed points (23 pixels) stays clear around the lot.
    EXPECT_EQ(At(0, -1800, 0, -20), Colour(DS_BACKGROUND_COLOR));
    EXPECT_EQ(At(0, -1800, 0, -26), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(At(1800, 0, 20, 0), Colour(DS_BACKGROUND_COLOR));
    EXPECT_EQ(At(1800, 0, 26, 0), GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(Painting, GridLinesPassThroughTheCentreOfALotOfAnOddNumberOfSpacings) {
    // 3624 points are 151 spacings of 24 points (12 inches).
    SetSettingF32(Settings(), DS_LOT_LEFT, -1812.0f);
    SetSettingF32(Settings(), DS_LOT_RIGHT, 1812.0f);
    SetSettingU16(Settings(), DS_GRID_STYLE, 1);
    Zoom(0.6f);
    EXPECT_EQ(At(0, 12), kGridGrey);  // the line along depth at x 0
    EXPECT_EQ(At(12, 12), Colour(DS_BACKGROUND_COLOR));
    EXPECT_EQ(At(12, 0), kGridGrey);  // the line along x at depth 0
}

TEST_F(Painting, AGridStepUnderOneDeviceUnitDrawsNoGrid) {
    for (uint16_t style : {1, 2}) {
        // One unit is 2 plan points: at zoom 0.3 less than a pixel.
        for (auto [spacing, zoom] : {std::pair{1e-6f, 0.6f}, std::pair{1.0f, 0.3f}}) {
            SCOPED_TRACE(spacing);
            SetSettingU16(Settings(), DS_GRID_STYLE, style);
            SetSettingF32(Settings(), DS_GRID_SPACING_H, spacing);
            SetSettingF32(Settings(), DS_GRID_SPACING_V, spacing);
            Zoom(zoom);
            EXPECT_EQ(MarksNearCentre(20), 0);
        }
    }
}

TEST_F(Painting, PaintingWithTheFlags1024KeepsWhatThePlanShows) {
    Zoom(0.6f);
    float cx, cy;
    ClientOf(0, 0, &cx, &cy);
    auto paintRed = [this, cx, cy] {
        HDC dc = GetDC(Plan());
        SetROP2(dc, R2_COPYPEN);
        RECT client{int(cx) + 3, int(cy) + 3, int(cx) + 9, int(cy) + 9};
        DPtoLP(dc, reinterpret_cast<POINT*>(&client), 2);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &client, red);
        DeleteObject(red);
        ReleaseDC(Plan(), dc);
    };
    Do([&] {
        paintRed();
        DrawPlanView(nullptr, DRAW_NO_BACKGROUND);
    });
    EXPECT_EQ(ClientPixel(Plan(), int(cx) + 5, int(cy) + 5), RGB(255, 0, 0));
    Do([&] {
        paintRed();
        DrawPlanView(nullptr, DRAW_ALL);
    });
    EXPECT_EQ(ClientPixel(Plan(), int(cx) + 5, int(cy) + 5), Colour(DS_BACKGROUND_COLOR));
}

TEST_F(Painting, TheViewpointMarkerInvertsTheCameraAndAPressOnItOpensThe3DView) {
    SetSettingF32(Settings(), DS_WALK_X, 100.0f);
    SetSettingF32(Settings(), DS_WALK_DEPTH, 100.0f);
    SetSettingF32(Settings(), DS_WALK_HEADING, 0.0f);
    Zoom(1.0f);
    const COLORREF background = Colour(DS_BACKGROUND_COLOR);
    const COLORREF inverted =
        RGB(255 - GetRValue(background), 255 - GetGValue(background), 255 - GetBValue(background));
    // The eye's circle at the camera, the direction's tip 20 units ahead
    // (heading 0 points up the plan).
    EXPECT_EQ(At(100, 100), inverted);
    EXPECT_EQ(At(100, 100, 0, -15), inverted);
    EXPECT_EQ(At(100, 100, 0, -25), background);
    EXPECT_EQ(At(100, 100, 0, 8), background);
    // Drawn once more it is gone.
    Do([this] {
        HDC dc = GetDC(Plan());
        DrawViewpointMarker(dc);
        ReleaseDC(Plan(), dc);
    });
    EXPECT_EQ(At(100, 100), background);
    EXPECT_EQ(At(100, 100, 0, -15), background);

    Repaint();
    MarkModified(false);
    ASSERT_FALSE(gOrbiskWindow && IsWindowVisible(gOrbiskWindow));
    commands_.clear();
    Click(ScreenOf(100, 100));
    bool opened = false;
    for (auto [id, lParam] : commands_) opened |= id == CMD_3D_QUARTER_VIEW;
    EXPECT_TRUE(opened);
    EXPECT_TRUE(GetSettingU32(Settings(), DS_MODIFIED));
}

TEST_F(Painting, SeenFromTheFrontTheLotEdgesBehindTheViewerShadeNothing) {
    Do([] {
        gViewTiltAngle = 0.0f;
        gViewTurnAngle = 0.0f;
        ResetPlanView();
    });
    Repaint();
    ASSERT_EQ(GetCurrentViewCommand(), 5153u);
    // The lot's front edge is the ground line, with the gray beyond it above;
    // its back edge lies behind the viewer and leaves the ground below clear,
    // also where it would have collapsed onto the view's origin.
    float cx, cy;
    ClientOf(0, 0, &cx, &cy);
    const COLORREF background = Colour(DS_BACKGROUND_COLOR);
    const POINT origin = PlanOrigin();
    EXPECT_EQ(ClientPixel(Plan(), int(cx), int(cy) - 40), kGray);
    for (int y = int(cy) + 5; y < int(cy) + 200; y += 20) {
        EXPECT_EQ(ClientPixel(Plan(), -origin.x, y), background);
        EXPECT_EQ(ClientPixel(Plan(), -origin.x + 1, y), background);
    }
}
