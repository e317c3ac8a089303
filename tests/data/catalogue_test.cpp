// The generated catalogue of the program folder, walked as the program reads
// it: every file the texture map names, the images through the program's
// readers, the descriptions' keys, every preset file the preset strip names
// every template merged into a fresh design and every object file of the
// object library imported into one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "files/files.h"
#include "model/model.h"
#include "model/program.h"
#include "palettes/palettes.h"
#include "plat/harness.h"
#include "shared/dib.h"

namespace fs = std::filesystem;

namespace {

// Root of the generated program folder, set by the build. The tests find files below it directly,
// and SetUp hands the same folder to the program's own path functions.
const std::string kApp = VDECK_APP_DIR;

// ---- The texture map ------------------------------------------------------------

struct MapRange {
    // Both ends belong to the range. Different ranges may lead to the same files: ids 2 and 1150
    // both give GROUND\GROUND1, so checks for uniqueness have to compare file names and not ids.
    int first, last;
    const char* prefix;  // folder and file prefix before the running number
    int from;            // the number of the first id
};

// Every id that names a file, with its relative name before the extension.
const std::vector<MapRange> kMap = {
    {1, 1, "SKY\\SKY", 1},
    {2, 2, "GROUND\\GROUND", 1},
    {4, 4, "WOOD\\WOOD", 1},
    {300, 326, "SHRUBS\\SHRUB", 1},
    {400, 425, "FLOWERS\\FLOWER", 1},
    {500, 551, "TREES\\TREE", 1},
    {552, 565, "TREES\\VARKO", 1},
    {800, 810, "BLOCK\\BLOCK", 1},
    {850, 915, "BRICK\\BRICK", 1},
    {950, 955, "CONCRETE\\CONCRE", 1},
    {1000, 1040, "FABRICS\\FABRIC", 1},
    {1100, 1116, "FILLS\\FILL", 1},
    {1150, 1165, "GROUND\\GROUND", 1},
    {1200, 1209, "PAVERS\\PAVER", 1},
    {1250, 1265, "ROOFING\\ROOF", 1},
    {1300, 1327, "SIDING\\SIDING", 1},
    {1350, 1368, "STONE\\STONE", 1},
    {1400, 1403, "STUCCO\\STUCCO", 1},
    {1450, 1481, "TILE\\TILE", 1},
    {1500, 1517, "WOOD\\WOOD", 1},
    {1525, 1543, "DECK\\DECK", 1},
    {1550, 1550, "SKY\\SKY", 1},
    {1600, 1610, "WALLCVRS\\COVER", 1},
    {1700, 1809, "FABRICS\\FABRIC", 1},
};

bool IsPlant(int id) {
    // The range includes ids that name no file, such as 327 to 399, so callers test MapName for an
    // empty result as well.
    return id >= 300 && id <= 565;
}

// The relative name of an id ("BRICK\BRICK24"), empty when it names no file.
std::string MapName(int id) {
    // The ranges do not overlap, so the first match is the only one. Id 873 lies in 850 to 915 and
    // gives 873 - 850 + 1 = 24, hence BRICK\BRICK24.
    for (const MapRange& r : kMap)
        if (id >= r.first && id <= r.last) return r.prefix + std::to_string(id - r.first + r.from);
    return "";
}

// The map keeps the program's backslashes, while the streams and std::filesystem used here need
// slashes. The name may already carry its extension, which passes through unchanged.
std::string OnDisk(const std::string& rel) {
    std::string p = kApp + "/TEXTURES/" + rel;
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    // A file that cannot be opened yields an empty vector, which the callers' format and size
    // checks then reject.
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// ---- Reading pictures through the DIB module -----------------------------------

// A picture the DIB module read: its header and its rows of 24-bit pixels.
struct DibPicture {
    bool read = false;
    int width = 0, height = 0, bitCount = 0;
    uint32_t headerSize = 0;
    std::vector<uint8_t> bits;  // rows bottom up, padded to 4 bytes
    const uint8_t* Pixel(int x, int yFromTop) const {
        // Rows are padded to a multiple of 4 bytes: 51 pixels take 153 bytes and a stride of 156.
        // The rows are stored bottom up, so row 0 from the top is the last one in memory. The
        // pointer leads to blue, green and red in that order, and x and y are not checked against
        // the picture's size.
        const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
        return bits.data() + size_t(height - 1 - yFromTop) * stride + size_t(x) * 3;
    }
};

DibPicture ReadWithDibModule(const std::string& path) {
    DibPicture pic;
    // ReadDIB and this function share the global hDIBInfo: the block has to exist before the call,
    // and it is released and the handle cleared afterwards, so that each picture starts from a
    // fresh, zeroed block.
    hDIBInfo = GlobalAlloc(GHND, 1064);
    if (ReadDIB(nullptr, path.c_str())) {
        const auto* h = static_cast<const BITMAPINFOHEADER*>(GlobalLock(hDIBInfo));
        pic.read = true;
        pic.width = h->biWidth;
        pic.height = h->biHeight;
        pic.bitCount = h->biBitCount;
        pic.headerSize = h->biSize;
        const auto* bytes = reinterpret_cast<const uint8_t*>(h) + offBits;
        // The pixels start offBits after the header. They are copied out before the block is
        // freed, so the picture outlives it. biSizeImage decides how much is copied, and Pixel
        // relies on it covering every row.
        pic.bits.assign(bytes, bytes + h->biSizeImage);
        GlobalUnlock(hDIBInfo);
    }
    GlobalFree(hDIBInfo);
    hDIBInfo = nullptr;
    return pic;
}

// The tile's client area painted as a strip paints it: the button face, then
// the preview unscaled at the top-left corner; the number of pixels that
// differ from the face.
int PaintedPixels(const std::string& path) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 51;
    // A negative height makes the rows run top down. With 32 bits per pixel they need no padding
    // either, so the 51 * 51 pixels can be read as one flat array.
    bi.bmiHeader.biHeight = -51;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bmp);
    RECT r{0, 0, 51, 51};
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    InitDIB();
    DrawDIB(nullptr, dc, path.c_str());
    // GDI may hold drawing calls back in a batch; they have to be carried out before the bitmap's
    // memory is read directly.
    GdiFlush();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    int changed = 0;
    // A pixel is stored as blue, green, red and an unused byte, whereas RGB takes red first. A
    // preview pixel that happens to have the face's colour counts as unpainted.
    const auto* p = static_cast<const uint8_t*>(bits);
    for (int i = 0; i < 51 * 51; ++i)
        if (RGB(p[4 * i + 2], p[4 * i + 1], p[4 * i]) != face) ++changed;
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    return changed;
}

