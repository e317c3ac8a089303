// Fuzz target of the design file reader (libFuzzer). Each input is read as a
// design file into an open design, and merged as a template; every object
// read gets its 3D faces, and a design read is drawn as the plan draws it,
// its automatic dimensions and callouts with their labels. Besides crashes,
// hangs and leaks it stops on broken promises: a failed read that changed the
// open design, a design read from a file that does not read back once it is
// written, and a template that changed the settings (or, failing, the
// working floor).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

#include "builders/build_util.h"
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

// The boxes, stones and boards one read may make. The builders' counts are
// capped per object (10,000 balusters), but a few kilobytes can hold dozens
// of objects at those caps, and every box costs as much as reading a whole
// record: the budget keeps each input's time on the reader, while the
// builders still run every loop with the values read and make their first
// parts.
constexpr long kPartsPerRead = 16;

bool Read(bool (*read)(const char*), const std::string& path) {
    SetBuilderPartBudget(kPartsPerRead);
    const bool ok = read(path.c_str());
    SetBuilderPartBudget(-1);
    return ok;
}

// The plan of the design read, drawn into a small bitmap with the automatic
// dimensions and callouts shown (a read clears both), then as they were.
void DrawPlan(DocumentRecord* doc) {
    DesignSettings* s = doc->settings;
    const uint8_t dimensions = Get(s, DS_AUTO_DIMENSIONS);
    const uint8_t callouts = Get(s, DS_CALLOUTS);
    Set(s, DS_AUTO_DIMENSIONS, 1);
    Set(s, DS_CALLOUTS, 1);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 64, 64);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    SetWindowOrgEx(dc, -32, -32, nullptr);
    RECT all{-32, -32, 32, 32};
    DrawDesign(dc, doc->firstLayer, &all, DRAW_ALL, nullptr);
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    Set(s, DS_AUTO_DIMENSIONS, dimensions);
    Set(s, DS_CALLOUTS, callouts);
}

void ReadAsDesign(const World& w) {
    DocumentRecord* doc = OpenDesign();
    LayerRecord* layers = doc->firstLayer;
    ObjectRecord* line = layers->firstObject;
    DesignSettings before = *doc->settings;
    if (!Read(DesignFileRead, w.input)) {
        if (gCurrentDocument != doc || doc->firstLayer != layers || layers->firstObject != line ||
            line->next || std::memcmp(before.bytes, doc->settings->bytes, sizeof before.bytes)) {
            Fail("a failed read changed the open design");
        }
    } else {
        DrawPlan(doc);
        if (!DesignFileWrite(w.output.c_str())) Fail("a design read could not be written");
        if (!Read(DesignFileRead, w.output)) Fail("a design written does not read back");
    }
    Close(doc);
}

void ReadAsTemplate(const World& w) {
    DocumentRecord* doc = OpenDesign();
    LayerRecord* floor = doc->workingLayer;
    ObjectRecord* line = floor->firstObject;
    DesignSettings before = *doc->settings;
    const bool merged = Read(TemplateFileRead, w.input);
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

// An object of the kind on the design's first floor through the points
// (x, depth), with the kind parameters given.
ObjectRecord* AddObject(DocumentRecord* doc, int16_t kind, std::initializer_list<float> xz,
                        std::initializer_list<float> params = {}, uint8_t closed = 0) {
    const float zero[4] = {0, 0, 0, 0};
    ObjectRecord* o = NewObject(kind, closed, 1, RGB16_UNSET, RGB16_BLACK, 1.0f, 6, 0, zero,
                                nullptr, nullptr, nullptr, doc->firstLayer, nullptr);
    for (auto p = xz.begin(); p + 1 < xz.end(); p += 2) {
        AppendVertex(NewVertex(1, 1, 0, 0, 0, 0, p[0], 0, p[1], 0, 0, 0, 0, 0, 0, o), o);
    }
    int i = 0;
    for (float value : params) o->params[i++] = value;
    o->rowCount = 1;
    AddObjectToLayer(o, doc->firstLayer);
    RecomputeObjectBounds(o);
    return o;
}

// One design of every kind the reader finishes, with a dimension and a text,
// read twice before the inputs: the platform makes its classes, fonts and
// tables on first use, and they stay.
void WarmUp() {
    const std::string seed = TheWorld().folder + "/warm.VQR";
    DocumentRecord* doc = OpenDesign();
    AddObject(doc, OBJ_WALL, {0, 0, 240, 0}, {96, 16});
    AddObject(doc, OBJ_ROOF, {0, 0, 200, 0, 200, 100, 0, 100}, {}, 1)->size = 6.0f;
    AddObject(doc, OBJ_PATHWAY, {0, 200, 100, 220})->size = 36.0f;
    AddObject(doc, OBJ_EDGING, {0, 300, 100, 300});
    AddObject(doc, OBJ_FENCE, {0, 400, 100, 400})->textureId = 700;
    AddObject(doc, OBJ_STAIRS, {300, 0, 300, 100}, {48, 7, 10, 36})->style = 800;
    AddObject(doc, OBJ_RAILING, {400, 0, 450, 60}, {36, 6})->style = 803;
    ObjectRecord* deck = AddObject(doc, OBJ_DECK, {500, 0, 600, 0, 600, 80, 500, 80}, {24, 6}, 1);
    for (VertexRecord* v = deck->firstVertex; v; v = v->next) {
        v->sideFlags = SIDE_HANDRAIL;
        v->railHeight = 36.0f;
    }
    CreateDimensionObject(0, 0, 300, 0, 150, 40, doc->firstLayer);
    gCurrentGroup = nullptr;
    HWND edit = CreateTextEdit(WS_CHILD | ES_MULTILINE, 0, 0, 80, 20, gPlanWindow);
    SetWindowTextA(edit, "North");
    RECT r = {0, 0, 80, 20};
    CreateTextObject(&r, edit, doc->firstLayer);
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
