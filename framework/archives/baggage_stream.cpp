#include "framework/archives/baggage_stream.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <thread>

#include "framework/archives/bag_object.h"
#include "framework/archives/bag_paths.h"
#include "framework/archives/baggage.h"
#include "framework/archives/baggage_error.h"
#include "framework/archives/file_streams.h"
#include "framework/archives/hot_path.h"
#include "framework/archives/impersonation.h"
#include "framework/archives/remote_source.h"
#include "framework/base/crc32.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/threads.h"
#include "platform/rtl/widefiles.h"
#include "platform/win/fileview.h"

using bagflags::Buffered;
using bagflags::CacheAfterRead;
using bagflags::External;
using bagflags::NoBuffer;
using bagflags::ReadAhead;
using bagflags::ReadPaged;
using bagflags::Writeable;

namespace {

int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) {
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  return sum;
}

// The platform's MulDiv: a * b / c rounded half away from zero.
int32_t MulDiv(int64_t a, int64_t b, int64_t c) {
  const int64_t product = a * b;
  const int64_t half = c / 2;
  return static_cast<int32_t>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

TBaggageStream::TBaggageStream(const WideString& Name, TBaggageStreamFlags Flags, TBaggage* Set)
    : TBaggageStream(Name, Flags, Set, nullptr, -1) {}

WF_HOT_PATH TBaggageStream::TBaggageStream(const WideString& Name, TBaggageStreamFlags Flags,
                                           TBaggage* Set, const TBagObject* Location, int Index)
    : set_(Set != nullptr ? Set : &Baggage()), flags_(Flags), name_(Name) {
  OpenSource(Location, Index);
  // Read-ahead serves only remote items; a local item is read directly.
  if (!IsRemoteSource()) flags_ &= static_cast<TBaggageStreamFlags>(~ReadAhead);
  if ((flags_ & ReadAhead) != 0) {
    readAheadBuffer_ = std::make_unique<TMemoryStream>();
    readAheadBuffer_->SetSize(size_);
    readAhead_ = std::make_unique<TReadAheadThread>(*this, *readAheadBuffer_);
    readAhead_->Start();
  }
}

void TBaggageStream::StopReadAhead() {
  if (readAhead_ == nullptr) return;
  readAhead_->Terminate();
  AbortRequested = 1;
  readAhead_->WaitFor();  // serves its pending synchronised call on the main thread
  readAhead_.reset();
}

WF_HOT_PATH TBaggageStream::~TBaggageStream() {
  StopReadAhead();
  source_.reset();
  const int64_t copied = copy_ != nullptr ? copy_->Size() : 0;
  if ((flags_ & Buffered) != 0 && (flags_ & CacheAfterRead) != 0 && copied == size_) {
    try {
      set_->CacheRemoteItem(name_, &Copy());
    } catch (...) {
      // A failed cache store costs a later download, never the reader's data.
    }
  }
}

WF_HOT_PATH bool TBaggageStream::IsRemoteSource() const {
  return !sourceIsFile_ && dynamic_cast<const TRemoteSource*>(source_.get()) != nullptr;
}

WF_HOT_PATH void TBaggageStream::OpenSource(const TBagObject* Found, int Index) {
  WideString sourcePath;  // stays empty for an item read through the shared handle
  const TBagObject* remoteArchive = nullptr;  // the location, for the item of a remote archive
  std::shared_ptr<TFileStream> shared;
  bool found = false;
  if ((flags_ & External) == 0) {
    int index = Index;
    const TBagObject* location =
        Found != nullptr ? Found : set_->FindItem(WideExtractFileName(name_), index);
    if (location != nullptr) {
      const BagEntry& entry = location->Entries.at(index);
      found = true;
      EntryFlags = entry.Flags;
      if ((location->Kinds & TBagObject::kDirectory) != 0) {
        const WideString itemName = WideExtractFileName(name_);
        const WideString actual = bagpath::FindFileIgnoringCase(location->Directory, itemName);
        sourcePath = location->Directory + (actual.empty() ? itemName : actual);
      } else {
        offset_ = entry.Offset;
        size_ = entry.Size;
        archiveItem_ = true;
        const TBaggageStreamFlags ownFile = Writeable | NoBuffer;
        if ((flags_ & ownFile) == 0 && set_->Impersonate == 0) {
          shared = location->ArchiveFile;
          if (shared != nullptr) view_ = location->ArchiveView;
        }
        if (shared == nullptr) sourcePath = location->Path;
        if ((location->Kinds & TBagObject::kRemote) != 0) remoteArchive = location;
      }
    }
  }
  if (!found && ((flags_ & External) != 0 || !set_->HasArchiveLocation())) sourcePath = name_;

  try {
    if (shared == nullptr && sourcePath.empty()) {
      throw EBaggage("Not found in the open baggage locations.");
    }
    if (shared != nullptr) {
      file_ = shared.get();
      source_ = std::move(shared);
      sourceIsFile_ = true;
    } else if (IsHttpUrl(sourcePath) || IsHttpBagUrl(sourcePath)) {
      source_ = OpenRemoteItemSource(IsHttpBagUrl(sourcePath), sourcePath, remoteArchive);
    } else if ((flags_ & NoBuffer) != 0) {
      source_ = std::make_unique<TNoBufferReadFileStream>(sourcePath);
      sourceIsFile_ = true;
    } else {
      const uint16_t mode =
          ((flags_ & Writeable) != 0 ? fmOpenReadWrite : fmOpenRead) | fmShareDenyWrite;
      if (set_->Impersonate != 0) {
        source_ = std::make_unique<TImpersonationFileStream>(
            sourcePath, set_->Password, set_->Domain, set_->UserName, mode, set_->LogonCheck);
      } else {
        source_ = std::make_unique<TFileStream>(sourcePath, mode);
      }
      sourceIsFile_ = true;
    }
    // An archive item keeps the size of its entry even when its offset reads 0, so that a
    // damaged entry never widens the item to the whole archive.
    if (file_ == nullptr) file_ = dynamic_cast<THandleStream*>(source_.get());
    if (!archiveItem_) size_ = source_->Size();
  } catch (const Exception& failure) {
    source_.reset();
    file_ = nullptr;
    view_ = nullptr;
    throw EBaggage(u"TBaggageStream.Create failed (" + name_ + u")!\r\n" + failure.Message());
  }
}

std::unique_ptr<TRemoteSource> TBaggageStream::OpenRemoteItemSource(bool ServerMode,
                                                                    const WideString& Url,
                                                                    const TBagObject* Archive) {
  if (Archive == nullptr) return OpenRemoteSource(*this, ServerMode, name_, Url);
  // The items of a remote archive go on one connection, and the archive's size is asked for
  // once: by the location when it read the directory, else by its first item stream.
  std::unique_ptr<TRemoteSource> source =
      OpenRemoteSource(*this, ServerMode, name_, Url, ServerMode ? -1 : Archive->RemoteSize,
                       Archive->RemoteConnection);
  Archive->RemoteConnection = source->Connection();
  if (!ServerMode) Archive->RemoteSize = source->Size();
  return source;
}

WF_HOT_PATH int32_t TBaggageStream::Read(void* Buffer, int32_t Count) {
  const int64_t before = position_;
  const int64_t left = std::max<int64_t>(0, size_ - position_);
  const int32_t count = static_cast<int32_t>(std::clamp<int64_t>(Count, 0, left));
  auto* const bytes = static_cast<uint8_t*>(Buffer);
  reads_ += 1;
  if (count == 0) {
    // Nothing to fetch (the end of the item, as every reader's last read finds it): no time
    // passes, and the shared figures stay as they are.
    dataRate_ = -1;
    return 0;
  }

  const uint32_t started = BagTickCount();
  int32_t delivered = 0;
  if ((flags_ & ReadPaged) != 0) {
    delivered = PagedRead(bytes, count);
  } else {
    delivered = ReadSourceAt(offset_ + position_, bytes, count);
  }
  position_ += delivered;
  if ((EntryFlags & BagEntry::kScrambled) != 0) ScrambleBytes(bytes, delivered);

  const uint32_t elapsed = BagTickCount() - started;
  bytesRequested_ += count;
  set_->BytesRead += count;
  if (elapsed != 0) set_->ReadTime += elapsed;
  dataRate_ = elapsed == 0 ? -1 : MulDiv(count, 1000, elapsed);

  // Only the bytes really delivered go into the copy.
  if ((flags_ & Buffered) != 0 && delivered > 0 && before >= copyBase_) {
    Copy().Seek(before - copyBase_, soBeginning);
    Copy().WriteBuffer(bytes, delivered);
  }
  return delivered;
}

// Pages are 512-byte blocks of the item (item position p lies at source offset + p).
int32_t TBaggageStream::PagedRead(uint8_t* Buffer, int32_t Count) {
  constexpr int kPage = TPageCacheList::kPageSize;
  if (position_ + Count > std::numeric_limits<int32_t>::max()) {
    // Page offsets are 32-bit; beyond them the read goes to the source directly.
    return ReadSourceAt(offset_ + position_, Buffer, Count);
  }
  int32_t delivered = 0;
  int32_t remaining = Count;
  int64_t page = position_ / kPage * kPage;
  while (remaining > 0) {
    uint8_t fresh[kPage];
    const uint8_t* data = nullptr;
    int32_t length = 0;
    int index = 0;
    if (pageCache_.FindPage(static_cast<int32_t>(page), index)) {
      data = pageCache_.GetPage(index);
      length = static_cast<int32_t>(std::min<int64_t>(kPage, size_ - page));
    } else {
      const int32_t want = static_cast<int32_t>(std::min<int64_t>(kPage, size_ - page));
      std::memset(fresh, 0, sizeof fresh);
      length = ReadSourceAt(offset_ + page, fresh, want);
      // Only whole pages are kept, so a short read is never served later as data.
      if (length == want) {
        data = pageCache_.GetPage(pageCache_.AddPage(static_cast<int32_t>(page), fresh));
      } else {
        data = fresh;
      }
    }
    const int32_t skip = static_cast<int32_t>(std::max<int64_t>(0, position_ + delivered - page));
    if (length <= skip) break;
    const int32_t n = std::min(length - skip, remaining);
    std::memcpy(Buffer + delivered, data + skip, n);
    delivered += n;
    remaining -= n;
    page += kPage;
  }
  return delivered;
}

WF_HOT_PATH int32_t TBaggageStream::ReadSourceAt(int64_t At, void* Buffer, int32_t Count) {
  if (readAhead_ != nullptr) return ReadAheadAt(At - offset_, Buffer, Count);
  if (file_ != nullptr) {
    // The shared archive's view copies without a read of the file, when it can vouch for
    // the bytes; the file answers everything else as it is now.
    if (view_ != nullptr && At >= 0 && view_->CopyAt(static_cast<uint64_t>(At), Buffer, Count)) {
      return Count;
    }
    return file_->ReadAt(At, Buffer, Count);
  }
  source_->Seek(At, soBeginning);
  return source_->Read(Buffer, Count);
}

int32_t TBaggageStream::Write(const void* Buffer, int32_t Count) {
  if ((flags_ & Writeable) == 0 || !sourceIsFile_) {
    throw EBaggage("TBaggageStream.Write not permitted!");
  }
  int32_t count = std::max<int32_t>(0, Count);
  // Inside an archive a write stays within its item.
  if (archiveItem_) {
    count = static_cast<int32_t>(std::min<int64_t>(count, std::max<int64_t>(0, size_ - position_)));
  }
  if (count == 0) return 0;
  pageCache_.Clear();  // cached pages may hold what is overwritten now
  source_->Seek(offset_ + position_, soBeginning);
  const int32_t written = source_->Write(Buffer, count);
  position_ += written;
  // A plain file grows with what is written behind its end.
  if (!archiveItem_ && position_ > size_) size_ = position_;
  return written;
}

int64_t TBaggageStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  int64_t target = 0;
  switch (static_cast<int>(Origin)) {
    case soBeginning:
      target = Offset;
      break;
    case soCurrent:
      target = SaturatingAdd(position_, Offset);
      break;
    case soEnd:
      target = SaturatingAdd(size_, Offset);
      break;
    default:
      target = 0;
      break;
  }
  position_ = std::clamp<int64_t>(target, 0, size_);
  return position_;
}

