#pragma once
// CGermanVerbComplDlg: a German verb with extended coding. Template 458 (source verb): word
// forms, auxiliary and the complement rows (subject filler, accusative, dative, genitive, two
// prepositional complements) with their fillers. Template 478 (German translation): word
// forms, auxiliary and the assignment of the source verb's complements to German rows.
// The live example is built on a copy of the verb, so the verb itself changes only on an
// OK that passed every check, and its complements only when the rows were changed; Cancel
// restores the slots saved at opening.

#include "editing/worddialogs/transferrows.h"
#include "platform/classlib/cdialog.h"
#include "platform/classlib/controls.h"

class CEditGermanVerb;
class CEditWord;
class CWord;

class CGermanVerbComplDlg : public CDialog {
 public:
  // templateId includes uiOffset.
  CGermanVerbComplDlg(UINT templateId, CWnd* parent, CEditGermanVerb* editWord, int isTarget,
                      int uiOffset);

  // One complement row: its role bit, controls and the code of its transfer notation.
  struct Row {
    int bit;
    int check;  // 0 for the subject row
    int filler;
    int preposition;  // 0 for rows without a preposition box
    int code;         // 101 acc, 102 dat, 103 gen, 124/125 prepositional
  };

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnHelp();
  LRESULT OnHelpRequest(WPARAM, LPARAM);  // F1: help as the Help button, answers 1
  void OnFormClicked(UINT id);
  void OnCheckClicked(UINT id);
  void OnFillerChanged(UINT id);
  void OnReflexiveChoice(UINT id);
  void OnPrepositionChanged(UINT id);

  DECLARE_MESSAGE_MAP()

 private:
  // What the source rows read.
  struct SourceReading {
    int mask = 1;
    CString fillers[6];
    CString prepositions[2], cases[2];
    bool operator==(const SourceReading&) const = default;
  };

  void InitSourceRow(const Row& row, int codes, int reflexive);
  void InitTransferRow(int index);
  void UpdateRowStates();
  void SyncRow(const Row& row, const Row* follower);
  int FirstFreeSourceIndex() const;
  void UpdatePreview();
  int ReadSourceRow(const Row& row, int& mask, CString& preposition, CString& caseKeyword,
                    CString& filler);
  int ReadSource(SourceReading& reading);
  int ReadTransferRow(const Row& row, CTransferAssignments& notations, int& count);
  int ReadTransfer(CTransferAssignments& notations, int& count);
  void WriteSourceComplements(CEditGermanVerb& verb, const SourceReading& reading) const;
  int SourceReflexiveIndex() const;  // index of the source's reflexive slot, -1 none
  CWord* SourceWord() const;
  CComboBox* Combo(int id);
  bool IsChecked(int id) const;
  void Enable(int id, bool on);

  UINT m_templateId;
  CEditGermanVerb* m_pVerb;      // not owned
  CEditWord* m_pSourceEditWord;  // a translation's source word; not owned
  int m_isTarget;
  int m_uiOffset;
  int m_mappedCount = 0;
  // The source rows as they read at opening; an OK that reads the same keeps the complement
  // slots as they are.
  SourceReading m_openingReading;
  bool m_openingReadable = false;
};
