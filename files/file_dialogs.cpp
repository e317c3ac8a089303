// The file dialogs: one shared common-dialog record, a set-up per kind of
// file and the open and save dialogs that the commands show.
//
// The common dialog writes into fixed buffers; ours are as long as any path
// can be, and the chosen path and title come back as strings, so a path is
// never cut short.
#include <cstring>
#include <string>
#include <vector>

#include "files/files.h"
#include "model/program.h"

std::string gFileName;
std::string gFileTitle;

#if __has_include(<commdlg.h>)
#include <commdlg.h>

OPENFILENAMEA gFileDialog = {};

namespace {

// Room for the longest path the system can name.
constexpr size_t kPathBuffer = 32768;

constexpr char kObjectFilter[] = "Varko! 3D Object (*.VOB)\0*.VOB\0";
constexpr char kOpenDesignFilter[] = "Varko! Terralune (*.VQR, *.VSH)\0*.VQR;*VSH\0";
constexpr char kSaveDesignFilter[] = "Varko! Terralune (*.VQR)\0*.VQR\0";
constexpr char kDXFFilter[] = "DXF Files (*.DXF)\0*.dxf\0";
constexpr char kBMPFilter[] = "BMP Files (*.BMP)\0*.bmp\0";

// Fills the record for one kind of file and clears every other field.
void SetUp(HWND owner, HINSTANCE instance, const char* filter, const char* extension) {
    gFileDialog = OPENFILENAMEA{};
    gFileDialog.lStructSize = sizeof(OPENFILENAMEA);
    gFileDialog.hwndOwner = owner;
    gFileDialog.hInstance = instance;
    gFileDialog.lpstrFilter = filter;
    gFileDialog.lpstrDefExt = extension;
    gFileDialog.nMaxFile = DWORD(kPathBuffer);
    gFileDialog.nMaxFileTitle = DWORD(kPathBuffer);
}

bool Run(HWND owner, std::string& name, std::string& title, const char* caption, DWORD flags,
         bool save) {
    if (name.size() >= kPathBuffer) return false;
    std::vector<char> file(kPathBuffer, '\0'), fileTitle(kPathBuffer, '\0');
    std::memcpy(file.data(), name.c_str(), name.size());
    gFileDialog.hwndOwner = owner;
    gFileDialog.lpstrFile = file.data();
    gFileDialog.nMaxFile = DWORD(kPathBuffer);
    gFileDialog.lpstrFileTitle = fileTitle.data();
    gFileDialog.nMaxFileTitle = DWORD(kPathBuffer);
    gFileDialog.lpstrTitle = caption;
    gFileDialog.Flags = flags;
    BOOL chosen = save ? GetSaveFileNameA(&gFileDialog) : GetOpenFileNameA(&gFileDialog);
    // The buffers go with this call; the record must not point at them.
    gFileDialog.lpstrFile = nullptr;
    gFileDialog.lpstrFileTitle = nullptr;
    if (!chosen) return false;
    file.back() = '\0';
    fileTitle.back() = '\0';
    name = file.data();
    title = fileTitle.data();
    return true;
}

}  // namespace

void InitFileDialogs(HWND frame) {
    SetUp(frame, gAppInstance, kObjectFilter, "VOB");
}
void InitDesignFileDialog(HWND frame) {
    SetUp(frame, nullptr, kOpenDesignFilter, "VQR");
}
void InitSaveDesignDialog(HWND frame) {
    SetUp(frame, nullptr, kSaveDesignFilter, "VQR");
}
void SetupDXFFileDialog(HWND frame) {
    SetUp(frame, nullptr, kDXFFilter, "dxf");
}
void SetupBMPFileDialog(HWND frame) {
    SetUp(frame, nullptr, kBMPFilter, "bmp");
}

bool GetImportObjectName(HWND frame, std::string& name, std::string& title) {
    return Run(frame, name, title, "Import Varko! 3D Object", 0, false);
}
bool GetOpenDesignName(HWND frame, std::string& name, std::string& title) {
    return Run(frame, name, title, nullptr, OFN_CREATEPROMPT | OFN_HIDEREADONLY, false);
}
bool GetSaveDesignName(HWND frame, std::string& name, std::string& title) {
    return Run(frame, name, title, nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, true);
}
bool GetDXFExportName(HWND frame, std::string& name, std::string& title) {
    gFileDialog.lpstrFilter = kDXFFilter;
    gFileDialog.lpstrDefExt = "dxf";
    return Run(frame, name, title, "Export DXF", OFN_OVERWRITEPROMPT, true);
}
bool GetDXF3DExportName(HWND frame, std::string& name, std::string& title) {
    gFileDialog.lpstrFilter = kDXFFilter;
    gFileDialog.lpstrDefExt = "dxf";
    return Run(frame, name, title, "Export 3D DXF", OFN_OVERWRITEPROMPT, true);
}
bool GetExportBMPName(HWND frame, std::string& name, std::string& title) {
    return Run(frame, name, title, "Export BMP", OFN_OVERWRITEPROMPT, true);
}

#else
// Without the platform's common dialogs no file name can be asked for: every
// dialog answers as cancelled.
void InitFileDialogs(HWND) {}
void InitDesignFileDialog(HWND) {}
void InitSaveDesignDialog(HWND) {}
void SetupDXFFileDialog(HWND) {}
void SetupBMPFileDialog(HWND) {}
bool GetImportObjectName(HWND, std::string&, std::string&) {
    return false;
}
bool GetOpenDesignName(HWND, std::string&, std::string&) {
    return false;
}
bool GetSaveDesignName(HWND, std::string&, std::string&) {
    return false;
}
bool GetDXFExportName(HWND, std::string&, std::string&) {
    return false;
}
bool GetDXF3DExportName(HWND, std::string&, std::string&) {
    return false;
}
bool GetExportBMPName(HWND, std::string&, std::string&) {
    return false;
}
#endif
