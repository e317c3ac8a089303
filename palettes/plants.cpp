// The growth rule of plants: a plant's height grows by its description's
// annual rate at every growth step of its age, up to its maximum height, and
// its width follows its height.
#include <cmath>

#include "model/selection.h"
#include "model/transforms.h"
#include "model/units.h"
#include "palettes/palettes.h"
#include "shared/rounding.h"
#include "view3d/view3d.h"

void ComputePlantSize(ObjectRecord* plant, float* width, float* height, bool rescale) {
    DocumentRecord* doc = gCurrentDocument;
    if (!plant || !width || !height || !doc || !doc->settings) return;
    if (plant->kind != OBJ_PLANT || !plant->plantInfo) return;
    const PlantInfo* info = plant->plantInfo;
    float steps = plant->age;
    if (plant->variant != 0) steps += float(plant->variant + 3);
    const int32_t n = RoundToI32(steps);
    const float factor = float(double(info->AnnualGrowthRate) / 100.0 + 1.0);
    float h = 12.0f;
    // At most a few hundred steps matter; a stored growth position far beyond
    // that would only spin here.
    for (int32_t i = 0; i < n && i < 10000; ++i) h *= factor;
    const float cap = UnitsToPoints(float(info->MaximumGrowthHeight), doc->settings, 0);
    if (h > cap) h = cap;
    *height = h;
    *width = h * 0.85f;
    if (!rescale) return;
    const float* box = plant->box3D;
    const float extent = box[4] - box[1];
    if (extent == 0.0f || !std::isfinite(extent)) return;  // nothing to scale from
    const float s = *width / extent;
    SelectDesignObject(plant, SELECT_ON, false);
    TransformParams t = {};
    t.scale[0] = s;
    t.scale[1] = 1.0f;
    t.scale[2] = s;
    t.anchor[0] = box[1] + extent / 2.0f;
    t.anchor[2] = box[2] + (box[5] - box[2]) / 2.0f;
    ResizeObject(plant, &t);
    UpdateObject3D(plant);
    SelectDesignObject(plant, SELECT_OFF, false);
}
