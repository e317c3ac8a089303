// Above the layer: the standard library's headers, the layer's and OpenGL's,
// and the tree's own, found from the tree's root, beside the including file
// or among the layer's public headers.
#include <cstdio>
#include <stdint.h>
#include <vector>
#include <windows.h>
#include <GL/gl.h>
#include <sanitizer/asan_interface.h>

#include "model/pool.h"
#include "pool_slots.h"
#include "windows.h"
