// A file written whole or not at all, for the programs' writers (designs,
// exports, object files, hand-off files); the layer's private profiles are
// written the same way. Win32 has no one call for it: the steps it has
// (FlushFileBuffers, MoveFileEx) are the layer's
// too, but a Win32 path could not name the file that a long or dangling link
// leads to, nor tell a scratch file of a writer still running from one that
// a killed writer left.
//
// CreateReplacement makes a scratch file of its own for the file that path
// names and returns its handle (also its HFILE: write it with _lwrite or
// _hwrite). CommitReplacement flushes it to the disk, renames it over that
// file, flushes the folder and closes the handle. Closing the handle
// otherwise (CloseHandle, _lclose) abandons the write: the scratch file goes,
// the file stays as it was.
//
// - The file replaced is the one that path names through its links, followed
//   at any length: a link stays a link and names the new file. A link whose
//   file is missing makes that file where its folder exists.
// - A loop of links (ERROR_PLAT_LINK_LOOP), a name that leads to a device, a
//   folder, a pipe or a socket (ERROR_PLAT_DEVICE, ERROR_PLAT_FOLDER,
//   ERROR_PLAT_SPECIAL_FILE), a file the user may not write (read-only:
//   ERROR_PLAT_READ_ONLY; another user's: ERROR_PLAT_OTHERS_FILE) and a
//   folder that the user may not write in or enter (ERROR_PLAT_FOLDER_LOCKED,
//   the folder given by LockedFolder) are refused before anything is made.
//   Whether the user may write the file is the user's own access to it, as
//   the system grants it, not the file's mode alone; a file without a write
//   bit for its owner is read-only for root too, as Win32's read-only
//   attribute is.
// - The scratch file lies in the folder of the file replaced, named "." and
//   the file's name, then ".saving-" and 16 hex digits: hidden from the file
//   chooser, never a name of the user's, never one that another write uses.
//   It has the file's mode, owner and group (as far as the user may give
//   them) and every extended attribute the file has (its access list, its
//   user attributes, its security label) from the start, so the new file
//   keeps what the file shares and with whom.
// - A file that the rename would change otherwise, one with more than one
//   name (hard links), whose owner or group the scratch file could not take,
//   or one of whose attributes the scratch file could not take (the user may
//   not set it, or the file system refuses it), is rewritten in place: its
//   old content is copied whole to the scratch file, which is put on the
//   disk and only then marked as the file's kept copy (its name ends in the
//   digits of the file's name, and it has no write bit for its owner); then
//   the handle is the file's own, cut to nothing, and the commit flushes it
//   and removes the copy. Every name of the file names the new content; its
//   owner, group, mode and attributes stay. Two such writes of one file take
//   turns. A handle closed without its commit puts the old content back
//   first.
// - A write killed before its commit leaves the file as it was and at most
//   its scratch file; the next replacement of that file removes it. A write
//   in place killed after it began to rewrite the file leaves the file cut
//   and its kept copy beside it, which always holds the old content whole
//   (KeptContent names it). A file has at most one kept copy: a write in
//   place that finds one copies nothing over it, and every later write
//   leaves it where it is, unless it is made with KeptCopy::Goes (the user
//   was told of the copy): then its commit removes the copy once the file is
//   whole. A read of a private profile whose write was cut puts the kept
//   copy back in the file first. The writer holds a lock on its scratch file
//   until its commit, so the scratch files of writes still running, in this
//   process or another, stay.
#pragma once

#include <string>

#include "windows.h"

namespace plat {

// What the commit of a replacement does with a kept copy of the file that a
// write in place cut short left beside it.
enum class KeptCopy {
    Stays,  // it stays beside the file, whole
    Goes,   // it goes once the file is whole: the user was told of it
};

// INVALID_HANDLE_VALUE with the last error when the write cannot begin.
HANDLE CreateReplacement(LPCSTR path, KeptCopy kept = KeptCopy::Stays);
// FALSE with the last error when the flush, the rename or the folder's flush
// failed (the file then is as it was, but for a failed folder flush, after
// which it holds the new content that may not be on the disk yet). The handle
// is closed in every case; a handle that is no replacement's is left alone
// (ERROR_INVALID_HANDLE).
BOOL CommitReplacement(HANDLE file);

// The folder that this thread's last CreateReplacement refused to write in
// or enter (ERROR_PLAT_FOLDER_LOCKED), as the programs spell paths, its
// links resolved: the one the path leads into, which need not be the folder
// of the name given. It is the insert %1 of that error's system text
// (FormatMessageA). Empty when the last replacement began or failed for
// another cause.
std::string LockedFolder();

// The kept copy of the file that path names (through its links), left by a
// write in place of it that was cut short: the copy's path as the programs
// spell paths, which opens for reading as any file does; "" when there is
// none. A write in place of the file that runs is waited for first.
std::string KeptContent(LPCSTR path);

}  // namespace plat
