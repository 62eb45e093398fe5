#pragma once
// The file and folder work of the SetServer object, as plain functions over wide paths in
// Windows form. Each stands alone; the server object's members call them. A name is
// reached only through links of the administrator or of the client's own user, wherever
// they are on its path (platform/files/clientfiles.h): another user's link fails the call.

#include <cstdint>
#include <vector>

#include "platform/rtl/types.h"

// Creates Name and every missing parent. Raises "Unable to create directory" for an empty
// name; a name of fewer than 3 characters, an existing folder or a drive root answers true;
// a name longer than the system's path limit answers false at once.
bool ForceDirectoriesW(const WideString& Name);

// Removes Dir with all its sub-folders when the tree holds no file; false at the first
// file (or symbolic link), or when a folder cannot be removed. Folders removed before the
// walk stopped stay removed. One walk with RemoveEmptyDirTree (wideshellutils.h).
bool RemoveDirTreeW(const WideString& Dir);

// Removes Dir, then its parents while they hold no files, never touching a protected
// folder (by its name, or as the very folder a removal opens, Dir or any folder below), anything at
// or above a drive (3 characters or fewer), or a folder directly in the native file system's root
// (the system's own layout, "/srv" even when empty).
void CleanupDirTreeW(const WideString& Dir);
// The folders CleanupDirTree never removes, computed at each call (empty ones protect
// nothing).
std::vector<WideString> ProtectedFolders();

// Removes the empty folder Dir; only when it was removed, tells the shell and handles the
// thread's messages for Delay milliseconds.
bool RemoveDirW(const WideString& Dir, int32_t Delay);

// Handles the thread's messages for the given time. The server has no windows, so there
// is nothing to dispatch: the time is waited, not spun, and a later stop signal (one that
// hurries the stop, platform/win/console.h) ends the wait.
void PumpMessages(int32_t Milliseconds);

// Records FileName for deletion at the next start of the system, as the system keeps such
// requests: "\??\" and the path, then an empty destination, appended to the machine value
// "PendingFileRenameOperations" (REG_MULTI_SZ) of
// "SYSTEM\CurrentControlSet\Control\Session Manager". False when it cannot be recorded,
// and for an empty name or one holding a NUL, which records nothing.
bool DelayDeleteFileW(const WideString& FileName);

// The name of the account the process runs under; empty when the system cannot tell.
WideString GetUserNameString();
