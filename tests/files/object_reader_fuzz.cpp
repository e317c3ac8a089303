// Fuzz target of the object file reader (libFuzzer). Each input is imported
// into an open design and the selection it leaves is exported again. Besides
// crashes, hangs and leaks it stops on broken promises: a refused file that
// changed the design, an imported object that is not a selected 3D object or
// group of the working floor, and an export that cannot be written.
#include <cstdio>
#include <cstdlib>

#include "files/files.h"
#include "fuzz_world.h"
#include "model/model.h"

namespace {

fuzz::World& TheWorld() {
    return fuzz::TheWorld(".VOB");
}

void Fail(const char* what) {
    std::fprintf(stderr, "object file reader broke its promise: %s\n", what);
    std::abort();
}

// Every imported object and member: a selected 3D object, or a group.
void CheckImported(const ObjectRecord* o, const LayerRecord* floor) {
    if (o->layer != floor) Fail("an imported object is not on the working floor");
    if (o->kind != OBJ_GROUP && (o->kind != OBJ_MODEL || !AreAllVerticesSelected(o)))
        Fail("an imported object is not a selected 3D object");
    for (const ObjectRecord* c = o->firstChild; c; c = c->next) {
        if (c->parent != o) Fail("a member does not name its group");
        CheckImported(c, floor);
    }
}

void RunInput(const uint8_t* data, size_t size) {
    fuzz::World& w = TheWorld();
    w.Put(data, size);
    DocumentRecord* doc = fuzz::OpenDesign();
    LayerRecord* floor = doc->workingLayer;
    ObjectRecord* line = floor->firstObject;
    SelectDesignObject(line, SELECT_OFF, false);
    if (!ReadObjectFile(w.input.c_str())) {
        if (floor->firstObject != line || line->next) Fail("a refused file changed the design");
    } else {
        for (const ObjectRecord* o = line->next; o; o = o->next) CheckImported(o, floor);
        if (!WriteObjectFile(w.output.c_str())) Fail("an import could not be exported");
    }
    fuzz::Close(doc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RunInput(data, size);
    return 0;
}
