// The doors and windows of a wall fitted again by the tools after the model
// moves the wall and after the builders rebuild the whole design.
#include <cstdlib>

#include "plan_model_fixture.h"
#include "tests/builders/builder_fixture.h"
#include "tools/tools.h"

namespace {

using OperationsTest = PlanModelTest;

TEST_F(OperationsTest, MoveReachesSelectedObjectsButNotTheirOpenings) {
    ObjectRecord* wall = MakeWall({{0, 0}, {100, 0}, {100, 100}}, first, 0);
    ObjectRecord* window = MakeOpening(OBJ_WINDOW, wall, 0);
    ObjectRecord* idle = Make(OBJ_LINE, {{0, 0}, {5, 5}}, first);
    SetVerticesSelected(idle, 0);
    const float windowX = window->firstVertex->position[0];
    TransformParams t = Move(5, 7, 9);
    DoObjectCommandOnLayers(first, true, OP_MOVE, ToOpParam(&t));
    EXPECT_EQ(wall->firstVertex->position[0], 5.0f);
    EXPECT_EQ(wall->firstVertex->position[1], 0.0f);  // the plan moves x and depth only
    EXPECT_EQ(wall->firstVertex->position[2], 9.0f);
    // The move skips the window; the re-check of the wall's openings places it
    // again on the moved segment.
    EXPECT_EQ(window->firstVertex->position[0], windowX + 5.0f);
    EXPECT_EQ(window->firstVertex->position[2], 9.0f);
    EXPECT_EQ(idle->firstVertex->position[0], 0.0f);
}

class WalksTest : public BuilderTest {
protected:
    ObjectRecord* Wall(LayerRecord* layer, float z = 0) {
        ObjectRecord* w = Make(OBJ_WALL, {{0, 0, z}, {100, 0, z}}, layer);
        w->size = 4.0f;
        w->params[0] = 96.0f;
        return w;
    }
};

TEST_F(WalksTest, WholeDesignRebuildFitsTheOpeningsAgain) {
    ObjectRecord* wall = Wall(first);
    auto opening = [&](int16_t kind, float centre, float width) {
        ObjectRecord* o =
            Make(kind, {{centre - width / 2, 0, 0}, {centre + width / 2, 0, 0}}, nullptr);
        auto* info = static_cast<OpeningInfo*>(std::calloc(1, sizeof(OpeningInfo)));
        info->kind = uint16_t(kind);
        info->style = kind == OBJ_DOOR ? 500 : 600;
        info->hostA = wall->firstVertex;
        info->hostB = wall->firstVertex->next;
        info->centerFromA = centre;
        info->width = width;
        info->height = 100;
        o->kindData = info;
        o->parent = wall;
        o->next = wall->firstChild;
        if (wall->firstChild) wall->firstChild->previous = o;
        wall->firstChild = o;
        return o;
    };
    // On a segment of 100 the usable span is 94: ends at least 8 from both.
    ObjectRecord* door = opening(OBJ_DOOR, 40, 30);
    opening(OBJ_WINDOW, 85, 20);  // 85 + 10 + 2 > 94: removed
    RebuildAllComponents(first);
    ASSERT_EQ(wall->firstChild, door);
    EXPECT_EQ(door->next, nullptr);
    auto* info = static_cast<OpeningInfo*>(door->kindData);
    EXPECT_NE(info->firstPart, nullptr);
    EXPECT_FLOAT_EQ(info->centerToB, 60.0f);
    EXPECT_FLOAT_EQ(door->firstVertex->position[0], 25.0f);
    EXPECT_EQ(PartsOf(wall).size(), 1u);
}

}  // namespace
