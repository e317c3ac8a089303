// Drives are no-ops: paths are mapped without their drive letters.
#include "direct.h"
#include "windows.h"

int _chdrive(int) {
    return 0;
}

int _getdrive(void) {
    return 3;
}

int _chdir(const char* path) {
    return SetCurrentDirectoryA(path) ? 0 : -1;
}
