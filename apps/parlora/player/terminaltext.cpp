/*
 * Converts typed UTF-8 to Windows-1252 and holds the small helpers that take a typed line apart.
 * The conversion goes through UTF-16 and stops at the first character without a byte. TrimBlanks
 * and Unquote return views into the caller's text, which must outlive them.
 */
#include "apps/parlora/player/terminaltext.h"

#include <cstdio>

#include "platform/win/codepage.h"

namespace parlora {

namespace {

std::string Describe(char32_t codePoint) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(codePoint));
  return hex;
}

}  // namespace

std::optional<std::string> TerminalToCp1252(std::string_view utf8, std::string& refusal) {
  const std::u16string wide = win::Utf8ToUtf16(utf8);
  std::string out;
  out.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const char16_t unit = wide[i];
    // -1 means no byte was found; 0 is a valid result.
    int byte = -1;
    // U+FFFD stands for malformed UTF-8 as well; the code page has no form of it either way.
    if ((unit < 0xD800 || unit > 0xDFFF) && unit != 0xFFFD) byte = win::UnicodeToCp1252(unit);
    if (byte >= 0) {
      out += static_cast<char>(byte);
      continue;
    }
    std::u16string one(1, unit);
    char32_t codePoint = unit;
    // A surrogate pair is joined so that the refusal names the whole character: D83D DE00 gives
    // 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
        wide[i + 1] <= 0xDFFF) {
      one += wide[i + 1];
      codePoint = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                  (static_cast<char32_t>(wide[i + 1]) - 0xDC00);
    }
    refusal = unit == 0xFFFD ? std::string("the text is no valid UTF-8")
                             : "\"" + win::Utf16ToUtf8(one) + "\" (" + Describe(codePoint) +
                                   ") cannot be written in Windows-1252, the library's code page";
    return std::nullopt;
  }
  return out;
}

std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::string_view Unquote(std::string_view text) {
  text = TrimBlanks(text);
  // The size check keeps a lone quote from counting as both ends. Only one pair is removed.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    return text.substr(1, text.size() - 2);
  return text;
}

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    // Folded by hand, so the result does not depend on the locale; bytes outside ASCII must match
    // exactly.
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace parlora
