// Design files as the design model needs them before the file layer lands:
// every operation reports failure and writes nothing.
#include "files/files.h"

// Gives the export state its idle values and answers the file, clipboard, export, measurement and
// dialog calls with bodies that touch no argument, global or file. Callers therefore take their
// failure paths, while the void calls return silently and give them nothing to test.
uint8_t gExportDXF2D = 0;
uint8_t gExportDXF3D = 0;
int16_t gExportMode = 0;
HFILE gExportFile = HFILE_ERROR;
uint8_t gImporting = 0;
char gFileName[MAX_PATH] = {};
char gFileTitle[MAX_PATH] = {};

bool DesignFileRead(const char*) {
    return false;
}
bool DesignFileWrite(const char*) {
    return false;
}
// Consumes no bytes from the stream and leaves the document's settings as they are.
void ReadDesignSettings() {}
void ReadDesignSettings10000() {}
void ReadDesignSettings10300() {}
void WriteDesignSettings() {}
bool ReadLayerRecord() {
    return false;
}
bool WriteLayerRecord(const LayerRecord*) {
    return false;
}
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
// Answers -1, the value for a cancelled measurement, because 0 would pass for a measured area.
float MeasureObjectArea(ObjectRecord*) {
    return -1.0f;
}

void InitFileDialogs(HWND) {}
// False reads as a cancelled dialog; both buffers keep their contents.
bool GetImportObjectName(HWND, char*, char*) {
    return false;
}
void InitDesignFileDialog(HWND) {}
bool GetOpenDesignName(HWND, char*, char*) {
    return false;
}
void InitSaveDesignDialog(HWND) {}
bool GetSaveDesignName(HWND, char*, char*) {
    return false;
}
void SetupBMPFileDialog(HWND) {}
bool GetExportBMPName(HWND, char*, char*) {
    return false;
}
void SetupDXFFileDialog(HWND) {}
bool GetDXFExportName(HWND, char*, char*) {
    return false;
}
