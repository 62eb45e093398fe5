#pragma once
// TTextDialog: the modal text dialog of ShowTextDialog, a dialog of the window layer whose
// template is built here in code. The person reads the text, may select and copy it, and
// closes the dialog with "OK" (also the answer to Enter and Escape). The window layer's
// texts are Windows-1252 bytes: characters outside it show as "?".

#include "framework/base/unicodeutils.h"
#include "platform/classlib/cdialog.h"

// Numbers of the dialog and its edit box, for scripts that answer it; the button is IDOK.
inline constexpr UINT kTextDialogTemplate = 30200;
inline constexpr int kTextDialogEdit = 30201;

class TTextDialog : public CDialog {
 public:
  explicit TTextDialog(const TTextDialogLayout& Layout);
  // Runs with the dialog's own template current.
  INT_PTR DoModal() override;

 protected:
  BOOL OnInitDialog() override;

 private:
  TTextDialogLayout layout_;
};
