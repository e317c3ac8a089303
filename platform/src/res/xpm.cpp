// XPM pictures: the header, the colour table and the pixel rows.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

#include "picture.h"

namespace plat::res {
namespace {

// With both sides held to this, a picture has at most 4096 * 4096 = 16,777,216 pixels, and w * cpp
// is at most 16,384, well within an int.
constexpr int kMaxSide = 4096;

// Blanks are dropped as well as case, so "Light Gray" finds the table's "lightgray".
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

uint32_t rgb(int r, int g, int b) {
    return 0xFF000000u | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
           static_cast<uint32_t>(b);
}

// Needs a non-empty v, since size() - 1 would wrap round on an empty one; ParseXpmColor checks
// that first. The output is written only on success.
bool hexColor(const std::string& v, uint32_t& out) {
    size_t n = v.size() - 1;
    if (n != 3 && n != 6 && n != 9 && n != 12) return false;
    for (size_t i = 1; i < v.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(v[i]))) return false;
    size_t per = n / 3;
    int ch[3];
    for (int k = 0; k < 3; ++k) {
        // "#F80" has one digit per channel: 15 * 17 = 255, 8 * 17 = 136 and 0. With four digits,
        // 8000 is shifted right by 8 bits and gives 80 hex, 128; with two the shift is 0.
        unsigned long x = std::strtoul(v.substr(1 + k * per, per).c_str(), nullptr, 16);
        // Keep the top eight bits of each channel (one digit counts twice).
        ch[k] = per == 1 ? static_cast<int>(x * 17) : static_cast<int>(x >> (4 * (per - 2)));
    }
    out = rgb(ch[0], ch[1], ch[2]);
    return true;
}

// One colour line: the characters of the colour, then key and value pairs.
bool colorLine(const char* line, int cpp, std::string& chars, uint32_t& argb) {
    if (static_cast<int>(std::strlen(line)) < cpp) return false;
    // The pixel characters are cut off by position before the line is split at blanks, because
    // they may be blanks themselves: with cpp 2, "   c None" gives two spaces as the colour's
    // characters.
    chars.assign(line, static_cast<size_t>(cpp));
    std::istringstream in(line + cpp);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    std::map<std::string, std::string> values;
    static const char* const keys[] = {"c", "m", "g", "g4", "s"};
    std::string key;
    for (const std::string& w : words) {
        bool isKey = std::find_if(std::begin(keys), std::end(keys),
                                  [&](const char* k) { return w == k; }) != std::end(keys);
        if (isKey) {
            key = w;
            // Enters the key even if no value follows; its empty value is then refused by
            // ParseXpmColor and the next key gets its turn. Words before the first key are
            // ignored.
            values[key];
        } else if (!key.empty()) {
            std::string& v = values[key];
            v += (v.empty() ? "" : " ") + w;  // names may have blanks ("light gray")
        }
    }
    // The first key whose value can be read wins, so an unknown colour name under "c" still falls
    // back to a grey or mono value. "s" is recognised above only so that its words don't run into
    // another key's value; it is not tried as a colour.
    for (const char* k : {"c", "g", "g4", "m"})
        if (auto it = values.find(k); it != values.end() && ParseXpmColor(it->second, argb))
            return true;
    return false;
}

}  // namespace

