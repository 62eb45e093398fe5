/*
 * Lets a dialog offer a German verb's word forms as five buttons: variants 1 and 2, each with a
 * strong and a weak button, and variant 3. InitFormButtons disables the variants that the prefixes
 * rule out and checks the current one. RefreshFormCaptions must run after it, since it takes over
 * the enabled state of the strong buttons, and ends by hiding repeated captions. CheckedVariant
 * and WeakChecked turn the checked button into the numbers ApplyForms takes to write the forms. A
 * FormsSnapshot puts the verb's forms back when it goes out of scope, so forms can be applied on
 * trial.
 */
#include "editing_german/germanverbdialogs.h"

#include <algorithm>

#include "editing_german/editgermanverb.h"
#include "editing_german/germanverbtexts.h"
#include "lexicon/words/verb.h"
#include "platform/classlib/cwnd.h"

namespace germanverbdlg {

namespace {

std::vector<CString> Copy(const CCollection& list) {
  std::vector<CString> out;
  for (int i = 0; i < list.GetSize(); ++i) out.push_back(germanverb::EntryAt(list, i));
  return out;
}

void Put(CCollection& list, const std::vector<CString>& texts) {
  germanverb::Clear(list);
  for (const CString& text : texts) germanverb::Append(list, text);
}

}  // namespace

FormsSnapshot::FormsSnapshot(CEditGermanVerb& verb) : m_verb(verb) {
  if (const CVerb* word = verb.Verb()) {
    m_separable = Copy(word->m_SepPrefixes);
    m_prefixes = Copy(word->m_Prefixes);
    m_base = word->m_BaseForm;
    m_class = word->m_InflectionClass;
    m_sein = word->m_BeAuxiliary;
  }
}

// Undoes every change made to these five fields since construction, on each way out of the scope.
// The complement slots are not part of the snapshot.
FormsSnapshot::~FormsSnapshot() {
  if (CVerb* word = m_verb.Verb()) {
    Put(word->m_SepPrefixes, m_separable);
    Put(word->m_Prefixes, m_prefixes);
    word->m_BaseForm = m_base;
    word->m_InflectionClass = m_class;
    word->m_BeAuxiliary = m_sein;
  }
}

void ApplyForms(CEditGermanVerb& verb, int variant, CString s1, CString s2, CString p, CString stem,
                int sein, int weak) {
  CVerb* word = verb.Verb();
  // When the forms cannot be written, the auxiliary and the inflection class stay as they were.
  if (word == nullptr || !verb.WriteWordForms(variant, s1, s2, p, stem)) return;
  word->m_BeAuxiliary = sein;
  verb.DecideInflectionClass(s1, p, weak);
}

bool IsChecked(const CWnd& dialog, int id) { return dialog.IsDlgButtonChecked(id) == BST_CHECKED; }

void Enable(CWnd& dialog, int id, bool on) {
  if (CWnd* control = dialog.GetDlgItem(id)) control->EnableWindow(on ? TRUE : FALSE);
}

// The strong and weak buttons of a variant give the same number; WeakChecked tells them apart. 0
// means that none is checked.
int CheckedVariant(const CWnd& dialog) {
  if (IsChecked(dialog, kVariant1) || IsChecked(dialog, kVariant1Weak)) return 1;
  if (IsChecked(dialog, kVariant2) || IsChecked(dialog, kVariant2Weak)) return 2;
  if (IsChecked(dialog, kVariant3)) return 3;
  return 0;
}

int WeakChecked(const CWnd& dialog) {
  return IsChecked(dialog, kVariant1Weak) || IsChecked(dialog, kVariant2Weak) ? 1 : 0;
}

void InitFormButtons(CWnd& dialog, CEditGermanVerb& verb) {
  CString s1, s2, p, stem;
  verb.AnalyseFullVerb(s1, s2, p, stem);
  if (s1.IsEmpty() && p.IsEmpty()) {
    for (const int id : {kFormGroup, kVariant1, kVariant1Weak, kVariant2, kVariant2Weak, kVariant3})
      Enable(dialog, id, false);
    // Variant 3 is checked although disabled, so CheckedVariant still answers 3 for a verb without
    // prefixes.
    dialog.CheckDlgButton(kVariant3, BST_CHECKED);
    return;
  }
  // Past the return above, an empty s1 means that p is filled: variant 1 then stays only if p can
  // also be separable. The other branch is the reverse: with s1 filled and p empty, variant 2
  // needs s1 or s2 to be a possible inseparable prefix.
  if (s1.IsEmpty() && !verb.FindSeparablePrefix(p, 0)) {
    Enable(dialog, kVariant1, false);
    Enable(dialog, kVariant1Weak, false);
  } else if (p.IsEmpty() && !verb.IsInseparablePrefix(s1) && !verb.IsInseparablePrefix(s2)) {
    Enable(dialog, kVariant2, false);
    Enable(dialog, kVariant2Weak, false);
  }
  int checked = kVariant3;
  // Separable prefixes are asked first, so a verb that has both kinds opens on variant 1.
  if (verb.GetSeparablePrefixCount() > 0)
    checked = kVariant1;
  else if (verb.GetPrefixCount() > 0)
    checked = kVariant2;
  // A verb stored weak whose strong forms differ opens on its weak button: OK on the strong
  // one would turn "bewegte, bewegt" back into "bewog, bewogen".
  if (checked != kVariant3 && verb.GetVerbInflectionClass() == 3) {
    const int variant = checked == kVariant1 ? 1 : 2;
    const int noAccusative = (verb.GetComplementCodes() & 2) == 0 ? 1 : 0;
    CString strong, weak;
    verb.GetFormCaption(variant, s1, s2, p, noAccusative, 0, strong);
    verb.GetFormCaption(variant, s1, s2, p, noAccusative, 1, weak);
    // With equal captions the strong button stays checked, because RefreshFormCaptions disables
    // the weak one in that case.
    if (!weak.IsEmpty() && weak != strong)
      checked = checked == kVariant1 ? kVariant1Weak : kVariant2Weak;
  }
  dialog.CheckDlgButton(checked, BST_CHECKED);
}

void RefreshFormCaptions(CWnd& dialog, CEditGermanVerb& verb, int noAccusative) {
  CString s1, s2, p, stem;
  verb.AnalyseFullVerb(s1, s2, p, stem);
  const auto pair = [&](int variant, int strongId, int weakId) {
    CString strong, weak;
    verb.GetFormCaption(variant, s1, s2, p, noAccusative, 0, strong);
    verb.GetFormCaption(variant, s1, s2, p, noAccusative, 1, weak);
    dialog.SetDlgItemText(strongId, strong);
    const CWnd* strongButton = dialog.GetDlgItem(strongId);
    const bool strongOn = strongButton != nullptr && strongButton->IsWindowEnabled();
    if (!weak.IsEmpty() && weak != strong) {
      dialog.SetDlgItemText(weakId, weak);
      // The weak button follows its strong neighbour.
      Enable(dialog, weakId, strongOn);
    } else {
      // Repeating the strong caption on the disabled button lets HideRepeatedChoices recognise and
      // hide it.
      dialog.SetDlgItemText(weakId, strong);
      Enable(dialog, weakId, false);
    }
  };
  pair(1, kVariant1, kVariant1Weak);
  pair(2, kVariant2, kVariant2Weak);
  CString third;
  dialog.SetDlgItemText(kVariant3, verb.GetFormCaption(3, s1, s2, p, noAccusative, 0, third));
  if (germanverb::EndsInBlank(s1) && s2.IsEmpty() && p.IsEmpty()) Enable(dialog, kVariant3, false);
  // Comes last because it compares the captions and enabled states set above.
  HideRepeatedChoices(dialog);
}

void HideRepeatedChoices(CWnd& dialog) {
  // The choices the person can take, or has, are shown first; a disabled one that reads as
  // one of them (a verb without prefixes reads the same in every variant) says nothing new.
  constexpr int kIds[] = {kVariant3, kVariant1, kVariant1Weak, kVariant2, kVariant2Weak};
  std::vector<CString> shown;
  const auto live = [&dialog](int id) {
    const CWnd* button = dialog.GetDlgItem(id);
    return button != nullptr && (button->IsWindowEnabled() || IsChecked(dialog, id));
  };
  // The first pass takes the enabled or checked buttons, the second the rest. If all five read the
  // same and only variant 3 is live, it is shown first and the other four are hidden.
  for (const bool pass : {true, false}) {
    for (const int id : kIds) {
      CWnd* button = dialog.GetDlgItem(id);
      if (button == nullptr || live(id) != pass) continue;
      CString caption;
      dialog.GetDlgItemText(id, caption);
      const bool repeated = std::find(shown.begin(), shown.end(), caption) != shown.end();
      // A live button is shown even when its caption repeats. SW_SHOW also brings back a button
      // hidden by an earlier call once its caption differs.
      button->ShowWindow(!pass && repeated ? SW_HIDE : SW_SHOW);
      if (!repeated) shown.push_back(caption);
    }
  }
}

}  // namespace germanverbdlg
