// The paint render of the view: camera and projection, sky, ground or
// terrain, every face with its texture or its shaded colour, billboards,
// floor cut-outs through the stencil buffer and, when the design asks for
// them, planar shadows. A mouse press stops it; the old picture then stays.
#include <GL/glu.h>

#include <cmath>
#include <vector>

#include "frame_shared/drawing.h"
#include "frame_shared/status_bar.h"
#include "model/document.h"
#include "model/settings.h"
#include "model/units.h"
#include "shared/rounding.h"
#include "view3d/face_batches.h"
#include "view3d/upcalls.h"
#include "view3d/view3d.h"
#include "view3d/view3d_internal.h"

// Set to 1 only around the second walk of the faces in RenderScene; FacesOneByOne reads it to draw
// shadows instead of surfaces.
uint8_t gShadowPass = 0;
// Raised by RenderStopRequested and kept up until RenderScene clears it, so later stages of the
// same render can see that it was stopped.
uint8_t gRenderAborted = 0;
uint8_t gFirstFinalPass = 0;
uint32_t gSceneFaceCount = 0;
uint32_t gRenderProgress = 0;
// Vertical angle in degrees, as gluPerspective takes it. SetupRenderView and LoadPaintView copy it
// from the fly or walk value before they load the projection.
float gFieldOfView = 45.0f;
float gShadowMatrix[16] = {};
// With gLastFaceColor, remembers the face DrawFace drew last, so that a curved side can carry on
// from the piece before it. The result therefore depends on drawing order.
ObjectRecord* gLastFaceOwner = nullptr;
RGB16 gLastFaceColor = RGB16_BLACK;
uint8_t gRenderFromPaint = 0;
float gEyeHeight = 96.0f;
float gFlyDistance = 2000.0f;
float gFlyFieldOfView = 38.0f;
float gWalkFieldOfView = 45.0f;
uint32_t gFieldOfViewCommand = 5318;

