/*
 * Picks the stored form by converting to single bytes and back; when decoding, the leading mark
 * alone tells the two forms apart.
 */
#include "framework/tables/smartutf8.h"

namespace {
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
}

AnsiString SmartUTF8Encode(std::u16string_view text) {
  AnsiString single = WideToAnsi(text);
  if (AnsiToWide(single) == text) return single;
  return AnsiString(kUtf8Mark) + WideToUtf8(text);
}

WideString SmartUTF8Decode(std::string_view text) {
  if (text.size() >= kUtf8Mark.size() && text.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
    return Utf8ToWide(text.substr(kUtf8Mark.size()));
  }
  return AnsiToWide(text);
}
