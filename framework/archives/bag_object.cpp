#include "framework/archives/bag_object.h"

#include <utility>

#include "framework/archives/bag_reader_thread.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/threads.h"

TBagObject::TBagObject(uint8_t AKinds, WideString APath) : Path(std::move(APath)), Kinds(AKinds) {}

TBagObject::~TBagObject() { StopScan(); }

void TBagObject::StopScan() {
  if (scan_ == nullptr) return;
  if (IsMainThread()) {
    while (CheckSynchronize(0)) {
    }
  }
  scan_->Stop();
  ScanFinished = 1;
  ScanThread = nullptr;
  scan_.reset();  // waits for the thread, serving the main queue meanwhile
}

void TBagObject::StartScan(const WideString& Folder) {
  StopScan();
  Entries.clear();
  NameIndex.Clear();
  ScanFinished = 0;
  scan_ = std::make_unique<TBagReaderThread>(this, Folder);
  ScanThread = scan_.get();
  scan_->Start();
}

void TBagObject::ScanDone(std::vector<BagEntry> Found) {
  Entries = std::move(Found);
  NameIndex.Build(Entries);
  ScanFinished = 1;
  ScanThread = nullptr;
}

int TBagObjectList::Add(std::unique_ptr<TBagObject> Location) {
  // Binary search with Compare = listed key - new key, both signed bytes.
  const int key = Location->OrderKey();
  int lo = 0;
  int hi = Count() - 1;
  while (lo <= hi) {
    const int mid = static_cast<int>(static_cast<unsigned>(lo + hi) >> 1);
    const int c = items_[mid]->OrderKey() - key;
    if (c > 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) throw EListError("Duplicate Entry");
    }
  }
  items_.insert(items_.begin() + lo, std::move(Location));
  return lo;
}

void TBagObjectList::Clear() {
  // Newest first, as the owner deletes its parts from the end.
  while (!items_.empty()) items_.pop_back();
}
