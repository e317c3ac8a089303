// The table as a program starts: every entry unfilled, answering its neutral
// value. It is set before any code runs, so a layer above may fill it from
// any initialiser.
#include "view3d/upcalls.h"

constinit View3DUpcalls gView3DUpcalls;
