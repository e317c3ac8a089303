// The library's one sheet and its window.
#pragma once

#include <windows.h>

#include <string>

#include "sheet/core/sheet_model.h"

namespace sheet {

struct Library {
    Sheet cells;
    std::string title;
    // The cell, or with row -1 the column, that settings apply to.
    int targetRow = 1, targetColumn = 1;
    // The cursor the user moves, and the first row and column in view.
    int activeRow = 1, activeColumn = 1;
    int topRow = 1, leftColumn = 1;
    bool editing = false;
    std::string edit;
    HWND window = nullptr;
    HFONT font = nullptr;
    bool modal = false;
    bool ended = false;
};

Library& State();

inline constexpr const char* kSheetClass = "TallymoorSheet";

// Registers the window class (once); false when it cannot be.
bool RegisterSheetClass();
// The sheet window, made hidden when there is none yet.
HWND SheetWindow();
// Repaints the sheet and sets its scroll bars after a change.
void SheetChanged();
// Broadcasts "CLOSING SPREADSHEET" to every program.
void BroadcastClosing();

}  // namespace sheet
