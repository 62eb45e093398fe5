#pragma once
// A named file mapping: a block of shared memory that two processes reach by name. Built
// on a file in the user's object folder (objectfolder.h), else on POSIX shared memory; the
// whole object stays mapped read/write while it is open.

#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include <sys/types.h>

#include "platform/files/actasuser.h"
#include "platform/win/kernelobject.h"
#include "platform/win/sharedguard.h"

namespace win {

class NamedFileMapping {
 public:
  // What an open does with an object shorter than asked: grow it (a creator died before
  // sizing it), or, when its being cut short must stay seen by every process that has it
  // open, refuse it with SystemError EIO once its creator had time to size it.
  enum class ShortObject { Grow, Refuse };

  // Creates the object with `size` bytes, or opens it when another process created it
  // first; an object opened here holds at least `size` bytes. `name` is the plain name
  // ("hvSetMemory"); it lives in `user`'s namespace (see kernelobject.h).
  NamedFileMapping(const std::string& name, std::size_t size, UserId user,
                   ShortObject shortObject = ShortObject::Grow);
  ~NamedFileMapping();
  NamedFileMapping(const NamedFileMapping&) = delete;
  NamedFileMapping& operator=(const NamedFileMapping&) = delete;

  // True when this process created the object; the creator removes the name when it closes.
  bool Created() const { return created_; }
  // The name stays when this object goes, though it made it: other processes use it.
  void KeepName() { created_ = false; }
  // The mapped view. Memory another process owns can be cut short under it: an access
  // past the new end then reads zeros (sharedguard.h) and Damaged() holds from then on.
  // Data from a peer goes through ReadAt and WriteAt, which see the object as it is.
  std::span<std::byte> View() const { return {base_, size_}; }
  bool Damaged() const { return guard_ && guard_->Damaged(); }
  // Raises the error for a view found damaged, naming the object as `what`: SystemError
  // EIO "... was cut short by another process" when the object is shorter than the view
  // (or was, and grew again), ENOSPC "... the shared memory space ... is full" when it is
  // whole and its file system had no room for a page of it.
  [[noreturn]] void ThrowDamaged(const std::string& what) const;
  std::size_t Size() const { return size_; }

  // Copies through the guarded view; once the view has found the object cut short, through
  // the object's descriptor, which sees it as it is now. An object cut short makes ReadAt
  // answer false instead of faulting. A range outside the mapping's size answers false; a
  // failure of the system raises SystemError.
  bool ReadAt(std::size_t offset, void* out, std::size_t count) const;
  // Writing into an object cut short grows it again.
  bool WriteAt(std::size_t offset, const void* data, std::size_t count) const;
  const std::string& PosixName() const { return posixName_; }

  // An exclusive mark on the object, held by this open of it (an open-file-description
  // lock on its descriptor). It lives in the kernel, never in the shared memory, and the
  // kernel drops it when the holder closes the object or dies. TryLock answers false
  // while another open holds it.
  bool TryLock() const;
  void Unlock() const;
  bool LockedElsewhere() const;

 private:
  // The view may be copied from and to: guarded, and whole so far.
  bool Copyable() const { return guard_ && guard_->Guarding() && !guard_->Damaged(); }
  // The object's file, in the user's object folder.
  int OpenObject(int flags, mode_t mode) const;
  void RemoveName() const;

  OwnedFile folder_;       // the user's object folder (objectfolder.h)
  std::string fileName_;   // the object's name in it
  std::string posixName_;  // where the object is, for messages
  std::size_t size_ = 0;
  std::byte* base_ = nullptr;
  int fd_ = -1;
  bool created_ = false;
  std::unique_ptr<SharedMemoryGuard> guard_;
};

}  // namespace win
