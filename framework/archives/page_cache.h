#pragma once
// The page cache of an item stream: at most ten 512-byte pages of the item, found by their
// offset, the oldest by access tick dropped first. It serves the repeated small reads of
// archive readers without new reads of the source.

#include <cstdint>
#include <memory>
#include <vector>

struct TPageRecord {
  int32_t Offset = 0;
  std::unique_ptr<uint8_t[]> Data;  // kPageSize bytes
  uint32_t Tick = 0;
};

class TPageCacheList {
 public:
  static constexpr int kPageSize = 512;
  static constexpr int kMaxPages = 10;

  // Adds a copy of Block (kPageSize bytes) for Offset and returns the page's index. An
  // offset already present keeps its old data. Beyond kMaxPages the page at the head of
  // the access list goes, never the page just added.
  int AddPage(int32_t Offset, const uint8_t* Block);
  // Binary search by offset; Index is where the page is or belongs.
  bool FindPage(int32_t Offset, int& Index) const;
  // The page's block; refreshes its tick (the access list keeps its order).
  const uint8_t* GetPage(int Index);

  int Count() const { return static_cast<int>(pages_.size()); }
  int32_t PageOffset(int Index) const { return pages_.at(Index)->Offset; }
  // Offsets in access-list order, head first (for diagnostics and tests).
  std::vector<int32_t> AccessOrder() const;
  void Clear();

 private:
  std::vector<std::unique_ptr<TPageRecord>> pages_;  // by offset
  std::vector<TPageRecord*> accessed_;               // by tick at insertion, equal ticks kept
                                                     // in insertion order
};

// The system tick count in milliseconds (wraps like a 32-bit counter).
uint32_t BagTickCount();
