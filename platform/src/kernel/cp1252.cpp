#include "cp1252.h"

#include <array>

namespace plat::cp1252 {

char32_t ToUnicode(unsigned char byte) {
    // 0x80..0x9F differ from Latin-1; everything else is the same value.
    static constexpr char32_t kHigh[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
    };
    if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80];
    return byte;
}
namespace {

enum : unsigned char { kUpper = 1, kLower = 2, kDigit = 4 };

struct Tables {
    std::array<unsigned char, 256> upper{};
    std::array<unsigned char, 256> lower{};
    std::array<unsigned char, 256> kind{};
    std::array<unsigned char, 256> base{};  // unaccented upper-case letter, or 0
};

void pair(Tables& t, int up, int low) {
    t.upper[low] = static_cast<unsigned char>(up);
    t.lower[up] = static_cast<unsigned char>(low);
    t.kind[up] = kUpper;
    t.kind[low] = kLower;
}

// Base letters of the accented letters 0xC0..0xFF (upper and lower forms share
// one row; '\0' marks the two non-letters, multiplication and division sign).
constexpr char kLatin1Base[33] = "AAAAAAACEEEEIIIIDNOOOOO\0OUUUUYTS";

Tables build() {
    Tables t;
    for (int c = 0; c < 256; ++c) {
        t.upper[c] = t.lower[c] = static_cast<unsigned char>(c);
    }
    for (int c = 'A'; c <= 'Z'; ++c) {
        pair(t, c, c + 32);
        t.base[c] = t.base[c + 32] = static_cast<unsigned char>(c);
    }
    for (int c = '0'; c <= '9'; ++c) t.kind[c] = kDigit;
    pair(t, 0x8A, 0x9A);  // S caron
    pair(t, 0x8C, 0x9C);  // OE ligature
    pair(t, 0x8E, 0x9E);  // Z caron
    pair(t, 0x9F, 0xFF);  // Y diaeresis
    t.base[0x8A] = t.base[0x9A] = 'S';
    t.base[0x8C] = t.base[0x9C] = 'O';
    t.base[0x8E] = t.base[0x9E] = 'Z';
    t.base[0x9F] = t.base[0xFF] = 'Y';
    for (int c = 0xC0; c <= 0xDE; ++c) {
        if (c == 0xD7) continue;  // multiplication sign
        pair(t, c, c + 32);
        t.base[c] = t.base[c + 32] = static_cast<unsigned char>(kLatin1Base[c - 0xC0]);
    }
    // Lower-case letters without an upper-case form in this code page.
    const std::pair<int, char> lowerOnly[] = {
        {0x83, 'F'}, {0xAA, 'A'}, {0xB5, 'M'}, {0xBA, 'O'}, {0xDF, 'S'}};
    for (auto [c, b] : lowerOnly) {
        t.kind[c] = kLower;
        t.base[c] = static_cast<unsigned char>(b);
    }
    return t;
}

const Tables& tables() {
    static const Tables t = build();
    return t;
}

bool ignorable(unsigned char c) {
    return c == '-' || c == '\'';
}

// First level: symbols, then digits, then letters by base letter.
int primary(unsigned char c) {
    const Tables& t = tables();
    if (t.base[c]) return 0x300 + t.base[c];
    if (t.kind[c] == kDigit) return 0x200 + c;
    return c;
}

// Second level: the accent (0 for a plain letter).
int secondary(unsigned char c) {
    const Tables& t = tables();
    unsigned char u = t.upper[c];
    return (t.base[c] && u != t.base[c]) ? u : 0;
}

int tertiary(unsigned char c) {
    return tables().kind[c] == kUpper ? 1 : 0;
}

int sign(int v) {
    return (v > 0) - (v < 0);
}

int compareLevel(std::string_view a, std::string_view b, int (*weight)(unsigned char)) {
    size_t i = 0, j = 0;
    for (;;) {
        while (i < a.size() && ignorable(static_cast<unsigned char>(a[i]))) ++i;
        while (j < b.size() && ignorable(static_cast<unsigned char>(b[j]))) ++j;
        if (i == a.size() || j == b.size()) return sign(int(i < a.size()) - int(j < b.size()));
        int d = weight(static_cast<unsigned char>(a[i])) - weight(static_cast<unsigned char>(b[j]));
        if (d) return sign(d);
        ++i;
        ++j;
    }
}

// Fourth level: of two strings equal but for hyphens and apostrophes, the
// one with fewer of them first.
int compareIgnorables(std::string_view a, std::string_view b) {
    auto count = [](std::string_view s) {
        int n = 0;
        for (char c : s) n += ignorable(static_cast<unsigned char>(c));
        return n;
    };
    return sign(count(a) - count(b));
}

int compareBytes(std::string_view a, std::string_view b, bool fold) {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (fold) x = ToUpper(x), y = ToUpper(y);
        if (x != y) return x < y ? -1 : 1;
    }
    return sign(int(a.size() > n) - int(b.size() > n));
}

}  // namespace

