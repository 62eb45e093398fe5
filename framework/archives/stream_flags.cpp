/*
 * Names the set flags from the lowest bit up, so kNames must stay in the order of the bagflags
 * values.
 */
#include "framework/archives/stream_flags.h"

AnsiString StreamFlagsText(TBaggageStreamFlags Flags, const AnsiString& Format) {
  static const char* const kNames[8] = {"External",  "Baggage",  "ReadAhead", "CacheAfterRead",
                                        "ReadPaged", "Buffered", "Writeable", "NoBuffer"};
  AnsiString names;
  for (int bit = 0; bit < 8; ++bit) {
    if ((Flags & (1u << bit)) == 0) continue;
    if (!names.empty()) names += ", ";
    names += kNames[bit];
  }
  if (names.empty()) return AnsiString();
  // Only the first "%s" is replaced; a format without one comes back unchanged.
  const std::size_t at = Format.find("%s");
  if (at == AnsiString::npos) return Format;
  return Format.substr(0, at) + names + Format.substr(at + 2);
}
