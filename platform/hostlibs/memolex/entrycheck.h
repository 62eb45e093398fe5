#pragma once
// Internal to the library: whether a writer's answer can stand in the document.

#include <string_view>

namespace memolex {

// True when text (Windows-1252) is exactly one well-formed element named "entry", with
// nothing around it but blanks and comments: no declaration, no document type, no second
// element, no stray text.
bool IsOneEntryElement(std::string_view text);

namespace detail {

// The answer read by libxml2.
bool IsOneEntryElementByLibxml(std::string_view text);

// True when the text is plainly one entry element, seen in one pass without libxml2: it is
// in the common form writers give (elements with ASCII names and attributes in double
// quotes, text with the five named entities, blanks around the element) and well-formed.
// False says only "ask libxml2": comments, references to characters, control characters
// but blanks, other spellings of a tag and every text that fails are left to it.
bool IsPlainlyOneEntryElement(std::string_view text);

}  // namespace detail
}  // namespace memolex
