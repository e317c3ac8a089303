// The lstr* string calls, MulDiv and USER's cp1252 character helpers.
#include <cstdlib>
#include <cstring>

#include "cp1252.h"
#include "windows.h"

namespace {

// Reads at most this many bytes of a string the caller did not terminate.
constexpr size_t kMaxString = size_t(1) << 30;

// Null counts as empty. The cap also keeps the value within int, which lstrlenA relies on when it
// casts.
size_t length(LPCSTR s) {
    return s ? strnlen(s, kMaxString) : 0;
}

// Win32 passes one character instead of a string when the pointer's high
// bits are zero.
bool isSingleChar(LPCSTR p) {
    // Values below 0x10000 pass, null among them, so convertCase never dereferences a null
    // pointer.
    return (reinterpret_cast<uintptr_t>(p) >> 16) == 0;
}

template <unsigned char (*Convert)(unsigned char)>
LPSTR convertCase(LPSTR text) {
    if (isSingleChar(text)) {
        auto c = static_cast<unsigned char>(reinterpret_cast<uintptr_t>(text) & 0xFF);
        // The converted character travels back in the pointer itself: a result of 0x41 returns as
        // pointer value 0x41, not as an address to read.
        return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(Convert(c)));
    }
    for (char* p = text; *p; ++p) *p = static_cast<char>(Convert(static_cast<unsigned char>(*p)));
    return text;
}

}  // namespace

LPSTR WINAPI lstrcpyA(LPSTR dst, LPCSTR src) {
    if (!dst || !src) return nullptr;
    // The extra byte carries the NUL, and memmove allows the two strings to overlap.
    memmove(dst, src, length(src) + 1);
    return dst;
}

LPSTR WINAPI lstrcpynA(LPSTR dst, LPCSTR src, int max) {
    if (!dst) return nullptr;
    if (max <= 0) return dst;
    // One place is kept for the NUL: with max 4, "abcdef" gives n = 3 and "abc" is stored. A null
    // src stores an empty string.
    size_t n = src ? strnlen(src, static_cast<size_t>(max) - 1) : 0;
    if (n) memmove(dst, src, n);
    dst[n] = '\0';
    return dst;
}

LPSTR WINAPI lstrcatA(LPSTR dst, LPCSTR src) {
    if (!dst || !src) return nullptr;
    size_t d = length(dst);
    // Both lengths are taken before any byte moves, so appending "ab" to itself gives "abab".
    memmove(dst + d, src, length(src) + 1);
    return dst;
}

int WINAPI lstrlenA(LPCSTR text) {
    return static_cast<int>(length(text));
}

int WINAPI lstrcmpA(LPCSTR a, LPCSTR b) {
    // Null sorts before every string, and two nulls are equal.
    if (!a || !b) return (a != nullptr) - (b != nullptr);
    return plat::cp1252::Compare({a, length(a)}, {b, length(b)});
}

int WINAPI lstrcmpiA(LPCSTR a, LPCSTR b) {
    if (!a || !b) return (a != nullptr) - (b != nullptr);
    return plat::cp1252::CompareNoCase({a, length(a)}, {b, length(b)});
}

int WINAPI MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    long long product = static_cast<long long>(number) * numerator;
    bool negative = (product < 0) != (denominator < 0);
    // Negating as unsigned gives the right magnitude even for the lowest int, whose positive value
    // does not fit in an int.
    unsigned long long p = product < 0 ? 0ULL - static_cast<unsigned long long>(product)
                                       : static_cast<unsigned long long>(product);
    unsigned long long d = denominator < 0 ? 0ULL - static_cast<unsigned long long>(denominator)
                                           : static_cast<unsigned long long>(denominator);
    // Working on magnitudes makes the rounding symmetric: 5 * 1 / 2 gives (5 + 1) / 2 = 3, and -5
    // gives -3.
    unsigned long long q = (p + d / 2) / d;  // halves round away from zero
    // The negative side reaches one further, to 0x80000000. The -1 for overflow is also a possible
    // quotient, so the result alone does not tell them apart.
    if (negative ? q > 0x80000000ULL : q > 0x7FFFFFFFULL) return -1;
    return negative ? static_cast<int>(0LL - static_cast<long long>(q)) : static_cast<int>(q);
}

LPSTR WINAPI CharUpperA(LPSTR text) {
    return convertCase<plat::cp1252::ToUpper>(text);
}
LPSTR WINAPI CharLowerA(LPSTR text) {
    return convertCase<plat::cp1252::ToLower>(text);
}

LPSTR WINAPI CharNextA(LPCSTR text) {
    // At the terminator the pointer stays put, so a loop of calls cannot step past the end.
    if (!text || !*text) return const_cast<LPSTR>(text);
    return const_cast<LPSTR>(text + 1);
}

LPSTR WINAPI CharPrevA(LPCSTR start, LPCSTR current) {
    if (!start || !current || current <= start) return const_cast<LPSTR>(start);
    return const_cast<LPSTR>(current - 1);
}

BOOL WINAPI IsCharAlphaA(CHAR ch) {
    return plat::cp1252::IsAlpha(static_cast<unsigned char>(ch));
}
BOOL WINAPI IsCharAlphaNumericA(CHAR ch) {
    auto c = static_cast<unsigned char>(ch);
    return plat::cp1252::IsAlpha(c) || plat::cp1252::IsDigit(c);
}
BOOL WINAPI IsCharUpperA(CHAR ch) {
    return plat::cp1252::IsUpper(static_cast<unsigned char>(ch));
}
BOOL WINAPI IsCharLowerA(CHAR ch) {
    return plat::cp1252::IsLower(static_cast<unsigned char>(ch));
}
