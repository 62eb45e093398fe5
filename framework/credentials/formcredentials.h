#pragma once
// TFormCredentials: the own credentials form, a dialog of the window layer whose template
// is built here in code (it is the framework's own form, not part of any program's
// resources). Texts are the window layer's Windows-1252 bytes.
//
// Layout in pixels, client area 320 x 232, laid out with the dialog font "MS Shell Dlg 2"
// of height -11 and centred on the screen: the banner fills the top 320 x 60; the message
// label (8, 74, 304 x 15) takes the height its text needs with that font, word-wrapped in
// its width, and the form grows or shrinks by the difference, everything below the label
// moving with it. The caption carries a help button.

#include <string>
#include <vector>

#include "framework/credentials/picture.h"
#include "platform/classlib/cdialog.h"
#include "platform/win/gdi.h"

namespace credentials {

// Control numbers of the form, for scripts that answer it.
inline constexpr UINT kFormCredentialsTemplate = 30100;
inline constexpr int kLabelText = 30101;
inline constexpr int kComboBoxUserName = 30102;
inline constexpr int kEditPassword = 30103;
inline constexpr int kCheckBoxSave = 30104;
inline constexpr int kPanelTop = 30105;
inline constexpr int kImageBanner = 30106;
inline constexpr int kLabelUserName = 30107;
inline constexpr int kLabelPassword = 30108;
// The buttons are IDOK and IDCANCEL.

class TFormCredentials : public CDialog {
 public:
  static constexpr int kClientWidth = 320;
  static constexpr int kClientHeight = 232;

  explicit TFormCredentials(CWnd* parent = nullptr);
  ~TFormCredentials() override;

  // Runs with the form's own resources current.
  INT_PTR DoModal() override;

  // The dialog font the form is laid out with.
  static win::LOGFONTW DialogFont();
  // Height in pixels that `text` takes in the dialog font, word-wrapped within `width`.
  static int MeasureText(const std::string& text, int width);

  // In: set before DoModal.
  std::string caption;
  std::string text;
  std::vector<std::string> accounts;
  std::string fullUserName;
  std::string password;  // wiped by the destructor
  bool showSave = false;
  bool save = false;
  TPicture banner;  // what ImageBanner shows: the default banner unless replaced

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void LayOut();
};

}  // namespace credentials
