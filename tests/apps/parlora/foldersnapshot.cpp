/*
 * Turns a folder tree into a map of path to descriptive text, so that two states compare with a
 * plain ==.
 */
#include "foldersnapshot.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "parlorarun.h"

namespace parloratest {

std::map<std::string, std::string> FolderSnapshot(const std::string& folder) {
  std::map<std::string, std::string> seen;
  std::error_code error;
  // With the error code, a folder that cannot be opened gives an empty map instead of throwing.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
    const std::string path = entry.path().string();
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) continue;
    // The mode includes the type bits: a regular file with 0644 reads 33188.
    std::string what = "uid " + std::to_string(status.st_uid) + " mode " +
                       std::to_string(status.st_mode) + " links " + std::to_string(status.st_nlink);
    // std::hash need only agree within one program run, so don't store snapshots.
    if (S_ISREG(status.st_mode))
      what += " bytes #" + std::to_string(std::hash<std::string>{}(ReadFile(path)));
    seen[path] = what;
  }
  return seen;
}

std::map<std::string, std::string> RunnerSnapshot(const std::string& folder) {
  std::map<std::string, std::string> seen = FolderSnapshot(folder);
  // Only top-level names go; a stdout.txt in a subfolder stays.
  for (const char* name : {"stdin.txt", "stdout.txt", "stderr.txt", "status.txt"})
    seen.erase((std::filesystem::path(folder) / name).string());
  return seen;
}

}  // namespace parloratest
