#pragma once
// Name routines of the archive reader, over the run time's wide file-name routines. Names
// are split at "\", "/" and ":" (so Windows-form names and this platform's paths both
// work); the extension is the text from the last "." behind the last delimiter.

#include <string_view>

#include "platform/rtl/types.h"

// Starts with "http://" or "https://", ignoring case.
bool IsHttpUrl(std::u16string_view Text);
// Starts with "httpbag://", ignoring case.
bool IsHttpBagUrl(std::u16string_view Text);
// The part after the last "/", "\" or ":".
WideString ExtractUrlFileName(std::u16string_view Text);

namespace bagpath {

bool IsDelimiter(char16_t c);
// The file-name part (after the last delimiter).
WideString FileNamePart(std::u16string_view Path);
// Up to and including the last delimiter; empty when there is none.
WideString FolderPart(std::u16string_view Path);
// The extension with its dot, upper-cased; empty when there is none.
WideString UpperExtension(std::u16string_view Path);
// Path with its extension replaced (or added) by Extension (which carries its dot).
WideString ChangeExtension(std::u16string_view Path, std::u16string_view Extension);
// Path with a delimiter at its end unless it already ends in one: "\" for Windows-form
// names (with a drive or a backslash), "/" for native ones.
WideString IncludeTrailingDelimiter(std::u16string_view Path);
// Path without the extension of its file-name part.
WideString WithoutExtension(std::u16string_view Path);

// This platform's form of a wide file name (Windows-form names map through the drive
// table); empty for names no file operation accepts.
std::string NativePath(std::u16string_view Path);
bool FileExists(std::u16string_view Path);
bool DirectoryExists(std::u16string_view Path);
// Size of a plain file, or -1.
int64_t FileSizeOf(std::u16string_view Path);
// The name of the plain file in Folder whose name equals Name ignoring case (the exact
// name first); empty when there is none. Folder ends in a delimiter.
WideString FindFileIgnoringCase(std::u16string_view Folder, std::u16string_view Name);

}  // namespace bagpath