// Base of the tests that read the generated folder. It points the program's gAppDirectory at kApp,
// so that the path functions under test lead to the same files as the tests' own paths, and
// empties it again after each test.
class Catalogue : public ::testing::Test {
protected:
    void SetUp() override {
        std::strncpy(gAppDirectory, kApp.c_str(), sizeof(gAppDirectory) - 1);
        // A fatal failure here keeps the test's body from running, so a missing catalogue gives
        // this one message instead of a failure per file.
        ASSERT_TRUE(fs::is_directory(kApp + "/TEXTURES")) << "the catalogue was not generated";
    }
    void TearDown() override { gAppDirectory[0] = 0; }
    harness::Session session_;
};

// ---- Every file of the map, and no other -----------------------------------------

TEST_F(Catalogue, EveryIdOfTheMapHasItsImageDescriptionAndPreview) {
    std::set<std::string> expected;
    int named = 0;
    for (int id = 1; id < 2000; ++id) {
        const std::string rel = MapName(id);
        if (rel.empty()) continue;
        ++named;
        for (const char* ext : {".VTX", ".VTI", ".VPV"}) {
            // Ids 552 to 565 are the one range without previews. The comparison works both ways: a
            // preview that turns up there fails just as a missing file does elsewhere.
            const bool wanted = std::strcmp(ext, ".VPV") != 0 || id < 552 || id > 565;
            EXPECT_EQ(fs::is_regular_file(OnDisk(rel + ext)), wanted)
                << "id " << id << " " << rel << ext;
            // Ids that share a file fall together in the set. The paths are normalised here and in
            // the folder walk below, since they are compared as plain strings.
            if (wanted) expected.insert(fs::path(OnDisk(rel + ext)).lexically_normal().string());
        }
    }
    // One term for each range of the map, in the table's order, 547 ids in all. A range that is
    // added or resized needs its term changed here.
    EXPECT_EQ(named, 1 + 1 + 1 + 27 + 26 + 52 + 14 + 11 + 66 + 6 + 41 + 17 + 16 + 10 + 16 + 28 +
                         19 + 4 + 32 + 18 + 19 + 1 + 11 + 110);
    // The catalogue's own folders hold nothing the map does not name.
    std::set<std::string> folders;
    // Cuts the prefix at its backslash, "BRICK\BRICK" to "BRICK"; the set keeps folders that serve
    // several ranges from being walked twice.
    for (const MapRange& r : kMap)
        folders.insert(std::string(r.prefix).substr(0, std::strchr(r.prefix, '\\') - r.prefix));
    for (const std::string& f : folders) {
        for (const fs::directory_entry& e : fs::directory_iterator(kApp + "/TEXTURES/" + f)) {
            const std::string p = e.path().lexically_normal().string();
            EXPECT_TRUE(expected.count(p)) << "a file the map does not name: " << p;
        }
    }
}

