#pragma once
// Reads a dictionary file with SQLite alone, not through the engine: what a reader that
// trusts nothing of the engine's own finds there. For checks of what several processes
// left behind.

#include <map>
#include <string>
#include <vector>

namespace parloratest {

// One stored subject area: its key and its parent's key ("1root" at the top).
struct StoredArea {
  std::string key;
  std::string parent;
  std::string name;  // the German name
};

// The subject-area list as stored, in its order; empty when the file cannot be read.
std::vector<StoredArea> StoredAreas(const std::string& path);
// Keys (case folded) of the areas from which following parents never reaches the root: a
// parent missing from the list, or a cycle.
std::vector<std::string> UnrootedAreas(const std::vector<StoredArea>& areas);
// The headwords of the entries, as SQLite hands them out.
std::vector<std::string> StoredHeadwords(const std::string& path);
// The raw transfer records (one per translation), as SQLite hands them out.
std::vector<std::string> StoredTransfers(const std::string& path);
// Every row of the file's entry tables (all but the system record and the file's own
// settings), each as its table's name and its columns in hex, sorted: what a change to any
// entry shows in.
std::vector<std::string> StoredRows(const std::string& path);

}  // namespace parloratest
