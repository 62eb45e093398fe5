#pragma once
// A write transaction on a dictionary file, held with SQLite alone: another program writing
// the file, as far as every parlora process can tell. For tests of what a store does while
// the dictionary's write lock is taken, and for stopping a process where it holds none.

#include <string>

struct sqlite3;

namespace parloratest {

class HeldWrite {
 public:
  // Takes the write lock (BEGIN IMMEDIATE), waiting up to waitMs for a writer holding it.
  explicit HeldWrite(const std::string& path, int waitMs = 0);
  ~HeldWrite();
  HeldWrite(const HeldWrite&) = delete;
  HeldWrite& operator=(const HeldWrite&) = delete;

  bool Held() const { return held_; }
  // Lets the lock go, nothing written.
  void Release();

 private:
  sqlite3* db_ = nullptr;
  bool held_ = false;
};

}  // namespace parloratest
