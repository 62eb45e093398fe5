#include "display/libraryfolder.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/classlib/modulestate.h"
#include "platform/classlib/resmodule.h"

void ComputeWorkingDir(char (&folder)[kWorkingDirSize]) {
  char path[kWorkingDirSize] = {};
  GetModuleFileName(AfxGetModuleState()->m_hCurrentInstanceHandle, path, kWorkingDirSize);
  // The folder is everything up to the last backslash. The library's file is not named
  // after the application name here ("libGlossview.so"), so the folder is found by the
  // separator rather than by cutting the length of "<app name>.exe".
  const std::string full(path);
  const std::size_t slash = full.rfind('\\');
  const std::string found = slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
  const std::size_t length = std::min(found.size(), kWorkingDirSize - 1);
  std::memcpy(folder, found.data(), length);
  folder[length] = '\0';
}
