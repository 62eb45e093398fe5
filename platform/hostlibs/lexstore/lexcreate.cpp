// Creating a dictionary in one step as the file system sees it. Building the schema and the
// system record commits once, but a process killed inside that commit leaves a file that
// cannot be opened, and a caller that writes the record afterwards leaves a file with the
// wrong language pair when it dies in between. So the file is built whole under a
// temporary name and then renamed (or, where the file system cannot refuse to replace,
// linked) to its own name, which fails rather than replaces when the name was taken
// meanwhile. Each creation builds under a name of its own: two
// creations of one dictionary at once must not remove or link each other's file.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/hostlibs/lexstore/lexdatabase.h"
#include "platform/hostlibs/lexstore/lexsession.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

std::atomic<void (*)(const char*)> g_createHook{nullptr};  // tests only

namespace fs = std::filesystem;

constexpr const char* kBuildingMark = ".creating";

void RemoveWithCompanions(const std::string& path) {
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-journal", "-locks"})
    fs::remove(path + suffix, ec);
}

// The process id in "<name>.creating.<pid>.<random>" (with or without a companion suffix),
// or 0 when name is not exactly such a file of target: a file of the user's that merely
// starts alike is never taken for a leftover.
long BuilderOf(const std::string& name, const std::string& target) {
  const std::string prefix = target + kBuildingMark + ".";
  if (name.compare(0, prefix.size(), prefix) != 0) return 0;
  const std::string_view rest = std::string_view(name).substr(prefix.size());
  std::size_t at = 0;
  long pid = 0;
  while (at < rest.size() && rest[at] >= '0' && rest[at] <= '9' && at < 10)
    pid = pid * 10 + (rest[at++] - '0');
  if (at == 0 || at >= rest.size() || rest[at] != '.') return 0;
  const std::size_t hex = ++at;
  while (at < rest.size() && std::isxdigit(static_cast<unsigned char>(rest[at]))) ++at;
  if (at == hex) return 0;
  const std::string_view suffix = rest.substr(at);
  if (!suffix.empty() && suffix != "-wal" && suffix != "-shm" && suffix != "-journal" &&
      suffix != "-locks")
    return 0;
  return pid > 0 && pid <= std::numeric_limits<pid_t>::max() ? pid : 0;
}

// Whether a leftover was changed so lately that its builder may still be at work where this
// process cannot see it (another host sharing the folder, another pid namespace). Building
// an empty dictionary takes far less than this.
bool RecentlyChanged(const fs::path& path) {
  std::error_code ec;
  const auto changed = fs::last_write_time(path, ec);
  return !ec && changed > fs::file_time_type::clock::now() - std::chrono::minutes(10);
}

// Removes what creations of target killed before they finished left beside it: the files of
// builders no longer running (a running one's may still be linked), and the single name
// that earlier versions built under.
void RemoveLeftovers(const std::string& target) {
  RemoveWithCompanions(target + kBuildingMark);
  const fs::path folder = fs::path(target).parent_path();
  const std::string name = fs::path(target).filename().string();
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const long pid = BuilderOf(it->path().filename().string(), name);
    if (pid == 0 || pid == ::getpid()) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    if (RecentlyChanged(it->path())) continue;
    std::error_code ignored;
    fs::remove(it->path(), ignored);
  }
}

// Reserves "<target>.creating.<pid>.<random>" as an empty file that no other creation can
// take; empty when the folder refuses it.
std::string ReserveBuildingName(const std::string& target) {
  std::random_device device;
  std::mt19937_64 random((static_cast<unsigned long long>(device()) << 32) ^ device());
  for (int attempt = 0; attempt < 8; ++attempt) {
    char tail[64];
    std::snprintf(tail, sizeof tail, "%s.%ld.%llx", kBuildingMark, static_cast<long>(::getpid()),
                  static_cast<unsigned long long>(random()));
    const std::string name = target + tail;
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      return name;
    }
    if (errno != EEXIST) break;
  }
  return {};
}

}  // namespace

void lexstore::SetCreateHookForTesting(void (*hook)(const char*)) { g_createHook = hook; }

extern "C" int LexCreateDictionary(long handle, const char* path, int, int languagePair) {
  if (lexstore::FindSession(handle) == nullptr) return LEX_E_HANDLE;
  if (path == nullptr || *path == '\0') return LEX_E_ARGUMENT;
  const std::string target = path;
  std::error_code ec;
  // Any name counts, a link that points nowhere included: it is not ours to replace.
  if (fs::exists(fs::symlink_status(target, ec))) return LEX_E_EXISTS;
  RemoveLeftovers(target);
  const std::string building = ReserveBuildingName(target);
  if (building.empty()) return LEX_E_IO;
  int rc = lexstore::Database::Create(building, languagePair, true);
  if (rc == LEX_OK) {
    if (const auto hook = g_createHook.load()) hook(building.c_str());
    // Renamed where the file system can refuse to replace: a link would show the file
    // under two names until the building name is removed, and a file of two names is not
    // opened for writing (a process opening it in that moment, or this one killed then,
    // would leave it so).
    ec.clear();
    const bool placed =
        ::renameat2(AT_FDCWD, building.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0;
    if (!placed && errno == EEXIST) {
      ec = std::make_error_code(std::errc::file_exists);
    } else if (!placed) {
      fs::create_hard_link(building, target, ec);
    }
    std::error_code probe;
    if (placed) {
      // In place under its own name, and only there.
    } else if (ec && ec != std::errc::file_exists &&
               !fs::exists(fs::symlink_status(target, probe))) {
      // A file system without links: a rename is the next best (it would replace a file
      // made in the instant since the check above).
      ec.clear();
      fs::rename(building, target, ec);
      if (ec) rc = LEX_E_IO;
    } else if (ec) {
      rc = LEX_E_EXISTS;
    }
  }
  RemoveWithCompanions(building);
  return rc;
}
