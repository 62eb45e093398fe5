#pragma once
// Small text rules the German edit words and dialogs share.

#include <string>

#include "platform/classlib/cstring.h"

namespace germantext {

inline bool BeginsWith(const CString& text, const char* prefix) {
  return std::string(text.GetString()).rfind(prefix, 0) == 0;
}

inline bool EndsIn(const CString& text, const char* suffix) {
  const std::string t = text.GetString();
  const std::string s = suffix;
  return t.size() >= s.size() && t.compare(t.size() - s.size(), s.size(), s) == 0;
}

// Plural-only classes begin with "nurpl"; singular-only classes end in "nsg".
inline bool IsPluralOnlyClass(const CString& code) { return BeginsWith(code, "nurpl"); }
inline bool IsSingularOnlyClass(const CString& code) { return EndsIn(code, "nsg"); }

// The text with its first letter lower-cased (the form plural and compound code are kept in).
CString LowerFirst(const CString& text);
// The text with its first letter upper-cased.
CString UpperFirst(const CString& text);

}  // namespace germantext
