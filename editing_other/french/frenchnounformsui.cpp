/*
 * Moves a French noun's gender and forms between an edit word and the controls of a dialog.
 * WordForms gathers what to show, FillFrenchNounForms writes it and lets the gender boxes enable
 * the singular edits, and ReadFrenchNounForms turns the controls back into typed forms or a
 * message number. The word's segments change only in ApplyFrenchNounSegments, which belongs after
 * a read that returned 0.
 */
#include "editing_other/french/frenchnounformsui.h"

#include "editing_other/french/editfrenchnoun.h"
#include "lexicon/words/lextools.h"
#include "lexicon/words/noun.h"
#include "platform/classlib/controls.h"
#include "platform/classlib/cwnd.h"

namespace {

constexpr int kMasculineCheck = 1515;
constexpr int kFeminineCheck = 1516;
constexpr int kMasculineLabel = 1319;
constexpr int kMasculine = 1400;
constexpr int kFeminineLabel = 1321;
constexpr int kFeminine = 1401;
constexpr int kPlural = 1399;
constexpr int kFormLimit = 80;
constexpr int kLongestWord = 60;
constexpr int kLongestTranslation = 93;
constexpr int kMessageNoForms = 329;
constexpr int kMessageNoGender = 339;
constexpr int kMessageTooLong = 722;

struct Shown {
  int gender = 0;
  CString masculine;
  CString feminine;
  CString plural;
};

// Selector 0 of CreateLemma fills the masculine and 16 the feminine, for both kinds of noun. A
// word that is neither yields gender 0 and empty texts, so filling the dialog unchecks both boxes
// and disables both singular edits.
Shown WordForms(CEditWord& word, int isTarget) {
  Shown shown;
  if (auto* noun = dynamic_cast<CEditFrenchNoun*>(&word)) {
    shown.gender = noun->GetGender();
    word.CreateLemma("", isTarget, 0, shown.masculine);
    word.CreateLemma("", isTarget, 16, shown.feminine);
    if (word.LemmaEndsWithDot() != 0)
      shown.plural = shown.masculine;
    else
      noun->GetPluralForm(shown.plural);
    return shown;
  }
  auto* proper = dynamic_cast<CEditFrenchProperNoun*>(&word);
  auto* stored = dynamic_cast<CProperNoun*>(word.m_pWord);
  if (proper == nullptr || stored == nullptr) return shown;
  shown.gender = proper->GetGender();
  // Number 2 means plural only, so both singulars stay empty.
  if (stored->m_Number != 2) {
    word.CreateLemma("", isTarget, 0, shown.masculine);
    word.CreateLemma("", isTarget, 16, shown.feminine);
  }
  if (word.LemmaEndsWithDot() != 0) {
    // Even for a plural-only proper noun the lemma itself is shown.
    CString lemma;
    word.CreateLemma("", isTarget, 0, lemma);
    shown.plural = lemma;
  } else if (!stored->m_PluralForm.IsEmpty()) {
    // A stored plural wins over a derived one. Number 1, singular only, matches none of the
    // branches below and leaves the plural empty.
    shown.plural = stored->m_PluralForm;
  } else if (stored->m_Number == 0 || stored->m_Number == 4) {
    word.CreateLemma("", 1, 2, shown.plural);
  } else if (stored->m_Number == 2 || stored->m_Number == 3) {
    // Kinds 2 and 3 have no separate plural, so the base form, selector 0, is shown as the plural.
    word.CreateLemma("", 1, 0, shown.plural);
  }
  return shown;
}

void EnableSingular(CWnd& dialog, int checkId, int editId, int labelId, const char* label) {
  const BOOL on = dialog.IsDlgButtonChecked(checkId) != 0 ? TRUE : FALSE;
  if (CWnd* edit = dialog.GetDlgItem(editId)) edit->EnableWindow(on);
  if (CWnd* text = dialog.GetDlgItem(labelId)) text->EnableWindow(on);
  dialog.SetDlgItemText(labelId, label);
}

CString Collapsed(CWnd& dialog, int id, CEditWord& word) {
  CString text;
  dialog.GetDlgItemText(id, text);
  return word.CollapseWhiteSpace(text);
}

}  // namespace

void FillFrenchNounForms(CWnd& dialog, CEditWord& word, int isTarget) {
  for (const int id : {kMasculine, kFeminine, kPlural})
    if (auto* edit = static_cast<CEdit*>(dialog.GetDlgItem(id))) edit->LimitText(kFormLimit);
  const Shown shown = WordForms(word, isTarget);
  dialog.CheckDlgButton(kMasculineCheck, shown.gender == 1 || shown.gender == 3 ? 1 : 0);
  dialog.CheckDlgButton(kFeminineCheck, shown.gender == 2 || shown.gender == 3 ? 1 : 0);
  // Must follow the two box settings, because it reads the boxes to decide which edits are
  // enabled.
  UpdateFrenchNounGender(dialog);
  if (!shown.plural.IsEmpty()) dialog.SetDlgItemText(kPlural, shown.plural);
  if (!shown.feminine.IsEmpty()) dialog.SetDlgItemText(kFeminine, shown.feminine);
  dialog.SetDlgItemText(kMasculine, shown.masculine);
}

void UpdateFrenchNounGender(CWnd& dialog) {
  EnableSingular(dialog, kMasculineCheck, kMasculine, kMasculineLabel, "&Un");
  EnableSingular(dialog, kFeminineCheck, kFeminine, kFeminineLabel, "&Une");
}

int ReadFrenchNounForms(CWnd& dialog, CEditWord& word, int isTarget, bool checkTranslationLength,
                        FrenchNounTypedForms& forms) {
  const bool masculine = dialog.IsDlgButtonChecked(kMasculineCheck) != 0;
  const bool feminine = dialog.IsDlgButtonChecked(kFeminineCheck) != 0;
  forms.gender = masculine && feminine ? 3 : masculine ? 1 : feminine ? 2 : 0;
  forms.masculine = masculine ? Collapsed(dialog, kMasculine, word) : CString();
  forms.feminine = feminine ? Collapsed(dialog, kFeminine, word) : CString();
  // The plural has no box of its own and is read whatever the gender.
  forms.plural = Collapsed(dialog, kPlural, word);
  if (CLexTools::GetLongestWordLength(forms.plural) > kLongestWord) return kMessageTooLong;
  if (forms.masculine.IsEmpty() && forms.feminine.IsEmpty() && forms.plural.IsEmpty()) {
    FillFrenchNounForms(dialog, word, isTarget);
    return kMessageNoForms;
  }
  // Singulars of unchecked boxes were read as empty, so gender 0 gets here only with a typed
  // plural.
  if (forms.gender == 0) return kMessageNoGender;
  if (forms.gender == 3 && forms.feminine.IsEmpty()) return kMessageNoForms;
  if (checkTranslationLength && isTarget != 0) {
    const CString singular = forms.masculine.IsEmpty() ? forms.feminine : forms.masculine;
    // A singular of 50 and a plural of 43 characters make 93 and pass; a plural of 44 makes 94 and
    // is refused.
    if (singular.GetLength() + forms.plural.GetLength() > kLongestTranslation)
      return kMessageTooLong;
  }
  return 0;
}

void ApplyFrenchNounSegments(CEditWord& word, const FrenchNounTypedForms& forms, int isTarget) {
  if (word.IsMultiPart() != 0) word.CheckSegments(forms.masculine, forms.plural, isTarget);
}
