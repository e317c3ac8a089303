// Design files and exchange: design, object and hand-off files, the program's
// own clipboard, DXF and BMP export, area measurement and the file dialogs.
#pragma once

#include <windows.h>

#include <string>

#include "files/design_format.h"
#include "model/records.h"

// ---- Design files and templates --------------------------------------------
// Reads a design file into the current design (it needs a plan window). The
// open design is replaced when the file was read up to its end tag and holds
// the three floors, or when it ends early after its first layer record: then
// the objects whose records are whole are kept (one cut in its record is
// dropped), the floors the cut took away come back empty, the design is
// marked modified and DesignReadWasCut answers true, for the caller to show
// ShowDamagedDesignMessage once the design is open. Otherwise the open design
// stays as it was (layers, settings, view) and the result is false; an
// unknown version or a file damaged before its first layer says so in a
// message box. The caller sets the window title and the document's path
// only on success, so that a failed open keeps them too.
bool DesignFileRead(const char* path);
bool DesignReadWasCut();
// The damaged-file message ("File Error - Unrecognized Format").
void ShowDamagedDesignMessage();
// Writes the current design (version 10351) to the target's scratch file
// (its name followed by "~", made anew by each save) and renames that over
// the target once every write succeeded; on success the settings' modified
// flag is cleared. False when there is no design or the file cannot be
// written: the previous file and the modified flag are then as they were, no
// scratch file stays, and GetLastError tells why (0 when no system call
// failed).
bool DesignFileWrite(const char* path);
// Merges a preset template into the working floor: its objects arrive
// selected and take the design's current tool defaults; the settings and the
// layers stay. A damaged template leaves the design as it was.
bool TemplateFileRead(const char* path);

// Each reads the settings block of the file being read (the ignored long,
// then 1444, 794 or 1418 bytes over a fresh record of defaults) into the
// current document; on a short block the document keeps its settings and
// gStreamEnded is set.
void ReadDesignSettings();
void ReadDesignSettings10000();
void ReadDesignSettings10300();
// The same blocks read and dropped (templates).
bool SkipDesignSettings();
bool SkipDesignSettings10000();
bool SkipDesignSettings10300();
// The long 1444 and the current document's settings as they lie in memory.
bool WriteDesignSettings();
// The record loop of a template: every object to the working floor, selected,
// with the template finishing; layer records are dropped.
bool ReadTemplateBody();
ObjectRecord* ReadTemplateObject(LayerRecord* workingFloor, bool attach);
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

// ---- File dialogs ----------------------------------------------------------
// A set-up prepares the shared dialog record for one kind of file; a getter
// shows the open or save dialog. `name` holds the name or pattern shown at
// first and receives the full path chosen; `title` receives the name without
// its folder. Paths are never cut short. False when the user cancelled (or
// the dialog could not be shown); name and title are then unchanged.
void InitFileDialogs(HWND frame);
bool GetImportObjectName(HWND frame, std::string& name, std::string& title);
void InitDesignFileDialog(HWND frame);
bool GetOpenDesignName(HWND frame, std::string& name, std::string& title);
void InitSaveDesignDialog(HWND frame);
bool GetSaveDesignName(HWND frame, std::string& name, std::string& title);
void SetupBMPFileDialog(HWND frame);
bool GetExportBMPName(HWND frame, std::string& name, std::string& title);
void SetupDXFFileDialog(HWND frame);
bool GetDXFExportName(HWND frame, std::string& name, std::string& title);
bool GetDXF3DExportName(HWND frame, std::string& name, std::string& title);

extern uint8_t gExportDXF2D;
extern uint8_t gExportDXF3D;
extern int16_t gExportMode;
extern HFILE gExportFile;
extern uint8_t gImporting;
// The path and the title of the file chosen last.
extern std::string gFileName;
extern std::string gFileTitle;
