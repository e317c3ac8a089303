// The terrain height grid of the 3D view, made anew for the current design's
// lot: (rows + 1) x (columns + 1) heights, one per 72 plan points, each -10
// to start with.
#include <cstdlib>

#include "model/settings.h"
#include "view3d/view3d.h"

float* gTerrainGrid = nullptr;
int32_t gTerrainRows = 0;
int32_t gTerrainColumns = 0;

void ResetTerrainGrid() {
    std::free(gTerrainGrid);
    gTerrainGrid = nullptr;
    gTerrainRows = gTerrainColumns = 0;
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !doc->settings) return;
    float lot[4];
    GetLotRect(doc->settings, lot);
    const int32_t rows = int32_t(lot[2] - lot[0]) / 72, columns = int32_t(lot[3] - lot[1]) / 72;
    const size_t count = size_t(rows + 1) * size_t(columns + 1);
    gTerrainGrid = static_cast<float*>(std::calloc(count, sizeof(float)));
    if (!gTerrainGrid) return;
    gTerrainRows = rows;
    gTerrainColumns = columns;
    for (size_t i = 0; i < count; ++i) gTerrainGrid[i] = -10.0f;
}
