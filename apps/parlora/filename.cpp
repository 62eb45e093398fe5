/*
 * Tests whether a name is well-formed UTF-8 and builds the error for one that is not. The search
 * for the first bad byte and the printable form both step through the name by the length one
 * shared decoder returns, so they agree on which bytes are bad. An empty cause means the name
 * passes, as an empty name does.
 */
#include "apps/parlora/filename.h"

#include <cstdio>

#include "apps/parlora/usageerror.h"

namespace parlora {
namespace {

// The length of the UTF-8 character at name[at], 0 when none starts there: no overlong
// form, no surrogate, nothing above U+10FFFF.
std::size_t CharacterLength(std::string_view name, std::size_t at) {
  // Past the end this gives 0, which no continuation range admits, so a character cut short by the
  // end of the name is refused.
  const auto byte = [&](std::size_t i) {
    return at + i < name.size() ? static_cast<unsigned char>(name[at + i]) : 0u;
  };
  const unsigned lead = byte(0);
  const auto follows = [&](std::size_t i, unsigned low = 0x80, unsigned high = 0xBF) {
    return byte(i) >= low && byte(i) <= high;
  };
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return follows(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    // After E0 the second byte starts at A0, as E0 80 80 would be overlong; after ED it ends at
    // 9F, as ED A0 80 would be the surrogate U+D800.
    const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned high = lead == 0xED ? 0x9F : 0xBF;
    return follows(1, low, high) && follows(2) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
    return follows(1, low, high) && follows(2) && follows(3) ? 4 : 0;
  }
  return 0;
}

std::string Hex(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

}  // namespace

std::string NotUtf8Cause(std::string_view name) {
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t length = CharacterLength(name, at);
    if (length == 0)
      return "the byte " + Hex(static_cast<unsigned char>(name[at])) + " at " +
             std::to_string(at + 1) + " begins no UTF-8 character";
    at += length;
  }
  return {};
}

std::string ShownName(std::string_view name) {
  std::string shown;
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t length = CharacterLength(name, at);
    if (length == 0) {
      shown += "\\x" + Hex(static_cast<unsigned char>(name[at])).substr(2);
      // Only the bad byte is passed over, so the bytes FF 41 are shown as \xFF and then A.
      ++at;
    } else {
      shown.append(name.substr(at, length));
      at += length;
    }
  }
  return shown;
}

void CheckFileName(std::string_view what, std::string_view name) {
  const std::string cause = NotUtf8Cause(name);
  if (cause.empty()) return;
  throw UsageError(std::string(what) + ": the file name \"" + ShownName(name) +
                   "\" is not UTF-8 (" + cause +
                   "); parlora takes file names as UTF-8 and would reach another file by "
                   "reading it otherwise, so nothing was opened; give the file a UTF-8 name");
}

}  // namespace parlora
