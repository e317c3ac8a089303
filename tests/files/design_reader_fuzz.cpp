// Fuzz target of the design file reader (libFuzzer). Each input is read as a
// design file into an open design and merged as a template. Besides crashes,
// hangs and leaks it stops on two broken promises: a failed read that changed
// the open design, and a design read from a file that does not read back
// once it is written.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "files/files.h"
#include "fuzz_world.h"
#include "model/model.h"
#include "planview/planview.h"
#include "shell/shell.h"

namespace {

using fuzz::Close;
using fuzz::CountObjects;
using fuzz::OpenDesign;
using fuzz::World;

World& TheWorld() {
    return fuzz::TheWorld(".VQR");
}

void Fail(const char* what) {
    std::fprintf(stderr, "design reader broke its promise: %s\n", what);
    std::abort();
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
    w.Put(data, size);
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
