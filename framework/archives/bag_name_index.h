#pragma once
// A hashed index over a location's directory. It answers every look-up exactly as the binary
// search over the directory does (the same entry among equal names, the same miss where the
// directory is not in order), but touches one slot and one entry where the search touches a
// dozen entries spread over the directory: an item read enters the kernel, and what the
// look-up touches afterwards is no longer in the caches and translation buffers.
//
// Items are often read in the directory's order (a whole archive, a series of frames): where
// every name is unique and in order, the entry after the one found last is tried first, which
// lies beside it and costs no trip to memory.
//
// The index holds no pointer into the entries it was built from: it is built after the
// directory is filled and cleared wherever the directory changes, and it remembers the size
// and address of what it indexed, so a directory changed behind its back is searched instead.

#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/archives/bag_format.h"

class TBagNameIndex {
 public:
  // Indexes Entries for look-ups by name.
  void Build(const std::vector<BagEntry>& Entries);
  void Clear();
  // The index of the entry named Key (at most 12 bytes), or -1; through the index when it was
  // built over Entries as they are, else by the binary search itself.
  int Find(const std::vector<BagEntry>& Entries, std::string_view Key) const;

 private:
  bool Covers(const std::vector<BagEntry>& Entries) const;

  // Each slot holds a name's hash (high half) and its entry's index + 1 (low half); 0 is free.
  std::vector<uint64_t> slots_;
  uint64_t mask_ = 0;
  const BagEntry* indexedData_ = nullptr;
  std::size_t indexedCount_ = 0;
  // Every name is unique and the names are in order, so an entry whose name equals a key is
  // the one the search finds.
  bool strictlyOrdered_ = false;
  // The entry after the one found last (a hint: any value is checked before it is used).
  mutable std::atomic<uint32_t> next_{0};
};

// The binary search over a directory sorted by CompareBagNames: the index of an entry named
// Key, or -1.
int SearchBagDirectory(const std::vector<BagEntry>& Entries, std::string_view Key);
