#pragma once
// Well-known folders and the expansion of path placeholders. All texts are wide. Each
// getter fixes whether its result ends in a backslash (placeholders are replaced by the
// bare text): GetSpecialFolder, GetAppDataFolder, GetProgramsFolder, GetWindowsFolder,
// GetTempFolder, GetAppWytLmsFolder and GetModuleFolder end without one;
// GetCompanyDataFolder, GetWytLmsFolder and FindVolumeByLabel end with one.

#include <string>

#include "platform/rtl/types.h"
#include "platform/win/shellfolders.h"

WideString GetSpecialFolder(int Csidl);  // empty when the folder has no path
WideString GetAppDataFolder();
WideString GetProgramsFolder();
WideString GetWindowsFolder();  // empty on failure
WideString GetTempFolder();     // empty on failure
// Frees a PIDL with the shell allocator (only when the allocator owns it) and clears it;
// true when it was nil or freed, false for a block the allocator does not own.
bool FreePidl(win::LPITEMIDLIST& Pidl);
WideString GetPathFromPidl(win::LPITEMIDLIST Pidl);
WideString GetCompanyDataFolder(const WideString& Company, const WideString& Product);
WideString GetAppWytLmsFolder();
// "X:\wytlms\" on the drive of the Windows folder. Without a Windows folder on a drive
// there is no letter to name: EInOutError "GetWytLmsFolder: no Windows folder!".
WideString GetWytLmsFolder();
WideString GetModuleFolder();
// Root ("X:\") of the first removable or fixed drive of the volume table whose label
// equals Label ignoring case; empty when none does.
WideString FindVolumeByLabel(const WideString& Label);

// Percent escapes (a '%' and two hexadecimal digits) decoded; a decoded character is not
// decoded again. The wide form turns the byte into its Windows-1252 character.
WideString UnescapePercent(const WideString& Text);
AnsiString UnescapePercentA(const AnsiString& Text);

// Escapes decoded, then "<MobileDir>", "<AppWytLmsDir>", "<WytLmsDir>", "<ProgDir>",
// "<TempDir>" and "<SameDir>" replaced (any case, in one pass: values are not searched
// again). A text that then holds "=" and a blank (or tab)
// and no double quote gets one quote behind the first "=" and one at the end. A folder
// value that itself holds a double quote would break out of that quoting; such a value
// raises EConvertError instead of being put into a program argument.
WideString ExpandPathPlaceholders(const WideString& Text);
