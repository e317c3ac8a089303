// Several keys of one private profile written in one replacement of its
// file, so that a program killed half-way leaves the file as it was before
// all of them or after all of them, never a mix. Win32 keeps a profile's
// writes in a cache of its own and writes them out when asked to
// (WritePrivateProfileStringA with NULL section, key and value); the layer
// writes each change at once, unless the file's writes are held:
//
//     plat::HoldProfileWrites(file);
//     WritePrivateProfileStringA("Colors", "Red", "1", file);   // held
//     WritePrivateProfileStringA("Colors", "Green", "2", file); // held
//     WritePrivateProfileStringA(nullptr, nullptr, nullptr, file);  // one replacement
//
// While the writes are held, every read of the file (GetPrivateProfileString,
// GetPrivateProfileInt, the lists of sections and keys) sees them. The flush
// writes the file once, through the replacing write (plat/replace_file.h),
// and ends the hold; held writes that change nothing write nothing. A flush
// naming no file (NULL) writes every file held. Writes still held when the
// layer shuts down or the process exits are written then.
#pragma once

#include "windows.h"

namespace plat {

// Holds the writes to the private profile `file` (named as the profile calls
// name it) until the flush. Holding a file already held changes nothing.
// FALSE with the last error when the name cannot be a profile's.
BOOL HoldProfileWrites(LPCSTR file);

}  // namespace plat
