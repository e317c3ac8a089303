// The DXF writer's texts: LINE entities value by value, the header and
// trailer resources, and an export that cannot make its file.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <random>
#include <regex>
#include <sstream>

#include "file_size_limit.h"
#include "files/stream_write.h"
#include "files/upcalls.h"
#include "files_fixture.h"
#include "folder_names.h"
#include "resources/resources.h"

namespace {

// Checks the DXF writer from single entities up to whole exports. Lines are written straight into
// an open stream file and compared as text, the header and trailer resources are parsed on their
// own, and ExportDXF then runs with no plan window, with too little room, into a missing folder
// and in a process that gets killed. The fixture registers the DXF texts before each test; Text
// gives the file produced and Resource the raw text it should contain, so whole exports can be
// compared byte for byte.
class Dxf : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        RegisterDxfTexts();
    }
    std::string Text(const std::string& name) const {
        std::vector<uint8_t> b = ReadBytes(Path(name));
        return std::string(b.begin(), b.end());
    }
    // The loaded data comes as a bare pointer, so its length is taken from a second lookup of the
    // same resource. A resource that does not load gives an empty string.
    static std::string Resource(const char* type) {
        HGLOBAL handle = nullptr;
        const void* data = LoadResourceData(type, MAKEINTRESOURCEA(1), &handle);
        HRSRC r = FindResourceA(gAppInstance, MAKEINTRESOURCEA(1), type);
        std::string text =
            data ? std::string(static_cast<const char*>(data), SizeofResource(gAppInstance, r))
                 : std::string();
        // The text has been copied by now, so the returned string does not depend on the handle.
        FreeResourceData(handle);
        return text;
    }
};

TEST_F(Dxf, ALineEntityHoldsItsValuesOneALine) {
    ASSERT_TRUE(CreateStreamFile(Path("lines.dxf").c_str()));
    // In mode 2 the second coordinate changes sign, 20 becoming -20.0000, and a flat line gets
    // 0.0000 for both heights.
    ExportLine(10, 20, 30, 40, 2, gFileRef);
    ExportLine(1, 1, 2, 2, 1, gFileRef);  // not DXF: nothing
    // Heights keep their sign, so -3 stays -3.0000. The tiny -0.00004 rounds to 0.0000 without a
    // minus sign, and 6.123456 rounds up to 6.1235.
    ExportLine3D(1.5f, 2.25f, -3, 4, -0.00004f, 6.123456f, 2, gFileRef);
    ExportLine3D(1, 1, 1, 2, 2, 2, 0, gFileRef);
    ASSERT_TRUE(CloseStreamFile());
    const std::string head = "0\r\nLINE\r\n8\r\n1\r\n6\r\nCONTINUOUS\r\n62\r\n7\r\n";
    // The exact comparison also proves that the calls with modes 1 and 0 added nothing.
    EXPECT_EQ(Text("lines.dxf"), head +
                                     "10\r\n10.0000\r\n20\r\n-20.0000\r\n30\r\n0.0000\r\n"
                                     "11\r\n30.0000\r\n21\r\n-40.0000\r\n31\r\n0.0000\r\n" +
                                     head +
                                     "10\r\n1.5000\r\n20\r\n-2.2500\r\n30\r\n-3.0000\r\n"
                                     "11\r\n4.0000\r\n21\r\n0.0000\r\n31\r\n6.1235\r\n");
}

