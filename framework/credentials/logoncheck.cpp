/*
 * Hands the account and password to an authenticator, a local PAM one when the caller gives none.
 * The overload with a token runs the plain check first and asks for the local identity only after
 * it succeeds, so a failed lookup also refuses the logon.
 */
#include "framework/credentials/logoncheck.h"

#include "platform/win/error.h"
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

bool CheckCredentials(const std::string& domain, const std::string& userName,
                      const std::string& password, win::UserToken& token,
                      Authenticator* authenticator) {
  // Closed before the check, so an early false cannot leave the caller holding the identity from
  // an earlier logon.
  token.Close();
  if (!CheckCredentials(domain, userName, password, authenticator)) return false;
  if (!domain.empty()) return false;  // no local identity stands for a domain's account
  try {
    token = win::UserToken::ForAccount(userName);
  } catch (const win::SystemError&) {
    return false;
  }
  return true;
}

}  // namespace credentials
