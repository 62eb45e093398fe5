#include "lexicon/records/partnumbers.h"

#include <cstdint>
#include <vector>

#include "lexicon/records/globals.h"
#include "lexicon/records/partrecords.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

// Whether a number of the block is in use already: a source-part number that files
// transfer parts, a transfer number that files a description. A damaged system record whose
// counter went back would hand it out again, and the new parts would overwrite another
// entry's translations or take over their descriptions.
bool InUse(int dictionary, int first, int n, int counter) {
  std::vector<char> text(LEX_MAX_TRANSFER_PARTS);
  for (int number = first; number < first + n; ++number) {
    const int found =
        counter == kSystemNextSourcePart
            ? DictGetTransferPartsChar(GetTransHandle(), dictionary, number, text.data())
            : DictGetTransferDescription(GetTransHandle(), dictionary, number, text.data());
    if (found != LEX_NOT_FOUND) return true;
  }
  return false;
}

int AllocNumbers(int dictionary, int n, int counter) {
  SystemStruct record{};
  if (DictGetSystemStructEx(GetTransHandle(), dictionary, record.ints) != 0) return -1;
  const int first = record.ints[counter];
  // Below the first valid number (a damaged record): a transfer number of 0 or 1 reads back
  // as "no number", and a source part needs one above 0.
  if (first < (counter == kSystemNextTransferPart ? 2 : 1)) return -1;
  const long long next = static_cast<long long>(first) + n;
  if (next > INT32_MAX || next < INT32_MIN) return -1;  // the counter would wrap
  if (InUse(dictionary, first, n, counter)) return -1;
  record.ints[counter] = static_cast<int>(next);
  if (DictUpdateSystemStructEx(GetTransHandle(), dictionary, record.ints) != 0) return -1;
  return first;
}

}  // namespace

int AllocSourcePartNumbers(int dictionary, int n) {
  return AllocNumbers(dictionary, n, kSystemNextSourcePart);
}

int AllocTransferPartNumbers(int dictionary, int n) {
  return AllocNumbers(dictionary, n, kSystemNextTransferPart);
}
