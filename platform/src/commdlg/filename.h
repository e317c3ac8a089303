// What the file chooser decides, apart from its windows: filters, folder
// listings, how a typed name is taken and what goes back into the
// OPENFILENAME record.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "commdlg.h"

namespace plat::commdlg {

struct Filter {
    std::string description;
    std::vector<std::string> patterns;  // the ';'-separated patterns, trimmed
};

// "Description\0*.A;*.B\0...\0\0" into its pairs (a pair without patterns
// takes "*.*"). At most 64 pairs and 4096 bytes are read.
std::vector<Filter> ParseFilters(const char* filter);
std::vector<std::string> SplitPatterns(std::string_view patterns);
bool HasWildcards(std::string_view text);
// True when any pattern matches the name, ignoring case.
bool MatchesAny(const std::vector<std::string>& patterns, std::string_view name);

// The subfolders (without "." and "..") and the files matching the patterns
// of a Linux folder, as the programs see their names (kernel/paths.h), each
// sorted without regard to case; dot files are hidden. A name that holds a
// character cp1252 cannot hold is shown with one mark for it (ShownText);
// two names may then show alike, and each entry keeps what leads to its
// own file: a folder its Linux name, a file its spelling, which Combine
// takes back to it.
struct Listing {
    std::vector<std::string> folders;      // as shown
    std::vector<std::string> folderNames;  // the folders' own Linux names, in the same order
    std::vector<std::string> files;        // as shown
    std::vector<std::string> fileNames;    // the files' spellings, in the same order
};
Listing ListFolder(const std::string& folder, const std::vector<std::string>& patterns);

// A folder and its ancestors, root first: "/a/b" gives "/", "/a", "/a/b".
std::vector<std::string> FolderChain(const std::string& folder);
// The parent of a Linux folder ("/" for the root).
std::string ParentFolder(const std::string& folder);
// Joins a Linux folder and a name typed as the programs spell it (Win32 or
// Linux separators, absolute or relative, with "." and ".." taken out) into a
// Linux path, the typed names resolved as every file path of the layer is.
std::string Combine(const std::string& folder, std::string_view typed);

// What pressing OK with a typed name does.
struct Outcome {
    enum Kind {
        Nothing,     // empty text
        SetFilter,   // a pattern: it lists the folder it names (folder)
        OpenFolder,  // the name of a folder: go there
        Invalid,     // a bad name: say so (message) and stay
        Missing,     // a name that must exist and does not (message)
        Ask,         // a question (message) before taking path
        Accept,      // take path
    } kind = Nothing;
    std::string path;                   // the file or folder (Linux)
    std::string folder;                 // SetFilter: the folder to list
    std::vector<std::string> patterns;  // SetFilter
    std::string message;                // Invalid, Missing, Ask (as the programs spell it)
};
// save: the save dialog; flags: OFN_ flags; defExt may be null.
Outcome Evaluate(const std::string& folder, std::string_view typed, bool save, DWORD flags,
                 const char* defExt);

// Writes the chosen path (as the programs spell it) into the record: lpstrFile, nFileOffset,
// nFileExtension, lpstrFileTitle, the OFN_READONLY and OFN_EXTENSIONDIFFERENT
// flags. Returns 0, or FNERR_BUFFERTOOSMALL (the first two bytes of
// lpstrFile then hold the size needed).
DWORD WriteResult(OPENFILENAMEA& ofn, const std::string& path, bool readOnly);

// Whether the record's size is one the dialogs accept.
bool AcceptedSize(DWORD size);

}  // namespace plat::commdlg
