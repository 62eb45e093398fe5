#include "apps/parlora/importtarget.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "apps/parlora/dictionaryprobe.h"
#include "apps/parlora/filepaths.h"

namespace parlora {
namespace {

// Why no file can be made where path names one; nullopt when one can (a file of this run
// is made there and removed again).
std::optional<std::string> CannotMake(const std::string& path) {
  if (FolderExists(path)) return std::string(std::strerror(EISDIR));
  errno = 0;
  const std::string probe = CreateScratchFile(path, ".part");
  if (probe.empty()) return std::string(std::strerror(errno != 0 ? errno : EIO));
  RemoveFile(probe);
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

// Why an existing log cannot be written, as the import opens it (never through a link);
// nullopt when it can or when there is none yet (opened for writing, nothing written).
std::optional<std::string> CannotWriteLog(const std::string& path) {
  const int error = WriteRefusal(path);
  if (error == 0) return std::nullopt;
  if (error == ELOOP)
    return std::string(
        "it is a symbolic link, and the log is never written through one; name "
        "the file itself");
  return std::string(std::strerror(error));
}

}  // namespace

std::optional<std::string> ImportTargetProblem(const std::optional<std::string>& dict,
                                               const std::optional<std::string>& protocol) {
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
    if (const std::optional<std::string> reason = CannotMake(*dict))
      return "cannot make the dictionary \"" + *dict + "\": " + *reason + "; nothing was imported";
  }
  if (protocol && !protocol->empty()) {
    std::optional<std::string> reason = CannotWriteLog(*protocol);
    if (!reason) reason = CannotMake(*protocol);
    if (reason)
      return "cannot write the log \"" + *protocol + "\": " + *reason + "; nothing was imported";
  }
  return std::nullopt;
}

}  // namespace parlora
