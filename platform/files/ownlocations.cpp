/*
 * Unsets the environment variables that place files, then takes HOME from the password entry of
 * the effective user, whoever the environment names.
 */
#include "platform/files/ownlocations.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <initializer_list>

namespace win {

void UseOwnAccountLocations() {
  for (const char* name : {"WF_REGISTRY_ROOT", "WF_WIN_ROOT", "XDG_DATA_HOME", "XDG_CONFIG_HOME",
                           "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "XDG_DESKTOP_DIR",
                           "XDG_DOCUMENTS_DIR", "TMPDIR", "TMP", "TEMP"})
    ::unsetenv(name);
  const passwd* account = ::getpwuid(::geteuid());
  // Without an absolute home there, HOME is unset rather than left as inherited.
  if (account != nullptr && account->pw_dir != nullptr && account->pw_dir[0] == '/')
    ::setenv("HOME", account->pw_dir, 1);
  else
    ::unsetenv("HOME");
}

}  // namespace win
