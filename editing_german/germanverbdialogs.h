#pragma once
// What the two German verb dialogs share: the word-form buttons at opening, their captions,
// and a refresh that tries the dialog's word-form choice on the verb and puts the verb's
// forms back when it ends.

#include <vector>

#include "platform/classlib/cstring.h"

class CWnd;
class CEditGermanVerb;

namespace germanverbdlg {

// Controls of both templates.
constexpr int kFormGroup = 1317;
constexpr int kVariant1 = 1369, kVariant1Weak = 1372;
constexpr int kVariant2 = 1370, kVariant2Weak = 1373;
constexpr int kVariant3 = 1371;
constexpr int kHaben = 1394, kSein = 1395;

// The verb's forms (prefix lists, base form, inflection class, auxiliary) as they were when
// it was made; the destructor writes them back. The complement slots are not part of it.
class FormsSnapshot {
 public:
  explicit FormsSnapshot(CEditGermanVerb& verb);
  ~FormsSnapshot();
  FormsSnapshot(const FormsSnapshot&) = delete;
  FormsSnapshot& operator=(const FormsSnapshot&) = delete;

 private:
  CEditGermanVerb& m_verb;
  std::vector<CString> m_separable, m_prefixes;
  CString m_base;
  int m_class = 0;
  int m_sein = 0;
};

// Writes prefixes, base form, auxiliary and inflection class of a word-form choice, leaving
// the complement slots alone.
void ApplyForms(CEditGermanVerb& verb, int variant, CString s1, CString s2, CString p, CString stem,
                int sein, int weak);

// Enables and checks the word-form buttons by the verb's prefixes.
void InitFormButtons(CWnd& dialog, CEditGermanVerb& verb);
// The five captions; a weak button whose caption adds nothing shows its neighbour's and is
// disabled.
void RefreshFormCaptions(CWnd& dialog, CEditGermanVerb& verb, int noAccusative);
// Hides a disabled, unchecked choice whose caption repeats one shown; shows the others.
void HideRepeatedChoices(CWnd& dialog);
// The word-form variant the buttons choose: 1, 2, 3, or 0 with none checked.
int CheckedVariant(const CWnd& dialog);
int WeakChecked(const CWnd& dialog);
bool IsChecked(const CWnd& dialog, int id);
void Enable(CWnd& dialog, int id, bool on);

}  // namespace germanverbdlg
