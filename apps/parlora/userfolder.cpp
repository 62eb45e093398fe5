#include "apps/parlora/userfolder.h"

#include <optional>
#include <string>

#include "apps/parlora/filepaths.h"
#include "apps/parlora/usageerror.h"
#include "platform/win/shellfolders.h"
#include "platform/win/volumes.h"

namespace parlora {

std::string DefaultUserFolder() {
  const std::optional<std::u16string> appData = win::ShellFolderPath(win::CSIDL_APPDATA);
  if (!appData || appData->empty())
    throw CommandError("this system names no application-data folder; give --user-dict PATH");
  return JoinPath(win::NativeFileName(*appData), "Parlora");
}

}  // namespace parlora
