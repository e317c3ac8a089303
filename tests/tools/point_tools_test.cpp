// Every point-by-point tool end to end: a gesture in the plan of the real
// program and the object it leaves, with its kind, vertices, defaults and
// generated parts.
#include <algorithm>
#include <functional>
#include <string>

#include "builders/builders.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/settings.h"
#include "model/units.h"
#include "resources/command_ids.h"
#include "shell/shell.h"
#include "tests/tools/point_tools_fixture.h"
#include "tools/tools.h"

namespace {

// The colour that a new topography object is expected to carry in color1.
constexpr RGB16 WALL_COLOR{0xF0F0, 0xF0F0, 0xF0F0};

// Tells curved outlines from straight ones: a straight object has exact zeros in both tangents of
// each vertex, so no tolerance is needed.
bool AnyTangent(const ObjectRecord* o) {
    for (const VertexRecord* v = o->firstVertex; v; v = v->next) {
        for (int i = 0; i < 3; ++i) {
            if (v->inTangent[i] != 0.0f || v->outTangent[i] != 0.0f) return true;
        }
    }
    return false;
}

// Counts the direct parts in the chain; parts of parts are not followed.
size_t CountParts(const ObjectRecord* o) {
    size_t n = 0;
    for (const ObjectRecord* p = GetFirstPart(o); p; p = p->next) ++n;
    return n;
}

// Every vertex has the texture on both sides and no side colours.
void ExpectDressed(const ObjectRecord* o, uint32_t texture) {
    for (const VertexRecord* v = o->firstVertex; v; v = v->next) {
        EXPECT_EQ(v->frontTextureId, texture);
        EXPECT_EQ(v->backTextureId, texture);
        EXPECT_EQ(v->frontColor, RGB16_UNSET);
        EXPECT_EQ(v->backColor, RGB16_UNSET);
    }
}

// x and depth have to match the clicked points, because these lie on the snap grid. The elevation
// is computed, so it gets a small tolerance.
void ExpectPlan(const ObjectRecord* o, const std::vector<std::array<float, 2>>& xz, float y) {
    auto v = Vertices(o);
    // Stops before the loop, which indexes both lists by the vertex count. The failure leaves this
    // helper alone, and the calling check goes on.
    ASSERT_EQ(v.size(), xz.size());
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_FLOAT_EQ(v[i][0], xz[i][0]) << "vertex " << i;
        EXPECT_NEAR(v[i][1], y, 1e-3f) << "vertex " << i;
        EXPECT_FLOAT_EQ(v[i][2], xz[i][1]) << "vertex " << i;
    }
}

// One row of the parameterised test: which button to press, what the gesture should leave behind,
// and the tool that is current afterwards.
struct ToolCase {
    std::string name;
    uint16_t tool;
    uint16_t mode;  // stair and railing mode
    uint16_t toolAfter;
    std::function<void(const ObjectRecord*, const DesignSettings*)> check;
};

// Two legs of 200 points at a right angle, 400 points in all. The coordinates are multiples of the
// 4-point snap cell and so come back unchanged.
const std::vector<std::array<float, 2>> kPath = {{0, 0}, {200, 0}, {200, 200}};

// GoogleTest finds this overload by the argument's type and prints the row's name instead of its
// raw bytes.
void PrintTo(const ToolCase& c, std::ostream* os) {
    *os << c.name;
}

class EveryPointTool : public PointTools, public ::testing::WithParamInterface<ToolCase> {};

// Runs the same path for each row, so that differences between the objects come from the tool and
// its mode. The right click that ends the path repeats the last point, yet no fourth vertex may
// appear.
TEST_P(EveryPointTool, MakesItsObjectFromThePoints) {
    const ToolCase& c = GetParam();
    // Both modes are set for every row. The rows apart from the curved railing use 1, so a mode
    // left by an earlier test cannot leak in.
    gStairMode = gRailingMode = c.mode;
    SelectTool(c.tool);
    DrawPoints(kPath);
    // Exactly one object is required before it is read, since LastObject gives null on an empty
    // floor.
    ASSERT_EQ(Objects().size(), 1u);
    const ObjectRecord* o = LastObject();
    EXPECT_EQ(o->layer, Floor());
    c.check(o, Settings());
    // The fence tool stays current after drawing, while the other tools in the table give way to
    // the Pointer.
    EXPECT_EQ(gCurrentTool, c.toolAfter);
    // The area and building tools keep no undo record.
    EXPECT_EQ(Doc()->undoCode, UNDO_NONE);
}

