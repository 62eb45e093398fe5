/*
 * Folds case and compares strings one code unit at a time, using fixed ranges instead of a locale.
 * The wide forms rest on two single-character maps, and the Ansi forms convert Windows-1252 to
 * UTF-16 to share them. UpperCase, LowerCase, CompareText and SameText work on the bytes directly
 * and fold ASCII letters only.
 */
#include "platform/rtl/textcase.h"

#include "platform/win/codepage.h"

char16_t WideUpperChar(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<char16_t>(c - 0x20);
  if (c == 0xFF) return 0x178;
  // Capitals are even here and their small letters follow them, so clearing the low bit folds
  // 0x101 to 0x100. The ranges tested next have odd capitals instead, so 0x13A goes down to 0x139.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
    return static_cast<char16_t>(c & ~1u);
  }
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
    return (c % 2 == 0) ? static_cast<char16_t>(c - 1) : c;
  }
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return static_cast<char16_t>(c - 0x20);
  // Final sigma has no capital of its own, as 0x3A2 is unassigned; it shares 0x3A3 with 0x3C3, so
  // the two compare equal when case is ignored.
  if (c == 0x3C2) return 0x3A3;
  if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 0x20);
  if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 0x50);
  return c;
}

char16_t WideLowerChar(char16_t c) {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char16_t>(c + 0x20);
  if (c == 0x178) return 0xFF;
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
    return static_cast<char16_t>(c | 1u);
  }
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
    return (c % 2 == 1) ? static_cast<char16_t>(c + 1) : c;
  }
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return static_cast<char16_t>(c + 0x20);
  if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 0x20);
  if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 0x50);
  return c;
}

WideString WideUpperCase(std::u16string_view text) {
  WideString out(text);
  for (char16_t& c : out) c = WideUpperChar(c);
  return out;
}

WideString WideLowerCase(std::u16string_view text) {
  WideString out(text);
  for (char16_t& c : out) c = WideLowerChar(c);
  return out;
}

namespace {

// The first differing unit decides; if none differs, the shorter text comes first, so "ab" against
// "ABC" gives -1 under the upper-case fold.
template <class Fold>
int CompareFolded(std::u16string_view a, std::u16string_view b, Fold fold) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int ca = fold(a[i]);
    const int cb = fold(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace

int WideCompareText(std::u16string_view a, std::u16string_view b) {
  return CompareFolded(a, b, WideUpperChar);
}

int WideCompareStr(std::u16string_view a, std::u16string_view b) {
  return CompareFolded(a, b, [](char16_t c) { return c; });
}

bool WideSameText(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && WideCompareText(a, b) == 0;
}

// The detour through UTF-16 is needed because Windows-1252 capitals are not at one fixed distance:
// 0xFF becomes U+0178 and returns as 0x9F.
AnsiString AnsiUpperCase(std::string_view text) {
  return win::Utf16ToCp1252(WideUpperCase(win::Cp1252ToUtf16(text)));
}

AnsiString AnsiLowerCase(std::string_view text) {
  return win::Utf16ToCp1252(WideLowerCase(win::Cp1252ToUtf16(text)));
}

int AnsiCompareText(std::string_view a, std::string_view b) {
  return WideCompareText(win::Cp1252ToUtf16(a), win::Cp1252ToUtf16(b));
}

// Orders by Unicode value, not by byte: the euro sign, byte 0x80, is U+20AC and so sorts after
// 0xFF.
int AnsiCompareStr(std::string_view a, std::string_view b) {
  return WideCompareStr(win::Cp1252ToUtf16(a), win::Cp1252ToUtf16(b));
}

bool AnsiSameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && AnsiCompareText(a, b) == 0;
}

AnsiString UpperCase(std::string_view text) {
  AnsiString out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
  }
  return out;
}

AnsiString LowerCase(std::string_view text) {
  AnsiString out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
  }
  return out;
}

int CompareText(std::string_view a, std::string_view b) {
  const AnsiString ua = UpperCase(a);
  const AnsiString ub = UpperCase(b);
  const int c = ua.compare(ub);
  // Only the sign of compare's result is fixed, so it is brought to -1, 0 or 1.
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool SameText(std::string_view a, std::string_view b) { return CompareText(a, b) == 0; }