// ---- Surface textures -------------------------------------------------------------

// How much the picture changes across its wrap-around seam, against the
// largest change between neighbouring columns (or rows) inside it: a
// picture that repeats seamlessly steps across its seam no harder than it
// steps somewhere inside.
double SeamRatio(const DibPicture& p, bool acrossColumns) {
    const int n = acrossColumns ? p.width : p.height, m = acrossColumns ? p.height : p.width;
    // Mean difference between two columns or rows: the three channels' differences are added up
    // for each pixel and averaged along the line, which gives a value from 0 to 765.
    auto diff = [&](int a, int b) {
        double sum = 0;
        for (int k = 0; k < m; ++k) {
            const uint8_t* u = acrossColumns ? p.Pixel(a, k) : p.Pixel(k, a);
            const uint8_t* v = acrossColumns ? p.Pixel(b, k) : p.Pixel(k, b);
            for (int c = 0; c < 3; ++c) sum += std::abs(int(u[c]) - int(v[c]));
        }
        return sum / m;
    };
    double inside = 0;
    for (int i = 0; i + 1 < n; ++i) inside = std::max(inside, diff(i, i + 1));
    // Compares the step from the last line back to the first with the hardest step inside. A seam
    // of 60 against 40 inside gives 1.5 and passes the limit of 2. The lower bound of 1 keeps an
    // evenly coloured picture, with no step inside, from dividing by zero.
    return diff(n - 1, 0) / std::max(1.0, inside);
}

TEST_F(Catalogue, SurfaceTexturesAreSquarePowerOfTwoBmpsThatRepeatSeamlessly) {
    int textures = 0;
    for (int id = 1; id < 2000; ++id) {
        const std::string rel = MapName(id);
        if (rel.empty() || IsPlant(id)) continue;
        ++textures;
        const DibPicture p = ReadWithDibModule(OnDisk(rel + ".VTX"));
        // Has to be fatal, as SeamRatio would otherwise index the empty pixel buffer of an unread
        // picture.
        ASSERT_TRUE(p.read) << rel;
        EXPECT_EQ(p.headerSize, 40u) << rel;
        EXPECT_EQ(p.bitCount, 24) << rel;
        EXPECT_GT(p.height, 0) << rel << ": bottom-up rows";
        EXPECT_EQ(p.width, p.height) << rel;
        // A power of two shares no bit with the number below it: 128 & 127 is 0, while 96 & 95 is
        // 64.
        EXPECT_TRUE(p.width >= 64 && (p.width & (p.width - 1)) == 0) << rel << " " << p.width;
        // A pattern cut off at the repeat's edge steps there much harder than
        // anywhere inside.
        EXPECT_LT(SeamRatio(p, true), 2.0) << rel << " across";
        // The sky is only held to repeat sideways. The test goes by file name because ids 1 and
        // 1550 both lead to this picture.
        if (rel != "SKY\\SKY1") {
            EXPECT_LT(SeamRatio(p, false), 2.0) << rel << " up";
        }
    }
    EXPECT_EQ(textures, 428);  // ids, some of them sharing files
}

// ---- Billboards -------------------------------------------------------------------

// The billboard format: magic, optional comment line, "256 256", "255", a
// line feed, then the RGB bytes top row first.
struct Billboard {
    bool ok = false;
    bool comment = false;
    std::vector<uint8_t> rgb;
};

// Moves one cursor, i, through the header; the two helpers advance it too, so their calls must
// stay in the order of the file. Any early return leaves ok false and rgb empty, which is also the
// result for an empty file.
Billboard ParseBillboard(const std::vector<uint8_t>& b) {
    Billboard out;
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < b.size() && std::isspace(b[i])) ++i;
    };
    auto word = [&] {
        skipSpace();
        std::string w;
        while (i < b.size() && !std::isspace(b[i])) w += char(b[i++]);
        return w;
    };
    word();  // the magic word
    skipSpace();
    // A comment is recognised only straight after the magic word. The loop stops at its line feed,
    // which the next call of word skips as white space.
    if (i < b.size() && b[i] == '#') {
        out.comment = true;
        while (i < b.size() && b[i] != '\n') ++i;
    }
    // The operands of || are evaluated from left to right, so the calls read width, height and
    // maximum value in turn, and reading stops at the first that differs.
    if (word() != "256" || word() != "256" || word() != "255") return out;
    while (i < b.size() && b[i] != '\n') ++i;
    // Exactly one byte is stepped over. Skipping white space here would eat into the picture,
    // whose first bytes may have the value of a space or line feed.
    ++i;
    // Exactly 196608 bytes must remain. If no line feed was found, i is one past the size, the
    // unsigned difference wraps to a huge number and the file is refused here.
    if (b.size() - i != 256 * 256 * 3) return out;
    out.rgb.assign(b.begin() + long(i), b.end());
    out.ok = true;
    return out;
}

