// Keeps the program's pixel-transfer state out of the layer's own pixel
// reads and writes: saves the pack (or unpack) store, its buffer binding and
// the colour scale, bias and map, sets the defaults (with the alignment the
// layer asks for), and puts the program's values back on leaving.
#pragma once

#include <GL/gl.h>

namespace plat::wgl {

class PixelStateGuard {
public:
    enum Direction { kPack, kUnpack };
    PixelStateGuard(Direction direction, GLint alignment);
    ~PixelStateGuard();
    PixelStateGuard(const PixelStateGuard&) = delete;
    PixelStateGuard& operator=(const PixelStateGuard&) = delete;

private:
    static constexpr int kStoreCount = 8;
    Direction direction_;
    GLint store_[kStoreCount];
    GLint buffer_ = 0;
    GLint mapColor_ = 0;
    GLfloat scale_[4];
    GLfloat bias_[4];
};

}  // namespace plat::wgl
