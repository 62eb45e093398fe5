// The highest transfer number of a dictionary: found by reading every transfer text once,
// then kept by the writes.
#include "platform/hostlibs/lexstore/transfernumbers.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/hostlibs/lexstore/lexsession.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/lexstore/partsseparators.h"

namespace lexstore {

namespace {

constexpr char kRecord = kPartsRecordSeparator;
constexpr int kNumberField = 9;  // the tenth field, counted from 0

int ReadNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL + INT_MAX);
  }
  if (negative) return value > INT_MAX ? INT_MIN : static_cast<int>(-value);
  return static_cast<int>(std::min<long long>(value, INT_MAX));
}

}  // namespace

namespace {

// Hands each record's transfer number to each.
template <typename Each>
void ForEachTransferNumber(std::string_view storedParts, Each each) {
  // Every transfer text is read once per open: the separators are found with memchr, not
  // a byte at a time, unless the text holds the other field separator, which is rare.
  if (storedParts.empty()) return;
  const char* const end = storedParts.data() + storedParts.size();
  const auto find = [](const char* from, const char* to, char c) {
    const void* at = std::memchr(from, c, static_cast<size_t>(to - from));
    return at != nullptr ? static_cast<const char*>(at) : to;
  };
  const bool keySeparators =
      std::memchr(storedParts.data(), kPartsKeySeparator, storedParts.size()) != nullptr;
  const auto findField = [&](const char* from, const char* to) {
    if (!keySeparators) return find(from, to, kPartsFieldSeparator);
    return std::find_if(from, to, SeparatesPartsFields);
  };
  for (const char* record = storedParts.data();;) {
    const char* const recordEnd = find(record, end, kRecord);
    const char* field = record;
    int index = 0;
    for (; index < kNumberField; ++index) {
      const char* const next = findField(field, recordEnd);
      if (next == recordEnd) break;
      field = next + 1;
    }
    if (index == kNumberField) {
      const char* const fieldEnd = findField(field, recordEnd);
      each(TransferNumberIn(std::string_view(field, static_cast<size_t>(fieldEnd - field))));
    }
    if (recordEnd == end) break;
    record = recordEnd + 1;
  }
}

}  // namespace

int HighestTransferNumberIn(std::string_view storedParts) {
  int highest = 0;
  ForEachTransferNumber(storedParts, [&](int number) { highest = std::max(highest, number); });
  return highest;
}

void TransferNumbersIn(std::string_view storedParts, std::vector<int>& numbers) {
  ForEachTransferNumber(storedParts, [&](int number) { numbers.push_back(number); });
}

int TransferNumberIn(std::string_view tenthField) {
  return ReadNumber(tenthField.substr(0, tenthField.find('#')));
}

bool TransferNumberCounts::Known(long long dataVersion) {
  if (known_ && version_ != dataVersion) Forget();
  return known_;
}

template <class T>
bool TransferNumberCounts::Place(std::vector<T>& places, int key, std::size_t held) {
  if (key < 0) return false;
  const auto at = static_cast<std::size_t>(key);
  if (at < places.size()) return true;
  const std::size_t bound = 2 * held + 4096;
  if (at >= bound) return false;
  places.resize(std::min(bound, std::max(at + 1, places.size() * 2)));
  return true;
}

void TransferNumberCounts::CountNumber(int number, int by) {
  records_ = by > 0 ? records_ + 1 : records_ - 1;
  if (by < 0) {
    // A number counted beside the array before the array reached it is taken from there.
    if (const auto at = sparse_.find(number); at != sparse_.end()) {
      if (--at->second <= 0) sparse_.erase(at);
      return;
    }
    if (number >= 0 && static_cast<std::size_t>(number) < dense_.size())
      --dense_[static_cast<std::size_t>(number)];
    return;
  }
  if (Place(dense_, number, records_))
    ++dense_[static_cast<std::size_t>(number)];
  else
    ++sparse_[number];
}

int TransferNumberCounts::Count(int number) const {
  int count = 0;
  if (number >= 0 && static_cast<std::size_t>(number) < dense_.size())
    count = dense_[static_cast<std::size_t>(number)];
  if (!sparse_.empty())
    if (const auto at = sparse_.find(number); at != sparse_.end()) count += at->second;
  return count;
}

void TransferNumberCounts::Remove(int sourcePart) {
  if (sourcePart >= 0 && static_cast<std::size_t>(sourcePart) < inline_.size()) {
    Inline& place = inline_[static_cast<std::size_t>(sourcePart)];
    if (place.count > 0) {
      for (int i = 0; i < place.count; ++i) CountNumber(place.numbers[i], -1);
      place.count = 0;
      --sourceParts_;
      return;
    }
  }
  if (lists_.empty()) return;
  const auto at = lists_.find(sourcePart);
  if (at == lists_.end()) return;
  for (const int number : at->second) CountNumber(number, -1);
  lists_.erase(at);
  --sourceParts_;
}

