#include "shared/message_sender.h"

HANDLE OpenMessageSender() {
    const DWORD sender = static_cast<DWORD>(GetMessageExtraInfo());
    // While another program's message is handled, opening its id gives that
    // program as it was when the message came.
    return sender ? OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, sender) : nullptr;
}

bool MessageFromProcess(HANDLE process) {
    if (!process) return false;
    HANDLE sender = OpenMessageSender();
    if (!sender) return false;
    const bool same = CompareObjectHandles(sender, process);
    CloseHandle(sender);
    return same;
}
