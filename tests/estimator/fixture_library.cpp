// Stand-in spreadsheet libraries for the loading tests, one per variant:
//   FIXTURE_NO_INIT     exports entry points but no SSInitialize;
//   FIXTURE_INIT_FAILS  SSInitialize answers 0;
//   FIXTURE_NO_WIDTH    everything the layout needs but SSSetColWidth.
// Each keeps the names of the entry points called, in order, for
// FixtureCalls.
#include <cstdint>
#include <cstring>
#include <string>

#define FIXTURE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::string& Calls() {
    static std::string calls;
    return calls;
}
void Called(const char* name) {
    Calls() += name;
    Calls() += ' ';
}
}  // namespace

FIXTURE_EXPORT int32_t FixtureCalls(char* buffer, int32_t size) {
    if (buffer && size > 0) {
        size_t n = Calls().size() < size_t(size - 1) ? Calls().size() : size_t(size - 1);
        memcpy(buffer, Calls().data(), n);
        buffer[n] = 0;
    }
    return static_cast<int32_t>(Calls().size());
}

#ifndef FIXTURE_NO_INIT
FIXTURE_EXPORT int32_t SSInitialize() {
    Called("SSInitialize");
#ifdef FIXTURE_INIT_FAILS
    return 0;
#else
    return 1;
#endif
}
#endif

FIXTURE_EXPORT void SSSetTitle(const char*) {
    Called("SSSetTitle");
}
FIXTURE_EXPORT void SSClearAll() {
    Called("SSClearAll");
}
FIXTURE_EXPORT void SSSetActiveCell(int32_t, int32_t) {
    Called("SSSetActiveCell");
}
FIXTURE_EXPORT void SSSetCellEntry(int32_t, int32_t, const char*) {
    Called("SSSetCellEntry");
}
FIXTURE_EXPORT void SSSetNumberFormat(const char*) {
    Called("SSSetNumberFormat");
}
FIXTURE_EXPORT void SSSetHAlignment(int32_t) {
    Called("SSSetHAlignment");
}
#ifndef FIXTURE_NO_WIDTH
FIXTURE_EXPORT void SSSetColWidth(int32_t, int32_t) {
    Called("SSSetColWidth");
}
#endif
FIXTURE_EXPORT int32_t SSShowModal() {
    Called("SSShowModal");
    return 1;
}
