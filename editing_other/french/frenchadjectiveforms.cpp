/*
 * Moves an adjective's three forms and its position between dialog controls and the edit word, in
 * the steps show, read and store. Storing checks nothing itself, so it may only follow a read that
 * returned 0.
 */
#include "editing_other/french/frenchadjectiveforms.h"

#include "editing_other/french/editfrenchadjective.h"
#include "lexicon/words/lextools.h"
#include "platform/classlib/controls.h"
#include "platform/classlib/cwnd.h"

namespace {

constexpr int kMasculine = 1518;
constexpr int kFeminine = 1519;
constexpr int kMasculinePlural = 1399;
constexpr int kPreposed = 1517;
constexpr int kFormLimit = 80;
// Measured on the longest single word, while the edit limit of 80 counts the whole field. A single
// word of 70 letters can therefore be typed and is refused only on reading.
constexpr int kLongestWord = 60;
constexpr UINT kStringPreposedTranslation = 461;
constexpr int kMessageNoForms = 463;
constexpr int kMessageTooLong = 722;

}  // namespace

void ShowFrenchAdjectiveForms(CWnd& dialog, CEditFrenchAdjective& adjective, int isTarget) {
  for (const int id : {kMasculine, kFeminine, kMasculinePlural})
    if (auto* edit = static_cast<CEdit*>(dialog.GetDlgItem(id))) edit->LimitText(kFormLimit);
  CString masculine, feminine, plural;
  adjective.GetForms(masculine, feminine, plural);
  dialog.SetDlgItemText(kMasculine, masculine);
  dialog.SetDlgItemText(kFeminine, feminine);
  dialog.SetDlgItemText(kMasculinePlural, plural);
  dialog.CheckDlgButton(kPreposed, adjective.GetPosition() != 0 ? 1 : 0);
  if (isTarget != 0) {
    CString caption;
    caption.LoadString(kStringPreposedTranslation);
    dialog.SetDlgItemText(kPreposed, caption);
  }
}

int ReadFrenchAdjectiveForms(CWnd& dialog, FrenchAdjectiveForms& forms) {
  dialog.GetDlgItemText(kMasculine, forms.masculine);
  dialog.GetDlgItemText(kFeminine, forms.feminine);
  dialog.GetDlgItemText(kMasculinePlural, forms.masculinePlural);
  forms.position = dialog.IsDlgButtonChecked(kPreposed) != 0 ? 1 : 0;
  // Tested before the lengths, so an empty plural beside an overlong masculine gives 463, not 722.
  // The struct is already filled when either number is returned.
  if (forms.masculine.IsEmpty() || forms.feminine.IsEmpty() || forms.masculinePlural.IsEmpty())
    return kMessageNoForms;
  if (CLexTools::GetLongestWordLength(forms.masculine) > kLongestWord ||
      CLexTools::GetLongestWordLength(forms.feminine) > kLongestWord)
    return kMessageTooLong;
  return 0;
}

void StoreFrenchAdjectiveForms(CEditFrenchAdjective& adjective, const FrenchAdjectiveForms& forms) {
  adjective.SetForms(forms.masculine, forms.feminine, forms.masculinePlural, forms.position);
}
