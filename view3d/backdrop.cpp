// The backdrop of every picture: the sky behind the scene and, under it, the
// flat ground over the lot or, with topography, the terrain mesh on a grid
// of 72-point cells raised inside each topography outline. The paint render
// and the cheap frame each have their drawer.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "model/document.h"
#include "model/flatten.h"
#include "model/projection.h"
#include "model/settings.h"
#include "shared/rounding.h"
#include "view3d/view3d.h"
#include "view3d/view3d_internal.h"

float* gTerrainGrid = nullptr;
int32_t gTerrainRows = 0;
int32_t gTerrainColumns = 0;
uint8_t gHasTopography = 0;
uint32_t gTerrainGridSerial = 0;
float gSkyTexU[4] = {0, 0, 0, 0};
float gSkyHalfSize[2] = {100, 100};
uint32_t gSkyListTexture = 0;
uint8_t gSkyFollowsView = 1;

namespace {

RGB16 gSkyListColor{0, 0, 0};

void Color(RGB16 c) {
    glColor3ub(GLubyte(c.red / 257), GLubyte(c.green / 257), GLubyte(c.blue / 257));
}

// A texture id of the settings when 0 < id < 2000, else 0.
GLuint UsableTexture(uint32_t id) {
    return id > 0 && id < 2000 ? id : 0;
}

// The colour with its HSV value lowered by gradient / 65535 of itself.
RGB16 Darkened(RGB16 c, float gradient) {
    HSV16 hsv;
    RGBToHSV(c, &hsv);
    hsv.value = TruncToU16(hsv.value - gradient / 65535.0 * hsv.value);
    RGB16 out;
    HSVToRGB(hsv, &out);
    return out;
}

// 65535 minus the gradient in every channel.
RGB16 FarWhite(float gradient) {
    const uint16_t d = TruncToU16(65535.0 - gradient);
    return {d, d, d};
}

void SkyProjection() {
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-100, 100, -100, 100, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// The sky's square: its top corners in one colour, its bottom in another, its
// texture across following gSkyTexU.
void SkyQuad(GLenum mode, float X, float Y, RGB16 top, RGB16 bottom) {
    const float corners[4][2] = {{-X, Y}, {X, Y}, {X, -Y}, {-X, -Y}};
    glBegin(mode);
    for (int i = 0; i < 4; ++i) {
        Color(i < 2 ? top : bottom);
        glTexCoord2f(gSkyTexU[i], i < 2 ? 1.0f : 0.0f);
        glVertex3f(corners[i][0], corners[i][1], 0);
    }
    glEnd();
}

// The lot at the height, its near edge (the bottom) in one colour and its
// far edge in another.
void GroundQuad(GLenum mode, const float lot[4], float y, RGB16 near, RGB16 far, float ru,
                float rv) {
    const float corners[4][4] = {{lot[1], lot[2], 0, rv},
                                 {lot[3], lot[2], ru, rv},
                                 {lot[3], lot[0], ru, 0},
                                 {lot[1], lot[0], 0, 0}};
    glBegin(mode);
    for (int i = 0; i < 4; ++i) {
        Color(i < 2 ? near : far);
        glTexCoord2f(corners[i][2], corners[i][3]);
        glVertex3f(corners[i][0], y, corners[i][1]);
    }
    glEnd();
}

int16_t WalkSpeed(const DesignSettings* s) {
    return Get(s, DS_WALK_SPEED);
}

void Lot(const DesignSettings* s, float lot[4]) {
    GetLotRect(s, lot);  // {top, left, bottom, right}
}

// The grid point (r, c) of the terrain: its place in OpenGL and its height.
void GridPoint(const float lot[4], int32_t r, int32_t c, float out[3]) {
    out[0] = lot[1] + 72.0f * float(c);
    out[1] = gTerrainGrid[r * (gTerrainColumns + 1) + c];
    out[2] = -(lot[2] - 72.0f * float(r));
}

// The terrain cells, each coloured by its own shade (smooth) or by one
// colour per cell (flat), textured with the steps su and sv per cell.
void DrawTerrainCells(const DesignSettings* s, RGB16 base, GLuint t, float su, float sv,
                      bool smooth) {
    float lot[4];
    Lot(s, lot);
    const int32_t R = gTerrainRows, C = gTerrainColumns;
    std::vector<RGB16> colors;
    try {
        colors.resize(size_t(R + 1) * size_t(C + 1));
    } catch (...) {
        return;  // no mesh without its working colours
    }
    HSV16 hsv;
    RGBToHSV(base, &hsv);
    const float gradient = Get(s, DS_LIGHT_INTENSITY);
    double span = 2.0 * R * sv;
    if (span == 0.0) span = 1.0;
    auto at = [C](int32_t r, int32_t c) { return size_t(r) * size_t(C + 1) + size_t(c); };
    for (int32_t r = 0; r < R; ++r) {
        for (int32_t c = 0; c < C; ++c) {
            float p0[3], p1[3], p2[3];
            GridPoint(lot, r, c, p0);
            GridPoint(lot, r, c + 1, p1);
            GridPoint(lot, r + 1, c, p2);
            // The normal of the cell from its points as the grid holds them.
            float a = 0, b = 0, cc = 0, d = 0;
            GetPlaneEquation(p0[0], p0[1], -p0[2], p1[0], p1[1], -p1[2], p2[0], p2[1], -p2[2], &a,
                             &b, &cc, &d);
            HSV16 shaded = hsv;
            ShadeColor(a, b, cc, &shaded.saturation, &shaded.value, true);
            const double V = shaded.value, f = gradient / 65535.0 * V;
            auto rowColor = [&](int32_t row) {
                HSV16 h = shaded;
                h.value = TruncToU16(smooth ? V - f * (row * sv) / span : V);
                RGB16 out;
                HSVToRGB(h, &out);
                return out;
            };
            if (r == 0 || !smooth) colors[at(r, c)] = rowColor(r);
            colors[at(r + 1, c)] = rowColor(r + 1);
            if (c < 1) continue;
            const int32_t corners[4][2] = {{r, c - 1}, {r, c}, {r + 1, c}, {r + 1, c - 1}};
            const RGB16 cell = rowColor(r);
            glBegin(GL_POLYGON);
            for (const auto& k : corners) {
                float p[3];
                GridPoint(lot, k[0], k[1], p);
                Color(smooth ? colors[at(k[0], k[1])] : cell);
                if (t) glTexCoord2f(float(k[1]) * su, float(k[0]) * sv);
                glVertex3f(p[0], p[1], p[2]);
            }
            glEnd();
        }
    }
}

}  // namespace

// ---- Sky ------------------------------------------------------------------------------

void GetSkyHalfSize(int width, int height, float* halfX, float* halfY) {
    if (width <= 0) width = 1;
    if (height <= 0) height = 1;
    if (width <= height) {
        *halfX = float(height) / float(width) * 100.0f;
        *halfY = 100.0f;
    } else {
        *halfX = 100.0f;
        *halfY = float(width) / float(height) * 100.0f;
    }
}

void SetSkyTexCoords(DesignSettings* settings) {
    if (!settings) return;
    const bool fly = Get(settings, DS_VIEWING_METHOD) == 2;
    const float angle = Get(settings, fly ? DS_FLY_AZIMUTH : DS_WALK_HEADING);
    const float a = angle / -90.0f, b = fly ? a - 1.0f : a + 1.0f;
    gSkyTexU[0] = a;
    gSkyTexU[1] = b;
    gSkyTexU[2] = b;
    gSkyTexU[3] = a;
}

void UpdateSkyTexCoords(float, float, float) {
    if (gCurrentDocument && gCurrentDocument->settings && gSkyFollowsView)
        SetSkyTexCoords(gCurrentDocument->settings);
}

void NotifyCameraMoved(float, float, float) {}

void DrawSky(bool jitter, uint32_t pass) {
    DesignSettings* s = CurrentSettings();
    if (!gRenderWindow || !s) return;
    const GLuint t = UsableTexture(Get(s, DS_SKY_TEXTURE));
    if (t && !glIsTexture(t)) LoadTexture(t);
    const RGB16 sky = Get(s, DS_SKY_COLOR);
    RGB16 top{65535, 65535, 65535}, bottom = top;
    if (t) {
        UseTextureObject(t, GL_LINEAR, GL_MODULATE);
    } else {
        glDisable(GL_TEXTURE_2D);
        top = sky;
        bottom = Darkened(sky, Get(s, DS_LIGHT_INTENSITY));
    }
    SkyProjection();
    int w = 0, h = 0;
    GetViewSize(&w, &h);
    if (jitter) {
        const uint32_t n = GetFinalPasses(s);
        const JitterPoint& j = GetJitterTable(n)[pass % n];
        glTranslatef(j.x * 200.0f / float(w > 0 ? w : 1), j.y * 200.0f / float(h), 0.0f);
    }
    float X = 100, Y = 100;
    GetSkyHalfSize(w, h, &X, &Y);
    SkyQuad(GL_POLYGON, X, Y, top, bottom);
    glEnable(GL_DEPTH_TEST);
    if (t) glDisable(GL_TEXTURE_2D);
}

void DrawSkyList() {
    DesignSettings* s = CurrentSettings();
    if (!gRenderWindow || !s) return;
    if (!gSkyList) {
        int w = 0, h = 0;
        GetViewSize(&w, &h);
        GetSkyHalfSize(w, h, &gSkyHalfSize[0], &gSkyHalfSize[1]);
        gSkyListTexture = UsableTexture(Get(s, DS_SKY_TEXTURE));
        if (gSkyListTexture && !glIsTexture(gSkyListTexture)) {
            if (gPicking)
                LoadTexture(gSkyListTexture);
            else
                gSkyListTexture = 0;
        }
        gSkyListColor = gSkyListTexture ? RGB16{65535, 65535, 65535} : Get(s, DS_SKY_COLOR);
        gSkyList = glGenLists(1);
        glNewList(gSkyList, GL_COMPILE_AND_EXECUTE);
        if (gSkyListTexture) {
            UseTextureObject(gSkyListTexture, GL_NEAREST, GL_REPLACE);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        SkyProjection();
        glEndList();
    } else {
        glCallList(gSkyList);
    }
    const float X = gSkyHalfSize[0], Y = gSkyHalfSize[1];
    SkyQuad(GL_QUADS, X, Y, gSkyListColor, gSkyListColor);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
}

// ---- Flat ground -------------------------------------------------------------------------

void DrawGroundPlane() {
    DesignSettings* s = CurrentSettings();
    if (!gRenderWindow || !s) return;
    float lot[4];
    Lot(s, lot);
    const GLuint t = UsableTexture(Get(s, DS_GROUND_TEXTURE));
    if (t && !glIsTexture(t)) LoadTexture(t);
    const float gradient = Get(s, DS_LIGHT_INTENSITY);
    float ru = 1, rv = 1;
    RGB16 near{65535, 65535, 65535}, far = FarWhite(gradient);
    if (t) {
        GetTextureRepeat(t, lot[3] - lot[1], lot[2] - lot[0], &ru, &rv);
        UseTextureObject(t, GL_LINEAR, GL_MODULATE);
    } else {
        glDisable(GL_TEXTURE_2D);
        near = Get(s, DS_GROUND_COLOR);
        far = Darkened(near, gradient);
    }
    glDisable(GL_DEPTH_TEST);  // a backdrop: everything drawn later covers it
    GroundQuad(GL_POLYGON, lot, 0.0f, near, far, ru, rv);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
}

void DrawGroundPlaneList() {
    DesignSettings* s = CurrentSettings();
    if (!gRenderWindow || !s) return;
    if (gGroundList) {
        glCallList(gGroundList);
        return;
    }
    float lot[4];
    Lot(s, lot);
    const int16_t speed = WalkSpeed(s);
    GLuint t = speed == 10 ? 0 : UsableTexture(Get(s, DS_GROUND_TEXTURE));
    if (t && !glIsTexture(t)) {
        if (gPicking)
            LoadTexture(t);
        else
            t = 0;
    }
    float ru = 1, rv = 1;
    if (t) GetTextureRepeat(t, lot[3] - lot[1], lot[2] - lot[0], &ru, &rv);
    gGroundList = glGenLists(1);
    glNewList(gGroundList, GL_COMPILE_AND_EXECUTE);
    RGB16 color{65535, 65535, 65535};
    if (t) {
        UseTextureObject(t, speed < 8 ? GL_LINEAR : GL_NEAREST, GL_REPLACE);
    } else {
        glDisable(GL_TEXTURE_2D);
        color = Get(s, DS_GROUND_COLOR);
    }
    if (!gPicking) glDisable(GL_DEPTH_TEST);
    GroundQuad(GL_QUADS, lot, -10.0f, color, color, ru, rv);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glEndList();
}

// ---- Terrain -------------------------------------------------------------------------------

namespace {

// The design's topography objects (every OBJ_TOPOGRAPHY of every layer's
// chain, in the layers' order), looked for again when the model says one
// came or went (TopographySerial), another design is current, or the grid
// was reset from outside.
struct Topography {
    bool stale = true;
    const DocumentRecord* doc = nullptr;
    const LayerRecord* firstLayer = nullptr;
    uint64_t serial = 0;
    std::vector<ObjectRecord*> objects;
};
Topography gTopography;

// What the grid was last filled from (the lot, the curve sampling, and each
// topography object's height and vertex records); empty while the grid is
// not filled from the topography. Quick drawing is not among them: the grid
// follows the whole outlines whenever it is filled.
std::vector<uint8_t> gGridInputs;
std::vector<uint8_t> gInputs;

template <typename T>
void AddInput(const T& value) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    gInputs.insert(gInputs.end(), bytes, bytes + sizeof(T));
}

const std::vector<ObjectRecord*>& TopographyObjects() {
    Topography& t = gTopography;
    const DocumentRecord* doc = gCurrentDocument;
    bool stale = t.stale || t.doc != doc || t.serial != TopographySerial() ||
                 (doc && t.firstLayer != doc->firstLayer);
    // An object's kind changed in place is looked for again too.
    for (size_t i = 0; !stale && i < t.objects.size(); ++i)
        stale = t.objects[i]->kind != OBJ_TOPOGRAPHY;
    if (!stale) return t.objects;
    t.objects.clear();
    t.stale = false;
    t.doc = doc;
    t.firstLayer = doc ? doc->firstLayer : nullptr;
    t.serial = TopographySerial();
    if (!doc) return t.objects;
    for (LayerRecord* layer = doc->firstLayer; layer; layer = layer->next)
        for (ObjectRecord* o = layer->firstObject; o; o = o->next)
            if (o->kind == OBJ_TOPOGRAPHY) t.objects.push_back(o);
    return t.objects;
}

// The grid for the current lot, every height -10.
void MakeTerrainGrid() {
    ++gTerrainGridSerial;
    std::free(gTerrainGrid);
    gTerrainGrid = nullptr;
    gTerrainRows = gTerrainColumns = 0;
    DesignSettings* s = CurrentSettings();
    if (!s) return;
    float lot[4];
    Lot(s, lot);
    const double depth = double(lot[2]) - lot[0], width = double(lot[3]) - lot[1];
    // A grid only for a finite lot of some size, and never of more cells a
    // side than a drawable mesh.
    if (!(depth > 0 && width > 0) || !std::isfinite(depth) || !std::isfinite(width)) return;
    int64_t rows = int64_t(depth) / 72, columns = int64_t(width) / 72;
    if (rows > TERRAIN_MAX_CELLS) rows = TERRAIN_MAX_CELLS;
    if (columns > TERRAIN_MAX_CELLS) columns = TERRAIN_MAX_CELLS;
    const size_t count = size_t(rows + 1) * size_t(columns + 1);
    gTerrainGrid = static_cast<float*>(std::calloc(count, sizeof(float)));
    if (!gTerrainGrid) return;
    gTerrainRows = int32_t(rows);
    gTerrainColumns = int32_t(columns);
    for (size_t i = 0; i < count; ++i) gTerrainGrid[i] = -10.0f;
}

// The grid made and raised again unless what it was last filled from is
// what it would be filled from now.
void RefreshTerrainGrid() {
    DesignSettings* s = CurrentSettings();
    gInputs.clear();
    if (s) {
        float lot[4];
        Lot(s, lot);
        AddInput(lot);
        AddInput(GetCurveSamples(s));
        for (const ObjectRecord* o : TopographyObjects()) {
            AddInput(o);
            AddInput(TopographyHeight(o));
            AddInput(o->vertexCount);
            AddInput(o->textureFrame);
            AddInput(o->texturePlane);
            for (const VertexRecord* v = o->firstVertex; v; v = v->next) AddInput(*v);
        }
    }
    if (gTerrainGrid && !gGridInputs.empty() && gInputs == gGridInputs) return;
    MakeTerrainGrid();
    ApplyTopographyToGrid();
    gGridInputs.swap(gInputs);
}

}  // namespace

void ResetTerrainGrid() {
    gTopography.stale = true;
    gGridInputs.clear();
    MakeTerrainGrid();
}

int PointInPolygon(float px, float pz, const FlatPoint* p, uint32_t n) {
    if (!p || n == 0) return 0;
    int crossings = 0;
    for (uint32_t i = 1; i <= n; ++i) {
        const FlatPoint& a = p[i - 1];
        const FlatPoint& b = p[i % n];
        if (i == n && n < 2) break;
        if (!(pz > std::fmin(a.z, b.z)) || pz > std::fmax(a.z, b.z) || px > std::fmax(a.x, b.x) ||
            a.z == b.z)
            continue;
        if (a.x == b.x || px <= (pz - a.z) * (b.x - a.x) / (b.z - a.z) + a.x) ++crossings;
    }
    return crossings & 1;
}

void ApplyTopographyToGrid() {
    DesignSettings* s = CurrentSettings();
    if (!gTerrainGrid || !s) return;
    float lot[4];
    Lot(s, lot);
    for (ObjectRecord* o : TopographyObjects()) {
        if (!o->firstVertex) continue;
        uint32_t n = o->vertexCount;
        // The outline by its curve samples even while quick drawing goes on
        // (the walk's last paint, a pick): a grid raised inside the polygon
        // of its points alone would be another hill, which every paint after
        // it would keep.
        FlatPoint* outline = FlattenVertexChain(o->firstVertex, &n, CurveDetail::Whole);
        if (!outline) continue;
        for (int32_t r = 0; r <= gTerrainRows; ++r)
            for (int32_t c = 0; c <= gTerrainColumns; ++c)
                if (PointInPolygon(lot[1] + 72.0f * float(c), lot[0] + 72.0f * float(r), outline,
                                   n))
                    gTerrainGrid[r * (gTerrainColumns + 1) + c] += TopographyHeight(o);
        FreeFlatPoints(outline);
    }
    // What is in the grid now is not what the paint's refill noted.
    gGridInputs.clear();
    ++gTerrainGridSerial;
}

bool HasTopography() {
    gHasTopography = 0;
    if (!gTerrainGrid || !gCurrentDocument || TopographyObjects().empty()) return false;
    gHasTopography = 1;
    return true;
}

void DrawTerrain() {
    DesignSettings* s = CurrentSettings();
    if (!gRenderWindow || !s) return;
    if (!HasTopography()) {
        DrawGroundPlane();
        return;
    }
    const GLuint t = UsableTexture(Get(s, DS_GROUND_TEXTURE));
    if (t && !glIsTexture(t)) LoadTexture(t);
    RefreshTerrainGrid();
    if (!gTerrainGrid || gTerrainRows < 1 || gTerrainColumns < 1) {
        DrawGroundPlane();
        return;
    }
    float lot[4];
    Lot(s, lot);
    const float W = lot[3] - lot[1], D = lot[2] - lot[0];
    float ru = 1, rv = 1;
    RGB16 base{65535, 65535, 65535};
    if (t) {
        GetTextureRepeat(t, W, D, &ru, &rv);
        UseTextureObject(t, GL_LINEAR, GL_MODULATE);
    } else {
        glDisable(GL_TEXTURE_2D);
        base = Get(s, DS_GROUND_COLOR);
    }
    DrawTerrainCells(s, base, t, ru * 72.0f / W, rv * 72.0f / D, true);
    glDisable(GL_TEXTURE_2D);
}

void DrawTerrainList() {
    DesignSettings* s = CurrentSettings();
    if (!gRenderWindow || !s) return;
    const int16_t speed = WalkSpeed(s);
    if (!gHasTopography || speed > 8 || !gTerrainGrid || gTerrainRows < 1 || gTerrainColumns < 1) {
        DrawGroundPlaneList();
        return;
    }
    if (gTerrainList) {
        glCallList(gTerrainList);
        return;
    }
    GLuint t = UsableTexture(Get(s, DS_GROUND_TEXTURE));
    if (t && !glIsTexture(t)) {
        if (gPicking)
            LoadTexture(t);
        else
            t = 0;
    }
    float lot[4];
    Lot(s, lot);
    const float W = lot[3] - lot[1], D = lot[2] - lot[0];
    float ru = 1, rv = 1;
    if (t) GetTextureRepeat(t, W, D, &ru, &rv);
    gTerrainList = glGenLists(1);
    NoteTerrainListCompiled();
    glNewList(gTerrainList, GL_COMPILE_AND_EXECUTE);
    RGB16 base{65535, 65535, 65535};
    if (t) {
        UseTextureObject(t, speed < 8 ? GL_LINEAR : GL_NEAREST,
                         speed < 9 ? GL_MODULATE : GL_REPLACE);
    } else {
        glDisable(GL_TEXTURE_2D);
        base = Get(s, DS_GROUND_COLOR);
    }
    glEnable(GL_DEPTH_TEST);
    DrawTerrainCells(s, base, t, ru * 72.0f / W, rv * 72.0f / D, false);
    glDisable(GL_TEXTURE_2D);
    glEndList();
}
