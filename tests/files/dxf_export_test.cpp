// DXF export end to end: File > Export > "&DXF..." and the 3D variant in the
// real program, the file read back by the test and by a real DXF reader
// (ezdxf), whose audit must find nothing wrong.
#include <commdlg.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "file_size_limit.h"
#include "files/files.h"
#include "model/projection.h"
#include "resources/command_ids.h"
#include "tests/files/exchange_fixture.h"
#include "tests/planview/plan_scene.h"

namespace {

using Line = std::array<double, 6>;  // x0 y0 z0 x1 y1 z1

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The LINE entities of a DXF text, read pair by pair (group code, value).
std::vector<Line> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    std::vector<Line> out;
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        if (std::stoi(lines[i]) != 0 || lines[i + 1] != "LINE") continue;
        Line line{};
        for (size_t j = i + 2; j + 1 < lines.size() && std::stoi(lines[j]) != 0; j += 2) {
            const int code = std::stoi(lines[j]);
            const int slot = code == 10   ? 0
                             : code == 20 ? 1
                             : code == 30 ? 2
                             : code == 11 ? 3
                             : code == 21 ? 4
                             : code == 31 ? 5
                                          : -1;
            if (slot >= 0) line[size_t(slot)] = std::stod(lines[j + 1]);
        }
        out.push_back(line);
    }
    return out;
}

// What ezdxf reads of the file, after an audit without errors.
std::vector<Line> EzdxfLines(const std::string& path, std::string* log) {
    const std::string command =
        std::string(VDECK_PYTHON) + " " + VDECK_DXF_CHECK + " '" + path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::vector<Line> out;
    if (!pipe) return out;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) {
        Line l{};
        if (std::sscanf(buffer, "%lf %lf %lf %lf %lf %lf", &l[0], &l[1], &l[2], &l[3], &l[4],
                        &l[5]) == 6) {
            out.push_back(l);
        } else {
            *log += buffer;
        }
    }
    if (pclose(pipe) != 0) *log += "(the reader failed)";
    return out;
}

class DxfExport : public ExchangeUi {
protected:
    // Answers the next save chooser with the file and keeps its title (the
    // later handler sees the chooser first).
    void SaveAndKeepTitle(const std::string& name) {
        SaveAs(name);
        auto seen = std::make_shared<bool>(false);
        S().OnModal([this, seen](harness::ModalEvent& e, intptr_t&) {
            if (*seen || e.kind != "savefile") return false;
            *seen = true;
            const auto* ofn = static_cast<const OPENFILENAMEA*>(e.data);
            titles_.push_back(ofn->lpstrTitle ? ofn->lpstrTitle : "");
            return false;
        });
    }
    // File > Export > DXF... with the keyboard, answered with the file.
    std::string ExportFromMenu(const std::string& name) {
        SaveAndKeepTitle(name);
        showMenus_ = true;
        S().KeyDown(VK_MENU);
        S().Key('F');
        S().KeyUp(VK_MENU);
        S().Run();
        S().Key('E');
        S().Run();
        S().Key('D');
        S().Run();
        showMenus_ = false;
        return ReadText(FolderPath(name));
    }
    std::string Export3D(const std::string& name) {
        SaveAndKeepTitle(name);
        Command(CMD_EXPORT_DXF_3D);
        return ReadText(FolderPath(name));
    }
    static std::string Resource(const char* type) {
        HRSRC r = FindResourceA(gAppInstance, MAKEINTRESOURCEA(1), type);
        const void* data = r ? LockResource(LoadResource(gAppInstance, r)) : nullptr;
        return data ? std::string(static_cast<const char*>(data), SizeofResource(gAppInstance, r))
                    : std::string();
    }
    // The segment from model (x0, depth0) to (x1, depth1) on the ground as
    // the plan projects it (with its zoom), the DXF's second coordinate
    // negated.
    Line Projected(float x0, float z0, float x1, float z1) const {
        float y0 = 0, y1 = 0;
        ProjectSegment(&x0, &y0, &z0, &x1, &y1, &z1, gScaledView);
        return Line{x0, -y0, z0, x1, -y1, z1};
    }
    void BuildGarden() {
        Do([this] {
            LayerRecord* floor = Floor();
            ObjectRecord* wall = scene::MakeWall({{0, 0}, {300, 0}, {300, 200}}, floor);
            scene::Opening door;
            door.centerFromA = 150;
            scene::AddOpening(wall, door);
            scene::MakePlant(400, 50, 60, floor);
            scene::MakePlant(-300, -200, 40, floor);
            scene::Make(OBJ_LINE, {{-100, 300}, {200, 340}}, floor);
            scene::Make(OBJ_CAD_SHAPE, {{-200, 0}, {-120, 0}, {-120, 90}}, floor, 1);
            scene::Make(OBJ_RECTANGLE, {{-400, 100}, {-330, 160}}, floor);
        });
        Repaint();
    }

