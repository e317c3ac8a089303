// The builders' calls upward as a program starts: each does nothing.
#include "builders/upcalls.h"

BuilderUpcalls gBuilderUpcalls = {
    .FreeObjectFaces = [](ObjectRecord*) {},
    .CheckAllWallOpenings = [](LayerRecord*) {},
    .CheckDeckSteps = [](ObjectRecord*) -> int16_t { return 0; },
};
