// The names in a test's folder that a write left: the file itself and any
// scratch file of a write of it.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// The files of a folder whose names hold a file's name, sorted.
inline std::vector<std::string> FilesOf(const std::string& folder, const std::string& name) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string n = e.path().filename().string();
        if (n.find(name) != std::string::npos) names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    return names;
}
