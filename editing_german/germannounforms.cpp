/*
 * Moves a noun's forms, gender, compound form and generic term between dialog controls and the
 * word. The dialog comes in as a plain CWnd and nothing is kept between calls, so the control
 * contents are the only state shared. Inflection comes from the compute callback: the two
 * Recompute functions read the boxes, call it and hand the four forms to ShowForms. CheckForms and
 * ReadCompoundCode answer 0 or a message number. StoreUnlessTransferTooLong runs last and takes a
 * snapshot, so that a rejected store can be undone.
 */
#include "editing_german/germannounforms.h"

#include <memory>
#include <vector>

#include "editing/editword.h"
#include "editing_german/editgermannoun.h"
#include "editing_german/germandialogs.h"
#include "editing_german/germantext.h"
#include "lexicon/records/collections.h"
#include "lexicon/records/partrecords.h"
#include "lexicon/words/noun.h"
#include "platform/classlib/controls.h"
#include "platform/classlib/cwnd.h"
#include "wordclasses/german/words/germannoun.h"

namespace germannounforms {

namespace {

constexpr int kGenderGroup = 1316;
// Button id and gender code. The codes are 1, 2 and 4, so a gender must not be used as an index
// into this table.
constexpr int kGenderButtons[3][2] = {{1306, 1}, {1307, 2}, {1452, 4}};
// Same order as every forms[4] array here: 0 and 1 are the singular pair, 2 and 3 the plural pair
// that CheckForms tests together.
constexpr int kFormIds[4] = {1400, 1402, 1404, 1406};
constexpr int kNominativeLabel = 1323;
constexpr int kGenitiveLabel = 1324;

// The cast is unchecked, so id must belong to a combo box; a control that does not exist gives
// null.
CComboBox* Combo(const CWnd& dialog, int id) {
  return static_cast<CComboBox*>(dialog.GetDlgItem(id));
}

// Every field of a noun that the dialogs' store may change.
class NounState {
 public:
  // Copies the fields and has the noun save its own slots and syntax parts. There is no destructor
  // to release those, so each snapshot must end in Restore or Keep.
  explicit NounState(CNoun& noun)
      : noun_(noun),
        gender_(noun.m_Gender),
        number_(noun.m_Number),
        class_(noun.m_InflectionClass),
        compound_(noun.m_PluralText),
        plural_(noun.m_PluralForm),
        baseForm_(noun.m_BaseForm),
        lemma_(noun.m_Lemma) {
    for (int i = 0; i < noun.m_Segments.GetSize(); ++i)
      if (const auto* s = dynamic_cast<const CMultiwordPart*>(noun.m_Segments.GetAt(i)))
        segments_.push_back(*s);
    for (int i = 0; i < noun.m_SemTypes.GetSize(); ++i)
      if (const auto* s = dynamic_cast<const CStringElement*>(noun.m_SemTypes.GetAt(i)))
        semTypes_.push_back(*s);
    noun.SaveSlots();
    noun.SaveSyntaxParts();
  }
  // The lists are emptied before they are refilled, otherwise entries added by the store would
  // stay beside the old ones. The head index belongs to the edit word, not the noun, and so is
  // passed in.
  void Restore(CEditWord& editWord, int headIndex) {
    noun_.m_Gender = gender_;
    noun_.m_Number = number_;
    noun_.m_InflectionClass = class_;
    noun_.m_PluralText = compound_;
    noun_.m_PluralForm = plural_;
    noun_.m_BaseForm = baseForm_;
    noun_.m_Lemma = lemma_;
    noun_.DeleteAllMultiwordParts();
    for (const CMultiwordPart& s : segments_) {
      auto* copy = new CMultiwordPart(s.m_Text, s.m_Flags);
      // The constructor takes only text and flags; the remaining fields have to be carried over
      // one by one.
      copy->m_Text2 = s.m_Text2;
      copy->m_Text3 = s.m_Text3;
      copy->m_Value = s.m_Value;
      noun_.m_Segments.Add(copy);
    }
    noun_.DeleteAllSemTypes();
    for (const CString& s : semTypes_) noun_.m_SemTypes.Add(new CStringElement(s));
    noun_.RestoreSlots();
    noun_.RestoreSyntaxParts();
    editWord.m_HeadIndex = headIndex;
  }
  void Keep() {
    noun_.DeleteSavedSlots();
    noun_.DeleteSavedSyntaxParts();
  }

