#pragma once
// Locks on single entries of one dictionary, shared between sessions and processes.
// Each entry maps to one byte of the companion file "<dictionary>-locks"; a session
// holds an open-file-description write lock on that byte while it edits the entry. The
// lock belongs to the session's own descriptor (so sessions of one process exclude each
// other) and the kernel drops it when the descriptor closes or the process dies.

#include <sys/types.h>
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

  // Opens (creating if needed) the lock file beside the dictionary. False when the
  // file cannot be opened; the dictionary then works without cross-session locks.
  bool Open(const std::string& dictionaryPath);
  // 0 when this session now holds the entry's lock (or held it), 24 when another does.
  int Acquire(char kind, std::string_view key);
  // 0 when no other session holds the entry's lock, 24 when one does.
  int Probe(char kind, std::string_view key) const;
  // Gives up every lock of this session.
  void ReleaseAll();

 private:
  int fd_ = -1;
  std::unordered_set<off_t> held_;  // offsets this session locked, to skip repeats
};

}  // namespace lexstore
