// Design and object files holding numbers no design has (infinite, not a
// number, or far beyond any lot), opened and imported through the real
// program with its 3D view shown. A non-finite coordinate is damage: the
// file opens or imports what came before it and says it is damaged. A
// setting with a range is brought into it. Huge finite coordinates open,
// and the plan's labels and the 3D view draw them.
#include <commdlg.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include "fixtures.h"
#include "model/model.h"
#include "resources/command_ids.h"
#include "tests/view3d/orbisk_fixture.h"

namespace {

constexpr const char* kDamagedDesign =
    "File Error - Unrecognized Format|This file has been damaged, or was created by a more "
    "recent version of Varko! Quillora.";
constexpr const char* kDamagedObjectFile =
    "File Error - Unrecognized Format|This file has been damaged, or was not created by this "
    "Varko! Joinwick.";
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class NumbersUi : public OrbiskUi {
protected:
    void SetUp() override {
        OrbiskUi::SetUp();
        if (HasFatalFailure()) return;
        Show3D();
    }

    // Writes the file into the session's folder and answers the next open
    // chooser with it.
    void Offer(const std::string& name, const Bytes& bytes) {
        const std::string path = S().Folder() + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.v.data(), 1, bytes.v.size(), f);
        std::fclose(f);
        auto answered = std::make_shared<bool>(false);
        S().OnModal([path, answered](harness::ModalEvent& e, intptr_t& r) {
            if (*answered || (e.kind != "openfile")) return false;
            *answered = true;
            auto* ofn = static_cast<OPENFILENAMEA*>(e.data);
            std::snprintf(ofn->lpstrFile, ofn->nMaxFile, "%s", path.c_str());
            r = 1;
            return true;
        });
    }

    void Open(const std::string& name, const Bytes& bytes) {
        Offer(name, bytes);
        S().KeyDown(VK_CONTROL);
        S().Key('O');
        S().KeyUp(VK_CONTROL);
        S().Run();
    }

    void Import(const std::string& name, const Bytes& bytes) {
        Offer(name, bytes);
        Command(CMD_IMPORT_OBJECT);
    }

    // The plan and the 3D view painted again, as the user sees them next.
    void DrawBoth() {
        Repaint();
        Redraw();
    }

    std::vector<COLORREF> ViewPixels() const {
        std::vector<COLORREF> out;
        const RECT r = ViewRect();
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x) out.push_back(ViewPixel(x, y));
        return out;
    }

    static int CountAll(const LayerRecord* layer) {
        int n = 0;
        for (const ObjectRecord* o = layer ? layer->firstObject : nullptr; o; o = o->next) ++n;
        return n;
    }
};

// A coordinate that is no number ends the read where it stands, as a cut
// would: the floors open without the damaged wall and after it, and the
// user hears that the file is damaged.
TEST_F(NumbersUi, ADesignWithANonFiniteCoordinateOpensAsDamagedWithoutIt) {
    for (float bad : {kInf, -kInf, kNaN}) {
        SCOPED_TRACE(bad);
        boxes_.clear();
        Open("Bad.VQR", FarCornerFile(bad));
        EXPECT_EQ(Boxes(), std::vector<std::string>{kDamagedDesign});
        ASSERT_NE(Doc(), nullptr);
        LayerRecord* first = FindLayerByName(LAYER_FIRST_FLOOR);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(CountAll(first), 0);
        DrawBoth();
        Command(CMD_CLOSE);
    }
}

// Coordinates of 1e30 are finite: the design opens whole, and its labels
// (the deck's side dimensions) and its 3D view draw.
TEST_F(NumbersUi, ADesignWithHugeCoordinatesOpensAndDraws) {
    Open("Huge.VQR", FarCornerFile(1e30f));
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    LayerRecord* first = FindLayerByName(LAYER_FIRST_FLOOR);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CountAll(first), 2);
    Do([] { Set(gCurrentDocument->settings, DS_AUTO_DIMENSIONS, 1); });
    DrawBoth();
    Command(CMD_SPLIT_VIEW);
    DrawBoth();
}

// The shade gradient has the lighting dialog's range: one that is no number
// takes its default, and the faces show as they do with it.
TEST_F(NumbersUi, AShadeGradientThatIsNoNumberShadesAsTheDefault) {
    Open("Plain.VQR", FarCornerFile(300.0f));
    ASSERT_EQ(Boxes(), std::vector<std::string>{});
    Redraw();
    const std::vector<COLORREF> plain = ViewPixels();
    Command(CMD_CLOSE);
    Open("Gradient.VQR",
         FarCornerFile(300.0f, [](DesignSettings* s) { Set(s, DS_LIGHT_INTENSITY, kNaN); }));
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_EQ(Get(Settings(), DS_LIGHT_INTENSITY), 25000.0f);
    Show3D();  // the new design's window shows its own 3D view
    Redraw();
    EXPECT_EQ(ViewPixels(), plain);
}

// A setting that is infinite or no number costs that setting only: the
// design opens whole, without a message, and the setting takes its default,
// a length in the design's unit (12 inches are 304.8 millimetres).
TEST_F(NumbersUi, ANonFiniteSettingTakesItsDefaultAndTheDesignOpens) {
    Open("Nudge.VQR", FarCornerFile(300.0f, [](DesignSettings* s) {
             Set(s, DS_UNIT_CODE, UNIT_MILLIMETERS);
             Set(s, DS_UNIT_SYSTEM, 4);
             Set(s, DS_GRID_SPACING_H, 1000.0f);
             Set(s, DS_NUDGE_DISTANCE, kNaN);
             Set(s, DS_WALL_HEIGHT, kInf);
             Set(s, DS_WALK_X, -kInf);
         }));
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(CountAll(FindLayerByName(LAYER_FIRST_FLOOR)), 2);
    const DesignSettings* s = Settings();
    EXPECT_EQ(GetStored(s, DS_UNIT_CODE), UNIT_MILLIMETERS);
    EXPECT_EQ(GetStored(s, DS_GRID_SPACING_H), 1000.0f);
    EXPECT_EQ(Get(s, DS_NUDGE_DISTANCE), InchesToMillimeters(12.0f));
    EXPECT_EQ(Get(s, DS_WALL_HEIGHT), InchesToMillimeters(96.0f));
    EXPECT_EQ(Get(s, DS_WALK_X), 0.0f);
    DrawBoth();
}

// An object file whose second object has a coordinate that is no number
// imports the first and says the file is damaged.
TEST_F(NumbersUi, AnObjectFileWithANonFiniteCoordinateImportsWhatCameBefore) {
    struct Case {
        const char* what;
        float x, elevation, depth;
    } cases[] = {{"x", kNaN, 0, 0}, {"elevation", 0, kInf, 0}, {"depth", 0, 0, -kInf}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes_.clear();
        Do([this] { DeleteLayerObjects(Floor()); });
        Import("Bad.VOB", SquareAndLineObjectFile(c.x, c.elevation, c.depth));
        EXPECT_EQ(Boxes(), std::vector<std::string>{kDamagedObjectFile});
        ASSERT_EQ(CountAll(Floor()), 1);
        EXPECT_EQ(Floor()->firstObject->vertexCount, 4u);
        DrawBoth();
    }
}

}  // namespace