 private:
  CNoun& noun_;
  int gender_, number_;
  CString class_, compound_, plural_, baseForm_, lemma_;
  std::vector<CMultiwordPart> segments_;
  std::vector<CString> semTypes_;
};

}  // namespace

int CheckedGender(const CWnd& dialog) {
  for (const auto& [id, gender] : kGenderButtons)
    if (dialog.IsDlgButtonChecked(id)) return gender;
  return 0;
}

// A gender outside the table, such as 0, clears all three buttons.
void CheckGenderButton(CWnd& dialog, int gender) {
  for (const auto& [id, code] : kGenderButtons)
    dialog.CheckDlgButton(id, code == gender ? BST_CHECKED : BST_UNCHECKED);
}

void EnableGender(CWnd& dialog, bool enable) {
  if (CWnd* group = dialog.GetDlgItem(kGenderGroup)) group->EnableWindow(enable ? TRUE : FALSE);
  for (const auto& [id, gender] : kGenderButtons)
    if (CWnd* button = dialog.GetDlgItem(id)) button->EnableWindow(enable ? TRUE : FALSE);
}

void ShowForms(CWnd& dialog, const CString forms[4], int gender) {
  for (int i = 0; i < 4; ++i) dialog.SetDlgItemText(kFormIds[i], forms[i]);
  const char* nominative = gender == 1   ? "&der"
                           : gender == 2 ? "&die"
                           : gender == 4 ? "&das"
                                         : nullptr;
  // The ampersands mark the access keys: with gender 4 the labels are "&das" and "d&es", so D and
  // E stay distinct.
  const char* genitive = gender == 2 ? "d&er" : "d&es";
  if (nominative == nullptr) return;
  dialog.SetDlgItemText(kNominativeLabel, nominative);
  dialog.SetDlgItemText(kGenitiveLabel, genitive);
}

void UpdateCompoundForm(CWnd& dialog, int id, const CString& nomSg, const CString& nomPl) {
  CString current = germandlg::ReadText(dialog, id);
  if (germantext::EndsIn(current, "-")) current = current.Left(current.GetLength() - 1);
  CLexTools tools;
  const CString lower = tools.MakeLower(current);
  // An empty form must not count as a match, because every text begins with the empty string.
  // Example: "Kinder-" is compared as "kinder", which begins with "kind", so the box stays; after
  // a change to "Tisch" and "Tische" it matches neither and becomes "Tisch".
  const auto beginsWith = [&](const CString& form) {
    return !form.IsEmpty() && germantext::BeginsWith(lower, tools.MakeLower(form).GetString());
  };
  if (beginsWith(nomSg) || beginsWith(nomPl)) return;
  if (!nomSg.IsEmpty())
    dialog.SetDlgItemText(id, nomSg);
  else if (!nomPl.IsEmpty())
    dialog.SetDlgItemText(id, nomPl);
}

void FillGenericTerms(CWnd& dialog, int id, CEditWord& word) {
  CComboBox* combo = Combo(dialog, id);
  if (combo == nullptr) return;
  word.FillSemTypeCombo(combo, 1);
  CString first;
  word.GetFirstBroaderTerm(first);
  if (first.IsEmpty()) {
    combo->SetCurSel(0);
    return;
  }
  combo->SetCurSel(combo->FindStringExact(-1, first));  // none when not in the list
}

CString SelectedGenericTerm(const CWnd& dialog, int id) {
  const CComboBox* combo = Combo(dialog, id);
  if (combo == nullptr) return "";
  const int selected = combo->GetCurSel();
  // Covers both no selection (-1) and the empty first entry (0).
  if (selected <= 0) return "";
  CString text;
  combo->GetLBText(selected, text);
  CLexTools tools;
  return tools.CollapseWhiteSpace(text);
}

void ReplaceBroaderTerms(CWord& word, const CString& genericTerm) {
  word.DeleteAllSemTypes();
  if (!genericTerm.IsEmpty()) word.m_SemTypes.Add(new CStringElement(genericTerm));
}

void RecomputeForGender(CWnd& dialog, int gender, const ComputeFormsFn& compute) {
  CString forms[4];
  forms[0] = germandlg::ReadText(dialog, kFormIds[0]);
  compute(forms[0], gender, "", forms);
  ShowForms(dialog, forms, gender);
}

void RecomputeAfterSingular(CWnd& dialog, const ComputeFormsFn& compute) {
  const CString singular = germandlg::ReadText(dialog, kFormIds[0]);
  const CString plural = germandlg::ReadText(dialog, kFormIds[2]);
  CString forms[4];
  if (!singular.IsEmpty()) {
    const int gender = CheckedGender(dialog);
    forms[0] = singular;
    compute(singular, gender, "", forms);
    // The typed spelling wins over a singular that compute changed or blanked. The genitive is
    // then filled if empty, since CheckForms refuses a singular without one with 345.
    if (forms[0] != singular) {
      forms[0] = singular;
      if (forms[1].IsEmpty()) forms[1] = singular;
    }
    ShowForms(dialog, forms, gender);
  } else {
    // Without a singular the noun is plural-only: its forms come from the plural.
    compute(plural, 0, "nurpl", forms);
    ShowForms(dialog, forms, 0);
  }
}

// The order decides which message shows. {"Tisch", "", "", ""} with gender 1 passes the first test
// and gives 345; four empty boxes pass the first two and give 329.
int CheckForms(const CString forms[4], int gender) {
  if (!forms[0].IsEmpty() && gender == 0) return 339;
  if (forms[0].IsEmpty() != forms[1].IsEmpty() || forms[2].IsEmpty() != forms[3].IsEmpty())
    return 345;
  if (forms[0].IsEmpty() && forms[1].IsEmpty() && forms[2].IsEmpty() && forms[3].IsEmpty())
    return 329;
  return 0;
}

int ReadCompoundCode(const CWnd& dialog, int id, CEditGermanNoun& noun, const CString& classCode,
                     const CString forms[4], CString& compoundCode) {
  CString compound = germandlg::ReadText(dialog, id);
  // The length is tested before the hyphen is dropped, so 41 letters plus "-" count as 42 and are
  // refused. compoundCode is not written on a refusal.
  if (compound.GetLength() > kCompoundFormLimit) return kTooLongMessage;
  if (compound.IsEmpty()) return 347;
  if (germantext::EndsIn(compound, "-")) compound = compound.Left(compound.GetLength() - 1);
  noun.GetCompoundCode(classCode, forms[0], forms[2], compound, compoundCode);
  return 0;
}

bool StoreUnlessTransferTooLong(CEditGermanNoun& noun, const std::function<void()>& store,
                                const std::function<bool()>& accepted) {
  auto* word = dynamic_cast<CGermanNoun*>(noun.m_pWord);
  // Another word type has no snapshot here: the store simply runs, and accepted is not asked.
  if (word == nullptr) {
    store();
    return true;
  }
  // Must come before store(), as must the head index, or the rollback would bring back the new
  // values.
  NounState before(*word);
  const int headIndex = noun.m_HeadIndex;
  store();
  // The record holds 100 characters: a text that does not fit is refused.
  transpart record{};
  // accepted runs only after the text was found to fit, and it sees the noun with the store
  // already applied.
  if (word->FillTargetText(&record) == 0 && (!accepted || accepted())) {
    before.Keep();
    return true;
  }
  before.Restore(noun, headIndex);
  return false;
}

}  // namespace germannounforms
