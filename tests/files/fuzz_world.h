// What every input of a file reader's fuzz target shares (the harness
// session, the plan window, a shown 3D window, the scratch folder, the
// platform's first-use state), made once before the first input, so that
// each input measures the reader. The 3D view is connected and its window
// shown, so that every object read gets its faces built as in the program. The session's program
// folder is not made current: libFuzzer goes on reading and writing its corpus and artifacts by the
// paths it was given, relative ones too.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "model/model.h"
#include "plat/harness.h"
#include "plat/modal.h"
#include "view3d/view3d.h"

namespace fuzz {

// A folder in memory when the machine has one: every input is written and
// read back as a file.
inline std::string ScratchFolder(const std::string& fallback) {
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

// The session of every input. Its virtual clock runs on over all the inputs,
// which never give input, while the plan's drawing polls the keyboard once an
// object: the harness would take that for a busy loop that waits for input.
// A reader that hangs is libFuzzer's timeout to find.
inline harness::Options FuzzSessionOptions() {
    harness::Options options;
    options.stallMs = UINT32_MAX;
    return options;
}

struct World {
    // The caller's working folder, taken before the session makes its own
    // program folder current.
    const std::filesystem::path workingFolder = std::filesystem::current_path();
    harness::Session session{FuzzSessionOptions()};
    std::string folder, input, output;
    AnswerAtOnce answers;

    explicit World(const std::string& extension) {
        std::snprintf(gAppDirectory, sizeof gAppDirectory, "%s", session.Folder().c_str());
        folder = ScratchFolder(session.Folder());
        input = folder + "/input" + extension;
        output = folder + "/output" + extension;
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "FuzzPlan";
        RegisterClassA(&wc);
        gPlanWindow = CreateWindowExA(0, "FuzzPlan", "", WS_OVERLAPPED, 0, 0, 800, 600, nullptr,
                                      nullptr, nullptr, nullptr);
        ConnectView3D();
        gOrbiskWindow = CreateWindowExA(0, "FuzzPlan", "", WS_POPUP | WS_VISIBLE, 0, 0, 64, 64,
                                        nullptr, nullptr, nullptr, nullptr);
        plat::SetModalListener(&answers);
        // Paths of the reader are absolute (the program folder's); libFuzzer's
        // are the caller's.
        std::filesystem::current_path(workingFolder);
    }

    // Writes an input where the reader reads it.
    void Put(const uint8_t* data, size_t size) const {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
};

inline World* gWorld = nullptr;

// The scratch folder and the session's program folder go at exit. The world
// itself stays: the platform's state outlives every input, and leaks are
// looked for after each input instead.
inline void RemoveScratchFiles() {
    std::error_code ignored;
    std::filesystem::remove_all(gWorld->folder, ignored);
    std::filesystem::remove_all(gWorld->session.Folder(), ignored);
}

inline World& TheWorld(const std::string& extension) {
    if (!gWorld) {
        gWorld = new World(extension);
        std::atexit(RemoveScratchFiles);
    }
    return *gWorld;
}

// An open design with one line on its working floor, which no failed read
// may touch.
inline DocumentRecord* OpenDesign() {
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

inline void Close(DocumentRecord* doc) {
    gCurrentDocument = doc;
    FreeDocumentRecord(doc);
    gCurrentDocument = nullptr;
    gCurrentGroup = nullptr;
}

inline uint32_t CountObjects(const LayerRecord* layer) {
    uint32_t n = 0;
    for (const ObjectRecord* o = layer->firstObject; o; o = o->next) ++n;
    return n;
}

}  // namespace fuzz
