#pragma once
// The shell's special folders beyond the basic getters of framework/base/paths.h, the
// system folder, the item identifier list of a path, and the removal of a folder tree that
// holds no files. Paths are wide, in Windows form, without a trailing backslash; a getter
// answers an empty path when the system has no such folder.

#include "framework/base/paths.h"
#include "platform/rtl/types.h"
#include "platform/win/shellfolders.h"

WideString GetDesktopFolder();
WideString GetPersonalFolder();
WideString GetFavoritesFolder();
WideString GetStartupFolder();
WideString GetRecentFolder();
WideString GetSendToFolder();
WideString GetStartMenuFolder();
WideString GetDesktopDirectoryFolder();
WideString GetTemplatesFolder();
WideString GetCommonStartMenuFolder();
WideString GetCommonProgramsFolder();
WideString GetCommonStartupFolder();
WideString GetCommonDesktopFolder();
WideString GetCommonFavoritesFolder();
WideString GetCommonAppDataFolder();
// These two fall back to "ProgramFilesDir" / "CommonFilesDir" of the machine key
// "Software\Microsoft\Windows\CurrentVersion" when the shell has no path.
WideString GetProgramFilesFolder();
WideString GetCommonFilesFolder();
WideString GetSystemFolder();

// The item identifier list of Path (nullptr when it cannot be parsed); the caller frees it
// with FreePidl.
win::LPITEMIDLIST PathToItemList(const WideString& Path);

// Removes Dir and every folder below it when none of them holds anything but folders.
// Dir itself a symbolic link, or the first entry that is not a folder (a link included),
// ends the walk with false: it never leaves the tree through a link, not even one swapped
// in while it runs. Folders removed before it stay removed. True when Dir was removed.
bool RemoveEmptyDirTree(const WideString& Dir);
