// FormatMessageA for the system's texts of the error codes the layer sets,
// so that a program can show why a call failed.
#include <cstdarg>
#include <cstring>
#include <string>

#include "windows.h"

namespace {

struct ErrorText {
    DWORD code;
    const char* text;
};

const ErrorText kTexts[] = {
    {0, "The operation completed successfully."},
    {1, "Incorrect function."},
    {2, "The system cannot find the file specified."},
    {3, "The system cannot find the path specified."},
    {4, "The system cannot open the file."},
    {5, "Access is denied."},
    {6, "The handle is invalid."},
    {8, "Not enough memory resources are available to process this command."},
    {11, "An attempt was made to load a program with an incorrect format."},
    {14, "Not enough memory resources are available to complete this operation."},
    {15, "The system cannot find the drive specified."},
    {18, "There are no more files."},
    {19, "The media is write protected."},
    {31, "A device attached to the system is not functioning."},
    {32, "The process cannot access the file because it is being used by another process."},
    {80, "The file exists."},
    {87, "The parameter is incorrect."},
    {112, "There is not enough space on the disk."},
    {122, "The data area passed to a system call is too small."},
    {123, "The filename, directory name, or volume label syntax is incorrect."},
    {126, "The specified module could not be found."},
    {127, "The specified procedure could not be found."},
    {183, "Cannot create a file when that file already exists."},
    {193, "%1 is not a valid Win32 application."},
    {206, "The filename or extension is too long."},
    {1114, "A dynamic link library (DLL) initialization routine failed."},
    {1400, "Invalid window handle."},
    // The layer's own codes (winbase.h).
    {ERROR_PLAT_LINK_LOOP, "The links that lead to the file form a loop."},
    {ERROR_PLAT_DEVICE, "The name leads to a device, not to a file."},
    {ERROR_PLAT_FOLDER, "The name leads to a folder, not to a file."},
    {ERROR_PLAT_SPECIAL_FILE, "The name leads to a pipe or a socket, not to a file."},
    {ERROR_PLAT_FOLDER_LOCKED, "You do not have permission to write in the folder \"%1\"."},
    {ERROR_PLAT_READ_ONLY, "The file is read-only."},
    {ERROR_PLAT_OTHERS_FILE, "The file belongs to another user, and you may not change it."},
};

const char* textOf(DWORD code) {
    for (const ErrorText& e : kTexts)
        if (e.code == code) return e.text;
    return nullptr;
}

constexpr DWORD kMessageNotFound = 317;  // ERROR_MR_MID_NOT_FOUND

// The insert `n` (from 1): a string, from the array or the argument list.
const char* insertOf(DWORD flags, va_list* arguments, int n) {
    if (flags & FORMAT_MESSAGE_ARGUMENT_ARRAY)
        return reinterpret_cast<const char*>(reinterpret_cast<DWORD_PTR*>(arguments)[n - 1]);
    va_list list;
    va_copy(list, *arguments);
    const char* text = nullptr;
    for (int i = 0; i < n; ++i) text = va_arg(list, const char*);
    va_end(list);
    return text;
}

// The text with its inserts filled in: "%1" to "%99" are the strings the
// caller gave, "%%" is a percent sign, "%n" a line break and "%0" ends the
// text without the line break it would end with. `ended` says whether "%0"
// came.
std::string withInserts(const char* base, DWORD flags, va_list* arguments, bool& ended) {
    std::string text;
    ended = false;
    for (const char* p = base; *p; ++p) {
        if (*p != '%' || !p[1]) {
            text += *p;
            continue;
        }
        const char c = *++p;
        if (c == '0') {
            ended = true;
            break;
        }
        if (c >= '1' && c <= '9') {
            int n = c - '0';
            if (p[1] >= '0' && p[1] <= '9') n = n * 10 + (*++p - '0');
            const char* insert = insertOf(flags, arguments, n);
            text += insert ? insert : "";
        } else if (c == 'n') {
            text += "\r\n";
        } else {
            text += c;  // "%%", "%." and the like: the character itself
        }
    }
    return text;
}

}  // namespace

DWORD WINAPI FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId,
                            LPSTR buffer, DWORD size, va_list* arguments) {
    if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || !buffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const char* base = textOf(messageId);
    if (!base) {
        SetLastError(kMessageNotFound);
        return 0;
    }
    // Inserts are filled in when the caller gave them, and stay as they are
    // otherwise; the texts end with a line break unless the caller asked for
    // lines without one.
    bool ended = false;
    std::string text = (flags & FORMAT_MESSAGE_IGNORE_INSERTS) || !arguments
                           ? std::string(base)
                           : withInserts(base, flags, arguments, ended);
    if (!ended && (flags & FORMAT_MESSAGE_MAX_WIDTH_MASK) != FORMAT_MESSAGE_MAX_WIDTH_MASK)
        text += "\r\n";
    DWORD n = static_cast<DWORD>(text.size());
    if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        DWORD bytes = (size > n ? size : n) + 1;
        auto* out = static_cast<LPSTR>(LocalAlloc(LMEM_FIXED, bytes));
        if (!out) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        std::memcpy(out, text.c_str(), n + 1);
        *reinterpret_cast<LPSTR*>(buffer) = out;
        return n;
    }
    if (size <= n) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, text.c_str(), n + 1);
    return n;
}
