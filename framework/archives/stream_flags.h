#pragma once
// The flags an item stream is opened with.

#include <cstdint>

#include "platform/rtl/types.h"

using TBaggageStreamFlags = uint8_t;

namespace bagflags {
// The name is a file path or URL, not an item name.
constexpr TBaggageStreamFlags External = 0x01;
// The name is a whole archive location (its URL-cache copy may serve).
constexpr TBaggageStreamFlags Baggage = 0x02;
// A remote item is fetched whole in the background; cleared for local sources.
constexpr TBaggageStreamFlags ReadAhead = 0x04;
// A remote item read completely goes into the URL cache.
constexpr TBaggageStreamFlags CacheAfterRead = 0x08;
// Reads go through the 512-byte page cache.
constexpr TBaggageStreamFlags ReadPaged = 0x10;
// Every read is also kept in an in-memory copy.
constexpr TBaggageStreamFlags Buffered = 0x20;
// A plain file is opened for reading and writing.
constexpr TBaggageStreamFlags Writeable = 0x40;
// A local file is read without system buffering.
constexpr TBaggageStreamFlags NoBuffer = 0x80;
}  // namespace bagflags

// The names of the set flags joined by ", " in place of the format's "%s"; empty when no
// flag is set. StreamFlagsText(0x14, " [%s]") is " [ReadAhead, ReadPaged]".
AnsiString StreamFlagsText(TBaggageStreamFlags Flags, const AnsiString& Format);
