// Feeds engine texts to the PartsText readers and the lemma-index parser, then writes what
// was read and reads it again: the second reading must give the same records.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lexicon/records/displayform.h"
#include "lexicon/records/lemmaindex.h"
#include "lexicon/records/partstext.h"

namespace {

void CheckSourceParts(const std::string& text, int convert) {
  int capacity = 0;
  int count = 0;
  sourcepart* parts = ReadSourceParts(nullptr, capacity, count, text.c_str(), convert);
  if (parts == nullptr) return;
  if (count > capacity) std::abort();
  for (int i = 0; i < count; ++i) MakeDisplayForm(&parts[i], i % 3, convert);
  SetWordAndLex(parts, "key", 1, count);
  static std::vector<char> out(kSourcePartsTextSize);
  int length = 0;
  const int result = WriteSourceParts(parts, count, out.data(), length, 0);
  if (length < 0 || length >= kSourcePartsTextSize || out[length] != '\0') std::abort();
  if (result == 0 && convert == 0) {
    const char* body = std::strchr(out.data(), '\t');
    int againCapacity = 0;
    int againCount = 0;
    sourcepart* again =
        ReadSourceParts(nullptr, againCapacity, againCount, body == nullptr ? "" : body + 1, 0);
    // Every record read comes back: the fields hold no separators and no "avoid".
    if (again != nullptr && againCount != count) std::abort();
    std::free(again);
  }
  std::free(parts);
}

void CheckTransferParts(const std::string& text, int convert) {
  // Kept between runs: the reader initialises every record it takes.
  static std::vector<transpart> parts(kMaxTransferParts);
  int count = 0;
  const int result = ReadTransferParts(parts.data(), count, text.c_str(), convert);
  if (count < 0 || count > kMaxTransferParts) std::abort();
  if (result != 0 && result != kPartsTooManyFields && result != kPartsTooManyRecords &&
      result != kPartsDamagedRecord)
    std::abort();
  // A damaged text is refused whole by every caller: nothing of it is written back.
  if (result == kPartsDamagedRecord) return;
  static std::vector<char> out(kTransferPartsTextSize);
  int length = 0;
  const int written = WriteTransferParts(parts.data(), count, out.data(), length, convert);
  if (length < 0 || length >= kTransferPartsTextSize || out[length] != '\0') std::abort();
  if (written == 0 && convert == 0) {
    // Read back, every record comes again with its number.
    const char* body = std::strchr(out.data(), '\t');
    static std::vector<transpart> again(kMaxTransferParts);
    int againCount = 0;
    ReadTransferParts(again.data(), againCount, body == nullptr ? "" : body + 1, 0);
    if (againCount != count) std::abort();
    for (int i = 0; i < count; ++i) {
      if (again[i].number != parts[i].number) std::abort();
    }
  }
}

void CheckLemmaIndex(const std::string& text) {
  auto list = ParseLemmaIndex(text.c_str());
  for (int i = 0; i < list->GetSize(); ++i) {
    const CLemmaIndex* r = list->Record(i);
    if (r->count < 0 || r->count > kLemmaIndexMaxNumbers) std::abort();
    if (::strnlen(r->key, sizeof r->key) >= sizeof r->key) std::abort();
  }
  int number = 0;
  char lemma[sizeof(transpart::targetLemma)];
  SplitTidFromLemma(text.c_str(), &number, lemma, 0);
  if (::strnlen(lemma, sizeof lemma) >= sizeof lemma) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int convert = data[0] & 0x80 ? 1 : 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);  // NUL ends it
  switch (data[0] & 0x03) {
    case 0:
      CheckSourceParts(text, convert);
      break;
    case 1:
      CheckTransferParts(text, convert);
      break;
    default:
      CheckLemmaIndex(text);
      break;
  }
  return 0;
}