namespace {

constexpr RGB16 kWhite{65535, 65535, 65535};

void Color(RGB16 c) {
    // Dividing by 257 brings 16-bit channels down to bytes: 65535 gives 255 and 32896 gives 128.
    glColor3ub(GLubyte(c.red / 257), GLubyte(c.green / 257), GLubyte(c.blue / 257));
}

bool IsFloorLikeKind(uint16_t kind) {
    return kind == OBJ_FLOORING || kind == OBJ_ROOM_FLOOR || kind == OBJ_CEILING ||
           kind == OBJ_FLOOR_UNDERSIDE;
}

bool StopRequested() {
    return RenderStopRequested();
}

// The faces walked from the scene list and drawn one by one.
struct FacesOneByOne {
    // Head of a list linked through next. A callback that returns false ends the walk.
    FaceRecord* first;
    template <typename Fn>
    void ForEach(Fn fn) {
        for (FaceRecord* f = first; f; f = f->next)
            if (!fn(*f)) return;
    }
    template <typename Fn>
    void ForEachOfPass(int, Fn fn) {
        // The pass number is ignored and the whole list is walked again; the test in
        // DrawScenePasses picks the faces that belong to the pass.
        ForEach(fn);
    }
    static bool IsBillboard(const FaceRecord& f) { return f.faceKind == FACE_BILLBOARD; }
    static bool IsCutOut(const FaceRecord& f) { return f.objectKind == OBJ_FLOOR_CUTOUT; }
    static bool IsFloor(const FaceRecord& f) { return IsFloorLikeKind(f.objectKind); }
    static bool Reaches(const FaceRecord&) { return true; }
    void Face(FaceRecord& f) {
        if (gShadowPass)
            DrawFaceShadow(&f);
        else
            DrawFace(&f);
    }
    void Billboard(FaceRecord& f) {
        if (gShadowPass)
            DrawBillboardShadow(&f);
        else
            DrawBillboard(&f);
    }
    // Nothing is ever queued here, as each face is drawn at once, so there is nothing to send or
    // throw away.
    void Flush() {}
    void Discard() {}
};

// The three passes over the faces: everything but floors and cut-outs, then
// the cut-outs into the stencil, then the floors where no cut-out lies. A
// held button stops them before any face that can make a pixel of what is
// drawn, and before the first one; the wave steps there too. (A paint that
// draws only a part of the view leaves most faces out: asking for the
// buttons before each of them would cost more than drawing the part.)
template <typename Faces>
void DrawScenePasses(Faces& faces) {
    // The first final pass counts the faces; later final passes show their progress against that
    // total.
    if (gFirstFinalPass) gSceneFaceCount = 0;
    bool stopped = false;
    bool first = true;
    faces.ForEach([&](auto& f) {
        // The first face asks even when it reaches no pixel, so a button already held is noticed
        // at once.
        const bool asks = first || faces.Reaches(f);
        first = false;
        if (asks && StopRequested()) {
            stopped = true;
            return false;
        }
        if (gFirstFinalPass) {
            ++gSceneFaceCount;
        } else if (gFinalQuality) {
            ++gRenderProgress;
            ShowRenderProgress(int32_t(gRenderProgress), gSceneFaceCount);
        }
        if (faces.IsBillboard(f))
            faces.Billboard(f);
        else if (!(faces.IsFloor(f) || faces.IsCutOut(f)))
            faces.Face(f);
        if (!gFinalQuality && asks) AnimateRendering();
        return true;
    });
    if (stopped) {
        // A stop here leaves out the cut-outs and floors as well, since the function returns
        // before their passes.
        faces.Discard();
        return;
    }
    // Queued faces must be drawn before the cut-outs change the stencil and blend state, or they
    // would be drawn under that state.
    faces.Flush();
    // One of the passes after the first: the faces (no billboards) the test
    // picks, each after the stop check.
    auto pass = [&](int which, auto pick) {
        bool firstOfPass = true;
        faces.ForEachOfPass(which, [&](auto& f) {
            // Billboards were all drawn in the first pass whatever their object kind, so they are
            // skipped here to avoid drawing them twice.
            if (faces.IsBillboard(f) || !pick(f)) return true;
            const bool asks = firstOfPass || faces.Reaches(f);
            firstOfPass = false;
            if (asks && StopRequested()) {
                stopped = true;
                return false;
            }
            faces.Face(f);
            if (!gFinalQuality && asks) AnimateRendering();
            return true;
        });
        if (stopped)
            faces.Discard();
        else
            faces.Flush();
    };
    DrawCutOutsAndFloors([&] { pass(2, [&](const auto& f) { return faces.IsCutOut(f); }); },
                         [&] { pass(3, [&](const auto& f) { return faces.IsFloor(f); }); });
    // While this flag is set RenderStopRequested refuses to stop, so the first picture after a
    // change is carried through. Clearing it lets a held button stop the next walk.
    gSceneChanged = 0;
}

// The colour with the value given, kept within 0..65535 (a value that is no
// number, from a face whose points are, gives black).
RGB16 WithValue(const HSV16& hsv, double value) {
    RGB16 out;
    HSVToRGB({hsv.hue, hsv.saturation, TruncToU16(value)}, &out);
    return out;
}

void Vertex(const double p[3]) {
    glVertex3d(p[0], p[1], p[2]);
}

}  // namespace

// More than a query: a yes also raises gRenderAborted for the rest of the render.
bool RenderStopRequested() {
    if (!gSceneChanged && IsMouseButtonDown()) {
        gRenderAborted = 1;
        return true;
    }
    return false;
}

void DrawCutOutsAndFloors(const std::function<void()>& cutOuts,
                          const std::function<void()>& floors) {
    // The floor cut-outs mark the stencil, writing depth but no colour.
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 1);
    // All three outcomes replace the stencil value, so a cut-out marks its pixels even where
    // something nearer hides it.
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    glEnable(GL_BLEND);
    // The factors multiply the new colour by 0 and the old one by 1, which keeps the picture as it
    // is while depth is still written.
    glBlendFunc(GL_ZERO, GL_ONE);
    cutOuts();
    glDisable(GL_BLEND);
    // Only pixels without the mark pass, and the KEEP operations below leave the marks in place
    // for all the floors that follow.
    glStencilFunc(GL_NOTEQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    // Floors are drawn only where no cut-out lies over them.
    if (!gRenderAborted) floors();
    glDisable(GL_STENCIL_TEST);
}

