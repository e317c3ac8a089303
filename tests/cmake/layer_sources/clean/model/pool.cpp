// Above the layer: the standard library's headers, the layer's and OpenGL's.
#include <cstdio>
#include <stdint.h>
#include <vector>
#include <windows.h>
#include <GL/gl.h>
#include <sanitizer/asan_interface.h>

#include "model/pool.h"
