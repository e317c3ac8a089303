// The files of the drawing tools' presets below the program folder's
// "\Textures\": one folder per tool, a template (".vtm") and a preview
// (".vpv") per preset, previews only for the door, window and gate presets.
#include <cstdio>
#include <cstring>

#include "model/program.h"
#include "palettes/palettes.h"

namespace {

struct PresetFolder {
    const char* folder;
    bool templates;  // the door, window and gate presets have none
};

// The folder of each drawing tool, 3000 to 3014.
constexpr PresetFolder kFolders[15] = {{"Walls\\", true},  {"Doors\\", false}, {"Windows\\", false},
                                       {"Roofs\\", true},  {"Stairs\\", true}, {"Railing\\", true},
                                       {"Floors\\", true}, {"Paths\\", true},  {"Fill\\", true},
                                       {"Edging\\", true}, {"Fences\\", true}, {"Gates\\", false},
                                       {"Topos\\", true},  {"CAD\\", true},    {"Decks\\", true}};

const PresetFolder* FolderOf(int16_t tool) {
    if (tool < 3000 || tool > 3014) return nullptr;
    return &kFolders[tool - 3000];
}

// The size codes of the door previews by style: feet and inches of the
// width, garage doors in whole feet.
struct DoorCodes {
    const char* prefix;
    int count;
    int codes[10];
};
constexpr DoorCodes kDoorCodes[9] = {{"WCo", 10, {80, 70, 60, 50, 40, 30, 28, 26, 24, 20}},
                                     {"PCo", 10, {80, 70, 60, 50, 40, 30, 28, 26, 24, 20}},
                                     {"WId", 8, {30, 28, 26, 24, 20, 18, 16, 10}},
                                     {"PId", 8, {30, 28, 26, 24, 20, 18, 16, 10}},
                                     {"WEd", 4, {36, 30, 28, 26}},
                                     {"PEd", 4, {36, 30, 28, 26}},
                                     {"WSd", 3, {60, 56, 50}},
                                     {"ASd", 3, {60, 56, 50}},
                                     {"Gd", 7, {18, 16, 15, 12, 10, 9, 8}}};

constexpr const char* kWindowPrefixes[4] = {"WWin", "AWin", "WCas", "ACas"};
constexpr int kWindowCodes[5] = {60, 50, 40, 30, 20};

// The base name of the tool's preset, or false when the style or the entry
// has none. Door and window names are their previews'.
bool PresetName(int16_t tool, uint16_t style, uint32_t entry, char* name, size_t size) {
    auto numbered = [&](const char* base, uint32_t last) {
        if (entry < 1 || entry > last) return false;
        std::snprintf(name, size, "%s%u", base, entry);
        return true;
    };
    switch (tool) {
        case 3000: return style == 102 && numbered("ROOM", 61);
        case 3001: {
            if (style < 1 || style > 9) return false;
            const DoorCodes& d = kDoorCodes[style - 1];
            if (entry < 1 || entry > uint32_t(d.count)) return false;
            std::snprintf(name, size, "%s%d", d.prefix, d.codes[entry - 1]);
            return true;
        }
        case 3002: {
            if (style < 1 || style > 4 || entry < 1 || entry > 25) return false;
            const uint32_t c = (entry - 1) % 5, r = (entry - 1) / 5;
            std::snprintf(name, size, "%s%d%d", kWindowPrefixes[style - 1], kWindowCodes[c],
                          kWindowCodes[r]);
            return true;
        }
        case 3003: return style >= 1 && style <= 5 && numbered("ROOF", 18);
        case 3004:
            return (style == 1 && numbered("SSTAIR", 7)) || (style == 2 && numbered("CSTAIR", 3));
        case 3005:
            return (style == 1 && numbered("SRAIL", 7)) || (style == 2 && numbered("CRAIL", 3));
        case 3006:
            return (style == 1 && numbered("FLOOR", 15)) || (style == 2 && numbered("FLOORE", 15));
        case 3007: return style >= 1 && style <= 10 && numbered("PATH", 20);
        case 3008: return style >= 1 && style <= 5 && numbered("FILL", 5);
        case 3009: return style >= 1 && style <= 3 && numbered("EDGING", 5);
        case 3010: return style >= 1 && style <= 6 && numbered("FENCE", 13);
        case 3011: return style >= 1 && style <= 6 && numbered("GATE", 6);
        case 3012: return style >= 1 && style <= 3 && numbered("TOPO", 6);
        case 3013: return style == 1 && numbered("CAD", 25);
        case 3014: return style == 1 && numbered("WDECK", 7);
        default: return false;
    }
}

// The program folder and "\Textures\", then the tool's folder and the
// preset's file when `extension` is given and the preset exists.
void BuildPresetPath(int16_t tool, uint16_t style, uint32_t entry, const char* extension,
                     char* path, size_t size) {
    std::snprintf(path, size, "%s\\Textures\\", gAppDirectory);
    const PresetFolder* f = FolderOf(tool);
    if (!f || !extension) return;
    char name[32];
    const bool named = PresetName(tool, style, entry, name, sizeof(name));
    const size_t used = std::strlen(path);
    std::snprintf(path + used, size - used, "%s%s%s", f->folder, named ? name : "",
                  named ? extension : "");
}

}  // namespace

void GetPresetPreviewPath(uint16_t style, uint32_t entry, char* path, size_t size) {
    if (!path || size == 0 || !gAppDirectory[0]) return;
    BuildPresetPath(gPaletteTool, style, entry, ".vpv", path, size);
}

void GetPresetTemplatePath(int16_t tool, uint16_t style, uint32_t entry, char* path, size_t size) {
    if (!path || size == 0 || !gAppDirectory[0]) return;
    const PresetFolder* f = FolderOf(tool);
    BuildPresetPath(tool, style, entry, f && f->templates ? ".vtm" : nullptr, path, size);
}
