// Objects and vertices: making, linking, unlinking, freeing and kind data.
#include <cstdlib>
#include <functional>

#include "model_fixture.h"

namespace {

using ObjectsTest = ModelTest;

TEST_F(ObjectsTest, NewObjectAndVertexDefaults) {
    const float bounds[4] = {1, 2, 3, 4};
    ObjectRecord* o = NewObject(OBJ_RECTANGLE, 1, 1, RGB16{1, 2, 3}, RGB16{4, 5, 6}, 2.5f, 6, 2,
                                bounds, nullptr, nullptr, nullptr, first, nullptr);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->caps, 1);
    EXPECT_EQ(o->texturePlane, 2);
    EXPECT_EQ(o->changed, 1);
    EXPECT_EQ(o->age, 18.0f);
    EXPECT_EQ(o->planBounds[3], 4.0f);
    // The object knows its floor although the floor's chain does not hold it yet. Linking is a
    // separate step for the caller.
    EXPECT_EQ(o->layer, first);
    EXPECT_EQ(first->firstObject, nullptr);  // never linked by its maker
    VertexRecord* v = NewVertex(1, 1, 0, 0, 0, 0, 5, 6, 7, 0, 0, 0, 0, 0, 0, o);
    EXPECT_EQ(v->selectable, 1);
    EXPECT_EQ(v->frontColor, RGB16_UNSET);
    EXPECT_EQ(v->backColor, RGB16_UNSET);
    EXPECT_EQ(v->rowLength, 1.0f);
    EXPECT_EQ(v->rowDistance, 1.0f);
    EXPECT_EQ(v->position[2], 7.0f);
    // Naming the owner in NewVertex does not put the vertex into the chain. It is appended here so
    // that disposing of the object frees it too.
    AppendVertex(v, o);
    DisposeObject(o);
}

TEST_F(ObjectsTest, NewObjectRefusesADocumentWithoutSettings) {
    // Kept so that the settings can be put back below; the fixture's document would otherwise lose
    // them.
    DesignSettings* saved = doc->settings;
    doc->settings = nullptr;
    const float zero[4] = {};
    EXPECT_EQ(NewObject(OBJ_LINE, 0, 1, RGB16_UNSET, RGB16_BLACK, 1, 6, 0, zero, nullptr, nullptr,
                        nullptr, nullptr, nullptr),
              nullptr);
    doc->settings = saved;
}

TEST_F(ObjectsTest, InsertVertexAfterNoneOnAnEmptyObject) {
    ObjectRecord* o = Make(OBJ_CURVE, {}, first);
    VertexRecord* v = NewVertex(1, 0, 0, 0, 0, 0, 1, 2, 3, 0, 0, 0, 0, 0, 0, nullptr);
    // A null predecessor means the head of the chain, whether or not it is empty. The vertex was
    // made without an owner, and inserting it sets one.
    InsertVertexAfter(v, o, nullptr);
    EXPECT_EQ(o->firstVertex, v);
    EXPECT_EQ(o->vertexCount, 1u);
    EXPECT_EQ(v->owner, o);
    VertexRecord* w = NewVertex(1, 0, 0, 0, 0, 0, 4, 5, 6, 0, 0, 0, 0, 0, 0, nullptr);
    InsertVertexAfter(w, o, nullptr);  // at the head
    EXPECT_EQ(o->firstVertex, w);
    EXPECT_EQ(w->next, v);
    EXPECT_EQ(v->previous, w);
}

