// The edit windows of text objects: a text object keeps its text in a
// multi-line edit control on the plan view, which it owns with its font.
#pragma once

#include <windows.h>

#include "model/records.h"

// The style of a text object's edit window: a visible multi-line child that
// takes Enter as a line break and scrolls down with its lines.
inline constexpr DWORD TEXT_EDIT_STYLE = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN |
                                         ES_WANTRETURN | ES_AUTOVSCROLL | ES_MULTILINE;
// That style with the alignment of an alignment code (TEXT_ALIGN_RIGHT,
// TEXT_ALIGN_CENTER, else left).
DWORD TextEditStyle(int alignment);
// A new edit window for a text object ("EDIT", control id 1) in the plan
// window given as parent; none when it could not be made.
HWND CreateTextEdit(DWORD style, int x, int y, int width, int height, HWND parent);
// Ends the editing in progress: the edit window loses the focus to the plan
// and every selected text left empty is deleted.
void EndEditChild();
// A new edit window with the alignment code (40 right, 42 centre, else left)
// holding the old one's text and font; the old window when it has no text,
// none when the new one could not be made.
HWND CommitTextEdit(HWND edit, int16_t alignment, ObjectRecord* text);
