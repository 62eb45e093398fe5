// Key search: bisection over the records' key prefixes. Probing reads only the key of a
// record into the key buffer, so the current record stays untouched until the final move.

#include <algorithm>
#include <cstring>

#include "framework/tables/smartutf8.h"
#include "framework/tables/record_bytes.h"
#include "framework/tables/table.h"
#include "framework/tables/table_error.h"
#include "platform/rtl/streams.h"

namespace {

using tablebytes::LoadAt;
using tablebytes::Sign;

// The stored characters of a text field (at most size - 1).
std::string_view StoredText(const uint8_t* p, uint16_t size) {
  const int length = std::min<int>(p[0], size - 1);
  return std::string_view(reinterpret_cast<const char*>(p) + 1, std::max(length, 0));
}

int CompareBytes(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int d = static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]);
    if (d != 0) return d;
  }
  return Sign(a.size(), b.size());
}

int CompareUnits(std::u16string_view a, std::u16string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return Sign(a.size(), b.size());
}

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

// One key field of a stored key against one value (sign of stored - given). Integers
// compare instead of subtracting, so values far apart cannot overflow.
int CompareField(const uint8_t* p, const FieldDescriptor& d, const TKeyValue& v) {
  switch (v.kind) {
    case TKeyValue::kInteger: {
      int64_t stored = 0;
      if (d.FieldType == ftSmallInt) stored = LoadAt<int16_t>(p);
      if (d.FieldType == ftInteger) stored = LoadAt<int32_t>(p);
      if (d.FieldType == ftWord) stored = LoadAt<uint16_t>(p);
      return Sign(stored, v.integer);
    }
    case TKeyValue::kDateTime: {
      const int64_t given =
          d.FieldType == ftDate ? DateTimeToDayNumber(v.real) : DateTimeToTimeMSecs(v.real);
      return Sign<int64_t>(LoadAt<int32_t>(p), given);
    }
    case TKeyValue::kWideText:
      return CompareUnits(SmartUTF8Decode(StoredText(p, d.Size)), v.wide);
    default:
      return CompareBytes(StoredText(p, d.Size), v.text);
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

int TATable::CompareRecordKey(int32_t Index, const std::vector<TKeyValue>& Values, size_t Count) {
  ReadKey(Index);
  int position = 0;
  for (size_t i = 0; i < Count; ++i) {
    const int result = CompareField(keyBuffer_.data() + position, descriptors_[i], Values[i]);
    if (result != 0) return result;
    position += descriptors_[i].Size;
  }
  return 0;
}

bool TATable::GotoKey(const std::vector<TKeyValue>& Values, bool NoMoveIfMissing) {
  CheckActive();
  if (keyFieldCount_ == 0 || keyLength_ == 0) throw ETableError("GotoKey: No index fields!");
  const size_t count = std::min<size_t>(Values.size(), keyFieldCount_);
  CheckKeyValues(Values, count);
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
    result = CompareRecordKey(mid, Values, count);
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
      c = CompareRecordKey(m, Values, count);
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
