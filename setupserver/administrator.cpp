/*
 * Answers the server's start-up rights test by asking the platform layer.
 */
#include "setupserver/administrator.h"

#include "platform/win/privilege.h"

bool IsAdministrator() { return win::IsEffectiveAdministrator(); }
