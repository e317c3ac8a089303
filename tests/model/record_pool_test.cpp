// The pool of object and vertex records: records come zeroed, go back one by
// one, the document's blocks serve its next records, a record may outlive
// its document, and a design may go whole with its pool.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model_fixture.h"
#include "model/record_pool.h"
#include "shared/poison.h"

class RecordPoolTest : public ModelTest {
protected:
    RecordPoolCounts Counts() const { return GetRecordPoolCounts(doc->pool); }
};

TEST_F(RecordPoolTest, RecordsComeZeroedAlsoWhereAFreedOneLay) {
    // Every byte of a freed record is set first, so that a slot handed out
    // again shows whether it was cleared.
    std::vector<ObjectRecord*> objects;
    std::vector<VertexRecord*> vertices;
    for (int i = 0; i < 600; ++i) {
        objects.push_back(AllocObjectRecord(doc->pool));
        vertices.push_back(AllocVertexRecord(doc->pool));
    }
    for (size_t i = 0; i < objects.size(); i += 2) {
        std::memset(objects[i], 0xA5, sizeof(ObjectRecord));
        std::memset(vertices[i], 0xA5, sizeof(VertexRecord));
        FreeObjectRecord(objects[i]);
        FreeVertexRecord(vertices[i]);
    }
    const ObjectRecord zeroObject{};
    const VertexRecord zeroVertex{};
    for (size_t i = 0; i < objects.size(); i += 2) {
        objects[i] = AllocObjectRecord(doc->pool);
        vertices[i] = AllocVertexRecord(doc->pool);
        ASSERT_EQ(std::memcmp(objects[i], &zeroObject, sizeof zeroObject), 0) << i;
        ASSERT_EQ(std::memcmp(vertices[i], &zeroVertex, sizeof zeroVertex), 0) << i;
    }
    // No two live records share memory.
    for (size_t i = 1; i < objects.size(); ++i) {
        EXPECT_NE(objects[i], objects[i - 1]);
        EXPECT_NE(vertices[i], vertices[i - 1]);
    }
    EXPECT_EQ(Counts().objects, 600u);
    EXPECT_EQ(Counts().vertices, 600u);
    for (ObjectRecord* o : objects) FreeObjectRecord(o);
    for (VertexRecord* v : vertices) FreeVertexRecord(v);
    EXPECT_EQ(Counts().objects, 0u);
    EXPECT_EQ(Counts().vertices, 0u);
}

// A chain freed in one walk, its records spread over several blocks in an
// order that goes back and forth between them, among records that stay.
TEST_F(RecordPoolTest, AChainThroughSeveralBlocksGoesBackWhole) {
    std::vector<VertexRecord*> all;
    for (int i = 0; i < 2000; ++i) all.push_back(AllocVertexRecord(doc->pool));
    const size_t blocks = Counts().blocks;
    // Every third record stays; the others form one chain, taken from both
    // ends in turn so that consecutive links lie in different blocks.
    std::vector<VertexRecord*> kept, chain;
    for (size_t i = 0; i < all.size(); ++i) (i % 3 == 0 ? kept : chain).push_back(all[i]);
    std::vector<VertexRecord*> order;
    for (size_t lo = 0, hi = chain.size(); lo < hi;) {
        order.push_back(chain[lo++]);
        if (lo < hi) order.push_back(chain[--hi]);
    }
    for (size_t i = 0; i + 1 < order.size(); ++i) order[i]->next = order[i + 1];
    for (VertexRecord* v : kept) v->position[0] = 7.0f;
    FreeVertexChain(order.front());
    EXPECT_EQ(Counts().vertices, kept.size());
    // The freed slots are handed out again before any new block, none twice
    // and none of a record that stayed.
    std::vector<VertexRecord*> again;
    for (size_t i = 0; i < chain.size(); ++i) again.push_back(AllocVertexRecord(doc->pool));
    EXPECT_EQ(Counts().blocks, blocks);
    std::vector<VertexRecord*> live = again;
    live.insert(live.end(), kept.begin(), kept.end());
    std::sort(live.begin(), live.end());
    for (size_t i = 1; i < live.size(); ++i) {
        ASSERT_GE(reinterpret_cast<char*>(live[i]) - reinterpret_cast<char*>(live[i - 1]),
                  ptrdiff_t(sizeof(VertexRecord)));
    }
    const VertexRecord zero{};
    for (VertexRecord* v : again) ASSERT_EQ(std::memcmp(v, &zero, sizeof zero), 0);
    for (VertexRecord* v : kept) EXPECT_EQ(v->position[0], 7.0f) << "a kept record was cleared";
    // Emptied by chains and single frees together, the pool keeps nothing in use.
    for (size_t i = 0; i + 1 < again.size(); ++i) again[i]->next = again[i + 1];
    FreeVertexChain(again.front());
    for (VertexRecord* v : kept) FreeVertexRecord(v);
    EXPECT_EQ(Counts().vertices, 0u);
    FreeVertexChain(nullptr);
    EXPECT_EQ(Counts().vertices, 0u);
}

