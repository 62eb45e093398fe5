#pragma once
// A named file mapping: a block of shared memory that two processes reach by name. Built
// on POSIX shared memory; the whole object stays mapped read/write while it is open.

#include <cstddef>
#include <span>
#include <string>

#include "platform/win/kernelobject.h"

namespace win {

class NamedFileMapping {
 public:
  // Creates the object with `size` bytes, or opens it when another process created it
  // first; an object opened here holds at least `size` bytes. `name` is the plain name
  // ("hvSetMemory"); it lives in `user`'s namespace (see kernelobject.h).
  NamedFileMapping(const std::string& name, std::size_t size, UserId user);
  ~NamedFileMapping();
  NamedFileMapping(const NamedFileMapping&) = delete;
  NamedFileMapping& operator=(const NamedFileMapping&) = delete;

  // True when this process created the object; the creator removes the name when it closes.
  bool Created() const { return created_; }
  std::span<std::byte> View() const { return {base_, size_}; }
  const std::string& PosixName() const { return posixName_; }

 private:
  std::string posixName_;
  std::size_t size_ = 0;
  std::byte* base_ = nullptr;
  bool created_ = false;
};

}  // namespace win
