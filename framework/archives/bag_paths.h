#pragma once
// Name rules of the archive reader that the run time's wide file-name routines
// (platform/rtl/widefiles.h) do not have: remote schemes, the trailing delimiter that
// follows the name's form, and the item look-up in a folder that ignores case.

#include <string_view>

#include "platform/rtl/types.h"

// Starts with "http://" or "https://", ignoring case.
bool IsHttpUrl(std::u16string_view Text);
// Starts with "httpbag://", ignoring case.
bool IsHttpBagUrl(std::u16string_view Text);
// The part after the last "/", "\" or ":".
WideString ExtractUrlFileName(std::u16string_view Text);

namespace bagpath {

// The part after the last "/", "\" or ":" (what WideExtractFileName gives), without a copy.
std::u16string_view FileNamePart(std::u16string_view Path);

// Path with a delimiter at its end unless it already ends in one: "\" for Windows-form
// names (with a drive or a backslash), "/" for native ones.
WideString IncludeTrailingDelimiter(std::u16string_view Path);
// The name of the plain file in Folder whose name equals Name ignoring case (the exact
// name first); empty when there is none. Folder ends in a delimiter.
WideString FindFileIgnoringCase(std::u16string_view Folder, std::u16string_view Name);

}  // namespace bagpath
