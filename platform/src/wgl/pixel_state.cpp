/*
 * Puts pixel transfers in one direction into a plain state and restores the program's settings
 * when the guard goes out of scope. The constructor saves the settings before it changes them and
 * the destructor writes them back, so the same context must be current at both ends.
 */
#include "pixel_state.h"

#include "egl.h"

namespace plat::wgl {
namespace {

// Alignment has to stay last in both tables: the constructor sets the entries before it to zero,
// which GL does not accept as an alignment.
constexpr GLenum kPackStore[] = {GL_PACK_SWAP_BYTES,   GL_PACK_LSB_FIRST, GL_PACK_ROW_LENGTH,
                                 GL_PACK_IMAGE_HEIGHT, GL_PACK_SKIP_ROWS, GL_PACK_SKIP_PIXELS,
                                 GL_PACK_SKIP_IMAGES,  GL_PACK_ALIGNMENT};
constexpr GLenum kUnpackStore[] = {
    GL_UNPACK_SWAP_BYTES, GL_UNPACK_LSB_FIRST,   GL_UNPACK_ROW_LENGTH,  GL_UNPACK_IMAGE_HEIGHT,
    GL_UNPACK_SKIP_ROWS,  GL_UNPACK_SKIP_PIXELS, GL_UNPACK_SKIP_IMAGES, GL_UNPACK_ALIGNMENT};
constexpr GLenum kScale[] = {GL_RED_SCALE, GL_GREEN_SCALE, GL_BLUE_SCALE, GL_ALPHA_SCALE};
constexpr GLenum kBias[] = {GL_RED_BIAS, GL_GREEN_BIAS, GL_BLUE_BIAS, GL_ALPHA_BIAS};

}  // namespace

PixelStateGuard::PixelStateGuard(Direction direction, GLint alignment) : direction_(direction) {
    const GLenum* names = direction == kPack ? kPackStore : kUnpackStore;
    GLenum target = direction == kPack ? GL_PIXEL_PACK_BUFFER : GL_PIXEL_UNPACK_BUFFER;
    for (int i = 0; i < kStoreCount; ++i) glGetIntegerv(names[i], &store_[i]);
    glGetIntegerv(
        direction == kPack ? GL_PIXEL_PACK_BUFFER_BINDING : GL_PIXEL_UNPACK_BUFFER_BINDING,
        &buffer_);
    glGetIntegerv(GL_MAP_COLOR, &mapColor_);
    for (int i = 0; i < 4; ++i) {
        glGetFloatv(kScale[i], &scale_[i]);
        glGetFloatv(kBias[i], &bias_[i]);
    }
    for (int i = 0; i < kStoreCount - 1; ++i) glPixelStorei(names[i], 0);
    glPixelStorei(names[kStoreCount - 1], alignment);
    // While a buffer is bound, GL takes the pixel pointer as an offset into it, not as an address
    // in memory.
    if (buffer_) egl::Gl().bindBuffer(target, 0);
    // Colour mapping, scale and bias act on reads and uploads alike, so they are neutralized
    // whatever the direction.
    glPixelTransferi(GL_MAP_COLOR, GL_FALSE);
    for (int i = 0; i < 4; ++i) {
        glPixelTransferf(kScale[i], 1.0f);
        glPixelTransferf(kBias[i], 0.0f);
    }
}

PixelStateGuard::~PixelStateGuard() {
    const GLenum* names = direction_ == kPack ? kPackStore : kUnpackStore;
    for (int i = 0; i < kStoreCount; ++i) glPixelStorei(names[i], store_[i]);
    // Zero means the constructor had nothing to unbind.
    if (buffer_)
        egl::Gl().bindBuffer(direction_ == kPack ? GL_PIXEL_PACK_BUFFER : GL_PIXEL_UNPACK_BUFFER,
                             static_cast<GLuint>(buffer_));
    glPixelTransferi(GL_MAP_COLOR, mapColor_);
    for (int i = 0; i < 4; ++i) {
        glPixelTransferf(kScale[i], scale_[i]);
        glPixelTransferf(kBias[i], bias_[i]);
    }
}

}  // namespace plat::wgl
