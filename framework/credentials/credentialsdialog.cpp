/*
 * Carries an account prompt from stored settings to stored answers. Execute copies the settings
 * into a fresh form, runs it modally and writes the entries back only after OK, joining and
 * splitting the account name with GetFullUserName and SetFullUserName. The stored password changes
 * only through SetPassword and ClearPassword, so the old value is wiped before a new one takes its
 * place.
 */
#include "framework/credentials/credentialsdialog.h"

#include "framework/credentials/formcredentials.h"
#include "framework/credentials/prompt_watcher.h"
#include "framework/credentials/wipe.h"

namespace credentials {

TCredentialsDialog::TCredentialsDialog() : m_groups(std::make_shared<SystemGroupDatabase>()) {}

TCredentialsDialog::~TCredentialsDialog() { ClearPassword(); }

void TCredentialsDialog::SetCaption(const std::string& caption) {
  m_caption = caption.substr(0, kMaxCaption);
}

void TCredentialsDialog::SetText(const std::string& text) { m_text = text.substr(0, kMaxText); }

void TCredentialsDialog::SetPassword(const std::string& password) {
  ClearPassword();
  m_password = password;
}

void TCredentialsDialog::ClearPassword() { WipeString(m_password); }

void TCredentialsDialog::SetGroupDatabase(std::shared_ptr<const GroupDatabase> database) {
  // A null database is ignored, which keeps m_groups valid for Execute.
  if (database) m_groups = std::move(database);
}

void TCredentialsDialog::Assign(const TCredentialsDialog& source) {
  // Without this test, SetPassword would wipe the very string it is about to copy.
  if (&source == this) return;
  SetBanner(source.m_banner);
  SetCaption(source.m_caption);
  Options = source.Options;
  SetPassword(source.m_password);
  Save = source.Save;
  TargetName = source.TargetName;
  SetText(source.m_text);
  UserName = source.UserName;
}

bool TCredentialsDialog::Execute(CWnd* parent) {
  TFormCredentials form(parent);
  if (!m_banner.Empty()) form.banner = m_banner;
  form.caption = m_caption;
  form.text = m_text;
  form.accounts = Options.requestAdministrator ? ListAdministrators(*m_groups, Groups)
                                               : ListLocalUsers(*m_groups, Groups);
  form.showSave = Options.showSaveCheckBox;
  form.save = Save;
  form.fullUserName = GetFullUserName(*this);
  form.password = m_password;
  std::unique_ptr<TCredUIPromptThread> watcher;
  if (OnShowDialog) {
    // Started before DoModal, which does not return until the form closes.
    watcher = std::make_unique<TCredUIPromptThread>(std::this_thread::get_id(), OnShowDialog);
    watcher->Start();
  }
  if (OnShowForm) OnShowForm(form);
  const INT_PTR result = form.DoModal();
  if (watcher) {
    watcher->Stop();
    // Rethrown before the result is looked at, so after a failed OnShowDialog nothing is stored
    // even when OK was pressed.
    if (const std::exception_ptr error = watcher->FatalException()) std::rethrow_exception(error);
  }
  if (result != IDOK) return false;
  SetFullUserName(*this, form.fullUserName);
  SetPassword(form.password);  // the form wipes its copy when it goes
  Save = form.save;
  return true;
}

std::string GetFullUserName(const TCredentialsDialog& dialog) {
  return dialog.DomainName.empty() ? dialog.UserName : dialog.DomainName + "\\" + dialog.UserName;
}

void SetFullUserName(TCredentialsDialog& dialog, const std::string& text) {
  // Only the first backslash splits: A\B\C gives domain A and user B\C, and \bob gives an empty
  // domain and user bob.
  const std::size_t slash = text.find('\\');
  if (slash == std::string::npos) {
    dialog.DomainName.clear();
    dialog.UserName = text;
  } else {
    dialog.DomainName = text.substr(0, slash);
    dialog.UserName = text.substr(slash + 1);
  }
}

}  // namespace credentials