// Lets a shadow darken a pixel once: the first fragment that passes sets the mark and later ones
// are refused. Without it two overlapping shadows at alpha 64 would leave about 56% of the light
// instead of 75%. The caller must switch off blending and the stencil test afterwards.
void ShadowState() {
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_NOTEQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// The gradient kind of a face: its part's kind, kept off the first floor
// only for roofs, roof pieces, step side panels and handrails.
uint16_t GradientKind(const FaceRecord* face) {
    uint16_t k = face->builtPartKind;
    const ObjectRecord* part = face->builtPart;
    if (part && part->layer && !LayerNameIs(part->layer, "First Floor")) {
        switch (k) {
            case 14:
            case 32:
            case 33:
            case 34:
            case 35:
            case 41:
            case 42:
            case 44: break;
            // Kind 0 selects the default gradient in ShadeFacePoints. A part of kind 21 thus
            // darkens toward v = 1 on the first floor and toward v = 0 on another; a part without
            // a layer keeps its kind.
            default: k = 0; break;
        }
    }
    return k;
}

// The floor height of the part's floor in plan points; 96 inches without one.
float PartFloorHeight(const FaceRecord* face, const DesignSettings* s) {
    const ObjectRecord* part = face->builtPart;
    float inches = part && part->layer ? part->layer->floorHeight : 96.0f;
    // Written as a negated test so that a NaN falls back to 96 too, as zero and negative heights
    // do. ShadeFacePoints divides by the result.
    if (!(inches > 0.0f)) inches = 96.0f;
    return InchesToPoints(inches, s);
}

// Colours reached through the source pointers win over those stored in the face. A cap without its
// own source takes the side's source before its own stored colour.
RGB16 FaceColor(const FaceRecord* face) {
    const bool cap = face->faceKind == FACE_CAP;
    if (cap && face->capColorSource) return *face->capColorSource;
    if (face->sideColorSource) return *face->sideColorSource;
    return cap ? face->capColor : face->sideColor;
}

void GetViewSize(int* width, int* height) {
    RECT r{};
    if (gRenderWindow) GetClientRect(gRenderWindow, &r);
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    // Callers divide by the height to get the aspect ratio, so it is never less than 1. Without a
    // window the size comes out as 0 by 1.
    if (*height <= 0) *height = 1;
    if (*width < 0) *width = 0;
}

void ApplyCamera(const DesignSettings* s) {
    // Flying circles the origin at gFlyDistance. OpenGL applies the last call to the points first:
    // with both angles 0 and a distance of 2000, the origin moves to x = 2000 and the 90 degree
    // turn then puts it 2000 straight ahead.
    if (Get(s, DS_VIEWING_METHOD) != 1) {
        const double e = Get(s, DS_FLY_ELEVATION), a = Get(s, DS_FLY_AZIMUTH);
        const double d = gFlyDistance, k = 3.141592653589793 / 180.0;
        glRotatef(float(e), 1, 0, 0);
        glRotatef(float(a + 90.0), 0, 1, 0);
        glTranslatef(float(d * std::cos(e * k) * std::cos(a * k)), float(-d * std::sin(e * k)),
                     float(d * std::cos(e * k) * std::sin(a * k)));
    } else {
        glRotatef(Get(s, DS_WALK_HEADING), 0, -1, 0);
        // Walking moves the world by the negated eye position before turning it by the heading;
        // there is no tilt up or down.
        glTranslatef(-Get(s, DS_WALK_X), -gEyeHeight, -Get(s, DS_WALK_DEPTH));
    }
}

// Prepares a fresh picture up to the terrain, leaving the camera loaded for the faces. It does
// nothing without a window or settings.
void SetupRenderView() {
    DesignSettings* s = CurrentSettings();
    if (!gRenderWindow || !s) return;
    gFieldOfView = Get(s, DS_VIEWING_METHOD) == 2 ? gFlyFieldOfView : gWalkFieldOfView;
    int w = 0, h = 0;
    GetViewSize(&w, &h);
    glViewport(0, 0, w, h);
    const double aspect = double(w) / double(h);
    glClearColor(0, 0, 0, 1);
    if (gFinalQuality) glClearAccum(0, 0, 0, 0);
    glShadeModel(GL_SMOOTH);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DITHER);
    // The sky is drawn right after the clear and before the camera is loaded, so that the terrain
    // and faces go over it. Final quality leaves it out at this point.
    if (!gFinalQuality) DrawSky(false, 0);
    LoadRenderProjection(s, aspect);
    glEnable(GL_DEPTH_TEST);
    ComputeShadowMatrix(s);
    glClear(GL_STENCIL_BUFFER_BIT);
    DrawTerrain();
}

