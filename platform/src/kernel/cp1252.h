// Character classes and case mapping of the Windows ANSI code page (cp1252),
// in which the system keeps every string in memory and in its files. Used by
// the string calls, the INI reader and the case-insensitive path lookup.
#pragma once

#include <string>
#include <string_view>

namespace plat::cp1252 {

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
// The five bytes cp1252 leaves undefined stand for the C1 controls of the
// same value, so that every cp1252 name has one UTF-8 spelling and back.

// The byte that stands, in a name the programs see, for a character of the
// file system that cp1252 cannot hold (one of the undefined bytes: nothing
// the user types, and no wildcard). The name still leads to its file when
// it is the only one of its folder that reads so (paths.h).
inline constexpr unsigned char kNoCharacter = 0x81;

// The UTF-8 spelling of a cp1252 name.
std::string ToFileName(std::string_view name);
// A file system name as the programs see it: UTF-8 converted to cp1252, a
// character that cp1252 cannot hold as kNoCharacter. A name that is not
// UTF-8 (made by an older program in its own code page) is taken as cp1252,
// byte for byte. `lossless`, when given, tells whether ToFileName of the
// result gives the name back.
std::string FromFileName(std::string_view name, bool* lossless = nullptr);

// ---- Text shared with other programs ----------------------------------------
// Other programs hand text over in UTF-8 or in ISO 8859-1. A character that
// the other side's encoding cannot hold becomes '?'.

std::string ToUtf8(std::string_view text);
// Bytes that are not UTF-8 (text of a program that mislabels its own code
// page) are taken as cp1252, one by one.
std::string FromUtf8(std::string_view text);
std::string ToLatin1(std::string_view text);
std::string FromLatin1(std::string_view text);

}  // namespace plat::cp1252
