// The exchange as a user meets it, in the program under Xvfb with real X
// mouse and key events: two walls and a deck copied and pasted, the plan
// exported as DXF through the menu and read back by a real DXF reader, an
// object file imported through the menu.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "tests/files/byte_builder.h"
#include "tests/support/x11_program.h"

using namespace x11test;

namespace {

int ToolX(int index) {
    return 38 + 33 * index;
}
constexpr int kToolRowY = 51;

class ExchangeOnX11 : public DesignProgramOnX11 {
protected:
    void SetUp() override {
        DesignProgramOnX11::SetUp();
        folder_ = harness::MakeScratchFolder();
        ASSERT_FALSE(folder_.empty());
    }
    void TearDown() override {
        DesignProgramOnX11::TearDown();
        harness::RemoveScratchFolder(folder_);
    }
    // A file name typed into the chooser once it holds the keys, and Enter:
    // the keys back on the frame once the chooser is gone.
    void Choose(const std::string& path) {
        ASSERT_TRUE(Eventually([&] {
            const Window f = x_.Focus();
            return f != win_ && x_.Viewable(f) && x_.Property(f, "WM_CLASS") == "V!DECK/V!DECK";
        })) << "no chooser with the keys";
        Run({"type", "--delay", "20", path});
        Keys({"Return"});
        EXPECT_TRUE(x_.WaitForFocus(win_)) << "the chooser stayed";
    }
    // Which pixels of the plan area show the plan's colour.
    std::vector<bool> PlanMask() const {
        std::vector<bool> mask;
        for (unsigned long p : x_.Pixels(RECT{30, 75, 945, 725})) mask.push_back(p == kPlan);
        return mask;
    }
    void Save(const std::string& name) { DesignProgramOnX11::Save(EXCHANGE_SHOT_DIR, name); }

    std::string folder_;
};

TEST_F(ExchangeOnX11, CopyPasteExportAndImportAsAUserDoesThem) {
    Keys({"ctrl+e"});              // zoom 1: a pixel is a plan point
    Click({ToolX(0), kToolRowY});  // two walls
    Drag({200, 200}, {400, 200});
    Drag({200, 300}, {400, 300});
    Click({ToolX(14), kToolRowY});  // a deck
    Points({{500, 200}, {650, 200}, {650, 320}, {500, 320}});
    ASSERT_TRUE(Drawn({300, 200}));
    ASSERT_TRUE(Drawn({575, 320}));
    EXPECT_TRUE(Blank({300, 236}));
    EXPECT_TRUE(Blank({686, 300}));

    // Everything selected, copied and pasted: the copies 36 points off, the
    // walls with their solids, the deck with its rails.
    Keys({"ctrl+a", "ctrl+c", "ctrl+v"});
    EXPECT_TRUE(Drawn({300, 236})) << "the first wall's copy";
    EXPECT_TRUE(Drawn({300, 336})) << "the second wall's copy";
    EXPECT_TRUE(Drawn({686, 300})) << "the deck's copy";
    Save("exchange_x11_paste");

    // File > Export > DXF..., the name typed into the chooser.
    const std::string dxf = folder_ + "/plan.dxf";
    Keys({"alt+f", "e", "d"});
    Choose(dxf);
    // The export writes a scratch file and puts it in place whole.
    Eventually([&] { return std::filesystem::exists(dxf); });
    ASSERT_TRUE(std::filesystem::exists(dxf)) << "no DXF file was written";
    const std::string command =
        std::string(VDECK_PYTHON) + " " + VDECK_DXF_CHECK + " '" + dxf + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    int lines = 0;
    char buffer[512];
    std::string log;
    while (fgets(buffer, sizeof buffer, pipe)) {
        double v[6];
        if (std::sscanf(buffer, "%lf %lf %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3], &v[4],
                        &v[5]) == 6) {
            ++lines;
        } else {
            log += buffer;
        }
    }
    EXPECT_EQ(pclose(pipe), 0) << log;
    EXPECT_EQ(log, "");
    EXPECT_GT(lines, 20);

    // File > Import > Varko! 3D Object...: a square of 100 points, kept at
    // the lot's centre.
    Bytes vob = ObjectFileStart();
    HeaderFields h;
    h.kind = OBJ_CAD_SHAPE;
    h.closed = 1;
    h.count = 4;
    vob.S(200);
    EncodeObjectFileHeader(vob, h);
    std::vector<VertexFields> corners(4);
    const float xs[4] = {0, 300, 300, 0}, zs[4] = {0, 0, 300, 300};
    for (int i = 0; i < 4; ++i)
        corners[size_t(i)].pos[0] = xs[i], corners[size_t(i)].pos[2] = zs[i];
    EncodeObjectFilePoints(vob, corners);
    vob.S(400);
    const std::string object = folder_ + "/box.VOB";
    std::ofstream(object, std::ios::binary)
        .write(reinterpret_cast<const char*>(vob.v.data()), std::streamsize(vob.size()));
    const std::vector<bool> before = PlanMask();
    Keys({"alt+f", "i", "v"});
    Choose(object);
    auto covered = [&] {  // pixels of the plan that something now covers
        const std::vector<bool> after = PlanMask();
        int n = 0;
        for (size_t i = 0; i < before.size(); ++i) n += before[i] && !after[i];
        return n;
    };
    Eventually([&] { return covered() > 150; });
    Save("exchange_x11_import");
    EXPECT_GT(covered(), 150) << "the imported object does not show";
}

}  // namespace