// The caller must have set gFieldOfView. Anything nearer than 1 or farther than 40000 is clipped.
// The modelview matrix is left current, which the pushes and multiplications of the shadow drawing
// rely on.
void LoadRenderProjection(const DesignSettings* s, double aspect) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(gFieldOfView, aspect, 1.0, 40000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    ApplyCamera(s);
}

void ComputeShadowMatrix(const DesignSettings* s) {
    // Three points, all at height 2, span the level plane the shadows are flattened onto. The
    // light's fourth component of 0 marks a direction rather than a position.
    const float plane[9] = {100, 2, 100, 100, 2, -100, -100, 2, -100};
    const float light[4] = {Get(s, DS_LIGHT_X), Get(s, DS_LIGHT_ELEVATION), Get(s, DS_LIGHT_DEPTH),
                            0.0f};
    ShadowMatrix(plane, light, gShadowMatrix);
}

// Loads the same viewport, matrices and shadow matrix as SetupRenderView but clears and draws
// nothing.
void LoadPaintView(const DesignSettings* s) {
    gFieldOfView = Get(s, DS_VIEWING_METHOD) == 2 ? gFlyFieldOfView : gWalkFieldOfView;
    int w = 0, h = 0;
    GetViewSize(&w, &h);
    glViewport(0, 0, w, h);
    LoadRenderProjection(s, double(w) / double(h));
    ComputeShadowMatrix(s);
}

uint8_t gFaceBatches = 1;

void DrawSceneFaces(FaceRecord* first) {
    // Only the complete scene list may go to the kept batches. Another list, an empty one or a
    // cleared gFaceBatches is drawn face by face.
    if (gFaceBatches && first && first == gSceneFaces) {
        DrawKeptSceneFaces(CurrentSettings());
    } else {
        FacesOneByOne faces{first};
        DrawScenePasses(faces);
    }
}

namespace {

// The face's colour shaded by the light, as HSV.
HSV16 ShadedHSV(const FaceRecord* face, const DesignSettings* s, uint32_t texture) {
    const FacePolygon* firstPolygon = face->polygons;
    // The first polygon's normal shades the whole face; a face without polygons uses (1, 1, 1).
    const float nx = firstPolygon ? firstPolygon->normalX : 1.0f;
    const float ny = firstPolygon ? firstPolygon->normalY : 1.0f;
    const float nz = firstPolygon ? firstPolygon->normalZ : 1.0f;
    const bool wireFrame = Get(s, DS_RENDER_STYLE) == 1;
    // A textured face starts from white because the texture is multiplied by this colour, so only
    // the shading affects it and the face's own colour doesn't tint it.
    const RGB16 base = wireFrame || texture ? kWhite : FaceColor(face);
    HSV16 hsv;
    RGBToHSV(base, &hsv);
    if (!wireFrame) ShadeColor(nx, ny, nz, &hsv.saturation, &hsv.value, false);
    return hsv;
}

}  // namespace

RGB16 ShadedFaceColor(const FaceRecord* face, const DesignSettings* s, uint32_t texture) {
    RGB16 faceColor;
    HSVToRGB(ShadedHSV(face, s, texture), &faceColor);
    return faceColor;
}

// Writes three bytes for each point, polygon after polygon, so out must hold three times
// CountFacePoints. The returned colour is the shaded one before the gradient, which DrawFace keeps
// for the next curved piece.
RGB16 ShadeFacePoints(const FaceRecord* face, const DesignSettings* s, uint32_t texture,
                      bool continues, RGB16 lastColor, uint8_t* out) {
    const HSV16 hsv = ShadedHSV(face, s, texture);
    RGB16 faceColor;
    HSVToRGB(hsv, &faceColor);
    const double V = hsv.value;
    // The most the gradient can take away. With V = 50000 and an intensity of 13107, a fifth of
    // 65535, f is 10000 and the points range from 40000 to 50000.
    const double f = Get(s, DS_LIGHT_INTENSITY) / 65535.0 * V;
    const uint16_t k = GradientKind(face);
    const double floorHeight = k == 42 ? PartFloorHeight(face, s) : 1.0;
    for (const FacePolygon* p = face->polygons; p; p = p->next) {
        if (!p->points) continue;
        for (int32_t i = 0; i < p->pointCount; ++i) {
            const FlatPoint& pt = p->points[i];
            RGB16 c = faceColor;
            // Curved sides get no gradient: their points take the flat shaded colour, and smooth
            // shading blends it from the previous piece's colour at the first two points.
            if (face->faceKind != FACE_CURVED_SIDE) {
                double value = V;
                // Kinds 0 and 33 are brightest at v = 1, and the last branch is brightest at v =
                // 0. Kind 42 goes by height: darkest level with the first point and at full value
                // one floor above it. Kind 44 keeps the full value everywhere.
                if (k == 0 || k == 33)
                    value = V - f * (1.0 - pt.v);
                else if (k == 42)
                    value = V - f * (1.0 - (p->points[0].y - pt.y) / floorHeight);
                else if (k != 44)
                    value = V - f * pt.v;
                c = WithValue(hsv, std::trunc(value));
            } else if (i < 2 && continues) {
                c = lastColor;  // the strip goes on from the piece before
            }
            *out++ = GLubyte(c.red / 257);
            *out++ = GLubyte(c.green / 257);
            *out++ = GLubyte(c.blue / 257);
        }
    }
    return faceColor;
}

