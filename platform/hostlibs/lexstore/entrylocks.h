#pragma once
// Locks on single entries of one dictionary, shared between sessions and processes.
// Each entry maps to one byte of the companion file "<dictionary>-locks"; a session
// holds an open-file-description write lock on that byte while it edits the entry. The
// lock belongs to the session's own descriptor (so sessions of one process exclude each
// other) and the kernel drops it when the descriptor closes or the process dies.
//
// A session that may write needs working locks: without them a second session would
// overwrite an entry the first is editing. So opening for writing fails (LEX_E_LOCKS)
// when the companion cannot be opened for writing or does not take locks, and every
// failure of a lock call other than "held by another" is LEX_E_LOCKS, never "free". A
// session that only reads cannot change an entry: it takes no locks when the companion
// cannot be opened for writing, and sees other sessions' locks whenever it can read it.
//
// Most of the time nobody holds an entry lock, and asking the kernel for every read and
// write would cost a system call each. So the companion's first bytes hold a count of
// the sessions that hold entry locks, shared through a mapping: a session counts itself
// in before its first lock of a transaction and out after its last, and a probe finds
// "free" without a system call while nobody else is counted. A session holds a read lock
// on a byte past every entry's byte while it is counted in; a process that dies leaves
// its count behind but loses that lock, so a writer that opens the dictionary and can
// take the byte exclusively knows nobody is counted in and sets the count back to 0.
// A stale count only makes probes ask the kernel, it never hides a lock.

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

namespace lexstore {

class EntryLocks {
 public:
  EntryLocks() = default;
  ~EntryLocks();
  EntryLocks(const EntryLocks&) = delete;
  EntryLocks& operator=(const EntryLocks&) = delete;

  // Opens the companion beside the dictionary, creating it with the dictionary file's
  // permissions (and owner, where allowed) so that whoever may write the dictionary may
  // lock its entries. 0, or LEX_E_LOCKS when writable and the locks cannot work.
  int Open(const std::string& dictionaryPath, bool writable);
  // 0 when this session now holds the entry's lock (or held it), 24 when another does,
  // LEX_E_LOCKS when the lock call failed. A session without a writable companion takes
  // no lock and answers as Probe.
  int Acquire(char kind, std::string_view key);
  // 0 when no other session holds the entry's lock, 24 when one does, LEX_E_LOCKS when
  // the lock call failed.
  int Probe(char kind, std::string_view key) const;
  // Gives up every lock of this session.
  void ReleaseAll();

 private:
  // The shared count of sessions holding entry locks; mapped whenever canLock_ is set
  // (null only for a session that takes no locks).
  std::atomic<std::uint32_t>* Holders() const;
  bool CountIn();
  void CountOut();
  bool MapCount(bool writable);

  int fd_ = -1;
  void* map_ = nullptr;             // the companion's first page
  bool canLock_ = false;            // fd_ is open for writing: this session may lock
  std::unordered_set<off_t> held_;  // offsets this session locked, to skip repeats
};

}  // namespace lexstore
