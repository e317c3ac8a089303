#include "font_match.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <tuple>

namespace plat::text {
namespace {

bool gFcReady = false;

// Starts fontconfig on first need. A failure is not remembered, so the next call tries again.
bool EnsureFontconfig() {
    if (!gFcReady) gFcReady = FcInit() == FcTrue;
    return gFcReady;
}

// Makes the form in which names are compared: "MS Sans Serif" becomes "mssansserif", so case and
// spaces do not matter. The cast is needed because tolower is undefined for negative values, which
// bytes above 0x7F have where char is signed.
std::string Lower(const std::string& s) {
    std::string r;
    for (char c : s)
        if (c != ' ') r += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// Names of faces that programs expect on every machine, by the kind of
// face that stands in for them.
struct Alias {
    const char* name;
    FamilyClass cls;
};
constexpr Alias kAliases[] = {
    {"Arial", FamilyClass::Sans},        {"MS Sans Serif", FamilyClass::Sans},
    {"Helvetica", FamilyClass::Sans},    {"System", FamilyClass::Sans},
    {"MS Shell Dlg", FamilyClass::Sans}, {"MS Shell Dlg 2", FamilyClass::Sans},
    {"Small Fonts", FamilyClass::Sans},  {"Times New Roman", FamilyClass::Serif},
    {"Times", FamilyClass::Serif},       {"MS Serif", FamilyClass::Serif},
    {"Tms Rmn", FamilyClass::Serif},     {"Courier New", FamilyClass::Mono},
    {"Courier", FamilyClass::Mono},      {"Terminal", FamilyClass::Mono},
    {"Fixedsys", FamilyClass::Mono},     {"Lucida Console", FamilyClass::Mono},
};

// The result points into the static table and stays valid; null means no alias, as for an empty
// name.
const Alias* FindAlias(const std::string& name) {
    std::string key = Lower(name);
    for (const Alias& a : kAliases)
        if (Lower(a.name) == key) return &a;
    return nullptr;
}

bool FamilyInstalled(const std::string& family) {
    if (family.empty() || !EnsureFontconfig()) return false;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
    // Listing returns only fonts that really carry the family, whereas FcFontMatch would offer the
    // nearest one and could not show that it is absent.
    FcFontSet* set = FcFontList(nullptr, pat, os);
    bool found = set && set->nfont > 0;
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    return found;
}

// The installed family that stands in for a class of faces.
std::string ClassFamily(FamilyClass cls) {
    static const char* const kSans[] = {"Liberation Sans", "DejaVu Sans", "Arimo"};
    static const char* const kSerif[] = {"Liberation Serif", "DejaVu Serif", "Tinos"};
    static const char* const kMono[] = {"Liberation Mono", "DejaVu Sans Mono", "Cousine"};
    const char* const* list = cls == FamilyClass::Serif  ? kSerif
                              : cls == FamilyClass::Mono ? kMono
                                                         : kSans;
    // The first installed name wins, so the order in the lists is the preference. The bound is the
    // length of each list and has to change with them.
    for (int i = 0; i < 3; ++i)
        if (FamilyInstalled(list[i])) return list[i];
    // A missing serif or mono family falls back to the sans list. Sans does not recurse, so this
    // happens once at most.
    if (cls != FamilyClass::Sans) return ClassFamily(FamilyClass::Sans);
    return "sans-serif";  // whatever fontconfig offers
}

FamilyClass ClassFromPitchAndFamily(BYTE pf) {
    // The low two bits are the pitch and the high four the family. Fixed pitch is tested first and
    // beats the family: FF_ROMAN with FIXED_PITCH is Mono, while FF_ROMAN with variable pitch is
    // Serif. Script and decorative families end up as Sans.
    if ((pf & 0x03) == FIXED_PITCH || (pf & 0xF0) == FF_MODERN) return FamilyClass::Mono;
    if ((pf & 0xF0) == FF_ROMAN) return FamilyClass::Serif;
    return FamilyClass::Sans;
}

// Copies the string, because fontconfig's pointer belongs to the pattern and dies with it.
std::string PatternString(FcPattern* p, const char* object) {
    FcChar8* s = nullptr;
    if (FcPatternGetString(p, object, 0, &s) == FcResultMatch && s)
        return reinterpret_cast<const char*>(s);
    return {};
}

int PatternInt(FcPattern* p, const char* object, int fallback) {
    int v = fallback;
    if (FcPatternGetInteger(p, object, 0, &v) != FcResultMatch) return fallback;
    return v;
}

// When fontconfig fails or finds no file, the result has `found` unset but still carries the
// class.
FaceChoice MatchFamily(const std::string& family, FamilyClass cls, bool bold, bool italic) {
    FaceChoice c;
    c.cls = cls;
    if (!EnsureFontconfig()) return c;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddInteger(pat, FC_WIDTH, FC_WIDTH_NORMAL);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions beforehand: the first applies the configured rules,
    // the second fills in whatever the pattern still leaves open.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    if (match) {
        c.file = PatternString(match, FC_FILE);
        c.index = PatternInt(match, FC_INDEX, 0);
        // The first name is the default when none of the face's names equals the requested one, as
        // happens when fontconfig substitutes another family.
        c.family = PatternString(match, FC_FAMILY);
        // A face has several family names: keep the one asked for.
        FcChar8* name = nullptr;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            if (Lower(reinterpret_cast<const char*>(name)) == Lower(family))
                c.family = reinterpret_cast<const char*>(name);
        // fontconfig's synthetic rules report a light face as bold (with
        // "embolden") and an upright one as oblique (with a matrix): those
        // are not the face's own styles.
        FcBool embolden = FcFalse;
        FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
        FcMatrix* matrix = nullptr;
        bool sheared = FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch &&
                       matrix && matrix->xy != 0;
        // A style that fontconfig would only imitate counts as missing, which makes NewFontImpl
        // request its own synthetic style for it.
        c.bold = !embolden && PatternInt(match, FC_WEIGHT, FC_WEIGHT_REGULAR) >= FC_WEIGHT_DEMIBOLD;
        c.italic = !sheared && PatternInt(match, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
        // Spacing values are ordered, so this takes in character cell fonts as well as monospaced
        // ones, but not dual width fonts.
        c.fixedPitch = PatternInt(match, FC_SPACING, FC_PROPORTIONAL) >= FC_MONO;
        c.found = !c.file.empty();
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return c;
}

using CacheKey = std::tuple<std::string, int, bool, bool>;
std::map<CacheKey, FaceChoice>& Cache() {
    static std::map<CacheKey, FaceChoice> cache;
    return cache;
}

std::map<std::string, bool>& InstalledCache() {
    static std::map<std::string, bool> cache;
    return cache;
}

// Remembers negative answers too, so a name that is not installed costs one fontconfig listing.
bool InstalledCached(const std::string& name) {
    auto& cache = InstalledCache();
    std::string key = Lower(name);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    bool found = FamilyInstalled(name);
    cache[key] = found;
    return found;
}

std::string FaceNameOf(const char* faceName) {
    if (!faceName) return {};
    // The length is bounded because a name that fills the whole LOGFONT field may have no
    // terminator.
    return std::string(faceName, strnlen(faceName, LF_FACESIZE));
}

}  // namespace

FaceChoice MatchFace(const char* faceName, BYTE pitchAndFamily, bool bold, bool italic) {
    std::string name = FaceNameOf(faceName);
    CacheKey key{Lower(name), name.empty() ? pitchAndFamily : (pitchAndFamily & 0x03), bold,
                 italic};
    auto& cache = Cache();
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;

    FamilyClass cls = ClassFromPitchAndFamily(pitchAndFamily);
    std::string family;
    if (const Alias* a = FindAlias(name)) {
        cls = a->cls;
        family = ClassFamily(cls);
    } else if (!name.empty() && InstalledCached(name)) {
        family = name;
    } else {
        // Unknown names take the sans face, unless the request insists on
        // a fixed pitch; an empty name chooses by pitch and family.
        if (!name.empty())
            cls = (pitchAndFamily & 0x03) == FIXED_PITCH ? FamilyClass::Mono : FamilyClass::Sans;
        family = ClassFamily(cls);
    }
    FaceChoice c = MatchFamily(family, cls, bold, italic);
    // A face that turns out to be fixed pitch is classed as Mono, and LogicalMetrics then reports
    // it as FF_MODERN. Aliases keep the class from their table.
    if (c.fixedPitch && !FindAlias(name)) c.cls = FamilyClass::Mono;
    cache[key] = c;
    return c;
}

std::string ReportedFaceName(const char* faceName, const FaceChoice& choice) {
    std::string name = FaceNameOf(faceName);
    if (const Alias* a = FindAlias(name)) return a->name;
    if (!name.empty() && InstalledCached(name)) return choice.family.empty() ? name : choice.family;
    return choice.family;
}

std::vector<std::string> ListFaces() {
    std::vector<std::string> out;
    auto add = [&out](const std::string& name) {
        for (const std::string& have : out)
            if (Lower(have) == Lower(name)) return;
        out.push_back(name);
    };
    // Added first and without asking whether they are installed, since MatchFace can serve them
    // through aliases. Because `add` keeps the first spelling, an installed "Arial" does not
    // appear twice.
    for (const char* known : {"Arial", "Courier New", "MS Sans Serif", "Times New Roman"})
        add(known);
    if (EnsureFontconfig()) {
        FcPattern* pat = FcPatternCreate();
        FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
        FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
        FcFontSet* set = FcFontList(nullptr, pat, os);
        for (int i = 0; set && i < set->nfont; ++i) {
            std::string family = PatternString(set->fonts[i], FC_FAMILY);
            // Names that do not fit a LOGFONT cannot be asked for again.
            if (!family.empty() && family.size() < LF_FACESIZE) add(family);
        }
        if (set) FcFontSetDestroy(set);
        FcObjectSetDestroy(os);
        FcPatternDestroy(pat);
    }
    // Uses the same comparison form as `add`, so no two entries tie and the order does not depend
    // on fontconfig's.
    std::sort(out.begin(), out.end(),
              [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
    return out;
}

// The maps hold copies, not fontconfig pointers. Resetting the flag lets a later match start
// fontconfig again; the memo in NewFontImpl is separate and is dropped by ForgetFaceMemo.
void ShutdownMatching() {
    Cache().clear();
    InstalledCache().clear();
    if (gFcReady) {
        FcFini();
        gFcReady = false;
    }
}

}  // namespace plat::text
