// The faces drawn in batches give the picture of the faces drawn one by one,
// pixel for pixel: the test design seen from outside and from inside (faces
// off the view and cut by the near plane), with shadows, in the wire-frame
// style, in the final-quality render, and after changes that the colours
// kept for the faces must follow. A paint that draws only what changed since
// the last picture gives the picture of a whole paint, after each kind of
// change (at the view's edge, before a face that spans the view, over
// curved pieces going on from ones it leaves out), and a paint after any
// other drawing into the view is whole.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "model/model.h"
#include "resources/command_ids.h"
#include "tests/view3d/orbisk_fixture.h"
#include "view3d/face_batches.h"
#include "view3d/view3d_internal.h"

namespace {

class Batches : public OrbiskUi {
protected:
    void SetUp() override {
        OrbiskUi::SetUp();
        if (HasFatalFailure()) return;
        design_ = BuildDesign();
        Do([] {
            DesignSettings* s = gCurrentDocument->settings;
            Set(s, DS_SKY_TEXTURE, 1550);
            Set(s, DS_GROUND_TEXTURE, 1150);
            Set(s, DS_LIGHT_INTENSITY, 25000.0f);
        });
        Show3D();
    }
    void TearDown() override {
        gFaceBatches = 1;
        gKeepPicture = 1;
        gLightBrightness = 1.2f;
        OrbiskUi::TearDown();
    }

    // The view drawn by `draw` one by one and then in batches: the number of
    // pixels that differ (the picture must not be empty either).
    int Differences(const std::function<void()>& draw) {
        gFaceBatches = 0;
        draw();
        const std::vector<COLORREF> oneByOne = ViewPicture();
        gFaceBatches = 1;
        draw();
        const std::vector<COLORREF> batched = ViewPicture();
        EXPECT_GT(oneByOne.size(), 1000u);
        if (oneByOne.size() != batched.size()) return -1;
        int n = 0;
        for (size_t i = 0; i < oneByOne.size(); ++i) n += oneByOne[i] != batched[i];
        return n;
    }
    int RedrawDifferences() {
        return Differences([this] { Redraw(); });
    }

    // A paint after the edit: it draws only a part of the view, and its
    // picture is the one a whole paint gives; the number of pixels that
    // differ. The picture is kept again afterwards.
    int PartPaintDifferences(const std::function<void()>& edit, int line = __builtin_LINE()) {
        SCOPED_TRACE(line);
        Do(edit);
        const uint32_t parts = gPartPaints;
        Redraw();
        EXPECT_EQ(gPartPaints, parts + 1) << "the paint was drawn whole";
        const std::vector<COLORREF> part = ViewPicture();
        gKeepPicture = 0;
        Redraw();
        const std::vector<COLORREF> whole = ViewPicture();
        gKeepPicture = 1;
        Redraw();
        int n = 0;
        for (size_t i = 0; i < part.size() && i < whole.size(); ++i) n += part[i] != whole[i];
        return n;
    }

    // An upright sheet of one colour (or texture) from the ground (150 below
    // the eye's plane) to the plan points (x0, z0) and (x1, z1), built into
    // the scene.
    ObjectRecord* Sheet(float x0, float z0, float x1, float z1, RGB16 color, uint32_t texture = 0) {
        ObjectRecord* o = Make(OBJ_REGION, {{x0, z0}, {x1, z1}});
        AppendVertex(NewVertex(1, 0, 0, 0, 0, 0, x0, -150, z0, 0, 0, 0, 0, 0, 0, o), o);
        AppendVertex(NewVertex(1, 0, 0, 0, 0, 0, x1, -150, z1, 0, 0, 0, 0, 0, 0, o), o);
        o->rowCount = 2;
        o->closed = 0;
        for (VertexRecord* v = o->firstVertex; v; v = v->next) {
            v->frontColor = v->backColor = color;
            v->frontTextureId = v->backTextureId = texture;
        }
        RecomputeObjectBounds(o);
        ComputeRowTextureU(o);
        UpdateObject3D(o);
        return o;
    }

