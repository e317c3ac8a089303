// The program folder the build lays out (build/app), as the tests use it: in
// a folder of their own, holding only what the build puts there
// (VDECK_APP_ENTRIES), never what a program run from the build's folder left
// behind (its preferences, its hand-off and print files).
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace program_folder {

// The names the build lays out in its program folder.
inline std::vector<std::string> Entries() {
    std::vector<std::string> names;
    const std::string list = VDECK_APP_ENTRIES;
    for (size_t at = 0; at <= list.size();) {
        const size_t bar = std::min(list.find('|', at), list.size());
        if (bar > at) names.push_back(list.substr(at, bar - at));
        at = bar + 1;
    }
    return names;
}

// Lays out `folder` (made already) as a program folder: the build's files
// copied (a program takes the folder of its own file for its folder, so the
// programs are copies, not links) and its folders linked, or copied whole
// when `copyFolders` (for a test whose program writes into them). What a
// build of only some targets has not made is left out, as the test's own
// dependencies ask for what it needs. False when something could not be
// laid out.
inline bool LayOut(const std::string& folder, bool copyFolders = false) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const std::string& name : Entries()) {
        const fs::path from = fs::path(VDECK_APP_DIR) / name, to = fs::path(folder) / name;
        if (!fs::exists(from, ec)) continue;
        if (!fs::is_directory(from, ec))
            fs::copy_file(from, to, ec);
        else if (copyFolders)
            fs::copy(from, to, fs::copy_options::recursive, ec);
        else
            fs::create_directory_symlink(from, to, ec);
        if (ec) return false;
    }
    return true;
}

}  // namespace program_folder
