// Stand-in for the BMP export until the 3D view renders a picture to save:
// it writes nothing.
#include "files/files.h"

void ExportBMP(const char*) {}
