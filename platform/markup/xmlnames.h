#pragma once
// What the fast XML readers (the entry check, the entry writer's frame pass) take as a name
// and as a named entity. Both accept only a plain subset and leave the rest to libxml2, so
// they must agree on that subset: one table for both.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace markup {

// Longest text the fast readers look at; far below libxml2's own limits.
inline constexpr std::size_t kMaxPlainText = 1 << 20;

// ASCII names only: letters and '_' first, then also digits, '-' and '.'.
constexpr bool IsNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
// Name bytes after the first: a table, since names are most of the bytes read.
inline constexpr std::array<bool, 256> kNameBytes = [] {
  std::array<bool, 256> name{};
  for (int byte = 0; byte < 128; ++byte) {
    const char c = static_cast<char>(byte);
    name[static_cast<std::size_t>(byte)] =
        IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
  }
  return name;
}();
inline bool IsNameChar(char c) { return kNameBytes[static_cast<unsigned char>(c)]; }

// The character of the named entity that text starts with, and the entity's length.
inline std::optional<std::pair<char, std::size_t>> NamedEntity(std::string_view text) {
  static constexpr std::pair<std::string_view, char> kNamed[] = {
      {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
  for (const auto& [name, character] : kNamed) {
    if (text.starts_with(name)) return std::pair{character, name.size()};
  }
  return std::nullopt;
}

}  // namespace markup
