// Navigation with scripted mouse polls: the joystick walk of the 3D view at
// its speeds, stepping the eye with the right button, flying within its
// elevation limits, turning the eye from the plan's marker, the plan's zoom
// drag and the plant-growth slider; the picture a walk leaves over the
// topography presets.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "files/files.h"
#include "frame_shared/frame_state.h"
#include "model/model.h"
#include "resources/command_ids.h"
#include "tests/view3d/orbisk_fixture.h"
#include "view3d/face_batches.h"
#include "view3d/view3d_internal.h"

namespace {

class Navigation : public OrbiskUi {
protected:
    void SetUp() override {
        OrbiskUi::SetUp();
        if (HasFatalFailure()) return;
        PlainView();
        Panel(-100, 100, 0, 192, {65535, 0, 0});
    }
    POINT ViewMiddle() const {
        const RECT r = ViewRect();
        return ViewScreen(r.right / 2, r.bottom / 2);
    }
    // Presses at `from`, holds the cursor (dx, dy) from it for a number of the
    // loop's polls (each poll takes one scripted event: the cursor steps a
    // pixel to and fro, which the joystick's division does not see) and lets go.
    void Hold(POINT from, int dx, int dy, int button = 0, int polls = 60) {
        S().Pause(1000);
        S().Press(from.x, from.y, button);
        for (int i = 0; i < polls; ++i)
            S().Move(from.x + dx, from.y + dy + (i % 2 ? 0 : (dy < 0 ? -1 : 1)));
        S().Release(from.x + dx, from.y + dy, button);
        S().Run();
    }
    // Presses at `from`, moves in small steps through the points and lets go.
    void Drag(POINT from, std::initializer_list<POINT> to) {
        S().Pause(1000);
        S().Press(from.x, from.y);
        POINT last = from;
        for (POINT p : to) {
            for (int i = 1; i <= 10; ++i)
                S().Move(last.x + (p.x - last.x) * i / 10, last.y + (p.y - last.y) * i / 10);
            last = p;
        }
        for (int i = 0; i < 10; ++i) S().Move(last.x, last.y);
        S().Release(last.x, last.y);
        S().Run();
    }
    float Get(Field<float> field) const { return ::Get(Settings(), field); }
    void SetSpeed(int16_t speed) {
        Do([speed] { Set(gCurrentDocument->settings, DS_WALK_SPEED, speed); });
    }
};

// A walk draws its frames from the display lists that the walk before it
// made, while the scene, the colours its faces take, the textures loaded,
// the light and the walk speed stay as they were; a list kept draws what
// one made anew draws, and any such change makes the list again.
TEST_F(Navigation, AWalkDrawsFromTheListsTheLastOneMadeUntilWhatTheyShowChanged) {
    ObjectRecord* panel = Floor()->firstObject;
    ASSERT_NE(panel, nullptr);
    Camera(0, 400, 0, 96);
    const uint32_t made = gSceneListsCompiled;
    Hold(ViewMiddle(), 20, -40);
    EXPECT_EQ(gSceneListsCompiled, made + 1);
    Hold(ViewMiddle(), -20, -40);
    EXPECT_EQ(gSceneListsCompiled, made + 1) << "the second walk made its list again";
    const auto frame = [this](bool anew) {
        Do([anew] {
            if (anew) DeleteSceneList();
            SetupProjection();
            DrawLiveFrame();
        });
        return ViewPicture();
    };
    const std::vector<COLORREF> kept = frame(false);
    EXPECT_EQ(kept, frame(true));
    struct Change {
        const char* what;
        std::function<void()> change;
    };
    const Change changes[] = {
        {"a colour set where faces take it",
         [panel] {
             SetSlotColor(&panel->firstVertex->frontColor, {0, 65535, 0});
         }},
        {"the walk speed", [] { Set(gCurrentDocument->settings, DS_WALK_SPEED, 9); }},
        {"the light", [] { gLightBrightness = 0.9f; }},
        {"an edit",
         [panel] {
             for (VertexRecord* v = panel->firstVertex; v; v = v->next) v->position[0] += 10;
             UpdateObject3D(panel);
         }},
    };
    for (const Change& c : changes) {
        Do(c.change);
        const uint32_t before = gSceneListsCompiled;
        Hold(ViewMiddle(), 20, -40);
        EXPECT_EQ(gSceneListsCompiled, before + 1) << c.what;
    }
    gLightBrightness = 1.2f;
    // A pick makes a list with the faces' names; the walk after it makes its
    // own again.
    const POINT middle = ToView(0, 96, 0);
    Do([middle] { ApplyColorAtPoint(middle.x, middle.y, RGB(0, 0, 200)); });
    const uint32_t before = gSceneListsCompiled;
    Hold(ViewMiddle(), 20, -40);
    EXPECT_EQ(gSceneListsCompiled, before + 1) << "after a pick";
}

TEST_F(Navigation, ACursorAboveThePressWalksForwardBySpeedSteps) {
    const std::pair<int16_t, float> cases[] = {{6, 3.0f}, {7, 30.0f}, {10, 30.0f}};
    for (auto [speed, step] : cases) {
        SetSpeed(speed);
        Camera(0, 400, 0, 96);
        Hold(ViewMiddle(), 0, -60);
        const float moved = 400.0f - Get(DS_WALK_DEPTH);
        EXPECT_GE(moved, step) << speed;
        EXPECT_NEAR(std::fmod(moved, step), 0.0f, 1e-3) << speed << ": " << moved;
        EXPECT_NEAR(Get(DS_WALK_X), 0.0f, 1e-3);
        EXPECT_EQ(Get(DS_WALK_HEADING), 0.0f);
    }
}

TEST_F(Navigation, TheViewHoldsTheMouseCapturedForTheDragAlone) {
    uint32_t during = 0;
    HWND capture = nullptr;
    const POINT p = ViewMiddle();
    S().Pause(1000);
    S().Press(p.x, p.y);
    for (int i = 0; i < 6; ++i) S().Move(p.x, p.y - 10 - i % 2);
    S().Call([&] {
        during = gMouseCaptured;
        capture = GetCapture();
    });
    S().Move(p.x, p.y - 11);
    S().Release(p.x, p.y - 11);
    S().Run();
    EXPECT_EQ(during, 1u);
    EXPECT_EQ(capture, View());
    EXPECT_EQ(gMouseCaptured, 0u);
    HWND after = View();
    Do([&] { after = GetCapture(); });
    EXPECT_TRUE(after == nullptr);
}

TEST_F(Navigation, ACursorBesideThePressTurnsTheHeading) {
    SetSpeed(7);
    Hold(ViewMiddle(), 40, 0);  // 20 a pass from the press: 5 degrees to the right
    const float heading = Get(DS_WALK_HEADING);
    EXPECT_GT(heading, 180.0f);
    EXPECT_NEAR(std::fmod(360.0f - heading, 5.0f), 0.0f, 1e-3);
    EXPECT_EQ(Get(DS_WALK_DEPTH), 400.0f);
}

TEST_F(Navigation, TheRightButtonStepsTheEyeUpAndDownToItsStep) {
    SetSpeed(7);
    Do([] { gStepUpward = 0; });  // the press turns it upward
    Hold(ViewMiddle(), 0, 0, 1);
    EXPECT_GT(gEyeHeight, 96.0f);
    EXPECT_NEAR(std::fmod(gEyeHeight - 96.0f, 4.0f), 0.0f, 1e-3);
    Do([] {
        gStepUpward = 1;  // the press turns it downward
        gEyeHeight = 10.0f;
    });
    Hold(ViewMiddle(), 0, 0, 1);
    EXPECT_EQ(gEyeHeight, 2.0f);  // no lower once the eye is within a step
}

TEST_F(Navigation, FlyingKeepsTheElevationBetweenFiveAndTwentyFive) {
    SetSpeed(7);
    Do([] {
        DesignSettings* s = gCurrentDocument->settings;
        Set(s, DS_VIEWING_METHOD, 2);
        Set(s, DS_FLY_ELEVATION, 20.0f);
        Set(s, DS_FLY_AZIMUTH, 100.0f);
    });
    Hold(ViewMiddle(), 0, 100);
    EXPECT_EQ(Get(DS_FLY_ELEVATION), 5.0f);
    Hold(ViewMiddle(), 0, -100);
    EXPECT_EQ(Get(DS_FLY_ELEVATION), 25.0f);
    EXPECT_EQ(Get(DS_FLY_AZIMUTH), 100.0f);
    Hold(ViewMiddle(), -30, 0);  // left turns the azimuth up, 5 a pass
    const float turned = std::fmod(Get(DS_FLY_AZIMUTH) - 100.0f + 360.0f, 360.0f);
    EXPECT_NEAR(std::fmod(turned, 5.0f), 0.0f, 1e-3);
    EXPECT_GT(turned, 0.0f);
}

TEST_F(Navigation, TheMarkersTipTurnsTheEyeTowardTheCursorInThePlan) {
    // The eye in the plan's upper left, clear of the 3D window.
    Camera(-400, -400, 0, 96);
    Repaint();
    const POINT eye = ScreenOf(-400, -400);
    // The tip points up at heading 0; to the right of the eye is 270.
    Drag({eye.x, eye.y - 14}, {{eye.x + 40, eye.y - 10}, {eye.x + 100, eye.y}});
    // (The eye lies between pixels: within a degree.)
    EXPECT_NEAR(Get(DS_WALK_HEADING), 270.0f, 1.0f);
    Drag({eye.x + 14, eye.y}, {{eye.x + 40, eye.y - 40}, {eye.x, eye.y - 100}});
    EXPECT_NEAR(Get(DS_WALK_HEADING), 0.0f, 1.0f);  // past 359 it is taken below 0
    EXPECT_EQ(::Get(Settings(), DS_MODIFIED), 1u);
}

TEST_F(Navigation, TheZoomDragStopsAtItsLimitsButFollowsTheMouse) {
    // The Zoom tool's button: the sixth of the general tools.
    const POINT zoomButton = ScreenOfClient(gMainToolWindow, 10, 5 * 22 + 11);
    S().Pause(1000);
    S().Click(zoomButton.x, zoomButton.y);
    S().Run();
    ASSERT_EQ(GetStored(Settings(), DS_ZOOM), 0.6f);
    RECT client;
    GetClientRect(Plan(), &client);
    const POINT c = ScreenOfClient(Plan(), client.right / 2, client.bottom / 2);
    S().Pause(1000);
    S().Press(c.x, c.y);
    S().Pause(20);
    int y = c.y;
    for (int i = 0; i < 10; ++i) S().Move(c.x, y -= 30);  // up: zoom in to 3.0 and no further
    S().Pause(10);
    S().Release(c.x, y);
    S().Run();
    EXPECT_NEAR(GetStored(Settings(), DS_ZOOM), 3.0f, 1e-4);
    S().Pause(1000);
    S().Press(c.x, c.y);
    S().Pause(20);
    y = c.y;
    for (int i = 0; i < 12; ++i) S().Move(c.x, y += 30);  // down: out to 0.3 and no further
    S().Pause(10);
    S().Release(c.x, y);
    S().Run();
    EXPECT_NEAR(GetStored(Settings(), DS_ZOOM), 0.3f, 1e-4);
    EXPECT_NEAR(GetStored(Settings(), DS_PLAN_VIEW_ZOOM), 0.3f, 1e-4);
    EXPECT_EQ(::Get(Settings(), DS_MODIFIED), 1u);
    Shot3D("plan_zoomed_out");
}

TEST_F(Navigation, AClickOnTheGrowthSlidersForwardArrowAtTheLastPositionChangesNothing) {
    ObjectRecord* plant = nullptr;
    Do([&] {
        Set(gCurrentDocument->settings, DS_PLANTING_AGE, float(gPlantGrowthSteps));
        plant = CreatePlantObject(gCurrentDocument->workingLayer, true, 500);
    });
    ASSERT_NE(plant, nullptr);
    const float age = plant->age;
    RECT frame;
    GetClientRect(gFrameWindow, &frame);
    const POINT up = ScreenOfClient(gFrameWindow, 11, frame.bottom - 98);
    S().Pause(1000);
    S().Click(up.x, up.y);
    S().Run();
    EXPECT_EQ(::Get(Settings(), DS_PLANTING_AGE), float(gPlantGrowthSteps));
    EXPECT_EQ(plant->age, age);
    // One step back is taken.
    const POINT down = ScreenOfClient(gFrameWindow, 11, frame.bottom - 28);
    S().Pause(1000);
    S().Click(down.x, down.y);
    S().Run();
    EXPECT_EQ(::Get(Settings(), DS_PLANTING_AGE), float(gPlantGrowthSteps - 1));
    EXPECT_EQ(plant->age, age - 1);
}

}  // namespace

