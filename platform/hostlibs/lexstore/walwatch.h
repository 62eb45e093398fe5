#pragma once
// Tells, without a system call, whether any connection committed to a dictionary since a
// moment noted before. It reads the header of the database's write-ahead-log index (the
// "-shm" memory every connection in WAL mode shares): SQLite's documented WAL-index format
// puts a 48-byte header first whose change counter and frame count move with every
// committed transaction (and with every restart of the log). Where the index is not
// mapped, every question answers "changed", so callers fall back to reading afresh; so
// it is for a connection in exclusive locking mode, which keeps its index to itself.
//
// The index is the connection's own mapping, asked of SQLite's file layer: opening and
// closing the "-shm" file ourselves would drop the locks SQLite holds on it in this
// process (a POSIX lock belongs to the process and goes with any close of the file), and
// another process would then take the index for unused and rebuild it under our feet.

#include <array>
#include <cstddef>

struct sqlite3;

namespace lexstore {

class WalWatch {
 public:
  using Stamp = std::array<unsigned char, 48>;

  WalWatch() = default;
  WalWatch(const WalWatch&) = delete;
  WalWatch& operator=(const WalWatch&) = delete;

  // Takes the index of db's main database. Call after a read (when the connection holds
  // the index open); the watch must not be asked after db is closed.
  void Open(sqlite3* db);
  bool Watching() const { return header_ != nullptr; }
  // Notes the current header; false when not mapped.
  bool Note(Stamp& stamp) const;
  // True when nothing was committed since stamp was noted (and it was noted).
  bool Unchanged(const Stamp& stamp) const;

 private:
  const volatile unsigned char* header_ = nullptr;
};

}  // namespace lexstore
