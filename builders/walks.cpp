// The walks that hand every object of one floor, or of every floor, to the
// one-object entry of a builder, and the rebuild of a whole design.
#include "builders/builders.h"
#include "model/operations.h"

namespace {

using Entry = void (*)(ObjectRecord*);

// Every object of the layer in list order; the next link is taken first so
// that an entry may change what follows it.
void WalkFloor(LayerRecord* layer, Entry entry, bool includeHidden) {
    if (!layer || (!layer->visible && !includeHidden)) return;
    for (ObjectRecord* o = layer->firstObject; o;) {
        ObjectRecord* next = o->next;
        entry(o);
        o = next;
    }
}

void WalkFloors(LayerRecord* first, Entry entry, bool includeHidden) {
    for (LayerRecord* layer = first; layer; layer = layer->next) {
        WalkFloor(layer, entry, includeHidden);
    }
}

}  // namespace

void RebuildWallsOnFloor(LayerRecord* layer) {
    WalkFloor(layer, RebuildWall, false);
}
void RebuildAllWalls(LayerRecord* first, bool allFloors) {
    WalkFloors(first, RebuildWall, allFloors);
}

void RebuildRoofsOnFloor(LayerRecord* layer) {
    WalkFloor(layer, RebuildRoof, false);
}
void RebuildAllRoofs(LayerRecord* first, bool allFloors) {
    WalkFloors(first, RebuildRoof, allFloors);
}

void RebuildFencesOnFloor(LayerRecord* layer) {
    WalkFloor(layer, RebuildFence, false);
}
void RebuildAllFences(LayerRecord* first, bool allFloors) {
    WalkFloors(first, RebuildFence, allFloors);
}

void RebuildEdgingsOnFloor(LayerRecord* layer) {
    WalkFloor(layer, RebuildEdging, false);
}
void RebuildAllEdgings(LayerRecord* first, bool allFloors) {
    WalkFloors(first, RebuildEdging, allFloors);
}

void RebuildStairsOnFloor(LayerRecord* layer) {
    WalkFloor(layer, RebuildStair, false);
}
void RebuildAllStairs(LayerRecord* first, bool allFloors) {
    WalkFloors(first, RebuildStair, allFloors);
}

void RebuildRailingsOnFloor(LayerRecord* layer) {
    WalkFloor(layer, RebuildRailing, false);
}
void RebuildAllRailings(LayerRecord* first, bool allFloors) {
    WalkFloors(first, RebuildRailing, allFloors);
}

void RebuildDecksOnFloor(LayerRecord* layer) {
    WalkFloor(layer, RebuildDeck, false);
}
void RebuildAllDecks(LayerRecord* first, bool allFloors) {
    WalkFloors(first, RebuildDeck, allFloors);
}

void RebuildPathwaysOnFloor(LayerRecord* layer) {
    WalkFloor(layer, RebuildPathway, false);
}
void RebuildAllPathways(LayerRecord* first, bool allFloors) {
    WalkFloors(first, RebuildPathway, allFloors);
}

void RebuildAllComponents(LayerRecord* first) {
    RebuildAllWalls(first);
    CheckAllWallOpenings(first);
    RebuildAllPathways(first);
    RebuildAllEdgings(first);
    RebuildAllFences(first);
    RebuildAllRoofs(first);
    RebuildAllStairs(first);
    RebuildAllRailings(first);
    RebuildAllDecks(first);
}
