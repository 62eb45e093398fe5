#pragma once
// The background scan of a folder location: lists the folder's plain files as entries
// (name upper-cased and cut to 12 bytes, size, offset 0), sorts them, and hands them to the
// location on the main thread.

#include <atomic>
#include <vector>

#include "framework/archives/bag_format.h"
#include "platform/rtl/threads.h"
#include "platform/rtl/types.h"

class TBagObject;

// The stop request of a scan; set on the main thread only.
struct TBagScanState {
  std::atomic<bool> Stop{false};
};

class TBagReaderThread : public TThread {
 public:
  // Owned by its location, which stops it and waits for it before it goes, so the
  // hand-over never reaches a location that is gone.
  TBagReaderThread(TBagObject* Location, const WideString& Folder);
  ~TBagReaderThread() override;

  // On the main thread: the scan delivers nothing from now on.
  void Stop() { state_.Stop = true; }

  // The folder's entries as a scan finds them (sorted), without a thread. Stops early and
  // returns nothing once Stop is set.
  static std::vector<BagEntry> ScanFolder(const WideString& Folder, const TBagScanState& State);
  // The entry a folder location holds for a file: its name upper-cased (Windows-1252) and
  // cut to 12 bytes.
  static BagEntry EntryForFile(const WideString& FileName, int64_t Size);

 protected:
  void Execute() override;

 private:
  TBagObject* location_;
  TBagScanState state_;
  WideString folder_;
};