TEST_F(ObjectsTest, CopyVerticesWithOffsetMovesXAndElevation) {
    ObjectRecord* src = Make(OBJ_CURVE, {{1, 2}, {3, 4}}, first);
    // These fields get values that differ from the defaults, so that one left out of the copy
    // shows.
    src->firstVertex->sideFlags = 5;
    src->firstVertex->frontColor = RGB16{7, 8, 9};
    src->firstVertex->locked = 1;
    ObjectRecord* dst = Make(OBJ_CURVE, {}, first);
    // The second number goes to the elevation and not to the depth: the point at x 1, depth 2
    // becomes x 11, elevation 5, depth 2.
    const float offset[2] = {10, 5};
    CopyVerticesWithOffset(src, dst, offset, 0);
    ASSERT_EQ(dst->vertexCount, 2u);
    VertexRecord* v = dst->firstVertex;
    EXPECT_EQ(v->position[0], 11.0f);
    EXPECT_EQ(v->position[1], 5.0f);
    EXPECT_EQ(v->position[2], 2.0f);
    // The selection comes from the last argument, here 0, while the lock is copied from the
    // source.
    EXPECT_EQ(v->selected, 0);
    EXPECT_EQ(v->locked, 1);
    EXPECT_EQ(v->sideFlags, 5u);
    EXPECT_EQ(v->frontColor, (RGB16{7, 8, 9}));
    EXPECT_EQ(v->owner, dst);
}

TEST_F(ObjectsTest, UnlinkFirstChildMovesTheParentsHead) {
    ObjectRecord* wall = MakeWall({{0, 0}, {100, 0}}, first, 0);
    ObjectRecord* d1 = MakeOpening(OBJ_DOOR, wall, 0);
    ObjectRecord* d2 = MakeOpening(OBJ_WINDOW, wall, 0);
    UnlinkObject(d1);
    EXPECT_EQ(wall->firstChild, d2);
    EXPECT_EQ(d2->previous, nullptr);
    // An unlinked child still names its parent, so the link up cannot be used to tell whether it
    // is in the chain. An unlinked object of a layer loses its layer, as the end of this test
    // shows.
    EXPECT_EQ(d1->parent, wall);
    EXPECT_EQ(d1->next, nullptr);
    // Once unlinked, the door is no longer reached from the wall, so it is freed here and not with
    // the wall.
    DisposeObject(d1);
    // Unlinking the head of a layer's chain moves the layer's head.
    ObjectRecord* second_object = Make(OBJ_LINE, {{0, 0}, {1, 1}}, first);
    UnlinkObject(wall);
    EXPECT_EQ(first->firstObject, second_object);
    EXPECT_EQ(wall->layer, nullptr);
    DisposeObject(wall);
}

