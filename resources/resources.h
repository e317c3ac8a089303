// The program's resources, registered with the platform's resource tables at
// start-up, before anything loads a menu, string, picture or dialog.
#pragma once

// Every bitmap (by number), cursor (by name, with its hot spot) and the
// program icon 1.
void RegisterPictures();
