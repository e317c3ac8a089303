#include "files/write_failure.h"

#include <string>

#include "model/program.h"

void ShowFailureAndReason(std::string text, DWORD error) {
    char reason[256] = {};
    if (error != ERROR_SUCCESS &&
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS |
                           FORMAT_MESSAGE_MAX_WIDTH_MASK,
                       nullptr, error, 0, reason, sizeof reason, nullptr)) {
        text += "\n\n";
        text += reason;
    }
    MessageBoxA(gFrameWindow, text.c_str(), gAlertTitle, MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}

void ShowWriteFailure(const char* what, const char* path, DWORD error) {
    ShowFailureAndReason(
        std::string("The ") + what + " file could not be written to \"" + path + "\".", error);
}