TEST_F(Catalogue, PlantsAreBillboardsOnPureBlackWithNoPinholes) {
    int comments = 0;
    for (int id = 300; id <= 565; ++id) {
        const std::string rel = MapName(id);
        if (rel.empty()) continue;
        const Billboard bb = ParseBillboard(ReadBytes(OnDisk(rel + ".VTX")));
        ASSERT_TRUE(bb.ok) << rel;
        comments += bb.comment;
        auto black = [&](int x, int y) {
            const uint8_t* p = &bb.rgb[(size_t(y) * 256 + x) * 3];
            return p[0] == 0 && p[1] == 0 && p[2] == 0;
        };
        int plant = 0, pinholes = 0;
        // The outermost rows and columns are left out, so that each pixel looked at has all four
        // neighbours. Only a single black pixel enclosed on all four sides counts as a pinhole;
        // larger black areas may be gaps between leaves.
        for (int y = 1; y < 255; ++y)
            for (int x = 1; x < 255; ++x) {
                if (!black(x, y)) {
                    ++plant;
                } else if (!black(x - 1, y) && !black(x + 1, y) && !black(x, y - 1) &&
                           !black(x, y + 1)) {
                    ++pinholes;  // a pure black pixel inside the plant
                }
            }
        EXPECT_TRUE(black(0, 0) && black(255, 0)) << rel << ": the ground at the top corners";
        // At least about a tenth of the picture must be plant: more than 6553 of its 65536 pixels.
        EXPECT_GT(plant, 256 * 256 / 10) << rel;
        EXPECT_EQ(pinholes, 0) << rel;
        // The plant stands on the bottom row.
        bool onGround = false;
        for (int x = 0; x < 256 && !onGround; ++x) onGround = !black(x, 255);
        EXPECT_TRUE(onGround) << rel;
    }
    // Some of the 119 files must carry a comment line and some must not, so that both forms of the
    // header occur in the catalogue.
    EXPECT_GT(comments, 0);
    EXPECT_LT(comments, 27 + 26 + 52 + 14);
}

// ---- Descriptions -------------------------------------------------------------------

std::string ProfileString(const std::string& path, const char* section, const char* key) {
    char buf[1024] = "";
    // A missing file, section or key yields "Done", so callers detect a gap by comparing with that
    // word.
    GetPrivateProfileStringA(section, key, "Done", buf, sizeof(buf), path.c_str());
    return buf;
}

int ProfileInt(const std::string& path, const char* section, const char* key) {
    // The default lies outside every range the tests accept, so a missing key fails the range
    // check and needs no test of its own.
    return int(GetPrivateProfileIntA(section, key, -77777, path.c_str()));
}

TEST_F(Catalogue, TextureDescriptionsGiveASizeAndADistinctName) {
    std::map<std::string, std::string> names;
    for (int id = 1; id < 2000; ++id) {
        const std::string rel = MapName(id);
        if (rel.empty() || IsPlant(id)) continue;
        const std::string vti = OnDisk(rel + ".VTI");
        EXPECT_GT(ProfileInt(vti, "Size", "Width"), 0) << rel;
        EXPECT_GT(ProfileInt(vti, "Size", "Height"), 0) << rel;
        const std::string name = ProfileString(vti, "Description", "Name");
        EXPECT_NE(name, "Done") << rel;
        EXPECT_LE(name.size(), 250u) << rel;
        // Ids that share a file come by twice with the same name, as 1000 and 1700 do with
        // FABRICS\FABRIC1. That is allowed; the same name on two different files is not.
        auto [it, fresh] = names.emplace(name, rel);
        EXPECT_TRUE(fresh || it->second == rel)
            << "\"" << name << "\" names " << rel << " and " << it->second;
    }
    EXPECT_EQ(ProfileString(OnDisk("BRICK\\BRICK1.VTI"), "Description", "Name"),
              "Red Running Bond");
}