    std::vector<std::string> titles_;
};

TEST_F(DxfExport, AnEmptyDesignIsTheHeaderFollowedByTheTrailer) {
    const std::string text = ExportFromMenu("empty.dxf");
    const std::string header = Resource("HDRS"), trailer = Resource("TLRS");
    ASSERT_GT(header.size(), 1000u);
    EXPECT_EQ(trailer, "0\r\nENDSEC\r\n0\r\nEOF\r\n");
    EXPECT_EQ(text, header + trailer);
    std::string log;
    EXPECT_TRUE(EzdxfLines(FolderPath("empty.dxf"), &log).empty());
    EXPECT_EQ(log, "");
}

TEST_F(DxfExport, APlanLoadsInADxfReaderWithTheLinesThePlanDrew) {
    BuildGarden();
    for (bool threeD : {false, true}) {
        SCOPED_TRACE(threeD ? "3D" : "2D");
        const std::string name = threeD ? "garden3d.dxf" : "garden.dxf";
        const std::string text = threeD ? Export3D(name) : ExportFromMenu(name);
        // Every line ends with CR LF, and numbers carry a point.
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << i;
            }
            if (text[i] == '\r') {
                ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << i;
            }
            ASSERT_NE(text[i], ',') << i;
        }
        const std::vector<Line> written = LinesOf(text);
        ASSERT_GT(written.size(), 20u);
        std::string log;
        const std::vector<Line> read = EzdxfLines(FolderPath(name), &log);
        EXPECT_EQ(log, "");
        ASSERT_EQ(read.size(), written.size());
        for (size_t i = 0; i < read.size(); ++i)
            for (size_t k = 0; k < 6; ++k) ASSERT_NEAR(read[i][k], written[i][k], 1e-9) << i;
        // The CAD line is there as the plan projects it, to four decimals.
        Line want{};
        Do([&] { want = Projected(-100, 300, 200, 340); });
        if (!threeD) want[2] = want[5] = 0.0;
        bool found = false;
        for (const Line& l : written) {
            bool same = true;
            for (size_t k = 0; k < 6; ++k) same = same && std::fabs(l[k] - want[k]) < 0.0001;
            found = found || same;
        }
        EXPECT_TRUE(found);
    }
    EXPECT_EQ(titles_, (std::vector<std::string>{"Export DXF", "Export 3D DXF"}));
}

// A disk that fills up in the middle of the drawing: the old file stays, and
// the message gives the reason of the write that failed, whatever the
// drawing and the close did after it.
TEST_F(DxfExport, AFullDiskInTheMiddleOfThePlanSaysThereIsNoRoom) {
    Do([this] {
        for (int i = 0; i < 1500; ++i)
            scene::Make(OBJ_LINE, {{float(i % 50) * 10, float(i / 50) * 10}, {0, 0}}, Floor());
    });
    const std::string path = FolderPath("plan.DXF");
    const std::string old(60000, 'x');
    { std::ofstream(path, std::ios::binary) << old; }
    boxes_.clear();
    {
        FileSizeLimit full(30000);  // past the header, inside the lines
        EXPECT_EQ(ExportFromMenu("plan.DXF"), old);
    }
    EXPECT_EQ(boxes_,
              (std::vector<std::string>{"Varko! Terralune|The DXF file could not be written to \"" +
                                        path + "\".\n\nThere is not enough space on the disk."}));
    EXPECT_FALSE(std::filesystem::exists(path + "~"));
}

}  // namespace
