#pragma once
// CHeadwordDlg: changes the headword of the entry open in the entry dialog (templates 489 /
// 10489, edit 1415). OK cuts the text to 60 characters and collapses its white space; an
// empty text is refused (message 438) with the current headword put back; the current
// headword itself ends with IDOK and nothing changed. The edit shows the headword's display
// form (" num1" as " <num1>", a French aspirated h marked): OK on that text changes nothing,
// and a display form typed anew is taken as the stored form it stands for. A headword that the
// active dictionary already holds (also one locked by another user) is taken only when the user
// answers Yes to question 440; any other answer ends with IDOK and the old headword. The change
// reaches the dictionary only when the entry dialog saves, which then deletes the entry stored
// under the old headword.

#include "lexicon/words/lextools.h"
#include "platform/classlib/cdialog.h"

class CEditLemma;

class CHeadwordDlg : public CDialog, public CLexTools {
 public:
  static constexpr int kTemplate = 489;
  static constexpr int kHeadwordEdit = 1415;
  static constexpr int kMaxHeadword = 60;

  CHeadwordDlg(UINT templateNumber, CWnd* parent, CEditLemma* entry, int uiOffset);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam) override;
  void OnHelp();
  DECLARE_MESSAGE_MAP()

 private:
  bool ExistsInActiveDictionary(const CString& headword) const;
  // The text cut to the longest headword, its white space collapsed.
  CString AsTaken(CString text);

  CEditLemma* m_pEntry;  // borrowed
  CString m_ShownAtOpening;
  int m_UiOffset;
  int m_TemplateNumber;
};
