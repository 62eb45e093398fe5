// Key search: bisection over the records' key prefixes. Probing compares the record's bytes
// where they are held, so the current record stays untouched until the final move.

#include <algorithm>
#include <cstring>

#include "framework/tables/key_order.h"
#include "framework/tables/table.h"
#include "framework/tables/table_error.h"
#include "platform/rtl/streams.h"

namespace {

const char* KindText(const TKeyValue& v) {
  switch (v.kind) {
    case TKeyValue::kInteger:
      return "Integer";
    case TKeyValue::kChar:
      return "Char/String";
    case TKeyValue::kDateTime:
      return "TDate/TTime";
    case TKeyValue::kText:
    case TKeyValue::kWideText:
      return "String";
    default:
      return nullptr;
  }
}

bool Suits(const TKeyValue& v, uint8_t type) {
  switch (v.kind) {
    case TKeyValue::kInteger:
      return type == ftSmallInt || type == ftInteger || type == ftWord;
    case TKeyValue::kChar:
    case TKeyValue::kText:
    case TKeyValue::kWideText:
      return type == ftString;
    case TKeyValue::kDateTime:
      return type == ftDate || type == ftTime;
    default:
      return false;
  }
}

}  // namespace

void TATable::CheckKeyValues(const std::vector<TKeyValue>& Values, size_t Count) const {
  for (size_t i = 0; i < Count; ++i) {
    const TKeyValue& v = Values[i];
    const char* kind = KindText(v);
    if (kind == nullptr) throw ETableError("TATable: Indexes only with integer/string/date/time!");
    if (!Suits(v, descriptors_[i].FieldType)) {
      throw ETableError(u"TATable.GotoKey: Field type mismatch " +
                        AnsiToWide(descriptors_[i].Name) + u" <> " + AnsiToWide(kind) + u" (" +
                        NameForMessages() + u")");
    }
  }
}

void TATable::CountKeyProbes(int Probes) {
  if (keyProbes_ < 0 || !keyIndex_.empty()) return;
  keyProbes_ += Probes;
  if (keyProbes_ < recordCount_ / 4) return;
  // Worth it where the keys are a small part of records that can all be kept.
  const int64_t keyBytes = int64_t{recordCount_} * keyLength_;
  // A writable table holds its records in memory already; a change of them drops the copy
  // (HoldShownRecord) and searches count their way to a fresh one.
  if (2 * int64_t{keyLength_} > recordSize_ ||
      (readOnly_ && int64_t{recordCount_} * recordSize_ > TRecordBlocks::kKeptBytes)) {
    keyProbes_ = -1;
    return;
  }
  std::vector<uint8_t> keys(static_cast<size_t>(keyBytes));
  try {
    for (int32_t i = 0; i < recordCount_; ++i) {
      std::memcpy(keys.data() + static_cast<size_t>(i) * keyLength_, RecordBytes(i),
                  static_cast<size_t>(keyLength_));
    }
  } catch (...) {
    // The index only saves time: without it each search reads what it needs (and reports
    // what it cannot read) as before.
    keyProbes_ = -1;
    return;
  }
  keyIndex_ = std::move(keys);
}

int TATable::CompareRecordKey(int32_t Index, const TKeyOrderValue* Given, size_t Count) {
  const uint8_t* const key = keyIndex_.empty()
                                 ? RecordBytes(Index)
                                 : keyIndex_.data() + static_cast<size_t>(Index) * keyLength_;
  int position = 0;
  for (size_t i = 0; i < Count; ++i) {
    const int result = CompareKeyValues(StoredKeyValue(key + position, descriptors_[i]), Given[i]);
    if (result != 0) return result;
    position += descriptors_[i].Size;
  }
  return 0;
}

bool TATable::GotoKey(const std::vector<TKeyValue>& Values, bool NoMoveIfMissing) {
  CheckActive();
  if (keyFieldCount_ == 0 || keyLength_ == 0) throw ETableError("GotoKey: No index fields!");
  // Without a value every record would match, and the search would answer "found".
  if (Values.empty()) {
    throw ETableError(u"TATable.GotoKey: No key values (" + NameForMessages() + u")!");
  }
  const size_t count = std::min<size_t>(Values.size(), keyFieldCount_);
  CheckKeyValues(Values, count);
  // The values as the key order compares them; a key of a few fields needs no allocation.
  constexpr size_t kFewFields = 4;
  std::string fewStorage[kFewFields];
  TKeyOrderValue fewGiven[kFewFields];
  std::vector<std::string> manyStorage;  // sized once: the views below point into it
  std::vector<TKeyOrderValue> manyGiven;
  if (count > kFewFields) {
    manyStorage.resize(count);
    manyGiven.resize(count);
  }
  std::string* const storage = count > kFewFields ? manyStorage.data() : fewStorage;
  TKeyOrderValue* const given = count > kFewFields ? manyGiven.data() : fewGiven;
  for (size_t i = 0; i < count; ++i) {
    given[i] = GivenKeyValue(Values[i], descriptors_[i], storage[i]);
  }
  if (recordCount_ == 0) {
    PlaceAt(0);
    Refresh();
    return false;
  }

  int probes = 0;
  int32_t low = 0, high = recordCount_, last = -1, mid = 0;
  int32_t lessAt = -1;  // the last record seen with a smaller key
  int result = 0;
  bool found = false;
  while (!found && high - low >= 1) {
    mid = low + (high - low) / 2;
    if (mid == last) break;
    last = mid;
    ++probes;
    result = CompareRecordKey(mid, given, count);
    if (result > 0) {
      high = mid;
    } else if (result < 0) {
      low = mid;
      lessAt = mid;
    } else {
      found = true;
    }
  }

  if (found) {
    // The first of several equal keys: in sorted records it lies behind the last smaller key
    // seen, so the second bisection starts there rather than at record 0.
    int32_t lo = lessAt + 1, hi = mid, m = 0;
    int c = 0;
    while (lo <= hi) {
      m = lo + (hi - lo) / 2;
      ++probes;
      c = CompareRecordKey(m, given, count);
      if (c != 0) {
        lo = m + 1;
      } else {
        hi = m - 1;
      }
    }
    CountKeyProbes(probes);
    MoveTo(c != 0 ? m + 1 : m);
    return true;
  }
  CountKeyProbes(probes);
  if (!NoMoveIfMissing) MoveTo(result < 0 ? mid + 1 : mid);
  return false;
}
