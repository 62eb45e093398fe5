/*
 * Tests the effective user id, not the real one.
 */
#include "platform/win/privilege.h"

#include <unistd.h>

namespace win {

bool IsEffectiveAdministrator() { return ::geteuid() == 0; }

}  // namespace win
