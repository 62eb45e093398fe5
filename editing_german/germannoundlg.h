#pragma once
// CGermanNounDlg: the gender, the four case forms and (common nouns) the compound form of a
// German noun, or (proper names, template 526) its generic term. From the typed forms it
// finds the inflection class that produces them and stores class, gender, compound code and
// plural in the word. Modes: 1 common noun (template 450), 2 proper name (526 with the
// generic-term box, 527 without). The word is written only by an OK that passes every
// check; a refused OK leaves it as it was.

#include "editing_german/germannounforms.h"
#include "platform/classlib/cdialog.h"
#include "platform/classlib/controls.h"

class CEditWord;
class CEditGermanNoun;
class CEditGermanProperNoun;

class CGermanNounDlg : public CDialog {
 public:
  // templateId includes uiOffset.
  CGermanNounDlg(UINT templateId, CWnd* parent, CEditWord* editWord, int isTarget, int nounMode,
                 int uiOffset);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnHelp();
  void OnMasculine();
  void OnFeminine();
  void OnNeuter();
  void OnNominativeChange();
  void OnNominativeKillFocus();
  void OnPluralKillFocus();

  DECLARE_MESSAGE_MAP()

 private:
  // The form operations of the word's class: the noun's for a common noun, else the
  // proper noun's.
  int GetForms(CString& nomSg, CString& genSg, CString& nomPl, CString& datPl);
  germannounforms::ComputeFormsFn Compute();
  CString FindClass(const CString forms[4], int gender);

  void OnGender(int gender, int buttonId);
  int CheckedGender() const;
  void ShowForms(const CString forms[4], int gender);
  void EnableGender(const CString& nomSg);
  void UpdateCompoundForm(const CString& nomSg, const CString& nomPl);
  bool HasGenericTermBox() const;
  CString SelectedGenericTerm() const;

  UINT m_templateId;
  CEditWord* m_pEditWord;  // not owned
  CEditGermanNoun* m_pNoun = nullptr;
  CEditGermanProperNoun* m_pProper = nullptr;
  int m_isTarget;
  int m_nounMode;
  int m_uiOffset;
  int m_nominativeChanged = 0;
};
