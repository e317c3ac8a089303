#include "draw.h"
#include "X11/Xlib.h"
