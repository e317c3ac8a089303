// Internal services of the message queue.
#pragma once

#include <deque>

#include "windows.h"

namespace plat::wm {

bool PeekQueue(MSG* out, HWND hwnd, UINT lo, UINT hi, bool remove);
bool QueueEmpty();
void SetQuit(int code);
DWORD LastMessageTime();
POINT LastMessagePos();
int SendDepth();
void ClearQueue();
// Waits until input may be there; false when nothing will ever come.
bool WaitForInput();

// A wait or poll that can never end (headless without input). The handler
// (the test harness's) reports it and unwinds; without one the process aborts.
using StallHandler = void (*)(const char* what);
void SetStallHandler(StallHandler h);
StallHandler GetStallHandler();
[[noreturn]] void FatalStall(const char* what);

// Input (input.cpp): raw events wait until the queue turns them into messages.
bool HaveRawInput();
// Turns the next raw event into zero or more messages appended to `out`.
// Returns false when there was no raw event.
bool CookInput(std::deque<MSG>& out);

// Messages between programs: a broadcast of a registered message also goes to
// the other programs of the user (filled in by the inter-process channel).
// False when it reached none of them (or was no registered message).
bool BroadcastToPeers(UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace plat::wm