    // n posts of one face each in a row across the view at the depth, of
    // heights from 20 to 290 in turn, built into the scene.
    void Posts(int n, float z) {
        std::vector<ObjectRecord*> posts;
        for (int i = 0; i < n; ++i) {
            const float x = -600.0f + 1200.0f * float(i) / float(n);
            ObjectRecord* o = Make(OBJ_REGION, {{x, z}, {x + 1.5f, z}});
            for (float px : {x, x + 1.5f})
                AppendVertex(NewVertex(1, 0, 0, 0, 0, 0, px, -float(20 + 3 * (i % 90)), z, 0, 0, 0,
                                       0, 0, 0, o),
                             o);
            o->rowCount = 2;
            o->closed = 0;
            for (VertexRecord* v = o->firstVertex; v; v = v->next)
                v->frontColor = v->backColor = RGB16{uint16_t(97 * i), 20000, 50000};
            RecomputeObjectBounds(o);
            ComputeRowTextureU(o);
            posts.push_back(o);
        }
        Do([&posts] {
            for (ObjectRecord* o : posts) UpdateObject3D(o);
        });
    }

    Design design_;
};

struct ViewCase {
    const char* name;
    float x, depth, heading;
    bool shadows, wireFrame;
};

TEST_F(Batches, TheViewsOfTheTestDesignAreThoseOfTheFacesOneByOne) {
    const ViewCase cases[] = {
        {"outside", -60, 700, 0, false, false},
        {"outside with shadows", -60, 700, 20, true, false},
        {"inside the room", -40, 60, 0, false, false},
        {"inside, turned, with shadows", -40, 60, 130, true, false},
        {"wire frame", 100, 500, -30, false, true},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        Camera(c.x, c.depth, c.heading, 96);
        Do([&c] {
            DesignSettings* s = gCurrentDocument->settings;
            Set(s, DS_SHADOWS, c.shadows ? 1 : 0);
            Set(s, DS_RENDER_STYLE, c.wireFrame ? 1 : 0);
        });
        EXPECT_EQ(RedrawDifferences(), 0);
    }
    Shot3D("batches_design");
}

TEST_F(Batches, TheFlyAroundViewAndTheFinalRenderAreThoseOfTheFacesOneByOne) {
    Do([] {
        DesignSettings* s = gCurrentDocument->settings;
        Set(s, DS_VIEWING_METHOD, 2);
        Set(s, DS_FLY_ELEVATION, 30.0f);
        Set(s, DS_FLY_AZIMUTH, 240.0f);
        Set(s, DS_SHADOWS, 1);
        Set(s, DS_FINAL_PASSES, 4);
        gFlyDistance = 900.0f;
    });
    EXPECT_EQ(RedrawDifferences(), 0);
    EXPECT_EQ(Differences([this] { RenderFinal(); }), 0);
}

TEST_F(Batches, AColourChangedWhereFacesTakeItFromAndTheLightChangedAreFollowed) {
    Camera(-60, 700, 0, 96);
    Redraw();
    const std::vector<COLORREF> before = ViewPicture();
    // The colours that untextured faces take from the design changed there
    // through the model's setter, with no rebuild of the faces.
    Do([] {
        for (FaceRecord* f = gSceneFaces; f; f = f->next) {
            RGB16* source = f->faceKind == FACE_CAP && f->capColorSource ? f->capColorSource
                                                                         : f->sideColorSource;
            if (source && !(f->faceKind == FACE_CAP ? f->capTexture : f->sideTexture))
                SetSlotColor(source, {20000, 40000, 60000});
        }
    });
    EXPECT_EQ(RedrawDifferences(), 0);
    EXPECT_NE(ViewPicture(), before);
    Do([] { gLightBrightness = 0.8f; });
    EXPECT_EQ(RedrawDifferences(), 0);
    Do([] { Set(gCurrentDocument->settings, DS_LIGHT_INTENSITY, 5000.0f); });
    EXPECT_EQ(RedrawDifferences(), 0);
}

// Sets the colour every face of the object takes from the design, where it
// takes it from, through the model's setter (as a colour dropped on a face
// does before its object is built again).
void RecolourFacesOf(const ObjectRecord* o, RGB16 c) {
    for (FaceRecord* f = gSceneFaces; f; f = f->next) {
        if (f->builtObject != o) continue;
        RGB16* source =
            f->faceKind == FACE_CAP && f->capColorSource ? f->capColorSource : f->sideColorSource;
        SetSlotColor(source, c);
    }
}

void MovedBy(ObjectRecord* o, float dx, float dz) {
    TransformParams t{};
    t.offset[0] = dx;
    t.offset[2] = dz;
    SelectDesignObject(o, SELECT_ON, 0);
    DoObjectCommand(o, true, OP_MOVE, ToOpParam(&t));
    SelectDesignObject(o, SELECT_OFF, 0);
    UpdateObject3D(o);
}

TEST_F(Batches, EachChangePaintedInPartGivesTheWholePaintsPicture) {
    ObjectRecord* red = Panel(-260, -200, 300, 120, {65535, 0, 0});
    ObjectRecord* blue = Panel(100, 160, 350, 80, {0, 0, 65535});
    for (bool shadows : {false, true}) {
        SCOPED_TRACE(shadows ? "with shadows" : "without shadows");
        Camera(-60, 700, 0, 96);
        Do([shadows] { Set(gCurrentDocument->settings, DS_SHADOWS, shadows ? 1 : 0); });
        Redraw();
        Redraw();
        const std::vector<COLORREF> before = ViewPicture();
        EXPECT_EQ(PartPaintDifferences([] {}), 0);
        EXPECT_EQ(ViewPicture(), before);  // nothing changed, nothing drawn differently
        EXPECT_EQ(PartPaintDifferences([red] { MovedBy(red, 30, -20); }), 0);
        const std::vector<COLORREF> unrecoloured = ViewPicture();
        EXPECT_EQ(
            PartPaintDifferences([blue, shadows] {
                RecolourFacesOf(blue, shadows ? RGB16{50000, 0, 50000} : RGB16{0, 50000, 50000});
            }),
            0);
        EXPECT_NE(ViewPicture(), unrecoloured);
        EXPECT_EQ(PartPaintDifferences([this] { MovedBy(design_.deck, -15, 10); }), 0);
        EXPECT_EQ(PartPaintDifferences([this] {
                      DisposeObject(design_.window);
                      design_.window = nullptr;
                      UpdateObject3D(design_.room);
                  }),
                  0);
        // (The grown tree's shadow reaches over the whole view.)
        if (!shadows) {
            EXPECT_EQ(PartPaintDifferences([] { ProjectPlantGrowth(4.0f); }), 0);
        }
        ObjectRecord* added = nullptr;
        EXPECT_EQ(PartPaintDifferences([&] {
                      added = Sheet(-40, 200, 60, 200, {50000, 50000, 0});
                  }),
                  0);
        EXPECT_EQ(PartPaintDifferences([added] {
                      UnlinkObject(added);
                      DisposeObject(added);
                  }),
                  0);
        if (!shadows) Do([this] { design_.window = MakeTestOpening(OBJ_WINDOW, design_.room, 1); });
    }
    Shot3D("batches_kept");
}

// A paint that draws only a part of the view visits only the faces that can
// reach that part: what it draws there is what a whole paint draws, for
// changes at the view's edge, before a face that spans the view, over a
// curved side whose pieces go on from ones left out, and for a colour
// dropped on a face.
TEST_F(Batches, APaintInPartDrawsWhatAWholePaintDrawsWhereItChanged) {
    Camera(-60, 700, 0, 96);
    Do([] { Set(gCurrentDocument->settings, DS_SHADOWS, 0); });
    // Across the left edge of the view.
    ObjectRecord* edge = Panel(-420, -200, 380, 60, {60000, 30000, 0});
    // Wide, behind a small one in the middle of the view.
    Panel(-900, 900, 60, 260, {40000, 40000, 50000});
    ObjectRecord* small = Panel(-70, -40, 420, 50, {0, 50000, 0});
    // Curved, bowing towards the eye, its pieces going on from each other,
    // with a small panel before its middle piece only.
    ObjectRecord* curved = Panel(-20, 160, 380, 110, {50000, 20000, 50000});
    Do([curved] {
        for (VertexRecord* v = curved->firstVertex; v; v = v->next) {
            v->outTangent[2] = 250.0f;
            v->inTangent[2] = -250.0f;
            v->crossTangent[1] = -110.0f;
        }
        UpdateObject3D(curved);
    });
    int pieces = 0;
    Do([&pieces] {
        for (FaceRecord* f = gSceneFaces; f; f = f->next) pieces += f->faceKind == FACE_CURVED_SIDE;
    });
    ASSERT_GE(pieces, 3);
    ObjectRecord* beforeMiddle = Panel(6, 23, 520, 40, {0, 0, 60000});
    Redraw();
    Redraw();
    Shot3D("batches_part");

    const POINT middle = ToView(-55, 25, 420);
    struct Case {
        const char* name;
        std::function<void()> edit;
        POINT changes;  // a pixel the edit changes
        bool part;      // the paint after it draws only a part (a drop draws into the view)
    };
    const Case cases[] = {
        {"recoloured at the edge",
         [edge] {
             RecolourFacesOf(edge, {0, 20000, 60000});
         },
         ToView(-230, 30, 380), true},
        {"moved at the edge", [edge] { MovedBy(edge, -40, 0); }, ToView(-205, 30, 380), true},
        {"moved before a face across the view", [small] { MovedBy(small, 0, 30); }, middle, true},
        {"recoloured before a face across the view",
         [small] {
             RecolourFacesOf(small, {60000, 60000, 0});
         },
         middle, true},
        {"moved before a curved piece", [beforeMiddle] { MovedBy(beforeMiddle, 8, 0); },
         ToView(8, 36, 520), true},
        {"a colour dropped on a face",
         [middle] { EXPECT_TRUE(ApplyColorAtPoint(middle.x, middle.y, RGB(200, 0, 200))); }, middle,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const COLORREF was = ViewPixel(c.changes.x, c.changes.y);
        if (c.part) {
            EXPECT_EQ(PartPaintDifferences(c.edit), 0);
        } else {
            Do(c.edit);
            Redraw();
            const std::vector<COLORREF> after = ViewPicture();
            gKeepPicture = 0;
            Redraw();
            EXPECT_EQ(ViewPicture(), after);
            gKeepPicture = 1;
            Redraw();
        }
        EXPECT_NE(ViewPixel(c.changes.x, c.changes.y), was);
    }
    // Along the view from behind the eye, with a small panel before the part
    // of it near the eye, which shows at the view's left side.
    Do([this] { Sheet(-100, 760, -100, 400, {60000, 50000, 30000}); });
    ObjectRecord* nearEye = Panel(-90, -80, 650, 100, {0, 30000, 30000});
    Redraw();
    Redraw();
    const POINT uncovered{45, 180};  // the small panel's left side, off it once moved
    const COLORREF was = ViewPixel(uncovered.x, uncovered.y);
    EXPECT_EQ(PartPaintDifferences([nearEye] { MovedBy(nearEye, 5, 0); }), 0);
    EXPECT_NE(ViewPixel(uncovered.x, uncovered.y), was);
}

// A paint after an edit gathers again only the kept runs of the chunks of
// faces where faces came or went; the others are drawn as they were kept.
TEST_F(Batches, AnEditGathersAgainOnlyTheRunsWhereFacesCameOrWent) {
    ObjectRecord* red = Panel(-260, -200, 300, 120, {65535, 0, 0});
    Posts(900, -300);
    Camera(-60, 700, 0, 96);
    Do([] { Set(gCurrentDocument->settings, DS_SHADOWS, 0); });
    Redraw();
    Redraw();
    size_t chunks = 0;
    Do([&chunks] { chunks = (SceneFaceEntries().size() + 255) / 256; });
    ASSERT_GE(chunks, 4u);
    const uint32_t gathered = gChunksGathered;
    EXPECT_EQ(PartPaintDifferences([red] { MovedBy(red, 30, -20); }), 0);
    // The chunk the panel left and the one it came to, each with its three
    // passes, in the part's paint; the whole paint after it gathers nothing.
    EXPECT_LE(gChunksGathered - gathered, 6u);
    const uint32_t still = gChunksGathered;
    Redraw();
    EXPECT_EQ(gChunksGathered, still);
}

// A paint in part leaves out the faces that a face new in it (a sheet seen
// at a slant) hides wherever they can make a pixel, and still draws those
// it hides only in part (posts taller than it), those before it and those
// beside it: its picture is the whole paint's.
TEST_F(Batches, APaintInPartLeavesOutTheFacesANewFaceHides) {
    Camera(-60, 700, 0, 96);
    Do([] { Set(gCurrentDocument->settings, DS_SHADOWS, 0); });
    Posts(300, -200);
    // A small panel before where the sheet comes, off the ground.
    ObjectRecord* small = Make(OBJ_REGION, {{-150, 420}, {-110, 420}});
    for (VertexRecord* v = small->firstVertex; v; v = v->next) v->position[1] = -70;
    for (float x : {-150.0f, -110.0f})
        AppendVertex(NewVertex(1, 0, 0, 0, 0, 0, x, -110, 420, 0, 0, 0, 0, 0, 0, small), small);
    small->rowCount = 2;
    small->closed = 0;
    for (VertexRecord* v = small->firstVertex; v; v = v->next)
        v->frontColor = v->backColor = RGB16{0, 60000, 0};
    RecomputeObjectBounds(small);
    ComputeRowTextureU(small);
    Do([small] { UpdateObject3D(small); });
    Redraw();
    Redraw();
    const uint32_t hidden = gFacesLeftHidden;
    const POINT front = ToView(-130, 90, 420);
    const COLORREF panel = ViewPixel(front.x, front.y);
    for (uint32_t texture : {0u, 850u}) {
        SCOPED_TRACE(texture);
        ObjectRecord* wide = nullptr;
        EXPECT_EQ(PartPaintDifferences([&] {
                      wide = Sheet(-300, 360, 150, 240, {50000, 40000, 20000}, texture);
                  }),
                  0);
        EXPECT_GT(gFacesLeftHidden, hidden);
        EXPECT_EQ(ViewPixel(front.x, front.y), panel) << "the panel before it";
        EXPECT_EQ(PartPaintDifferences([wide] {
                      UnlinkObject(wide);
                      DisposeObject(wide);
                  }),
                  0);
    }
}

// A face that did not change hides too: a paint in part behind a wide panel
// leaves out the posts and the moved panel it hides, draws what lies before
// it, and after the wide panel itself moved or went, draws what it hid; its
// picture is the whole paint's each time.
TEST_F(Batches, APaintInPartLeavesOutTheFacesAnUnchangedFaceHides) {
    Camera(-60, 700, 0, 96);
    Do([] { Set(gCurrentDocument->settings, DS_SHADOWS, 0); });
    Posts(300, 150);
    ObjectRecord* wide = Panel(-300, 300, 300, 200, {30000, 30000, 60000});
    ObjectRecord* behind = Panel(-40, -20, 200, 60, {60000, 0, 0});
    ObjectRecord* before = Panel(-30, -25, 450, 40, {0, 60000, 0});
    Redraw();
    Redraw();
    const POINT front = ToView(-27.5f, 20, 450);
    const COLORREF green = ViewPixel(front.x, front.y);
    const uint32_t hidden = gFacesLeftHidden;
    // The small panel behind moves: what the part shows is the wide panel and
    // the small one before it.
    EXPECT_EQ(PartPaintDifferences([behind] { MovedBy(behind, 4, 0); }), 0);
    EXPECT_GT(gFacesLeftHidden, hidden) << "no face left out behind the wide panel";
    EXPECT_EQ(ViewPixel(front.x, front.y), green) << "the panel before it";
    // The panel before it moves: it shows where it went, the wide panel
    // where it was.
    EXPECT_EQ(PartPaintDifferences([before] { MovedBy(before, 3, 0); }), 0);
    // The wide panel moved away from the eye, then gone: what it hid shows.
    EXPECT_EQ(PartPaintDifferences([wide] { MovedBy(wide, 0, -30); }), 0);
    EXPECT_EQ(PartPaintDifferences([wide] {
                  UnlinkObject(wide);
                  DisposeObject(wide);
              }),
              0);
}

// A paint in part that leaves out the faces a new face hides gives the
// whole paint's picture with the eye close to the faces or among them:
// panels moved just before the eye, a sheet from behind the eye across the
// near plane moved, a panel at the view's edge moved, before posts and panels
// of a row behind them, and a seeded set of panels moved about near the eye.
TEST_F(Batches, APaintInPartNearTheEyeGivesTheWholePaintsPicture) {
    Do([] { Set(gCurrentDocument->settings, DS_SHADOWS, 0); });
    Posts(240, -150);
    for (int i = 0; i < 6; ++i)
        Panel(-500.0f + 170.0f * float(i), -420.0f + 170.0f * float(i), 100.0f + 40.0f * float(i),
              80.0f + 30.0f * float(i % 3), {uint16_t(9000 * i), 40000, 30000});
    struct Case {
        const char* name;
        float eyeX, eyeDepth, heading;
        float x0, x1, z, height, endHeight;  // the panel moved
        float dx, dz;
    };
    const Case cases[] = {
        {"a panel just before the eye", -60, 700, 0, -75, -55, 680, 200, -1, 3, -3},
        {"a panel the eye almost touches", -60, 700, 0, -64, -61, 698, 150, -1, 0, 1},
        {"a panel across the eye's place", -60, 700, 90, -120, 0, 700, 180, -1, 2, 0},
        {"a sloping panel at the left edge", -60, 700, 0, -700, -150, 500, 300, 20, 4, 0},
        {"a panel at the right edge", -60, 700, 0, 100, 600, 480, 250, -1, 0, -5},
        {"a panel through the eye's height, turned", 0, 500, 35, -300, 200, 380, 96, 140, 3, 2},
        {"inside the room", -40, 60, 0, -50, -38, 20, 120, -1, 2, -2},
    };
    const uint32_t hidden = gFacesLeftHidden;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera(c.eyeX, c.eyeDepth, c.heading, 96);
        ObjectRecord* moved =
            Panel(c.x0, c.x1, c.z, c.height, {60000, 20000, 10000}, 0, c.endHeight);
        Redraw();
        Redraw();
        EXPECT_EQ(PartPaintDifferences([&] { MovedBy(moved, c.dx, c.dz); }), 0);
        EXPECT_EQ(PartPaintDifferences([&] {
                      UnlinkObject(moved);
                      DisposeObject(moved);
                  }),
                  0);
    }
    // A sheet along the view from behind the eye, cut by the near plane,
    // moved across before the posts.
    Camera(-60, 700, 0, 96);
    ObjectRecord* along = nullptr;
    Do([&] { along = Sheet(-80, 900, -20, 300, {50000, 50000, 0}); });
    Redraw();
    Redraw();
    EXPECT_EQ(PartPaintDifferences([&] { MovedBy(along, 5, 0); }), 0);
    // Seeded: panels of random places and sizes near the eye, moved in turn.
    uint32_t seed = 12345;
    auto next = [&seed](float from, float to) {
        seed = seed * 1664525u + 1013904223u;
        return from + (to - from) * float(seed >> 8) / float(1u << 24);
    };
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        const float eyeX = next(-200, 100), eyeDepth = next(400, 800);
        Camera(eyeX, eyeDepth, next(-30, 30), 96);
        std::vector<ObjectRecord*> panels;
        for (int i = 0; i < 4; ++i) {
            const float z = eyeDepth - next(5, 400), x = eyeX + (eyeDepth - z) * next(-0.6f, 0.4f);
            panels.push_back(Panel(x, x + (eyeDepth - z) * next(0.01f, 0.15f), z, next(30, 400),
                                   {uint16_t(15000 * i), uint16_t(60000 - 12000 * i), 20000}, 0,
                                   next(20, 400)));
        }
        Redraw();
        Redraw();
        for (ObjectRecord* p : panels)
            EXPECT_EQ(PartPaintDifferences([&] { MovedBy(p, next(-8, 8), next(-8, 8)); }), 0);
        for (ObjectRecord* p : panels)
            Do([p] {
                UnlinkObject(p);
                DisposeObject(p);
            });
    }
    // A row of small panels off the ground, in turn before and behind a
    // wide one, all within its outline on the screen: the wide one moved
    // hides those behind it, not those before it.
    Camera(-60, 700, 0, 96);
    for (int i = 0; i < 24; ++i) {
        const float x = -150.0f + 11.0f * float(i), z = i % 2 ? 200.0f : 420.0f;
        ObjectRecord* o = Make(OBJ_REGION, {{x, z}, {x + 6, z}});
        for (VertexRecord* v = o->firstVertex; v; v = v->next) v->position[1] = -60;
        for (float px : {x, x + 6})
            AppendVertex(NewVertex(1, 0, 0, 0, 0, 0, px, -120, z, 0, 0, 0, 0, 0, 0, o), o);
        o->rowCount = 2;
        o->closed = 0;
        for (VertexRecord* v = o->firstVertex; v; v = v->next)
            v->frontColor = v->backColor = RGB16{0, uint16_t(i % 2 ? 20000 : 60000), 0};
        RecomputeObjectBounds(o);
        ComputeRowTextureU(o);
        Do([o] { UpdateObject3D(o); });
    }
    // Behind it, panels whose tops show from a little below to a little
    // above its sloping top edge once it is moved away from the eye.
    const double pixel = 2.0 * std::tan(gWalkFieldOfView * 3.141592653589793 / 360.0) /
                         double(ViewRect().bottom);  // up a pixel a unit away
    for (int i = 0; i < 12; ++i) {
        const float x = -250.0f + 12.0f * float(i);
        const double onWide = -60.0 + (x + 4.0 + 60.0) * 430.0 / 500.0;
        const double wideTop = 200.0 + 60.0 * (onWide + 300.0) / 600.0;
        const float top = float(96.0 + (wideTop - 96.0) * 500.0 / 430.0 +
                                (double(i) - 5.5) * 0.5 * pixel * 500.0);
        ObjectRecord* o = Make(OBJ_REGION, {{x, 200}, {x + 8, 200}});
        for (VertexRecord* v = o->firstVertex; v; v = v->next) v->position[1] = -150;
        for (float px : {x, x + 8})
            AppendVertex(NewVertex(1, 0, 0, 0, 0, 0, px, -top, 200, 0, 0, 0, 0, 0, 0, o), o);
        o->rowCount = 2;
        o->closed = 0;
        for (VertexRecord* v = o->firstVertex; v; v = v->next)
            v->frontColor = v->backColor = RGB16{60000, 0, uint16_t(5000 * i)};
        RecomputeObjectBounds(o);
        ComputeRowTextureU(o);
        Do([o] { UpdateObject3D(o); });
    }
    ObjectRecord* wide = Panel(-300, 300, 300, 200, {30000, 30000, 60000}, 0, 260);
    Redraw();
    Redraw();
    const uint32_t before = gFacesLeftHidden;
    EXPECT_EQ(PartPaintDifferences([wide] { MovedBy(wide, 0, -30); }), 0);
    EXPECT_GT(gFacesLeftHidden, before);
    // The paints left out faces that the moved ones hid.
    EXPECT_GT(gFacesLeftHidden, hidden);
}

