/*
 * Walks the text once, dropping the prefixes and noting the marked positions; the mnemonic is then
 * read back through the first mark.
 */
#include "prefixes.h"

namespace plat::text {

TextLine ParsePrefixes(const std::string& text) {
    TextLine t;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            t.text += text[i];
            continue;
        }
        if (i + 1 >= text.size()) break;
        ++i;
        // The mark is taken before the append: "a&bc" becomes "abc" with mark 1.
        if (text[i] != '&') t.marks.push_back(static_cast<int>(t.text.size()));
        t.text += text[i];
    }
    return t;
}

char MnemonicChar(const std::string& text) {
    TextLine t = ParsePrefixes(text);
    return t.marks.empty() ? 0 : t.text[static_cast<size_t>(t.marks.front())];
}

}  // namespace plat::text
