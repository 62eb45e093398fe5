/*
 * Copies UTF-8 text byte by byte, putting '?' in place of control characters that a terminal could
 * obey.
 */
#include "apps/lodestar/terminal_text.h"

#include "platform/win/controlbytes.h"

std::string TerminalSafe(std::string_view Utf8) {
  std::string out;
  out.reserve(Utf8.size());
  for (std::size_t i = 0; i < Utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(Utf8[i]);
    const bool lineEnd = c == '\r' && i + 1 < Utf8.size() && Utf8[i + 1] == '\n';
    if (win::IsControlByte(c) && c != '\t' && c != '\n' && !lineEnd) {
      out.push_back('?');
    } else if (c == 0xC2 && i + 1 < Utf8.size() &&
               static_cast<unsigned char>(Utf8[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(Utf8[i + 1]) <= 0x9F) {
      out.push_back('?');  // a C1 control in UTF-8
      // Steps over the second byte too, so C2 9B gives a single '?', while C2 A9 passes through
      // unchanged.
      ++i;
    } else {
      out.push_back(Utf8[i]);
    }
  }
  return out;
}
