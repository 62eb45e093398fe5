#pragma once
// Texts of the window layer (Windows-1252 bytes) as the display shows them: characters,
// and the access key a '&' marks in a control's caption.

#include <string>
#include <string_view>

namespace termdisplay {

std::u32string FromCp1252(std::string_view text);

// A caption with "&x" marking its access key: the text without the marks ("&&" shows one
// '&') and where the key stands (-1: none).
struct Label {
  std::u32string text;
  int mnemonic = -1;
};
Label ParseLabel(std::string_view cp1252, bool prefix = true);

// A Windows-1252 character in lower case, for matching access keys.
unsigned char LowerKey(unsigned char c);

}  // namespace termdisplay