TEST_F(Catalogue, PlantDescriptionsHaveEveryKey) {
    std::set<std::string> common;
    for (int id = 300; id <= 565; ++id) {
        const std::string rel = MapName(id);
        if (rel.empty()) continue;
        const std::string vti = OnDisk(rel + ".VTI");
        for (const char* key : {"CommonName", "BotanicalName"}) {
            const std::string v = ProfileString(vti, "Description", key);
            EXPECT_NE(v, "Done") << rel << " " << key;
            EXPECT_LE(v.size(), 59u) << rel << " " << key;
        }
        // No two plant ids share a file, so here a repeated name always means two different
        // plants.
        EXPECT_TRUE(common.insert(ProfileString(vti, "Description", "CommonName")).second) << rel;
        const int type = ProfileInt(vti, "Description", "Type");
        // The type follows from the id's range: shrubs from 300 are 2, flowers from 400 are 1 and
        // trees from 500 are 3.
        EXPECT_EQ(type, id < 400 ? 2 : (id < 500 ? 1 : 3)) << rel;
        for (const char* key : {"Propagation", "SunLight", "Water"}) {
            const int v = ProfileInt(vti, "Description", key);
            EXPECT_TRUE(v >= 1 && v <= 4) << rel << " " << key << " " << v;
        }
        const int soil = ProfileInt(vti, "Description", "SoilType");
        EXPECT_TRUE(soil >= 1 && soil <= 8) << rel;
        const int height = ProfileInt(vti, "Description", "MaximumGrowthHeight");
        if (type == 3) {
            EXPECT_GE(height, 180) << rel << ": trees are tall";
        }
        if (type == 1) {
            EXPECT_LE(height, 96) << rel << ": flowers are short";
        }
        // Also catches a missing key, whose -77777 would pass the upper limit for flowers above.
        EXPECT_GT(height, 0) << rel;
        int zones = 0;
        for (int z = 1; z <= 10; ++z) {
            const int v = ProfileInt(vti, "Description", ("Zone" + std::to_string(z)).c_str());
            EXPECT_TRUE(v == 0 || v == 1) << rel << " zone " << z;
            zones += v;
        }
        // A plant must grow in at least one of the ten zones; all zeros would pass the loop.
        EXPECT_GT(zones, 0) << rel;
        const int rate = ProfileInt(vti, "Description", "AnnualGrowthRate");
        EXPECT_TRUE(rate > 0 && rate <= 100) << rel << " " << rate;
    }
}

// ---- Previews ---------------------------------------------------------------------------

std::vector<std::string> AllPreviews() {
    std::vector<std::string> out;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(kApp + "/TEXTURES")) {
        const std::string ext = e.path().extension().string();
        // Both spellings occur, as the wall presets have names like ROOM12.vpv, and the comparison
        // is case-sensitive.
        if (ext == ".VPV" || ext == ".vpv") out.push_back(e.path().string());
    }
    return out;
}

TEST_F(Catalogue, EveryPreviewIsA51PixelBmpThatPaintsMoreThanTheTile) {
    const std::vector<std::string> previews = AllPreviews();
    // The sum is 862. The first two terms are the map's distinct files: 384 surfaces and 27 + 26 +
    // 52 = 105 plants with a preview. The 210 equals the number of templates, and 57 and 100 are
    // the preset totals of tools 3001 and 3002 in kPresets.
    EXPECT_EQ(previews.size(), size_t(384 + 105 + 210 + 6 + 57 + 100));
    for (const std::string& p : previews) {
        const DibPicture d = ReadWithDibModule(p);
        ASSERT_TRUE(d.read) << p;
        EXPECT_EQ(d.width, 51) << p;
        EXPECT_EQ(d.height, 51) << p;
        // More than 650 of the tile's 2601 pixels must differ from the button face.
        EXPECT_GT(PaintedPixels(p), 51 * 51 / 4) << p << " paints only the tile's face";
    }
}

// ---- Presets -------------------------------------------------------------------------------

struct ToolPresets {
    // One tool's row of expectations. A kind of 0 means that no template is looked for, only
    // previews. Where a tool's templates may hold either of two kinds, otherKind names the second;
    // elsewhere it repeats kind.
    int16_t tool;
    std::vector<std::pair<uint16_t, uint32_t>> styles;  // style and its number of presets
    int16_t kind;                                       // what its templates hold
    int16_t otherKind;
};

