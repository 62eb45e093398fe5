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

// Combining marks: drawn on the character before them (here the space or quote of the
// report), so on their own they show as nothing a person can name.
bool IsCombiningMark(long c) {
  struct Range {
    long first, last;
  };
  constexpr Range kMarks[] = {
      {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2},
      {0x05C4, 0x05C5}, {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670},
      {0x06D6, 0x06DC}, {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0900, 0x0903},
      {0x093A, 0x094F}, {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x1AB0, 0x1AFF},
      {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF}, {0x302A, 0x302F}, {0x3099, 0x309A}, {0xFE20, 0xFE2F},
  };
  for (const Range& range : kMarks)
    if (c >= range.first && c <= range.last) return true;
  return false;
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
  if (c < 0 || !(ShowsNothing(c) || IsCombiningMark(c))) return std::string(name);
  char text[24];
  std::snprintf(text, sizeof text, "U+%04lX", static_cast<unsigned long>(c));
  return text;
}

}  // namespace parlora