// A row checks the object's own fields, then its vertices and, where the tool builds them, its
// parts. The minimum part counts leave room for changes in how finely an object is built.
const ToolCase kCases[] = {
    {"Topography", TOOL_TOPOGRAPHY, 1, TOOL_POINTER,
     [](const ObjectRecord* o, const DesignSettings*) {
         EXPECT_EQ(o->kind, OBJ_TOPOGRAPHY);
         EXPECT_EQ(o->closed, 1);
         EXPECT_EQ(o->vertexCount, 3u);
         EXPECT_FLOAT_EQ(o->size, 24.0f);
         EXPECT_EQ(o->color1, WALL_COLOR);
         // Topography is a curved outline: its vertices stay at the clicked points and the
         // tangents bend the sides between them.
         EXPECT_TRUE(AnyTangent(o));
         ExpectPlan(o, kPath, 0.0f);
     }},
    {"GroundCover", TOOL_FLOORING, 1, TOOL_POINTER,
     [](const ObjectRecord* o, const DesignSettings*) {
         EXPECT_EQ(o->kind, OBJ_GROUND_COVER);  // on the first floor
         EXPECT_EQ(o->closed, 1);
         EXPECT_EQ(o->color1, RGB16_BLACK);
         EXPECT_EQ(o->color3, RGB16_BLACK);
         EXPECT_EQ(o->textureId, 0u);
         EXPECT_EQ(o->texture2Id, 0u);
         EXPECT_EQ(o->texture2Color, RGB16_UNSET);
         EXPECT_FALSE(AnyTangent(o));
         ExpectDressed(o, gFlooringTexture);
         // Elevations grow downwards, so -1 lies above 0.
         ExpectPlan(o, kPath, -1.0f);  // one point above the ground
     }},
    {"Pathway", TOOL_PATHWAY, 1, TOOL_POINTER,
     [](const ObjectRecord* o, const DesignSettings*) {
         EXPECT_EQ(o->kind, OBJ_PATHWAY);
         EXPECT_EQ(o->closed, 0);
         EXPECT_FLOAT_EQ(o->size, 36.0f);
         EXPECT_EQ(o->variant, 0);
         EXPECT_EQ(o->color1, RGB16_BLACK);
         EXPECT_EQ(o->textureId, 0u);
         EXPECT_TRUE(AnyTangent(o));
         ExpectDressed(o, gPathwayTexture);
         EXPECT_GE(CountParts(o), 1u);  // its surface
         ExpectPlan(o, kPath, 0.0f);
     }},
    {"Edging", TOOL_EDGING, 1, TOOL_POINTER,
     [](const ObjectRecord* o, const DesignSettings* s) {
         EXPECT_EQ(o->kind, OBJ_EDGING);
         // Edging takes both colours from the design's current fill colour, so they are compared
         // with the setting and not with a constant.
         EXPECT_EQ(o->color1, Get(s, DS_FILL_COLOR));
         EXPECT_EQ(o->color3, Get(s, DS_FILL_COLOR));
         EXPECT_TRUE(AnyTangent(o));
         ExpectDressed(o, gEdgingTexture);
         EXPECT_GE(CountParts(o), 10u);  // stones every 20 points along 400
     }},
    {"Fence", TOOL_FENCE, 1, TOOL_FENCE,
     [](const ObjectRecord* o, const DesignSettings*) {
         EXPECT_EQ(o->kind, OBJ_FENCE);
         EXPECT_EQ(o->closed, 0);
         EXPECT_EQ(o->textureId, 703u);
         EXPECT_EQ(o->color1, RGB16_UNSET);  // the fence colour of a new design
         EXPECT_FALSE(AnyTangent(o));
         // The texture on the fence's vertices comes from the current fence choice and is checked
         // apart from the object's own textureId.
         ExpectDressed(o, gFenceTexture);
         EXPECT_GE(CountParts(o), 2u);
         ExpectPlan(o, kPath, 0.0f);
     }},
    {"StraightStair", TOOL_STAIR, 1, TOOL_POINTER,
     [](const ObjectRecord* o, const DesignSettings*) {
         EXPECT_EQ(o->kind, OBJ_STAIRS);
         EXPECT_EQ(o->style, 800u);
         EXPECT_EQ(o->color1, RGB16_UNSET);
         EXPECT_EQ(o->color3, RGB16_UNSET);
         EXPECT_EQ(o->texture2Id, 1506u);
         EXPECT_EQ(o->texture3Id, 0u);
         EXPECT_FLOAT_EQ(o->params[0], 48.0f);
         EXPECT_FLOAT_EQ(o->params[1], 7.0f);
         EXPECT_FLOAT_EQ(o->params[2], 10.0f);
         EXPECT_FLOAT_EQ(o->params[3], 36.0f);
         EXPECT_EQ(o->paramFlags[0], 1u);
         EXPECT_EQ(o->paramFlags[1], 1u);
         ExpectDressed(o, 0);
         EXPECT_GE(CountParts(o), 2u);
         ExpectPlan(o, kPath, 0.0f);
     }},
    {"StraightRailing", TOOL_RAILING, 1, TOOL_POINTER,
     [](const ObjectRecord* o, const DesignSettings*) {
         EXPECT_EQ(o->kind, OBJ_RAILING);
         EXPECT_EQ(o->style, 802u);
         EXPECT_FLOAT_EQ(o->params[0], 36.0f);
         EXPECT_FLOAT_EQ(o->params[1], 6.0f);
         EXPECT_EQ(o->paramFlags[0], 1u);
         EXPECT_EQ(o->paramFlags[1], 1u);
         EXPECT_EQ(o->texture2Id, 1506u);
         EXPECT_FALSE(AnyTangent(o));
         ExpectDressed(o, 0);
         EXPECT_GE(CountParts(o), 10u);
     }},
    {"CurvedRailing", TOOL_RAILING, 2, TOOL_POINTER,
     [](const ObjectRecord* o, const DesignSettings*) {
         EXPECT_EQ(o->kind, OBJ_RAILING);
         // The mode decides the railing's style: 1 gives 802 without tangents, 2 gives 803 with
         // them.
         EXPECT_EQ(o->style, 803u);
         EXPECT_TRUE(AnyTangent(o));
         EXPECT_GE(CountParts(o), 10u);
         ExpectPlan(o, kPath, 0.0f);
     }},
    {"Deck", TOOL_DECK, 1, TOOL_POINTER,
     [](const ObjectRecord* o, const DesignSettings* s) {
         EXPECT_EQ(o->kind, OBJ_DECK);
         EXPECT_EQ(o->closed, 1);
         EXPECT_EQ(o->textureId, 1301u);
         EXPECT_EQ(o->texture2Id, 1525u);
         EXPECT_EQ(o->texture3Id, 1510u);
         EXPECT_EQ(o->color1, RGB16_UNSET);
         EXPECT_FLOAT_EQ(o->params[0], 24.0f);
         EXPECT_FLOAT_EQ(o->params[1], 6.0f);
         // The vertices carry the same texture as the deck's texture2Id.
         ExpectDressed(o, 1525);
         for (const VertexRecord* v = o->firstVertex; v; v = v->next) {
             // Each side of a new deck starts with a handrail and skirt trim, the closing side
             // included, because the flags sit on the vertex.
             EXPECT_EQ(v->sideFlags, SIDE_HANDRAIL | SIDE_SKIRT_TRIM);
             EXPECT_FLOAT_EQ(v->railHeight, 36.0f);
         }
         // The deck lies its elevation above the ground: 24 inches.
         ExpectPlan(o, kPath, -UnitsToPoints(24.0f, s, 0));
         EXPECT_GE(CountParts(o), 3u);
     }},
};