void TBaggageStream::SetFlags(TBaggageStreamFlags Value) {
  flags_ = Value;
  if (!IsRemoteSource()) flags_ &= static_cast<TBaggageStreamFlags>(~ReadAhead);
}

void TBaggageStream::SetBuffered(bool On, int32_t CopyBase) {
  if (On) {
    flags_ |= Buffered;
    copyBase_ = CopyBase;
  } else {
    flags_ &= static_cast<TBaggageStreamFlags>(~Buffered);
  }
}

int32_t TBaggageStream::ReadAheadAt(int64_t ItemPosition, void* Buffer, int32_t Count) {
  const int64_t end = ItemPosition + Count;
  while (Fetched < end) {
    if (readAhead_->Finished()) {
      if (Fetched >= end) break;
      if (readAhead_->FatalException()) std::rethrow_exception(readAhead_->FatalException());
      throw EBaggage(u"The download of \"" + name_ + u"\" ended early!");
    }
    if (IsMainThread()) {
      CheckSynchronize(50);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  std::memcpy(Buffer, static_cast<const uint8_t*>(readAheadBuffer_->Memory()) + ItemPosition,
              static_cast<std::size_t>(Count));
  return Count;
}

void TBaggageStream::LoadWhole() {
  if (!IsRemoteSource()) return;
  // The source has one reader at a time: a read-ahead still downloading finishes first.
  if (readAhead_ != nullptr) readAhead_->WaitFor();
  const int64_t at = source_->Position();
  auto whole = std::make_unique<TMemoryStream>();
  try {
    const int64_t total = source_->Size();
    whole->SetSize(total);
    source_->Seek(0, soBeginning);
    source_->ReadBuffer(whole->Memory(), total);
    whole->Seek(at, soBeginning);
  } catch (...) {
    source_->Seek(at, soBeginning);
    throw;
  }
  source_ = std::move(whole);
  file_ = nullptr;
  view_ = nullptr;
}
