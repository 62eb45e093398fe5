// Creating a dictionary in one step as the file system sees it. Building the schema and the
// system record commits once, but a process killed inside that commit leaves a file that
// cannot be opened, and a caller that writes the record afterwards leaves a file with the
// wrong language pair when it dies in between. So the file is built whole under a
// temporary name and then linked to its own name, which fails rather than replaces when
// the name was taken meanwhile.

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/hostlibs/lexstore/lexdatabase.h"
#include "platform/hostlibs/lexstore/lexsession.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

std::atomic<void (*)(const char*)> g_createHook{nullptr};  // tests only

void RemoveWithCompanions(const std::string& path) {
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-journal", "-locks"})
    std::filesystem::remove(path + suffix, ec);
}

}  // namespace

void lexstore::SetCreateHookForTesting(void (*hook)(const char*)) { g_createHook = hook; }

extern "C" int LexCreateDictionary(long handle, const char* path, int, int languagePair) {
  if (lexstore::FindSession(handle) == nullptr) return LEX_E_HANDLE;
  if (path == nullptr || *path == '\0') return LEX_E_ARGUMENT;
  const std::string target = path;
  std::error_code ec;
  if (std::filesystem::exists(target, ec)) return LEX_E_EXISTS;
  const std::string building = target + ".creating";
  RemoveWithCompanions(building);
  int rc = lexstore::Database::Create(building, languagePair);
  if (rc != LEX_OK) return rc;
  if (const auto hook = g_createHook.load()) hook(building.c_str());
  std::filesystem::create_hard_link(building, target, ec);
  if (ec && !std::filesystem::exists(target)) {
    // A file system without links: a rename is the next best (it would replace a file
    // made in the instant since the check above).
    ec.clear();
    std::filesystem::rename(building, target, ec);
    if (ec) rc = LEX_E_IO;
  } else if (ec) {
    rc = LEX_E_EXISTS;
  }
  RemoveWithCompanions(building);
  return rc;
}
