// The pictures: every XPM parses, has the size its button or layout needs,
// every picture the shell loads exists, cursors act inside themselves, and
// the build's splash picture is a 506 x 356 24-bit BMP.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "resources/picture_table.h"

namespace {

struct Parsed {
    int width = 0, height = 0;
    std::string error;  // empty when the picture is well formed
};

bool IsColour(const std::string& v) {
    if (v == "None") return true;
    if (v.size() != 7 || v[0] != '#') return false;
    for (size_t i = 1; i < v.size(); ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(v[i]))) return false;
    }
    return true;
}

// Checks the header, the colour table (one "c" colour per key, None or
// #RRGGBB), the number of lines and every row against the declared width.
Parsed ParseXpm(pictures::Xpm xpm) {
    Parsed p;
    if (xpm.empty() || !xpm[0]) return {0, 0, "no header"};
    int colours = 0, cpp = 0;
    std::istringstream header(xpm[0]);
    if (!(header >> p.width >> p.height >> colours >> cpp) || p.width <= 0 || p.height <= 0 ||
        colours <= 0 || cpp <= 0) {
        return {0, 0, std::string("bad header: ") + xpm[0]};
    }
    if (xpm.size() != size_t(1 + colours + p.height)) {
        p.error = "has " + std::to_string(xpm.size()) + " lines, header says " +
                  std::to_string(1 + colours + p.height);
        return p;
    }
    std::set<std::string> keys;
    for (int i = 1; i <= colours; ++i) {
        std::string line = xpm[i];
        if (line.size() < size_t(cpp)) return {p.width, p.height, "short colour line"};
        std::string key = line.substr(0, cpp), c, value;
        std::istringstream rest(line.substr(cpp));
        if (!(rest >> c >> value) || c != "c" || !IsColour(value)) {
            return {p.width, p.height, "bad colour line: " + line};
        }
        if (!keys.insert(key).second) return {p.width, p.height, "key defined twice: " + key};
    }
    for (int y = 0; y < p.height; ++y) {
        std::string row = xpm[1 + colours + y];
        if (row.size() != size_t(p.width * cpp)) {
            return {p.width, p.height, "row " + std::to_string(y) + " has the wrong width"};
        }
        for (size_t x = 0; x < row.size(); x += cpp) {
            if (!keys.count(row.substr(x, cpp))) {
                return {p.width, p.height, "row " + std::to_string(y) + " uses an undefined key"};
            }
        }
    }
    return p;
}

const pictures::Bitmap* FindBitmap(int id) {
    for (const auto& b : pictures::kBitmaps) {
        if (b.id == id) return &b;
    }
    return nullptr;
}

TEST(Pictures, EveryPictureIsAWellFormedXpm) {
    for (const auto& b : pictures::kBitmaps) {
        EXPECT_EQ(ParseXpm(b.xpm).error, "") << "bitmap " << b.id;
    }
    for (const auto& c : pictures::kCursors) {
        EXPECT_EQ(ParseXpm(c.xpm).error, "") << "cursor " << c.name;
    }
    for (const auto& i : pictures::kIcons) {
        EXPECT_EQ(ParseXpm(i.xpm).error, "") << "icon " << i.id;
    }
    for (const auto& b : pictures::kNamedBitmaps) {
        EXPECT_EQ(ParseXpm(b.xpm).error, "") << "bitmap " << b.name;
    }
}

TEST(Pictures, BitmapIdsAreUnique) {
    std::set<int> ids;
    for (const auto& b : pictures::kBitmaps) EXPECT_TRUE(ids.insert(b.id).second) << b.id;
}