TEST_F(RecordPoolTest, DisposingOfObjectsGivesBackEveryRecordTheyHeld) {
    ObjectRecord* wall = MakeWall({{0, 0}, {100, 0}, {100, 80}}, first, 0);
    MakeOpening(OBJ_DOOR, wall, 0);
    ObjectRecord* group = Make(OBJ_GROUP, {}, first);
    for (int i = 0; i < 3; ++i) {
        ObjectRecord* member = Make(OBJ_RECTANGLE, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, nullptr, 1);
        member->parent = group;
        member->next = group->firstChild;
        if (group->firstChild) group->firstChild->previous = member;
        group->firstChild = member;
    }
    EXPECT_EQ(Counts().objects, 1u + 1u + 1u + 1u + 1u + 3u);  // wall, solid, door, part, group
    EXPECT_EQ(Counts().vertices, 3u + 3u + 2u + 2u + 12u);
    DisposeObject(wall);
    DisposeObject(group);
    EXPECT_EQ(Counts().objects, 0u);
    EXPECT_EQ(Counts().vertices, 0u);
}

// As a design read into a window is: the new design is made while the old
// one lives, then the old one goes.
TEST_F(RecordPoolTest, ADesignReplacingAnotherTakesBackItsBlocks) {
    auto build = [&](LayerRecord* layer) {
        for (int i = 0; i < 6000; ++i) Make(OBJ_CURVE, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}, layer);
    };
    build(first);
    build(second);
    const size_t peak = Counts().blocks;
    EXPECT_GT(peak, 4u * 16u) << "more blocks than a pool keeps empty in any case";
    for (int round = 0; round < 3; ++round) {
        DeleteLayerObjects(round % 2 ? second : first);
        build(round % 2 ? second : first);
        EXPECT_EQ(Counts().blocks, peak) << "round " << round;
    }
    // Made together, an object's vertices lie together, also in a block
    // taken back.
    const ObjectRecord* o = first->firstObject;
    const auto* v0 = reinterpret_cast<const char*>(o->firstVertex);
    const auto* v1 = reinterpret_cast<const char*>(o->firstVertex->next);
    const auto* v2 = reinterpret_cast<const char*>(o->firstVertex->next->next);
    EXPECT_EQ(v2 - v1, v1 - v0);
    // A window emptied of its design gives its memory back.
    DeleteLayerObjects(first);
    DeleteLayerObjects(second);
    EXPECT_EQ(Counts().objects, 0u);
    EXPECT_LE(Counts().blocks, 2u * (16u + 1u)) << "the empty blocks kept, and the blocks in use";
}

