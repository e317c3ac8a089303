// The estimator's half of the hand-off round trip (handoff_round_trip.cmake):
// reads the V!EST.TMP that the design program's tests wrote into the folder
// given as the argument, with the estimator's own reader, and compares the
// list with the one that program expected there (expected.txt,
// "kind|label|age|quantity|value|f5" an entry). Exits 0 when they agree.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "estimator/estimator.h"
#include "plat/harness.h"
#include "shared/estimator_entry.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string folder = argv[1];
    harness::Session session;
    session.AnswerMessageBox("", IDOK);
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "RoundTripFrame";
    RegisterClassA(&wc);
    gFrameWindow = CreateWindowExA(0, "RoundTripFrame", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                   nullptr, nullptr, nullptr);
    gAppDirectory[0] = 0;
    LoadEstimatorDLL();  // no folder: no library, so the list is read and not laid out
    if (!KeyFileRead((folder + "/V!EST.TMP").c_str())) {
        std::fprintf(stderr, "the estimator did not read the file\n");
        return 1;
    }
    std::string got;
    for (EstimatorEntry* e = gEstimatorList; e; e = e->next) {
        got += std::to_string(e->kind) + "|" + e->label + "|" + std::to_string(e->l2) + "|" +
               std::to_string(e->quantity) + "|" + std::to_string(e->value) + "|" +
               std::to_string(int(e->f5)) + "\n";
    }
    DeleteEstimatorList();
    std::ifstream in(folder + "/expected.txt");
    const std::string want((std::istreambuf_iterator<char>(in)), {});
    if (want.empty() || got != want) {
        std::fprintf(stderr, "read:\n%s\nexpected:\n%s", got.c_str(), want.c_str());
        return 1;
    }
    return 0;
}
