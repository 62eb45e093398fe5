/*
 * Forms, shows and presets French proper nouns by simple spelling rules, without calling the
 * inflection library directly. MakeLemmaText derives each form from the base form, and
 * InflectionText combines the plural with gender and number for display. SetDefaults fills in the
 * gender and class that those two methods later read.
 */
#include "editing_other/french/editfrenchnoun.h"
#include "editing_other/french/frenchnoundlg.h"
#include "editing_other/french/frenchnounshared.h"
#include "editing_other/french/frenchrules.h"
#include "lexicon/words/noun.h"

CEditFrenchProperNoun::CEditFrenchProperNoun(CWord* word, CEditWord* sourceEditWord)
    : CEditProperNoun(word, sourceEditWord) {}

CProperNoun* CEditFrenchProperNoun::ProperNoun() const {
  return static_cast<CProperNoun*>(m_pWord);
}

int CEditFrenchProperNoun::GetGender() { return ProperNoun()->m_Gender; }

CString& CEditFrenchProperNoun::MakeLemmaText(CString text, int flags, CString& out) {
  const CProperNoun* noun = ProperNoun();
  const CString& base = noun->m_BaseForm;
  // The plain "s" plural ignores a stored plural, which only flag 1 looks at.
  if (flags == 2) return out = base + "s";
  // Only class "adf" has a feminine of its own; otherwise the base form serves for both genders.
  if (flags == 16) return out = noun->m_InflectionClass == "adf" ? base + "e" : base;
  if (flags == 1) {
    if (!noun->m_PluralForm.IsEmpty()) return out = noun->m_PluralForm;
    CString plural;
    // If the rules yield no plural, out keeps the content the caller passed in.
    if (frenchrules::ProperNounPlural(base, noun->m_InflectionClass, noun->m_Gender, text, plural))
      out = plural;
    return out;
  }
  return CEditProperNoun::MakeLemmaText(text, flags, out);
}

CString& CEditFrenchProperNoun::InflectionText(CString& out, int editable, int uiOffset) {
  const CProperNoun* noun = ProperNoun();
  const bool showPlural =
      !noun->m_PluralForm.IsEmpty() || !noun->m_InflectionClass.IsEmpty() || editable;
  CString plural;
  if (showPlural) {
    // The plural is fetched whatever m_Number says, unlike for common nouns, where numbers 1 to 3
    // leave it empty.
    if (!noun->m_PluralForm.IsEmpty())
      plural = noun->m_PluralForm;
    else
      CreateLemma("", 1, 1, plural);
  }
  return out = frenchnoun::InflectionText(*this, noun->m_Gender, noun->m_Number, plural, showPlural,
                                          uiOffset);
}

int CEditFrenchProperNoun::OpenDialog(CWnd* parent, int isTarget, int uiOffset, int extended) {
  const int templateId = extended != 0 && isTarget == 0 ? 555 : 550;
  return RunWordDialog<CFrenchNounDlg>(templateId + uiOffset, parent, this, isTarget, 2, uiOffset);
}

void CEditFrenchProperNoun::SetDefaults(int) {
  CProperNoun* noun = ProperNoun();
  int gender = noun->m_Gender;
  CString inflectionClass;
  CString plural = noun->m_PluralForm;  // only a working copy: the stored plural stays
  // The base form is only read here; no final "e" is cut from it as for a common noun.
  frenchnoun::GuessDefaults(*this, noun->m_BaseForm, gender, inflectionClass, plural);
  noun->m_Gender = gender;
  noun->m_InflectionClass = inflectionClass;
}
