/*
 * Tests a path with lstat, which examines a link itself.
 */
#include "platform/win/filelinks.h"

#include <sys/stat.h>

#include <string>

#include "platform/win/volumes.h"

namespace win {

bool IsSymbolicLink(std::u16string_view path) {
  // A trailing slash would make lstat follow the link; a lone "/" stays.
  std::string native = NativeFileName(path);
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  struct stat st {};
  return !native.empty() && ::lstat(native.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace win