// The row's name becomes part of the test's name, so it must be unique and hold letters and digits
// without spaces.
INSTANTIATE_TEST_SUITE_P(Tools, EveryPointTool, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

// The width of new pathways is kept in inches: 36 inches in a design in
// metres too, and after the pathway dialog the width typed there.
TEST_F(PointTools, APathwaysWidthIsInchesInADesignOfAnyUnit) {
    Set(Settings(), DS_UNIT_CODE, UNIT_METERS);
    SelectTool(TOOL_PATHWAY);
    DrawPoints(kPath);
    ASSERT_EQ(Objects().size(), 1u);
    // 36 inches are 0.9144 metres. The comparison is exact, so the tool has to go through the same
    // conversion.
    EXPECT_EQ(LastObject()->size, InchesToMeters(36.0f));
}

// The counterpart of the GroundCover row: the same tool makes another kind of object once the
// working floor is not the first.
TEST_F(PointTools, FlooringAboveTheFirstFloorIsFlooring) {
    S().Call([] { SendFrameCommand(CMD_WORK_SECOND_FLOOR); });
    S().Run();
    // Checked before drawing, because on the first floor the tool would make a ground cover and
    // the failure below would mislead.
    ASSERT_TRUE(LayerNameIs(Floor(), "Second Floor"));
    SelectTool(TOOL_FLOORING);
    DrawPoints(kPath);
    ASSERT_EQ(Objects().size(), 1u);
    EXPECT_EQ(LastObject()->kind, OBJ_FLOORING);
}

}  // namespace

