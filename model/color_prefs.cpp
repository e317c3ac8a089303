// The three screen colours kept in the preferences file, outside the design.
#include <cstdio>
#include <string>

#include "plat/profile_hold.h"

#include "model/settings.h"
#include "model/document.h"
#include "model/program.h"

namespace {

struct ColorPref {
    const char* section;
    Field<RGB16> field;
    RGB16 fallback;
};

constexpr ColorPref kPrefs[] = {
    {"ForegroundColor", DS_FOREGROUND_COLOR, {65535, 65535, 65535}},
    {"BackgroundColor", DS_BACKGROUND_COLOR, {0, 26728, 41120}},
    {"InactiveColor", DS_INACTIVE_COLOR, {0, 0, 32896}},
};

std::string PrefsPath() {
    return std::string(gAppDirectory) + gINIFileName;
}

uint16_t ReadChannel(const char* section, const char* key, uint16_t fallback,
                     const std::string& path) {
    return uint16_t(GetPrivateProfileIntA(section, key, fallback, path.c_str()));
}

void WriteChannel(const char* section, const char* key, uint16_t value, const std::string& path) {
    char text[16];
    std::snprintf(text, sizeof text, "%u", unsigned(value));
    WritePrivateProfileStringA(section, key, text, path.c_str());
}

}  // namespace

void ReadColorPrefs() {
    DesignSettings* s = CurrentSettings();
    if (!s) return;
    const std::string path = PrefsPath();
    // Without the file every key reads as its default: one look for the file
    // instead of nine.
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        ResetColorPrefsDefaults(s);
        return;
    }
    for (const ColorPref& p : kPrefs) {
        RGB16 c{ReadChannel(p.section, "Red", p.fallback.red, path),
                ReadChannel(p.section, "Green", p.fallback.green, path),
                ReadChannel(p.section, "Blue", p.fallback.blue, path)};
        Set(s, p.field, c);
    }
}

// The nine keys go to the file in one replacement: a program killed while
// it writes them leaves the old colours or the new ones, never a mix.
void WriteColorPrefs() {
    DesignSettings* s = CurrentSettings();
    if (!s) return;
    const std::string path = PrefsPath();
    plat::HoldProfileWrites(path.c_str());
    for (const ColorPref& p : kPrefs) {
        RGB16 c = Get(s, p.field);
        WriteChannel(p.section, "Red", c.red, path);
        WriteChannel(p.section, "Green", c.green, path);
        WriteChannel(p.section, "Blue", c.blue, path);
    }
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
}

void ResetColorPrefsDefaults(DesignSettings* s) {
    if (!s) return;
    for (const ColorPref& p : kPrefs) Set(s, p.field, p.fallback);
}
