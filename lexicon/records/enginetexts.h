#pragma once
// The engine's parts texts, read and written through one buffer of the largest size such a
// text may have (64 KB for source parts, 32 KB for transfer parts) that each thread keeps;
// only the text itself is copied out. A buffer of the full size made and cleared for every
// read or write was a large share of storing an entry, and freed at the top of the heap it
// went back to the system and was taken again for the next one.

#include <cstddef>
#include <string>
#include <string_view>

namespace enginetexts {

// The engine's result; out holds the text when it is 0 and is empty otherwise.
int SourceParts(long handle, int dictionary, const char* key, std::string& out);
int TransferParts(long handle, int dictionary, int sourcePart, std::string& out);
int TransferDescription(long handle, int dictionary, int transfer, std::string& out);

// Whether a stored transfer text of the dictionary holds a record whose number another stored
// record carries too, in this text or in another source part's: a writer gives each
// translation a number of its own, and its description is filed under it, so a store of
// either record would take or delete the other's. kPartsDamagedRecord when so, 0 when not,
// else the engine's failure. Numbers 1 and below stand for "no number" and are not judged.
// sourcePart: the part the text is stored under.
int SharesTransferNumber(long handle, int dictionary, int sourcePart, std::string_view text);

// A parts text written by write(buffer, length) into the buffer: write's result; out holds
// the length of text written when it is 0. The buffer holds kBufferSize bytes.
template <class Write>
int Written(std::string& out, Write write);

inline constexpr std::size_t kBufferSize = 65536;

namespace detail {
// The thread's buffer. Whoever writes into it copies the text out before calling anything
// else, so no read or write can overwrite another's.
char* ThreadBuffer();
}  // namespace detail

template <class Write>
int Written(std::string& out, Write write) {
  char* buffer = detail::ThreadBuffer();
  int length = 0;
  const int r = write(buffer, length);
  if (r == 0 && length >= 0 && static_cast<std::size_t>(length) < kBufferSize) {
    out.assign(buffer, static_cast<std::size_t>(length));
  } else {
    out.clear();
  }
  return r;
}

}  // namespace enginetexts
