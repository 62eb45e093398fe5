/*
 * Searches, compares and classifies UTF-16 text, splits command lines into parameters and prepares
 * a small text dialog. WideCharInSet asks the character-class helpers before it tests the set, and
 * GetUnicodeBlock searches an ordered range table whose numbers index UnicodeBlockNames. Both
 * command-line functions walk the line by calling GetParamStr with a position that it advances. No
 * position is kept between calls, so a later query parses the line again from its start.
 */
#include "framework/base/unicodeutils.h"

#include <vector>

#include "framework/base/textdialog.h"
#include "platform/rtl/textcase.h"
#include "platform/win/gdi.h"
#include "platform/win/modules.h"

TSysCharSet MakeCharSet(std::string_view chars) {
  TSysCharSet set;
  // The cast keeps codes from 0x80 up in range: where char is signed, 0xE9 is -23 and would turn
  // into a huge index, for which bitset::set throws.
  for (char c : chars) set.set(static_cast<unsigned char>(c));
  return set;
}

int WidePosEx(std::u16string_view SubText, std::u16string_view Text, int Offset) {
  if (SubText.empty() || Text.empty()) return 0;
  if (Offset < 1) Offset = 1;
  if (static_cast<size_t>(Offset) > Text.size()) return 0;
  // Converts between the 1-based interface and the 0-based view: for "b" in "abcb" from Offset 3
  // the search starts at index 2, finds index 3 and returns 4.
  const size_t at = Text.find(SubText, static_cast<size_t>(Offset - 1));
  return at == std::u16string_view::npos ? 0 : static_cast<int>(at) + 1;
}

bool WideStartsText(std::u16string_view Prefix, std::u16string_view Text) {
  return Text.size() >= Prefix.size() && WideSameText(Text.substr(0, Prefix.size()), Prefix);
}

bool WideContainsText(std::u16string_view Text, std::u16string_view SubText) {
  // Both sides are folded to upper case in full before the search. An empty SubText is found at
  // index 0 and gives true, whereas WidePosEx answers 0 for it.
  return WideUpperCase(Text).find(WideUpperCase(SubText)) != WideString::npos;
}

namespace {

// The system's character classes (letters of the cased scripts, the East Asian scripts
// and digits).
bool IsCharLower(char16_t c) {
  if (c == 0xDF || c == 0xB5) return true;
  return WideUpperChar(c) != c;
}

bool IsCharAlpha(char16_t c) {
  // A character that either case mapping changes is a letter; the codes and ranges below add
  // letters without a case pair, such as Hebrew from U+05D0.
  if (WideUpperChar(c) != c || WideLowerChar(c) != c) return true;
  if (c == 0xAA || c == 0xBA || c == 0xDF || c == 0xB5) return true;
  return (c >= 0x5D0 && c <= 0x5EA) || (c >= 0x620 && c <= 0x64A) || (c >= 0x3041 && c <= 0x30FF) ||
         (c >= 0x3131 && c <= 0x318E) || (c >= 0x3400 && c <= 0x4DB5) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF21 && c <= 0xFF3A) ||
         (c >= 0xFF41 && c <= 0xFF5A) || (c >= 0xFF66 && c <= 0xFF9F);
}

bool IsCharAlphaNumeric(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= 0xFF10 && c <= 0xFF19) || IsCharAlpha(c);
}

}  // namespace

bool WideCharInSet(char16_t C, const TSysCharSet& Set, bool ClassFlag) {
  if (ClassFlag) {
    // Code 30 takes precedence over 31; nothing is lost when both are set, because IsCharAlpha
    // accepts whatever IsCharLower accepts. A character that fails the class test goes on to the
    // plain lookup, so the set's other members still count.
    if (Set.test(30)) {
      if (IsCharAlphaNumeric(C)) return true;
    } else if (Set.test(31)) {
      if (IsCharLower(C)) return true;
    }
  }
  // A larger index would make test throw, so wider characters go through the switch. U+0080 and
  // U+20AC therefore share bit 0x80.
  if (C <= 0xFF) return Set.test(C);
  switch (C) {
    case 0x2020:
      return Set.test(0x86);
    case 0x2021:
      return Set.test(0x87);
    case 0x2026:
      return Set.test(0x85);
    case 0x20AC:
      return Set.test(0x80);
    default:
      return false;
  }
}

