// The Win32 API of this system's platform layer, ANSI build.
#pragma once

#include <string.h>

#include "windef.h"
#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"
#include "winuser_menus.h"
#include "winuser_dialogs.h"
#include "winuser_process.h"

// The entry point every program defines; platform_main calls it.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
