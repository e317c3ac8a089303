// The final-quality render: the paint render's picture drawn once per pass
// with the projection shifted by a fraction of a pixel, the passes averaged
// in the accumulation buffer, so that edges come out anti-aliased. A mouse
// press stops it and leaves the previous picture.
#include <cmath>
#include <cstdlib>

#include "frame_shared/status_bar.h"
#include "model/document.h"
#include "model/settings.h"
#include "view3d/face_batches.h"
#include "view3d/view3d.h"
#include "view3d/view3d_internal.h"

// Builds one averaged picture from several slightly shifted ones. RenderFinalQuality picks the
// pass count and the matching offset table, then for each pass clears the buffers, draws the sky
// and calls AccPerspective. That call goes on through AccFrustum to SetupJitterView, so setting
// the projection also places the camera and draws the terrain, before the faces and their shadows.
// The picture is shown only when every pass was added.
const JitterPoint* GetJitterTable(uint32_t passes) {
    switch (passes) {
        case 4: return gJitter4;
        case 15: return gJitter15;
        case 24: return gJitter24;
        default: return gJitter8;
    }
}

// Takes fovy in degrees and turns it into near-plane edges: 90 with zNear 1 and aspect 1.5 gives
// top 1 and right 1.5.
void AccPerspective(double fovy, double aspect, double zNear, double zFar, double pixelDx,
                    double pixelDy, double eyeDx, double eyeDy, double focus) {
    const double half = fovy * 3.141592653589793 / 180.0 / 2.0;
    const double top = zNear / (std::cos(half) / std::sin(half));
    const double bottom = -top;
    const double right = top * aspect;
    const double left = -right;
    AccFrustum(left, right, bottom, top, zNear, zFar, pixelDx, pixelDy, eyeDx, eyeDy, focus);
}

void AccFrustum(double left, double right, double bottom, double top, double zNear, double zFar,
                double pixelDx, double pixelDy, double eyeDx, double eyeDy, double focus) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const double vw = viewport[2] > 0 ? viewport[2] : 1, vh = viewport[3] > 0 ? viewport[3] : 1;
    // Pixels become near-plane units: half a pixel, on a plane 3 wide over 600 pixels, shifts the
    // frustum by -0.0025. The focus is a divisor even when the eye offset is zero, so it must not
    // be 0.
    const double dx = -(pixelDx * (right - left) / vw + eyeDx * zNear / focus);
    const double dy = -(pixelDy * (top - bottom) / vh + eyeDy * zNear / focus);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(left + dx, right + dx, bottom + dy, top + dy, zNear, zFar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(float(-eyeDx), float(-eyeDy), 0.0f);
    SetupJitterView();
}

// Needs the modelview matrix already reset by AccFrustum, since the camera is applied on top of
// it.
void SetupJitterView() {
    DesignSettings* s = CurrentSettings();
    if (!s) return;
    int w = 0, h = 0;
    GetViewSize(&w, &h);
    glViewport(0, 0, w, h);
    ApplyCamera(s);
    DrawTerrain();
}

void RenderFinalQuality(const DesignSettings* s) {
    // The passes draw over the kept picture.
    ForgetKeptPicture();
    SetupRenderView();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const double aspect = double(viewport[2]) / double(viewport[3] > 0 ? viewport[3] : 1);
    glClear(GL_ACCUM_BUFFER_BIT);
    const uint32_t n = GetFinalPasses(s);
    const JitterPoint* table = GetJitterTable(n);
    const bool shadows = Get(s, DS_SHADOWS) != 0;
    uint32_t done = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (gRenderAborted) break;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClear(GL_STENCIL_BUFFER_BIT);
        DrawSky(true, i);
        AccPerspective(gFieldOfView, aspect, 1.0, 40000.0, table[i].x, table[i].y, 0.0, 0.0, 1.0);
        if (i == 0) gFirstFinalPass = 1;
        DrawSceneFaces(gSceneFaces);
        if (shadows && !gRenderAborted) {
            gShadowPass = 1;
            DrawSceneFaces(gSceneFaces);
            gShadowPass = 0;
        }
        // Cleared before the abort check, so a stopped first pass does not leave it set.
        if (i == 0) gFirstFinalPass = 0;
        if (gRenderAborted) break;
        // The weights add up to 1 (8 passes give 0.125 each), so the sum is returned unscaled.
        glAccum(GL_ACCUM, 1.0f / float(n));
        ++done;
    }
    if (done == n && !gRenderAborted) {
        glAccum(GL_RETURN, 1.0f);
        FinishRender();
    }
}
