#include "framework/archives/page_cache.h"
#include "framework/archives/hot_path.h"

#include <algorithm>
#include <cstring>
#include <ctime>

WF_HOT_PATH uint32_t BagTickCount() {
  // The coarse clock is as fine as the millisecond tick needs and costs far less per read.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                               static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

bool TPageCacheList::FindPage(int32_t Offset, int& Index) const {
  int lo = 0;
  int hi = Count() - 1;
  while (lo <= hi) {
    const int mid = static_cast<int>(static_cast<unsigned>(lo + hi) >> 1);
    const int64_t c = int64_t{Offset} - pages_[mid]->Offset;
    if (c > 0) {
      lo = mid + 1;
    } else if (c < 0) {
      hi = mid - 1;
    } else {
      Index = mid;
      return true;
    }
  }
  Index = lo;
  return false;
}

int TPageCacheList::AddPage(int32_t Offset, const uint8_t* Block) {
  int index = 0;
  if (FindPage(Offset, index)) return index;
  auto record = std::make_unique<TPageRecord>();
  record->Offset = Offset;
  record->Data = std::make_unique<uint8_t[]>(kPageSize);
  std::memcpy(record->Data.get(), Block, kPageSize);
  record->Tick = BagTickCount();
  TPageRecord* const added = record.get();
  pages_.insert(pages_.begin() + index, std::move(record));

  // Behind every page of an equal or older tick, so that a page added within the same
  // tick as the others is not the first to go.
  auto at = std::find_if(accessed_.begin(), accessed_.end(), [added](const TPageRecord* p) {
    return static_cast<int32_t>(added->Tick - p->Tick) < 0;
  });
  accessed_.insert(at, added);

  if (Count() > kMaxPages) {
    TPageRecord* victim = accessed_.front() != added ? accessed_.front() : accessed_[1];
    accessed_.erase(std::find(accessed_.begin(), accessed_.end(), victim));
    int victimIndex = 0;
    FindPage(victim->Offset, victimIndex);
    pages_.erase(pages_.begin() + victimIndex);
  }
  FindPage(Offset, index);
  return index;
}

const uint8_t* TPageCacheList::GetPage(int Index) {
  TPageRecord& record = *pages_.at(Index);
  record.Tick = BagTickCount();
  return record.Data.get();
}

std::vector<int32_t> TPageCacheList::AccessOrder() const {
  std::vector<int32_t> order;
  for (const TPageRecord* record : accessed_) order.push_back(record->Offset);
  return order;
}

void TPageCacheList::Clear() {
  accessed_.clear();
  pages_.clear();
}
