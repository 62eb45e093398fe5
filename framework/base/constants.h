#pragma once
// The framework's fixed tables: languages, course-node property names and help tips.

#include <array>
#include <cstdint>
#include <string>

#include "platform/rtl/types.h"

using TLanguage = uint8_t;

// Language codes 0 to 22; NoLanguage means none chosen and indexes no table.
enum : TLanguage {
  LANG_NONE = 0,
  LANG_GERMAN,
  LANG_ENGLISH,
  LANG_ENGLISH_BRITISH,
  LANG_DUTCH,
  LANG_FRENCH,
  LANG_GREEK,
  LANG_ITALIAN,
  LANG_JAPANESE,
  LANG_POLISH,
  LANG_PORTUGUESE,
  LANG_RUSSIAN,
  LANG_SPANISH,
  LANG_SWEDISH,
  LANG_TURKISH,
  LANG_SPANISH_POLITE,
  LANG_ITALIAN_POLITE,
  LANG_GERMAN_POLITE,
  LANG_FRENCH_POLITE,
  LANG_DUTCH_POLITE,
  LANG_KOREAN,
  LANG_CHINESE_TRADITIONAL,
  LANG_CHINESE_SIMPLIFIED,
};
constexpr TLanguage LanguageCount = 23;
constexpr TLanguage NoLanguage = 127;

// Indexed by language code 0 .. 22; 8-bit texts are Windows-1252.
extern const std::array<const char*, LanguageCount> LanguageEnumNames;
extern const std::array<const char*, LanguageCount> LanguageNames;  // English
extern const std::array<const char*, LanguageCount> LanguageShortCodes;
extern const std::array<const char*, LanguageCount> LanguageNativeNames;  // in the language

constexpr int NodePropertyCount = 14;
extern const std::array<const char*, NodePropertyCount> NodePropertyNames;

struct THelpTipData {
  AnsiString ClassName;  // the key of the help-tip list
  WideString MediaFile;  // film or program shown with the tip; mostly empty
  int32_t TextID;        // the tip's text in the text pool
};

constexpr int HelpTipCount = 63;
// The table in its fixed order; the media files are filled in when the program starts.
const std::array<THelpTipData, HelpTipCount>& HelpTips();
