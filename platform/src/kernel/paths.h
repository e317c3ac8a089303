// Win32 paths on Linux. The system builds its paths Windows-style (a folder,
// a backslash and a name, sometimes a drive letter, in whatever case the
// caller spelled it); the layer maps them onto the Linux file system:
//   - '\' becomes '/';
//   - a drive prefix ("C:", any letter) is dropped, so "C:\x" is "/x" and a
//     bare "C:" is the root;
//   - each component is taken as spelled when that name exists, else as the
//     one entry of its folder that matches it case-insensitively (cp1252);
//   - components that match nothing (a file about to be created, or a
//     folder that is missing) keep the spelling given.
// Every file call of the layer (kernel, file dialogs, LoadLibrary, WinExec)
// goes through Resolve.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat::path {

// The Linux path for a Win32 path; "" for NULL. Never fails otherwise.
std::string Resolve(const char* winPath);

// Resolve for the Win32 calls: false, with the Win32 error code, for NULL
// (ERROR_INVALID_PARAMETER), an empty name (ERROR_PATH_NOT_FOUND) or a name of
// MAX_PATH bytes or more, terminated or not (ERROR_FILENAME_EXCED_RANGE).
bool TryResolve(const char* winPath, std::string& linuxPath, uint32_t& error);

// Only the spelling: backslashes to slashes, drive prefix dropped. No lookup.
std::string ToLinuxSpelling(std::string_view winPath);

// The case-insensitive lookup, component by component, of a Linux path.
std::string Lookup(const std::string& linuxPath);

// The entry of folder dir (a Linux path; "" is the current folder) whose name
// equals name, exactly or else as its one case-insensitive match; "" if none.
std::string FindInFolder(const std::string& dir, const std::string& name);

// The folder part of a Linux path ("." when there is none, "/" for the root)
// and its last component.
std::string Folder(const std::string& linuxPath);
std::string LastComponent(const std::string& linuxPath);

// True when a Win32 file name names a folder or a drive (holds '\', '/' or a
// drive prefix); plain names of profile files live in the Windows folder.
bool HasFolder(const char* winName);

// The "Windows folder" that holds win.ini and the profile files named without
// a folder: $PLATFORM_WINDOWS_DIR, else $XDG_CONFIG_HOME/vdeck, else
// ~/.config/vdeck. No trailing slash.
std::string WindowsDirectory();

// mkdir -p; true when the folder exists afterwards.
bool MakeDirectories(const std::string& linuxDir);

}  // namespace plat::path