// argb is left untouched when the result is false, which lets colorLine try one key after another
// on the same variable.
bool ParseXpmColor(const std::string& value, uint32_t& argb) {
    if (value.empty()) return false;
    if (value[0] == '#') return hexColor(value, argb);
    std::string n = lower(value);
    if (n == "none" || n == "transparent") {
        argb = 0;
        return true;
    }
    // Keys must be lower case and without blanks, the form that lower() gives the name looked up.
    static const std::map<std::string, uint32_t> names = {
        {"black", rgb(0, 0, 0)},
        {"white", rgb(255, 255, 255)},
        // The greys of Windows' 3D parts, so that LR_LOADMAP3DCOLORS finds them.
        {"gray", rgb(192, 192, 192)},
        {"grey", rgb(192, 192, 192)},
        {"darkgray", rgb(128, 128, 128)},
        {"darkgrey", rgb(128, 128, 128)},
        {"lightgray", rgb(192, 192, 192)},
        {"lightgrey", rgb(192, 192, 192)},
        {"silver", rgb(192, 192, 192)},
        {"red", rgb(255, 0, 0)},
        {"green", rgb(0, 255, 0)},
        {"blue", rgb(0, 0, 255)},
        {"yellow", rgb(255, 255, 0)},
        {"cyan", rgb(0, 255, 255)},
        {"magenta", rgb(255, 0, 255)},
        {"navy", rgb(0, 0, 128)},
        {"maroon", rgb(128, 0, 0)},
        {"olive", rgb(128, 128, 0)},
        {"purple", rgb(128, 0, 128)},
        {"teal", rgb(0, 128, 128)},
        {"darkgreen", rgb(0, 100, 0)},
        {"brown", rgb(165, 42, 42)},
        {"orange", rgb(255, 165, 0)},
    };
    // The table comes before the percentages, so plain "gray" is answered here and the loop below
    // needs to handle only names with something after the prefix.
    if (auto it = names.find(n); it != names.end()) {
        argb = it->second;
        return true;
    }
    // grayNN / greyNN: NN percent of white.
    for (const char* prefix : {"gray", "grey"}) {
        size_t len = std::strlen(prefix);
        if (n.size() > len && n.compare(0, len, prefix) == 0) {
            char* end = nullptr;
            // "gray50" gives (50 * 255 + 50) / 100 = 128; the added 50 rounds to nearest. Trailing
            // letters, as in "grayish", or a number above 100 make the name unknown.
            long pct = std::strtol(n.c_str() + len, &end, 10);
            if (*end || pct < 0 || pct > 100) return false;
            int v = static_cast<int>((pct * 255 + 50) / 100);
            argb = rgb(v, v, v);
            return true;
        }
    }
    return false;
}

// All or nothing: the sizes are set only once each pixel has found its colour, so a caller can
// rely on Empty() to detect failure. The array must hold the header, then the colour lines, then
// the rows, in that order; a null entry among them counts as malformed.
Picture ParseXpm(const char* const* xpm) {
    Picture p;
    if (!xpm || !xpm[0]) return p;
    int w = 0, h = 0, colors = 0, cpp = 0, hx = -1, hy = -1;
    // The count tells which fields were there: 4 without a hot spot, 6 with one.
    int n = std::sscanf(xpm[0], "%d %d %d %d %d %d", &w, &h, &colors, &cpp, &hx, &hy);
    if (n < 4 || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || colors <= 0 || cpp <= 0 ||
        cpp > 4)
        return p;
    std::map<std::string, uint32_t> table;
    for (int i = 0; i < colors; ++i) {
        const char* line = xpm[1 + i];
        std::string chars;
        uint32_t c = 0;
        if (!line || !colorLine(line, cpp, chars, c)) return Picture{};
        // When two lines define the same characters, the later one wins.
        table[chars] = c;
    }
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const char* row = xpm[1 + colors + y];
        // A row may be longer than needed, and the excess is ignored; a shorter one would let the
        // slices below run past its end.
        if (!row || static_cast<int>(std::strlen(row)) < w * cpp) return Picture{};
        for (int x = 0; x < w; ++x) {
            // With cpp 2, pixel x = 3 is the slice at characters 6 and 7. Characters missing from
            // the table make the whole picture malformed.
            auto it = table.find(std::string(row + x * cpp, static_cast<size_t>(cpp)));
            if (it == table.end()) return Picture{};
            px[static_cast<size_t>(y) * w + x] = it->second;
        }
    }
    p.width = w;
    p.height = h;
    // A hot spot outside the picture is dropped without failing the parse, leaving both
    // coordinates at -1.
    if (n >= 6 && hx >= 0 && hy >= 0 && hx < w && hy < h) {
        p.hotX = hx;
        p.hotY = hy;
    }
    p.argb = std::move(px);
    return p;
}

// An empty source, a size that isn't positive or an unchanged size gives back a plain copy of p.
Picture Scale(const Picture& p, int width, int height) {
    if (p.Empty() || width <= 0 || height <= 0 || (width == p.width && height == p.height))
        return p;
    Picture out;
    out.width = width;
    out.height = height;
    out.argb.resize(static_cast<size_t>(width) * height);
    // Each target pixel takes the source pixel at its position scaled down: from width 2 to 4,
    // columns 0 to 3 read 0, 0, 1, 1. Integer division rounds down, so the index stays below the
    // source's size.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.argb[static_cast<size_t>(y) * width + x] =
                p.argb[static_cast<size_t>(y * p.height / height) * p.width + x * p.width / width];
    // Testing hotX is enough because ParseXpm sets both coordinates or neither. A hot spot at 16
    // of 32 moves to 24 of 48.
    if (p.hotX >= 0) {
        out.hotX = p.hotX * width / p.width;
        out.hotY = p.hotY * height / p.height;
    }
    return out;
}

}  // namespace plat::res
