/*
 * Reads engine texts through a large buffer kept per thread and copies out just the text, so
 * callers hold strings of their own. The three readers differ in the engine call they pass to
 * ReadInto, which handles termination and failure for them. SharesTransferNumber checks a text's
 * numbers against one another first, then asks the engine about other stored records.
 */
#include "lexicon/records/enginetexts.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "lexicon/records/partstext.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/lexstore/transfernumbers.h"

namespace enginetexts {

// Raising one of these limits above the shared buffer's size stops the build instead of letting a
// read overrun it.
static_assert(kBufferSize >= kSourcePartsTextSize && kBufferSize >= kTransferPartsTextSize &&
              kBufferSize >= kDescriptionTextSize && kBufferSize >= LEX_MAX_SOURCE_PARTS &&
              kBufferSize >= LEX_MAX_TRANSFER_PARTS && kBufferSize >= LEX_MAX_DESCRIPTION);

namespace detail {
char* ThreadBuffer() {
  // The vector is never resized, so the pointer stays valid for the thread's lifetime.
  thread_local std::vector<char> buffer(kBufferSize);
  return buffer.data();
}
}  // namespace detail

namespace {

template <class Read>
int ReadInto(std::string& out, Read read) {
  char* buffer = detail::ThreadBuffer();
  // A successful read that writes nothing then yields an empty text, not the previous one.
  buffer[0] = '\0';
  const int r = read(buffer);
  // Bounds the strlen below even if the text fills the buffer.
  buffer[kBufferSize - 1] = '\0';
  if (r == 0) {
    out.assign(buffer, std::strlen(buffer));
  } else {
    out.clear();
  }
  return r;
}

}  // namespace

int SourceParts(long handle, int dictionary, const char* key, std::string& out) {
  return ReadInto(out, [&](char* text) {
    return DictGetSourcePartsChar(handle, dictionary, LEX_MODE_EXACT, key, text, 0);
  });
}

int TransferParts(long handle, int dictionary, int sourcePart, std::string& out) {
  return ReadInto(out, [&](char* text) {
    return DictGetTransferPartsChar(handle, dictionary, sourcePart, text);
  });
}

int TransferDescription(long handle, int dictionary, int transfer, std::string& out) {
  return ReadInto(out, [&](char* text) {
    return DictGetTransferDescription(handle, dictionary, transfer, text);
  });
}

int SharesTransferNumber(long handle, int dictionary, int sourcePart, std::string_view text) {
  std::vector<int> numbers;
  lexstore::TransferNumbersIn(text, numbers);
  std::erase_if(numbers, [](int number) { return number <= 1; });
  // Sorting brings equal numbers together: 5, 3, 5 becomes 3, 5, 5, and the repeat is reported
  // without asking the engine.
  std::sort(numbers.begin(), numbers.end());
  if (std::adjacent_find(numbers.begin(), numbers.end()) != numbers.end())
    return kPartsDamagedRecord;
  int shared = 0;
  const int r = LexTransferNumbersShared(handle, dictionary, sourcePart, numbers.data(),
                                         static_cast<int>(numbers.size()), &shared);
  if (r != 0) return r;
  if (shared != 0) return kPartsDamagedRecord;
  return 0;
}

}  // namespace enginetexts
