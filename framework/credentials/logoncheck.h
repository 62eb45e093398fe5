#pragma once
// The logon check: does an account log on with this password? The check asks an
// authenticator; the default one asks the system's pluggable authentication modules.
// Asked for it, the check also hands out the identity of the account it let in.

#include <string>

#include "platform/files/actasuser.h"

namespace credentials {

class Authenticator {
 public:
  virtual ~Authenticator() = default;
  // True when the account logs on. Must not keep, log or show the password.
  virtual bool Authenticate(const std::string& domain, const std::string& userName,
                            const std::string& password) = 0;
};

// Asks PAM under a service name ("login" unless told otherwise). A domain names no local
// account here: an account with a domain does not log on.
class PamAuthenticator : public Authenticator {
 public:
  explicit PamAuthenticator(std::string service = "login") : m_service(std::move(service)) {}
  bool Authenticate(const std::string& domain, const std::string& userName,
                    const std::string& password) override;

 private:
  std::string m_service;
};

// True when the account logs on; false on every failure. Without an authenticator the
// default PAM one is used.
bool CheckCredentials(const std::string& domain, const std::string& userName,
                      const std::string& password, Authenticator* authenticator = nullptr);

// The same check, handing out the identity of the account that logged on: on true `token`
// holds it (the caller owns it and may act as the account with it, platform/win/
// actasuser.h); on false the token is closed. An account the system cannot name an
// identity for (an account of a domain, one gone meanwhile) does not log on here.
bool CheckCredentials(const std::string& domain, const std::string& userName,
                      const std::string& password, win::UserToken& token,
                      Authenticator* authenticator = nullptr);

}  // namespace credentials
