/*
 * Checks Win32 string, character, arithmetic, clock, last-error and command-line calls against
 * fixed results. Most tests are tables: every row carries the input and the exact answer, and one
 * loop at the end compares them, so a new case is a new row. Text is taken as single bytes of code
 * page 1252, which is why the strings hold escapes such as \xE9. Where a call must leave memory
 * alone, the buffer is first filled with '#', so that a stray write or a missing terminator shows.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "core/clock.h"

namespace {

// The buffer is larger than the 1024 bytes the call may write. The returned count must equal
// strlen: since every byte starts as '#', a result without its NUL would measure longer than the
// count.
std::string fmt(const char* format, ...) {
    char buf[1100];
    memset(buf, '#', sizeof buf);
    va_list ap;
    va_start(ap, format);
    int n = wvsprintfA(buf, format, ap);
    va_end(ap);
    EXPECT_EQ(n, static_cast<int>(strlen(buf)));
    return buf;
}

}  // namespace

TEST(Wsprintf, FormatsAsWin32) {
    int anInt = 42;
    // The results are formatted while the array is being built; the loop below only compares. %hd
    // keeps the low 16 bits: 65535 is 0xFFFF and prints as -1, and 65537 leaves 1. An unknown
    // letter after a percent sign prints as itself, and a lone percent sign at the end prints
    // nothing.
    struct Case {
        std::string got, want;
    } cases[] = {
        {fmt("%d|%i|%u", -17, 23, 4000000000u), "-17|23|4000000000"},
        {fmt("%5d|%-5d|%05d|%.3d", 42, 42, -42, 7), "   42|42   |-0042|007"},
        {fmt("%x|%X|%#x|%#X|%08lX", 255, 255, 255, 255, 0xBEEFu), "ff|FF|0xff|0XFF|0000BEEF"},
        {fmt("%ld|%lu|%li", -5, 7u, 9), "-5|7|9"},
        {fmt("%hd|%hu", 65535, 65537), "-1|1"},
        {fmt("%I64d|%I64x", -9000000000LL, 0x123456789ULL), "-9000000000|123456789"},
        {fmt("%c%c|%3c|%-3c|", 'o', 'k', 'x', 'y'), "ok|  x|y  |"},
        {fmt("[%c]", 0), "[]"},  // a zero character adds nothing
        {fmt("%s|%.3s|%6s|%-6s|%s", "text", "abcdef", "ab", "ab", (const char*)nullptr),
         "text|abc|    ab|ab    |(null)"},
        {fmt("%d%%|%q|%", 5), "5%|q|"},
        {fmt("%p", reinterpret_cast<void*>(uintptr_t(0xAB))), "00000000000000AB"},
        {fmt("%d", 0), "0"},
        {fmt("%u", static_cast<unsigned>(-1)), "4294967295"},
        {fmt("\xB1%s\xE9", "\xB1"), "\xB1\xB1\xE9"},  // cp1252 bytes pass through
        {fmt("%d %s", anInt, "x"), "42 x"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// The limit of 1024 bytes includes the NUL, so at most 1023 characters are reported. One
// 2000-character argument already exceeds it, and padding from a field width counts as much as
// text does.
TEST(Wsprintf, OutputStopsAt1024BytesWithTheNul) {
    std::string big(2000, 'z');
    char buf[1100];
    memset(buf, '#', sizeof buf);
    EXPECT_EQ(wsprintfA(buf, "%s%s", big.c_str(), big.c_str()), 1023);
    EXPECT_EQ(buf[1023], '\0');
    // The first byte past the limit still holds the fill, so nothing was written there.
    EXPECT_EQ(buf[1024], '#');
    EXPECT_EQ(wsprintfA(buf, "%2000d", 1), 1023);
    EXPECT_EQ(wsprintfA(buf, nullptr), 0);
    EXPECT_EQ(wsprintfA(nullptr, "x"), 0);
}

TEST(CharCase, Cp1252LettersConvertBothWays) {
    // An array and not a pointer to a literal, because the conversion happens in place. The
    // distance between the cases varies: \xE9 goes to \xC9, 0x20 lower, but \x9A goes to \x8A,
    // only 0x10 lower. \xDF, \xB5 and \xF7 have no capital in this code page and must stay.
    char s[] = "abc \xE9\xE8\xFC\xE7\xF1 \x9A\x9C\x9E\xFF \xDF\xB5 \xF7 123 \xB1";
    EXPECT_EQ(CharUpperA(s), s);
    EXPECT_STREQ(s, "ABC \xC9\xC8\xDC\xC7\xD1 \x8A\x8C\x8E\x9F \xDF\xB5 \xF7 123 \xB1");
    CharLowerA(s);
    EXPECT_STREQ(s, "abc \xE9\xE8\xFC\xE7\xF1 \x9A\x9C\x9E\xFF \xDF\xB5 \xF7 123 \xB1");
}

TEST(CharCase, SingleCharacterFormReturnsTheCharacter) {
    // A pointer whose upper bits are zero stands for one character, and the answer comes back in
    // the low byte of the returned pointer. The parameter is unsigned so that 0xE9 is not
    // sign-extended into what looks like a real address.
    auto one = [](LPSTR (*fn)(LPSTR), unsigned char c) {
        return static_cast<unsigned char>(
            reinterpret_cast<uintptr_t>(fn(reinterpret_cast<LPSTR>(static_cast<uintptr_t>(c)))) &
            0xFF);
    };
    EXPECT_EQ(one(CharUpperA, 'a'), 'A');
    EXPECT_EQ(one(CharUpperA, 0xE9), 0xC9);
    EXPECT_EQ(one(CharUpperA, 0xFF), 0x9F);
    EXPECT_EQ(one(CharLowerA, 0xC0), 0xE0);
    EXPECT_EQ(one(CharLowerA, '1'), '1');
    EXPECT_EQ(CharUpperA(nullptr), nullptr);
}

TEST(CharClass, Cp1252Classes) {
    struct Case {
        // The rows probe the edges of the letter ranges: 0xDF is lower case although it has no
        // capital, and 0xD7 is a sign in the midst of capitals.
        unsigned char c;
        bool alpha, upper, lower, alnum;
    } cases[] = {
        {'a', 1, 0, 1, 1},  {'Z', 1, 1, 0, 1},  {'5', 0, 0, 0, 1},  {' ', 0, 0, 0, 0},
        {0xC9, 1, 1, 0, 1}, {0xE9, 1, 0, 1, 1}, {0xDF, 1, 0, 1, 1}, {0xD7, 0, 0, 0, 0},
        {0x8A, 1, 1, 0, 1}, {0xB1, 0, 0, 0, 0}, {0x80, 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        CHAR ch = static_cast<CHAR>(k.c);
        // The calls may return any non-zero value for true, so !! brings it to a bool before the
        // comparison.
        EXPECT_EQ(!!IsCharAlphaA(ch), k.alpha) << int(k.c);
        EXPECT_EQ(!!IsCharUpperA(ch), k.upper) << int(k.c);
        EXPECT_EQ(!!IsCharLowerA(ch), k.lower) << int(k.c);
        EXPECT_EQ(!!IsCharAlphaNumericA(ch), k.alnum) << int(k.c);
    }
}

TEST(CharWalk, NextAndPrevStayInsideTheString) {
    const char* s = "ab";
    EXPECT_EQ(CharNextA(s), s + 1);
    EXPECT_EQ(CharNextA(s + 2), s + 2);  // at the NUL: stays
    EXPECT_EQ(CharPrevA(s, s + 2), s + 1);
    EXPECT_EQ(CharPrevA(s, s), s);
    EXPECT_EQ(CharNextA(nullptr), nullptr);
}

TEST(Lstr, CopyConcatLengthAndNulls) {
    char buf[8];
    // The count includes the NUL: 5 leaves room for four characters, 1 for the NUL alone.
    EXPECT_EQ(lstrcpynA(buf, "abcdefghij", 5), buf);
    EXPECT_STREQ(buf, "abcd");
    memset(buf, '#', sizeof buf);
    lstrcpynA(buf, "abc", 0);
    EXPECT_EQ(buf[0], '#');  // nothing written
    lstrcpynA(buf, "abc", 1);
    EXPECT_STREQ(buf, "");
    lstrcpyA(buf, "ab");
    lstrcatA(buf, "cd");
    EXPECT_STREQ(buf, "abcd");
    EXPECT_EQ(lstrlenA(buf), 4);
    EXPECT_EQ(lstrlenA(nullptr), 0);
    EXPECT_EQ(lstrcpyA(nullptr, "x"), nullptr);
    EXPECT_EQ(lstrcatA(buf, nullptr), nullptr);
}

// The order is that of a dictionary and not of byte values: "a" comes before "B" although its byte
// is larger, and \xE9 falls between "e" and "f". Case decides only when the letters are equal,
// lower case first. Digits compare one by one, so "10" precedes "9". Null sorts before "a" and
// equals null.
TEST(Lstr, CompareInTheSystemSortOrder) {
    struct Case {
        const char *a, *b;
        int cmp, cmpi;
    } cases[] = {
        {"abc", "abc", 0, 0},    {"abc", "ABC", -1, 0},  {"a", "B", -1, -1},
        {"B", "a", 1, 1},        {"Rose", "rose", 1, 0}, {"\xE9t\xE9", "\xC9T\xC9", -1, 0},
        {"e", "\xE9", -1, -1},   {"\xE9", "f", -1, -1},  {"co-op", "coop", 1, 1},
        {"coop", "cop", -1, -1}, {"10", "9", -1, -1},    {"#1", "1", -1, -1},
        {"", "a", -1, -1},       {nullptr, "a", -1, -1}, {nullptr, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lstrcmpA(c.a, c.b), c.cmp) << (c.a ? c.a : "null") << " " << (c.b ? c.b : "null");
        EXPECT_EQ(lstrcmpiA(c.a, c.b), c.cmpi)
            << (c.a ? c.a : "null") << " " << (c.b ? c.b : "null");
    }
}

// The product is held in more than 32 bits, so only a quotient that does not fit is an overflow.
// Failure is -1, which a valid division can give as well.
TEST(MulDiv, RoundsAndReportsOverflow) {
    struct Case {
        int a, b, c, want;
    } cases[] = {
        {10, 3, 4, 8},    // 7.5 rounds up
        {-10, 3, 4, -8},  // and away from zero
        {10, -3, -4, 8},
        {7, 1, 2, 4},
        {5, 1, 3, 2},
        {1, 1, 0, -1},                                     // no denominator
        {0x7FFFFFFF, 0x7FFFFFFF, 1, -1},                   // overflow
        {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF},  // a wide product is fine
        {-0x7FFFFFFF - 1, 1, 1, -0x7FFFFFFF - 1},
        {72, 96, 72, 96},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.want) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Time, TickCountFollowsTheVirtualClock) {
    plat::clock::UseVirtual(true);
    DWORD t0 = GetTickCount();
    Sleep(250);
    DWORD t1 = GetTickCount();
    // Unsigned subtraction gives the right distance even if the tick count wraps between the two
    // readings.
    EXPECT_GE(t1 - t0, 250u);
    EXPECT_LT(t1 - t0, 260u);
    plat::clock::UseVirtual(false);
}

TEST(LastError, IsKeptPerThread) {
    SetLastError(1234);
    EXPECT_EQ(GetLastError(), 1234u);
    DWORD other = 0;
    // The join makes the new thread's write to other visible before it is read below.
    std::thread([&] { other = GetLastError(); }).join();
    EXPECT_EQ(other, 0u);
    EXPECT_EQ(GetLastError(), 1234u);
}

TEST(CommandLine, StartsWithTheProgramPath) {
    std::string line = GetCommandLineA();
    char exe[MAX_PATH];
    // n is the path's length without its NUL, so exactly n characters of the command line are
    // compared.
    DWORD n = GetModuleFileNameA(nullptr, exe, sizeof exe);
    EXPECT_EQ(line.substr(0, n), std::string(exe, n));
}