// The position of a name is its block number, as used in kBlocks and TUnicodeBlock, so entries
// must not be inserted or reordered on their own. GetUnicodeBlock takes one 16-bit unit and yields
// at most 87; the names from 88 on belong to blocks beyond U+FFFF.
const std::array<const char*, UnicodeBlockCount> UnicodeBlockNames = {
    "Undefined",
    "BasicLatin",
    "Latin1Supplement",
    "LatinExtendedA",
    "LatinExtendedB",
    "IPAExtensions",
    "SpacingModifierLetters",
    "CombiningDiacriticalMarks",
    "Greek",
    "Cyrillic",
    "Armenian",
    "Hebrew",
    "Arabic",
    "Syriac",
    "Thaana",
    "Devanagari",
    "Bengali",
    "Gurmukhi",
    "Gujarati",
    "Oriya",
    "Tamil",
    "Telugu",
    "Kannada",
    "Malayalam",
    "Sinhala",
    "Thai",
    "Lao",
    "Tibetan",
    "Myanmar",
    "Georgian",
    "HangulJamo",
    "Ethiopic",
    "Cherokee",
    "UnifiedCanadianAboriginalSyllabics",
    "Ogham",
    "Runic",
    "Khmer",
    "Mongolian",
    "LatinExtendedAdditional",
    "GreekExtended",
    "GeneralPunctuation",
    "SuperscriptsAndSubscripts",
    "CurrencySymbols",
    "CombiningMarksForSymbols",
    "LetterlikeSymbols",
    "NumberForms",
    "Arrows",
    "MathematicalOperators",
    "MiscellaneousTechnical",
    "ControlPictures",
    "OpticalCharacterRecognition",
    "EnclosedAlphanumerics",
    "BoxDrawing",
    "BlockElements",
    "GeometricShapes",
    "MiscellaneousSymbols",
    "Dingbats",
    "BraillePatterns",
    "CJKRadicalsSupplement",
    "KangxiRadicals",
    "IdeographicDescriptionCharacters",
    "CJKSymbolsAndPunctuation",
    "Hiragana",
    "Katakana",
    "Bopomofo",
    "HangulCompatibilityJamo",
    "Kanbun",
    "BopomofoExtended",
    "EnclosedCJKLettersAndMonths",
    "CJKCompatibility",
    "CJKUnifiedIdeographsExtensionA",
    "CJKUnifiedIdeographs",
    "YiSyllables",
    "YiRadicals",
    "HangulSyllables",
    "HighSurrogates",
    "HighPrivateUseSurrogates",
    "LowSurrogates",
    "PrivateUse",
    "CJKCompatibilityIdeographs",
    "AlphabeticPresentationForms",
    "ArabicPresentationFormsA",
    "CombiningHalfMarks",
    "CJKCompatibilityForms",
    "SmallFormVariants",
    "ArabicPresentationFormsB",
    "Specials",
    "HalfwidthAndFullwidthForms",
    "OldItalic",
    "Gothic",
    "Deseret",
    "ByzantineMusicalSymbols",
    "MusicalSymbols",
    "MathematicalAlphanumericSymbols",
    "CJKUnifiedIdeographsExtensionB",
    "CJKCompatibilityIdeographsSupplement",
    "Tags"};

