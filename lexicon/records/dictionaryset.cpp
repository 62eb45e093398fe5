/*
 * Turns a selector into a range of dictionary numbers and filters it by the engine's list. The two
 * PresentDictionaries overloads share that filter: one fetches the list first, the other takes the
 * caller's. CurrentDictList avoids repeated fetches by comparing handle and stamp with those of
 * the thread's kept copy.
 */
#include "lexicon/records/dictionaryset.h"

#include <array>
#include <cstring>

#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

struct Range {
  int first;
  int last;
};

Range RangeOfSelector(int selector) {
  switch (selector) {
    case 64:
      return {32, 63};
    case 65:
      return {0, 31};
    case 66:
      return {0, 63};
    case 67:
      return {32, 62};
    default:
      if (selector >= 0 && selector < 64) return {selector, selector};
      // An inverted range makes the loop over it run zero times.
      return {0, -1};
  }
}

}  // namespace

std::vector<int> PresentDictionaries(long handle, int selector) {
  const Range range = RangeOfSelector(selector);
  if (range.last < range.first) return {};
  std::array<DictListEntry, LEX_DICT_COUNT> list;  // filled whole by the engine
  // A refused list gives the same empty result as a selector with no present dictionary.
  if (DictGetDictList(handle, list.data()) != 0) return {};
  return PresentDictionaries(handle, list.data(), selector);
}

std::vector<int> PresentDictionaries(long handle, const DictListEntry* list, int selector) {
  std::vector<int> result;
  const Range range = RangeOfSelector(selector);
  // A set leaves out a dictionary opened beside the list (a source being merged).
  const bool isSet = selector >= LEX_DICT_COUNT;
  for (int d = range.first; d <= range.last; ++d)
    if (list[d].present != 0 && (!isSet || LexIsInSets(handle, d) != 0)) result.push_back(d);
  return result;
}

const DictListEntry* CurrentDictList(long handle) {
  struct Kept {
    long handle = 0;
    unsigned long long stamp = 0;
    std::array<DictListEntry, LEX_DICT_COUNT> list;
  };
  thread_local Kept kept;
  unsigned long long stamp = 0;
  if (LexGetDictListStamp(handle, &stamp) != 0) return nullptr;
  if (kept.stamp != stamp || kept.handle != handle) {
    // A failed fetch may leave the buffer partly overwritten. Dropping the old stamp first makes a
    // later call with that stamp fetch again.
    kept.stamp = 0;  // not current until the list below is in
    if (DictGetDictList(handle, kept.list.data()) != 0) return nullptr;
    kept.handle = handle;
    kept.stamp = stamp;
  }
  return kept.list.data();
}

CString DictionaryFileName(const char* path) {
  const char* slash = std::strrchr(path, '\\');
  const char* other = std::strrchr(path, '/');
  // The later separator wins in a mixed path: "a\b/c.dct" gives "c.dct".
  if (other != nullptr && (slash == nullptr || other > slash)) slash = other;
  return CString(slash != nullptr ? slash + 1 : path);
}
