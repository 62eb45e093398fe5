#pragma once
// The code page parlora asks the import to read a word list in: --encoding names it, or the
// import decides by the list's own bytes (its rule stands in shell/import/wordlistencoding.h).

#include <optional>
#include <string_view>

#include "shell/import/importhook.h"

namespace parlora {

// "utf-8" or "windows-1252" (any case) as given to --encoding; nullopt for another name.
std::optional<ImportListEncoding> EncodingNamed(std::string_view name);
// How parlora names the encoding a list was read in: "UTF-8", "Windows-1252", "UTF-16".
const char* EncodingName(ImportListEncoding encoding);

}  // namespace parlora