namespace {

struct BlockRange {
  char16_t first;
  char16_t last;
  int block;
};

// The blocks of the Basic Multilingual Plane in Unicode 3.1 (Blocks.txt), in order.
// Specials has two ranges: U+FEFF alone and U+FFF0..U+FFFD.
constexpr BlockRange kBlocks[] = {
    {0x0000, 0x007F, 1},  {0x0080, 0x00FF, 2},  {0x0100, 0x017F, 3},  {0x0180, 0x024F, 4},
    {0x0250, 0x02AF, 5},  {0x02B0, 0x02FF, 6},  {0x0300, 0x036F, 7},  {0x0370, 0x03FF, 8},
    {0x0400, 0x04FF, 9},  {0x0530, 0x058F, 10}, {0x0590, 0x05FF, 11}, {0x0600, 0x06FF, 12},
    {0x0700, 0x074F, 13}, {0x0780, 0x07BF, 14}, {0x0900, 0x097F, 15}, {0x0980, 0x09FF, 16},
    {0x0A00, 0x0A7F, 17}, {0x0A80, 0x0AFF, 18}, {0x0B00, 0x0B7F, 19}, {0x0B80, 0x0BFF, 20},
    {0x0C00, 0x0C7F, 21}, {0x0C80, 0x0CFF, 22}, {0x0D00, 0x0D7F, 23}, {0x0D80, 0x0DFF, 24},
    {0x0E00, 0x0E7F, 25}, {0x0E80, 0x0EFF, 26}, {0x0F00, 0x0FFF, 27}, {0x1000, 0x109F, 28},
    {0x10A0, 0x10FF, 29}, {0x1100, 0x11FF, 30}, {0x1200, 0x137F, 31}, {0x13A0, 0x13FF, 32},
    {0x1400, 0x167F, 33}, {0x1680, 0x169F, 34}, {0x16A0, 0x16FF, 35}, {0x1780, 0x17FF, 36},
    {0x1800, 0x18AF, 37}, {0x1E00, 0x1EFF, 38}, {0x1F00, 0x1FFF, 39}, {0x2000, 0x206F, 40},
    {0x2070, 0x209F, 41}, {0x20A0, 0x20CF, 42}, {0x20D0, 0x20FF, 43}, {0x2100, 0x214F, 44},
    {0x2150, 0x218F, 45}, {0x2190, 0x21FF, 46}, {0x2200, 0x22FF, 47}, {0x2300, 0x23FF, 48},
    {0x2400, 0x243F, 49}, {0x2440, 0x245F, 50}, {0x2460, 0x24FF, 51}, {0x2500, 0x257F, 52},
    {0x2580, 0x259F, 53}, {0x25A0, 0x25FF, 54}, {0x2600, 0x26FF, 55}, {0x2700, 0x27BF, 56},
    {0x2800, 0x28FF, 57}, {0x2E80, 0x2EFF, 58}, {0x2F00, 0x2FDF, 59}, {0x2FF0, 0x2FFF, 60},
    {0x3000, 0x303F, 61}, {0x3040, 0x309F, 62}, {0x30A0, 0x30FF, 63}, {0x3100, 0x312F, 64},
    {0x3130, 0x318F, 65}, {0x3190, 0x319F, 66}, {0x31A0, 0x31BF, 67}, {0x3200, 0x32FF, 68},
    {0x3300, 0x33FF, 69}, {0x3400, 0x4DB5, 70}, {0x4E00, 0x9FFF, 71}, {0xA000, 0xA48F, 72},
    {0xA490, 0xA4CF, 73}, {0xAC00, 0xD7A3, 74}, {0xD800, 0xDB7F, 75}, {0xDB80, 0xDBFF, 76},
    {0xDC00, 0xDFFF, 77}, {0xE000, 0xF8FF, 78}, {0xF900, 0xFAFF, 79}, {0xFB00, 0xFB4F, 80},
    {0xFB50, 0xFDFF, 81}, {0xFE20, 0xFE2F, 82}, {0xFE30, 0xFE4F, 83}, {0xFE50, 0xFE6F, 84},
    {0xFE70, 0xFEFE, 85}, {0xFEFF, 0xFEFF, 86}, {0xFF00, 0xFFEF, 87}, {0xFFF0, 0xFFFD, 86},
};

}  // namespace