// The vertex chain's tail follows every edit, so that an append lands after
// the real last vertex.
TEST_F(ObjectsTest, TheVertexTailFollowsEveryEditOfTheChain) {
    // Finds the end by the next links alone, so that it can be compared with the tail the object
    // stores.
    auto walkLast = [](const ObjectRecord* o) {
        VertexRecord* v = o->firstVertex;
        while (v && v->next) v = v->next;
        return v;
    };
    // Each edit changes the end of the chain, its start, or both, and gets a fresh object of five
    // vertices.
    const struct {
        const char* what;
        std::function<void(ObjectRecord*)> edit;
    } edits[] = {
        {"unlink the last",
         [](ObjectRecord* o) {
             VertexRecord* v = GetLastVertex(o);
             // Unlinking comes before freeing, because it needs the vertex's own links to join its
             // neighbours and to move the head, the tail and the count.
             UnlinkVertex(v, o);
             FreeVertex(v);
         }},
        {"unlink the first",
         [](ObjectRecord* o) {
             VertexRecord* v = o->firstVertex;
             UnlinkVertex(v, o);
             FreeVertex(v);
         }},
        {"free after the second",
         [](ObjectRecord* o) { FreeVerticesAfter(o->firstVertex->next, o); }},
        {"insert after the last",
         [](ObjectRecord* o) {
             InsertVertexAfter(NewVertex(1, 0, 0, 0, 0, 0, 9, 0, 9, 0, 0, 0, 0, 0, 0, o), o,
                               GetLastVertex(o));
         }},
        {"reverse", [](ObjectRecord* o) { ReverseVertexRows(o); }},
        {"free all", [](ObjectRecord* o) { FreeVertices(o); }},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        ObjectRecord* o = Make(OBJ_CURVE, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, first);
        e.edit(o);
        // A null tail passes as not known. One that is set must name the real last vertex.
        EXPECT_EQ(o->lastVertex ? o->lastVertex : walkLast(o), walkLast(o));
        EXPECT_EQ(CountVertexChain(o), o->vertexCount);
        // Null after all vertices were freed. The new vertex must then have no predecessor and
        // become the first one as well.
        VertexRecord* before = walkLast(o);
        VertexRecord* added = NewVertex(1, 0, 0, 0, 0, 0, 7, 0, 7, 0, 0, 0, 0, 0, 0, o);
        // A stale tail would show here: the new vertex would hang behind a vertex that is freed or
        // no longer last, and a walk from the head would miss it.
        AppendVertex(added, o);
        EXPECT_EQ(walkLast(o), added);
        EXPECT_EQ(added->previous, before);
        EXPECT_EQ(o->firstVertex, before ? o->firstVertex : added);
        EXPECT_EQ(CountVertexChain(o), o->vertexCount);
        DisposeObject(o);
    }
    // A chain cut off and handed on is a chain of its own.
    ObjectRecord* o = Make(OBJ_CURVE, {{0, 0}, {1, 0}, {2, 0}}, first);
    // The vertices cut off belong to the caller from here on. The object keeps its first vertex
    // with a count of 1, and disposing of it does not free the rest.
    VertexRecord* rest = DetachVerticesAfter(o->firstVertex, o);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->previous, nullptr);
    EXPECT_EQ(GetLastVertex(o), o->firstVertex);
    EXPECT_EQ(o->vertexCount, 1u);
    for (VertexRecord* v = rest; v;) {
        // Read before the vertex is freed, since its links are gone afterwards.
        VertexRecord* next = v->next;
        FreeVertex(v);
        v = next;
    }
    DisposeObject(o);
}

TEST_F(ObjectsTest, DisposeFreesEverythingAnObjectHolds) {
    // Run under LeakSanitizer: the wall's solid, its openings and their parts,
    // and a plant's description all go with their objects.
    ObjectRecord* wall = MakeWall({{0, 0}, {100, 0}, {100, 100}}, first, 1);
    MakeOpening(OBJ_DOOR, wall, 0);
    MakeOpening(OBJ_WINDOW, wall, 1);
    ObjectRecord* plant = Make(OBJ_PLANT, {{0, 0}}, first);
    plant->plantInfo = NewPlantRecord();
    // The wall is still linked into the layer. Disposing of it takes it out of the chain as well,
    // which is why the layer is empty at the end.
    DisposeObject(wall);
    DisposeObject(plant);
    EXPECT_EQ(first->firstObject, nullptr);
}

TEST_F(ObjectsTest, DimensionAndLabelForgetEachOther) {
    // Each of the two holds a bare pointer to the other. Whichever goes first must clear the
    // pointer in the one that stays, or freeing the second would follow it into freed memory, so
    // both orders are tried.
    for (bool labelFirst : {false, true}) {
        ObjectRecord* dim = Make(OBJ_DIMENSION, {{0, 0}, {10, 0}}, first);
        ObjectRecord* label = Make(OBJ_DIMENSION_TEXT, {{5, 5}}, first);
        auto* link = static_cast<DimensionLink*>(std::calloc(1, sizeof(DimensionLink)));
        auto* back = static_cast<DimensionLabelLink*>(std::calloc(1, sizeof(DimensionLabelLink)));
        link->label = label;
        back->dimension = dim;
        dim->kindData = link;
        label->kindData = back;
        if (labelFirst) {
            DisposeObject(label);
            EXPECT_EQ(link->label, nullptr);
            DisposeObject(dim);
        } else {
            DisposeObject(dim);
            EXPECT_EQ(back->dimension, nullptr);
            DisposeObject(label);
        }
    }
}

