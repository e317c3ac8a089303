// What the builders ask of the layers above them: the 3D view frees an
// object's faces before its parts are rebuilt, and the tools keep doors,
// windows and deck steps where their hosts can still hold them. Each entry has
// the name its callers know and does nothing until a layer above fills it.
#pragma once

#include "model/records.h"

struct BuilderUpcalls {
    // view3d/
    void (*FreeObjectFaces)(ObjectRecord* object);
    // tools/
    void (*CheckAllWallOpenings)(LayerRecord* firstLayer);
    int16_t (*CheckDeckSteps)(ObjectRecord* deck);
};

extern BuilderUpcalls gBuilderUpcalls;