// Has to count the same points that ShadeFacePoints writes, skipping polygons without points, or
// the colour buffer would be too short.
uint32_t CountFacePoints(const FaceRecord* face) {
    uint32_t n = 0;
    for (const FacePolygon* p = face->polygons; p; p = p->next)
        if (p->points && p->pointCount > 0) n += uint32_t(p->pointCount);
    return n;
}

void DrawFace(FaceRecord* face) {
    DesignSettings* s = CurrentSettings();
    if (!face || !s) return;
    const bool cap = face->faceKind == FACE_CAP;
    GLuint t = cap ? face->capTexture : face->sideTexture;
    const float ru = cap ? face->capRepeatU : face->sideRepeatU;
    const float rv = cap ? face->capRepeatV : face->sideRepeatV;
    // A texture is loaded the first time a face needs it; later faces find the object already
    // there.
    if (t && !glIsTexture(t)) LoadTexture(t);
    // Static so that its memory is reused from face to face. DrawFace must therefore not be
    // entered again while it is running.
    static std::vector<uint8_t> colors;
    colors.resize(size_t(CountFacePoints(face)) * 3);
    // A strip goes on only if the face drawn just before had the same owner; a face of another
    // owner in between breaks it.
    const bool continues = face->faceKind == FACE_CURVED_SIDE && gLastFaceOwner == face->faceOwner;
    const RGB16 faceColor = ShadeFacePoints(face, s, t, continues, gLastFaceColor, colors.data());
    if (t) {
        UseTextureObject(t, GL_LINEAR, GL_MODULATE);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    const uint8_t* c = colors.data();
    for (const FacePolygon* p = face->polygons; p; p = p->next) {
        if (!p->points) continue;
        glBegin(GL_POLYGON);
        glNormal3f(p->normalX, p->normalY, p->normalZ);
        // The colour pointer advances with the points and isn't reset between polygons, matching
        // the order in which ShadeFacePoints wrote them.
        for (int32_t i = 0; i < p->pointCount; ++i, c += 3) {
            const FlatPoint& pt = p->points[i];
            glColor3ub(c[0], c[1], c[2]);
            if (t) glTexCoord2f(ru * pt.u, rv * pt.v);
            // Stored y runs downward, so it is negated: a point at y = -96 stands 96 above the
            // zero level. DrawFaceShadow has to flip it the same way.
            glVertex3f(pt.x, -pt.y, pt.z);
        }
        glEnd();
    }
    gLastFaceOwner = face->faceOwner;
    gLastFaceColor = faceColor;
    // Switched off again so that whatever is drawn next without a texture isn't covered with this
    // one.
    if (t) glDisable(GL_TEXTURE_2D);
}

bool CastsShadow(const FaceRecord* face) {
    switch (face->builtPartKind) {
        case 13:
        case 21:
        case 23:
        case 26:
        case 27:
        case 34:
        case 36:
        case 41:
        case 46:
        case 47:
        case 48:
        case 49:
        case 50: return false;  // surfaces on or under the floor cast no shadow
        default: return true;
    }
}

void DrawFaceShadow(FaceRecord* face) {
    if (!face) return;
    if (!CastsShadow(face)) return;
    glPushMatrix();
    // Multiplied onto the camera matrix, so points are first flattened onto the shadow plane and
    // then viewed. The push and pop keep the camera for the next face.
    glMultMatrixf(gShadowMatrix);
    ShadowState();
    for (const FacePolygon* p = face->polygons; p; p = p->next) {
        if (!p->points) continue;
        glBegin(GL_POLYGON);
        for (int32_t i = 0; i < p->pointCount; ++i) {
            // Black at alpha 64 of 255 takes away about a quarter of the brightness beneath.
            glColor4ub(0, 0, 0, 64);
            glVertex3f(p->points[i].x, -p->points[i].y, p->points[i].z);
        }
        glEnd();
    }
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glPopMatrix();
}

bool GetBillboardCorners(const FaceRecord* face, double corners[4][3]) {
    const FacePolygon* p = face ? face->polygons : nullptr;
    // A billboard must be a single polygon of four points with a texture. For any other shape the
    // callers draw nothing.
    if (!p || p->next || p->pointCount != 4 || !p->points || !face->capTexture) return false;
    const FlatPoint* q = p->points;
    // The foot of the card lies at height 0, midway between the first two points in x and between
    // the second and third in z: x values of 10 and 30 give 20.
    const double c[3] = {(q[0].x + q[1].x) / 2.0, 0.0, (q[1].z + q[2].z) / 2.0};
    GLdouble model[16], projection[16];
    GLint viewport[4];
    // The matrices in force at the time of the call decide the corners, so the camera must be
    // loaded and the shadow matrix not yet multiplied in.
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    auto unit = [](const double from[3], const double to[3], double out[3]) {
        double d[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
        double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        // Two equal points would mean dividing by zero; with a length of 1 the direction becomes
        // zero instead.
        if (len == 0.0) len = 1.0;
        for (int i = 0; i < 3; ++i) out[i] = d[i] / len;
    };
    // The screen's right and up directions at the ground centre, and the
    // right direction again at the top centre, so that the card stands
    // upright on the screen whatever the view.
    double wx, wy, wz, a[3], b[3], right[3], up[3];
    if (!gluProject(c[0], c[1], c[2], model, projection, viewport, &wx, &wy, &wz)) return false;
    // A point 100 pixels to the right at the same depth, turned back into world space, gives the
    // direction. Its length is normalised away, so the 100 doesn't affect the card's size.
    gluUnProject(wx + 100, wy, wz, model, projection, viewport, &a[0], &a[1], &a[2]);
    unit(c, a, right);
    gluUnProject(wx, wy + 100, wz, model, projection, viewport, &b[0], &b[1], &b[2]);
    unit(c, b, up);
    const double w = face->billboardHalfWidth, h = face->billboardHeight;
    const double top[3] = {c[0] + up[0] * h, c[1] + up[1] * h, c[2] + up[2] * h};
    double tx, ty, tz, a2[3], right2[3];
    gluProject(top[0], top[1], top[2], model, projection, viewport, &tx, &ty, &tz);
    gluUnProject(tx + 100, ty, tz, model, projection, viewport, &a2[0], &a2[1], &a2[2]);
    unit(top, a2, right2);
    for (int i = 0; i < 3; ++i) {
        // The width is half the card, so it is added on both sides of the centre; the height is
        // used whole.
        corners[0][i] = top[i] - right2[i] * w;  // TL
        corners[1][i] = top[i] + right2[i] * w;  // TR
        corners[2][i] = c[i] + right[i] * w;     // BR
        corners[3][i] = c[i] - right[i] * w;     // BL
    }
    return true;
}

void DrawBillboardQuad(GLenum mode, const double corners[4][3], RGB16 top, RGB16 bottom) {
    // Follows the corner order of GetBillboardCorners, clockwise from the top left, with v = 0
    // along the top edge.
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    glBegin(mode);
    for (int i = 0; i < 4; ++i) {
        Color(i < 2 ? top : bottom);
        glTexCoord2f(uv[i][0], uv[i][1]);
        Vertex(corners[i]);
    }
    glEnd();
}

void DrawBillboard(FaceRecord* face) {
    DesignSettings* s = CurrentSettings();
    if (!face || !s) return;
    double corners[4][3];
    if (!GetBillboardCorners(face, corners)) return;
    const GLuint t = face->capTexture;
    if (!glIsTexture(t) && !LoadBillboardTexture(t, false)) return;
    UseTextureObject(t, GL_LINEAR, GL_MODULATE);
    glEnable(GL_ALPHA_TEST);
    // Texels at half opacity or less are dropped entirely, so they write no depth and can't hide
    // what stands behind the card.
    glAlphaFunc(GL_GREATER, 0.5f);
    const double gradient = Get(s, DS_LIGHT_INTENSITY);
    double dark = 65535.0 - (gradient > 0 ? gradient : 0);
    // The foot of the card is darkened by the light intensity: 20000 gives 45535 there, under a
    // white top. The limits at both ends keep the value within 16 bits.
    if (dark < 0) dark = 0;
    const uint16_t d = uint16_t(std::trunc(dark));
    DrawBillboardQuad(GL_POLYGON, corners, kWhite, {d, d, d});
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
}

void DrawBillboardShadow(FaceRecord* face) {
    if (!face || !CurrentSettings()) return;
    double corners[4][3];
    // The corners are taken while only the camera is loaded; the shadow matrix multiplied in below
    // then flattens the finished card.
    if (!GetBillboardCorners(face, corners)) return;
    const GLuint shadow = face->capTexture + SHADOW_TEXTURE_OFFSET;
    if (!LoadBillboardTexture(face->capTexture, true)) return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, shadow);
    glPushMatrix();
    glMultMatrixf(gShadowMatrix);
    ShadowState();
    glEnable(GL_ALPHA_TEST);
    // The threshold lies just under a quarter, so a texel with alpha 64 of 255, about 0.25, still
    // passes. Dropped texels never reach the stencil test and so leave no mark around the outline.
    glAlphaFunc(GL_GREATER, 0.24f);
    DrawBillboardQuad(GL_POLYGON, corners, kWhite, kWhite);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glPopMatrix();
    // The shadow texture has its own id, the card's plus SHADOW_TEXTURE_OFFSET, and lasts for just
    // this one drawing; the next call loads it again.
    glDeleteTextures(1, &shadow);
    glDisable(GL_TEXTURE_2D);
}

void FinishRender() {
    // Returning before the swap leaves an interrupted picture in the back buffer, so the window
    // goes on showing the previous one.
    if (gRenderAborted || !gRenderWindow) return;
    glFlush();
    if (HDC dc = GetDC(gRenderWindow)) {
        HintSwap();
        SwapBuffers(dc);
        ReleaseDC(gRenderWindow, dc);
    }
}

// Returns true only for a picture that was completed; missing settings, a missing OpenGL context
// and a stop all give false.
bool RenderScene() {
    DesignSettings* s = CurrentSettings();
    if (!s || !gGLContext) return false;
    // A stored pass count of 0 is replaced by 8 in the settings themselves, before either kind of
    // render starts.
    if (GetStored(s, DS_FINAL_PASSES) == 0) Set(s, DS_FINAL_PASSES, 8);
    HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_APPSTARTING));
    gRenderAborted = 0;
    gRenderProgress = 0;
    ClearStatusBar();
    if (gFinalQuality) {
        RenderFinalQuality(s);
    } else {
        ResetStatusBar();
        // What changed since the last picture, when the view keeps it, is
        // all that is drawn (under the scissor); the same picture results.
        const bool partial = BeginPaintRender(s);
        SetupRenderView();
        // A changed backdrop can't be mended by drawing a part, so the paint is widened to the
        // whole view and the setup repeated, the first one having run under the scissor.
        // BackdropAsKept is called even when the paint isn't partial.
        if (!BackdropAsKept(s) && partial) {
            DrawWholePaint();
            SetupRenderView();
        }
        DrawSceneFaces(gSceneFaces);
        const bool shadows = Get(s, DS_SHADOWS) != 0;
        // Shadows need a second walk over the faces, after the surfaces they fall on are drawn. A
        // stop in the first walk skips it.
        if (shadows && !gRenderAborted) {
            gShadowPass = 1;
            DrawSceneFaces(gSceneFaces);
            gShadowPass = 0;
        }
        EndPaintRender(!gRenderAborted);
        if (!shadows || !gRenderAborted) FinishRender();
    }
    gRenderProgress = 0;
    // Copied because the flag is cleared below, while the return value still depends on it.
    const bool stopped = gRenderAborted != 0;
    if (!stopped) {
        ResetStatusBar();
        gLastStatusId = 0;
        gView3DUpcalls.SetStatusHelp(-1);
    } else {
        glFlush();
        ResetStatusBar();
        DrawStatusText("Rendering Interrupted");
        gRenderAborted = 0;
    }
    if (previous) SetCursor(previous);
    return !stopped;
}
