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
  // A byte of the environment's path that is not UTF-8 arrives as U+FFFD: the folder of that
  // name would be another one.
  if (appData->find(u'\uFFFD') != std::u16string::npos)
    throw CommandError(
        "the application-data folder's path (XDG_CONFIG_HOME, else HOME) is not "
        "UTF-8, and read otherwise it would name another folder; give "
        "--user-dict PATH");
  return JoinPath(win::NativeFileName(*appData), "Parlora");
}

}  // namespace parlora
