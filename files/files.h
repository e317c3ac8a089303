// Design files and exchange: design, object and hand-off files, the program's
// own clipboard, DXF and BMP export, area measurement and the file dialogs.
#pragma once

#include <windows.h>

#include "model/records.h"

bool DesignFileRead(const char* path);
bool DesignFileWrite(const char* path);
// Each reads the settings block of the file being read into the current
// document (versions 10350/10351, 10000 and 10300).
void ReadDesignSettings();
void ReadDesignSettings10000();
void ReadDesignSettings10300();
void WriteDesignSettings();
bool ReadLayerRecord();
bool WriteLayerRecord(const LayerRecord* layer);
bool ReadObjectFile(const char* path);
bool WriteEstimatorFile(const char* path);
void CopySelection();
void PasteSelection();
void ExportDXF(int16_t mode, const char* path);
void ExportLine(float x0, float y0, float x1, float y1, int16_t mode, HFILE file);
void ExportLine3D(float x0, float y0, float z0, float x1, float y1, float z1, int16_t mode,
                  HFILE file);
void ExportBMP(const char* path);
// Square feet; negative when the area cannot be measured.
float MeasureObjectArea(ObjectRecord* object);

void InitFileDialogs(HWND frame);
bool GetImportObjectName(HWND frame, char* name, char* title);
void InitDesignFileDialog(HWND frame);
bool GetOpenDesignName(HWND frame, char* name, char* title);
void InitSaveDesignDialog(HWND frame);
bool GetSaveDesignName(HWND frame, char* name, char* title);
void SetupBMPFileDialog(HWND frame);
bool GetExportBMPName(HWND frame, char* name, char* title);
void SetupDXFFileDialog(HWND frame);
bool GetDXFExportName(HWND frame, char* name, char* title);

extern uint8_t gExportDXF2D;
extern uint8_t gExportDXF3D;
extern int16_t gExportMode;
extern HFILE gExportFile;
extern uint8_t gImporting;
extern char gFileName[MAX_PATH];
extern char gFileTitle[MAX_PATH];
