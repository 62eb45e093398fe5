/*
 * Moves the singular and plural between the edits and the noun, and classifies the number. Callers
 * fill on opening, read into a NounForms on OK, and apply after their last check, because applying
 * can change the noun and the forms.
 */
#include "editing_other/english/englishnounforms.h"

#include "editing_other/english/editenglishnoun.h"
#include "lexicon/words/lextools.h"
#include "platform/classlib/cdialog.h"
#include "platform/classlib/controls.h"

namespace {

constexpr int kLongestPluralWord = 60;
constexpr int kLongestTranslationForms = 93;

}  // namespace

void FillNounForms(CDialog& dialog, CEditEnglishNoun& noun, int isTarget, bool complementDialog) {
  // Each edit is looked up and tested, so a dialog lacking one of them can still use this
  // function.
  for (const int id : {kSingularEdit, kPluralEdit})
    if (auto* edit = static_cast<CEdit*>(dialog.GetDlgItem(id))) edit->LimitText(kFormLimit);
  CString singular;
  noun.GetSingularLemma(singular, isTarget);
  dialog.SetDlgItemText(kSingularEdit, singular);
  CString plural;
  if (noun.LemmaEndsWithDot() != 0) {
    if (complementDialog) {
      dialog.SetDlgItemText(kPluralEdit, "");
      if (CWnd* edit = dialog.GetDlgItem(kPluralEdit)) edit->EnableWindow(FALSE);
      return;
    }
    plural = singular;
  } else {
    noun.GetPluralText(plural);
  }
  if (!plural.IsEmpty()) dialog.SetDlgItemText(kPluralEdit, plural);
}

int ReadNounForms(CDialog& dialog, int isTarget, NounForms& forms) {
  CLexTools tools;
  dialog.GetDlgItemText(kSingularEdit, forms.singular);
  dialog.GetDlgItemText(kPluralEdit, forms.plural);
  // White space is collapsed before measuring, so surplus blanks do not count towards the limits
  // or make an empty form look filled.
  tools.CollapseWhiteSpace(forms.singular);
  tools.CollapseWhiteSpace(forms.plural);
  if (CLexTools::GetLongestWordLength(forms.plural) > kLongestPluralWord) return kMessageTooLong;
  // The sum decides, not each form alone: 50 and 43 characters pass, 50 and 44 are refused.
  if (isTarget != 0 &&
      forms.singular.GetLength() + forms.plural.GetLength() > kLongestTranslationForms)
    return kMessageTooLong;
  if (forms.singular.IsEmpty() && forms.plural.IsEmpty()) return kMessageNoForms;
  return 0;
}

// The order of the tests matters: missing forms come first, then equal ones, so a plural equal to
// the singular gives 3 even where it is also the regular plural.
int ApplyNounForms(CEditEnglishNoun& noun, int isTarget, NounForms& forms) {
  const bool multiPart = noun.IsMultiPart() != 0;
  if (multiPart) noun.CheckSegments(forms.singular, forms.plural, isTarget);
  if (forms.plural.IsEmpty()) return 1;
  if (forms.singular.IsEmpty()) return 2;
  if (forms.plural.CompareNoCase(forms.singular) == 0) return 3;
  CString regular;
  noun.GetRegularPluralLemma(regular);
  bool isRegular = forms.plural.CompareNoCase(regular) == 0;
  if (!isRegular && multiPart) {
    CString headGroup;
    noun.GetHeadGroupPlural(headGroup);
    // This comparison respects case, unlike the one above: if the regular plural is "houses",
    // typing "Houses" still gives 4.
    isRegular = forms.plural == headGroup;
  }
  if (isRegular) {
    forms.plural.Empty();
    return 4;
  }
  return 5;
}
