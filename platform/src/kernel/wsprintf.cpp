// wsprintf and wvsprintf: USER's small printf. Types c C d i u x X p s S and
// %%, flags '-', '#' and '0', width, precision (least digits for numbers,
// most characters for strings), size prefixes h, l (LONG is 32-bit: an int),
// I64 and I (pointer-sized). No floating point. The output holds at most
// 1024 characters with its terminating NUL.
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string>

#include "windows.h"

namespace {

constexpr size_t kMaxOutput = 1024;

// Long and Default read the same 32-bit number; they differ only for characters and strings, where
// Long, like Wide, selects 16-bit text.
enum class Size { Default, Short, Long, Int64, Ptr, Wide };

// Width and precision come from digits alone, so they are never negative. hasPrecision tells
// "%.s", a precision of zero, from "%s", which has none.
struct Conversion {
    bool left = false, alternate = false, zero = false;
    int width = 0;
    bool hasPrecision = false;
    int precision = 0;
    Size size = Size::Default;
};

// All text passes through the one-character put, which drops whatever exceeds the limit.
// Formatting still runs on to the end, and the last place stays free for the NUL that finish
// writes. The caller's buffer size is unknown here, so the buffer must have room for the whole
// result, up to kMaxOutput bytes.
class Output {
public:
    explicit Output(char* buffer) : buf_(buffer) {}
    void put(char c) {
        if (n_ < kMaxOutput - 1) buf_[n_++] = c;
    }
    void put(const char* s, size_t len) {
        for (size_t i = 0; i < len; ++i) put(s[i]);
    }
    void pad(char c, int count) {
        for (int i = 0; i < count; ++i) put(c);
    }
    int finish() {
        buf_[n_] = '\0';
        return static_cast<int>(n_);
    }

private:
    char* buf_;
    size_t n_ = 0;
};

// Text padded to the field width (spaces; on the right with '-').
void field(Output& out, const Conversion& conv, const char* text, size_t len) {
    int padding = conv.width > static_cast<int>(len) ? conv.width - static_cast<int>(len) : 0;
    if (!conv.left) out.pad(' ', padding);
    out.put(text, len);
    if (conv.left) out.pad(' ', padding);
}

// Builds the digits backwards in tmp, works out the zeros and spaces from their count, then emits
// padding, prefix, zeros and digits in that order. The sign comes separately because magnitude is
// unsigned.
void number(Output& out, Conversion conv, unsigned long long magnitude, bool negative, int base,
            bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    // Enough for the longest 64-bit value: 20 decimal digits or 16 hexadecimal ones.
    char tmp[24];
    int n = 0;
    // The body runs once even for zero, which therefore prints as "0".
    do {
        tmp[n++] = digits[magnitude % static_cast<unsigned>(base)];
        magnitude /= static_cast<unsigned>(base);
    } while (magnitude);
    // A precision of zero counts as one, so "%.0d" of 0 still prints "0", unlike C's printf.
    int precision = conv.hasPrecision && conv.precision > 0 ? conv.precision : 1;
    if (precision > 512) precision = 512;
    std::string prefix = negative ? "-" : "";
    if (base == 16 && conv.alternate) prefix += upper ? "0X" : "0x";
    int zeros = precision > n ? precision - n : 0;
    int len = static_cast<int>(prefix.size()) + zeros + n;
    int padding = conv.width > len ? conv.width - len : 0;
    // Zero fill turns the padding into zeros after the prefix: "%06d" of -42 has length 3, so 3
    // zeros are added and "-00042" results. A '-' flag or a precision turns this off.
    if (conv.zero && !conv.left && !conv.hasPrecision) {
        zeros += padding;
        padding = 0;
    }
    if (!conv.left) out.pad(' ', padding);
    out.put(prefix.data(), prefix.size());
    out.pad('0', zeros);
    while (n) out.put(tmp[--n]);
    if (conv.left) out.pad(' ', padding);
}

long long signedArg(va_list& ap, Size size) {
    switch (size) {
        // Variable arguments promote short to int, so an int is read and then cut: 65535 under
        // "%hd" prints -1.
        case Size::Short: return static_cast<short>(va_arg(ap, int));
        case Size::Int64: return va_arg(ap, long long);
        case Size::Ptr: return va_arg(ap, intptr_t);
        default: return va_arg(ap, int);
    }
}

unsigned long long unsignedArg(va_list& ap, Size size) {
    switch (size) {
        case Size::Short: return static_cast<unsigned short>(va_arg(ap, int));
        case Size::Int64: return va_arg(ap, unsigned long long);
        case Size::Ptr: return va_arg(ap, uintptr_t);
        default: return va_arg(ap, unsigned int);
    }
}

// A 16-bit character as one cp1252 byte ('?' outside Latin-1).
char narrow(unsigned v) {
    return static_cast<char>(v < 256 ? v : '?');
}

// The precision bounds the reading as well as the output, so an array without a terminator is fine
// when the precision stays within it.
void string(Output& out, const Conversion& conv, va_list& ap, bool wide) {
    size_t max = conv.hasPrecision ? static_cast<size_t>(conv.precision) : kMaxOutput;
    std::string text;
    if (wide) {
        const uint16_t* w = va_arg(ap, const uint16_t*);
        if (!w) {
            text = "(null)";
        } else {
            for (size_t i = 0; i < max && w[i]; ++i) text += narrow(w[i]);
        }
    } else {
        const char* s = va_arg(ap, const char*);
        text = s ? std::string(s, strnlen(s, max)) : "(null)";
    }
    // Needed for the "(null)" text, which the reads above did not limit: "%.3s" of a null pointer
    // gives "(nu".
    if (text.size() > max) text.resize(max);
    field(out, conv, text.data(), text.size());
}

// Reads flags, width, precision and one size prefix, in that order, and returns the position of
// the type character, which may be the terminating NUL.
const char* parseConversion(const char* f, Conversion& conv) {
    for (;; ++f) {
        // Only zeros ahead of the width are flags: "%08d" sets zero and width 8, while the 0 in
        // "%10d" belongs to the width.
        if (*f == '-')
            conv.left = true;
        else if (*f == '#')
            conv.alternate = true;
        else if (*f == '0')
            conv.zero = true;
        else
            break;
    }
    for (; *f >= '0' && *f <= '9'; ++f) {
        // Further digits are skipped once the value reaches 100000, so it peaks at 999999 and
        // cannot overflow.
        if (conv.width < 100000) conv.width = conv.width * 10 + (*f - '0');
    }
    if (*f == '.') {
        conv.hasPrecision = true;
        for (++f; *f >= '0' && *f <= '9'; ++f) {
            if (conv.precision < 100000) conv.precision = conv.precision * 10 + (*f - '0');
        }
    }
    if (*f == 'h') {
        conv.size = Size::Short;
        ++f;
    } else if (*f == 'l' || *f == 'w') {
        conv.size = *f == 'w' ? Size::Wide : Size::Long;
        // The longer I64 and I32 must be tested before the bare I, which would otherwise leave '6'
        // or '3' to be taken as the type.
        ++f;
    } else if (f[0] == 'I' && f[1] == '6' && f[2] == '4') {
        conv.size = Size::Int64;
        f += 3;
    } else if (f[0] == 'I' && f[1] == '3' && f[2] == '2') {
        // The size stays Default, which already reads 32 bits.
        f += 3;
    } else if (*f == 'I') {
        conv.size = Size::Ptr;
        ++f;
    }
    return f;
}

// Formats one conversion; returns the format position after it.
const char* convert(Output& out, const char* f, va_list& ap) {
    Conversion conv;
    f = parseConversion(f, conv);
    bool wideForm = conv.size == Size::Long || conv.size == Size::Wide;
    char type = *f;
    switch (type) {
        // The format ended inside a conversion. Returning f unmoved lets the loop in wvsprintfA
        // see the NUL; f + 1 would step over it.
        case '\0': return f;
        case 'c':
        case 'C': {
            unsigned v = static_cast<unsigned>(va_arg(ap, int));
            // The capital type is wide unless 'h' is given, the small one narrow unless 'l' or 'w'
            // is; strings follow the same rule.
            bool wide = (type == 'C' && conv.size != Size::Short) || wideForm;
            char c = wide ? narrow(v & 0xFFFF) : static_cast<char>(v & 0xFF);
            if (c) field(out, conv, &c, 1);  // a zero character adds nothing
            break;
        }
        case 'd':
        case 'i': {
            long long v = signedArg(ap, conv.size);
            // Negating as unsigned also covers the lowest 64-bit value, which has no positive
            // counterpart.
            unsigned long long m = v < 0 ? 0ULL - static_cast<unsigned long long>(v)
                                         : static_cast<unsigned long long>(v);
            number(out, conv, m, v < 0, 10, false);
            break;
        }
        case 'u': number(out, conv, unsignedArg(ap, conv.size), false, 10, false); break;
        case 'x':
        case 'X': number(out, conv, unsignedArg(ap, conv.size), false, 16, type == 'X'); break;
        case 'p': {
            Conversion p = conv;
            // A forced precision of two digits per byte fills with zeros, 16 digits for 8-byte
            // pointers, and number then ignores the '0' flag. The size prefix plays no part.
            p.hasPrecision = true;
            p.precision = 2 * sizeof(void*);
            p.alternate = false;
            number(out, p, reinterpret_cast<uintptr_t>(va_arg(ap, void*)), false, 16, true);
            break;
        }
        case 's':
        case 'S': {
            bool wide = (type == 'S' && conv.size != Size::Short) || wideForm;
            string(out, conv, ap, wide);
            break;
        }
        default: out.put(type); break;  // "%%" and any unknown type: the character itself
    }
    return f + 1;
}

}  // namespace

int WINAPI wvsprintfA(LPSTR buffer, LPCSTR format, va_list args) {
    if (!buffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Output out(buffer);
    if (!format) return out.finish();
    va_list ap;
    // The copy leaves the caller's list unread. It is also a true local va_list, which the helpers
    // can take by reference so that each read advances it for the next conversion; a va_list
    // parameter may have decayed to a pointer.
    va_copy(ap, args);
    for (const char* f = format; *f;) {
        if (*f != '%') {
            out.put(*f++);
        } else {
            f = convert(out, f + 1, ap);
        }
    }
    va_end(ap);
    return out.finish();
}

int WINAPIV wsprintfA(LPSTR buffer, LPCSTR format, ...) {
    va_list ap;
    va_start(ap, format);
    int n = wvsprintfA(buffer, format, ap);
    va_end(ap);
    return n;
}
