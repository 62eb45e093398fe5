#pragma once
// Internal to the library: whether a writer's answer can stand in the document.

#include <string_view>

namespace memolex {

// True when text (Windows-1252) is exactly one well-formed element named "entry", with
// nothing around it but blanks and comments: no declaration, no document type, no second
// element, no stray text.
bool IsOneEntryElement(std::string_view text);

}  // namespace memolex