// A paint that draws only a part of the view asks for the mouse buttons (a
// step of the virtual clock each time) before the kept runs of faces that
// reach that part, not before every run; a press still stops it.
TEST_F(Batches, APaintInPartAsksForTheButtonsOnlyBeforeTheFacesItDraws) {
    ObjectRecord* red = Panel(-260, -200, 300, 120, {65535, 0, 0});
    Camera(-60, 700, 0, 96);
    Redraw();
    Redraw();
    auto paintTicks = [this] {
        uint32_t ticks = 0;
        Do([&ticks] {
            const uint32_t before = GetTickCount();
            Redraw3DView();
            ticks = GetTickCount() - before;
        });
        return ticks;
    };
    gKeepPicture = 0;
    const uint32_t whole = paintTicks();
    gKeepPicture = 1;
    Redraw();
    const uint32_t parts = gPartPaints;
    Do([red] { MovedBy(red, 30, -20); });
    const uint32_t part = paintTicks();
    EXPECT_EQ(gPartPaints, parts + 1);
    EXPECT_GT(whole, 40u);
    EXPECT_LT(part * 4, whole) << "whole " << whole << " ms, part " << part << " ms";
    // Nothing changed: the part is empty, and a press before the first face
    // stops the paint.
    const POINT away = ScreenOfClient(gFrameWindow, 300, 300);
    S().Call([] { Redraw3DView(); });
    S().Press(away.x, away.y);
    S().Pause(50);
    S().Release(away.x, away.y);
    S().Run();
    EXPECT_TRUE(StatusShows("Rendering Interrupted"));
}

