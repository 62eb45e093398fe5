/*
 * Answers name look-ups in a baggage directory from an open-addressed hash table, and falls back
 * to a plain binary search when the table does not belong to the vector it is given. Build runs
 * that same search for each name and stores the answer, so both ways give the same result. Find
 * shares one mutable hint between callers, the position after the last hit, and tries it before it
 * hashes the key.
 */
#include "framework/archives/bag_name_index.h"
#include "framework/archives/hot_path.h"

#include <bit>

namespace {

constexpr uint64_t kIndexBits = 0xFFFFFFFFu;

uint64_t SlotOf(uint32_t Hash, int Index) {
  // The + 1 keeps a used slot apart from a free one: hash 0 with index 0 gives 1, not 0. Readers
  // subtract it again.
  return (uint64_t{Hash} << 32) | (static_cast<uint64_t>(Index) + 1);
}

}  // namespace

int SearchBagDirectory(const std::vector<BagEntry>& Entries, std::string_view Key) {
  int lo = 0;
  int hi = static_cast<int>(Entries.size()) - 1;
  while (lo <= hi) {
    const int mid = static_cast<int>(static_cast<unsigned>(lo + hi) >> 1);
    const int c = CompareBagNames(Entries[mid].NameView(), Key);
    if (c > 0) {
      hi = mid - 1;
    } else if (c < 0) {
      lo = mid + 1;
    } else {
      return mid;
    }
  }
  return -1;
}

void TBagNameIndex::Clear() {
  slots_.clear();
  slots_.shrink_to_fit();
  mask_ = 0;
  indexedData_ = nullptr;
  indexedCount_ = 0;
  strictlyOrdered_ = false;
  next_.store(0, std::memory_order_relaxed);
}

void TBagNameIndex::Build(const std::vector<BagEntry>& Entries) {
  Clear();
  // Entry indexes live in the low half of a slot; a directory that large is searched.
  if (Entries.empty() || Entries.size() >= kIndexBits) return;
  // At most three slots in four are taken, so a probe seldom goes past its first slot.
  const std::size_t capacity = std::bit_ceil(Entries.size() + Entries.size() / 3 + 1);
  // For 6 entries the sum is 6 + 2 + 1 = 9, rounded up to 16. The power of two lets mask_ replace
  // a division, and the count always exceeds the entries, so at least one slot stays free and ends
  // every probe.
  slots_.assign(capacity, 0);
  mask_ = capacity - 1;
  for (const BagEntry& entry : Entries) {
    const std::string_view name = entry.NameView();
    // The entry the search finds for this name; none where the directory is out of order.
    const int found = SearchBagDirectory(Entries, name);
    // Leaving the name out makes Find miss it just as the search would.
    if (found < 0) continue;
    const uint32_t hash = HashBagName(name);
    uint64_t at = hash & mask_;
    bool known = false;
    while (slots_[at] != 0) {
      if (static_cast<uint32_t>(slots_[at] >> 32) == hash &&
          static_cast<int>((slots_[at] & kIndexBits) - 1) == found) {
        known = true;  // an equal name seen before
        break;
      }
      at = (at + 1) & mask_;
    }
    if (!known) slots_[at] = SlotOf(hash, found);
  }
  strictlyOrdered_ = true;
  for (std::size_t i = 1; i < Entries.size() && strictlyOrdered_; ++i) {
    strictlyOrdered_ = CompareBagNames(Entries[i - 1].NameView(), Entries[i].NameView()) < 0;
  }
  indexedData_ = Entries.data();
  indexedCount_ = Entries.size();
}

bool TBagNameIndex::Covers(const std::vector<BagEntry>& Entries) const {
  return !slots_.empty() && indexedData_ == Entries.data() && indexedCount_ == Entries.size();
}

WF_HOT_PATH int TBagNameIndex::Find(const std::vector<BagEntry>& Entries,
                                    std::string_view Key) const {
  if (!Covers(Entries)) return SearchBagDirectory(Entries, Key);
  if (strictlyOrdered_) {
    const uint32_t next = next_.load(std::memory_order_relaxed);
    // After a hit on the last entry the hint equals the count, so the bound is tested first and
    // the hash decides. Relaxed order is enough, as a stale hint merely fails the comparison.
    if (next < indexedCount_ && CompareBagNames(Entries[next].NameView(), Key) == 0) {
      next_.store(next + 1, std::memory_order_relaxed);
      return static_cast<int>(next);
    }
  }
  const uint32_t hash = HashBagName(Key);
  for (uint64_t at = hash & mask_; slots_[at] != 0; at = (at + 1) & mask_) {
    if (static_cast<uint32_t>(slots_[at] >> 32) != hash) continue;
    const int index = static_cast<int>((slots_[at] & kIndexBits) - 1);
    // Different names can share a hash, so the name itself has the last word; a mismatch probes on
    // until a free slot.
    if (CompareBagNames(Entries[index].NameView(), Key) == 0) {
      next_.store(static_cast<uint32_t>(index) + 1, std::memory_order_relaxed);
      return index;
    }
  }
  return -1;
}
