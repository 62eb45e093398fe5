#pragma once
// When a writable connection copies the log into the file: after a commit that left the log
// at least `size` pages long, as SQLite's own automatic checkpoint does, but not again and
// again while another connection's snapshot keeps the checkpoint from getting through (an
// export reads one state for minutes). Each attempt sorts every page of the log, so one after
// every commit of a long import beside such a reader costs more than the import itself: an
// attempt that could not copy the whole log waits until it grew by `size` pages again, or
// until it started over.

struct sqlite3;

namespace lexstore {

class LogCheckpoints {
 public:
  // Takes over the connection's checkpoints after its commits.
  void Watch(sqlite3* db, int size);
  // The log's pages from which a commit checkpoints it (SQLite's default is 1000).
  void SetSize(int size) { size_ = size; }

 private:
  static int AfterCommit(void* self, sqlite3* db, const char* schema, int pages);

  int size_ = 1000;
  int nextAttempt_ = 0;  // the log's pages from which the next attempt is made
  int lastPages_ = 0;    // as the last commit left it
};

}  // namespace lexstore
