/*
 * Maps single Windows-1252 bytes between cases and compares texts with that mapping. UpperOf and
 * LowerOf hold the letter pairs as mirror images, so a change to one needs the same change in the
 * other; the public case functions derive their answers from them. The C run-time comparisons
 * share CompareFolded and differ in the fold and the count they pass, while CompareNoCase1252 goes
 * by length instead of a closing NUL.
 */
#include "platform/win/charcase.h"

#include <algorithm>

namespace win {

namespace {

// The upper-case partner of a lower-case byte, 0 when the byte is not lower case.
unsigned char UpperOf(unsigned char ch) {
  if (ch >= 'a' && ch <= 'z') return static_cast<unsigned char>(ch - 0x20);
  // 0xE4 becomes 0xC4. 0xFF must stay out of this range: less 0x20 it would give 0xDF, sharp s,
  // instead of 0x9F.
  if (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7) return static_cast<unsigned char>(ch - 0x20);
  switch (ch) {
    case 0x9A:
      return 0x8A;
    case 0x9C:
      return 0x8C;
    case 0x9E:
      return 0x8E;
    case 0xFF:
      return 0x9F;
    default:
      return 0;
  }
}

// The lower-case partner of an upper-case byte, 0 when the byte is not upper case.
unsigned char LowerOf(unsigned char ch) {
  if (ch >= 'A' && ch <= 'Z') return static_cast<unsigned char>(ch + 0x20);
  if (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7) return static_cast<unsigned char>(ch + 0x20);
  switch (ch) {
    case 0x8A:
      return 0x9A;
    case 0x8C:
      return 0x9C;
    case 0x8E:
      return 0x9E;
    case 0x9F:
      return 0xFF;
    default:
      return 0;
  }
}

// Bytes from 0x80 up stay as they are, so _stricmp tells 0xC4 from 0xE4 where _mbsicmp finds them
// equal.
unsigned char AsciiLower(unsigned char ch) {
  return ch >= 'A' && ch <= 'Z' ? static_cast<unsigned char>(ch + 0x20) : ch;
}

template <class Fold>
int CompareFolded(const unsigned char* a, const unsigned char* b, std::size_t count, Fold fold) {
  // Two null texts are equal; a null one sorts even before an empty one, and this holds for a
  // count of 0 as well.
  if (a == nullptr || b == nullptr) return a == b ? 0 : (a == nullptr ? -1 : 1);
  for (std::size_t i = 0; i < count; ++i) {
    const int ca = fold(a[i]);
    const int cb = fold(b[i]);
    // Bytes widened to int cannot overflow here. With a lower-casing fold '_' against 'A' gives 95
    // - 97 = -2, so '_' sorts first; upper-casing would give 95 - 65 = 30.
    if (ca != cb) return ca - cb;
    // Both bytes are equal here, so a zero means both texts end. If only one ends, the line above
    // has already answered. This relies on a fold that maps nothing but NUL to 0.
    if (ca == 0) return 0;
  }
  return 0;
}

// Keeps bytes from 0x80 up positive where char is signed; a null pointer stays null for
// CompareFolded to handle.
const unsigned char* U(const char* text) { return reinterpret_cast<const unsigned char*>(text); }
unsigned char Same(unsigned char ch) { return ch; }
// The largest count, so that the closing NUL ends the comparison and not the count.
constexpr std::size_t kAll = static_cast<std::size_t>(-1);

}  // namespace

unsigned char ToUpper1252(unsigned char ch) {
  // 0 can stand for "no partner" because NUL is in no pair; NUL itself comes back unchanged.
  const unsigned char upper = UpperOf(ch);
  return upper != 0 ? upper : ch;
}

unsigned char ToLower1252(unsigned char ch) {
  const unsigned char lower = LowerOf(ch);
  return lower != 0 ? lower : ch;
}

bool IsUpper1252(unsigned char ch) { return LowerOf(ch) != 0; }
// Sharp s needs its own test, as UpperOf answers 0 for it.
bool IsLower1252(unsigned char ch) { return UpperOf(ch) != 0 || ch == 0xDF; }
bool IsAlpha1252(unsigned char ch) { return IsUpper1252(ch) || IsLower1252(ch); }

int CompareNoCase1252(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int ca = ToLower1252(static_cast<unsigned char>(a[i]));
    const int cb = ToLower1252(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca - cb;
  }
  // With an equal common part the shorter text sorts first: "ab" against "ABC" gives -1.
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace win

// A null text sorts before every other text; the run time would crash on it.
int _mbscmp(const unsigned char* a, const unsigned char* b) {
  return win::CompareFolded(a, b, win::kAll, win::Same);
}
// U's result type selects the unsigned overload above, so this does not call itself.
int _mbscmp(const char* a, const char* b) { return _mbscmp(win::U(a), win::U(b)); }
int _mbsicmp(const unsigned char* a, const unsigned char* b) {
  return win::CompareFolded(a, b, win::kAll, win::ToLower1252);
}
int _mbsicmp(const char* a, const char* b) { return _mbsicmp(win::U(a), win::U(b)); }
int _mbsncmp(const unsigned char* a, const unsigned char* b, std::size_t count) {
  return win::CompareFolded(a, b, count, win::Same);
}
int _mbsncmp(const char* a, const char* b, std::size_t count) {
  return _mbsncmp(win::U(a), win::U(b), count);
}
int _mbsnicmp(const unsigned char* a, const unsigned char* b, std::size_t count) {
  return win::CompareFolded(a, b, count, win::ToLower1252);
}
int _mbsnicmp(const char* a, const char* b, std::size_t count) {
  return _mbsnicmp(win::U(a), win::U(b), count);
}
int _stricmp(const char* a, const char* b) {
  return win::CompareFolded(win::U(a), win::U(b), win::kAll, win::AsciiLower);
}
int _strnicmp(const char* a, const char* b, std::size_t count) {
  return win::CompareFolded(win::U(a), win::U(b), count, win::AsciiLower);
}
