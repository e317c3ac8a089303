// Character classes and case mapping of the Windows ANSI code page (cp1252),
// in which the system keeps every string in memory and in its files. Used by
// the string calls, the INI reader and the case-insensitive path lookup.
#pragma once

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

}  // namespace plat::cp1252
