#pragma once
// Wide-string searches and tests, the Unicode block of a character, the wide command-line
// parser, the installed-font check and the small modal text dialog.

#include <array>
#include <bitset>
#include <functional>
#include <string>
#include <string_view>

#include "platform/rtl/types.h"

// A set of 8-bit characters (Windows-1252 codes).
using TSysCharSet = std::bitset<256>;
TSysCharSet MakeCharSet(std::string_view chars);

// 1-based position of SubText in Text at or after Offset (below 1 counts as 1); 0 when
// there is none or either text is empty.
int WidePosEx(std::u16string_view SubText, std::u16string_view Text, int Offset = 1);
bool WideStartsText(std::u16string_view Prefix, std::u16string_view Text);     // ignoring case
bool WideContainsText(std::u16string_view Text, std::u16string_view SubText);  // ignoring case
// Membership of a wide character in a set of 8-bit characters. With ClassFlag, code 30 in
// the set stands for every letter or digit and code 31 for every lower-case letter.
// Characters up to U+00FF are looked up by their code; U+2020, U+2021, U+2026 and U+20AC
// by their Windows-1252 codes; all others are outside.
bool WideCharInSet(char16_t C, const TSysCharSet& Set, bool ClassFlag = false);

// Unicode 3.1 blocks, numbered from 0 ("Undefined") to 96.
constexpr int UnicodeBlockCount = 97;
extern const std::array<const char*, UnicodeBlockCount> UnicodeBlockNames;
enum TUnicodeBlock : int {
  ubUndefined = 0,
  ubBasicLatin = 1,
  ubHangulJamo = 30,
  ubCJKRadicalsSupplement = 58,
  ubCJKSymbolsAndPunctuation = 61,
  ubHiragana = 62,
  ubKatakana = 63,
  ubHangulCompatibilityJamo = 65,
  ubCJKCompatibility = 69,
  ubCJKUnifiedIdeographsExtensionA = 70,
  ubCJKUnifiedIdeographs = 71,
  ubHangulSyllables = 74,
  ubCJKCompatibilityIdeographs = 79,
  ubSpecials = 86,
  ubHalfwidthAndFullwidthForms = 87,
  ubCJKUnifiedIdeographsExtensionB = 94,
};
int GetUnicodeBlock(char16_t C);

// Parameters of a wide command line (the program's own when CommandLine is null).
int WideParamCount(const WideString* CommandLine = nullptr);
// Index 0 is the full path of the program's own module file.
WideString WideParamStr(int Index, const WideString* CommandLine = nullptr);

bool IsFontInstalled(const AnsiString& FaceName);

// The modal text dialog, described for whoever shows it: caption, a 520 x 80 client area,
// an edit box at (8, 8) 504 wide holding the text (at most 255 characters) all selected,
// and a default and cancel button "OK" of 60 x 26, centred, 15 below the edit box.
struct TTextDialogLayout {
  WideString Caption;
  int ClientWidth = 520;
  int ClientHeight = 80;
  int EditLeft = 8, EditTop = 8, EditWidth = 504, EditHeight = 21;
  WideString Text;
  int SelStart = 0, SelLength = 0;
  WideString ButtonCaption = u"OK";
  int ButtonLeft = 0, ButtonTop = 0, ButtonWidth = 60, ButtonHeight = 26;
};
TTextDialogLayout MakeTextDialogLayout(const WideString& Caption, const WideString& Text);
// Shows the dialog modally through the window layer (textdialog.h), so the person at the
// screen, or the script that stands in for them, reads and closes it.
void ShowTextDialog(const WideString& Caption, const WideString& Text);
