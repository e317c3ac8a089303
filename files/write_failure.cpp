/*
 * Turns a Windows error code into readable text and shows it in a modal warning box.
 * ShowWriteFailure builds the sentence, and ShowFailureAndReason adds a blank line and what
 * FailureReason returns, or leaves the sentence alone when that is empty.
 */
#include "files/write_failure.h"

#include <string>

#include "model/program.h"
#include "plat/replace_file.h"

std::string FailureReason(DWORD error) {
    if (error == ERROR_SUCCESS) return "";
    // The one insert of the replacing write's texts is the folder that a
    // refusal names as the cause.
    const std::string folder = plat::LockedFolder();
    DWORD_PTR inserts[] = {reinterpret_cast<DWORD_PTR>(folder.c_str())};
    char reason[512] = {};
    // The argument-array flag makes the system read inserts as an array, not as a va_list. A text
    // too long for the buffer fails the call and gives "".
    if (!FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ARGUMENT_ARRAY |
                            FORMAT_MESSAGE_MAX_WIDTH_MASK,
                        nullptr, error, 0, reason, sizeof reason,
                        reinterpret_cast<va_list*>(inserts)))
        return "";
    return reason;
}

void ShowFailureAndReason(std::string text, DWORD error) {
    const std::string reason = FailureReason(error);
    if (!reason.empty()) {
        text += "\n\n";
        text += reason;
    }
    MessageBoxA(gFrameWindow, text.c_str(), gAlertTitle, MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}

void ShowWriteFailure(const char* what, const char* path, DWORD error) {
    ShowFailureAndReason(
        std::string("The ") + what + " file could not be written to \"" + path + "\".", error);
}
