#pragma once
// Tells, without a system call, whether any connection committed to a dictionary since a
// moment noted before. It maps the header of the database's write-ahead-log index (the
// "-shm" file every connection in WAL mode shares): SQLite's documented WAL-index format
// puts a 48-byte header first whose change counter and frame count move with every
// committed transaction (and with every restart of the log). Where the index cannot be
// mapped, every question answers "changed", so callers fall back to reading afresh.

#include <array>
#include <cstddef>
#include <string>

namespace lexstore {

class WalWatch {
 public:
  using Stamp = std::array<unsigned char, 48>;

  WalWatch() = default;
  ~WalWatch();
  WalWatch(const WalWatch&) = delete;
  WalWatch& operator=(const WalWatch&) = delete;

  // Maps the index of the database at path. Call only while a connection of this session
  // holds it open (after a read), so the file mapped is the one SQLite uses.
  void Open(const std::string& databasePath);
  bool Watching() const { return header_ != nullptr; }
  // Notes the current header; false when not mapped.
  bool Note(Stamp& stamp) const;
  // True when nothing was committed since stamp was noted (and it was noted).
  bool Unchanged(const Stamp& stamp) const;

 private:
  const unsigned char* header_ = nullptr;
  std::size_t length_ = 0;
};

}  // namespace lexstore
