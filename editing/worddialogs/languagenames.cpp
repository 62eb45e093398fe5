#include "editing/worddialogs/languagenames.h"

namespace {

constexpr int kLanguageNames = 466;
constexpr int kComplementHeadings = 472;
constexpr int kLastLanguage = 5;

CString LoadLanguageString(int base, int language, int uiOffset) {
  CString text;
  if (language >= 0 && language <= kLastLanguage)
    text.LoadString(static_cast<UINT>(base + language + uiOffset));
  return text;
}

}  // namespace

CString SourceLanguageName(int language, int uiOffset) {
  return LoadLanguageString(kLanguageNames, language, uiOffset);
}

CString SourceComplementHeading(int language, int uiOffset) {
  return LoadLanguageString(kComplementHeadings, language, uiOffset);
}
