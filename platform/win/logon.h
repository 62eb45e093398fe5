#pragma once
// The logon check of the system: asks the pluggable authentication modules whether a user
// name and password log on. The password is handed over only through the conversation and
// the copies made here are wiped.

#include <string>

namespace win {

// True when `user` authenticates with `password` under the PAM service `service` and its
// account is usable (not expired or locked). Any failure, a missing service included,
// answers false.
bool PamAuthenticate(const std::string& service, const std::string& user,
                     const std::string& password);

}  // namespace win
