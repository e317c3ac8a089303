/*
 * Puts the model's globals into a known state around each geometry test and builds the objects the
 * tests measure. The document has to exist and be current before the zoom is set, because the zoom
 * is stored in its settings. Objects grow vertex by vertex and join a floor when one is given;
 * otherwise the test owns them. Teardown frees the document and clears the globals that refer to
 * it, so nothing stale reaches the next test.
 */
#include "geometry_fixture.h"

#include "model/program.h"

// ---- Fixture ----------------------------------------------------------------

void GeometryTest::SetUp() {
    doc_ = NewDocumentRecord();
    ASSERT_NE(doc_, nullptr);
    gCurrentDocument = doc_;
    gQuietDraw = 0;
    SetCurrentTool(kPointerTool);
    gPlanWindow = reinterpret_cast<HWND>(uintptr_t(0x1001));  // never drawn on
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
    gPlanWindow = nullptr;
    SetCurrentTool(kNoTool);
}

// Index 0 is the first floor. An index past the last floor gives null.
LayerRecord* GeometryTest::floor(int index) {
    LayerRecord* layer = doc_->firstLayer;
    for (int i = 0; i < index && layer; ++i) layer = layer->next;
    return layer;
}

void GeometryTest::SetView(float tilt, float turn) {
    gViewTiltAngle = tilt;
    gViewTurnAngle = turn;
    // The sines and cosines are kept in globals beside the angles, so both are set here together;
    // changing an angle alone would leave the projection as it was.
    gViewOriginX = gViewOriginY = gViewOriginZ = 0.0f;
    SetupViewTransform(tilt, turn, &gCosViewTilt, &gSinViewTilt, &gCosViewTurn, &gSinViewTurn,
                       gScaledView);
}

ObjectRecord* GeometryTest::MakeObject(int16_t kind, bool closed, const std::vector<Point3>& points,
                                       uint16_t rows, LayerRecord* layer) {
    float bounds[4] = {0, 0, 0, 0};
    ObjectRecord* obj = NewObject(kind, closed, 1, RGB16_BLACK, RGB16_BLACK, 1.0f, 6, 2, bounds,
                                  nullptr, nullptr, nullptr, nullptr, nullptr);
    // The ASSERT macros work only in functions that return void, so a failure is recorded here and
    // the return is written out.
    EXPECT_NE(obj, nullptr);
    if (!obj) return nullptr;
    for (const Point3& p : points) {
        AppendVertex(NewVertex(VERTEX_POINT, 1, 0, nullptr, p.data(), nullptr, nullptr, obj), obj);
    }
    obj->rowCount = rows;
    if (layer) AddObjectToLayer(obj, layer);
    // Comes after the vertices are linked, because the object was made with zero bounds.
    RecomputeObjectBounds(obj);
    return obj;
}

ObjectRecord* GeometryTest::MakeRect(int16_t kind, float left, float top, float right, float bottom,
                                     LayerRecord* layer) {
    return MakeObject(kind, true,
                      {{left, 0, top}, {right, 0, top}, {right, 0, bottom}, {left, 0, bottom}}, 1,
                      layer);
}

std::vector<VertexRecord*> GeometryTest::Vertices(const ObjectRecord* object) {
    std::vector<VertexRecord*> out;
    for (VertexRecord* v = object->firstVertex; v; v = v->next) out.push_back(v);
    return out;
}
