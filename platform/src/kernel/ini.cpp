/*
 * Reads, queries and edits INI text as a list of lines, each keeping its text beside the kind,
 * name and value parsed from it. Parse fills the list and Serialize joins the texts again, so
 * comments and lines that were not edited keep their wording. Queries and edits by section first
 * ask bodies for index ranges into the list; an insertion or erasure shifts the lines behind it,
 * so ranges taken before are good only for the lines in front. Section and key names compare
 * without case.
 */
#include "ini.h"

#include "cp1252.h"

namespace plat::kernel {

// The result is a view into s, so the caller's text must outlive it. Text of blanks alone gives an
// empty view.
std::string_view TrimBlanks(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

namespace {

std::string unquote(std::string_view v) {
    // Takes off one matching pair. The size test keeps a lone quote from counting as both ends of
    // a pair.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    return std::string(v);
}

void addOnce(std::vector<std::string>& names, const std::string& name) {
    for (const std::string& n : names)
        if (cp1252::EqualNoCase(n, name)) return;
    names.push_back(name);
}

}  // namespace

IniDocument::Line IniDocument::parseLine(std::string text) {
    Line line;
    std::string_view t = TrimBlanks(text);
    if (!t.empty() && t.front() == '[') {
        // Without a ']' the rest of the line is the name. For "[abc]" close is 4, and the 3
        // characters from index 1 are taken.
        size_t close = t.find(']');
        line.kind = Kind::Section;
        line.name = std::string(
            TrimBlanks(t.substr(1, close == std::string_view::npos ? t.npos : close - 1)));
    } else if (!t.empty() && t.front() != ';') {
        // The first '=' splits the line, so "a=b=c" has the value "b=c".
        size_t eq = t.find('=');
        if (eq != std::string_view::npos && eq > 0) {
            std::string_view key = TrimBlanks(t.substr(0, eq));
            if (!key.empty()) {
                line.kind = Kind::Key;
                line.name = std::string(key);
                // Trimming comes before unquoting, so blanks inside the quotes survive.
                line.value = unquote(TrimBlanks(t.substr(eq + 1)));
            }
        }
    }
    // Moved last, because t is a view into text.
    line.text = std::move(text);
    return line;
}

void IniDocument::Parse(std::string_view bytes) {
    lines_.clear();
    bom_ = bytes.substr(0, 3) == "\xEF\xBB\xBF";
    if (bom_) bytes.remove_prefix(3);
    size_t i = 0;
    while (i < bytes.size()) {
        size_t nl = bytes.find('\n', i);
        size_t end = nl == std::string_view::npos ? bytes.size() : nl;
        std::string_view raw = bytes.substr(i, end - i);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        lines_.push_back(parseLine(std::string(raw)));
        // A final newline starts no further line: "a\n" gives one line, not two.
        i = end + 1;
    }
}

std::string IniDocument::Serialize() const {
    std::string out = bom_ ? "\xEF\xBB\xBF" : "";
    for (const Line& l : lines_) {
        out += l.text;
        out += "\r\n";
    }
    return out;
}

// Each pair is the first line after a header and one past the section's last line. For the lines
// [A], x=1, [B], [a], section "A" gives {1, 2} and {4, 4}.
std::vector<std::pair<size_t, size_t>> IniDocument::bodies(std::string_view section) const {
    std::vector<std::pair<size_t, size_t>> result;
    section = TrimBlanks(section);
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind != Kind::Section || !cp1252::EqualNoCase(lines_[i].name, section))
            continue;
        size_t end = i + 1;
        while (end < lines_.size() && lines_[end].kind != Kind::Section) ++end;
        result.push_back({i + 1, end});
    }
    return result;
}

// Of repeated keys the first in file order wins, even across sections of the same name. A key with
// an empty value gives an empty string, not nullopt.
std::optional<std::string> IniDocument::Find(std::string_view section, std::string_view key) const {
    key = TrimBlanks(key);
    for (auto [b, e] : bodies(section)) {
        for (size_t i = b; i < e; ++i) {
            const Line& l = lines_[i];
            if (l.kind == Kind::Key && cp1252::EqualNoCase(l.name, key)) return l.value;
        }
    }
    return std::nullopt;
}

std::vector<std::string> IniDocument::Sections() const {
    std::vector<std::string> names;
    for (const Line& l : lines_)
        if (l.kind == Kind::Section) addOnce(names, l.name);
    return names;
}

std::vector<std::string> IniDocument::Keys(std::string_view section) const {
    std::vector<std::string> names;
    for (auto [b, e] : bodies(section))
        for (size_t i = b; i < e; ++i)
            if (lines_[i].kind == Kind::Key) addOnce(names, lines_[i].name);
    return names;
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    auto found = bodies(section);
    for (auto [b, e] : found) {
        for (size_t i = b; i < e; ++i) {
            Line& l = lines_[i];
            if (l.kind == Kind::Key && cp1252::EqualNoCase(l.name, key)) {
                // The key keeps the file's spelling. Parsing the new line again unquotes the value
                // just as Parse would.
                l = parseLine(l.name + "=" + std::string(value));
                return;
            }
        }
    }
    Line line = parseLine(std::string(key) + "=" + std::string(value));
    if (!found.empty()) {
        // After the section's last non-blank line.
        auto [b, e] = found.front();
        size_t at = e;
        while (at > b && TrimBlanks(lines_[at - 1].text).empty()) --at;
        lines_.insert(lines_.begin() + static_cast<long>(at), std::move(line));
        return;
    }
    if (!lines_.empty() && !TrimBlanks(lines_.back().text).empty()) lines_.push_back(parseLine(""));
    lines_.push_back(parseLine('[' + std::string(section) + ']'));
    lines_.push_back(std::move(line));
}

void IniDocument::DeleteKey(std::string_view section, std::string_view key) {
    key = TrimBlanks(key);
    auto found = bodies(section);
    // Unlike Set, this treats every repeat of the key. Working from the back keeps the indices
    // still to be visited valid after each erase.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        for (size_t i = it->second; i-- > it->first;) {
            const Line& l = lines_[i];
            if (l.kind == Kind::Key && cp1252::EqualNoCase(l.name, key)) {
                lines_.erase(lines_.begin() + static_cast<long>(i));
            }
        }
    }
}

void IniDocument::DeleteSection(std::string_view section) {
    auto found = bodies(section);
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        // first - 1 is the header itself; comments and blank lines up to the next header go too.
        lines_.erase(lines_.begin() + static_cast<long>(it->first - 1),
                     lines_.begin() + static_cast<long>(it->second));
    }
}

}  // namespace plat::kernel
