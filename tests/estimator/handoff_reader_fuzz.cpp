// Fuzz target of the hand-off reader (libFuzzer). Each input is read as the
// hand-off file and laid out into the real spreadsheet library, whose every
// cell is then evaluated and formatted. Besides crashes, hangs and leaks it
// stops when the list breaks its promises: only the kinds the sheet uses,
// plants merged by name and age, each counted at least once.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "estimator/estimator.h"
#include "plat/harness.h"
#include "shared/estimator_entry.h"

namespace {

struct World {
    // The caller's working folder, taken before the session makes its own
    // program folder current: libFuzzer's paths are the caller's.
    const std::filesystem::path workingFolder = std::filesystem::current_path();
    harness::Session session;
    std::string input;
    SheetShownTextProc shown = nullptr;

    World() {
        session.OnModal([](harness::ModalEvent& e, intptr_t& result) {
            result = IDOK;
            return e.kind == "messagebox";
        });
        input = session.Folder() + "/V!EST.TMP";
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "FuzzFrame";
        RegisterClassA(&wc);
        gFrameWindow = CreateWindowExA(0, "FuzzFrame", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                       nullptr, nullptr, nullptr);
        std::snprintf(gAppDirectory, sizeof gAppDirectory, "%s", VDECK_APP_DIR);
        LoadEstimatorDLL();
        if (!gEstimatorLibrary) {
            std::fprintf(stderr, "the spreadsheet library did not load\n");
            std::abort();
        }
        shown = reinterpret_cast<SheetShownTextProc>(
            reinterpret_cast<void*>(GetProcAddress(gEstimatorLibrary, "SheetShownText")));
        std::filesystem::current_path(workingFolder);
    }
};

World& TheWorld() {
    static World* world = new World;  // the platform's state outlives every input
    return *world;
}

void Fail(const char* what) {
    std::fprintf(stderr, "hand-off reader broke its promise: %s\n", what);
    std::abort();
}

void CheckList() {
    for (const EstimatorEntry* e = gEstimatorList; e; e = e->next) {
        if (e->kind != 4 && e->kind != 7 && e->kind != 8 && e->kind != 9 && e->kind != 11)
            Fail("an entry of a kind the sheet does not use was kept");
        if (strnlen(e->label, sizeof e->label) == sizeof e->label) Fail("a label without an end");
        if (e->kind != 4) continue;
        if (e->quantity < 1) Fail("a plant counted less than once");
        for (const EstimatorEntry* f = e->next; f; f = f->next)
            if (f->kind == 4 && f->l2 == e->l2 && strcmp(f->label, e->label) == 0)
                Fail("two plants of one name and age were not merged");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& w = TheWorld();
    {
        std::ofstream out(w.input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    if (KeyFileRead(w.input.c_str())) {
        CheckList();
        int rows = 0;
        for (const EstimatorEntry* e = gEstimatorList; e; e = e->next) ++rows;
        char buffer[512];
        for (int r = 1; r <= rows + 20; ++r)
            for (int c = 1; c <= 5; ++c) w.shown(r, c, buffer, sizeof buffer);
    }
    DeleteEstimatorList();
    return 0;
}
