#pragma once
// TFormCredentials: the own credentials form, a dialog of the window layer whose template
// is built here in code (it is the framework's own form, not part of any program's
// resources). Texts are the window layer's Windows-1252 bytes.

#include <string>
#include <vector>

#include "platform/classlib/cdialog.h"

namespace credentials {

// Control numbers of the form, for scripts that answer it.
inline constexpr UINT kFormCredentialsTemplate = 30100;
inline constexpr int kLabelText = 30101;
inline constexpr int kComboBoxUserName = 30102;
inline constexpr int kEditPassword = 30103;
inline constexpr int kCheckBoxSave = 30104;
// The buttons are IDOK and IDCANCEL.

class TFormCredentials : public CDialog {
 public:
  explicit TFormCredentials(CWnd* parent = nullptr);
  ~TFormCredentials() override;

  // Runs with the form's own resources current.
  INT_PTR DoModal() override;

  // In: set before DoModal.
  std::string caption;
  std::string text;
  std::vector<std::string> accounts;
  std::string fullUserName;
  std::string password;  // wiped by the destructor
  bool showSave = false;
  bool save = false;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
};

}  // namespace credentials
