// A design to test the geometry on: a new document made current, helpers that
// build objects from point lists, and the plan view straight from above at
// zoom 1 with the view origin at the model origin.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "model/geometry.h"
#include "model/model.h"
#include "current_tool.h"
#include "model/program.h"

using Point3 = std::array<float, 3>;

class GeometryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    DesignSettings* settings() { return doc_->settings; }
    LayerRecord* floor(int index);
    void SetZoom(float zoom) { Set(settings(), DS_ZOOM, zoom); }
    void SetOrientation(uint16_t o) { Set(settings(), DS_VIEW_ORIENTATION, o); }
    // The plan view: tilt and turn in degrees, view origin at the model origin.
    void SetView(float tilt, float turn);

    // An object of the kind with one vertex per point (selected, unlocked),
    // in `rows` rows, appended to the layer when one is given.
    ObjectRecord* MakeObject(int16_t kind, bool closed, const std::vector<Point3>& points,
                             uint16_t rows = 1, LayerRecord* layer = nullptr);
    // A closed x/depth rectangle at elevation 0 with corners in chain order
    // (left, top), (right, top), (right, bottom), (left, bottom).
    ObjectRecord* MakeRect(int16_t kind, float left, float top, float right, float bottom,
                           LayerRecord* layer = nullptr);
    // Frees an object that is in no chain (or unlinks it first).
    void Dispose(ObjectRecord* object) { DisposeObject(object); }

    std::vector<VertexRecord*> Vertices(const ObjectRecord* object);

    DocumentRecord* doc_ = nullptr;
};
