#include "framework/credentials/logoncheck.h"

#include "platform/win/logon.h"

namespace credentials {

bool PamAuthenticator::Authenticate(const std::string& domain, const std::string& userName,
                                    const std::string& password) {
  if (!domain.empty()) return false;
  return win::PamAuthenticate(m_service, userName, password);
}

bool CheckCredentials(const std::string& domain, const std::string& userName,
                      const std::string& password, Authenticator* authenticator) {
  if (userName.empty()) return false;
  if (authenticator != nullptr) return authenticator->Authenticate(domain, userName, password);
  PamAuthenticator pam;
  return pam.Authenticate(domain, userName, password);
}

}  // namespace credentials