// The blocks come from regions of 2 MiB, 32 blocks each, filled before
// another is mapped (a pool's first region's worth on small pages, the rest
// on large ones); a design's regions go back to the system once its records
// are gone (one of each page size kept empty for the next blocks).
TEST_F(RecordPoolTest, BlocksFillRegionsThatGoBackWhenEmptied) {
    auto build = [&](LayerRecord* layer) {
        for (int i = 0; i < 8000; ++i) Make(OBJ_CURVE, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}, layer);
    };
    const size_t before = GetRecordRegionCount();
    build(first);
    const size_t blocks = Counts().blocks;
    ASSERT_GT(blocks, 3u * 32u);
    const size_t regions = GetRecordRegionCount() - before;
    EXPECT_GE(regions + 2, (blocks + 31) / 32) << "the regions in use before, filled first";
    EXPECT_LE(regions, (blocks + 31) / 32 + 1) << "blocks spread over more regions than they fill";
    // Every block lies wholly inside a region aligned to 2 MiB: the records of
    // one block share their region's base.
    for (const ObjectRecord* o = first->firstObject; o; o = o->next) {
        const auto a = reinterpret_cast<uintptr_t>(o),
                   b = reinterpret_cast<uintptr_t>(o->firstVertex);
        EXPECT_EQ(a & ~uintptr_t(0xFFFF), (a + sizeof *o - 1) & ~uintptr_t(0xFFFF));
        EXPECT_EQ(b & ~uintptr_t(0xFFFF), (b + sizeof *o->firstVertex - 1) & ~uintptr_t(0xFFFF));
    }
    DeleteLayerObjects(first);
    // What stays: the empty blocks the pool keeps (16 of each kind, made first
    // and so in the first regions) and the regions kept empty.
    EXPECT_LE(GetRecordRegionCount(), before + 4) << "regions of emptied blocks kept";
    // Built again, the design takes the regions back before new ones.
    build(first);
    EXPECT_LE(GetRecordRegionCount() - before, (blocks + 31) / 32 + 1);
    DeleteLayerObjects(first);
}

TEST_F(RecordPoolTest, ARecordOutlivesItsDocumentAndGoesLater) {
    ObjectRecord* kept = Make(OBJ_CURVE, {{0, 0}, {5, 5}}, first);
    UnlinkObject(kept);
    ObjectRecord* other = Make(OBJ_CURVE, {{1, 1}, {2, 2}}, first);
    (void)other;
    DocumentRecord* old = doc;
    FreeDocumentRecord(old);
    // The next document is current while the old one's record goes.
    doc = NewDocumentRecord();
    gCurrentDocument = doc;
    s = doc->settings;
    first = doc->firstLayer;
    EXPECT_EQ(kept->firstVertex->next->position[2], 5.0f);
    ObjectRecord* fresh = Make(OBJ_CURVE, {{7, 7}}, first);
    EXPECT_EQ(Counts().objects, 1u);
    DisposeObject(kept);
    EXPECT_EQ(Counts().objects, 1u) << "the old document's record left the new pool alone";
    EXPECT_EQ(fresh->firstVertex->position[0], 7.0f);
}

TEST_F(RecordPoolTest, RecordsWithoutADocumentComeFromTheProcessPool) {
    const RecordPoolCounts before = GetRecordPoolCounts(nullptr);
    gCurrentDocument = nullptr;
    ObjectRecord* o = NewObject(OBJ_CURVE, 0, 1, RGB16_UNSET, RGB16_BLACK, 1.0f, 6, 0, nullptr,
                                nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->kind, 0) << "made without a document, a record is all zero";
    AppendVertex(NewVertex(1, 0, 0, 0, 0, 0, 1, 2, 3, 0, 0, 0, 0, 0, 0, o), o);
    EXPECT_EQ(GetRecordPoolCounts(nullptr).objects, before.objects + 1);
    EXPECT_EQ(GetRecordPoolCounts(nullptr).vertices, before.vertices + 1);
    gCurrentDocument = doc;
    DisposeObject(o);
    EXPECT_EQ(GetRecordPoolCounts(nullptr).objects, before.objects);
    EXPECT_EQ(GetRecordPoolCounts(nullptr).vertices, before.vertices);
    EXPECT_EQ(Counts().objects, 0u);
}

