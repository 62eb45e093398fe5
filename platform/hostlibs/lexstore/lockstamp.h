#pragma once
// The stamp of the entry locks (entrylocks.h): the first eight bytes of the companion
// "<dictionary>-locks", which let a plain read skip its lock call while no other session
// holds any entry lock.
//
// A session that may lock writes a fresh random stamp after it took the first lock of a
// transaction (before the call that took it returns) and again after it let them all go.
// A reader maps the stamp, asks the kernel once for any lock on the whole companion, and
// while the stamp stays as it was, knows the answer without asking again: a session that
// locked since changed the stamp before its lock call returned, and one that held a lock
// then still holds it (locks are let go only all at once, which changes the stamp too).
//
// A session that may lock writes its stamps through a shared writable mapping: a store
// reaches every other mapping of the companion (and every read of the file) at once, where
// a write call would cost a system call twice per transaction. Should the companion have
// been cut short under the mapping, the store lands on a private page (sharedguard.h); the
// session then writes through the descriptor from then on, which grows the companion back.
//
// The stamp only spares a reader a kernel call: changes and reads for editing still ask
// the kernel, and a lock's holder relies on nothing else. Whoever may write the companion
// can write an old stamp back (or cut it short within its first eight bytes, which leaves
// the rest of a stamp stored through the mapping outside the file), and then a plain read
// may miss an entry being edited, no more. A companion cut short under the mapping is
// caught (sharedguard.h): from then on this reader asks the kernel every time. Sessions of
// a build before the stamp lock without changing it, so all sessions of one dictionary
// must be of this build or later.

#include <cstdint>
#include <memory>
#include <optional>

namespace win {
class SharedMemoryGuard;
}

namespace lexstore {

class LockStamp {
 public:
  LockStamp();
  ~LockStamp();
  LockStamp(const LockStamp&) = delete;
  LockStamp& operator=(const LockStamp&) = delete;

  // Maps the stamp of the open companion fd. writable: fd is open for writing; a
  // companion without a stamp then gets its first one, and the mapping may be written.
  // Without a stamp Read knows nothing.
  void Open(int fd, bool writable);
  // Writes a fresh stamp: through the mapping while it holds the companion's first bytes,
  // otherwise through fd (a companion cut short grows back). False when the write failed.
  bool Renew();
  // The stamp now; nothing when it is not mapped or the companion was cut short under it.
  std::optional<std::uint64_t> Read();

 private:
  void Unmap();
  // Writes stamp through fd; false when it failed.
  bool WriteThroughFile(std::uint64_t stamp);

  int fd_ = -1;
  std::uint64_t next_ = 0;  // the random sequence of this session's stamps
  void* mapping_ = nullptr;
  volatile std::uint64_t* stamp_ = nullptr;
  bool writable_ = false;  // the mapping may be written
  std::unique_ptr<win::SharedMemoryGuard> guard_;
};

}  // namespace lexstore
