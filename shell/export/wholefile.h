#pragma once
// A file written whole or not at all: the text goes into a scratch file of this process
// beside the target ("TARGET.<process>-<random>.part", created new so no other file is
// taken over), which replaces the target in one step when committed. Until then the target
// is as it was; a scratch that is not committed is removed. A target that exists and is no
// plain file (a pipe, a device) is written straight, as nothing can replace it.
//
//   WholeFile file(path);
//   if (!file.IsOpen() || !file.Write(text) || !file.Commit()) ... the target is unchanged

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/classlib/cstring.h"

class WholeFile {
 public:
  // path: Windows-1252, as the system names files.
  explicit WholeFile(const CString& path);
  ~WholeFile();
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;

  bool IsOpen() const { return m_file != nullptr; }
  // False once a write failed; later writes are not tried.
  bool Write(std::string_view text);
  // Closes the file and puts it in the target's place; false when anything failed (the
  // scratch is removed then).
  bool Commit();

 private:
  void Discard();

  std::string m_target;   // UTF-8, as the file system takes it
  std::string m_scratch;  // empty when the target is written straight
  std::FILE* m_file = nullptr;
  bool m_failed = false;
};
