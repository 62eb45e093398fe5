#pragma once
// A new file that has no name until it is whole. It is written and dated under no name in
// its folder and then named in one step, so no reader ever finds it half-written, and a
// process that dies before naming it leaves nothing behind. Naming it costs one directory
// entry, where a temporary name renamed into place costs three changes of the folder.
//
// Not every file system makes unnamed files, and naming one goes through /proc: where
// either is missing, Opened() or Name() fails and the caller writes a named temporary file
// instead. Names are wide Windows-form names (volumes.h maps them to native ones).

#include <cstdint>
#include <string_view>

#include "platform/files/mademodes.h"

namespace win {

class UnnamedFile {
 public:
  // A new unnamed file in Folder, open for reading and writing, made with Mode (which the
  // umask or the folder's default ACL may narrow): named later, it has its mode already.
  explicit UnnamedFile(std::u16string_view Folder, mode_t Mode = kMadeFileMode);
  ~UnnamedFile();  // an unnamed file is gone with its handle
  UnnamedFile(const UnnamedFile&) = delete;
  UnnamedFile& operator=(const UnnamedFile&) = delete;

  // False, with errno kept, when no unnamed file could be made.
  bool Opened() const { return handle_ >= 0; }
  // Stays with this object (closed with it).
  int Handle() const { return handle_; }
  // Sets the modification (and access) time; false with errno kept.
  bool SetModifiedTime(int64_t Seconds);
  // Gives the file the name Path, in the folder it was made in, when nothing has that name;
  // else false with errno kept: EEXIST when the name is taken (by anything, a symbolic link
  // included: it is neither followed nor replaced).
  bool Name(std::u16string_view Path);

 private:
  int handle_ = -1;
};

}  // namespace win
