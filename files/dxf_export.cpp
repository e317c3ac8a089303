// DXF export: the plan redrawn with the export mode on, every segment the
// plan drawers draw written as one LINE entity, between the header and
// trailer texts of the resources "HDRS" and "TLRS", into a scratch file that
// replaces the target only when it is whole.
//
// Numbers are written with four decimals and a decimal point whatever the
// locale; every line ends with CR LF.
#include <charconv>
#include <string>

#include "files/design_format.h"
#include "files/files.h"
#include "files/stream_write.h"
#include "files/upcalls.h"
#include "files/write_failure.h"
#include "model/program.h"

uint8_t gExportDXF2D = 0;
uint8_t gExportDXF3D = 0;
int16_t gExportMode = 0;
HFILE gExportFile = HFILE_ERROR;

namespace {

constexpr int16_t kDXFMode = 2;

// "%0.4f" of the value, with a point under any locale.
std::string Fixed4(float value) {
    char buffer[64];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, double(value), std::chars_format::fixed, 4);
    return std::string(buffer, result.ptr);
}

void AddLine(std::string& entity, const char* code, const std::string& value) {
    entity += code;
    entity += "\r\n";
    entity += value;
    entity += "\r\n";
}

// A LINE entity on layer 1, line type CONTINUOUS, colour 7, from (x0, y0, z0)
// to (x1, y1, z1).
bool WriteLineEntity(const std::string& x0, const std::string& y0, const std::string& z0,
                     const std::string& x1, const std::string& y1, const std::string& z1) {
    std::string e;
    AddLine(e, "0", "LINE");
    AddLine(e, "8", "1");
    AddLine(e, "6", "CONTINUOUS");
    AddLine(e, "62", "7");
    AddLine(e, "10", x0);
    AddLine(e, "20", y0);
    AddLine(e, "30", z0);
    AddLine(e, "11", x1);
    AddLine(e, "21", y1);
    AddLine(e, "31", z1);
    return WriteSome(e.data(), int32_t(e.size()));
}

// Copies a resource text of id 1 to the file; a missing resource writes
// nothing.
bool WriteResourceText(const char* type) {
    HGLOBAL handle = nullptr;
    const void* data = LoadResourceData(type, MAKEINTRESOURCEA(1), &handle);
    if (!data) return true;
    HRSRC found = FindResourceA(gAppInstance, MAKEINTRESOURCEA(1), type);
    const DWORD size = found ? SizeofResource(gAppInstance, found) : 0;
    const bool ok = WriteSome(data, int32_t(size));
    FreeResourceData(handle);
    return ok;
}

}  // namespace

const void* LoadResourceData(const char* type, const char* name, HGLOBAL* handle) {
    if (handle) *handle = nullptr;
    HRSRC found = FindResourceA(gAppInstance, name, type);
    if (!found) return nullptr;
    HGLOBAL loaded = LoadResource(gAppInstance, found);
    if (!loaded) return nullptr;
    if (handle) *handle = loaded;
    return LockResource(loaded);
}

void FreeResourceData(HGLOBAL handle) {
    if (!handle) return;
    GlobalUnlock(handle);
    FreeResource(handle);
}

bool WriteDXFHeader(HFILE) {
    return WriteResourceText("HDRS");
}

bool WriteDXFTrailer(HFILE) {
    return WriteResourceText("TLRS");
}

bool ExportHeader(int16_t mode, HFILE file) {
    return mode != kDXFMode || WriteDXFHeader(file);
}

bool ExportTrailer(int16_t mode, HFILE file) {
    return mode != kDXFMode || WriteDXFTrailer(file);
}

bool WriteDXFLine(float x0, float y0, float x1, float y1, HFILE) {
    return WriteLineEntity(Fixed4(x0), Fixed4(-y0), "0.0000", Fixed4(x1), Fixed4(-y1), "0.0000");
}

bool WriteDXFLine3D(float x0, float y0, float z0, float x1, float y1, float z1, HFILE) {
    return WriteLineEntity(Fixed4(x0), Fixed4(-y0), Fixed4(z0), Fixed4(x1), Fixed4(-y1),
                           Fixed4(z1));
}

void ExportLine(float x0, float y0, float x1, float y1, int16_t mode, HFILE file) {
    if (mode == kDXFMode) WriteDXFLine(x0, y0, x1, y1, file);
}

void ExportLine3D(float x0, float y0, float z0, float x1, float y1, float z1, int16_t mode,
                  HFILE file) {
    if (mode == kDXFMode) WriteDXFLine3D(x0, y0, z0, x1, y1, z1, file);
}

// The file is written beside the target and replaces it only when it was
// written whole: a failed export leaves the old file as it was. A failure
// beeps and says why.
void ExportDXF(int16_t mode, const char* path) {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !path) return;
    if (BeginReplacingFile(path)) {
        bool written = true;
        if (doc->firstLayer) {
            written = ExportHeader(mode, gFileRef) && written;
            HDC dc = gPlanWindow ? GetDC(gPlanWindow) : nullptr;
            if (dc) {
                gExportMode = mode;
                gExportFile = gFileRef;
                const RECT area = {0, 0, 100, 100};
                gFileUpcalls.DrawDesign(dc, doc->firstLayer, &area, DRAW_ALL);
                gExportMode = 0;
                gExportFile = HFILE_ERROR;
                ReleaseDC(gPlanWindow, dc);
            }
            written = ExportTrailer(mode, gFileRef) && written;
        }
        if (FinishReplacingFile(written)) return;
    }
    const DWORD error = GetLastError();
    MessageBeep(0);
    ShowWriteFailure("DXF", path, error);
}
