// The design program in the headless harness with its 3D view: a test
// design built through the model (a walled room with a door and a window, a
// roof, a deck with steps, stairs, a railing, a plant, a topography object and
// a floor covering with a cut-out on the second floor), the textures and the
// billboard image of the test's program folder, and readers of the view's
// pixels.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "plan_fixture.h"
#include "tests/view3d/test_design.h"
#include "view3d/view3d.h"

class OrbiskUi : public PlanUi {
protected:
    void SetUp() override;

    // The textures of the test design in the session's program folder.
    void WriteTextures();

    // The test design (test_design.h), made through the model.
    using Design = TestDesign;
    Design BuildDesign();
    ObjectRecord* MakeRoom(float left, float top, float size);

    // A plain backdrop: sky and ground in flat colours without texture, and no
    // shading gradient.
    void PlainBackdrop(RGB16 sky = {0, 0, 25700}, RGB16 ground = {0, 25700, 0});
    // An upright panel from (x0, z) to (x1, z) of the height (at x1 the end
    // height when one is given), showing the colour (or the texture) on both
    // faces: a two-row object of kind 8.
    ObjectRecord* Panel(float x0, float x1, float z, float height, RGB16 color,
                        uint32_t texture = 0, float endHeight = -1.0f);
    // Where a model point (x, height above the ground, depth) shows in the
    // view's client area, for the walk-through camera looking along -depth.
    POINT ToView(float x, float up, float depth) const;

    // The plain backdrop, the 3D window shown, the eye 400 in front of the
    // lot's middle looking along -depth.
    void PlainView();
    // Shows the 3D window (the quarter layout) and lets it paint.
    void Show3D();
    // Paints the view again at once.
    void Redraw();
    // The final-quality render (command 5285).
    void RenderFinal();

    HWND View() const { return gRenderWindow; }
    RECT ViewRect() const;  // the view's client rectangle
    // A pixel of the view's client area as the screen shows it.
    COLORREF ViewPixel(int x, int y) const;
    // Every pixel of the view's client area, row by row.
    std::vector<COLORREF> ViewPicture() const;
    // The screen point of a point of the view's client area.
    POINT ViewScreen(int x, int y) const;
    // Sets the walk-through camera.
    void Camera(float x, float depth, float heading, float eye = 96.0f);

    // The 3D shots go with the plan's shots.
    void Shot3D(const std::string& name) const;
    // True when the status bar shows exactly the text.
    bool StatusShows(const std::string& text) const;

    bool openGL_ = true;
    harness::Options ProgramOptions() const override {
        harness::Options options = PlanUi::ProgramOptions();
        options.openGL = openGL_;
        return options;
    }
};

// The colour channels of a pixel, and whether it is grey.
inline bool IsGrey(COLORREF c, int tolerance = 6) {
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    return std::abs(r - g) <= tolerance && std::abs(g - b) <= tolerance;
}
inline int Red(COLORREF c) {
    return GetRValue(c);
}
inline int Green(COLORREF c) {
    return GetGValue(c);
}
inline int Blue(COLORREF c) {
    return GetBValue(c);
}
