// The dialog templates the shell runs itself (the splash picture and the
// About box, both empty; their procedures size them to the picture) and
// those of "Move" and "Rotate".
#include "plat/resource_registry.h"

#include "resources/resources.h"
#include "resources/template_ids.h"

// Describes the dialogs in code and registers each with AddDialog under its template id. The
// splash and About dialogs share one description without items. Move and Rotate list their
// controls, whose order sets the tab order and, together with WS_GROUP, decides which controls
// form a group. Neither function uses anything the other sets up.
void RegisterShellDialogs() {
    plat::res::DialogDesc picture;
    picture.style = WS_POPUP | WS_BORDER;
    picture.cx = 253;
    picture.cy = 178;
    plat::res::AddDialog(DIALOG_SPLASH, picture);
    // One description serves both ids, so a change of size or style above reaches both dialogs.
    plat::res::AddDialog(DIALOG_ABOUT, picture);
}

void RegisterMoveRotateDialogs() {
    using plat::res::DialogDesc;
    using plat::res::DialogItemDesc;
    constexpr DWORD kModal = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
    constexpr DWORD kRadio = BS_AUTORADIOBUTTON | WS_TABSTOP;
    constexpr DWORD kField = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    constexpr DWORD kLabel = SS_RIGHT | WS_GROUP;
    constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
    constexpr DWORD kDefault = BS_DEFPUSHBUTTON | WS_TABSTOP;

    DialogDesc move;
    move.style = kModal;
    move.cx = 159;
    move.cy = 54;
    move.caption = "Move";
    // A label ends just before its field: "X Axis" runs from 7 to 7 + 36 = 43 and its field starts
    // at 46.
    move.items = {
        {"BUTTON", "Cartesian", 9, kRadio, 0, 5, 3, 44, 10},
        {"BUTTON", "Polar", 10, kRadio | WS_GROUP, 0, 53, 3, 37, 10},
        {"STATIC", "X Axis", 7, kLabel, 0, 7, 20, 36, 10},
        {"EDIT", "", 5, kField, 0, 46, 18, 36, 13},
        {"STATIC", "Y Axis", 8, kLabel, 0, 5, 36, 37, 10},
        {"EDIT", "", 6, kField, 0, 46, 34, 36, 13},
        {"BUTTON", "OK", IDOK, kDefault, 0, 109, 7, 46, 14},
        {"BUTTON", "Cancel", IDCANCEL, kButton, 0, 109, 22, 46, 14},
    };
    plat::res::AddDialog(DIALOG_MOVE, move);

    DialogDesc rotate;
    rotate.style = kModal;
    rotate.cx = 161;
    rotate.cy = 44;
    rotate.caption = "Rotate";
    // Degrees opens the group and the WS_GROUP of the label after Radians closes it, so checking
    // one of these automatic radio buttons clears the other.
    rotate.items = {
        {"BUTTON", "Degrees", 6, kRadio | WS_GROUP, 0, 12, 4, 39, 10},
        {"BUTTON", "Radians", 7, kRadio, 0, 55, 5, 42, 9},
        {"STATIC", "Angle:", 100, kLabel, 0, 2, 22, 40, 8},
        {"EDIT", "", 3, kField, 0, 45, 21, 44, 13},
        {"BUTTON", "OK", IDOK, kDefault, 0, 111, 6, 46, 14},
        {"BUTTON", "Cancel", IDCANCEL, kButton, 0, 111, 22, 46, 14},
    };
    plat::res::AddDialog(DIALOG_ROTATE, rotate);
}
