// The design document and its layers.
#include <cstring>
#include <string>

#include "model_fixture.h"
#include "resources/command_ids.h"

namespace {

using DocumentTest = ModelTest;

// Exercises the chain of layers that a design document holds, and the document's own pointers into
// it. Floors and view layers share one doubly linked chain, so adding, finding, activating and
// deleting all have to keep the links, the first layer, the working layer and the current view
// layer in step. The tests also cover an empty chain, null arguments and having no current
// document at all.
TEST_F(DocumentTest, NewDesignHasThreeFloorsInOrder) {
    const char* names[] = {"First Floor", "Second Floor", "Third Floor"};
    const float bases[] = {0.0f, 96.0f, 192.0f};
    int i = 0;
    for (LayerRecord* l = doc->firstLayer; l; l = l->next, ++i) {
        ASSERT_LT(i, 3);
        EXPECT_STREQ(l->name, names[i]);
        EXPECT_EQ(l->visible, 1);
        EXPECT_EQ(l->working, i == 0 ? 1 : 0);
        EXPECT_EQ(l->floorHeight, 96.0f);
        EXPECT_EQ(GetFloorElevation(l), bases[i]);
    }
    EXPECT_EQ(i, 3);
    EXPECT_EQ(doc->workingLayer, first);
    EXPECT_EQ(doc->currentViewLayer, nullptr);
    EXPECT_EQ(doc->undoCode, UNDO_NONE);
    EXPECT_EQ(doc->rulerStartX, -144.0f);
    EXPECT_EQ(doc->rulerEndX, 144.0f);
}

TEST_F(DocumentTest, FloorElevationFollowsEarlierHeights) {
    // An elevation is the sum of the heights of the floors before it, worked out when asked: the
    // third floor lies at 120 + 96 = 216.
    first->floorHeight = 120.0f;
    EXPECT_EQ(GetFloorElevation(second), 120.0f);
    EXPECT_EQ(GetFloorElevation(third), 216.0f);
    EXPECT_EQ(GetFloorElevation(nullptr), 0.0f);
}

TEST_F(DocumentTest, NamesAreComparedExactlyAndBounded) {
    EXPECT_EQ(FindLayerByName("Second Floor"), second);
    EXPECT_EQ(FindLayerByName("second floor"), nullptr);
    EXPECT_EQ(FindLayerByName("Second"), nullptr);
    EXPECT_EQ(FindLayerByName(nullptr), nullptr);
    // A name read without its terminator fills all 256 bytes: compared within them.
    std::memset(third->name, 'Q', LAYER_NAME_SIZE);
    EXPECT_EQ(FindLayerByName("Third Floor"), nullptr);
    // The first 256 characters agree, but the name sought goes on after them, so it is no match.
    EXPECT_EQ(FindLayerByName(std::string(300, 'Q').c_str()), nullptr);
    LayerRecord* made = NewLayer(std::string(400, 'N').c_str(), 1, 0, nullptr);
    // Long names are cut to 255 characters to leave room for the terminator.
    EXPECT_EQ(std::strlen(made->name), LAYER_NAME_SIZE - 1);
    // This layer was never appended, so no document owns it and the test frees it.
    std::free(made);
}

TEST_F(DocumentTest, PlanViewLayerIsMadeOnceForTheWorkingFloor) {
    doc->workingLayer = second;
    LayerRecord* view = GetViewLayerForCommand(CMD_PLAN_OF_WORKING_FLOOR);
    ASSERT_NE(view, nullptr);
    // The name is built from the working floor's, in capitals with underscores for spaces. That
    // makes it the key by which the second call finds the layer again.
    EXPECT_STREQ(view->name, "X_TOP_SECOND_FLOOR");
    EXPECT_EQ(view->previous, third);
    EXPECT_EQ(GetViewLayerForCommand(CMD_PLAN_OF_WORKING_FLOOR), view);
    EXPECT_EQ(view->next, nullptr);
}

TEST_F(DocumentTest, ActivatingAViewLayerSwitchesTheOthersOff) {
    LayerRecord* front = NewLayer(LAYER_FRONT, 1, 1, nullptr);
    AppendLayer(front);
    ObjectRecord* mark = Make(OBJ_LINE, {{0, 0}, {10, 0}}, front);
    LayerRecord* top1 = GetViewLayerForCommand(CMD_PLAN_OF_WORKING_FLOOR);
    // The command goes by the working layer, so moving the pointer gives a plan layer for the
    // second floor.
    doc->workingLayer = second;
    LayerRecord* top2 = GetViewLayerForCommand(CMD_PLAN_OF_WORKING_FLOOR);
    // Has to come before the activation, which takes the visibility of the other plan layer from
    // its floor.
    second->visible = 0;
    ActivateViewLayer(top1);
    EXPECT_EQ(front->visible, 0);
    EXPECT_EQ(front->working, 0);
    EXPECT_FALSE(IsObjectSelected(mark));
    EXPECT_EQ(top1->visible, 1);
    EXPECT_EQ(top1->working, 1);
    EXPECT_EQ(top2->visible, 0);  // follows its floor
    EXPECT_EQ(top2->working, 0);
    // Only the document's pointer was moved above; the flag on the first floor still holds its
    // original 1.
    EXPECT_EQ(first->working, 1);  // floors are not touched
}

TEST_F(DocumentTest, DeleteLayerMovesTheDocumentReferences) {
    LayerRecord* view = GetViewLayerForCommand(CMD_PLAN_OF_WORKING_FLOOR);
    doc->currentViewLayer = view;
    Make(OBJ_LINE, {{0, 0}, {1, 1}}, first);
    // The deleted layer was both first and working, so both pointers must move to the next layer
    // or they would dangle.
    DeleteLayer(first);
    EXPECT_EQ(doc->firstLayer, second);
    EXPECT_EQ(doc->workingLayer, second);
    EXPECT_EQ(second->previous, nullptr);
    DeleteLayer(view);
    EXPECT_EQ(doc->currentViewLayer, nullptr);
    // The plan layer had been appended after the third floor, so the third floor is the tail
    // again.
    EXPECT_EQ(third->next, nullptr);
}

// The tails of the object and layer chains follow unlinking, disposal and
// deletion, so that an append lands after the real last one.
TEST_F(DocumentTest, AppendsLandAfterTheRealTailOfObjectsAndLayers) {
    ObjectRecord* a = Make(OBJ_LINE, {{0, 0}, {1, 1}}, first);
    ObjectRecord* b = Make(OBJ_LINE, {{0, 0}, {2, 2}}, first);
    ObjectRecord* c = Make(OBJ_LINE, {{0, 0}, {3, 3}}, first);
    // Disposing of the last object must move the tail back to b; otherwise the next append would
    // link to freed memory.
    DisposeObject(c);
    ObjectRecord* d = Make(OBJ_LINE, {{0, 0}, {4, 4}}, first);
    EXPECT_EQ(b->next, d);
    EXPECT_EQ(d->previous, b);
    UnlinkObject(d);
    UnlinkObject(b);
    // With b and d both unlinked, a is alone on the layer, so d must now follow a.
    AddObjectToLayer(d, first);
    EXPECT_EQ(a->next, d);
    EXPECT_EQ(d->previous, a);
    // Unlinking took b off the layer without destroying it, so it needs its own disposal.
    DisposeObject(b);
    DeleteLayerObjects(first);
    EXPECT_EQ(first->firstObject, nullptr);
    ObjectRecord* e = Make(OBJ_LINE, {{0, 0}, {5, 5}}, first);
    EXPECT_EQ(first->firstObject, e);
    EXPECT_EQ(e->previous, nullptr);

    DeleteLayer(third);
    LayerRecord* l = NewLayer("Another", 1, 0, nullptr);
    AppendLayer(l);
    EXPECT_EQ(second->next, l);
    EXPECT_EQ(l->previous, second);
}

TEST_F(DocumentTest, AppendLayerToAnEmptyChainMakesItFirstAndWorking) {
    DeleteLayer(first);
    DeleteLayer(second);
    DeleteLayer(third);
    EXPECT_EQ(doc->firstLayer, nullptr);
    EXPECT_EQ(doc->workingLayer, nullptr);
    LayerRecord* l = NewLayer("First Floor", 1, 1, nullptr);
    AppendLayer(l);
    EXPECT_EQ(doc->firstLayer, l);
    // Appending to an empty chain sets the working layer too, with no separate call.
    EXPECT_EQ(doc->workingLayer, l);
    AppendLayer(nullptr);
}

TEST_F(DocumentTest, OperationsWithoutADocumentDoNothing) {
    gCurrentDocument = nullptr;
    EXPECT_EQ(FindLayerByName("First Floor"), nullptr);
    EXPECT_EQ(GetViewLayerForCommand(CMD_PLAN_OF_WORKING_FLOOR), nullptr);
    ActivateViewLayer(nullptr);
    LayerRecord* l = NewLayer("X", 1, 1, nullptr);
    AppendLayer(l);
    // The append did nothing, so the layer is still the test's to free.
    EXPECT_EQ(l->previous, nullptr);
    std::free(l);
    gCurrentDocument = doc;
}

TEST(SetRectFromPoints, NormalisesAsSignedIntegers) {
    RECT r;
    // Compared as unsigned numbers, -5 would be greater than 10 and the sides would end up
    // swapped.
    SetRectFromPoints(10, -20, -5, 7, &r);
    EXPECT_EQ(r.left, -5);
    EXPECT_EQ(r.top, -20);
    EXPECT_EQ(r.right, 10);
    EXPECT_EQ(r.bottom, 7);
}

}  // namespace
