// What the user is told when an export could not write its file.
#pragma once

#include <windows.h>

#include <string>

// A message box (titled with the alert title) that says which file could not
// be written and why: the system's text of the error the write left. `what`
// names the kind of file ("DXF", "BMP").
void ShowWriteFailure(const char* what, const char* path, DWORD error);
// The same box for any sentence: text, then the system's text of error (none
// for ERROR_SUCCESS).
void ShowFailureAndReason(std::string text, DWORD error);
// The system's text of the error a write left, on one line: for a folder the
// user may not write in, it names the folder the write was refused in. ""
// for ERROR_SUCCESS and for an error without a text.
std::string FailureReason(DWORD error);