TEST_F(Dxf, TheHeaderTextIsRightAlignedCodesAndValuesEndingInCrLf) {
    const std::string header = Resource("HDRS");
    EXPECT_EQ(Resource("TLRS"), "0\r\nENDSEC\r\n0\r\nEOF\r\n");
    ASSERT_EQ(header.substr(header.size() - 2), "\r\n");
    std::vector<std::string> lines;
    // Each pass cuts at the next CR LF pair and steps over its two characters. A lone CR or LF
    // would stay inside the line and fail the check there.
    for (size_t at = 0; at < header.size();) {
        const size_t end = header.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(header.substr(at, end - at));
        EXPECT_EQ(lines.back().find_first_of("\r\n"), std::string::npos);
        at = end + 2;
    }
    // Codes and values alternate, so an even count also guarantees that lines[i + 1] exists below.
    ASSERT_EQ(lines.size() % 2, 0u);
    const std::regex code(" {0,2}[0-9]{1,3}");
    std::vector<std::string> names;
    for (size_t i = 0; i < lines.size(); i += 2) {
        // The pattern alone would accept " 5"; together with the length of three it allows only
        // right-aligned codes such as "  0", " 10" or "100".
        EXPECT_EQ(lines[i].size(), 3u) << i;
        EXPECT_TRUE(std::regex_match(lines[i], code)) << lines[i];
        if (lines[i] == "  2" || lines[i] == "  9") names.push_back(lines[i + 1]);
    }
    for (const char* name :
         {"HEADER",    "$LUNITS",   "$LUPREC",        "$AUNITS",        "$AUPREC",
          "$ANGBASE",  "$ANGDIR",   "$EXTMIN",        "$EXTMAX",        "$LIMMIN",
          "$LIMMAX",   "$ATTMODE",  "$CHAMFERA",      "$CHAMFERB",      "$FILLETRAD",
          "$GRIDUNIT", "$SNAPUNIT", "$ORTHOMODE",     "$OSMODE",        "$SNAPBASE",
          "$TEXTSIZE", "$UCSORG",   "TABLES",         "LTYPE",          "CONTINUOUS",
          "HIDDEN",    "HIDDEN2",   "HIDDENX2",       "DASHED",         "CENTER",
          "PHANTOMX2", "DOT",       "DASHDOT",        "DIVIDE",         "BORDER",
          "BORDERX2",  "DOTS",      "ACAD_ISO02W100", "ACAD_ISO15W100", "STYLE",
          "STANDARD",  "ITALIC",    "SIMPLEX",        "COMPLEX",        "BLOCKS",
          "ENTITIES"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
    // The header ends with the ENTITIES section still open: entities can follow directly, and the
    // ENDSEC of the trailer closes it.
    const std::string opening = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    EXPECT_EQ(header.substr(header.size() - opening.size()), opening);
    EXPECT_NE(header.find("  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n  0\r\nENDSEC\r\n"),
              std::string::npos);
}

TEST_F(Dxf, WithoutAPlanTheFileIsTheHeaderAndTheTrailerAndAFileThatCannotBeMadeBeeps) {
    HWND plan = gPlanWindow;
    gPlanWindow = nullptr;
    ExportDXF(2, Path("bare.dxf").c_str());
    gPlanWindow = plan;
    EXPECT_EQ(Text("bare.dxf"), Resource("HDRS") + Resource("TLRS"));
    EXPECT_EQ(session.Beeps(), 0);
    EXPECT_TRUE(boxes.empty());
    // An existing file is cut to what the export writes.
    WriteBytes(Path("old.dxf"), std::vector<uint8_t>(100000, 'x'));
    gPlanWindow = nullptr;
    ExportDXF(2, Path("old.dxf").c_str());
    gPlanWindow = plan;
    EXPECT_EQ(Text("old.dxf"), Text("bare.dxf"));
    ExportDXF(2, Path("no/such/folder/x.dxf").c_str());
    EXPECT_GE(session.Beeps(), 1);  // the beep, and the message box's own
}

// An export is written beside its target and takes the target's place only
// when it is whole: a failed one leaves the old file as it was and no scratch
// file, beeps and says why.
TEST_F(Dxf, AFailedExportKeepsTheOldFileAndSaysWhy) {
    const std::string path = Path("plan.dxf");
    const std::vector<uint8_t> old(1000, 'o');
    WriteBytes(path, old);
    {
        FileSizeLimit full(4000);  // the header text alone is longer
        ExportDXF(2, path.c_str());
    }
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(FilesOf(session.Folder(), "plan.dxf"), std::vector<std::string>{"plan.dxf"});
    EXPECT_GE(session.Beeps(), 1);
    // A second failure with another cause shows that the message follows the actual error and is
    // not a fixed text.
    ExportDXF(2, Path("no such folder/plan.dxf").c_str());
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "The DXF file could not be written to \"" + path +
                                 "\".\n\nThere is not enough space on the disk.");
    EXPECT_EQ(boxes[1].text, "The DXF file could not be written to \"" +
                                 Path("no such folder/plan.dxf") +
                                 "\".\n\nThe system cannot find the path specified.");
    EXPECT_EQ(boxes[0].caption, gAlertTitle);
    // With room again the export replaces the old file.
    ExportDXF(2, path.c_str());
    EXPECT_EQ(Text("plan.dxf"), Resource("HDRS") + Resource("TLRS"));
    EXPECT_EQ(FilesOf(session.Folder(), "plan.dxf"), std::vector<std::string>{"plan.dxf"});
}

// An export killed at any moment leaves the old file whole and at most its
// one scratch file, which the next export removes: a child process exports a plan of some megabytes
// again and again and is killed at moments spread over its exports.
TEST_F(Dxf, AnExportKilledAtAnyMomentLeavesTheOldFileWhole) {
    // The plan: 20,000 lines.
    struct Plan {
        // This initializer runs before the constructor body, so it keeps the original function and
        // not the replacement.
        decltype(gFileUpcalls.DrawDesign) kept = gFileUpcalls.DrawDesign;
        Plan() {
            // The replacement reads the export's mode and file when it is called, so its lines go
            // to whichever export is running.
            gFileUpcalls.DrawDesign = [](HDC, LayerRecord*, const RECT*, uint32_t) {
                for (int i = 0; i < 20000; ++i)
                    ExportLine(float(i), 1, 2, float(-i), gExportMode, gExportFile);
            };
        }
        // Restores the function even when a failed ASSERT leaves the test early.
        ~Plan() { gFileUpcalls.DrawDesign = kept; }
    } plan;
    const std::string path = Path("plan.dxf");
    ExportDXF(2, path.c_str());
    const std::vector<uint8_t> whole = ReadBytes(path);
    // An entity takes at least 109 bytes: 37 up to the color, 24 for the six coordinate codes and
    // 48 for the shortest values. 20,000 of them make at least 2,180,000.
    ASSERT_GT(whole.size(), 2000000u);
    std::mt19937 random(4);
    for (int round = 0; round < 30; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it cannot run on into the parent's checks; only
            // the kill ends it.
            for (;;) ExportDXF(2, path.c_str());
        }
        // Waits between 0 and 30 milliseconds.
        usleep(useconds_t(std::uniform_int_distribution<int>(0, 30000)(random)));
        kill(child, SIGKILL);
        int status = 0;
        // The child must be gone before the folder is examined, or it could still be changing
        // files during the checks.
        waitpid(child, &status, 0);
        SCOPED_TRACE("round " + std::to_string(round));
        // Each export writes the same bytes, so the file must match whether the kill came before
        // or after a replacement. Comparing inside ASSERT_TRUE keeps megabytes of data out of a
        // failure message.
        ASSERT_TRUE(ReadBytes(path) == whole);
        // The target and one scratch file at most; the limit holds in every round, so leftovers
        // must not pile up.
        EXPECT_LE(FilesOf(session.Folder(), "plan.dxf").size(), 2u);
    }
    // This export runs to its end and must clear what the last killed child left.
    ExportDXF(2, path.c_str());
    EXPECT_EQ(FilesOf(session.Folder(), "plan.dxf"), std::vector<std::string>{"plan.dxf"});
    EXPECT_EQ(session.Beeps(), 0);
}

}  // namespace
