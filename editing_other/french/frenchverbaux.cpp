/*
 * Ties the avoir and être radios to the state of a verb. The reflexive marker and the verb's own
 * flag decide the starting choice, and CFrenchVerbTrial lets a dialog change the verb, show its
 * captions and get the former state back.
 */
#include "editing_other/french/frenchverbaux.h"

#include "editing_other/french/editfrenchverb.h"
#include "lexicon/words/word.h"
#include "platform/classlib/cwnd.h"

namespace {

constexpr int kAvoir = 1394;
constexpr int kEtre = 1395;
constexpr int kReflexiveRole = 1024;

}  // namespace

int FrenchVerbReflexiveMarker(CWord& word) {
  return word.FindSlot(kReflexiveRole, 1) != nullptr ? kFrenchVerbReflexiveMarker : 0;
}

void InitFrenchVerbAuxiliary(CWnd& dialog, CEditFrenchVerb& verb) {
  const int marker = verb.m_pWord != nullptr ? FrenchVerbReflexiveMarker(*verb.m_pWord) : 0;
  if (verb.UsesBeAuxiliary() != 0 || marker == kFrenchVerbReflexiveMarker) {
    dialog.CheckRadioButton(kAvoir, kEtre, kEtre);
    // Only the reflexive case locks avoir; other verbs with être keep both choices.
    if (marker == kFrenchVerbReflexiveMarker) dialog.GetDlgItem(kAvoir)->EnableWindow(FALSE);
  } else {
    dialog.CheckRadioButton(kAvoir, kEtre, kAvoir);
  }
}

int CheckedFrenchVerbAuxiliary(CWnd& dialog) {
  if (dialog.IsDlgButtonChecked(kAvoir) != 0) return 0;
  if (dialog.IsDlgButtonChecked(kEtre) != 0) return 1;
  return -1;
}

// Reads the flag before m_trial is built; verb.m_pWord must not be null.
CFrenchVerbTrial::CFrenchVerbTrial(CEditFrenchVerb& verb)
    : m_word(*verb.m_pWord), m_usesEtre(verb.UsesBeAuxiliary()), m_trial(*verb.m_pWord) {}

// The flag goes back first; then m_trial, the last member, is destroyed and ends the trial of the
// complements.
CFrenchVerbTrial::~CFrenchVerbTrial() { m_word.SetBeAuxiliary(m_usesEtre); }

void ShowFrenchVerbAuxiliaryCaptions(CWnd& dialog, CEditFrenchVerb& verb) {
  CString caption;
  verb.GetAuxiliaryCaption(0, caption);
  dialog.SetDlgItemText(kAvoir, caption);
  verb.GetAuxiliaryCaption(1, caption);
  dialog.SetDlgItemText(kEtre, caption);
}
