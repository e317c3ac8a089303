// The plant library: a plant's description read from the description file
// the texture catalogue names for its id, and the growth rule: a plant's
// height grows by its description's annual rate at every growth step of its
// age, up to its maximum height, and its width follows its height.
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "model/selection.h"
#include "model/transforms.h"
#include "model/units.h"
#include "palettes/palettes.h"
#include "shared/rounding.h"
#include "view3d/view3d.h"

namespace {

// A text key of the description: the value, unless it is missing ("Done").
void ReadName(const char* key, char* field, const char* path) {
    char buffer[60];
    buffer[0] = 0;
    GetPrivateProfileStringA("Description", key, "Done", buffer, sizeof(buffer), path);
    if (std::strcmp(buffer, "Done") != 0)
        std::snprintf(field, sizeof(PlantInfo::CommonName), "%s", buffer);
}

int ReadCode(const char* key, const char* path) {
    return int(GetPrivateProfileIntA("Description", key, 0, path));
}

}  // namespace

PlantInfo* NewPlantInfo(int32_t plantId) {
    auto* info = static_cast<PlantInfo*>(std::calloc(1, sizeof(PlantInfo)));
    if (info) ReadPlantInfo(info, plantId);
    return info;
}

void ReadPlantInfo(PlantInfo* info, int32_t plantId) {
    const DocumentRecord* doc = gCurrentDocument;
    if (!info || plantId < 1 || plantId > 1999 || !doc || !doc->settings) return;
    char path[MAX_PATH] = "";
    GetTextureInfoPath(uint32_t(plantId), path, sizeof(path));
    ReadName("CommonName", info->CommonName, path);
    ReadName("BotanicalName", info->BotanicalName, path);
    info->Type = uint16_t(ReadCode("Type", path));
    info->Propagation = uint16_t(ReadCode("Propagation", path));
    info->Water = uint16_t(ReadCode("Water", path));
    info->SunLight = uint16_t(ReadCode("SunLight", path));
    info->MaximumGrowthHeight = int16_t(uint16_t(ReadCode("MaximumGrowthHeight", path)));
    info->SoilType = uint16_t(ReadCode("SoilType", path));
    for (int i = 0; i < 10; ++i) {
        char key[16];
        std::snprintf(key, sizeof(key), "Zone%d", i + 1);
        info->Zone[i] = uint8_t(ReadCode(key, path));
    }
    info->AnnualGrowthRate = float(int16_t(uint16_t(ReadCode("AnnualGrowthRate", path))));
}

void ComputePlantSize(ObjectRecord* plant, float* width, float* height, bool rescale) {
    DocumentRecord* doc = gCurrentDocument;
    if (!plant || !width || !height || !doc || !doc->settings) return;
    if (plant->kind != OBJ_PLANT || !plant->plantInfo) return;
    const PlantInfo* info = plant->plantInfo;
    float steps = plant->age;
    if (PlantingAge(plant) != 0) steps += float(PlantingAge(plant) + 3);
    const int32_t n = RoundToI32(steps);
    const float factor = float(double(info->AnnualGrowthRate) / 100.0 + 1.0);
    const float cap = UnitsToPoints(float(info->MaximumGrowthHeight), doc->settings, 0);
    float h = 12.0f;
    // The count of steps comes from files unbounded: the growth stops at the
    // cap, and a shrinking or steady plant is done long before the bound.
    for (int32_t i = 0; i < n && i < 10000 && h <= cap; ++i) h *= factor;
    if (h > cap) h = cap;
    *height = h;
    *width = h * 0.85f;
    if (!rescale) return;
    const float* box = plant->box3D;
    const float extent = box[4] - box[1];
    if (!(extent > 0.0f) || !std::isfinite(extent)) return;  // nothing to scale from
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
