#pragma once
// TBaggageStream: one item of a baggage location presented as a stream of its own that
// starts at 0 — an item inside an archive file (a window of that file), a file of a folder
// location, a plain file by path, or a file or archive item on a web server. The flags add
// the page cache, an in-memory copy of everything read, the background download of a
// remote item (ReadAhead), its storing in the URL cache once read (CacheAfterRead), writing
// to plain files and unbuffered access; items stored scrambled are delivered plain.
//
// No read or write ever reaches bytes outside the item: positions are clamped to the item
// and counts to what is left of it.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "framework/archives/page_cache.h"
#include "framework/archives/read_ahead_thread.h"
#include "framework/archives/stream_flags.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"

class TBaggage;
class TBagObject;
class TRemoteSource;
namespace win {
class FileView;
}

// Progress of a remote read: bytes asked for, bytes received so far, set abort to stop.
using TBaggageProgressEvent = std::function<void(int32_t Total, int32_t Done, bool& Abort)>;

class TBaggageStream : public TStream {
 public:
  // Opens the item Name (or, with External, the file Name) through Set, the global archive
  // set when nullptr. Failures raise EBaggage "TBaggageStream.Create failed (%s)!\r\n%s".
  TBaggageStream(const WideString& Name, TBaggageStreamFlags Flags, TBaggage* Set = nullptr);
  // The same, with the item already looked up by the archive set (Location and Index as
  // its FindItem gave them for Name).
  TBaggageStream(const WideString& Name, TBaggageStreamFlags Flags, TBaggage* Set,
                 const TBagObject* Location, int Index);
  ~TBaggageStream() override;

  int32_t Read(void* Buffer, int32_t Count) override;
  // Only with Writeable on a file; the item's size does not change.
  int32_t Write(const void* Buffer, int32_t Count) override;
  // Origins other than the three move to 0; the result lies within 0..Size.
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t Size() override { return size_; }
  void SeekTo(int64_t Pos) { Seek(Pos, soBeginning); }
  // Replaces a remote source by a memory copy of the whole remote file (after a running
  // read-ahead has ended).
  void LoadWhole();
  TBaggage& Set() const { return *set_; }

  TBaggageStreamFlags Flags() const { return flags_; }
  // Changes how later reads go (ReadPaged, Buffered ...); the source stays as it was opened,
  // so Writeable, NoBuffer and External take effect only at creation, and ReadAhead stays
  // off for local sources.
  void SetFlags(TBaggageStreamFlags Value);
  // Switches the in-memory copy on or off; the copy's offset 0 holds item position CopyBase.
  void SetBuffered(bool On, int32_t CopyBase = 0);
  TMemoryStream& Copy() {
    if (copy_ == nullptr) copy_ = std::make_unique<TMemoryStream>();
    return *copy_;
  }
  const WideString& Name() const { return name_; }
  // The item's first byte within its source.
  int64_t ItemOffset() const { return offset_; }
  TStream* Source() const { return source_.get(); }
  // The source is a file read with positioned reads (no seek of a shared position).
  bool ReadsByPosition() const { return file_ != nullptr; }
  TPageCacheList& PageCache() { return pageCache_; }

  // Bit 1: the source is a URL-cache copy; bit 0: a cache copy or not served remotely.
  uint8_t SourceState = 0;
  // The flags byte of the item's directory entry (bit 3: stored scrambled).
  uint8_t EntryFlags = 0;
  // Bytes received so far by the current remote read (the read-ahead, or a direct read).
  std::atomic<int32_t> Fetched{0};
  // When set, running remote reads of this stream stop (silent abort).
  std::atomic<uint8_t> AbortRequested{0};
  TBaggageProgressEvent OnProgress;

  int64_t BytesRequested() const { return bytesRequested_; }
  int64_t Reads() const { return reads_; }
  // Bytes per second of the last read, -1 when it took no measurable time.
  int32_t DataRate() const { return dataRate_; }

 private:
  void OpenSource(const TBagObject* Found, int Index);
  // The source of a file or archive item on a web server (Archive: the remote archive's
  // location, or nullptr for a file named directly).
  std::unique_ptr<TRemoteSource> OpenRemoteItemSource(bool ServerMode, const WideString& Url,
                                                      const TBagObject* Archive);
  int32_t PagedRead(uint8_t* Buffer, int32_t Count);
  // Reads from the source at a position of the source.
  int32_t ReadSourceAt(int64_t At, void* Buffer, int32_t Count);
  bool IsRemoteSource() const;
  // Copies item bytes from the read-ahead buffer once they have arrived (polling every
  // 50 ms); a download that ended before them fails the read instead of waiting forever.
  int32_t ReadAheadAt(int64_t ItemPosition, void* Buffer, int32_t Count);
  void StopReadAhead();

  TBaggage* set_;
  int64_t size_ = 0;
  int64_t offset_ = 0;
  int64_t position_ = 0;
  std::shared_ptr<TStream> source_;  // shared with the location for local archives
  THandleStream* file_ = nullptr;    // the source when it is a file, read by position
  // The view of the archive's shared handle, alive while source_ holds that handle.
  const win::FileView* view_ = nullptr;
  bool sourceIsFile_ = false;
  bool archiveItem_ = false;
  TBaggageStreamFlags flags_;
  std::unique_ptr<TMemoryStream> copy_;  // made on first use: most streams keep no copy
  int32_t copyBase_ = 0;
  WideString name_;
  int64_t bytesRequested_ = 0;
  int64_t reads_ = 0;
  int32_t dataRate_ = 0;
  TPageCacheList pageCache_;
  // Only remote items download ahead; a local item's stream has neither.
  std::unique_ptr<TMemoryStream> readAheadBuffer_;
  std::unique_ptr<TReadAheadThread> readAhead_;
};
