// The writing half of the stream layer (design program only): big-endian
// values and raw blocks to the one open file or to the growing private scrap.
//
// File writes are buffered and reach the file in blocks, at the latest when
// CloseStreamFile flushes them. Every write is checked, the flush too: a
// failed or short write sets gStreamFailed, and the operations that write a
// file report failure when it is set or when the close fails.
#pragma once

#include <cstdint>

#include "shared/stream.h"

// Writes n raw bytes; false (and gStreamFailed set) when they could not all be
// written. In scrap mode the block grows by n bytes; when it cannot grow the
// scrap is dropped, so a later paste finds nothing.
bool WriteSome(const void* buffer, int32_t n);
bool WriteShort(uint16_t v);
bool WriteShort(int16_t v);
bool WriteLong(uint32_t v);
bool WriteLong(int32_t v);
bool WriteFloat(float v);
// The file header: the long gWriteVersion, then the short 2.
bool DoWriteHeader();

// Creates the file, or truncates it when it exists, into gFileRef (closing
// any file still open) and resets the stream state; false when it cannot be
// made. Written in place: for the catalogue's build tools; what the programs
// write is replaced whole (below).
bool CreateStreamFile(const char* path);
// A file written whole or not at all, through the layer's replacing write
// (plat/replace_file.h): BeginReplacingFile makes a scratch file of its own
// in the folder of the file that the target names through its links, as the
// stream file; FinishReplacingFile writes what is buffered and, when every
// write succeeded, has the layer flush it to the disk and rename it over
// that file. A write cut short by a full disk, a failure or the end of the
// program leaves the file as it was; the user's other files (NAME~ too)
// stay. On failure the scratch file is gone and GetLastError tells why (the
// error of the step that failed first): a loop of links, a name that leads
// to a device or a folder, a read-only file or a folder the user may not
// write in are refused at once, before anything is made. A copy of the
// file's old content that a write in place cut short kept beside it stays,
// unless dropKept says that the user was told of it: then it goes once the
// file is whole.
bool BeginReplacingFile(const char* target, bool dropKept = false);
bool FinishReplacingFile(bool written);
// The system's error of the first write that failed since the stream file
// was made; ERROR_SUCCESS while every write succeeded.
DWORD StreamWriteError();

// Frees the private scrap block and sets its size and mark to 0.
void FreePrivateScrap();
