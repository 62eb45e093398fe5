#include "framework/archives/read_ahead_thread.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "framework/archives/bag_format.h"
#include "framework/archives/baggage.h"
#include "framework/archives/baggage_stream.h"
#include "framework/base/crc32.h"
#include "platform/rtl/streams.h"

TReadAheadThread::TReadAheadThread(TBaggageStream& Stream, TMemoryStream& Buffer)
    : stream_(Stream), buffer_(Buffer) {
  SetPriority(tpIdle);
}

TReadAheadThread::~TReadAheadThread() {
  Terminate();
  WaitFor();
}

void TReadAheadThread::Execute() {
  stream_.Fetched = 0;
  stream_.AbortRequested = 0;
  // The stream asks for the stop first and sets AbortRequested after it, so a stop that
  // came before the reset above is still seen here.
  if (Terminated()) return;
  TStream& source = *stream_.Source();
  const int64_t size = stream_.Size();
  source.Seek(stream_.ItemOffset(), soBeginning);
  auto* const memory = static_cast<uint8_t*>(buffer_.Memory());
  int64_t done = 0;
  while (done < size && !Terminated()) {
    const int32_t want =
        static_cast<int32_t>(std::min<int64_t>(size - done, std::numeric_limits<int32_t>::max()));
    const int32_t got = source.Read(memory + done, want);
    if (got <= 0) break;
    done += got;
    stream_.Fetched =
        static_cast<int32_t>(std::min<int64_t>(done, std::numeric_limits<int32_t>::max()));
  }
  if (Terminated() || done < size || (stream_.Flags() & bagflags::CacheAfterRead) == 0) return;
  Synchronize([this, size, memory] {
    // The cache keeps the item as readers get it: plain, also when it is stored scrambled.
    TMemoryStream copy;
    copy.SetSize(size);
    std::memcpy(copy.Memory(), memory, static_cast<std::size_t>(size));
    if ((stream_.EntryFlags & BagEntry::kScrambled) != 0) {
      ScrambleBytes(copy.Memory(), static_cast<int32_t>(size));
    }
    stream_.Set().CacheRemoteItem(stream_.Name(), &copy);
  });
}
