// The line sink: the ±30000 window, the export and metafile sinks, the 2D
// lines of the plan window and the pen widths of bounds and hit tests.
#include <array>
#include <cmath>
#include <vector>

#include "files/files.h"
#include "planview/draw_util.h"
#include "plan_draw_fixture.h"

namespace {

class LineSinkTest : public PlanDrawTest {};

TEST_F(LineSinkTest, SegmentsReachingThirtyThousandAreDropped) {
    // Scrolled so that x near 30000 is on the screen.
    SetWindowOrgEx(dc, 29900, -kOriginY, nullptr);
    DrawModelLine(dc, 29950.0f, 0, 10.0f, 29999.9f, 0, 10.0f, 0);
    DrawModelLine(dc, 29950.0f, 0, 20.0f, 30000.0f, 0, 20.0f, 0);
    EXPECT_NE(AtDevice(80, kOriginY + 10), background);
    EXPECT_EQ(AtDevice(80, kOriginY + 20), background);
    DrawModelLine(dc, 29950.0f, 0, 30.0f, 29960.0f, 0, 30.0f, 0);
    EXPECT_NE(AtDevice(55, kOriginY + 30), background);
}

TEST_F(LineSinkTest, CoordinatesRoundHalfUpTowardZero) {
    // -2.7 becomes -2: the line at depth -2.7 lies on the row of -2.
    DrawModelLine(dc, -50.0f, 0, -2.7f, 50.0f, 0, -2.7f, 0);
    EXPECT_NE(AtDevice(kOriginX, kOriginY - 2), background);
    EXPECT_EQ(AtDevice(kOriginX, kOriginY - 3), background);
}

TEST_F(LineSinkTest, TheZoomFlagZoomsOnceMore) {
    Set(s, DS_ZOOM, 2.0f);
    DrawModelLine(dc, 10.0f, 0, 10.0f, 20.0f, 0, 10.0f, 1);  // 40..80 at depth 40
    EXPECT_NE(AtDevice(kOriginX + 60, kOriginY + 40), background);
    EXPECT_EQ(AtDevice(kOriginX + 30, kOriginY + 20), background);
}

TEST_F(LineSinkTest, WhileAnExportRunsNothingIsDrawn) {
    for (uint8_t* flag : {&gExportDXF2D, &gExportDXF3D}) {
        *flag = 1;
        DrawModelLine(dc, -50.0f, 0, 0, 50.0f, 0, 0, 0);
        *flag = 0;
        EXPECT_EQ(CountNot(background, -60, -5, 60, 5), 0);
    }
}

TEST_F(LineSinkTest, MetafileRoutinesDoNothingOutsideMetafileMode) {
    gMetafileDC = dc;
    MetafileDrawLine(0, 0, 50, 0);
    MetafileDrawModelLine(0, 0, 10, 50, 0, 10);
    MetafileFillRect(0, 20, 50, 40);
    gMetafileDC = nullptr;
    EXPECT_EQ(CountNot(background, -10, -10, 60, 50), 0);
}

TEST_F(LineSinkTest, PlanDrawLineDrawsOnThePlanWindowsOwnDC) {
    PlanDrawLine(0, 30, 40, 30, 0);
    EXPECT_NE(AtDevice(kOriginX + 20, kOriginY + 30), background);
    Set(s, DS_ZOOM, 0.5f);
    PlanDrawLine(0, 100, 80, 100, 1);  // at depth 50, from 0 to 40
    EXPECT_NE(AtDevice(kOriginX + 20, kOriginY + 50), background);
    EXPECT_EQ(AtDevice(kOriginX + 60, kOriginY + 50), background);
}

// A chain of model points (a curve's samples) drawn through plan::ModelChain,
// which may hand runs of segments to the layer as one polyline, paints what
// the same segments drawn one by one through DrawModelLine paint: with the
// pens and raster operations the plan draws in, inside the window, across
// its edge, over itself, back to its first point and under a clip region of
// two pieces; whether the chain finds the pen itself or is told what it is.
TEST_F(LineSinkTest, AChainPaintsThePixelsOfItsSegmentsDrawnOneByOne) {
    std::vector<std::vector<std::array<float, 3>>> chains;
    std::vector<std::array<float, 3>> zigzag, spiral, edge, loop;
    for (int i = 0; i < 150; ++i) {
        zigzag.push_back({-280.0f + 3.7f * float(i), 0.0f, (i % 2 ? 40.0f : -35.5f) + 0.3f * i});
        const float a = 0.21f * float(i);
        spiral.push_back({std::cos(a) * (20.0f + float(i)), -5.0f, std::sin(a) * (10.0f + i)});
        edge.push_back({250.0f + 1.9f * float(i), 0.0f, -250.0f + 3.1f * float(i)});
    }
    // A closed figure that comes back to its first point, twice.
    for (int i = 0; i < 15; ++i) {
        const float a = 0.9f * float(i % 7);
        loop.push_back({-150.0f + 60.3f * std::cos(a), 0.0f, 120.7f + 40.1f * std::sin(a)});
    }
    chains = {zigzag, spiral, edge, loop};
    struct PenCase {
        int style, width;
    } pens[] = {{PS_SOLID, 1}, {PS_SOLID, 0}, {PS_DASH, 0}, {PS_DOT, 0}, {PS_SOLID, 3}};
    HRGN twoPieces = CreateRectRgn(0, 0, 300, 200);
    HRGN second = CreateRectRgn(200, 150, 640, 480);
    CombineRgn(twoPieces, twoPieces, second, RGN_OR);
    DeleteObject(second);
    for (bool clipped : {false, true}) {
        SelectClipRgn(dc, clipped ? twoPieces : nullptr);
        for (int rop : {R2_COPYPEN, R2_NOTXORPEN}) {
            for (const PenCase& p : pens) {
                SCOPED_TRACE(testing::Message() << "pen " << p.style << "/" << p.width << " rop "
                                                << rop << " clipped " << clipped);
                HPEN pen = CreatePen(p.style, p.width, foreground);
                HGDIOBJ old = SelectObject(dc, pen);
                SetROP2(dc, rop);
                Clear();
                for (const auto& c : chains) {
                    plan::ModelChain chain(dc);
                    for (const auto& point : c) chain.To(point.data());
                }
                const std::vector<COLORREF> chained = Snapshot();
                // Told the pen: solid and one pixel wide or not, and told
                // nothing of it.
                const bool thin = p.style == PS_SOLID && p.width <= 1;
                for (plan::PenLook look : {thin ? plan::PenLook::ThinSolid : plan::PenLook::Other,
                                           plan::PenLook::Unknown}) {
                    Clear();
                    for (const auto& c : chains) {
                        plan::ModelChain chain(dc, look);
                        for (const auto& point : c) chain.To(point.data());
                    }
                    EXPECT_TRUE(Snapshot() == chained) << "told " << int(look);
                }
                // Spans of seven points, each started with a move: every
                // third one starts away from where the one before ended.
                Clear();
                for (const auto& c : chains) {
                    plan::ModelChain chain(dc);
                    for (size_t i = 0; i + 1 < c.size(); i += 6) {
                        std::array<float, 3> start = c[i];
                        if (i % 18 == 12) start[0] += 4.0f;
                        chain.Move(start.data());
                        for (size_t j = i + 1; j <= i + 6 && j < c.size(); ++j)
                            chain.To(c[j].data());
                    }
                }
                const std::vector<COLORREF> spans = Snapshot();
                Clear();
                for (const auto& c : chains) {
                    for (size_t i = 0; i + 1 < c.size(); ++i)
                        DrawModelLine(dc, c[i][0], c[i][1], c[i][2], c[i + 1][0], c[i + 1][1],
                                      c[i + 1][2], 0);
                }
                EXPECT_TRUE(Snapshot() == chained);
                Clear();
                for (const auto& c : chains) {
                    for (size_t i = 0; i + 1 < c.size(); ++i) {
                        std::array<float, 3> a = c[i];
                        if (i % 18 == 12) a[0] += 4.0f;
                        DrawModelLine(dc, a[0], a[1], a[2], c[i + 1][0], c[i + 1][1], c[i + 1][2],
                                      0);
                    }
                }
                EXPECT_TRUE(Snapshot() == spans);
                SetROP2(dc, R2_COPYPEN);
                SelectObject(dc, old);
                DeleteObject(pen);
            }
        }
    }
    SelectClipRgn(dc, nullptr);
    DeleteObject(twoPieces);
}

TEST(PenWidthTest, WidthsFromTheObjectSize) {
    DocumentRecord* doc = NewDocumentRecord();
    gCurrentDocument = doc;
    Set(doc->settings, DS_ZOOM, 1.0f);
    struct Case {
        float size;
        int16_t width;
    } cases[] = {{0.0f, 0}, {-0.05f, 0}, {-0.2f, 1}, {0.3f, 1}, {2.6f, 3}, {-0.1f, 0}};
    ObjectRecord o{};
    for (const Case& c : cases) {
        o.size = c.size;
        EXPECT_EQ(GetObjectPenWidth(&o, 1), c.width) << c.size;
    }
    EXPECT_EQ(GetObjectPenWidth(nullptr, 1), 1);
    Set(doc->settings, DS_ZOOM, 2.0f);
    o.size = 2.6f;
    EXPECT_EQ(GetObjectPenWidth(&o, 1), 5);
    EXPECT_EQ(GetObjectPenWidth(&o, 0), 3);
    FreeDocumentRecord(doc);
    int x = 7, y = 7;
    GetPenOffset(1, &x, &y);
    EXPECT_EQ(x, 7);
    GetPenOffset(5, &x, &y);
    EXPECT_EQ(x, -2);
    EXPECT_EQ(y, -2);
}

}  // namespace
