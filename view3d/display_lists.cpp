// The cheap frame of navigation and picking: five display lists
// (projection, sky, ground, terrain, scene faces) compiled on the first frame
// and called afterwards, flat shading, and the walk speed trading texture
// quality for speed.
#include <GL/glu.h>

#include <vector>

#include "model/document.h"
#include "model/settings.h"
#include "view3d/face_batches.h"
#include "view3d/view3d.h"
#include "view3d/view3d_internal.h"

GLuint gProjectionList = 0;
GLuint gSkyList = 0;
GLuint gGroundList = 0;
GLuint gTerrainList = 0;
GLuint gSceneList = 0;
uint8_t gPicking = 0;
uint32_t gSceneListsCompiled = 0;
float gPickX = 0.0f;
float gPickY = 0.0f;
float gViewAspect = 1.0f;

namespace {

// The faces named in the scene list as last compiled while picking: the
// name of entry i is i + 2.
std::vector<FaceRecord*> gPickTable;

// What a display list of the faces or of the terrain shows besides the
// faces or the grid: the list is kept from one navigation or pick to the
// next while all of it is as it was when the list was compiled, and made
// again once anything changed.
struct ListKey {
    const DesignSettings* settings = nullptr;
    int16_t speed = 0;
    uint8_t picking = 0;
    uint32_t textures = 0;  // the texture images loaded: a face leaves off one not loaded
    uint32_t colors = 0;    // the colours faces take from the design
    uint32_t scene = 0;     // the faces of the scene (the terrain's grid)
    float light[3] = {};
    float brightness = 0.0f;
    uint32_t groundTexture = 0;
    RGB16 ground{};
    float lot[4] = {};
    bool operator==(const ListKey&) const = default;
};
ListKey gSceneListKey, gTerrainListKey;

ListKey CurrentListKey(const DesignSettings* s, bool terrain) {
    ListKey k;
    k.settings = s;
    k.speed = Get(s, DS_WALK_SPEED);
    k.picking = gPicking;
    k.textures = TextureLoads();
    for (int i = 0; i < 3; ++i) k.light[i] = gLightCosines[i];
    k.brightness = gLightBrightness;
    if (terrain) {
        k.scene = gTerrainGridSerial;
        k.groundTexture = Get(s, DS_GROUND_TEXTURE);
        k.ground = Get(s, DS_GROUND_COLOR);
        GetLotRect(s, k.lot);
    } else {
        k.colors = gFaceColorSerial;
        k.scene = SceneSerial();
    }
    return k;
}

int16_t WalkSpeed(const DesignSettings* s) {
    return Get(s, DS_WALK_SPEED);
}

void DeleteList(GLuint* list) {
    if (*list) glDeleteLists(*list, 1);
    *list = 0;
}

void LoadProjection() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (gPicking) {
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        gluPickMatrix(gPickX, viewport[3] - gPickY, 2.0, 2.0, viewport);
    }
    gluPerspective(gFieldOfView, gViewAspect, 1.0, 40000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
}

// The state of the scene list being compiled: faces that share a texture and
// a primitive of three or four points go into one glBegin/glEnd, so that the
// list draws in few batches; each face keeps its own colour.
struct ListBatch {
    bool open = false;   // inside glBegin
    GLenum mode = 0;     // the open primitive
    bool known = false;  // the texture state below has been set
    GLuint texture = 0;  // bound and enabled; 0 texturing off
};
ListBatch gBatch;

void EndBatch() {
    if (gBatch.open) glEnd();
    gBatch.open = false;
}

void UseTexture(GLuint t, int16_t speed) {
    if (gBatch.known && gBatch.texture == t) return;
    EndBatch();
    if (t) {
        UseTextureObject(t, speed < 8 ? GL_LINEAR : GL_NEAREST,
                         speed < 9 ? GL_MODULATE : GL_REPLACE);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    gBatch.known = true;
    gBatch.texture = t;
}

void BeginPrimitive(GLenum mode) {
    if (gBatch.open && gBatch.mode == mode && mode != GL_POLYGON) return;
    EndBatch();
    glBegin(mode);
    gBatch.open = true;
    gBatch.mode = mode;
}

// Loads the textures the scene list binds before it is compiled, so that no
// image is compiled into the list.
void PreloadFaceTextures(const FaceRecord* first) {
    for (const FaceRecord* f = first; f; f = f->next) {
        const GLuint t = f->faceKind == FACE_CAP ? f->capTexture : f->sideTexture;
        if (t && !glIsTexture(t)) LoadTexture(t);
    }
}

}  // namespace

void DeleteSceneList() {
    DeleteList(&gSceneList);
    gPickTable.clear();
}

void NoteTerrainListCompiled() {
    if (DesignSettings* s = CurrentSettings()) gTerrainListKey = CurrentListKey(s, true);
}
void DeleteProjectionList() {
    DeleteList(&gProjectionList);
}
void DeleteSkyList() {
    DeleteList(&gSkyList);
}
void DeleteTerrainList() {
    DeleteList(&gTerrainList);
}
void DeleteGroundList() {
    DeleteList(&gGroundList);
}

FaceRecord* FaceOfPickName(GLuint name) {
    if (name < 2 || size_t(name - 2) >= gPickTable.size()) return nullptr;
    return gPickTable[name - 2];
}

void SetupProjection() {
    DesignSettings* s = CurrentSettings();
    if (!gGLContext || !gRenderWindow || !s) return;
    ForgetKeptPicture();  // the cheap frames draw over it
    // The projection, the sky's state and the flat ground are made again at
    // the first frame; the terrain's mesh and the faces, which cost a frame
    // many times over to compile, only when what they show changed since.
    DeleteProjectionList();
    DeleteSkyList();
    DeleteGroundList();
    if (gTerrainList && !(CurrentListKey(s, true) == gTerrainListKey)) DeleteTerrainList();
    if (gSceneList && !(CurrentListKey(s, false) == gSceneListKey)) DeleteSceneList();
    gFieldOfView = Get(s, DS_VIEWING_METHOD) == 2 ? gFlyFieldOfView : gWalkFieldOfView;
    int w = 0, h = 0;
    GetViewSize(&w, &h);
    glViewport(0, 0, w, h);
    gViewAspect = float(w) / float(h);
    if (WalkSpeed(s) == 10) {
        const RGB16 sky = Get(s, DS_SKY_COLOR);
        glClearColor(sky.red / 65535.0f, sky.green / 65535.0f, sky.blue / 65535.0f, 1.0f);
    } else {
        glClearColor(0, 0, 0, 1);
    }
    glShadeModel(GL_FLAT);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    LoadProjection();
}

void SetupSceneFrame() {
    DesignSettings* s = CurrentSettings();
    if (!gGLContext || !gRenderWindow || !s) return;
    ForgetKeptPicture();
    if (WalkSpeed(s) < 10) {
        glClear(GL_DEPTH_BUFFER_BIT);
        if (!gPicking) DrawSkyList();
    } else {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (!gProjectionList) {
        gProjectionList = glGenLists(1);
        glNewList(gProjectionList, GL_COMPILE_AND_EXECUTE);
        LoadProjection();
        glEndList();
    } else {
        glCallList(gProjectionList);
    }
    ApplyCamera(s);
    if (gPicking) glLoadName(1);  // the ground
    DrawTerrainList();
}

void DrawSceneList(FaceRecord* first) {
    if (!gGLContext || !gRenderWindow || !CurrentSettings()) return;
    if (!gSceneList) {
        if (gPicking) PreloadFaceTextures(first);
        gSceneListKey = CurrentListKey(CurrentSettings(), false);
        ++gSceneListsCompiled;
        gPickTable.clear();
        gSceneList = glGenLists(1);
        glNewList(gSceneList, GL_COMPILE_AND_EXECUTE);
        gBatch = ListBatch{};
        for (FaceRecord* f = first; f; f = f->next) {
            if (f->faceKind == FACE_BILLBOARD || f->objectKind == OBJ_FLOOR_CUTOUT) continue;
            if (gPicking) {
                EndBatch();  // names change between primitives only
                gPickTable.push_back(f);
                glLoadName(GLuint(gPickTable.size() + 1));
            }
            DrawListFace(f);
        }
        EndBatch();
        if (gBatch.texture) glDisable(GL_TEXTURE_2D);
        gBatch = ListBatch{};
        glEndList();
    } else {
        glCallList(gSceneList);
    }
    if (gPicking) return;
    for (FaceRecord* f = first; f; f = f->next)
        if (f->faceKind == FACE_BILLBOARD) DrawListBillboard(f);
}

void SwapRenderBuffers() {
    if (!gGLContext || !gRenderWindow) return;
    glFlush();
    if (HDC dc = GetDC(gRenderWindow)) {
        SwapBuffers(dc);
        ReleaseDC(gRenderWindow, dc);
    }
}

void DrawListFace(FaceRecord* face) {
    DesignSettings* s = CurrentSettings();
    if (!face || !s) return;
    const int16_t speed = WalkSpeed(s);
    const FacePolygon* first = face->polygons;
    const float nx = first ? first->normalX : 1.0f, ny = first ? first->normalY : 1.0f,
                nz = first ? first->normalZ : 1.0f;
    const bool cap = face->faceKind == FACE_CAP;
    GLuint t = speed == 10 ? 0 : cap ? face->capTexture : face->sideTexture;
    const float ru = cap ? face->capRepeatU : face->sideRepeatU;
    const float rv = cap ? face->capRepeatV : face->sideRepeatV;
    // A texture the paint render never loaded is left off rather than bound
    // empty (which would keep it from loading for the rest of the run).
    if (t && !glIsTexture(t)) t = 0;
    const RGB16 base = t ? RGB16{65535, 65535, 65535} : FaceColor(face);
    HSV16 hsv;
    RGBToHSV(base, &hsv);
    ShadeColor(nx, ny, nz, &hsv.saturation, &hsv.value, false);
    RGB16 c;
    HSVToRGB(hsv, &c);
    UseTexture(t, speed);
    for (const FacePolygon* p = face->polygons; p; p = p->next) {
        if (!p->points) continue;
        const GLenum mode = p->pointCount == 3   ? GL_TRIANGLES
                            : p->pointCount == 4 ? GL_QUADS
                                                 : GL_POLYGON;
        BeginPrimitive(mode);
        glColor3ub(GLubyte(c.red / 257), GLubyte(c.green / 257), GLubyte(c.blue / 257));
        for (int32_t i = 0; i < p->pointCount; ++i) {
            const FlatPoint& pt = p->points[i];
            if (t) glTexCoord2f(ru * pt.u, rv * pt.v);
            glVertex3f(pt.x, -pt.y, pt.z);
        }
        if (mode == GL_POLYGON) EndBatch();
    }
}

void DrawListBillboard(FaceRecord* face) {
    if (!face) return;
    double corners[4][3];
    if (!GetBillboardCorners(face, corners)) return;
    const GLuint t = face->capTexture;
    if (!glIsTexture(t) && !LoadBillboardTexture(t, false)) return;
    UseTextureObject(t, GL_NEAREST, GL_REPLACE);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    DrawBillboardQuad(GL_QUADS, corners, {65535, 65535, 65535}, {65535, 65535, 65535});
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
}
