// Deleting and rebuilding objects, doors and windows with the 3D window open,
// with a message box repainting the view before the scene is brought up to
// date: no face may point into what was freed (run under the address
// sanitizer, this is where a stale face would show).
#include <functional>
#include <vector>

#include "builders/builders.h"
#include "model/model.h"
#include "tests/view3d/orbisk_fixture.h"
#include "view3d/view3d_internal.h"

namespace {

class Disposal : public OrbiskUi {
protected:
    void SetUp() override {
        OrbiskUi::SetUp();
        if (HasFatalFailure()) return;
        d_ = BuildDesign();
        Show3D();
        Camera(-40, 500, 0, 96);
        Redraw();
        // The test's box paints what its loop would paint, in the program,
        // before it is answered.
        S().OnModal([this](harness::ModalEvent& e, intptr_t& r) {
            if (e.kind != "messagebox" || e.text != "Repaint") return false;
            painted_ += wglGetCurrentContext() == gGLContext && gGLContext ? 1 : 0;
            UpdateWindow(gRenderWindow);
            r = IDOK;
            return true;
        });
    }
    // Runs the change in the program, then a message box whose loop repaints
    // the invalidated view before Enter closes it.
    void ChangeThenBox(const std::function<void()>& change) {
        const int before = painted_;
        Do([change] {
            change();
            InvalidateRect(gRenderWindow, nullptr, FALSE);
            MessageBoxA(gFrameWindow, "Repaint", "Test", MB_OK);
        });
        EXPECT_EQ(painted_, before + 1);
    }
    // Every face's records are still in the design.
    static void ExpectNoFaceOf(const ObjectRecord* gone) {
        for (FaceRecord* f = gSceneFaces; f; f = f->next) {
            EXPECT_NE(f->faceOwner, gone);
            EXPECT_NE(f->builtPart, gone);
            EXPECT_NE(f->builtObject, gone);
        }
    }
    Design d_;
    int painted_ = 0;
};

TEST_F(Disposal, RebuildingADoorsPartsTakesTheirFacesAlong) {
    std::vector<ObjectRecord*> parts;
    for (ObjectRecord* p = GetOpeningInfo(d_.door)->firstPart; p; p = p->next) parts.push_back(p);
    ASSERT_FALSE(parts.empty());
    int before = 0;
    for (FaceRecord* f = gSceneFaces; f; f = f->next) before += f->builtPart == d_.door;
    ASSERT_GT(before, 0);
    ChangeThenBox([this] { BuildOpeningParts(d_.door); });
    for (FaceRecord* f = gSceneFaces; f; f = f->next)
        for (ObjectRecord* p : parts) EXPECT_NE(f->faceOwner, p);
    // Bringing the wall up to date gives the door its faces again.
    Do([this] {
        UpdateObject3D(d_.room);
        Redraw3DView();
    });
    int after = 0;
    for (FaceRecord* f = gSceneFaces; f; f = f->next) after += f->builtPart == d_.door;
    EXPECT_EQ(after, before);
}

TEST_F(Disposal, DeletingAWindowAndAPlantTakesTheirFacesAlong) {
    ObjectRecord* window = d_.window;
    ObjectRecord* plant = d_.plant;
    ChangeThenBox([window] { DisposeObject(window); });
    ExpectNoFaceOf(window);
    ChangeThenBox([plant] { DisposeObject(plant); });
    ExpectNoFaceOf(plant);
    Do([this] {
        UpdateObject3D(d_.room);
        Redraw3DView();
    });
}

TEST_F(Disposal, RebuildingWallsRoofsDecksAndStairsWithoutAnUpdate) {
    ChangeThenBox([this] {
        RebuildWall(d_.room);
        RebuildRoof(d_.roof);
        RebuildDeck(d_.deck);
        RebuildStair(d_.stairs);
        RebuildRailing(d_.railing);
    });
    Do([] {
        RebuildOrbisk();
        Redraw3DView();
    });
    EXPECT_GT(CountSceneFaces(), 100u);
}

TEST_F(Disposal, DeletingTheWallWithItsOpenings) {
    ObjectRecord* room = d_.room;
    ChangeThenBox([room] { DisposeObject(room); });
    ExpectNoFaceOf(room);
    Do([] { Redraw3DView(); });
}

}  // namespace
