#include "apps/parlora/importtarget.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "apps/parlora/dictionaryprobe.h"
#include "apps/parlora/engineresult.h"
#include "apps/parlora/filepaths.h"
#include "apps/parlora/refusalcause.h"
#include "apps/parlora/scratchsweeps.h"
#include "platform/files/heldfolder.h"
#include "platform/hostlibs/lexstore/lexplace.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "shell/import/importdlg.h"

namespace parlora {
namespace {

// Why the engine would refuse to make a dictionary where path names one, judged as its
// Create judges the place (a folder another user could put files in, a link on the way
// another user controls), in the words it gives for an existing file; nullopt when not.
std::optional<std::string> PlaceRefused(const std::string& path) {
  const win::HeldFolder folder(path);
  if (lexstore::JudgeWalk(folder, path) == LEX_E_PLACE ||
      (folder.IsOpen() && lexstore::JudgeFolder(folder, path) == LEX_E_PLACE))
    return EngineResultWords(LEX_E_PLACE);
  return std::nullopt;
}

// Why no file can be made where path names one; nullopt when one can (a file of this run
// is made there and removed again).
std::optional<std::string> CannotMake(const std::string& path, ScratchSweeps& sweeps) {
  if (FolderExists(path)) return std::string(std::strerror(EISDIR));
  if (std::optional<std::string> refused = PlaceRefused(path)) return refused;
  if (const int error = NameRefusal(path, sweeps)) return RefusalCause(error);
  return std::nullopt;
}

// Why an existing file cannot be written; nullopt when it can (opened for update, nothing
// written).
std::optional<std::string> CannotWrite(const std::string& path) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "r+b");
  if (file == nullptr) return std::string(std::strerror(errno != 0 ? errno : EIO));
  std::fclose(file);
  return std::nullopt;
}

// Why the log cannot be begun where path names it, as the import begins it; nullopt when
// it can (nothing is left behind).
std::optional<std::string> CannotBeginLog(const std::string& path) {
  switch (const int error = LogRefusal(path)) {
    case 0:
      return std::nullopt;
    case ELOOP:
      return std::string(
          "it is a symbolic link, and the log is never written through one; name "
          "the file itself");
    case EMLINK:
      return std::string(
          "it has a second name (a hard link), and the log is never written into a file "
          "another name may reach; name a file of its own");
    case ENXIO:
      return std::string(
          "it is no plain file (a pipe, a socket or a device not of yours), and the log is "
          "written only into a plain file");
    default:
      return RefusalCause(error);
  }
}

}  // namespace

std::optional<std::string> ImportTargetProblem(const std::optional<std::string>& given,
                                               const std::optional<std::string>& protocol,
                                               int languagePair, ScratchSweeps& sweeps) {
  // The file the dialog's Create opens: a name without an extension gets the pair's. A file
  // that stands under the name as given is judged as it is: the person named that file.
  std::optional<std::string> dict = given;
  if (dict && !dict->empty() && !FolderExists(*dict) && !FileExists(*dict)) {
    const std::size_t slash = dict->rfind('/');
    const std::string name = dict->substr(slash == std::string::npos ? 0 : slash + 1);
    const char* extension = DictionaryExtensionOf(languagePair);
    if (!name.empty() && name.find('.') == std::string::npos && *extension != '\0')
      *dict += std::string(".") + extension;
  }
  // A link or folder on the way that another user could exchange would lead the import
  // into a dictionary of their choosing.
  if (dict && !dict->empty() && WalkRefusal(*dict) == EPERM)
    return "cannot import into \"" + *dict + "\": " + RefusalCause(EPERM) +
           "; nothing was imported";
  if (dict && !dict->empty() && IsSpecialFile(*dict))
    return "cannot import into \"" + *dict + "\": " + RefusalCause(ENXIO) +
           "; nothing was imported";
  if (dict && !dict->empty() && FileExists(*dict) && !IsSpecialFile(*dict)) {
    if (const std::optional<std::string> reason = DictionaryProbe(*dict).Problem())
      return "cannot import into \"" + *dict + "\": " + *reason + "; nothing was imported";
    if (const std::optional<std::string> reason = CannotWrite(*dict))
      return "cannot import into \"" + *dict + "\": it cannot be written (" + *reason +
             "); nothing was imported";
    // What the engine refuses only to a writer (a file with a second name).
    if (const std::optional<std::string> reason = DictionaryProbe(*dict, true).Problem())
      return "cannot import into \"" + *dict + "\": " + *reason + "; nothing was imported";
  } else if (dict && !dict->empty() && !FileExists(*dict)) {
    // The dialog's Create would only say that it failed.
    if (const std::optional<std::string> reason = CannotMake(*dict, sweeps))
      return "cannot make the dictionary \"" + *given + "\": " + *reason + "; nothing was imported";
  }
  if (protocol && !protocol->empty()) {
    if (const std::optional<std::string> reason = CannotBeginLog(*protocol))
      return "cannot write the log \"" + *protocol + "\": " + *reason + "; nothing was imported";
  }
  return std::nullopt;
}

}  // namespace parlora
