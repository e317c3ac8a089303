// What the file calls share: Win32 attributes and times of a Linux file, and
// the rule of which files the user may write.
#pragma once

#include <string>
#include <string_view>
#include <sys/stat.h>

#include "windows.h"

namespace plat::kernel {

// A file is read-only (FILE_ATTRIBUTE_READONLY) when its owner may not write
// it. Win32 refuses to write, replace or delete such a file; the layer keeps
// that rule itself, so that it holds for every user (root included).
bool IsReadOnly(const struct stat& st);

// Why the user may not write, replace, delete or move another file over the
// regular file at linuxPath (`st` its status), by the user's own access to
// it (the system's check, with the ids it checks files for), not the mode
// bits alone: ERROR_PLAT_OTHERS_FILE when it is another user's that the
// user may not write, ERROR_PLAT_READ_ONLY when it is the user's own that
// the user may not write, or read-only (above; for root too). ERROR_SUCCESS
// when the user may, and for anything but a regular file; a cause that is
// the system's to tell (a read-only disk) is left to the call that meets it.
// The Win32 calls report a refusal as ERROR_ACCESS_DENIED.
DWORD WriteRefusal(const std::string& linuxPath, const struct stat& st);
// Whether WriteRefusal lets the user write the file.
bool MayWrite(const std::string& linuxPath, const struct stat& st);

// Win32 attributes for a file of the given name: directory, read-only,
// hidden (a Linux dot file), archive for other files.
DWORD AttributesOf(const struct stat& st, std::string_view name);

// 100-nanosecond intervals since 1601-01-01 (UTC).
FILETIME ToFileTime(const struct timespec& ts);

// Deletes a file as DeleteFile does; returns a Win32 error code (0: done).
DWORD DeleteLinuxFile(const std::string& linuxPath);

// Opens a file for reading without ever waiting: anything but a regular file
// (a folder, a FIFO, a device, a socket, a link that loops) is refused, a
// folder with ERROR_ACCESS_DENIED and the others as a file that cannot be
// found (ERROR_FILE_NOT_FOUND). Returns the descriptor (close-on-exec), or -1
// with the Win32 error in `error`.
int OpenForReading(const std::string& linuxPath, DWORD& error);

// Copies what is left to read of `in` to `out` at their positions; returns a
// Win32 error code.
DWORD CopyBytes(int in, int out);

// Copies a regular file with its mode and times; returns a Win32 error code.
// With failIfExists an existing target gives ERROR_FILE_EXISTS.
DWORD CopyLinuxFile(const std::string& from, const std::string& to, bool failIfExists);

// Closes a file that CreateFile or the _lopen family opened, for
// CloseHandle; false when the handle is no open file.
bool CloseFileHandle(HANDLE file);

// The table of the descriptors that the file calls opened: a descriptor in
// it is a valid HFILE and file HANDLE. TrackFile adds one (returns it);
// ForgetFile takes one out before it is closed (false when it was not in).
HFILE TrackFile(int fd);
bool ForgetFile(int fd);

}  // namespace plat::kernel
