#pragma once
// CEnglishProperNounDlg: the number of an English proper name (522), with its generic term
// for a source word in extended coding (530). Kinds as stored: 1 singular, 2 plural, 0
// singular and plural; any kind other than 1 and 2 shows as singular and plural.

#include "editing/worddialogs/worddialog.h"
#include "platform/classlib/controls.h"

class CEditEnglishProperNoun;

class CEnglishProperNounDlg : public CWordDialog {
 public:
  CEnglishProperNounDlg(UINT templateId, CWnd* parent, CEditEnglishProperNoun* editWord,
                        int isTarget, int uiOffset);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CEditEnglishProperNoun* m_pProperNoun;
  CComboBox m_GenericTerm;  // 1376, in template 530 only
};

// The generic-term combo of the English noun dialogs (1376): an empty item, the
// semantic-type labels, and the word's first broader term selected when listed.
void FillGenericTermCombo(CComboBox& combo, CEditWord& word);
// The chosen generic term: the item above position 0, empty for item 0; the word's own
// first broader term while nothing is selected (a term the list does not offer is kept).
CString ReadGenericTerm(CComboBox& combo, CEditWord& word);
