// The bytes the process has read from files so far, as the system counts
// them (rchar of /proc/self/io): what a reader fetched, whether the file
// holds them on disk or as a hole.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

inline uint64_t BytesReadByProcess() {
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return 0;
}
