// The layer includes the system's headers.
#include <sys/mman.h>
#include <X11/Xlib.h>
