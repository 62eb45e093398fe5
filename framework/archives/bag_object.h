#pragma once
// One open baggage location (an archive file, a folder or a remote archive) and the list
// that orders the open locations for look-ups.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/archives/bag_format.h"
#include "framework/archives/bag_name_index.h"
#include "platform/rtl/object.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"

class TBagReaderThread;
class TRemoteConnection;
namespace win {
class FileView;
}

class TBagObject : public TObject {
 public:
  static constexpr uint8_t kArchiveFile = 1;
  static constexpr uint8_t kDirectory = 2;
  static constexpr uint8_t kRemote = 4;

  TBagObject(uint8_t AKinds, WideString APath);
  // Lets pending synchronised calls run, then stops a running scan: no scan result reaches
  // a location that is gone.
  ~TBagObject() override;

  WideString Path;                         // archive file name or URL
  WideString Directory;                    // folder with a trailing delimiter (directory kind)
  TBagReaderThread* ScanThread = nullptr;  // the scan still running, or nullptr
  uint8_t Kinds;
  std::vector<BagEntry> Entries;
  // Look-ups by name in Entries; rebuilt wherever Entries are filled, cleared where they change.
  TBagNameIndex NameIndex;
  uint8_t ScanFinished = 1;
  BagHeader Header{};
  // A local archive file, open for reading by item streams (positioned reads only).
  std::shared_ptr<TFileStream> ArchiveFile;
  // A view of ArchiveFile that item streams copy from without a read of the file, owned
  // with it: it lives as long as any holder of ArchiveFile. Never nullptr with ArchiveFile
  // (a view that could not be made copies nothing).
  const win::FileView* ArchiveView = nullptr;
  // A remote archive's size and a connection to its server, as the location learnt them when
  // it read the directory, or else its first item stream: the item streams send their
  // requests on that connection and need not ask for the size again. -1 and nullptr until
  // known. Item streams fill them in through a location they see as const.
  mutable int64_t RemoteSize = -1;
  mutable std::shared_ptr<TRemoteConnection> RemoteConnection;

  // The index of the entry named Key (upper-case or not, at most 12 bytes), or -1.
  int FindEntry(std::string_view Key) const { return NameIndex.Find(Entries, Key); }

  int8_t OrderKey() const { return Header.OrderKey; }
  void SetOrderKey(int8_t Key) { Header.OrderKey = Key; }

  // Clears the entries and starts the folder's scan on a background thread.
  void StartScan(const WideString& Folder);
  // On the main thread, from the scan: takes over the sorted entries.
  void ScanDone(std::vector<BagEntry> Found);

 private:
  void StopScan();

  std::unique_ptr<TBagReaderThread> scan_;
};

// The open locations from the highest order key to the lowest; owns them. An equal key
// raises EListError "Duplicate Entry" (the new location stays the caller's).
class TBagObjectList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  TBagObject* operator[](int Index) const { return items_.at(Index).get(); }
  // Takes the location; returns its index.
  int Add(std::unique_ptr<TBagObject> Location);
  void Clear();

 private:
  std::vector<std::unique_ptr<TBagObject>> items_;
};
