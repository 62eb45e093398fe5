// The noun dialog. OK reads and checks everything first and writes the word only when every
// check passed, so Cancel after a refused OK still leaves the word as it was.

#include "editing_german/germannoundlg.h"

#include "editing/editword.h"
#include "editing_german/editgermannoun.h"
#include "editing_german/germandialogs.h"
#include "editing_german/germannounforms.h"
#include "editing_german/germantext.h"
#include "lexicon/records/globals.h"
#include "lexicon/words/word.h"

namespace {

constexpr int kMasculine = 1306;
constexpr int kFeminine = 1307;
constexpr int kNeuter = 1452;
// The order matches the forms arrays: nominative singular, genitive singular, nominative plural,
// dative plural.
constexpr int kFormIds[4] = {1400, 1402, 1404, 1406};
constexpr int kCompoundForm = 1367;
constexpr int kGenericTerm = 1376;
constexpr int kFormLimit = 80;
constexpr int kGenericTermTemplate = 526;

}  // namespace

// Afterwards m_pNoun is set just for part of speech 1, and the form methods try it before
// m_pProper. With both null, GetForms returns gender 0 and leaves the strings untouched.
CGermanNounDlg::CGermanNounDlg(UINT templateId, CWnd* parent, CEditWord* editWord, int isTarget,
                               int nounMode, int uiOffset)
    : CDialog(templateId, parent),
      m_templateId(templateId),
      m_pEditWord(editWord),
      m_pNoun(dynamic_cast<CEditGermanNoun*>(editWord)),
      m_pProper(dynamic_cast<CEditGermanProperNoun*>(editWord)),
      m_isTarget(isTarget),
      m_nounMode(nounMode),
      m_uiOffset(uiOffset) {
  // The noun operations serve common nouns only.
  if (m_pNoun != nullptr && m_pEditWord->GetPos() != 1) m_pNoun = nullptr;
}

BEGIN_MESSAGE_MAP(CGermanNounDlg, CDialog)
  ON_BN_CLICKED(9, &CGermanNounDlg::OnHelp)
  ON_BN_CLICKED(1306, &CGermanNounDlg::OnMasculine)
  ON_BN_CLICKED(1307, &CGermanNounDlg::OnFeminine)
  ON_BN_CLICKED(1452, &CGermanNounDlg::OnNeuter)
  ON_EN_CHANGE(1400, &CGermanNounDlg::OnNominativeChange)
  ON_EN_KILLFOCUS(1400, &CGermanNounDlg::OnNominativeKillFocus)
  ON_EN_KILLFOCUS(1404, &CGermanNounDlg::OnPluralKillFocus)
END_MESSAGE_MAP()

int CGermanNounDlg::GetForms(CString& nomSg, CString& genSg, CString& nomPl, CString& datPl) {
  if (m_pNoun != nullptr) return m_pNoun->GetForms(nomSg, genSg, nomPl, datPl);
  if (m_pProper != nullptr) return m_pProper->GetForms(nomSg, genSg, nomPl, datPl);
  return 0;
}

// An empty code means that no class fits the forms or that the word is of neither noun type; OnOK
// refuses both.
CString CGermanNounDlg::FindClass(const CString forms[4], int gender) {
  CString code;
  if (m_pNoun != nullptr)
    m_pNoun->FindClassForForms(forms[0], forms[1], forms[2], forms[3], gender, code);
  else if (m_pProper != nullptr)
    m_pProper->FindClassForForms(forms[0], forms[1], forms[2], forms[3], gender, code);
  return code;
}

BOOL CGermanNounDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (const int id : kFormIds) SendDlgItemMessage(id, EM_LIMITTEXT, kFormLimit);
  CString forms[4];
  const int gender = GetForms(forms[0], forms[1], forms[2], forms[3]);
  EnableGender(forms[0]);
  germannounforms::CheckGenderButton(*this, gender);
  ShowForms(forms, gender);
  // Compound form and generic term exclude each other here: mode 1 with a lemma not ending with a
  // dot gets the first, template 526 the second.
  if (m_nounMode == 1 && m_pNoun != nullptr && !m_pEditWord->LemmaEndsWithDot()) {
    CString compound;
    m_pNoun->GetCompoundForm(forms[0], forms[2], compound);
    SetDlgItemText(kCompoundForm, germantext::UpperFirst(compound));
  } else if (HasGenericTermBox()) {
    germannounforms::FillGenericTerms(*this, kGenericTerm, *m_pEditWord);
  }
  // Cleared last, because filling field 1400 can raise its change notification; a set flag would
  // recompute the stored forms when the field is left.
  m_nominativeChanged = 0;
  return TRUE;
}

// m_templateId already contains the interface offset, so it is added here too: with an offset of
// 1000 the template with the box is 1526.
bool CGermanNounDlg::HasGenericTermBox() const {
  return m_templateId == static_cast<UINT>(kGenericTermTemplate + m_uiOffset) &&
         GetDlgItem(kGenericTerm) != nullptr;
}

int CGermanNounDlg::CheckedGender() const { return germannounforms::CheckedGender(*this); }

void CGermanNounDlg::ShowForms(const CString forms[4], int gender) {
  germannounforms::ShowForms(*this, forms, gender);
}

void CGermanNounDlg::EnableGender(const CString& nomSg) {
  germannounforms::EnableGender(*this, !nomSg.IsEmpty());
}

// The mode test sits here so that the gender and focus handlers can call this for proper names as
// well, where it does nothing.
void CGermanNounDlg::UpdateCompoundForm(const CString& nomSg, const CString& nomPl) {
  if (m_nounMode != 1 || GetDlgItem(kCompoundForm) == nullptr) return;
  germannounforms::UpdateCompoundForm(*this, kCompoundForm, nomSg, nomPl);
}