// A design going whole with its pool, as one read over another does: the
// new design is made in a pool of its own while the old one lives, then the
// old one's blocks go at once, whatever they hold, and the pool made after
// it takes them back. What the objects held outside the pool goes with
// them; an object made in another pool goes the ordinary way.
TEST_F(RecordPoolTest, ADesignGoingWholeDropsItsBlocksForTheNextPool) {
    auto build = [&](LayerRecord* layer, std::vector<uintptr_t>* blocks) {
        for (int i = 0; i < 3000; ++i) {
            ObjectRecord* o = Make(OBJ_CURVE, {{0, 0}, {1, 0}, {2, 1}}, layer);
            if (blocks) blocks->push_back(reinterpret_cast<uintptr_t>(o) & ~uintptr_t(0xFFFF));
        }
    };
    RecordPool* old = doc->pool;
    std::vector<uintptr_t> oldBlocks;
    build(first, &oldBlocks);
    std::sort(oldBlocks.begin(), oldBlocks.end());
    ObjectRecord* plant = Make(OBJ_PLANT, {{5, 5}}, second);
    plant->plantInfo = static_cast<PlantInfo*>(std::calloc(1, sizeof(PlantInfo)));
    EXPECT_EQ(RecordPoolOf(plant), old);
    // Made while no design was current: it lies in the process-wide pool.
    const RecordPoolCounts process = GetRecordPoolCounts(nullptr);
    gCurrentDocument = nullptr;
    ObjectRecord* stray = NewObject(OBJ_CURVE, 0, 1, RGB16_UNSET, RGB16_BLACK, 1.0f, 6, 0, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(stray, nullptr);
    EXPECT_NE(RecordPoolOf(stray), old);
    gCurrentDocument = doc;
    AddObjectToLayer(stray, second);
    const size_t blocks = Counts().blocks;
    ASSERT_GT(blocks, 16u);

    // The new design, in a pool of its own.
    DocumentRecord* fresh = NewDocumentRecord();
    gCurrentDocument = fresh;
    build(fresh->firstLayer, nullptr);
    // The old design goes whole with its pool; the window takes the new one.
    gCurrentDocument = doc;
    LayerRecord* layers = doc->firstLayer;
    std::swap(doc->firstLayer, fresh->firstLayer);
    std::swap(doc->lastLayer, fresh->lastLayer);
    std::swap(doc->workingLayer, fresh->workingLayer);
    std::swap(doc->pool, fresh->pool);
    fresh->firstLayer = fresh->lastLayer = fresh->workingLayer = nullptr;
    fresh->pool = nullptr;
    FreeDocumentRecord(fresh);
    gCurrentDocument = doc;
    const ObjectRecord* gone = layers->firstObject;
    DisposeLayersWithPool(layers, old);
#ifdef VDECK_ASAN
    EXPECT_TRUE(__asan_address_is_poisoned(gone)) << "a dropped record is poisoned";
#else
    (void)gone;
#endif
    EXPECT_EQ(GetRecordPoolCounts(nullptr).objects, process.objects)
        << "the object of the process-wide pool went the ordinary way";
    EXPECT_EQ(Counts().objects, 3000u);

    // The pool made next takes its records from the dropped blocks.
    DocumentRecord* next = NewDocumentRecord();
    gCurrentDocument = next;
    std::vector<uintptr_t> nextBlocks;
    build(next->firstLayer, &nextBlocks);
    size_t reused = 0;
    for (uintptr_t b : nextBlocks)
        reused += std::binary_search(oldBlocks.begin(), oldBlocks.end(), b);
    EXPECT_EQ(reused, nextBlocks.size());
    EXPECT_EQ(GetRecordPoolCounts(next->pool).blocks, blocks);
    FreeDocumentRecord(next);
    gCurrentDocument = doc;
    first = doc->firstLayer;
}
