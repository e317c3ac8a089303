// Win32 paths on Linux. The system builds its paths Windows-style (a folder,
// a backslash and a name, sometimes a drive letter, in whatever case the
// caller spelled it); the layer maps them onto the Linux file system:
//   - '\' becomes '/';
//   - a drive prefix ("C:", any letter) is dropped, so "C:\x" is "/x" and a
//     bare "C:" is the root;
//   - the programs spell names in cp1252, the file system in UTF-8: each
//     component is taken in its UTF-8 spelling when that name exists, else
//     as the one entry of its folder that the programs see as the same name
//     in any case (cp1252.h: a character cp1252 cannot hold and a byte of
//     a name that is not UTF-8 are spelled out, and read also as one
//     kNoCharacter each; a name that is not UTF-8 reads also as cp1252, byte
//     for byte, as older programs spelled it);
//   - components that match nothing (a file about to be created, or a
//     folder that is missing) take their UTF-8 spelling.
// The way back, for what the layer hands the programs (folder listings, the
// current folder, the file choosers' answers), is ProgramSpelling.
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

// Only the spelling: backslashes to slashes, drive prefix dropped; the names
// stay as the programs spell them. No lookup.
std::string ToLinuxSpelling(std::string_view winPath);

// The lookup, component by component, of a path spelled by the programs
// with '/' separators (what ToLinuxSpelling gives).
std::string Lookup(const std::string& programPath);

// The entry of folder dir (a Linux path; "" is the current folder) for a
// name the programs spell: its UTF-8 spelling when that exists, else its one
// match as above; "" if none.
std::string FindInFolder(const std::string& dir, const std::string& name);

// A Linux path as the programs spell it: each component through
// cp1252::FromFileName.
std::string ProgramSpelling(const std::string& linuxPath);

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

// Makes the Windows folder where it is missing, with the folders on the way
// to it, but only within a folder that exists: the one that the folder named
// by $PLATFORM_WINDOWS_DIR or $XDG_CONFIG_HOME lies in, else the user's home.
// A home that does not exist is never made, nor anything where it would be;
// without a home nothing is made. True when the folder exists afterwards.
bool MakeWindowsDirectory();

// mkdir -p; true when the folder exists afterwards.
bool MakeDirectories(const std::string& linuxDir);

}  // namespace plat::path
