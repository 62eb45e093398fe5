// Creating a dictionary in one step as the file system sees it. Building the schema and the
// system record commits once, but a process killed inside that commit leaves a file that
// cannot be opened, and a caller that writes the record afterwards leaves a file with the
// wrong language pair when it dies in between. So the file is built whole under a scratch
// name of this process (scratchname.h) in the target's folder, held open once walked, and
// then renamed (or, where the file system cannot refuse to replace, linked) to its own
// name within that folder, which fails rather than replaces when the name was taken
// meanwhile. Only the scratch this creation made, and the engine's companions of it, are
// removed afterwards; a scratch a killed creation left goes with the sweep of the
// scratch names, and nothing else beside the target is touched, whatever it is named.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>

#include "platform/files/heldfolder.h"
#include "platform/files/mademodes.h"
#include "platform/files/scratchname.h"
#include "platform/hostlibs/lexstore/lexdatabase.h"
#include "platform/hostlibs/lexstore/lexplace.h"
#include "platform/hostlibs/lexstore/lexsession.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

std::atomic<void (*)(const char*)> g_createHook{nullptr};  // tests only
thread_local int t_systemError = 0;                        // LexCreateSystemError

// A creation failed in the storage: its system reason kept for the caller.
int StorageFailed(int error) {
  t_systemError = error;
  return LEX_E_IO;
}

constexpr const char* kBuildingMark = ".creating";

// The scratch this creation made and the companions the engine made beside it: nobody else
// gives a file this process's scratch name, and a companion goes only as this user's regular
// file.
void RemoveBuilding(const win::HeldFolder& folder, const std::string& name, int made) {
  folder.RemoveScratch(name, made);
  for (const char* suffix : {"-wal", "-shm", "-journal", "-locks"}) {
    struct stat status {};
    const win::Descriptor companion = folder.Look(name + suffix, status);
    if (companion && S_ISREG(status.st_mode) && status.st_uid == ::geteuid())
      folder.RemoveMade(name + suffix, companion.Get());
  }
}

}  // namespace

void lexstore::SetCreateHookForTesting(void (*hook)(const char*)) { g_createHook = hook; }

extern "C" int LexCreateSystemError() { return t_systemError; }

extern "C" int LexCreateDictionary(long handle, const char* path, int kind, int languagePair) {
  if (lexstore::FindSession(handle) == nullptr) return LEX_E_HANDLE;
  if (path == nullptr || *path == '\0') return LEX_E_ARGUMENT;
  const std::string target = path;
  auto folder = std::make_shared<const win::HeldFolder>(target);
  if (const int rc = lexstore::JudgeWalk(*folder, target); rc != LEX_OK) return rc;
  if (!folder->IsOpen()) return LEX_E_IO;
  return lexstore::LexCreateDictionaryAt(handle, folder, folder->Name(), target, kind,
                                         languagePair);
}

int lexstore::LexCreateDictionaryAt(long handle, const std::shared_ptr<const win::HeldFolder>& held,
                                    const std::string& name, const std::string& target, int,
                                    int languagePair) {
  if (lexstore::FindSession(handle) == nullptr) return LEX_E_HANDLE;
  t_systemError = 0;
  if (!held || !held->IsOpen() || name.empty() || name.find('/') != std::string::npos)
    return LEX_E_ARGUMENT;
  const win::HeldFolder& folder = *held;
  struct stat status {};
  // Any name counts, a link that points nowhere included: it is not ours to replace.
  if (name == "." || folder.Look(name, status)) return LEX_E_EXISTS;
  // A dictionary is kept only where nobody else can put files beside it (lexstore.h).
  if (const int rc = lexstore::JudgeFolder(folder, target); rc != LEX_OK) return rc;
  if (const int rc = lexstore::JudgeReach(folder, target); rc != LEX_OK) return rc;
  // What creations killed before they finished left, under the names they build under.
  win::RemoveStaleScratchFiles(folder.Path());
  // A scratch name of this process, reserved as an empty file no other creation can take.
  std::string made;
  const win::Descriptor building = folder.CreateScratch(name, kBuildingMark, made);
  if (!building) return StorageFailed(errno);
  // Others may read a dictionary, never write it, whatever the umask: its companions take
  // its mode. In a folder a group shares, the group's members write it too.
  const std::optional<gid_t> group = lexstore::SharedGroup(folder);
  if (const int error = group ? win::SetSharedMadeMode(building.Get(), *group, folder.Status())
                              : win::SetMadeMode(building.Get(), win::kMadeFileMode)) {
    RemoveBuilding(folder, made, building.Get());
    return StorageFailed(error);
  }
  // The engine opens by name: through the folder held, so the scratch it builds is this one.
  const std::string buildingPath = folder.Path() + "/" + made;
  int rc = lexstore::Database::Create(buildingPath, languagePair, true);
  if (rc == LEX_E_IO) StorageFailed(lexstore::Database::CreateSystemError());
  if (rc == LEX_OK) {
    if (const auto hook = g_createHook.load()) hook(buildingPath.c_str());
    // Renamed where the file system can refuse to replace: a link would show the file
    // under two names until the building name is removed, and a file of two names is not
    // opened for writing (a process opening it in that moment, or this one killed then,
    // would leave it so).
    int error = folder.Rename(made, name, RENAME_NOREPLACE);
    if (error != 0 && error != EEXIST) {
      error = ::linkat(folder.Fd(), made.c_str(), folder.Fd(), name.c_str(), 0) == 0 ? 0 : errno;
      if (error != 0 && error != EEXIST && !folder.Look(name, status)) {
        // A file system without links: a rename is the next best (it would replace a file
        // made in the instant since the check above).
        error = folder.Rename(made, name);
        if (error != 0) rc = StorageFailed(error);
      } else if (error == EEXIST) {
        rc = LEX_E_EXISTS;
      }
    } else if (error == EEXIST) {
      rc = LEX_E_EXISTS;
    }
  }
  RemoveBuilding(folder, made, building.Get());
  return rc;
}
