#include "apps/parlora/terminaltext.h"

#include "apps/parlora/usageerror.h"
#include "platform/win/codepage.h"

namespace parlora {
namespace {

// The code point of the UTF-8 sequence at text[at], moving `at` past it; nullopt for a
// malformed, overlong or surrogate sequence.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  int length = 0;
  char32_t code = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (at + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3F);
  }
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return std::nullopt;
  at += static_cast<std::size_t>(length);
  return code;
}

}  // namespace

std::optional<std::string> ToWindows1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t at = 0;
  while (at < utf8.size()) {
    const std::optional<char32_t> code = NextCodePoint(utf8, at);
    if (!code) return std::nullopt;
    const int byte = win::UnicodeToCp1252(*code);
    if (byte < 0) return std::nullopt;
    out += static_cast<char>(byte);
  }
  return out;
}

std::string ArgumentToWindows1252(std::string_view utf8) {
  std::optional<std::string> text = ToWindows1252(utf8);
  if (!text) {
    throw UsageError("\"" + std::string(utf8) +
                     "\" has a character that the dictionaries cannot hold (they store "
                     "Windows-1252 text)");
  }
  return *text;
}

std::string ForTerminal(std::string_view cp1252) { return win::Cp1252ToUtf8(cp1252); }

}  // namespace parlora
