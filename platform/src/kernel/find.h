// The file-name patterns of FindFirstFile, also used by the file dialogs'
// filters.
#pragma once

#include <string_view>

namespace plat::kernel {

// True when name matches pattern: '*' is any run of characters, '?' one
// character, case-insensitive in cp1252; "*.*" matches every name, "x.*"
// also "x", and a pattern ending in '.' only names without an extension.
bool MatchPattern(std::string_view pattern, std::string_view name);

}  // namespace plat::kernel