const std::vector<ToolPresets> kPresets = {
    {3000, {{102, 61}}, OBJ_WALL, OBJ_WALL},
    {3001, {{1, 10}, {2, 10}, {3, 8}, {4, 8}, {5, 4}, {6, 4}, {7, 3}, {8, 3}, {9, 7}}, 0, 0},
    {3002, {{1, 25}, {2, 25}, {3, 25}, {4, 25}}, 0, 0},
    {3003, {{1, 18}, {2, 18}, {3, 18}, {4, 18}, {5, 18}}, OBJ_ROOF, OBJ_ROOF},
    {3004, {{1, 7}, {2, 3}}, OBJ_STAIRS, OBJ_STAIRS},
    {3005, {{1, 7}, {2, 3}}, OBJ_RAILING, OBJ_RAILING},
    {3006, {{1, 15}, {2, 15}}, OBJ_FLOORING, OBJ_GROUND_COVER},
    {3007,
     {{1, 20}, {2, 20}, {3, 20}, {4, 20}, {5, 20}, {6, 20}, {7, 20}, {8, 20}, {9, 20}, {10, 20}},
     OBJ_PATHWAY,
     OBJ_PATHWAY},
    {3008, {{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}, OBJ_FILL, OBJ_FILL},
    {3009, {{1, 5}, {2, 5}, {3, 5}}, OBJ_EDGING, OBJ_EDGING},
    {3010, {{1, 13}, {2, 13}, {3, 13}, {4, 13}, {5, 13}, {6, 13}}, OBJ_FENCE, OBJ_FENCE},
    {3011, {{1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}}, 0, 0},
    {3012, {{1, 6}, {2, 6}, {3, 6}}, OBJ_TOPOGRAPHY, OBJ_TOPOGRAPHY},
    {3013, {{1, 25}}, OBJ_CAD_SHAPE, OBJ_CAD_SHAPE},
    {3014, {{1, 7}}, OBJ_DECK, OBJ_DECK},
};

bool Exists(const char* path) {
    // The program's path functions return backslashes and their own spelling of the folders, such
    // as \Textures\Walls, so existence is asked through the Windows call rather than
    // std::filesystem.
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

TEST_F(Catalogue, EveryPresetOfEveryToolAndStyleHasItsFiles) {
    std::set<std::string> templates;
    for (const ToolPresets& t : kPresets) {
        // GetPresetPreviewPath takes no tool as an argument, unlike GetPresetTemplatePath, so the
        // global has to name it before the call.
        gPaletteTool = t.tool;
        for (auto [style, count] : t.styles) {
            for (uint32_t n = 1; n <= count; ++n) {
                char preview[MAX_PATH] = "", vtm[MAX_PATH] = "";
                GetPresetPreviewPath(style, n, preview, sizeof(preview));
                EXPECT_TRUE(Exists(preview)) << preview;
                GetPresetTemplatePath(t.tool, style, n, vtm, sizeof(vtm));
                if (t.kind) {
                    EXPECT_TRUE(Exists(vtm)) << vtm;
                    templates.insert(vtm);
                }
            }
        }
    }
    gPaletteTool = 3000;
    // The set counts each file once, however many styles lead to it: 61 + 18 + 10 + 10 + 30 + 20 +
    // 5 + 5 + 13 + 6 + 25 + 7 = 210, in the order of the tools with templates. Tool 3003, for one,
    // adds 18 and not 90, since its five styles share their files.
    EXPECT_EQ(templates.size(), 210u);
    char path[MAX_PATH];
    gPaletteTool = 3000;
    GetPresetPreviewPath(102, 12, path, sizeof(path));
    EXPECT_EQ(std::string(path), kApp + "\\Textures\\Walls\\ROOM12.vpv");
}

class Templates : public Catalogue {};

TEST_F(Templates, EveryTemplateMergesObjectsOfItsToolIntoAFreshDesign) {
    for (const ToolPresets& t : kPresets) {
        if (!t.kind) continue;
        for (auto [style, count] : t.styles) {
            for (uint32_t n = 1; n <= count; ++n) {
                char vtm[MAX_PATH] = "";
                GetPresetTemplatePath(t.tool, style, n, vtm, sizeof(vtm));
                // Each template gets a design of its own, so whatever stands on the working floor
                // afterwards came from that file.
                DocumentRecord* doc = NewDocumentRecord();
                gCurrentDocument = doc;
                gPlanWindow = reinterpret_cast<HWND>(uintptr_t(0x1001));  // never drawn on
                EXPECT_TRUE(TemplateFileRead(vtm)) << vtm;
                int ofKind = 0;
                for (ObjectRecord* o = doc->workingLayer->firstObject; o; o = o->next) {
                    // A comparison adds 0 or 1, and an object that matches both kinds still counts
                    // once. Further objects of other kinds are allowed, but at least one must
                    // belong to the tool.
                    ofKind += o->kind == t.kind || o->kind == t.otherKind;
                    EXPECT_TRUE(IsObjectSelected(o)) << vtm;
                }
                EXPECT_GT(ofKind, 0) << vtm;
                FreeDocumentRecord(doc);
                // The globals are cleared so that nothing run later finds the freed design through
                // them.
                gCurrentDocument = nullptr;
                gPlanWindow = nullptr;
            }
            // Leaves after the first style, because the other styles of these tools lead to files
            // that were merged already.
            if (t.tool == 3003 || t.tool == 3007 || t.tool >= 3008) break;  // the same files again
        }
    }
}

}  // namespace

// ---- The object library --------------------------------------------------------------------

namespace {

// The objects of the design's working floor and below, by kind; groups
// counted apart. A 3D object is closed, has several rows of equal length and
// stands on the ground: its elevations (growing downwards) reach up from 0.
void CountImported(const ObjectRecord* o, std::map<int, int>& kinds, bool& wellFormed) {
    // Walks the siblings in the loop and their members by recursion, so groups within groups are
    // covered. The counts add up over all levels, and wellFormed can only turn false, so the
    // caller has to start it as true.
    for (; o; o = o->next) {
        ++kinds[o->kind];
        if (o->kind == OBJ_MODEL) {
            float low = 0, high = 0;
            for (const VertexRecord* v = o->firstVertex; v; v = v->next)
                low = std::min(low, v->position[1]), high = std::max(high, v->position[1]);
            // Both limits start at 0, so the test asks that no vertex lies more than 0.01 below
            // the ground and that at least one rises by more than 1. Elevations from 0 to -60
            // pass.
            wellFormed = wellFormed && high <= 0.01f && low < -1.0f;
        }
        if (o->kind != OBJ_GROUP) {
            // A row count of 0 stands for a single row, which also keeps the remainder below from
            // dividing by zero.
            const uint32_t rows = o->rowCount ? o->rowCount : 1;
            // An outline needs 3 points per row: 8 vertices in 2 rows pass, as 8 is at least 6 and
            // divides evenly. The stored count must also agree with the length of the chain.
            wellFormed = wellFormed && o->closed && o->vertexCount >= 3 * rows &&
                         o->vertexCount % rows == 0 && CountVertexChain(o) == o->vertexCount &&
                         (o->kind != OBJ_MODEL || rows >= 2);
        }
        CountImported(o->firstChild, kinds, wellFormed);
    }
}

}  // namespace

class ObjectLibrary : public Catalogue {};

TEST_F(ObjectLibrary, EveryObjectFileImportsWithItsNameAndPreview) {
    std::set<std::string> names;
    int grouped = 0, loose = 0, symbols = 0;
    for (const char* folder : {"Exterior", "Furniture", "Playground", "Pools"}) {
        int files = 0;
        for (const fs::directory_entry& e : fs::directory_iterator(kApp + "/Objects/" + folder)) {
            if (e.path().extension() != ".VOB") continue;
            ++files;
            const std::string vob = e.path().string();
            // Cuts off the three letters but keeps the dot, so the companion files are named by
            // adding VOD, VPV or OBD.
            const std::string base = vob.substr(0, vob.size() - 3);
            const std::string name = ProfileString(base + "VOD", "Description", "ObjectName");
            EXPECT_NE(name, "Done") << vob;
            EXPECT_TRUE(names.insert(name).second) << name << " twice";
            const DibPicture preview = ReadWithDibModule(base + "VPV");
            EXPECT_TRUE(preview.read && preview.width == 51 && preview.height == 51) << vob;
            EXPECT_GT(PaintedPixels(base + "VPV"), 51 * 51 / 4) << vob;

            // Version 10000, header word 2, the long and the 680 zero bytes.
            const std::vector<uint8_t> bytes = ReadBytes(vob);
            // Fatal, because the two checks below read the first 690 bytes without looking at the
            // size again.
            ASSERT_GT(bytes.size(), size_t(10 + 680)) << vob;
            // The numbers are stored with the high byte first: 00 00 27 10 is 10000 and 00 02 is
            // 2.
            EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 6),
                      (std::vector<uint8_t>{0, 0, 0x27, 0x10, 0, 2}))
                << vob;
            EXPECT_TRUE(std::all_of(bytes.begin() + 6, bytes.begin() + 10 + 680, [](uint8_t b) {
                return b == 0;
            })) << vob;

            // Without the key the default is returned, which is not 1, so the file is then
            // expected to hold 3D objects.
            const bool symbol = ProfileInt(base + "OBD", "Style", "Object2D") == 1;
            DocumentRecord* doc = NewDocumentRecord();
            gCurrentDocument = doc;
            gPlanWindow = reinterpret_cast<HWND>(uintptr_t(0x1001));  // never drawn on
            EXPECT_TRUE(ReadObjectFile(vob.c_str())) << vob;
            int top = 0;
            bool allSelected = true;
            // Only the top level has to be selected; members of a group are reached through the
            // group and are not looked at here.
            for (ObjectRecord* o = doc->workingLayer->firstObject; o; o = o->next) {
                ++top;
                allSelected = allSelected && IsObjectSelected(o);
            }
            std::map<int, int> kinds;
            bool wellFormed = true;
            CountImported(doc->workingLayer->firstObject, kinds, wellFormed);
            const int leafKind = symbol ? OBJ_MODEL_2D : OBJ_MODEL;
            EXPECT_GT(kinds[leafKind], 0) << vob;
            int total = 0;
            for (const auto& [kind, count] : kinds) total += count;
            // Every object on every level is either a group or of the one leaf kind, so a file may
            // not mix flat symbols with 3D objects.
            EXPECT_EQ(kinds[leafKind] + kinds[OBJ_GROUP], total)
                << vob << ": objects of other kinds";
            EXPECT_TRUE(wellFormed) << vob;
            EXPECT_TRUE(allSelected) << vob;
            // Counts files whose only top-level object is their only group, and below those with
            // several objects side by side. A file with a single plain object adds to neither. The
            // checks after the loops make sure that both arrangements occur in the library.
            grouped += top == 1 && kinds[OBJ_GROUP] == 1;
            loose += top > 1;
            symbols += symbol;
            FreeDocumentRecord(doc);
            gCurrentDocument = nullptr;
            gPlanWindow = nullptr;
        }
        EXPECT_GE(files, 3) << folder;
    }
    EXPECT_GT(grouped, 0) << "no file with a group bracket";
    EXPECT_GT(loose, 0) << "no file of several loose objects";
    EXPECT_GT(symbols, 0) << "no 2D symbol";
}

