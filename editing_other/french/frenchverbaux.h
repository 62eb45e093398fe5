#pragma once
// What both French verb dialogs share: the reflexive marker, the auxiliary radios 1394
// (avoir) and 1395 (être) and their captions, and a trial of usage settings on the verb.
//
// A reflexive verb (a complement of role 1024) always takes être: 1395 is checked and 1394
// disabled. The captions are the verb's own compound past under the checked auxiliary, so
// they are read while the dialog's current settings are tried on the verb.

#include "editing/worddialogs/frametrial.h"

class CEditFrenchVerb;
class CWnd;
class CWord;

inline constexpr int kFrenchVerbReflexiveMarker = 8;

int FrenchVerbReflexiveMarker(CWord& word);  // 8 or 0

// Checks and enables the auxiliary radios at start.
void InitFrenchVerbAuxiliary(CWnd& dialog, CEditFrenchVerb& verb);

// 1 être, 0 avoir, -1 neither checked.
int CheckedFrenchVerbAuxiliary(CWnd& dialog);

// While it lives the verb works on copies of its complements (CFrameTrial) and keeps its
// auxiliary flag; both come back when it ends.
class CFrenchVerbTrial {
 public:
  explicit CFrenchVerbTrial(CEditFrenchVerb& verb);
  ~CFrenchVerbTrial();
  CFrenchVerbTrial(const CFrenchVerbTrial&) = delete;
  CFrenchVerbTrial& operator=(const CFrenchVerbTrial&) = delete;

 private:
  CWord& m_word;
  int m_usesEtre;
  CFrameTrial m_trial;
};

// The auxiliary captions of the verb in its current state.
void ShowFrenchVerbAuxiliaryCaptions(CWnd& dialog, CEditFrenchVerb& verb);
