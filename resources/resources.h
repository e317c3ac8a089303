// The program's resources, registered with the platform's resource tables at
// start-up, before anything loads a menu, string, picture or dialog.
#pragma once

// Every bitmap (by number or name), cursor (by name, with its hot spot) and
// icon.
void RegisterPictures();

// Every resource of the design program: the pictures, menu 128 and the
// accelerators "MdiAccel", the string table, every dialog template and the DXF
// texts. Start-up calls it once.
void RegisterResources();
void RegisterMenus();
void RegisterStrings();
void RegisterShellDialogs();
// The dialogs of the tool defaults, the design's values and single objects.
void RegisterDesignDialogs();
// "Move" and "Rotate".
void RegisterMoveRotateDialogs();
// The custom resources "HDRS" and "TLRS" (id 1): the texts that open and
// close a DXF export.
void RegisterDxfTexts();
