#pragma once
// TCredentialsDialog: asks the user for an account and its password. This system has no
// credential prompt of its own, so Execute always shows the own form (formcredentials.h),
// with the members of the administrators or users group as candidate accounts, under the
// dialog's banner (or the built-in one). The form is the prompt: OnShowForm sees it before
// it is shown, OnShowDialog gets its window once it is on the screen, found by a watcher
// thread as the system's prompt would be (prompt_watcher.h).
//
// The password lives only in `Password` (and the form while it is open); it is never
// logged or shown (the form's field shows "*"), and it is wiped by ClearPassword, by every
// new value and by the destructor. Texts are the window layer's Windows-1252 bytes.

#include <functional>
#include <memory>
#include <string>

#include "framework/credentials/groups.h"
#include "framework/credentials/picture.h"
#include "platform/classlib/wintypes.h"

class CWnd;

namespace credentials {

class TFormCredentials;

struct TCredentialsDialogOptions {
  bool requestAdministrator = false;
  bool showSaveCheckBox = false;
  bool operator==(const TCredentialsDialogOptions&) const = default;
};

class TCredentialsDialog {
 public:
  static constexpr std::size_t kMaxCaption = 128;
  static constexpr std::size_t kMaxText = 32767;

  TCredentialsDialog();
  ~TCredentialsDialog();
  TCredentialsDialog(const TCredentialsDialog&) = delete;
  TCredentialsDialog& operator=(const TCredentialsDialog&) = delete;

  // True when the user confirmed an account; then UserName, DomainName, Password and the
  // save flag hold the entries. Cancelling answers false and changes nothing.
  bool Execute(CWnd* parent = nullptr);

  // Copies the settings of another dialog: banner, caption, options, password, save flag,
  // target name, text and user name; the domain name and the events stay.
  void Assign(const TCredentialsDialog& source);

  // The picture at the top of the prompt; empty: the built-in banner. Setting copies it.
  const TPicture& Banner() const { return m_banner; }
  void SetBanner(const TPicture& banner) { m_banner = banner; }

  const std::string& Caption() const { return m_caption; }
  void SetCaption(const std::string& caption);  // keeps at most 128 characters
  const std::string& Text() const { return m_text; }
  void SetText(const std::string& text);  // keeps at most 32767 characters

  std::string DomainName;
  std::string UserName;
  std::string TargetName;
  TCredentialsDialogOptions Options;
  bool Save = false;

  const std::string& Password() const { return m_password; }
  void SetPassword(const std::string& password);
  void ClearPassword();  // wipes the password from memory

  // Called with the form before it is shown.
  std::function<void(TFormCredentials&)> OnShowForm;
  // Called on this thread with the prompt's window once it is on the screen, before the
  // person acts. What it throws reaches the caller of Execute after the prompt closed.
  std::function<void(HWND)> OnShowDialog;

  // Where the candidate accounts come from (the system's group database unless replaced).
  void SetGroupDatabase(std::shared_ptr<const GroupDatabase> database);
  GroupSettings Groups;

 private:
  TPicture m_banner;
  std::string m_caption;
  std::string m_text;
  std::string m_password;
  std::shared_ptr<const GroupDatabase> m_groups;
};

// "DOMAIN\user" when the domain is set, else the user name.
std::string GetFullUserName(const TCredentialsDialog& dialog);
// Text before the first "\" becomes the domain, the rest the user name; without "\" the
// domain is cleared and the whole text is the user name.
void SetFullUserName(TCredentialsDialog& dialog, const std::string& text);

}  // namespace credentials
