// The texture catalogue: the fixed map from a texture id (1 to 1999) to its
// image, description and preview under the program folder's "\TEXTURES\",
// the texture's real size from its description and the repeat factors of a
// surface of a given size.
#include <cstdio>
#include <cstring>

#include "model/document.h"
#include "model/program.h"
#include "model/units.h"
#include "view3d/view3d.h"

namespace {

struct CatalogRange {
    uint16_t first;
    uint16_t last;
    const char* name;  // the folder and the prefix; the fixed ids the whole name
    bool numbered;     // the position in the range follows the prefix
    bool preview;      // a preview name exists
};

constexpr CatalogRange kCatalog[] = {
    {1, 1, "SKY\\SKY1", false, true},
    {2, 2, "GROUND\\GROUND1", false, true},
    {4, 4, "WOOD\\WOOD1", false, true},
    {300, 326, "SHRUBS\\SHRUB", true, true},
    {400, 425, "FLOWERS\\FLOWER", true, true},
    {500, 551, "TREES\\TREE", true, true},
    {552, 565, "TREES\\VARKO", true, false},
    {800, 810, "BLOCK\\BLOCK", true, true},
    {850, 915, "BRICK\\BRICK", true, true},
    {950, 955, "CONCRETE\\CONCRE", true, true},
    {1000, 1040, "FABRICS\\FABRIC", true, true},
    {1100, 1116, "FILLS\\FILL", true, true},
    {1150, 1165, "GROUND\\GROUND", true, true},
    {1200, 1209, "PAVERS\\PAVER", true, true},
    {1250, 1265, "ROOFING\\ROOF", true, true},
    {1300, 1327, "SIDING\\SIDING", true, true},
    {1350, 1368, "STONE\\STONE", true, true},
    {1400, 1403, "STUCCO\\STUCCO", true, true},
    {1450, 1481, "TILE\\TILE", true, true},
    {1500, 1517, "WOOD\\WOOD", true, true},
    {1525, 1543, "DECK\\DECK", true, true},
    {1550, 1550, "SKY\\SKY", true, true},
    {1600, 1610, "WALLCVRS\\COVER", true, true},
    {1700, 1809, "FABRICS\\FABRIC", true, true},
};

bool InRange(uint32_t id) {
    return id >= 1 && id <= 1999;
}

const CatalogRange* FindRange(uint32_t id) {
    for (const CatalogRange& r : kCatalog)
        if (id >= r.first && id <= r.last) return &r;
    return nullptr;
}

// The relative name before the extension; empty for an id that names no file.
void RelativeName(uint32_t id, char* out, size_t size) {
    const CatalogRange* r = FindRange(id);
    if (!r) {
        out[0] = 0;
        return;
    }
    if (r->numbered)
        std::snprintf(out, size, "%s%u", r->name, unsigned(id - r->first + 1));
    else
        std::snprintf(out, size, "%s", r->name);
}

// The program folder + "\TEXTURES\" + the relative name + the extension, or
// the folder path alone when there is no name; empty when the path does not
// fit, as a path cut short would name another file.
void CatalogPath(uint32_t id, const char* extension, bool named, char* buffer, size_t size) {
    char name[64];
    RelativeName(id, name, sizeof(name));
    const int n = named && name[0] ? std::snprintf(buffer, size, "%s\\TEXTURES\\%s%s",
                                                   gAppDirectory, name, extension)
                                   : std::snprintf(buffer, size, "%s\\TEXTURES\\", gAppDirectory);
    if (n < 0 || size_t(n) >= size) buffer[0] = 0;
}

}  // namespace

void GetTextureFileName(uint32_t id, char* buffer, size_t size) {
    if (!InRange(id) || !buffer || size == 0) return;
    char name[64];
    RelativeName(id, name, sizeof(name));
    if (name[0])
        std::snprintf(buffer, size, "%s.VTX", name);
    else
        buffer[0] = 0;
}

void GetTextureInfoPath(uint32_t id, char* buffer, size_t size) {
    if (!InRange(id) || !buffer || size == 0 || !gAppDirectory[0]) return;
    CatalogPath(id, ".VTI", true, buffer, size);
}

void GetTexturePreviewPath(uint32_t id, char* buffer, size_t size) {
    if (!InRange(id) || !buffer || size == 0 || !gAppDirectory[0]) return;
    const CatalogRange* r = FindRange(id);
    CatalogPath(id, ".VPV", r && r->preview, buffer, size);
}

void GetTextureSize(uint32_t id, int32_t* width, int32_t* height) {
    if (!InRange(id) || !width || !height) return;
    *width = *height = 100;
    char path[MAX_PATH] = "";
    GetTextureInfoPath(id, path, sizeof(path));
    *width = int32_t(GetPrivateProfileIntA("Size", "Width", 100, path));
    *height = int32_t(GetPrivateProfileIntA("Size", "Height", 100, path));
}

void GetTextureRepeat(uint32_t id, float surfaceWidth, float surfaceHeight, float* repeatU,
                      float* repeatV) {
    if (!repeatU || !repeatV) return;
    *repeatU = *repeatV = 1.0f;
    const DocumentRecord* doc = gCurrentDocument;
    if (!InRange(id) || !doc || !doc->settings) return;
    int32_t w = 100, h = 100;
    GetTextureSize(id, &w, &h);
    const float wp = UnitsToPoints(float(w), doc->settings, 0);
    const float hp = UnitsToPoints(float(h), doc->settings, 0);
    if (wp != 0.0f) *repeatU = surfaceWidth / wp;
    if (hp != 0.0f) *repeatV = surfaceHeight / -hp;
}
