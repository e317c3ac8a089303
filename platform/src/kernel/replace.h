// The replacing write (plat/replace_file.h) on Linux paths, for the layer's
// own writers (the private profiles) and the public calls alike.
#pragma once

#include <string>

#include "windows.h"

namespace plat::kernel {

// Begins replacing the file that linuxPath names: `fd` is the scratch file's
// descriptor, in the layer's table (a valid HFILE). With dropKept, the
// commit removes the kept copy that a cut write in place left beside the
// file. Returns a Win32 error.
DWORD BeginReplacement(const std::string& linuxPath, int& fd, bool dropKept = false);
// Flushes the scratch file, renames it over the file, flushes the folder and
// closes the descriptor (which leaves the table). Returns a Win32 error;
// ERROR_INVALID_HANDLE when fd is no replacement.
DWORD CommitReplacement(int fd);
// For a descriptor about to be closed: when it is a replacement's, its
// scratch file goes (the descriptor itself stays open).
void AbandonReplacement(int fd);

// The whole content of the regular file at linuxPath, as a write in place
// leaves it whole: one running is waited for, and the kept copy of a write
// in place cut short is put back in the file first (read in its place when
// the user may not write the file). At most `most` bytes are read. A Win32
// error: ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND when there is no such
// file (anything but a regular file counts as none), ERROR_ACCESS_DENIED
// when the file exists but the user may not read it.
DWORD ReadSettledFile(const std::string& linuxPath, std::string& bytes, size_t most);

// fsync of a descriptor, as FlushFileBuffers does it: a descriptor of
// something that keeps no data has nothing to flush. A Win32 error.
DWORD FlushDescriptor(int fd);

// Flushes the folder that holds linuxPath to the disk (its entries: a file
// made, renamed or deleted there); a Win32 error.
DWORD FlushFolderOf(const std::string& linuxPath);

}  // namespace plat::kernel
