#pragma once
// Wide file-name routines of the run time. Names keep the Windows form: the parts are split
// at "\" and ":" (and at "/", which native names use); existence tests and folder
// operations map the name through the drive table (platform/win/volumes.h).

#include <string_view>

#include "platform/rtl/types.h"

// Up to and including the last delimiter ("C:\a\b.txt" -> "C:\a\").
WideString WideExtractFilePath(std::u16string_view FileName);
// The same without the trailing backslash, unless it is a drive root ("C:\").
WideString WideExtractFileDir(std::u16string_view FileName);
WideString WideExtractFileName(std::u16string_view FileName);  // after the last delimiter
// From the last "." of the file-name part, dot included; empty when there is none.
WideString WideExtractFileExt(std::u16string_view FileName);
WideString WideChangeFileExt(std::u16string_view FileName, std::u16string_view Extension);
WideString WideIncludeTrailingBackslash(std::u16string_view Path);
WideString WideExcludeTrailingBackslash(std::u16string_view Path);

bool WideFileExists(std::u16string_view FileName);  // a file, not a folder
bool WideDirectoryExists(std::u16string_view Directory);
// Creates the folder and every missing parent; true when the folder exists afterwards.
bool WideForceDirectories(std::u16string_view Directory);
bool WideCreateDir(std::u16string_view Directory);
bool WideRemoveDir(std::u16string_view Directory);  // only an empty folder
bool WideDeleteFile(std::u16string_view FileName);
