#include "platform/win/logon.h"

#include <dlfcn.h>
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

// PAM is loaded at the first logon check, not with every program that links this layer:
// it brings further libraries along, and few runs ever ask. Loaded once and kept.
struct Pam {
  decltype(&pam_start) start = nullptr;
  decltype(&pam_authenticate) authenticate = nullptr;
  decltype(&pam_acct_mgmt) accountManagement = nullptr;
  decltype(&pam_end) end = nullptr;

  Pam() {
    void* library = ::dlopen("libpam.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return;
    start = reinterpret_cast<decltype(start)>(::dlsym(library, "pam_start"));
    authenticate = reinterpret_cast<decltype(authenticate)>(::dlsym(library, "pam_authenticate"));
    accountManagement =
        reinterpret_cast<decltype(accountManagement)>(::dlsym(library, "pam_acct_mgmt"));
    end = reinterpret_cast<decltype(end)>(::dlsym(library, "pam_end"));
  }
  bool Loaded() const {
    return start != nullptr && authenticate != nullptr && accountManagement != nullptr &&
           end != nullptr;
  }
};

const Pam& ThePam() {
  static const Pam pam;
  return pam;
}

}  // namespace

bool PamAuthenticate(const std::string& service, const std::string& user,
                     const std::string& password) {
  if (service.empty() || user.empty()) return false;
  // A password with an embedded NUL would be cut short by the C interface: refuse it.
  if (password.find('\0') != std::string::npos) return false;
  const Pam& pam = ThePam();
  if (!pam.Loaded()) return false;
  const pam_conv conversation{&Converse, const_cast<std::string*>(&password)};
  pam_handle_t* handle = nullptr;
  if (pam.start(service.c_str(), user.c_str(), &conversation, &handle) != PAM_SUCCESS) {
    if (handle != nullptr) pam.end(handle, PAM_ABORT);
    return false;
  }
  int status = pam.authenticate(handle, PAM_SILENT | PAM_DISALLOW_NULL_AUTHTOK);
  if (status == PAM_SUCCESS) status = pam.accountManagement(handle, PAM_SILENT);
  pam.end(handle, status);
  return status == PAM_SUCCESS;
}

}  // namespace win
