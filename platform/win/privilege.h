#pragma once
// Whether the calling process holds the administrator's rights: on this system, the
// effective user id 0 (the registry's machine hive, foreign files and folders).

namespace win {

bool IsEffectiveAdministrator();

}  // namespace win
