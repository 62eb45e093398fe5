#pragma once
// The text fields of the engine's subject-area records (64 bytes each): read within the
// field whether terminated or not, written cut to 63 characters with a NUL, compared
// ignoring case as the engine compares keys and names.

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/win/charcase.h"

namespace subjectareas {

inline constexpr int kMaxDepth = 64;  // guards every walk up or down a hostile hierarchy

inline std::string_view Field(const char (&field)[64]) { return {field, strnlen(field, 64)}; }

inline void SetField(char (&field)[64], std::string_view text) {
  const std::size_t n = std::min<std::size_t>(text.size(), 63);
  std::memmove(field, text.data(), n);
  std::memset(field + n, 0, 64 - n);
}

inline bool SameText(std::string_view a, std::string_view b) {
  return win::CompareNoCase1252(a, b) == 0;
}

inline bool IsRootKey(std::string_view key) { return key.empty() || SameText(key, "1root"); }

}  // namespace subjectareas
