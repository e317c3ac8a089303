// A profile (INI) file held as its lines, so that a change rewrites one line
// and keeps everything else (comments, blank lines, order, unknown lines) as
// it was. Section and key names compare case-insensitively (cp1252); names
// and values are trimmed of blanks and tabs; a value in matching double or
// single quotes loses them. Lines before the first section and lines without
// '=' are kept but hold no key; lines starting with ';' are comments.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::kernel {

class IniDocument {
public:
    // Reads lines ending in LF or CRLF.
    void Parse(std::string_view bytes);
    // Every line, each ending in CRLF.
    std::string Serialize() const;
    bool Empty() const { return lines_.empty(); }

    // The value of a key: the first one found in the sections of that name.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    // Section names in file order, each once; key names of a section likewise.
    std::vector<std::string> Sections() const;
    std::vector<std::string> Keys(std::string_view section) const;

    // Replaces the key's value (keeping the key's spelling in the file), or
    // appends the key to the section, or the section to the file.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    // Removes the key from every section of that name.
    void DeleteKey(std::string_view section, std::string_view key);
    // Removes every section of that name with all its lines.
    void DeleteSection(std::string_view section);

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        std::string text;
        Kind kind = Kind::Other;
        std::string name;   // section or key name
        std::string value;  // key value
    };
    static Line parseLine(std::string text);
    // [begin, end) of the lines after each header of that section.
    std::vector<std::pair<size_t, size_t>> bodies(std::string_view section) const;

    std::vector<Line> lines_;
    bool bom_ = false;
};

// Trims blanks and tabs at both ends.
std::string_view TrimBlanks(std::string_view s);

}  // namespace plat::kernel
