// The program's resources, registered with the platform's resource tables at
// start-up, before anything loads a menu, string, picture or dialog.
#pragma once

// Every bitmap (by number), cursor (by name, with its hot spot) and the
// program icon 1.
void RegisterPictures();

// Every resource of the design program: the pictures, menu 128 and the
// accelerators "MdiAccel", the string table and the shell's dialog
// templates. Start-up calls it once.
void RegisterResources();
void RegisterMenus();
void RegisterStrings();
void RegisterShellDialogs();