void CGermanNounDlg::OnMasculine() { OnGender(1, kMasculine); }
void CGermanNounDlg::OnFeminine() { OnGender(2, kFeminine); }
void CGermanNounDlg::OnNeuter() { OnGender(4, kNeuter); }

// The gender codes are 1 masculine, 2 feminine and 4 neuter. The fields are read after the
// recomputation, so the compound form follows the new forms.
void CGermanNounDlg::OnGender(int gender, int buttonId) {
  if (!IsDlgButtonChecked(buttonId)) return;
  germannounforms::RecomputeForGender(*this, gender, Compute());
  UpdateCompoundForm(germandlg::ReadText(*this, kFormIds[0]),
                     germandlg::ReadText(*this, kFormIds[2]));
}

void CGermanNounDlg::OnNominativeChange() { m_nominativeChanged = 1; }

// Leaving an unedited singular keeps forms corrected by hand. After an edit the fields are read
// again for the compound form, and an emptied singular disables the gender buttons.
void CGermanNounDlg::OnNominativeKillFocus() {
  if (!m_nominativeChanged) return;
  germannounforms::RecomputeAfterSingular(*this, Compute());
  const CString singular = germandlg::ReadText(*this, kFormIds[0]);
  UpdateCompoundForm(singular, germandlg::ReadText(*this, kFormIds[2]));
  EnableGender(singular);
  m_nominativeChanged = 0;
}

// The callback keeps a pointer to the dialog and must not outlive it. With neither noun type
// present it leaves forms untouched.
germannounforms::ComputeFormsFn CGermanNounDlg::Compute() {
  return [this](const CString& text, int gender, const CString& classCode, CString forms[4]) {
    if (m_pNoun != nullptr)
      m_pNoun->ComputeForms(text, gender, classCode, forms[0], forms[1], forms[2], forms[3]);
    else if (m_pProper != nullptr)
      m_pProper->ComputeForms(text, gender, classCode, forms[0], forms[1], forms[2], forms[3]);
  };
}

void CGermanNounDlg::OnPluralKillFocus() {
  UpdateCompoundForm(germandlg::ReadText(*this, kFormIds[0]),
                     germandlg::ReadText(*this, kFormIds[2]));
}

// Without the generic-term box the selector is -1, which leaves the help setting as it is.
void CGermanNounDlg::OnHelp() {
  const bool withGenericTerm = m_nounMode == 2 && HasGenericTermBox();
  germandlg::HelpWithSelector(
      *this, static_cast<int>(m_templateId),
      withGenericTerm ? germandlg::HelpSelectorFor(TargetLanguageCode) : -1);
}

CString CGermanNounDlg::SelectedGenericTerm() const {
  return germannounforms::SelectedGenericTerm(*this, kGenericTerm);
}

// The checks run in order of need: the forms, the class found from them, then the compound code
// that depends on the class.
void CGermanNounDlg::OnOK() {
  const int gender = CheckedGender();
  CString forms[4];
  for (int i = 0; i < 4; ++i) forms[i] = germandlg::ReadText(*this, kFormIds[i]);
  // A noun without a singular is filed under its plural: an empty singular with Ferien as plural
  // gives the headword Ferien.
  const CString headword = forms[0].IsEmpty() ? forms[2] : forms[0];

  if (const int refused = germannounforms::CheckForms(forms, gender)) {
    germandlg::Refuse(*this, refused, m_uiOffset);
    return;
  }
  const CString classCode = FindClass(forms, gender);
  if (classCode.IsEmpty()) {
    germandlg::Refuse(*this, germannounforms::kNoClassMessage, m_uiOffset);
    return;
  }

  // This repeats the condition in OnInitDialog, so a compound form is read just when one was
  // shown.
  const bool withCompound =
      m_nounMode == 1 && m_pNoun != nullptr && !m_pEditWord->LemmaEndsWithDot();
  CString compoundCode;
  if (withCompound) {
    const int refused = germannounforms::ReadCompoundCode(*this, kCompoundForm, *m_pNoun, classCode,
                                                          forms, compoundCode);
    if (refused != 0) {
      germandlg::Refuse(*this, refused, m_uiOffset);
      return;
    }
  }

  // Everything is read and checked: write the word. A translation's noun is written only
  // when its transfer text fits; otherwise the word is given back as it was.
  const auto store = [&]() {
    if (withCompound) {
      m_pNoun->StoreForms(headword, gender, classCode, compoundCode, forms[2], m_isTarget);
    } else if (m_nounMode == 2 && m_pProper != nullptr) {
      if (HasGenericTermBox())
        m_pProper->StoreFormsWithGenericTerm(headword, gender, classCode, SelectedGenericTerm(),
                                             m_isTarget);
      else
        m_pProper->StoreForms(headword, gender, classCode, m_isTarget);
    } else if (m_pNoun != nullptr) {
      // Reached by a common noun opened in mode 2 or one whose lemma ends with a dot. The compound
      // code is empty, and with the box present the chosen generic term replaces the broader
      // terms.
      m_pNoun->StoreForms(headword, gender, classCode, "", forms[2], m_isTarget);
      if (HasGenericTermBox())
        germannounforms::ReplaceBroaderTerms(*m_pNoun->m_pWord, SelectedGenericTerm());
    }
  };
  // The length check takes the common-noun type; a proper noun is stored directly, even as a
  // translation.
  if (m_isTarget && m_pNoun != nullptr) {
    if (!germannounforms::StoreUnlessTransferTooLong(*m_pNoun, store)) {
      germandlg::Refuse(*this, germannounforms::kTooLongMessage, m_uiOffset);
      return;
    }
  } else {
    store();
  }
  EndDialog(IDOK);
}