// Each picture the frame, the tool windows, the toolbar and the readout pane
// load, with the size their layout gives it.
TEST(Pictures, EveryLoadedBitmapExistsAtItsLayoutSize) {
    struct Group {
        std::vector<int> ids;
        int width, height;
    };
    auto range = [](int first, int last) {
        std::vector<int> v;
        for (int i = first; i <= last; ++i) v.push_back(i);
        return v;
    };
    auto join = [](std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Group groups[] = {
        // column buttons 21 x 23, drawn at (1, 1) inside their edges
        {join(join(range(200, 206), range(1100, 1106)), {3300, 4200, 11002, 11003, 11004}), 20, 22},
        // row buttons 34 x 27, the next one 33 pixels on
        {join(join(range(3000, 3014), range(3900, 3914)), {3431, 11050, 11051}), 33, 26},
        // the 3D window's row buttons and their current faces
        {{400, 401, 1300, 1301, 3400, 3401, 3430, 3432, 4300, 4301, 4330, 4332}, 33, 26},
        {{12000}, 219, 27},        // toolbar buttons from x 535 to 753
        {{11000, 11001}, 20, 88},  // slider from its up button to its down button
        {{5200}, 52, 31},          // estimator button
        {{5000, 5001, 5005}, 24, 17},
        {{30036}, 241, 22},  // the Plant Details scale of 50 feet
    };
    for (const Group& g : groups) {
        for (int id : g.ids) {
            const pictures::Bitmap* b = FindBitmap(id);
            if (!b) {
                ADD_FAILURE() << "bitmap " << id << " is missing";
                continue;
            }
            Parsed p = ParseXpm(b->xpm);
            EXPECT_EQ(p.width, g.width) << "bitmap " << id;
            EXPECT_EQ(p.height, g.height) << "bitmap " << id;
        }
    }
}

TEST(Pictures, EveryNamedCursorExistsWithItsHotSpotInside) {
    const char* names[] = {"ZoomCursor", "ZoomCursorIn", "ZoomCursorOut",  "HandCursor",
                           "Rotate",     "FootCursor",   "FootCursorLeft", "FootCursorRight",
                           "Chopper1",   "Chopper2",     "NoDrag",         "Finger",
                           "FingerDrag", "Finger3D",     "Wall",           "Door",
                           "Window",     "Roof",         "Floor",          "Path",
                           "Fill",       "Edging",       "Fence",          "Gate",
                           "Topo",       "CAD"};
    std::map<std::string, const pictures::Cursor*> byName;
    for (const auto& c : pictures::kCursors) {
        EXPECT_TRUE(byName.emplace(c.name, &c).second) << "cursor " << c.name << " twice";
    }
    EXPECT_EQ(byName.size(), std::size(names));
    for (const char* name : names) {
        auto it = byName.find(name);
        if (it == byName.end()) {
            ADD_FAILURE() << "cursor " << name << " is missing";
            continue;
        }
        const pictures::Cursor& c = *it->second;
        Parsed p = ParseXpm(c.xpm);
        EXPECT_EQ(p.width, 32) << name;
        EXPECT_EQ(p.height, 32) << name;
        EXPECT_TRUE(c.hotX >= 0 && c.hotX < p.width && c.hotY >= 0 && c.hotY < p.height)
            << name << " acts at (" << c.hotX << ", " << c.hotY << ")";
    }
}

// The program icon 1 and the icons of "3D Lighting": the compass 50 to 57
// round 60, bright 104 and dim 105; every icon 32 by 32.
TEST(Pictures, IconsAreTheProgramsAndTheLightingDialogs) {
    std::set<int> ids;
    for (const auto& i : pictures::kIcons) {
        EXPECT_TRUE(ids.insert(i.id).second) << "icon " << i.id << " twice";
        Parsed p = ParseXpm(i.xpm);
        EXPECT_EQ(p.width, 32) << "icon " << i.id;
        EXPECT_EQ(p.height, 32) << "icon " << i.id;
    }
    EXPECT_EQ(ids, (std::set<int>{1, 50, 51, 52, 53, 54, 55, 56, 57, 60, 104, 105}));
}

// "ARROWS": the seven end marks of dimension lines one under another, in at
// most 16 colours.
TEST(Pictures, ArrowsAreTheSevenEndMarks) {
    ASSERT_EQ(std::size(pictures::kNamedBitmaps), 1u);
    EXPECT_STREQ(pictures::kNamedBitmaps[0].name, "ARROWS");
    const auto& xpm = pictures::kNamedBitmaps[0].xpm;
    Parsed p = ParseXpm(xpm);
    EXPECT_EQ(p.width, 23);
    EXPECT_EQ(p.height, 116);
    int width = 0, height = 0, colours = 0;
    std::sscanf(xpm[0], "%d %d %d", &width, &height, &colours);
    EXPECT_LE(colours, 16);
    // Each seventh of the picture holds a mark: black pixels.
    for (int k = 0; k < 7; ++k) {
        int black = 0;
        for (int y = k * 116 / 7; y < (k + 1) * 116 / 7; ++y)
            black += int(std::count(xpm[1 + colours + y], xpm[1 + colours + y] + 23, '#'));
        EXPECT_GT(black, 10) << "mark " << k;
    }
}

uint32_t Le(const std::vector<uint8_t>& d, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | d[at + i];
    return v;
}

TEST(Splash, IsA506By356TwentyFourBitBottomUpBmp) {
    std::ifstream f(VDECK_APP_DIR "/V!QR.VSI", std::ios::binary);
    ASSERT_TRUE(f) << "the build did not write the splash picture";
    std::vector<uint8_t> d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_GE(d.size(), 54u);
    EXPECT_EQ(d[0], 'B');
    EXPECT_EQ(d[1], 'M');
    EXPECT_EQ(Le(d, 2, 4), d.size());  // file size
    EXPECT_EQ(Le(d, 10, 4), 54u);      // pixel bits right after the headers
    EXPECT_EQ(Le(d, 14, 4), 40u);      // BITMAPINFOHEADER
    EXPECT_EQ(Le(d, 18, 4), 506u);     // width
    EXPECT_EQ(Le(d, 22, 4), 356u);     // positive height: bottom-up
    EXPECT_EQ(Le(d, 26, 2), 1u);       // planes
    EXPECT_EQ(Le(d, 28, 2), 24u);      // bits per pixel
    EXPECT_EQ(Le(d, 30, 4), 0u);       // BI_RGB
    const uint32_t row = (506 * 3 + 3) / 4 * 4;
    EXPECT_EQ(Le(d, 34, 4), row * 356);  // image size
    ASSERT_EQ(d.size(), 54 + row * 356);
    // a picture, not a blank page
    std::set<uint32_t> colours;
    for (uint32_t y = 0; y < 356; y += 7) {
        for (uint32_t x = 0; x < 506; x += 5) colours.insert(Le(d, 54 + y * row + x * 3, 3));
    }
    EXPECT_GT(colours.size(), 100u);
}

}  // namespace
