// Fuzz target of the design file reader (libFuzzer). Each input is read as a
// design file into an open design and merged as a template. Besides crashes,
// hangs and leaks it stops on two broken promises: a failed read that changed
// the open design, and a design read from a file that does not read back
// once it is written.
//
// What every input shares (the harness session, the plan window, the scratch
// folder, the platform's first-use state) is made once, before the first
// input, so that each input measures the reader. The session's program
// folder is not made current: libFuzzer goes on reading and writing its
// corpus and artifacts by the paths it was given, relative ones too.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "files/files.h"
#include "plat/harness.h"
#include "plat/modal.h"
#include "model/model.h"
#include "planview/planview.h"
#include "shell/shell.h"

namespace {

// A folder in memory when the machine has one: every input is written and
// read back as a file.
std::string ScratchFolder(const std::string& fallback) {
    char pattern[] = "/dev/shm/vdeck_fuzz_XXXXXX";
    const char* dir = mkdtemp(pattern);
    return dir ? dir : fallback;
}

// The reader's messages (a damaged or unknown file) answer at once, and
// nothing of them is kept: the inputs share the world, and what one input
// leaves behind would grow with every input.
struct AnswerAtOnce final : plat::ModalListener {
    bool ModalStarts(plat::ModalEvent& event, intptr_t& result) override {
        result = event.kind == "messagebox" ? IDOK : 0;
        return true;
    }
};

struct World {
    // The caller's working folder, taken before the session makes its own
    // program folder current.
    const std::filesystem::path workingFolder = std::filesystem::current_path();
    harness::Session session;
    std::string folder, input, output;
    AnswerAtOnce answers;

    World() {
        std::snprintf(gAppDirectory, sizeof gAppDirectory, "%s", session.Folder().c_str());
        folder = ScratchFolder(session.Folder());
        input = folder + "/input.VQR";
        output = folder + "/output.VQR";
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "FuzzPlan";
        RegisterClassA(&wc);
        gPlanWindow = CreateWindowExA(0, "FuzzPlan", "", WS_OVERLAPPED, 0, 0, 800, 600, nullptr,
                                      nullptr, nullptr, nullptr);
        plat::SetModalListener(&answers);
        // Paths of the reader are absolute (the program folder's); libFuzzer's
        // are the caller's.
        std::filesystem::current_path(workingFolder);
    }
};

World* gWorld = nullptr;

// The scratch files go at exit. The world itself stays: the platform's state
// outlives every input, and leaks are looked for after each input instead.
void RemoveScratchFiles() {
    std::remove(gWorld->input.c_str());
    std::remove(gWorld->output.c_str());
    if (gWorld->folder != gWorld->session.Folder()) rmdir(gWorld->folder.c_str());
}

World& TheWorld() {
    if (!gWorld) {
        gWorld = new World;
        std::atexit(RemoveScratchFiles);
    }
    return *gWorld;
}

void Fail(const char* what) {
    std::fprintf(stderr, "design reader broke its promise: %s\n", what);
    std::abort();
}

// An open design with one line, which no failed read may touch.
DocumentRecord* OpenDesign() {
    DocumentRecord* doc = NewDocumentRecord();
    gCurrentDocument = doc;
    const float zero[4] = {0, 0, 0, 0};
    ObjectRecord* line = NewObject(OBJ_LINE, 0, 1, RGB16_UNSET, RGB16_BLACK, 1.0f, 6, 0, zero,
                                   nullptr, nullptr, nullptr, doc->firstLayer, nullptr);
    AppendVertex(NewVertex(1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, line), line);
    line->rowCount = 1;
    AddObjectToLayer(line, doc->firstLayer);
    return doc;
}

void Close(DocumentRecord* doc) {
    gCurrentDocument = doc;
    FreeDocumentRecord(doc);
    gCurrentDocument = nullptr;
    gCurrentGroup = nullptr;
}

uint32_t CountObjects(const LayerRecord* layer) {
    uint32_t n = 0;
    for (const ObjectRecord* o = layer->firstObject; o; o = o->next) ++n;
    return n;
}

void ReadAsDesign(const World& w) {
    DocumentRecord* doc = OpenDesign();
    LayerRecord* layers = doc->firstLayer;
    ObjectRecord* line = layers->firstObject;
    DesignSettings before = *doc->settings;
    if (!DesignFileRead(w.input.c_str())) {
        if (gCurrentDocument != doc || doc->firstLayer != layers || layers->firstObject != line ||
            line->next || std::memcmp(before.bytes, doc->settings->bytes, sizeof before.bytes)) {
            Fail("a failed read changed the open design");
        }
    } else {
        if (!DesignFileWrite(w.output.c_str())) Fail("a design read could not be written");
        if (!DesignFileRead(w.output.c_str())) Fail("a design written does not read back");
    }
    Close(doc);
}

void ReadAsTemplate(const World& w) {
    DocumentRecord* doc = OpenDesign();
    LayerRecord* floor = doc->workingLayer;
    ObjectRecord* line = floor->firstObject;
    DesignSettings before = *doc->settings;
    const bool merged = TemplateFileRead(w.input.c_str());
    if (std::memcmp(before.bytes, doc->settings->bytes, sizeof before.bytes)) {
        Fail("a template changed the settings");
    }
    if (!merged && (floor->firstObject != line || line->next || CountObjects(floor) != 1)) {
        Fail("a failed template changed the working floor");
    }
    Close(doc);
}

// Writes the input where the reader reads it and runs it both ways.
void RunInput(const uint8_t* data, size_t size) {
    World& w = TheWorld();
    {
        std::ofstream out(w.input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    ReadAsDesign(w);
    ReadAsTemplate(w);
}

// One design of every kind the reader finishes, with a dimension, read once
// before the inputs: the platform makes its classes, fonts and
// tables on first use, and they stay.
void WarmUp() {
    const std::string seed = TheWorld().folder + "/warm.VQR";
    DocumentRecord* doc = OpenDesign();
    const float zero[4] = {0, 0, 0, 0};
    for (int16_t kind : {OBJ_WALL, OBJ_ROOF, OBJ_PATHWAY, OBJ_EDGING, OBJ_FENCE, OBJ_STAIRS,
                         OBJ_RAILING, OBJ_DECK}) {
        ObjectRecord* o = NewObject(kind, 0, 1, RGB16_UNSET, RGB16_BLACK, 1.0f, 6, 0, zero, nullptr,
                                    nullptr, nullptr, doc->firstLayer, nullptr);
        AppendVertex(NewVertex(1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, o), o);
        AppendVertex(NewVertex(1, 1, 0, 0, 0, 0, 90, 0, 40, 0, 0, 0, 0, 0, 0, o), o);
        o->rowCount = 1;
        AddObjectToLayer(o, doc->firstLayer);
        RecomputeObjectBounds(o);
    }
    CreateDimensionObject(0, 0, 300, 0, 150, 40, doc->firstLayer);
    gCurrentGroup = nullptr;
    DesignFileWrite(seed.c_str());
    Close(doc);
    std::ifstream in(seed, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::remove(seed.c_str());
    for (int i = 0; i < 2; ++i) {
        RunInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    WarmUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RunInput(data, size);
    return 0;
}
