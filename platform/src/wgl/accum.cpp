// glAccum, glClearAccum and the accumulation bit of glClear, per context, on
// an RGBA float buffer the size of the framebuffer. As OpenGL has it, every
// operation (and the clear) touches only the scissor box when the scissor
// test is on. GL_RETURN writes value x buffer, clamped, into the colour
// buffer through a framebuffer blit, which no per-fragment operation but the
// scissor test affects; the state it touches is put back.
#include <algorithm>
#include <vector>

#include "accum.h"
#include "context.h"
#include "egl.h"
#include "pixel_state.h"

extern "C" {
void __real_glClear(GLbitfield mask);
void __real_glClearAccum(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
void __real_glAccum(GLenum op, GLfloat value);
void __wrap_glClear(GLbitfield mask);
void __wrap_glClearAccum(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
void __wrap_glAccum(GLenum op, GLfloat value);
}

namespace plat::wgl {
namespace {

// The texture that carries returned values to the blit. Its name lies far
// above any name a program of this system binds.
constexpr GLuint kReturnTexture = 0xFFFFFF00u;

// The pixels an operation touches, in GL window coordinates.
struct Box {
    int x0, y0, x1, y1;
    int Width() const { return x1 - x0; }
    int Height() const { return y1 - y0; }
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

Box affected(const Context& c) {
    Box b{0, 0, c.width, c.height};
    if (glIsEnabled(GL_SCISSOR_TEST)) {
        GLint s[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_SCISSOR_BOX, s);
        b.x0 = std::max(b.x0, s[0]);
        b.y0 = std::max(b.y0, s[1]);
        b.x1 = static_cast<int>(std::min<int64_t>(b.x1, int64_t(s[0]) + s[2]));
        b.y1 = static_cast<int>(std::min<int64_t>(b.y1, int64_t(s[1]) + s[3]));
    }
    return b;
}

// The buffer keeps each pixel's values in the order B, G, R, A, the order in
// which Mesa reads and writes the colour buffer fastest.
constexpr int kChannelOf[4] = {2, 1, 0, 3};  // RGBA index of each stored value

std::vector<float>& buffer(Context& c) {
    if (c.accum.empty()) c.accum.assign(static_cast<size_t>(c.width) * c.height * 4, 0.0f);
    return c.accum;
}

// Runs fn(accumulation values of one pixel, index of the pixel in the box)
// over the box.
template <class Fn>
void forEach(Context& c, const Box& b, Fn fn) {
    std::vector<float>& acc = buffer(c);
    size_t k = 0;
    for (int y = b.y0; y < b.y1; ++y) {
        float* row = acc.data() + (static_cast<size_t>(y) * c.width + b.x0) * 4;
        for (int x = b.x0; x < b.x1; ++x, row += 4, ++k) fn(row, k);
    }
}

std::vector<uint8_t> readColor(const Box& b) {
    std::vector<uint8_t> px(static_cast<size_t>(b.Width()) * b.Height() * 4);
    PixelStateGuard guard(PixelStateGuard::kPack, 1);
    glReadPixels(b.x0, b.y0, b.Width(), b.Height(), GL_BGRA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

void accumulate(Context& c, const Box& b, float value, bool load) {
    std::vector<uint8_t> px = readColor(b);
    float weighted[256];
    for (int i = 0; i < 256; ++i) weighted[i] = value * (static_cast<float>(i) / 255.0f);
    if (load) {
        forEach(c, b, [&](float* a, size_t k) {
            for (int i = 0; i < 4; ++i) a[i] = weighted[px[k * 4 + i]];
        });
    } else {
        forEach(c, b, [&](float* a, size_t k) {
            for (int i = 0; i < 4; ++i) a[i] += weighted[px[k * 4 + i]];
        });
    }
}

void returnValues(Context& c, const Box& b, float value) {
    std::vector<uint8_t> px(static_cast<size_t>(b.Width()) * b.Height() * 4);
    forEach(c, b, [&](float* a, size_t k) {
        for (int i = 0; i < 4; ++i) {
            float v = std::clamp(a[i] * value, 0.0f, 1.0f);
            px[k * 4 + i] = static_cast<uint8_t>(static_cast<int>(v * 255.0f + 0.5f));
        }
    });
    const egl::Entry& gl = egl::Gl();
    GLint texture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glBindTexture(GL_TEXTURE_2D, kReturnTexture);
    {
        PixelStateGuard guard(PixelStateGuard::kUnpack, 1);
        if (!c.returnFramebuffer) gl.genFramebuffers(1, &c.returnFramebuffer);
        if (c.returnWidth != c.width || c.returnHeight != c.height) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, c.width, c.height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            gl.bindFramebuffer(GL_FRAMEBUFFER, c.returnFramebuffer);
            gl.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                    kReturnTexture, 0);
            c.returnWidth = c.width;
            c.returnHeight = c.height;
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, b.x0, b.y0, b.Width(), b.Height(), GL_BGRA,
                        GL_UNSIGNED_BYTE, px.data());
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, c.returnFramebuffer);
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, c.framebuffer);
    gl.blitFramebuffer(b.x0, b.y0, b.x1, b.y1, b.x0, b.y0, b.x1, b.y1, GL_COLOR_BUFFER_BIT,
                       GL_NEAREST);
    gl.bindFramebuffer(GL_FRAMEBUFFER, c.framebuffer);
}

}  // namespace

void MesaClear(GLbitfield mask) {
    __real_glClear(mask);
}

}  // namespace plat::wgl

using plat::wgl::Box;
using plat::wgl::Context;

extern "C" void __wrap_glClear(GLbitfield mask) {
    Context* c = plat::wgl::Current();
    if (c && (mask & GL_ACCUM_BUFFER_BIT)) {
        mask &= ~static_cast<GLbitfield>(GL_ACCUM_BUFFER_BIT);
        Box b = plat::wgl::affected(*c);
        if (!b.Empty()) {
            const GLfloat* v = c->clearAccum;
            const float value[4] = {v[plat::wgl::kChannelOf[0]], v[plat::wgl::kChannelOf[1]],
                                    v[plat::wgl::kChannelOf[2]], v[plat::wgl::kChannelOf[3]]};
            plat::wgl::forEach(*c, b, [&value](float* a, size_t) {
                for (int i = 0; i < 4; ++i) a[i] = value[i];
            });
        }
        if (!mask) return;
    }
    __real_glClear(mask);
}

extern "C" void __wrap_glClearAccum(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
    Context* c = plat::wgl::Current();
    if (!c) {
        __real_glClearAccum(red, green, blue, alpha);
        return;
    }
    const GLfloat v[4] = {red, green, blue, alpha};
    for (int i = 0; i < 4; ++i) c->clearAccum[i] = std::clamp(v[i], -1.0f, 1.0f);
}

extern "C" void __wrap_glAccum(GLenum op, GLfloat value) {
    Context* c = plat::wgl::Current();
    if (!c) {
        __real_glAccum(op, value);
        return;
    }
    Box b = plat::wgl::affected(*c);
    if (b.Empty()) return;
    switch (op) {
        case GL_ACCUM: plat::wgl::accumulate(*c, b, value, false); break;
        case GL_LOAD: plat::wgl::accumulate(*c, b, value, true); break;
        case GL_ADD:
            plat::wgl::forEach(*c, b, [value](float* a, size_t) {
                for (int i = 0; i < 4; ++i) a[i] += value;
            });
            break;
        case GL_MULT:
            plat::wgl::forEach(*c, b, [value](float* a, size_t) {
                for (int i = 0; i < 4; ++i) a[i] *= value;
            });
            break;
        case GL_RETURN: plat::wgl::returnValues(*c, b, value); break;
        default: break;
    }
}
