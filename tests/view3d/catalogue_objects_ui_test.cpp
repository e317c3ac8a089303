// The object library of the generated catalogue in the 3D view of the real
// program: imported objects stand on the ground, right side up, in their
// colours.
#include <string>

#include "files/files.h"
#include "model/model.h"
#include "tests/view3d/orbisk_fixture.h"

namespace {

class CatalogueObjects : public OrbiskUi {
protected:
    void SetUp() override {
        OrbiskUi::SetUp();
        if (HasFatalFailure()) return;
        PlainView();
    }
    void Import(const std::string& name) {
        bool read = false;
        Do([&] {
            const std::string path = std::string(VDECK_APP_DIR) + "/Objects/" + name + ".VOB";
            read = ReadObjectFile(path.c_str());
        });
        ASSERT_TRUE(read) << name;
        Redraw();
    }
    float Inches(float v) const { return InchesToPoints(v, Settings()); }
};

TEST_F(CatalogueObjects, AnUmbrellaStandsOnItsBaseWithItsCanopyAboveThePole) {
    Import("Furniture/UMBRELLA");
    const COLORREF sky = RGB(0, 0, 100), ground = RGB(0, 100, 0);
    // The canopy's front edge, 54 inches out at 70 to 72 inches up: green-blue.
    const POINT canopy = ToView(0, Inches(71), Inches(50));
    const COLORREF c = ViewPixel(canopy.x, canopy.y);
    EXPECT_NE(c, sky);
    EXPECT_GT(Green(c), Red(c) + 20) << std::hex << c;
    // The pole below it, grey, and the ground beside the base.
    const POINT pole = ToView(0, Inches(40), Inches(1.2f));
    const COLORREF p = ViewPixel(pole.x, pole.y);
    EXPECT_TRUE(IsGrey(p, 20)) << std::hex << p;
    const POINT beside = ToView(Inches(30), Inches(1), 0);
    EXPECT_EQ(ViewPixel(beside.x, beside.y), ground);
    // Above the canopy's peak only the sky.
    const POINT above = ToView(0, Inches(100), 0);
    EXPECT_EQ(ViewPixel(above.x, above.y), sky);
    Shot3D("catalogue_umbrella");
}

}  // namespace
