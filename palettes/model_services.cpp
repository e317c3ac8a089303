// The palettes as the design model needs them before the palettes land: the
// plant records are real (made zeroed, copied and freed); the strips do
// nothing.
#include "palettes/palettes.h"

#include "model/selection.h"
#include "model/transforms.h"
#include "model/units.h"
#include "shared/rounding.h"
#include "view3d/view3d.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

int16_t gPaletteTool = 3000;
uint16_t gSymbarMode = 2;
uint32_t gSelectedPaletteEntry = 0xFFFFFFFFu;
uint32_t gSymbarSelection[5] = {};
uint32_t gSymbarScroll[5] = {};
// The style of each drawing tool at start (walls' thickness and rooms, doors,
// windows, roofs, flooring, pathways, fences, gates, topography, CAD, fills,
// edging, stairs, railings, decks).
uint32_t gToolStyle[16] = {2, 102, 1, 3, 5, 2, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1};
uint32_t gPresetScroll[16] = {};
uint32_t gPresetSelection[16] = {};
int32_t gStripScrollPos = 0;
HWND gPopListWindow = nullptr;
HWND gSymbarWindow = nullptr;
int32_t gHotSymEntry = -1;
uint16_t gCadSubTool = 3200;
uint8_t gPaletteMenuBusy = 0;

LRESULT CALLBACK SymbarDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
LRESULT CALLBACK SymEntryDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
LRESULT CALLBACK PopListDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
LRESULT CALLBACK PopEntryDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
void DrawPaletteLabel(HDC, int) {}
void DrawPaletteScrollUp(HDC, bool) {}
void DrawPaletteScrollDown(HDC, bool) {}
void ScrollPopList(int) {}
void ScrollSymbar(int) {}
void DoSymbarCategoryMenu(const RECT*) {}
void LayoutPopList(HWND) {}
void SelectDrawingTool(uint16_t) {}
void SetToolPreset(uint16_t, int) {}
void FillSymbar() {}
void FillObjectSymbar() {}
void AnimateZoomRect(int, int, POINT, const RECT*) {}

PlantInfo* NewPlantInfo(int32_t) {
    return static_cast<PlantInfo*>(std::calloc(1, sizeof(PlantInfo)));
}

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
