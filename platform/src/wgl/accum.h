// Accumulation done by the layer. Mesa has no accumulation buffer on a
// framebuffer object, so the link options of the platform library route the
// program's glAccum, glClearAccum and glClear to the layer's versions
// (__wrap_glAccum, ...); the layer reaches Mesa's own as __real_gl*.
#pragma once

#include <GL/gl.h>

namespace plat::wgl {

// glClear as Mesa does it, for the bits Mesa has.
void MesaClear(GLbitfield mask);

}  // namespace plat::wgl