namespace {

// ---- The terrain after a walk ------------------------------------------------------------

class TerrainWalk : public OrbiskUi {
protected:
    // The design's topography replaced by the topography presets of the
    // numbers, merged as they are made: centred on the lot's centre.
    void Presets(std::initializer_list<uint32_t> numbers) {
        bool read = true;
        Do([&] {
            for (LayerRecord* l = gCurrentDocument->firstLayer; l; l = l->next)
                for (ObjectRecord* o = l->firstObject; o;) {
                    ObjectRecord* next = o->next;
                    if (o->kind == OBJ_TOPOGRAPHY) DisposeObject(o);
                    o = next;
                }
            for (uint32_t n : numbers) {
                const std::string path = std::string(VDECK_APP_DIR) + "/TEXTURES/Topos/TOPO" +
                                         std::to_string(n) + ".vtm";
                read = TemplateFileRead(path.c_str()) && read;
            }
            ResetTerrainGrid();
            Redraw3DView();
        });
        ASSERT_TRUE(read);
    }
    // A walk by real input: a press in the view's middle, the cursor 48
    // pixels up in six steps, and a release there.
    void Walk() {
        const RECT r = ViewRect();
        const POINT p = ViewScreen(r.right / 2, r.bottom / 2);
        S().Pause(1000);
        S().Press(p.x, p.y);
        for (int i = 1; i <= 6; ++i) S().Move(p.x, p.y - 8 * i);
        S().Release(p.x, p.y - 48);
        S().Run();
    }
};

// The picture a walk leaves is the one a whole paint of the same view gives,
// its terrain too: each topography preset alone and the six merged. (The
// walk's last paint comes while quick drawing is still on, which flattened
// the hills' curved outlines to the polygons of their points: a peaked hill
// in place of the round one every later paint showed.)
TEST_F(TerrainWalk, ThePictureAfterAWalkIsTheWholePaintsWithItsTerrain) {
    Command(CMD_3D_FULL_VIEW);
    Presets({});
    Camera(0, 900, 0, 96);
    Redraw();
    const std::vector<COLORREF> flat = ViewPicture();
    ASSERT_GT(flat.size(), 100000u);
    struct Case {
        const char* what;
        std::initializer_list<uint32_t> presets;
    };
    const Case cases[] = {{"preset 1", {1}},
                          {"preset 2", {2}},
                          {"preset 3", {3}},
                          {"preset 4", {4}},
                          {"preset 5", {5}},
                          {"preset 6", {6}},
                          {"the six merged", {1, 2, 3, 4, 5, 6}}};
    const auto differing = [](const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
        size_t n = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
        return n;
    };
    for (const Case& c : cases) {
        Presets(c.presets);
        if (HasFatalFailure()) return;
        Camera(0, 900, 0, 96);
        Redraw();
        Walk();
        const std::vector<COLORREF> walked = ViewPicture();
        gKeepPicture = 0;
        Redraw();
        gKeepPicture = 1;
        const std::vector<COLORREF> whole = ViewPicture();
        EXPECT_GT(differing(whole, flat), 1000u) << c.what << ": no hill in the view";
        EXPECT_EQ(differing(walked, whole), 0u) << c.what;
    }
}

}  // namespace
