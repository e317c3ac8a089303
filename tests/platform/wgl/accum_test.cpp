// The accumulation buffer the layer provides: glClearAccum, the accumulation
// bit of glClear and glAccum's five operations.
#include <array>

#include "wgl_fixture.h"

using wgltest::GLTest;

namespace {

// Checks the accumulation buffer of an OpenGL context on an 8x6 window by comparing bytes read
// back from the framebuffer with fixed expected values. The tests share one pattern: clear the
// accumulation buffer, paint a flat colour, combine it with glAccum, then bring the result back
// with GL_RETURN. Where the colour buffer is overpainted before the return, a match can only come
// from the accumulation buffer. SetUp makes the context current, which the static helpers rely on.
class Accum : public GLTest {
protected:
    void SetUp() override {
        view = MakeView(0, 0, 8, 6);
        SetUpGL(view);
    }
    // Uses glClear and not a drawn shape, so blending and the depth, stencil and alpha tests do
    // not affect it, but an enabled scissor box does.
    static void FillColor(float r, float g, float b, float a) {
        glClearColor(r, g, b, a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Coordinates count from the bottom left, as in OpenGL, and no swap is needed because the
    // framebuffer is read directly.
    static std::array<int, 4> ColorAt(int x, int y) {
        uint8_t p[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2], p[3]};
    }
    HWND view = nullptr;
};

struct Step {
    GLenum op;
    float value;
};
struct Case {
    const char* what;
    std::vector<Step> steps;  // after the accumulation buffer was cleared to 0.12
    std::array<int, 4> want;  // the colour after GL_RETURN 1.0
};

}  // namespace

// Expected bytes are the accumulated values clamped to 0..1 and scaled by 255. GL_ACCUM 0.5 gives
// red 0.12 + 0.5 x 0.2 = 0.22, or 56.1, read as 56. In the last row red is 0.2 - 0.35 = -0.15 and
// comes back as 0, while blue is 0.6 - 0.35 = 0.25, read as 64.
TEST_F(Accum, OperationsCombineTheColourBufferAsOpenGLDefinesThem) {
    // Colour buffer (0.2, 0.4, 0.6, 1.0) = bytes (51, 102, 153, 255).
    const std::vector<Case> cases = {
        {"clear only", {}, {31, 31, 31, 31}},
        {"accum adds value x colour", {{GL_ACCUM, 0.5f}}, {56, 82, 107, 158}},
        {"load replaces", {{GL_LOAD, 0.6f}}, {31, 61, 92, 153}},
        {"add adds the value", {{GL_LOAD, 1.0f}, {GL_ADD, 0.25f}}, {115, 166, 217, 255}},
        {"mult scales", {{GL_LOAD, 1.0f}, {GL_MULT, 0.6f}}, {31, 61, 92, 153}},
        {"negative values", {{GL_LOAD, 1.0f}, {GL_ADD, -0.35f}}, {0, 13, 64, 166}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glClearAccum(0.12f, 0.12f, 0.12f, 0.12f);
        glClear(GL_ACCUM_BUFFER_BIT);
        FillColor(0.2f, 0.4f, 0.6f, 1.0f);
        for (const Step& s : c.steps) glAccum(s.op, s.value);
        // A return that did nothing would leave this white, which matches no row of the table.
        FillColor(1, 1, 1, 1);
        glAccum(GL_RETURN, 1.0f);
        EXPECT_EQ(ColorAt(3, 2), c.want);
        // (7, 5) is the far corner of the window, so a return that covers only part of it is
        // noticed.
        EXPECT_EQ(ColorAt(7, 5), c.want);
        // Mesa knows nothing of it: no error comes back.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(Accum, ReturnScalesClampsAndAveragesPasses) {
    glClearAccum(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_ACCUM_BUFFER_BIT);
    const float passes[3][3] = {{1, 0, 0}, {0, 1, 0}, {1, 1, 1}};
    for (const auto& p : passes) {
        FillColor(p[0], p[1], p[2], 1);
        // Three weights of a third make a mean: red and green are lit in two passes, giving 170,
        // blue in one, giving 85, and alpha in all three, giving 255.
        glAccum(GL_ACCUM, 1.0f / 3);
    }
    glAccum(GL_RETURN, 1.0f);
    EXPECT_EQ(ColorAt(0, 0), (std::array<int, 4>{170, 170, 85, 255}));
    // A return leaves the accumulated values alone, so they can be returned again: times 3 they
    // reach at least 1 and clamp to 255, times -1 they clamp to 0.
    glAccum(GL_RETURN, 3.0f);
    EXPECT_EQ(ColorAt(0, 0), (std::array<int, 4>{255, 255, 255, 255}));
    glAccum(GL_RETURN, -1.0f);
    EXPECT_EQ(ColorAt(0, 0), (std::array<int, 4>{0, 0, 0, 0}));
}

TEST_F(Accum, ReturnIgnoresFragmentOperationsAndRestoresTheStateItTouched) {
    glClearAccum(0.6f, 0.2f, 0.8f, 1.0f);
    glClear(GL_ACCUM_BUFFER_BIT);
    FillColor(0, 0, 0, 0);
    // State a final render may leave on, and state the layer must not disturb.
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_ONE);  // would keep the colour unchanged
    glEnable(GL_DEPTH_TEST);
    // GL_NEVER, here and in the stencil and alpha tests, discards fragments, so a return drawn
    // with this state active would leave the zeros in place.
    glDepthFunc(GL_NEVER);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_NEVER, 1, 1);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_NEVER, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // If the return applied this bias, green would be 0.2 + 0.5 = 0.7 and not the 51 expected
    // below.
    glPixelTransferf(GL_GREEN_BIAS, 0.5f);
    glAccum(GL_RETURN, 1.0f);
    // glReadPixels applies pixel transfer too, so the bias must be gone before ColorAt reads.
    glPixelTransferf(GL_GREEN_BIAS, 0.0f);
    EXPECT_EQ(ColorAt(4, 4), (std::array<int, 4>{153, 51, 204, 255}));
    GLint binding = 0, unpack = 0, pack = 0, fb = 0, depthFunc = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
    glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(binding, static_cast<GLint>(tex));
    EXPECT_EQ(unpack, 2);
    EXPECT_EQ(pack, 1);
    EXPECT_EQ(depthFunc, GL_NEVER);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    // Drawing afterwards still lands in the window's framebuffer.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fb);
    GLint read = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    EXPECT_EQ(fb, read);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
    FillColor(1, 0, 0, 1);
    ASSERT_TRUE(SwapBuffers(GetDC(view)));
    EXPECT_EQ(ScreenAt(view, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Accum, TheScissorBoxLimitsEveryOperation) {
    glClearAccum(0, 0, 0, 0);
    glClear(GL_ACCUM_BUFFER_BIT);
    FillColor(1, 1, 1, 1);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 4, 3);
    glClearAccum(1, 0, 0, 1);
    glClear(GL_ACCUM_BUFFER_BIT);  // the clear too
    // Inside the box (1, 0, 0, 1) minus white is (0, -1, -1, 0). The unscissored GL_ADD makes that
    // (0.4, -0.6, -0.6, 0.4), returned as (102, 0, 0, 102), and makes the untouched zeros outside
    // 0.4, or 102.
    glAccum(GL_ACCUM, -1.0f);      // red 0, others -1 inside
    glDisable(GL_SCISSOR_TEST);
    glAccum(GL_ADD, 0.4f);
    glEnable(GL_SCISSOR_TEST);
    // Covers x from 2 to 7, overlapping the first box in columns 2 and 3 and leaving columns 0 and
    // 1 white.
    glScissor(2, 0, 6, 6);
    FillColor(0, 0, 1, 1);
    glAccum(GL_RETURN, 1.0f);
    glDisable(GL_SCISSOR_TEST);
    EXPECT_EQ(ColorAt(0, 0), (std::array<int, 4>{255, 255, 255, 255}));  // outside the return
    EXPECT_EQ(ColorAt(2, 0), (std::array<int, 4>{102, 0, 0, 102}));
    EXPECT_EQ(ColorAt(4, 0), (std::array<int, 4>{102, 102, 102, 102}));
    EXPECT_EQ(ColorAt(5, 5), (std::array<int, 4>{102, 102, 102, 102}));
}

TEST_F(Accum, TheBufferFollowsTheFramebufferSize) {
    SetWindowPos(view, nullptr, 0, 0, 30, 20, SWP_NOMOVE | SWP_NOZORDER);
    session.Run();
    glViewport(0, 0, 30, 20);
    glClearAccum(0, 0, 0, 0);
    glClear(GL_ACCUM_BUFFER_BIT);
    FillColor(0, 1, 0, 1);
    glAccum(GL_LOAD, 1.0f);
    FillColor(0, 0, 0, 1);
    glAccum(GL_RETURN, 1.0f);
    // (29, 19) lies far outside the old 8x6 area, and after the black fill its green can only come
    // from the accumulation buffer.
    EXPECT_EQ(ColorAt(29, 19), (std::array<int, 4>{0, 255, 0, 255}));
}
