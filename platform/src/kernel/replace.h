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

// fsync of a descriptor, as FlushFileBuffers does it: a descriptor of
// something that keeps no data has nothing to flush. A Win32 error.
DWORD FlushDescriptor(int fd);

// Flushes the folder that holds linuxPath to the disk (its entries: a file
// made, renamed or deleted there); a Win32 error.
DWORD FlushFolderOf(const std::string& linuxPath);

}  // namespace plat::kernel
