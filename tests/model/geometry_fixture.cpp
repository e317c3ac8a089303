#include "geometry_fixture.h"

#include "model/geometry_deps.h"

// ---- Test doubles of the neighbours ----------------------------------------

uint8_t gQuietDraw = 0;
int32_t gCurrentTool = 0;
int gResetTerrainGridCalls = 0;

// The plan view's pen width rule: a positive size (times the zoom when asked),
// rounded, at least 1; sizes from -0.1 to 0 give 0, smaller ones 1.
int16_t GetObjectPenWidth(const ObjectRecord* object, uint8_t zoom) {
    if (!object) return 1;
    float size = object->size;
    if (size > 0) {
        if (zoom) size = ZoomFloat(size);
        int16_t w = RoundToI16(size);
        return w < 1 ? 1 : w;
    }
    return size >= -0.1f ? 0 : 1;
}

void GetPenOffset(int width, int* x, int* y) {
    if (width > 1 && x && y) *x = *y = -(width / 2);
}

// The point input of the tools without snapping: the plan point on the
// working plane, back through the view.
void MouseToModelPoint(int32_t x, int32_t y, float* outX, float* outY, float* outZ, uint8_t snap,
                       HitRecord* hit, uint8_t unzoom) {
    if (!gCurrentDocument || !gCurrentDocument->settings || !outX || !outY || !outZ) return;
    float px = float(x), py = float(y);
    float pz = GetPlaneZ(px, py, gWorkingPlane[0], gWorkingPlane[1], gWorkingPlane[2],
                         gWorkingPlane[3]);
    if (gScaledView) RemovePerspective(&px, &py, &pz, gEyeDistance, 0, 0, 0);
    TransformFromView(&px, &py, &pz, gCosViewTilt, gSinViewTilt, gCosViewTurn, gSinViewTurn,
                      gViewOriginX, gViewOriginY, gViewOriginZ);
    if (unzoom) {
        px = UnzoomFloat(px);
        py = UnzoomFloat(py);
        pz = UnzoomFloat(pz);
    }
    *outX = px;
    *outY = py;
    *outZ = pz;
}

void ResetTerrainGrid() { ++gResetTerrainGridCalls; }

// ---- Fixture ----------------------------------------------------------------

void GeometryTest::SetUp() {
    doc_ = NewDocumentRecord();
    ASSERT_NE(doc_, nullptr);
    gCurrentDocument = doc_;
    gQuietDraw = 0;
    gCurrentTool = 200;  // the Pointer
    gResetTerrainGridCalls = 0;
    gScaledView = 0;
    gViewScale = 6.0f;
    gEyeDistance = 600.0f;
    gSegmentClipped = gSegmentCulled = 0;
    SetZoom(1.0f);
    SetView(90.0f, 0.0f);
}

void GeometryTest::TearDown() {
    FreeDocumentRecord(doc_);
    gCurrentDocument = nullptr;
}

LayerRecord* GeometryTest::floor(int index) {
    LayerRecord* layer = doc_->firstLayer;
    for (int i = 0; i < index && layer; ++i) layer = layer->next;
    return layer;
}

void GeometryTest::SetView(float tilt, float turn) {
    gViewTiltAngle = tilt;
    gViewTurnAngle = turn;
    gViewOriginX = gViewOriginY = gViewOriginZ = 0.0f;
    SetupViewTransform(tilt, turn, &gCosViewTilt, &gSinViewTilt, &gCosViewTurn, &gSinViewTurn,
                       gScaledView);
}

ObjectRecord* GeometryTest::MakeObject(int16_t kind, bool closed,
                                       const std::vector<Point3>& points, uint16_t rows,
                                       LayerRecord* layer) {
    float bounds[4] = {0, 0, 0, 0};
    ObjectRecord* obj = NewObject(kind, closed, 1, RGB16_BLACK, RGB16_BLACK, 1.0f, 6, 2, bounds,
                                  nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(obj, nullptr);
    if (!obj) return nullptr;
    for (const Point3& p : points) {
        AppendVertex(NewVertex(VERTEX_POINT, 1, 0, nullptr, p.data(), nullptr, nullptr, obj), obj);
    }
    obj->rowCount = rows;
    if (layer) AddObjectToLayer(obj, layer);
    RecomputeObjectBounds(obj);
    return obj;
}

ObjectRecord* GeometryTest::MakeRect(int16_t kind, float left, float top, float right,
                                     float bottom, LayerRecord* layer) {
    return MakeObject(kind, true,
                      {{left, 0, top}, {right, 0, top}, {right, 0, bottom}, {left, 0, bottom}}, 1,
                      layer);
}

std::vector<VertexRecord*> GeometryTest::Vertices(const ObjectRecord* object) {
    std::vector<VertexRecord*> out;
    for (VertexRecord* v = object->firstVertex; v; v = v->next) out.push_back(v);
    return out;
}
