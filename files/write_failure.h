// What the user is told when an export could not write its file.
#pragma once

#include <windows.h>

// A message box (titled with the alert title) that says which file could not
// be written and why: the system's text of the error the write left. `what`
// names the kind of file ("DXF", "BMP").
void ShowWriteFailure(const char* what, const char* path, DWORD error);