int GetUnicodeBlock(char16_t C) {
  // Binary search over the ordered, disjoint ranges.
  size_t lo = 0, hi = std::size(kBlocks);
  // The candidates are the half-open range from lo to hi. U+0500 lies in the gap between 0x04FF
  // and 0x0530: the search ends with lo and hi both at 9 and the result is ubUndefined.
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (C < kBlocks[mid].first) {
      hi = mid;
    } else if (C > kBlocks[mid].last) {
      lo = mid + 1;
    } else {
      return kBlocks[mid].block;
    }
  }
  return ubUndefined;
}

namespace {

// Reads one parameter from position p (see the command-line rules); moves p past it.
WideString GetParamStr(std::u16string_view line, size_t& p) {
  // Reading at or past the end yields a null character, so the look-ahead at p + 1 needs no bounds
  // check and the loops below stop at the end of the line.
  auto at = [&](size_t i) -> char16_t { return i < line.size() ? line[i] : u'\0'; };
  for (;;) {
    while (at(p) >= 1 && at(p) <= u' ') ++p;
    // An empty pair of quotes before a parameter is skipped like blanks, so an empty result can
    // only mean that the line is used up. Both callers rely on this to stop.
    if (at(p) == u'"' && at(p + 1) == u'"') {
      p += 2;
    } else {
      break;
    }
  }
  WideString result;
  // Quotes are dropped, and blanks between them belong to the parameter: the text "a b"c d gives a
  // bc first and d next.
  while (at(p) > u' ') {
    if (at(p) == u'"') {
      ++p;
      while (at(p) != u'\0' && at(p) != u'"') result.push_back(line[p++]);
      // An unclosed quote runs to the end of the line; p then stays at the end instead of stepping
      // past it.
      if (at(p) != u'\0') ++p;
    } else {
      result.push_back(line[p++]);
    }
  }
  return result;
}

WideString OwnModuleFileName() {
  std::vector<char16_t> buffer(32768);  // long paths are not cut
  const uint32_t n =
      win::GetModuleFileNameW(nullptr, buffer.data(), static_cast<uint32_t>(buffer.size()));
  // When the path does not fit, the call returns the buffer size; the result is then empty rather
  // than a cut path, as it is on failure, when n is 0.
  return WideString(buffer.data(), n < buffer.size() ? n : 0);
}

}  // namespace

int WideParamCount(const WideString* CommandLine) {
  const WideString line = CommandLine ? *CommandLine : win::GetCommandLineW();
  size_t p = 0;
  GetParamStr(line, p);  // the program name
  // For the line app.exe "" b the count is 1, because GetParamStr passes over the empty quotes.
  int count = 0;
  while (!GetParamStr(line, p).empty()) ++count;
  return count;
}

WideString WideParamStr(int Index, const WideString* CommandLine) {
  if (Index == 0) return OwnModuleFileName();
  if (Index < 0) return WideString();
  const WideString line = CommandLine ? *CommandLine : win::GetCommandLineW();
  size_t p = 0;
  GetParamStr(line, p);
  WideString param;
  for (int i = 1; i <= Index; ++i) {
    param = GetParamStr(line, p);
    // An empty parameter means the end of the line, so an Index beyond the last parameter returns
    // an empty string without further rounds.
    if (param.empty()) break;
  }
  return param;
}

bool IsFontInstalled(const AnsiString& FaceName) {
  return win::IsFontFamilyInstalled(AnsiToWide(FaceName));
}

TTextDialogLayout MakeTextDialogLayout(const WideString& Caption, const WideString& Text) {
  TTextDialogLayout layout;
  layout.Caption = Caption;
  layout.Text = Text.substr(0, 255);
  layout.SelStart = 0;
  layout.SelLength = static_cast<int>(layout.Text.size());
  // With the default sizes the button lands at (520 - 60) / 2 = 230 across and 8 + 21 + 15 = 44
  // down.
  layout.ButtonLeft = (layout.ClientWidth - layout.ButtonWidth) / 2;
  layout.ButtonTop = layout.EditTop + layout.EditHeight + 15;
  return layout;
}

void ShowTextDialog(const WideString& Caption, const WideString& Text) {
  TTextDialog dialog(MakeTextDialogLayout(Caption, Text));
  dialog.DoModal();
}
