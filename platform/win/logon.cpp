#include "platform/win/logon.h"

#include <security/pam_appl.h>

#include <cstdlib>
#include <cstring>

namespace win {

namespace {

void Wipe(void* data, std::size_t size) {
  volatile unsigned char* bytes = static_cast<volatile unsigned char*>(data);
  while (size-- > 0) *bytes++ = 0;
}

// Answers every prompt that hides its echo with the password, and nothing else; PAM takes
// ownership of the answers (and its modules wipe and free them).
int Converse(int count, const pam_message** messages, pam_response** responses, void* data) {
  if (count <= 0 || messages == nullptr || responses == nullptr) return PAM_CONV_ERR;
  const auto* password = static_cast<const std::string*>(data);
  auto* answers = static_cast<pam_response*>(
      std::calloc(static_cast<std::size_t>(count), sizeof(pam_response)));
  if (answers == nullptr) return PAM_BUF_ERR;
  for (int i = 0; i < count; ++i) {
    if (messages[i]->msg_style != PAM_PROMPT_ECHO_OFF) continue;
    answers[i].resp = static_cast<char*>(std::malloc(password->size() + 1));
    if (answers[i].resp == nullptr) {
      for (int j = 0; j < i; ++j)
        if (answers[j].resp != nullptr) {
          Wipe(answers[j].resp, std::strlen(answers[j].resp));
          std::free(answers[j].resp);
        }
      std::free(answers);
      return PAM_BUF_ERR;
    }
    std::memcpy(answers[i].resp, password->c_str(), password->size() + 1);
  }
  *responses = answers;
  return PAM_SUCCESS;
}

}  // namespace

bool PamAuthenticate(const std::string& service, const std::string& user,
                     const std::string& password) {
  if (service.empty() || user.empty()) return false;
  // A password with an embedded NUL would be cut short by the C interface: refuse it.
  if (password.find('\0') != std::string::npos) return false;
  const pam_conv conversation{&Converse, const_cast<std::string*>(&password)};
  pam_handle_t* handle = nullptr;
  if (pam_start(service.c_str(), user.c_str(), &conversation, &handle) != PAM_SUCCESS) {
    if (handle != nullptr) pam_end(handle, PAM_ABORT);
    return false;
  }
  int status = pam_authenticate(handle, PAM_SILENT | PAM_DISALLOW_NULL_AUTHTOK);
  if (status == PAM_SUCCESS) status = pam_acct_mgmt(handle, PAM_SILENT);
  pam_end(handle, status);
  return status == PAM_SUCCESS;
}

}  // namespace win
