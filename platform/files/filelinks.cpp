#include "platform/files/filelinks.h"

#include <sys/stat.h>

#include <string>

#include "platform/win/volumes.h"

namespace win {

bool IsSymbolicLink(std::u16string_view path) { return KindOf(path) == PathKind::kLink; }

PathKind KindOf(std::u16string_view path) {
  std::string native = NativeFileName(path);
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  struct stat st {};
  if (native.empty() || ::lstat(native.c_str(), &st) != 0) return PathKind::kMissing;
  if (S_ISLNK(st.st_mode)) return PathKind::kLink;
  return S_ISDIR(st.st_mode) ? PathKind::kFolder : PathKind::kOther;
}

}  // namespace win
