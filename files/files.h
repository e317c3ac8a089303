// Design files and exchange: design, object and hand-off files, the program's
// own clipboard, DXF and BMP export, area measurement and the file dialogs.
#pragma once

#include <windows.h>

#include <string>

#include "files/design_format.h"
#include "model/records.h"
#include "shared/estimator_entry.h"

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
// only on success, so that a failed open keeps them too; a design that
// DesignReadWasCut holds no path, so that only a Save As the user confirms
// writes over the damaged file.
bool DesignFileRead(const char* path);
bool DesignReadWasCut();
// The damaged-file message ("File Error - Unrecognized Format").
void ShowDamagedDesignMessage();
// Writes the current design (version 10351) to a scratch file beside the
// file that the path names and puts it in that file's place once every
// write succeeded (files/stream_write.h); on success the settings' modified
// flag is cleared. False when there is no design or the file cannot be
// written: the previous file and the modified flag are then as they were,
// no scratch file stays, and GetLastError tells why (0 when no system call
// failed). The design that a cut save of the file kept beside it
// (KeptDesignOf) stays, unless dropKeptDesign says that the user was told
// of it: then it goes once the file holds the design whole.
bool DesignFileWrite(const char* path, bool dropKeptDesign = false);
// The design that a save of the file at path kept beside it when it was cut
// short while it rewrote the file in place (the file itself is then cut):
// a path that DesignFileRead reads; "" when there is none.
std::string KeptDesignOf(const char* path);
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
// ---- Object files (".VOB") -------------------------------------------------
// Imports the objects of an object file into the current document's working
// floor, selected (files/object_files.h tells how they are read). True when
// the file was read and the document has a working floor; a file of another
// version shows "This file has been damaged, or was not created by this
// Varko! Joinwick." and imports nothing, a file cut inside a record (or
// holding a number that is infinite or no number) keeps the objects whose
// records are whole and shows the same message. A file that ends after a
// whole record, without TAG_END, imports every object and says nothing.
// Needs a plan window.
bool ReadObjectFile(const char* path);
// Writes the selected objects of the current document as an object file,
// which replaces the file only when it is written whole (as a design is
// saved); false, with the system's error for GetLastError, when the file
// cannot be made or a write failed. The model is not changed.
bool WriteObjectFile(const char* path);
// ---- The program's own clipboard ---------------------------------------------
// Copy: the selected objects of every layer into the private scrap, in the
// record format of design files without header, settings or layer records;
// the working floor is remembered by its name, and the next paste moves its
// copies 36 plan units off. A scrap that cannot be made leaves none.
void CopySelection();
// Paste: the scrap read back onto the floor of that name (the working floor
// when the design has none), the user told when that is not the working
// floor; every object deselected first, the copies arrive selected with
// their generated parts, moved 36 units further than the paste before. The
// floor's flags and the working floor are put back. Nothing happens without
// a scrap, a design or a plan window.
void PasteSelection();
// The floor of the last copy: only ever tested for being set (the floor is
// found again by its name, in whichever design is current).
extern LayerRecord* gScrapLayer;
extern char gScrapLayerName[LAYER_NAME_SIZE];
extern float gPasteOffset;

// ---- DXF export ----------------------------------------------------------------
// Writes the plan as a DXF drawing: the resource "HDRS", one LINE entity for
// every segment the plan drawers draw while the export runs (2D while
// gExportDXF2D is set, with a third coordinate while gExportDXF3D is), and
// the resource "TLRS". Mode 2 is DXF, the only one. The file is created or
// truncated; a file that cannot be made or written beeps.
void ExportDXF(int16_t mode, const char* path);
// The header and trailer texts, for mode 2.
bool ExportHeader(int16_t mode, HFILE file);
bool ExportTrailer(int16_t mode, HFILE file);
bool WriteDXFHeader(HFILE file);
bool WriteDXFTrailer(HFILE file);
// One LINE entity for mode 2 ("%0.4f" values with a point under any locale,
// the second coordinate of each end negated); any other mode writes nothing.
void ExportLine(float x0, float y0, float x1, float y1, int16_t mode, HFILE file);
void ExportLine3D(float x0, float y0, float z0, float x1, float y1, float z1, int16_t mode,
                  HFILE file);
bool WriteDXFLine(float x0, float y0, float x1, float y1, HFILE file);
bool WriteDXFLine3D(float x0, float y0, float z0, float x1, float y1, float z1, HFILE file);
// A custom resource of the program instance, locked; none when it is missing.
const void* LoadResourceData(const char* type, const char* name, HGLOBAL* handle);
void FreeResourceData(HGLOBAL handle);

// ---- BMP export ------------------------------------------------------------------
// Sends the frame the final render (5285), then writes the client area of
// the 3D view (gRenderWindow) as it presented it as a 24-bit BMP file
// (created, or truncated when it exists); a file that cannot be made or
// written beeps. Needs a design with settings, the view and the frame.
void ExportBMP(const char* path);

// ---- Area measurement ----------------------------------------------------------
// The square scratch surface of gScratchSize (1000) logical units, (0, 0) at
// its centre, one bit per pixel, WINDING fill, black brush, null pen: made at
// start-up, none when it could not be made.
extern HDC gScratchDC;
extern HBITMAP gScratchBitmap;
extern int32_t gScratchSize;
void CreateScratchDC();
void ClearScratchDC();  // every pixel white
void FreeScratchDC();
// 1: a mouse button pressed during a measurement cancels it.
extern uint8_t gAreaCancelEnabled;
// Square feet of every object of the kind in the layer's chain (their first
// vertex rows, straight-sided), the scratch surface cleared first with
// `clear`; -1 when cancelled, 0 when nothing was measured or the lot has no
// width or depth.
float MeasureTypeArea(LayerRecord* layer, int16_t kind, bool clear);
// Square feet of one object, its curves followed; -1 when cancelled.
float MeasureObjectArea(ObjectRecord* object);
void DrawTypePolygons(ObjectRecord* object, float scale);
// True when the flattened outline had more than two points and was filled.
bool DrawObjectPolygon(ObjectRecord* object, float scale);
// The black pixels of the scratch square ÷ scale² (plan units squared); -1
// when cancelled, 0 without a surface or a positive scale.
float CountAreaPixels(float scale);

// ---- The estimator hand-off ------------------------------------------------------
// Builds gEstimatorList from the current design: the staircases, railings and
// decks of every floor rebuilt to count balusters, posts and handrail length,
// then the entries 11, 9, 8 (handrail in whole feet plus one), 7 (lot square
// feet in f5) and one entry 4 per plant of every floor's chain.
void PrepareEstimatorData();
// The handrail length's entry value: gHandrailLength (plan points) becomes
// inches, and the value is its whole feet plus one; 0 for no handrail.
int32_t ConvertHandrailLength(const DesignSettings* settings);
// Prepares the list and writes the hand-off file (created or truncated);
// false without a design, when the file cannot be made or a write failed.
bool WriteEstimatorFile(const char* path);
bool WriteEstimatorList();
bool WriteEstimatorEntry(const EstimatorEntry* entry);
bool WriteEstimatorEntryInfo(const EstimatorEntry* entry);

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

// The DXF export's modes, which the plan drawers read: 2D or 3D lines, the
// mode (2 while an export runs) and the file.
extern uint8_t gExportDXF2D;
extern uint8_t gExportDXF3D;
extern int16_t gExportMode;
extern HFILE gExportFile;
extern uint8_t gImporting;
// The path and the title of the file chosen last.
extern std::string gFileName;
extern std::string gFileTitle;
