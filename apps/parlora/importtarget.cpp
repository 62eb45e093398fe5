#include "apps/parlora/importtarget.h"

#include <cerrno>
#include <cstring>

#include "apps/parlora/engineresult.h"
#include "apps/parlora/filepaths.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace parlora {
namespace {

// Why the engine cannot open an existing file as a dictionary; nullopt when it can.
std::optional<std::string> NotADictionary(const std::string& path) {
  long handle = 0;
  if (LexCreateSession(&handle) != 0) return std::nullopt;  // the dialog will say
  struct Close {
    long handle;
    ~Close() { LexCloseSession(handle); }
  } close{handle};
  constexpr int kSlot = 1;
  const int opened = LexAttachDictionary(handle, kSlot, path.c_str(), LEX_OPEN_READ);
  if (opened != 0) return EngineResultWords(opened);
  return std::nullopt;
}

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

}  // namespace

std::optional<std::string> ImportTargetProblem(const std::optional<std::string>& dict,
                                               const std::optional<std::string>& protocol) {
  if (dict && !dict->empty() && FileExists(*dict) && !IsSpecialFile(*dict)) {
    if (const std::optional<std::string> reason = NotADictionary(*dict))
      return "cannot import into \"" + *dict + "\": " + *reason + "; nothing was imported";
  }
  if (protocol && !protocol->empty()) {
    if (const std::optional<std::string> reason = CannotMake(*protocol))
      return "cannot write the log \"" + *protocol + "\": " + *reason + "; nothing was imported";
  }
  return std::nullopt;
}

}  // namespace parlora
