#pragma once
// Shared memory that a process of another user can cut short under our mapping (the object
// belongs to that user, who may truncate it at any time): an access past the object's new
// end would end this process with SIGBUS. Inside a guarded range it does not. The page
// that faulted is replaced by a private page of zeros, the access goes on there, and the
// range counts as damaged from then on; the owner of the range asks Damaged() after each
// use and gives the object up. Every range that holds the page is marked. An access
// outside every guarded range goes to the handler from before (or ends the process as
// before); a SIGBUS sent by another process is ignored, and the guard stays in place.
//
// The fault handler is one per process and finds the ranges without any lock, so they are
// kept in a small fixed table: a guard that finds no free place guards nothing.

#include <cstddef>

namespace win {

class SharedMemoryGuard {
 public:
  // Guards the pages that hold [base, base + size).
  SharedMemoryGuard(const void* base, std::size_t size);
  ~SharedMemoryGuard();
  SharedMemoryGuard(const SharedMemoryGuard&) = delete;
  SharedMemoryGuard& operator=(const SharedMemoryGuard&) = delete;

  // An access found the object cut short.
  bool Damaged() const;
  // False when the table was full: an access past the object's end then faults.
  bool Guarding() const { return slot_ >= 0; }

 private:
  int slot_ = -1;
};

}  // namespace win
