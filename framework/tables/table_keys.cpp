// Key search: bisection over the records' key prefixes. Probing reads only the key of a
// record into the key buffer, so the current record stays untouched until the final move.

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

void TATable::ReadKey(int32_t Index) {
  if (keyLength_ == 0) return;
  if (!readOnly_) {
    std::memcpy(keyBuffer_.data(), data_.data() + static_cast<std::size_t>(Index) * recordSize_,
                keyLength_);
  } else {
    ReadTableBytes(dataOffset_ + int64_t{Index} * recordSize_, keyBuffer_.data(), keyLength_);
  }
}

int TATable::CompareRecordKey(int32_t Index, const std::vector<TKeyOrderValue>& Given) {
  ReadKey(Index);
  int position = 0;
  for (size_t i = 0; i < Given.size(); ++i) {
    const int result =
        CompareKeyValues(StoredKeyValue(keyBuffer_.data() + position, descriptors_[i]), Given[i]);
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
  std::vector<std::string> storage(count);  // sized once: the views below point into it
  std::vector<TKeyOrderValue> given;
  given.reserve(count);
  for (size_t i = 0; i < count; ++i)
    given.push_back(GivenKeyValue(Values[i], descriptors_[i], storage[i]));
  if (recordCount_ == 0) {
    current_ = 0;
    Refresh();
    return false;
  }

  int32_t low = 0, high = recordCount_, last = -1, mid = 0;
  int result = 0;
  bool found = false;
  while (!found && high - low >= 1) {
    mid = low + (high - low) / 2;
    if (mid == last) break;
    last = mid;
    result = CompareRecordKey(mid, given);
    if (result > 0) {
      high = mid;
    } else if (result < 0) {
      low = mid;
    } else {
      found = true;
    }
  }

  if (found) {
    // The first of several equal keys.
    int32_t lo = 0, hi = mid, m = 0;
    int c = 0;
    while (lo <= hi) {
      m = lo + (hi - lo) / 2;
      c = CompareRecordKey(m, given);
      if (c != 0) {
        lo = m + 1;
      } else {
        hi = m - 1;
      }
    }
    MoveTo(c != 0 ? m + 1 : m);
    return true;
  }
  if (!NoMoveIfMissing) MoveTo(result < 0 ? mid + 1 : mid);
  return false;
}
