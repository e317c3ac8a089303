// With the 3D window shown, an open, a paste, an import and a preset's
// template insert build the scene once, at the end of the read, and leave it
// face for face (every field, in order) as building each object as it is
// read leaves it; the design they leave, as a saved file shows it, is the
// same too.
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "builders/build_util.h"
#include "builders/builders.h"
#include "files/files.h"
#include "files/upcalls.h"
#include "model/model.h"
#include "plan_scene.h"
#include "tests/view3d/orbisk_fixture.h"
#include "tests/view3d/scene_signature.h"

namespace {

// The number of faces of the scene each time an object read was finished.
std::vector<uint32_t> sFacesAsRead;
void (*sAnimateOpeningFile)() = nullptr;

class ReadsBuildTheScene : public OrbiskUi {
protected:
    void SetUp() override {
        OrbiskUi::SetUp();
        if (HasFatalFailure()) return;
        Do([this] {
            BuildTestDesign();
            LayerRecord* first = gCurrentDocument->firstLayer;
            ObjectRecord* path =
                scene::Make(OBJ_PATHWAY, {{-600, 300}, {-400, 320}, {-300, 420}}, first);
            RebuildPathway(path);
            ObjectRecord* edging =
                scene::Make(OBJ_EDGING, {{-600, 500}, {-400, 520}, {-300, 620}}, first);
            RebuildEdging(edging);
            scene::Make(OBJ_FLOORING, {{400, 400}, {500, 400}, {500, 500}, {400, 500}}, first, 1);
            scene::BuildMixedPlan(gCurrentDocument, 48);
            DesignFileWrite(Path("design.VQR").c_str());
            // The working floor's objects as an object file and as a preset.
            SelectOnLayer(gCurrentDocument->workingLayer, SELECT_ON, false);
            WriteObjectFile(Path("objects.VOB").c_str());
            SelectOnLayer(gCurrentDocument->workingLayer, SELECT_OFF, false);
            DesignFileWrite(Path("preset.vtm").c_str());
        });
        Show3D();
        Open();
    }

    std::string Path(const std::string& name) const { return S().Folder() + "/" + name; }

    void Open() {
        Do([this] {
            gBuilderRandomState = 1;
            ASSERT_TRUE(DesignFileRead(Path("design.VQR").c_str()));
        });
    }

    // The scene and the design saved after `read`, run as it runs and with
    // each object built as it is read; the design is opened anew before each.
    struct Result {
        std::vector<std::string> scene;
        std::string file;
        std::vector<uint32_t> facesAsRead;
    };
    Result Run(const std::function<void()>& read, bool oneByOne) {
        Open();
        Do([&] {
            sFacesAsRead.clear();
            sAnimateOpeningFile = gFileUpcalls.AnimateOpeningFile.Filling();
            gFileUpcalls.AnimateOpeningFile = [] {
                sFacesAsRead.push_back(CountSceneFaces());
                sAnimateOpeningFile();
            };
            if (oneByOne) {
                gFileUpcalls.HoldSceneBuild = [] {};
                gFileUpcalls.ReleaseSceneBuild = [] {};
            }
            // The edging's stones take their heights from the builders'
            // sequence, which each read takes on from where it stands.
            gBuilderRandomState = 2;
            read();
            gFileUpcalls.HoldSceneBuild = HoldSceneBuild;
            gFileUpcalls.ReleaseSceneBuild = ReleaseSceneBuild;
            gFileUpcalls.AnimateOpeningFile = sAnimateOpeningFile;
        });
        Result r;
        Do([&] {
            r.scene = SceneSignature(gCurrentDocument);
            DesignFileWrite(Path("saved.VQR").c_str());
        });
        std::ifstream in(Path("saved.VQR"), std::ios::binary);
        r.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        r.facesAsRead = sFacesAsRead;
        return r;
    }

    // The first face that differs, rather than both lists whole.
    static void ExpectSameLines(const std::vector<std::string>& held,
                                const std::vector<std::string>& one, const char* what) {
        EXPECT_EQ(held.size(), one.size()) << what;
        for (size_t i = 0; i < held.size() && i < one.size(); ++i) {
            if (held[i] == one[i]) continue;
            ADD_FAILURE() << what << ": face " << i << " differs\nheld: " << held[i]
                          << "\none by one: " << one[i];
            return;
        }
    }

    void ExpectTheSameScene(const std::function<void()>& read, const char* what) {
        const Result one = Run(read, true);
        const Result held = Run(read, false);
        EXPECT_GT(one.scene.size(), 500u) << what;
        ExpectSameLines(held.scene, one.scene, what);
        EXPECT_EQ(held.file, one.file) << what << ": the design read differs";
        for (const std::string& line : held.scene)
            ASSERT_EQ(line.find('?'), std::string::npos) << what << ": " << line;
    }
};

TEST_F(ReadsBuildTheScene, AnOpenBuildsOnceAtItsEndWhatBuildingObjectByObjectBuilds) {
    const auto open = [this] { DesignFileRead(Path("design.VQR").c_str()); };
    ExpectTheSameScene(open, "open");
    // Built one by one, the scene grows as the objects are read; held, it
    // keeps the faces of the design that was open until the read ends.
    const Result one = Run(open, true);
    const Result held = Run(open, false);
    ASSERT_GT(one.facesAsRead.size(), 50u);
    EXPECT_LT(one.facesAsRead.front(), one.facesAsRead.back());
    ASSERT_EQ(held.facesAsRead.size(), one.facesAsRead.size());
    EXPECT_EQ(held.facesAsRead.front(), held.facesAsRead.back());
}

TEST_F(ReadsBuildTheScene, APasteAnImportAndAPresetInsertBuildWhatObjectByObjectBuilds) {
    ExpectTheSameScene(
        [] {
            SelectOnLayer(gCurrentDocument->workingLayer, SELECT_ON, false);
            CopySelection();
            PasteSelection();
        },
        "paste");
    ExpectTheSameScene([this] { ReadObjectFile(Path("objects.VOB").c_str()); }, "import");
    ExpectTheSameScene([this] { TemplateFileRead(Path("preset.vtm").c_str()); }, "preset");
}

}  // namespace
