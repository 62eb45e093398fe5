#pragma once
// CTransSubjectAreaDlg: edits one translation of a sense, or adds one (templates 432 /
// 10432): its text (edit 1449, at most 80 characters), its region (combo 1399, British or
// American English when either side of the pair is English) and its subject areas, checked
// in the subject-area tree (list box 1325, at most 13, and no more than the translation's
// field of 100 characters holds with the region: a set that would be stored cut is refused
// with message 433 like too many). The sense's current translation is
// edited; without one a translation is added. Add (1327), Move (1506) and Remove (1328)
// change the active dictionary's subject-area list at once, inside the caller's
// transaction.
//
// OK writes the checked subject areas into the dictionary's list first; only when that
// succeeded does the translation change (text, region, subject areas). A list that cannot
// be read or written is reported (330) and leaves the translation as it was, with the dialog
// open.

#include "editing/subjectareas/subjectarealistbox.h"
#include "platform/classlib/cdialog.h"
#include "platform/classlib/cstring.h"

class CEditSense;
class CEditTStruct;

class CTransSubjectAreaDlg : public CDialog {
 public:
  static constexpr int kTemplate = 432;
  static constexpr int kTranslationEdit = 1449;
  static constexpr int kRegionCombo = 1399;
  static constexpr int kTree = 1325;
  static constexpr int kAdd = 1327;
  static constexpr int kMove = 1506;
  static constexpr int kRemove = 1328;
  static constexpr int kMaxTranslation = 80;

  CTransSubjectAreaDlg(UINT templateNumber, CWnd* parent, CEditSense* sense, int uiOffset);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam) override;
  void OnAdd();
  void OnMove();
  void OnRemove();
  void OnHelp();
  DECLARE_MESSAGE_MAP()

 private:
  void FillRegions(int source, int target, int region);
  void Report(UINT base);
  // Saves the checked subject areas into the dictionary's list and into `areas`; false
  // after reporting the failure.
  bool SaveCheckedAreas(CObArray& areas);
  static void ReplaceSubjectAreas(CEditTStruct* translation, CObArray& areas);

  CEditSense* m_pSense;  // borrowed
  int m_UiOffset;
  int m_TemplateNumber;
  CString m_TextAtOpening;
  CSubjectAreaListBox m_TreeList;
};
