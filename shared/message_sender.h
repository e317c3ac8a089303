// Which program sent the message being handled, for good. A process id names
// a process only while it runs: once it has ended, the system may give the
// id to any process started later. A process handle holds its process
// itself, and the sender of a message is known as it was when it sent it.
#pragma once

#include <windows.h>

// The program that sent the message being handled (GetMessageExtraInfo), as
// it was when it sent it, even when it has ended since: a process handle
// (CloseHandle it); null for this program's own messages and input, and
// when it cannot be told.
HANDLE OpenMessageSender();
// Whether the message being handled came from the process a handle holds:
// that process itself, not another that has taken its id since it ended.
bool MessageFromProcess(HANDLE process);
