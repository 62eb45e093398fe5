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
// The stamp only spares a reader a kernel call: changes and reads for editing still ask
// the kernel, and a lock's holder relies on nothing else. Whoever may write the companion
// can write an old stamp back, and then a plain read may miss an entry being edited, no
// more. A companion cut short under the mapping is caught (sharedguard.h): from then on
// this reader asks the kernel every time. Sessions of a build before the stamp lock
// without changing it, so all sessions of one dictionary must be of this build or later.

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
  // companion without a stamp then gets its first one. Without a stamp Read knows nothing.
  void Open(int fd, bool writable);
  // Writes a fresh stamp through fd (not the mapping: a companion cut short grows back);
  // false when the write failed.
  bool Renew();
  // The stamp now; nothing when it is not mapped or the companion was cut short under it.
  std::optional<std::uint64_t> Read();

 private:
  void Unmap();

  int fd_ = -1;
  std::uint64_t next_ = 0;  // the random sequence of this session's stamps
  void* mapping_ = nullptr;
  const volatile std::uint64_t* stamp_ = nullptr;
  std::unique_ptr<win::SharedMemoryGuard> guard_;
};

}  // namespace lexstore
