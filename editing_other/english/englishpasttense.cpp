/*
 * Offers two ways to form the past of a prefixed English verb and turns the choice into the parts
 * to store. The fill function must run before the read function, which takes the enabled state of
 * the radio as the sign that there was a choice.
 */
#include "editing_other/english/englishpasttense.h"

#include "editing_other/english/editenglishverb.h"
#include "platform/classlib/cdialog.h"

namespace {

constexpr int kPastGroup = 1365;
constexpr int kPrefixedPastRadio = 1306;
constexpr int kWholePastRadio = 1364;
constexpr int kMessageChoosePast = 406;

}  // namespace

void FillPastTenseRadios(CDialog& dialog, CEditEnglishVerb& verb) {
  VerbParts parts;
  verb.SplitPrefixes(parts.prefix1, parts.prefix2, parts.base);
  CString past;
  verb.GetPastForm(parts.base, past);
  const CString prefixed = parts.prefix1 + parts.prefix2 + past;
  CString whole = prefixed;
  // Without a first prefix both texts stay equal, so no choice is offered.
  if (!parts.prefix1.IsEmpty()) verb.GetPastForm(parts.prefix1 + parts.prefix2 + parts.base, whole);
  dialog.SetDlgItemText(kPrefixedPastRadio, prefixed);
  dialog.SetDlgItemText(kWholePastRadio, whole);
  const BOOL offered = prefixed != whole ? TRUE : FALSE;
  for (const int id : {kPastGroup, kPrefixedPastRadio, kWholePastRadio})
    if (CWnd* control = dialog.GetDlgItem(id)) control->EnableWindow(offered);
  // With equal forms the first radio is checked although disabled; ReadPastTense therefore tests
  // the enabled state before the check.
  const bool prefixedChecked = !offered || verb.GetPrefixCount() > 0;
  dialog.CheckDlgButton(kPrefixedPastRadio, prefixedChecked ? 1 : 0);
  dialog.CheckDlgButton(kWholePastRadio, prefixedChecked ? 0 : 1);
}

int ReadPastTense(CDialog& dialog, CEditEnglishVerb& verb, VerbParts& parts) {
  verb.SplitPrefixes(parts.prefix1, parts.prefix2, parts.base);
  const CWnd* radio = dialog.GetDlgItem(kPrefixedPastRadio);
  const bool offered = radio != nullptr && radio->IsWindowEnabled();
  if (offered && dialog.IsDlgButtonChecked(kPrefixedPastRadio) != 0) return 0;
  if (offered && dialog.IsDlgButtonChecked(kWholePastRadio) == 0) return kMessageChoosePast;
  // Reached for the whole-verb radio and when no choice was offered. The parts are joined before
  // the prefixes are emptied, otherwise the prefixes would be lost.
  parts.base = parts.prefix1 + parts.prefix2 + parts.base;
  parts.prefix1.Empty();
  parts.prefix2.Empty();
  return 0;
}
