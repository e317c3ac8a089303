// The tests may drive the system.
#include <X11/Xlib.h>
