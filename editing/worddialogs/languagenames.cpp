/*
 * Builds string numbers from a language code and writes the loaded texts into a transfer dialog's
 * caption and controls. Both name functions go through one range-checked loader, and a missing
 * source word travels as code -1, which that loader answers with an empty text. Nothing is
 * remembered between calls, so appending to the same caption twice lengthens it twice.
 */
#include "editing/worddialogs/languagenames.h"

#include "editing/editword.h"
#include "platform/classlib/cwnd.h"

namespace {

constexpr int kLanguageNames = 466;
constexpr int kComplementHeadings = 472;
constexpr int kLastLanguage = 5;
constexpr int kHeadingText = 1004;
constexpr int kLanguageGroup = 1000;
constexpr int kSourceUsageText = 1002;
constexpr int kOwnUsageText = 1003;

CString LoadLanguageString(int base, int language, int uiOffset) {
  CString text;
  // The two string blocks adjoin: name code 6 would load 466 + 6 = 472, the first heading, so
  // codes outside 0 to 5 must not get through. Code 5 with offset 10000 gives 10471 as name and
  // 10477 as heading.
  if (language >= 0 && language <= kLastLanguage)
    text.LoadString(static_cast<UINT>(base + language + uiOffset));
  return text;
}

int LanguageOf(CEditWord* source) { return source != nullptr ? source->GetLanguage() : -1; }

}  // namespace

CString SourceLanguageName(int language, int uiOffset) {
  return LoadLanguageString(kLanguageNames, language, uiOffset);
}

CString SourceComplementHeading(int language, int uiOffset) {
  return LoadLanguageString(kComplementHeadings, language, uiOffset);
}

void AppendSourceLanguage(CWnd& dialog, CEditWord* source, int uiOffset) {
  CString caption;
  dialog.GetWindowText(caption);
  // Without a source word the name is empty and just the blank is added.
  dialog.SetWindowText(caption + " " + SourceLanguageName(LanguageOf(source), uiOffset));
}

void ShowSourceLanguage(CWnd& dialog, CEditWord* source, int uiOffset) {
  AppendSourceLanguage(dialog, source, uiOffset);
  const int language = LanguageOf(source);
  dialog.SetDlgItemText(kHeadingText, SourceComplementHeading(language, uiOffset));
  dialog.SetDlgItemText(kLanguageGroup, SourceLanguageName(language, uiOffset));
}

void ShowTransferUsages(CWnd& dialog, CEditWord* source, CEditWord& word) {
  CString text;
  if (source != nullptr) dialog.SetDlgItemText(kSourceUsageText, source->GetSyntaxText(text));
  dialog.SetDlgItemText(kOwnUsageText, word.GetSyntaxText(text));
}
