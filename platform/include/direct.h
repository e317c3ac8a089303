// The C runtime's drive and folder calls. There is one file system and no
// drive letters: every drive is the current one, and changing it does
// nothing.
#pragma once

#include "windef.h"

// Makes a drive current: a no-op that succeeds (0) for any number, since a
// folder's path, whatever its first character, names no drive here.
int _chdrive(int drive);
// The current drive: 3 (C).
int _getdrive(void);
// Makes a folder current, with the layer's path mapping: 0, or -1.
int _chdir(const char* path);
