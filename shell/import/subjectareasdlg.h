#pragma once
// CSubjectAreasDlg: the import's default subject areas (templates 490 and 10490), a thin
// dialog around the subject-area tree list box. Moves and removals change the active
// dictionary's list at once (inside the transaction the import dialog holds around it); the
// default set changes only through OK.
//
// Choices where the description leaves room:
// - Add inserts the new name below the selected subject area, as the tree list box's Add
//   does for the translation dialog.
// - When saving the checked subject areas fails, OK shows message 330, keeps the default
//   set as it was and leaves the dialog open.

#include "editing/subjectareas/subjectarealistbox.h"
#include "lexicon/records/collections.h"
#include "platform/classlib/cdialog.h"

class CSubjectAreasDlg : public CDialog {
 public:
  // defaults: CWordSubjectArea records of the import dialog, not owned.
  CSubjectAreasDlg(UINT templateId, CWnd* parent, CCollection* defaults, int stringOffset);
  ~CSubjectAreasDlg() override;  // the list box gives the control back first

  CCollection* m_pDefaultSubjectAreas = nullptr;
  int m_StringOffset = 0;
  UINT m_TemplateId = 0;
  CSubjectAreaListBox m_ListBox;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnAdd();
  void OnMove();
  void OnRemove();
  void OnHelpButton();
  LRESULT OnHelpRequest(WPARAM, LPARAM);

  DECLARE_MESSAGE_MAP()

 private:
  void Message(UINT number);
};
