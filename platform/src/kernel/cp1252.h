// The Windows ANSI code page (cp1252), in which the system keeps every
// string in memory and in its files: its characters, classes and case
// mapping. Used by the string calls, the INI reader, the case-insensitive
// path lookup, the names and texts shared with the file system and other
// programs, and the text renderer (which alone turns bytes into glyphs).
#pragma once

#include <string>
#include <string_view>

namespace plat::cp1252 {

// The code point of one cp1252 byte. The five bytes that cp1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the
// same value, which fonts have no glyph for.
char32_t ToUnicode(unsigned char byte);

unsigned char ToUpper(unsigned char c);
unsigned char ToLower(unsigned char c);
bool IsAlpha(unsigned char c);
bool IsUpper(unsigned char c);
bool IsLower(unsigned char c);
bool IsDigit(unsigned char c);

// Case-insensitive equality (byte for byte after upper-casing).
bool EqualNoCase(std::string_view a, std::string_view b);

// Comparisons in the order of the system's string sort: punctuation before
// digits before letters, letters alphabetically with accented forms next to
// their base letter, hyphens and apostrophes weighed last, and (for the
// case-sensitive form) a lower-case letter before its upper-case form.
// Returns -1, 0 or 1; 0 only for equal strings (equal up to case for the
// case-insensitive form).
int Compare(std::string_view a, std::string_view b);
int CompareNoCase(std::string_view a, std::string_view b);

// ---- File names ------------------------------------------------------------
// The file system keeps names in UTF-8; the programs spell them in cp1252.
// A character cp1252 cannot hold is spelled out: kNoCharacter followed by
// the four upper-case hex digits of its UTF-16 unit (two such for one
// beyond U+FFFF). A byte of a name that is not UTF-8 (one an older program
// made in its own code page) is spelled out the same way, byte b as the
// unit DC00 + b (half a surrogate pair, which no character is). So every
// name, UTF-8 or not, has one spelling the programs can keep, show and hand
// back, and that spelling leads to that name alone. The five bytes cp1252
// leaves undefined stand for the C1 controls of the same value; U+0081
// itself is spelled out where hex digits follow it.

// The byte that begins a spelled-out character (one of the undefined bytes:
// nothing the user types, and no wildcard). Alone, as the names of older
// spellings have it, it stands for any one character; such a name leads to
// its file when it is the only one of its folder that reads so (paths.h).
inline constexpr unsigned char kNoCharacter = 0x81;

// cp1252 text as UTF-8, the spelled-out characters as themselves (a
// spelled-out byte as U+FFFD): what the display shows of a title.
std::string ToUtf8(std::string_view text);
// The file system's name for a name the programs spell: as ToUtf8, a
// spelled-out byte as that byte.
std::string ToFileName(std::string_view name);
// A file system name as the programs see it: UTF-8 converted to cp1252, a
// character that cp1252 cannot hold and a byte that is not UTF-8 spelled
// out. ToFileName of the result gives the name back, byte for byte.
std::string FromFileName(std::string_view name);
// Whether the bytes are UTF-8 throughout.
bool IsUtf8(std::string_view text);
// Text as the layer draws it for the user: each spelled-out character as
// kNoCharacter alone, so that a name shows one mark per character.
std::string ShownText(std::string_view text);

// ---- Text shared with other programs ----------------------------------------
// Other programs hand text over in UTF-8 (ToUtf8 above) or in ISO 8859-1. A
// character that the other side's encoding cannot hold becomes '?'.

// Bytes that are not UTF-8 (text of a program that mislabels its own code
// page) are taken as cp1252, one by one.
std::string FromUtf8(std::string_view text);
std::string ToLatin1(std::string_view text);
std::string FromLatin1(std::string_view text);

}  // namespace plat::cp1252
