// Windows ANSI (code page 1252) bytes to Unicode code points. Strings in the
// layer stay bytes; only the text renderer turns them into glyphs.
#pragma once

#include <cstdint>

namespace plat::text {

// The code point of one cp1252 byte. The five bytes that cp1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the
// same value, which fonts have no glyph for.
char32_t Cp1252ToUnicode(uint8_t byte);

}  // namespace plat::text
