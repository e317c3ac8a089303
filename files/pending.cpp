// Stands in for the exchange operations until they are built (object files,
// the estimator hand-off, the private clipboard, DXF and BMP export, area
// measurement): each reports failure and writes nothing.
#include "files/files.h"

uint8_t gExportDXF2D = 0;
uint8_t gExportDXF3D = 0;
int16_t gExportMode = 0;
HFILE gExportFile = HFILE_ERROR;
uint8_t gImporting = 0;  // set by the shell; no reader reads it

bool ReadObjectFile(const char*) {
    return false;
}
bool WriteEstimatorFile(const char*) {
    return false;
}
void CopySelection() {}
void PasteSelection() {}
void ExportDXF(int16_t, const char*) {}
void ExportLine(float, float, float, float, int16_t, HFILE) {}
void ExportLine3D(float, float, float, float, float, float, int16_t, HFILE) {}
void ExportBMP(const char*) {}
float MeasureObjectArea(ObjectRecord*) {
    return -1.0f;
}
