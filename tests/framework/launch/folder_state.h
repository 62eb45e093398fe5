#pragma once
// What a folder holds, for comparing it before and after: every entry below it by its
// relative name, with its kind, permission bits and content (a link's target), sorted.

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace launchtest {

inline std::vector<std::string> FolderState(const std::filesystem::path& Folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(Folder)) {
    struct stat st {};
    ::lstat(entry.path().c_str(), &st);
    std::ostringstream line;
    line << entry.path().lexically_relative(Folder).string() << " mode " << std::oct
         << (st.st_mode & 07777) << std::dec;
    if (S_ISLNK(st.st_mode)) {
      line << " link to " << fs::read_symlink(entry.path()).string();
    } else if (S_ISDIR(st.st_mode)) {
      line << " folder";
    } else {
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      const std::string content = bytes.str();
      // Short contents as they are, so that a difference reads at once.
      if (content.size() <= 64)
        line << " file: " << content;
      else
        line << " file of " << content.size() << " bytes, hash "
             << std::hash<std::string>{}(content);
    }
    entries.push_back(line.str());
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

}  // namespace launchtest
