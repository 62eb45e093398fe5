#pragma once
// Writing a generated source file for the build tools (rcgen, tablegen). The file is
// rewritten only when its text changes, so the build does not recompile what did not
// change, and through a temporary file and a rename, so an interrupted build never leaves
// a half-written source behind. Returns the name that could not be written, or "".

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace buildtools {

inline std::string WriteGeneratedFile(const std::string& path, const std::string& text) {
  std::ifstream old(path, std::ios::binary);
  std::ostringstream oldText;
  if (old) oldText << old.rdbuf();
  if (old && oldText.str() == text) return "";
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) return tmp;
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) return path;
  return "";
}

}  // namespace buildtools
