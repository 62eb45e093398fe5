#pragma once
// CWordDialog: the base of the word dialogs that the English and French edit words open.
//
// A word dialog edits one edit word; it is made with (template number + interface offset,
// parent, edit word, target flag, interface offset), runs modally and is deleted by the
// opener, which answers 2 after OK and 3 otherwise. Its messages are string number +
// interface offset with the library's caption. The help button (9) sets the help-file
// selector of the dialog's language, opens the help at the dialog's template and sets the
// selector back to 0; F1 (WM_COMMANDHELP) opens the help alone.

#include <memory>
#include <new>
#include <utility>

#include "editing/editenums.h"
#include "platform/classlib/cdialog.h"
#include "platform/classlib/winmsg.h"

class CEditWord;

inline constexpr int kWordDialogHelpButton = 9;
inline constexpr int kHelpSelectorEnglish = 1;
inline constexpr int kHelpSelectorFrench = 2;

class CWordDialog : public CDialog {
 public:
  CWordDialog(UINT templateId, CWnd* parent, CEditWord* editWord, int isTarget, int uiOffset,
              int helpSelector);

 protected:
  void OnHelp();
  LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam) override;  // TRUE
  // ShowMessageEx with number + interface offset; the button pressed.
  int Message(UINT number, UINT icon);

  CEditWord* m_pEditWord;  // not owned
  int m_bTarget;           // 1: the translation side of a transfer
  int m_nUiOffset;         // 0 German, 10000 English
  int m_nTemplateId;       // template + offset; the help context

  DECLARE_MESSAGE_MAP()

 private:
  int m_nHelpSelector;
};

// The opener's part: makes the dialog, runs it modally and deletes it; 2 (changed) after
// OK, else 3, also when the dialog cannot be made or its template is missing.
template <class Dialog, class... Args>
int RunWordDialog(Args&&... args) {
  std::unique_ptr<Dialog> dialog;
  try {
    dialog = std::make_unique<Dialog>(std::forward<Args>(args)...);
  } catch (const std::bad_alloc&) {
    return kEditUnchanged;
  }
  return dialog->DoModal() == IDOK ? kEditChanged : kEditUnchanged;
}
