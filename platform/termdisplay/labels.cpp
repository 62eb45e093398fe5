/*
 * Turns Windows-1252 text into UTF-32 one byte at a time, so a character's index in the result
 * counts characters shown, and folds single bytes to lower case.
 */
#include "platform/termdisplay/labels.h"

#include "platform/win/charcase.h"
#include "platform/win/codepage.h"

namespace termdisplay {

std::u32string FromCp1252(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (const char c : text)
    out += static_cast<char32_t>(win::Cp1252ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

Label ParseLabel(std::string_view text, bool prefix) {
  Label out;
  out.text.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A '&' at the very end stays as text. The first marked key wins: "A&&B&C" gives the text
    // "A&BC" with mnemonic 3.
    if (prefix && text[i] == '&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != '&' && out.mnemonic < 0) out.mnemonic = static_cast<int>(out.text.size());
    }
    out.text += static_cast<char32_t>(win::Cp1252ToUnicode(static_cast<unsigned char>(text[i])));
  }
  return out;
}

unsigned char LowerKey(unsigned char c) { return static_cast<unsigned char>(win::ToLower1252(c)); }

}  // namespace termdisplay
