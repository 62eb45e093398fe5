#pragma once
// CDescriptionDlg: edits the free description of one word (templates 471 / 10471). The
// multi-line edit 1398 takes Enter and at most 2047 characters from the keyboard; a stored
// description may be longer and is shown whole. Delete (303) empties the edit. OK copies
// the text into the word's description, cut to 2048 characters; Cancel changes nothing.
// Without an edit word the dialog shows an empty text and stores nothing.

#include "platform/classlib/cdialog.h"

class CEditWord;

class CDescriptionDlg : public CDialog {
 public:
  static constexpr int kTemplate = 471;
  static constexpr int kDescriptionEdit = 1398;
  static constexpr int kDelete = 303;
  static constexpr int kTypedLimit = 2047;
  static constexpr int kStoredLimit = 2048;

  CDescriptionDlg(UINT templateNumber, CWnd* parent, CEditWord* word);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam) override;
  void OnDelete();
  void OnHelp();
  DECLARE_MESSAGE_MAP()

 private:
  int m_TemplateNumber;
  CEditWord* m_pWord;  // borrowed; may be null
};
