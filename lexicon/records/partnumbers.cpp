#include "lexicon/records/partnumbers.h"

#include <cstdint>

#include "lexicon/records/globals.h"
#include "lexicon/records/partrecords.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

int AllocNumbers(int dictionary, int n, int counter) {
  SystemStruct record{};
  if (DictGetSystemStructEx(GetTransHandle(), dictionary, record.ints) != 0) return -1;
  const int first = record.ints[counter];
  const long long next = static_cast<long long>(first) + n;
  if (next > INT32_MAX || next < INT32_MIN) return -1;  // the counter would wrap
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
