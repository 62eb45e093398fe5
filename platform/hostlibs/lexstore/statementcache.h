#pragma once
// The prepared statements of one connection, found by the address of their SQL text.
//
// Every engine call runs its statements through here, several per call, so a look-up is
// one multiplication, a mask and, nearly always, the first slot probed: the texts are
// string literals, whose addresses never change and tell them apart. The table only
// grows (a connection has a few dozen statements) and finalizes them all when it goes.

#include <cstddef>
#include <vector>

struct sqlite3_stmt;

namespace lexstore {

class StatementCache {
 public:
  StatementCache();
  ~StatementCache();
  StatementCache(const StatementCache&) = delete;
  StatementCache& operator=(const StatementCache&) = delete;

  // The statement kept for sql, or null when there is none yet.
  sqlite3_stmt* Find(const char* sql) const {
    for (std::size_t i = SlotOf(sql);; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (slot.sql == sql) return slot.stmt;
      if (slot.sql == nullptr) return nullptr;
    }
  }
  // Keeps stmt (finalized with the cache) for sql, which has none yet.
  void Add(const char* sql, sqlite3_stmt* stmt);
  // Finalizes every statement kept and forgets them (before the connection closes).
  void FinalizeAll();

 private:
  struct Slot {
    const char* sql = nullptr;
    sqlite3_stmt* stmt = nullptr;
  };
  std::size_t SlotOf(const char* sql) const {
    // Fibonacci hashing: the high bits of the product mix every bit of the address.
    const auto key = reinterpret_cast<std::size_t>(sql);
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_) & mask_;
  }
  void Grow();

  std::vector<Slot> slots_;  // a power of two, never more than half full
  std::size_t mask_ = 0;
  unsigned shift_ = 0;
  std::size_t used_ = 0;
};

}  // namespace lexstore
