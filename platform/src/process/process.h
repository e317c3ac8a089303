// Services of the process module that other parts of the layer call:
// registered message names, loaded libraries and the channel between the
// user's running programs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "windows.h"

namespace plat::ipc {
class Endpoint;
}

namespace plat::process {

// ---- Registered messages ----------------------------------------------------------
// The id this process gave a name (any case), or 0 when it never registered it.
UINT FindRegisteredMessage(std::string_view name);
// The name of a registered id, as first registered; false for other ids.
bool RegisteredMessageName(UINT id, std::string& name);

// ---- Libraries --------------------------------------------------------------------
// The file a loaded library came from; false for handles that are no library.
bool LibraryFileName(HMODULE module, std::string& path);
// A loaded library whose file name (the last component, any case, with or
// without ".DLL") is name; nullptr when none.
HMODULE FindLibrary(std::string_view name);

// ---- The channel between programs ---------------------------------------------------
// Opens this process's end of the channel unless it is open or failed to open
// since the last shutdown. True when it is open.
bool OpenChannel();
// Sends a registered message by name to every other program of the user on the
// channel. False when it reached none.
bool SendToPeers(UINT id, WPARAM wParam, LPARAM lParam);
// Delivers what peers have sent (posted to this process's top-level windows,
// the sender's process id as the messages' extra information).
void PollChannel();
// The folder of the channel. A broadcast reaches the programs of its own
// desktop only, as a Win32 broadcast does: the folder is kept per X display
// (the programs on X11) or, without one, per login session:
// $PLATFORM_IPC_DIR when set, else $XDG_RUNTIME_DIR/vdeck-<desktop>, else
// /tmp/vdeck-<uid>-<desktop>, <desktop> as DesktopName gives it.
std::string ChannelFolder();
// The folder the user's programs of the desktop use instead when the one
// above is refused (a link, or another user's, as anybody may make in /tmp
// before the user's first program): <Windows folder>/channel-<uid>-<host>-
// <desktop>, in the user's own folders. Once it exists, the programs use it
// first, so that all of them meet there. It is made only where the Windows
// folder exists or can be made within the user's home (a home that does not
// exist is never made).
std::string PrivateChannelFolder();
// The folders tried, in order, when neither of those can be had (the home
// does not exist): /tmp/vdeck-<uid>-<desktop>.1 to .<kSpareChannelFolders>,
// each made private (mode 0700) and used only while it is this user's own
// folder, not a link. Once one exists, the programs use it first, as they
// do the private folder.
constexpr int kSpareChannelFolders = 8;
std::vector<std::string> SpareChannelFolders();
// Opens an end named `name` in the folder of the channel as above (without
// $PLATFORM_IPC_DIR, the desktop's folder, the private one or a spare).
// False when none can be used: then no broadcast reaches another program.
bool JoinChannel(ipc::Endpoint& endpoint, const std::string& name);
// The desktop part of the folder's name: "display-<name>" for an X display
// (":43", "unix:43.0" and ":43.1" are the one display "display-43"; another
// host's keeps its host, "display-host-10"), else "session-<id>" (the login
// session's id, or this process's Unix session). Only letters, digits, '.',
// '-' and '_'.
std::string DesktopName(const std::string& display, const std::string& session);
// Connections refused since the channel opened (a peer of another user, or
// a malformed message).
int RefusedPeers();

// ---- Programs started ----------------------------------------------------------------
// Collects programs this process started that have ended.
void ReapChildren();

// ---- Tool help -------------------------------------------------------------------------
// Frees a process snapshot (CloseHandle); false for what is none.
bool CloseSnapshot(HANDLE object);

}  // namespace plat::process
