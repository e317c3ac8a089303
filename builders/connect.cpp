// The builders answer the model's rebuilds.
#include "builders/builders.h"
#include "model/upcalls.h"

// Each slot takes the builder's one-object entry, not a floor walk, so a model rebuild through it
// touches just the object passed.
void ConnectBuilders() {
    gModelUpcalls.RebuildWall = RebuildWall;
    gModelUpcalls.RebuildRoof = RebuildRoof;
    gModelUpcalls.RebuildFence = RebuildFence;
    gModelUpcalls.RebuildEdging = RebuildEdging;
    gModelUpcalls.RebuildStair = RebuildStair;
    gModelUpcalls.RebuildRailing = RebuildRailing;
    gModelUpcalls.RebuildDeck = RebuildDeck;
    gModelUpcalls.RebuildPathway = RebuildPathway;
}