TEST_F(Batches, APaintAfterOtherDrawingIntoTheViewOrAStoppedOneIsWhole) {
    Camera(-60, 700, 0, 96);
    Redraw();
    Redraw();
    uint32_t parts = gPartPaints;
    // A live frame of the display lists draws over the picture.
    Do([] {
        SetupProjection();
        DrawLiveFrame();
    });
    Redraw();
    EXPECT_EQ(gPartPaints, parts);
    // So do the final render's passes.
    Do([] { Set(gCurrentDocument->settings, DS_FINAL_PASSES, 4); });
    RenderFinal();
    Redraw();
    EXPECT_EQ(gPartPaints, parts);
    // A render stopped by a press leaves part of a picture in the buffer.
    Redraw();
    EXPECT_EQ(gPartPaints, parts + 1);
    const POINT away = ScreenOfClient(gFrameWindow, 300, 300);
    S().Call([] { Redraw3DView(); });
    S().Press(away.x, away.y);
    S().Pause(50);
    S().Release(away.x, away.y);
    S().Run();
    EXPECT_TRUE(StatusShows("Rendering Interrupted"));
    parts = gPartPaints;
    gKeepPicture = 0;
    Redraw();
    const std::vector<COLORREF> whole = ViewPicture();
    gKeepPicture = 1;
    Redraw();
    Redraw();
    EXPECT_EQ(gPartPaints, parts + 1);
    EXPECT_EQ(ViewPicture(), whole);
}

}  // namespace
