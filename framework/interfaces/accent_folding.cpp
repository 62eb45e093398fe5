/*
 * Keeps one 256-entry byte table behind Table() and rewrites text through it one byte at a time,
 * so folding keeps the length. Startup writes the replacements over the identity and shutdown
 * restores the identity, so outside that span FoldAccents returns its text unchanged.
 */
#include "framework/interfaces/accent_folding.h"

#include <string_view>

namespace {

TAccentFolding& Table() {
  static TAccentFolding table = [] {
    TAccentFolding identity{};
    for (int i = 0; i < 256; ++i) identity[i] = static_cast<uint8_t>(i);
    return identity;
  }();
  return table;
}

struct Replacement {
  std::string_view From;  // Windows-1252 bytes
  char To;
};
// 33 replacements.
constexpr Replacement kReplacements[] = {
    {"\xC0\xC1\xC2\xC3\xC4\xC5", 'A'},
    {"\xC7", 'C'},
    {"\xC8\xC9\xCA\xCB", 'E'},
    {"\xCC\xCD\xCE\xCF", 'I'},
    {"\xD1", 'N'},
    {"\xD2\xD3\xD4\xD5\xD6", 'O'},
    {"\xD9\xDA\xDB\xDC", 'U'},
    {"\xDD", 'Y'},
    {"\xDF", 'S'},
    {"\xBF", '?'},
    {"\xA1", '!'},
    {"\xB4\x60\x91\x92", '\''},
};

}  // namespace

const TAccentFolding& AccentFolding() { return Table(); }

void AccentFoldingStartup() {
  AccentFoldingShutdown();
  for (const Replacement& r : kReplacements) {
    // The cast to uint8_t is needed where char is signed: there 0xC0 is -64, and only the cast
    // makes it index 192.
    for (const char c : r.From) Table()[static_cast<uint8_t>(c)] = static_cast<uint8_t>(r.To);
  }
}

void AccentFoldingShutdown() {
  for (int i = 0; i < 256; ++i) Table()[i] = static_cast<uint8_t>(i);
}

AnsiString FoldAccents(const AnsiString& Text) {
  AnsiString result = Text;
  for (char& c : result) c = static_cast<char>(Table()[static_cast<uint8_t>(c)]);
  return result;
}
