// Designs opened one after another and left open side by side, as a long
// session does: a small design (a walled room with a door, saved under two
// names) opened into a new window, nudged and saved, again and again. Each
// window holds the memory its records take: the records of a small design
// lie on small pages, of which only those its records touch are resident,
// never on a large page of 2 MiB that its first record makes resident whole.
#include <commdlg.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "shell_fixture.h"
#include "model/model.h"
#include "model/record_pool.h"
#include "tests/view3d/test_design.h"

namespace {

namespace fs = std::filesystem;

constexpr uintptr_t kLargePage = uintptr_t(2) << 20;

// Whether the system backs with large pages the memory a process asks it
// to, and only that (it may give them to all memory, or to none).
bool LargePagesOnRequest() {
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return modes.find("[madvise]") != std::string::npos;
}

// The 2 MiB pieces of the address space that the records of the open
// designs lie on: each object, its vertices and its children, the
// generated parts among them.
std::set<uintptr_t> RecordPieces(const std::vector<DocumentRecord*>& docs) {
    std::set<uintptr_t> pieces;
    auto add = [&](const void* record) {
        pieces.insert(reinterpret_cast<uintptr_t>(record) & ~(kLargePage - 1));
    };
    std::function<void(const ObjectRecord*)> walk = [&](const ObjectRecord* o) {
        for (; o; o = o->next) {
            add(o);
            for (const VertexRecord* v = o->firstVertex; v; v = v->next) add(v);
            walk(o->firstChild);
        }
    };
    for (const DocumentRecord* doc : docs)
        for (const LayerRecord* l = doc->firstLayer; l; l = l->next) walk(l->firstObject);
    return pieces;
}

// The large pages backing those pieces, as the system's map of the process
// counts them (AnonHugePages of each mapping that overlaps one).
size_t LargePagesUnder(const std::set<uintptr_t>& pieces) {
    std::ifstream in("/proc/self/smaps");
    std::string line;
    bool overlaps = false;
    size_t kilobytes = 0;
    while (std::getline(in, line)) {
        unsigned long start = 0, end = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &start, &end) == 2 &&
            line.find(':') > line.find(' ')) {
            auto it = pieces.lower_bound(start & ~(kLargePage - 1));
            overlaps = it != pieces.end() && *it < end;
            continue;
        }
        size_t kb = 0;
        if (overlaps && std::sscanf(line.c_str(), "AnonHugePages: %zu kB", &kb) == 1)
            kilobytes += kb;
    }
    return kilobytes * 1024 / kLargePage;
}

class OpenWindows : public shelltest::ProgramTest {
protected:
    void Answer(const std::string& kind, const std::string& name) {
        const std::string path = S().Folder() + "/" + name;
        S().OnModal([kind, path](harness::ModalEvent& e, intptr_t& r) {
            if (e.kind != kind) return false;
            auto* ofn = static_cast<OPENFILENAMEA*>(e.data);
            snprintf(ofn->lpstrFile, ofn->nMaxFile, "%s", path.c_str());
            r = 1;
            return true;
        });
    }

    std::vector<DocumentRecord*> Documents() {
        std::vector<DocumentRecord*> docs;
        for (HWND w : DesignWindows()) docs.push_back(DocumentOf(w));
        return docs;
    }

    // File > Open of the design's second name into a window of its own, a
    // nudge of all of it, and Save, which writes the file in place.
    void Cycle() {
        Answer("openfile", "House2.VQR");
        CtrlKey('O');
        Command(CMD_SELECT_ALL);
        Command(CMD_NUDGE_UP);
        CtrlKey('S');
    }
};

TEST_F(OpenWindows, ASmallDesignsRecordsTakeNoLargePagesWindowAfterWindow) {
    if (!LargePagesOnRequest()) GTEST_SKIP() << "the system gives large pages to all or none";
    Do([] {
        ObjectRecord* room = MakeTestRoom(gCurrentDocument->workingLayer, -100, -100, 200);
        MakeTestOpening(OBJ_DOOR, room, 0);
    });
    Answer("savefile", "House.VQR");
    Command(CMD_SAVE_AS);
    fs::create_hard_link(S().Folder() + "/House.VQR", S().Folder() + "/House2.VQR");

    Cycle();
    ASSERT_EQ(DesignWindows().size(), 2u);
    const size_t afterOne = LargePagesUnder(RecordPieces(Documents()));
    // Twenty windows of four kinds of records each fill more than two
    // regions of blocks.
    constexpr size_t kWindows = 20;
    for (size_t i = 1; i < kWindows; ++i) Cycle();
    ASSERT_EQ(DesignWindows().size(), kWindows + 1);
    const size_t objects = GetRecordPoolCounts(DocumentOf(DesignWindows().front())->pool).objects;
    EXPECT_GT(objects, 2u) << "the room, its door and their parts";
    EXPECT_EQ(LargePagesUnder(RecordPieces(Documents())), afterOne);
    EXPECT_EQ(afterOne, 0u);
}

}  // namespace