namespace {

// The fill region takes the oval tool's drag: a circle as wide as the drag,
// an ellipse in the dragged box with SHIFT.
TEST_F(PointTools, AFillRegionIsTheDraggedOval) {
    struct Case {
        bool shift;
        float depth;  // the outline's extent in depth
    };
    // Each pass starts 300 points further right: the circle spans -400 to -200 and the ellipse
    // -100 to 100, so the second drag does not begin on the first shape.
    float x0 = -400;
    for (Case c : {Case{false, 200}, Case{true, 120}}) {
        SCOPED_TRACE(c.shift);
        SelectTool(TOOL_FILL_REGION);
        if (c.shift) S().KeyDown(VK_SHIFT);
        // The drag is 200 wide and 120 deep in both cases. Without SHIFT the width sets the depth
        // too, giving 200; with SHIFT the depth stays 120.
        DragSteps(At(x0, 0), At(x0 + 200, 120));
        if (c.shift) S().KeyUp(VK_SHIFT);
        S().Run();
        ObjectRecord* o = LastObject();
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->kind, OBJ_FILL);
        EXPECT_EQ(o->closed, 1);
        EXPECT_EQ(o->variant, 0);
        EXPECT_EQ(o->color1, RGB16_BLACK);
        EXPECT_EQ(o->color3, RGB16_BLACK);
        EXPECT_EQ(o->textureId, 0u);
        ExpectDressed(o, gFillTexture);
        auto v = Vertices(o);
        ASSERT_EQ(v.size(), 8u);
        // The bounds start far outside the plan, so the first vertex replaces them.
        float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
        for (auto& p : v) {
            for (int i = 0; i < 3; ++i) {
                lo[i] = std::min(lo[i], p[i]);
                hi[i] = std::max(hi[i], p[i]);
            }
        }
        // The outline is compared by its extent, which holds whichever of the 8 vertices comes
        // first.
        EXPECT_NEAR(lo[0], x0, 1e-2f);
        EXPECT_NEAR(hi[0], x0 + 200, 1e-2f);
        EXPECT_NEAR(lo[2], 0.0f, 1e-2f);
        EXPECT_NEAR(hi[2], c.depth, 1e-2f);
        EXPECT_NEAR(lo[1], 3.0f, 1e-3f);  // three points below the ground it fills
        EXPECT_NEAR(hi[1], 3.0f, 1e-3f);
        EXPECT_EQ(Doc()->undoCode, UNDO_NONE);
        x0 += 300;
    }
}

}  // namespace
