#include "setupserver/administrator.h"

#include <cstdlib>
#include <cstring>

#include "platform/win/privilege.h"

bool AdministratorCheckDisabled() {
  const char* value = std::getenv("GANTRY_TEST_NO_ADMIN_CHECK");
  return value != nullptr && std::strcmp(value, "1") == 0;
}

bool IsAdministrator() { return AdministratorCheckDisabled() || win::IsEffectiveAdministrator(); }