// ---- The build rule ------------------------------------------------------------

// The build knows every file of the catalogue as an input of the rule's stamp
// (through the dependency file that Ninja reads for the rule), so that one
// deleted from the program folder is written again at the next build.
TEST(CatalogueRule, EveryFileOfTheCatalogueIsAnInputOfTheStamp) {
    // The text searched for below is Ninja's own file format, so other generators skip the test.
    if (std::string(VDECK_CMAKE_GENERATOR) != "Ninja") GTEST_SKIP() << "a Ninja build only";
    std::ifstream ninja(std::string(VDECK_BUILD_DIR) + "/build.ninja");
    std::string line, depfile;
    bool inRule = false;
    while (std::getline(ninja, line) && depfile.empty()) {
        // Each build statement sets inRule anew, so a depfile line counts only while the statement
        // of the stamp is being read. The prefix "  depfile = " is 12 characters long, and the
        // rest of the line is the path.
        if (line.rfind("build ", 0) == 0)
            inRule = line.find("catalogue.stamp |") != std::string::npos;
        if (inRule && line.rfind("  depfile = ", 0) == 0) depfile = line.substr(12);
    }
    ASSERT_FALSE(depfile.empty()) << "the rule names no dependency file";
    std::ifstream deps(depfile);
    std::set<std::string> inputs;
    std::string word;
    while (deps >> word) {
        // The dependency file is written in make's syntax: a lone backslash continues the line and
        // a word ending in a colon is the target, so neither is an input.
        if (word == "\\" || word.back() == ':') continue;
        // Relative names start from the build folder. They are made absolute because the check
        // below compares them as strings with the paths of the folder walk.
        inputs.insert(word[0] == '/' ? word : std::string(VDECK_BUILD_DIR) + "/" + word);
    }
    int files = 0;
    for (const char* tree : {"TEXTURES", "Objects"}) {
        for (const auto& e : fs::recursive_directory_iterator(kApp + "/" + tree)) {
            if (!e.is_regular_file()) continue;
            ++files;
            EXPECT_TRUE(inputs.count(e.path().string())) << e.path();
        }
    }
    // The loop checks nothing if the folders are empty, so a minimum number of files is asked for
    // as well.
    EXPECT_GT(files, 1000);
}
