/*
 * Lists a folder through opendir and readdir and keeps the entries whose names fit the last part
 * of a wide path. FindFiles splits the path into folder and mask, maps the folder to its native
 * name and tests each entry with WildcardMatch; an entry that fits is then looked at with stat for
 * its size and attributes. An unreadable folder and one without matches give the same empty list.
 */
#include "platform/win/findfile.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include "platform/win/codepage.h"
#include "platform/win/volumes.h"

namespace win {
namespace {

char16_t Fold(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c; }

}  // namespace

// A mismatch after a '*' goes back to the last star and lets it take one more character. For "a*c"
// and "abcc" the star takes "b", then also the first "c", and the last "c" matches.
bool WildcardMatch(std::u16string_view pattern, std::u16string_view name) {
  if (pattern == u"*.*" || pattern == u"*") return true;
  // Iterative matching with one back-tracking point for the last '*'.
  size_t p = 0, n = 0, starP = std::u16string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || Fold(pattern[p]) == Fold(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      starP = p++;
      starN = n;
    } else if (starP != std::u16string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

std::vector<FindData> FindFiles(const std::u16string& pattern) {
  std::vector<FindData> result;
  const auto cut = pattern.find_last_of(u"\\/:");
  const std::u16string folder = cut == std::u16string::npos ? u"" : pattern.substr(0, cut + 1);
  const std::u16string mask = cut == std::u16string::npos ? pattern : pattern.substr(cut + 1);
  // A path that ends in a separator names no entry, so it finds nothing.
  if (mask.empty()) return result;
  std::string nativeFolder = folder.empty() ? std::string(".") : NativeFileName(folder);
  if (nativeFolder.empty()) return result;
  const bool hasWildcard = mask.find_first_of(u"*?") != std::u16string::npos;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(nativeFolder.c_str()), ::closedir);
  if (!dir) return result;
  if (nativeFolder.back() != '/') nativeFolder.push_back('/');
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::u16string name = Utf8ToUtf16(entry->d_name);
    const bool matches = hasWildcard ? WildcardMatch(mask, name)
                                     : name.size() == mask.size() && WildcardMatch(mask, name);
    if (!matches) continue;
    struct stat st {};
    FindData data{name, 0, FILE_ATTRIBUTE_NORMAL};
    // stat follows links; a link that leads nowhere stays in the list with size 0.
    if (::stat((nativeFolder + entry->d_name).c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) {
        data.attributes = FILE_ATTRIBUTE_DIRECTORY;
      } else {
        data.size = static_cast<int64_t>(st.st_size);
        data.attributes = FILE_ATTRIBUTE_ARCHIVE;
      }
      if ((st.st_mode & 0222) == 0) data.attributes |= FILE_ATTRIBUTE_READONLY;
    }
    if (entry->d_name[0] == '.' && name != u"." && name != u"..") {
      data.attributes |= FILE_ATTRIBUTE_HIDDEN;
    }
    result.push_back(std::move(data));
  }
  return result;
}

}  // namespace win
