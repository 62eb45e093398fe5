#include "apps/parlora/namedcharacter.h"

#include <cstdio>

namespace parlora {
namespace {

// The one code point of a name that is exactly one UTF-8 character; -1 for anything else.
long OneCodePoint(std::string_view name) {
  if (name.empty()) return -1;
  const auto lead = static_cast<unsigned char>(name[0]);
  std::size_t length = 0;
  long value = 0;
  if (lead < 0x80) {
    length = 1, value = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07;
  } else {
    return -1;
  }
  if (name.size() != length) return -1;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    if ((byte & 0xC0) != 0x80) return -1;
    value = (value << 6) | (byte & 0x3F);
  }
  return value;
}

// Controls, blanks other than the space, and the format characters that draw nothing.
bool ShowsNothing(long c) {
  struct Range {
    long first, last;
  };
  constexpr Range kInvisible[] = {
      {0x00, 0x1F},        {0x7F, 0xA0},     {0xAD, 0xAD},     {0x34F, 0x34F},   {0x61C, 0x61C},
      {0x115F, 0x1160},    {0x1680, 0x1680}, {0x180E, 0x180E}, {0x2000, 0x200F}, {0x2028, 0x202F},
      {0x205F, 0x206F},    {0x3000, 0x3000}, {0x3164, 0x3164}, {0xD800, 0xF8FF}, {0xFE00, 0xFE0F},
      {0xFEFF, 0xFEFF},    {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFFB}, {0xFFFE, 0xFFFF}, {0x1D173, 0x1D17A},
      {0xE0000, 0x10FFFF},
  };
  for (const Range& range : kInvisible)
    if (c >= range.first && c <= range.last) return true;
  return false;
}

}  // namespace

std::string NamedCharacter(std::string_view name) {
  const long c = OneCodePoint(name);
  if (c < 0 || !ShowsNothing(c)) return std::string(name);
  char text[24];
  std::snprintf(text, sizeof text, "U+%04lX", static_cast<unsigned long>(c));
  return text;
}

}  // namespace parlora
