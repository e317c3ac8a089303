// '&' prefixes in the texts of controls, menus and DrawText: "&x" marks x
// (the mnemonic, drawn underlined), "&&" stands for one '&', and a trailing
// '&' shows nothing. The one parser of them in the layer.
#pragma once

#include <string>

#include "layout.h"

namespace plat::text {

// The text as drawn, with the indices of every character a single prefix
// marks.
TextLine ParsePrefixes(const std::string& text);

// The character the first single prefix marks (the mnemonic), as written;
// 0 when there is none.
char MnemonicChar(const std::string& text);

}  // namespace plat::text