TEST_F(ObjectsTest, PartsListKeepsItsHead) {
    ObjectRecord* head = nullptr;
    // Parts are made without a layer, because their list hangs on a head pointer held by their
    // owner.
    ObjectRecord* a = Make(OBJ_ROOF_PLANE, {{0, 0}}, nullptr);
    ObjectRecord* b = Make(OBJ_ROOF_PLANE, {{1, 1}}, nullptr);
    AppendPart(&head, a);
    AppendPart(&head, b);
    EXPECT_EQ(head, a);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->previous, a);
    // Frees both parts and clears the caller's head, so the list cannot be walked or freed again
    // by mistake. A null list is accepted too.
    FreePartsList(&head);
    EXPECT_EQ(head, nullptr);
    FreePartsList(nullptr);
}

TEST_F(ObjectsTest, LockedAndUnselectableReachChildren) {
    ObjectRecord* wall = MakeWall({{0, 0}, {100, 0}}, first, 0);
    ObjectRecord* door = MakeOpening(OBJ_DOOR, wall, 0);
    EXPECT_FALSE(HasLockedVertex(wall));
    // Just the door is locked and the wall's own vertices are not, so the answer for the wall must
    // come from its child.
    door->firstVertex->locked = 1;
    EXPECT_TRUE(HasLockedVertex(wall));
    EXPECT_FALSE(HasUnselectableVertex(wall));
    // The second vertex is used, so that looking at the first one alone would not be enough.
    door->firstVertex->next->selectable = 0;
    EXPECT_TRUE(HasUnselectableVertex(wall));
}

TEST_F(ObjectsTest, RowCountsThatDisagreeWithTheChain) {
    // The chain has six vertices throughout, while rows and count are what the object claims. Rows
    // that are 0 or do not divide the count give a single row, and a count above the chain is cut
    // to 6. A smaller count is taken as it is: 3 vertices in 3 rows are 1 to a row.
    struct Case {
        uint16_t rows;
        uint32_t count;
        uint32_t expectRows, expectPerRow;
    } cases[] = {
        {2, 6, 2, 3},   // consistent
        {0, 6, 1, 6},   // no rows
        {4, 6, 1, 6},   // does not divide
        {1, 60, 1, 6},  // the stored count is larger than the chain
        {3, 3, 3, 1},
    };
    ObjectRecord* o = Make(OBJ_REGION, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, first);
    for (const Case& c : cases) {
        o->rowCount = c.rows;
        o->vertexCount = c.count;
        // Starts at a value that no case expects, so a row count that was not written shows.
        uint32_t rows = 99;
        EXPECT_EQ(GetRowVertexCount(o, &rows), c.expectPerRow) << c.rows << "/" << c.count;
        EXPECT_EQ(rows, c.expectRows);
    }
    // The last case left a stored count of 3; counting the chain puts it back to 6.
    RecountVertices(o);
    EXPECT_EQ(o->vertexCount, 6u);
}

TEST_F(ObjectsTest, CenterAndDefaultLineWidth) {
    ObjectRecord* o = Make(OBJ_RECTANGLE, {{0, 0}, {10, 0}, {10, 20}, {0, 20}}, first, 1);
    float x = 0, z = 0;
    // The middle of 0 to 10 in x and of 0 to 20 in depth.
    GetObjectCenter(o, &x, &z);
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_FLOAT_EQ(z, 10.0f);
    // The setting is a whole number, and it reaches the object's size as a float.
    Set(s, DS_PEN_WIDTH, 3);
    ApplyDefaultLineWidth(o);
    EXPECT_EQ(o->size, 3.0f);
    SetClosedObjectStyle(o, 7);
    EXPECT_EQ(o->variant, 7);
    // The style applies to closed outlines. Once the object is open the call changes nothing, so
    // the variant stays at 7.
    o->closed = 0;
    SetClosedObjectStyle(o, 9);
    EXPECT_EQ(o->variant, 7);
}

}  // namespace