void TransferNumberCounts::Add(int sourcePart, const std::vector<int>& numbers) {
  Remove(sourcePart);
  if (numbers.empty()) return;
  for (const int number : numbers) CountNumber(number, 1);
  ++sourceParts_;
  if (numbers.size() <= static_cast<std::size_t>(kInline) &&
      Place(inline_, sourcePart, sourceParts_)) {
    Inline& place = inline_[static_cast<std::size_t>(sourcePart)];
    std::copy(numbers.begin(), numbers.end(), place.numbers);
    place.count = static_cast<int>(numbers.size());
  } else {
    lists_[sourcePart] = numbers;
  }
}

void TransferNumberCounts::Found(long long dataVersion) {
  known_ = true;
  version_ = dataVersion;
}

void TransferNumberCounts::Stored(int sourcePart, std::string_view storedParts) {
  if (!known_) return;  // the first reading finds them
  std::vector<int> numbers;
  TransferNumbersIn(storedParts, numbers);
  Add(sourcePart, numbers);
}

void TransferNumberCounts::Forget() {
  known_ = false;
  std::vector<Inline>().swap(inline_);
  std::unordered_map<int, std::vector<int>>().swap(lists_);
  sourceParts_ = 0;
  std::vector<int>().swap(dense_);
  std::unordered_map<int, int>().swap(sparse_);
  records_ = 0;
}

std::optional<int> HighestTransferNumber::Known(long long dataVersion) {
  if (version_ != dataVersion) {
    current_.reset();
    committed_.reset();
    version_.reset();
  }
  return current_;
}

void HighestTransferNumber::Found(int highest, bool pending, long long dataVersion) {
  if (version_ != dataVersion) committed_.reset();
  version_ = dataVersion;
  current_ = highest;
  if (!pending) committed_ = current_;
}

void HighestTransferNumber::Stored(int highest, bool pending) {
  if (!current_) return;  // not known yet: the first reading finds it
  current_ = std::max(*current_, highest);
  if (!pending) committed_ = current_;
}

}  // namespace lexstore

using namespace lexstore;

extern "C" int LexGetHighestTransferNumber(long handle, int dict, int fresh, int* highest) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  if (highest == nullptr) return LEX_E_ARGUMENT;
  // Another connection's commit moves the file's data version: what is kept from before it
  // is read again. In one snapshot the version is read once for all kept reads.
  long long version = 0;
  if (const LastingReads* lasting = db->Lasting(); lasting != nullptr && lasting->Version()) {
    version = *lasting->Version();
  } else {
    unsigned long long ownChanges = 0;
    if (!db->ChangeStamp(version, ownChanges)) return db->LastError();
  }
  HighestTransferNumber& known = db->highestTransfer();
  if (const std::optional<int> value = known.Known(version); value && fresh == 0) {
    *highest = *value;
    return LEX_OK;
  }
  auto st = db->Prepare("SELECT parts FROM transfer");
  if (!st) return db->LastError();
  int found = 0;
  while ((rc = st->Step()) == SQLITE_ROW) {
    const auto* data = static_cast<const char*>(st->ColumnBlob(0));
    const int bytes = st->ColumnBytes(0);
    if (data != nullptr && bytes > 0)
      found = std::max(found, HighestTransferNumberIn(std::string_view(data, bytes)));
  }
  if (rc != SQLITE_DONE) return db->LastError();
  known.Found(found, db->InTransaction(), version);
  *highest = found;
  return LEX_OK;
}

extern "C" int LexTransferNumbersShared(long handle, int dict, const int* numbers, int count,
                                        int* shared) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  if (shared == nullptr || count < 0 || (numbers == nullptr && count > 0)) return LEX_E_ARGUMENT;
  *shared = 0;
  if (count == 0) return LEX_OK;
  long long version = 0;
  unsigned long long ownChanges = 0;
  if (!db->ChangeStamp(version, ownChanges)) return db->LastError();
  TransferNumberCounts& counts = db->transferCounts();
  if (!counts.Known(version)) {
    auto st = db->Prepare("SELECT num, parts FROM transfer");
    if (!st) return db->LastError();
    counts.Forget();
    std::vector<int> found;
    while ((rc = st->Step()) == SQLITE_ROW) {
      const auto* data = static_cast<const char*>(st->ColumnBlob(1));
      const int bytes = st->ColumnBytes(1);
      found.clear();
      if (data != nullptr && bytes > 0) TransferNumbersIn(std::string_view(data, bytes), found);
      counts.Add(static_cast<int>(st->ColumnInt(0)), found);
    }
    if (rc != SQLITE_DONE) {
      counts.Forget();
      return db->LastError();
    }
    counts.Found(version);
  }
  for (int i = 0; i < count; ++i) {
    if (counts.Count(numbers[i]) > 1) {
      *shared = 1;
      break;
    }
  }
  return LEX_OK;
}
