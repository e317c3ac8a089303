// The estimator in the headless harness: a program folder with the real
// spreadsheet library and the splash picture, the program's own file named
// V!3DEST in it, and readers of the sheet through the library's getters.
#pragma once

#include <gtest/gtest.h>
#include "plat/harness.h"

#include <filesystem>
#include <string>

#include "estimator/estimator.h"
#include "shared/estimator_entry.h"
#include "tests/estimator/handoff.h"

namespace esttest {

namespace fs = std::filesystem;

// Fills a program folder for estimator tests and reads back the sheet that the loaded library
// holds. The install helpers run before the estimator loads its library from that folder, and a
// SheetReader is built after the load, since its constructor looks up the entry points in
// gEstimatorLibrary once and keeps them. Its readers share the library's single active cell, which
// some of them move.
inline harness::Options EstimatorOptions() {
    harness::Options o;
    o.programFile = "V!3DEST";
    return o;
}

// Copies the built library (or another file) into the program folder.
inline void InstallLibrary(const std::string& folder, const std::string& from = "") {
    // copy_file makes no folders, so the target folder must exist first.
    fs::create_directories(fs::path(folder) / "ESTIMATE");
    std::string source =
        from.empty() ? std::string(VDECK_APP_DIR) + "/ESTIMATE/ESTIMATOR.DLL" : from;
    fs::copy_file(source, fs::path(folder) / "ESTIMATE" / "ESTIMATOR.DLL",
                  fs::copy_options::overwrite_existing);
}

// Makes no folder, so the program folder must already exist or copy_file throws.
inline void InstallSplash(const std::string& folder) {
    fs::copy_file(std::string(VDECK_APP_DIR) + "/V!EST.VSI", fs::path(folder) / "V!EST.VSI",
                  fs::copy_options::overwrite_existing);
}

// The sheet as the library holds it, read through its getters.
class SheetReader {
public:
    SheetReader() {
        HMODULE lib = gEstimatorLibrary;
        entry_ = Proc<SSGetCellEntryProc>(lib, "SSGetCellEntry");
        shown_ = Proc<SheetShownTextProc>(lib, "SheetShownText");
        format_ = Proc<SSGetNumberFormatProc>(lib, "SSGetNumberFormat");
        align_ = Proc<SSGetHAlignmentProc>(lib, "SSGetHAlignment");
        pattern_ = Proc<SSGetPatternProc>(lib, "SSGetPattern");
        width_ = Proc<SSGetColWidthProc>(lib, "SSGetColWidth");
        select_ = Proc<SSSetActiveCellProc>(lib, "SSSetActiveCell");
        active_ = Proc<SSGetActiveCellProc>(lib, "SSGetActiveCell");
    }
    // False when no library was loaded. The readers call their pointers unchecked, so ask this
    // before using them.
    bool Ready() const { return entry_ && shown_ && format_ && align_ && pattern_ && width_; }

    std::string Entry(int row, int column) const {
        char buffer[512] = "";
        entry_(row, column, buffer, sizeof buffer);
        return buffer;
    }
    std::string Shown(int row, int column) const {
        char buffer[512] = "";
        shown_(row, column, buffer, sizeof buffer);
        return buffer;
    }
    std::string Format(int row, int column) const {
        char buffer[128] = "";
        // The getter takes no cell and answers for the active one, so that is moved first and not
        // put back. Format, Alignment and Fill therefore change what a later Active reports.
        select_(row, column);
        format_(buffer, sizeof buffer);
        return buffer;
    }
    int Alignment(int row, int column) const {
        select_(row, column);
        return align_();
    }
    // The fill colour, or -1 for none.
    int64_t Fill(int row, int column) const {
        select_(row, column);
        int32_t code = 0;
        uint32_t fg = 0, bg = 0;
        pattern_(&code, &fg, &bg);
        // Widening to 64 bits keeps a colour of 0xFFFFFFFF, which becomes 4294967295, apart from
        // the -1 that means no fill.
        return code == 1 ? int64_t(fg) : -1;
    }
    int Width(int column) const { return width_(column); }
    void Active(int& row, int& column) const {
        int32_t r = 0, c = 0;
        active_(&r, &c);
        row = r, column = c;
    }

private:
    template <class P>
    static P Proc(HMODULE lib, const char* name) {
        // Nothing checks P against the export's real signature, so each type must be paired with
        // its own name.
        return lib ? reinterpret_cast<P>(reinterpret_cast<void*>(GetProcAddress(lib, name)))
                   : nullptr;
    }
    SSGetCellEntryProc entry_ = nullptr;
    SheetShownTextProc shown_ = nullptr;
    SSGetNumberFormatProc format_ = nullptr;
    SSGetHAlignmentProc align_ = nullptr;
    SSGetPatternProc pattern_ = nullptr;
    SSGetColWidthProc width_ = nullptr;
    SSSetActiveCellProc select_ = nullptr;
    SSGetActiveCellProc active_ = nullptr;
};

}  // namespace esttest