unsigned char ToUpper(unsigned char c) {
    return tables().upper[c];
}
unsigned char ToLower(unsigned char c) {
    return tables().lower[c];
}
bool IsAlpha(unsigned char c) {
    return tables().base[c] != 0;
}
bool IsUpper(unsigned char c) {
    return tables().kind[c] == kUpper;
}
bool IsLower(unsigned char c) {
    return tables().kind[c] == kLower;
}
bool IsDigit(unsigned char c) {
    return tables().kind[c] == kDigit;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && compareBytes(a, b, true) == 0;
}

int Compare(std::string_view a, std::string_view b) {
    if (int r = compareLevel(a, b, primary)) return r;
    if (int r = compareLevel(a, b, secondary)) return r;
    if (int r = compareLevel(a, b, tertiary)) return r;
    if (int r = compareIgnorables(a, b)) return r;
    return compareBytes(a, b, false);
}

int CompareNoCase(std::string_view a, std::string_view b) {
    if (int r = compareLevel(a, b, primary)) return r;
    if (int r = compareLevel(a, b, secondary)) return r;
    if (int r = compareIgnorables(a, b)) return r;
    return compareBytes(a, b, true);
}

namespace {

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The next code point of a UTF-8 string at i (moved past it); false for a
// byte sequence that is not UTF-8 (overlong forms and surrogates included).
bool nextUtf8(std::string_view s, size_t& i, char32_t& c) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    int more = 0;
    char32_t least = 0;
    if (b < 0x80) {
        c = b;
    } else if (b >= 0xC2 && b <= 0xDF) {
        c = b & 0x1F, more = 1, least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        c = b & 0x0F, more = 2, least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        c = b & 0x07, more = 3, least = 0x10000;
    } else {
        return false;
    }
    if (i + 1 + size_t(more) > s.size()) return false;
    for (int k = 1; k <= more; ++k) {
        const unsigned char t = static_cast<unsigned char>(s[i + size_t(k)]);
        if ((t & 0xC0) != 0x80) return false;
        c = (c << 6) | (t & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += 1 + size_t(more);
    return true;
}

// The cp1252 byte of a code point, or -1 when cp1252 has none.
int byteOf(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int b = 0x80; b < 0xA0; ++b)
        if (ToUnicode(static_cast<unsigned char>(b)) == c) return b;
    return -1;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The UTF-16 unit spelled out at text[i] (kNoCharacter and four hex digits),
// or -1.
long unitAt(std::string_view text, size_t i) {
    if (i + 5 > text.size() || static_cast<unsigned char>(text[i]) != kNoCharacter) return -1;
    long u = 0;
    for (size_t k = 1; k <= 4; ++k) {
        int h = hexValue(text[i + k]);
        if (h < 0) return -1;
        u = u * 16 + h;
    }
    return u;
}

// The unit that spells out byte b of a name that is not UTF-8: the second
// half of a surrogate pair, alone, which no UTF-8 name can hold.
constexpr long kByteUnits = 0xDC00;

bool isByteUnit(long u) {
    return u >= kByteUnits + 0x80 && u <= kByteUnits + 0xFF;
}

// The character spelled out at text[i] and the bytes it takes; 0 when none
// is. Only characters that are spelled out read so: never one cp1252 holds
// (a '/' or a NUL can never hide in a name), nor half a surrogate pair but
// the halves that stand for bytes (c is the unit then).
size_t spelledAt(std::string_view text, size_t i, char32_t& c) {
    long u = unitAt(text, i);
    if (isByteUnit(u)) {
        c = static_cast<char32_t>(u);
        return 5;
    }
    if (u < 0 || (u >= 0xDC00 && u <= 0xDFFF)) return 0;
    if (u >= 0xD800 && u <= 0xDBFF) {
        long low = unitAt(text, i + 5);
        if (low < 0xDC00 || low > 0xDFFF) return 0;
        c = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
            (static_cast<char32_t>(low) - 0xDC00);
        return 10;
    }
    c = static_cast<char32_t>(u);
    if (c != kNoCharacter && byteOf(c) >= 0) return 0;
    return 5;
}

void appendUnit(std::string& out, char32_t unit) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += static_cast<char>(kNoCharacter);
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

void appendSpelled(std::string& out, char32_t c) {
    if (c < 0x10000) {
        appendUnit(out, c);
        return;
    }
    appendUnit(out, 0xD800 + ((c - 0x10000) >> 10));
    appendUnit(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
}

// The UTF-8 of cp1252 text, the spelled-out characters as themselves and a
// spelled-out byte as the byte (a name) or as U+FFFD (text others show).
std::string toUtf8(std::string_view text, bool name) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t c;
        if (size_t n = spelledAt(text, i, c)) {
            if (!isByteUnit(c))
                appendUtf8(out, c);
            else if (name)
                out += static_cast<char>(c - kByteUnits);
            else
                appendUtf8(out, 0xFFFD);
            i += n;
        } else {
            appendUtf8(out, ToUnicode(static_cast<unsigned char>(text[i++])));
        }
    }
    return out;
}

}  // namespace

