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
// made.
bool CreateStreamFile(const char* path);
// A file written whole or not at all: BeginReplacingFile makes a scratch file
// beside the target (the target's name with "~"; one left by a write that
// was cut short is made anew) as the stream file, and FinishReplacingFile
// closes it and, when every write and the close succeeded, renames it over
// the target. A write cut short by a full disk, a failure or the end of the
// program leaves the target as it was. On failure the scratch file is gone
// and GetLastError tells why (the error of the step that failed first).
// The target is the file that the path names through its links (a link
// stays a link and names the new file), and the new file has the old one's
// mode, owner and group (as far as the user may give them) from the start. A read-only target is
// refused at once (ERROR_ACCESS_DENIED).
bool BeginReplacingFile(const char* target);
bool FinishReplacingFile(bool written);
// The system's error of the first write that failed since the stream file
// was made; ERROR_SUCCESS while every write succeeded.
DWORD StreamWriteError();

// Frees the private scrap block and sets its size and mark to 0.
void FreePrivateScrap();