std::string ToUtf8(std::string_view text) {
    return toUtf8(text, false);
}

std::string ToFileName(std::string_view name) {
    return toUtf8(name, true);
}

bool IsUtf8(std::string_view text) {
    char32_t c;
    for (size_t i = 0; i < text.size();)
        if (!nextUtf8(text, i, c)) return false;
    return true;
}

std::string FromFileName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size();) {
        char32_t c;
        if (!nextUtf8(name, i, c)) {
            // A byte that begins no UTF-8 character stands apart, so that
            // the name leads back to these bytes and to no other name.
            appendUnit(out,
                       static_cast<char32_t>(kByteUnits + static_cast<unsigned char>(name[i++])));
            continue;
        }
        const int b = byteOf(c);
        // U+0081 alone is its byte; before a hex digit it is spelled out, so
        // that the two never read as one spelled-out character.
        const bool hexFollows = i < name.size() && hexValue(name[i]) >= 0;
        if (b >= 0 && !(c == kNoCharacter && hexFollows))
            out += static_cast<char>(b);
        else
            appendSpelled(out, c);
    }
    return out;
}

std::string ShownText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t c;
        if (size_t n = spelledAt(text, i, c)) {
            out += static_cast<char>(kNoCharacter);
            i += n;
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::string FromUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t c;
        if (!nextUtf8(text, i, c)) {
            out += text[i++];
            continue;
        }
        const int b = byteOf(c);
        out += static_cast<char>(b >= 0 ? b : '?');
    }
    return out;
}

// ISO 8859-1 holds the code points up to 0xFF; its 0x80 to 0x9F are
// controls, where cp1252 has its own characters.
std::string ToLatin1(std::string_view text) {
    std::string out(text);
    for (char& ch : out) {
        const char32_t c = ToUnicode(static_cast<unsigned char>(ch));
        if (c >= 0x80 && (c < 0xA0 || c > 0xFF)) ch = '?';
    }
    return out;
}

std::string FromLatin1(std::string_view text) {
    std::string out(text);
    for (char& ch : out) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0) ch = '?';
    }
    return out;
}

}  // namespace plat::cp1252
