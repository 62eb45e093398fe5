#include "framework/tables/key_order.h"

#include <algorithm>

#include "framework/tables/date_text.h"
#include "framework/tables/record_bytes.h"
#include "framework/tables/smartutf8.h"

using tablebytes::LoadAt;
using tablebytes::Sign;

int TextFieldCapacity(uint16_t FieldSize) {
  return std::clamp(static_cast<int>(FieldSize) - 1, 0, 255);
}

std::string_view StoredText(const uint8_t* p, uint16_t FieldSize) {
  const int length = std::min<int>(p[0], TextFieldCapacity(FieldSize));
  return std::string_view(reinterpret_cast<const char*>(p) + 1, static_cast<size_t>(length));
}

namespace {

TKeyOrderValue Number(int64_t n) {
  TKeyOrderValue v;
  v.number = n;
  return v;
}

TKeyOrderValue Bytes(std::string_view b) {
  TKeyOrderValue v;
  v.kind = TKeyOrderValue::kBytes;
  v.bytes = b;
  return v;
}

}  // namespace

TKeyOrderValue StoredKeyValue(const uint8_t* p, const FieldDescriptor& Field) {
  switch (Field.FieldType) {
    case ftString:
      return Bytes(StoredText(p, Field.Size));
    case ftSmallInt:
      return Number(LoadAt<int16_t>(p));
    case ftWord:
      return Number(LoadAt<uint16_t>(p));
    case ftInteger:
    case ftDate:
    case ftTime:
      return Number(LoadAt<int32_t>(p));
    case ftFloat:
    case ftDateTime: {
      TKeyOrderValue v;
      v.kind = TKeyOrderValue::kReal;
      v.real = LoadAt<double>(p);
      return v;
    }
    default:
      return Bytes(std::string_view(reinterpret_cast<const char*>(p), Field.Size));
  }
}

TKeyOrderValue GivenKeyValue(const TKeyValue& Value, const FieldDescriptor& Field,
                             std::string& Storage) {
  switch (Value.kind) {
    case TKeyValue::kInteger:
      return Number(Value.integer);
    case TKeyValue::kDateTime:
      return Number(Field.FieldType == ftDate ? DateTimeToDayNumber(Value.real)
                                              : DateTimeToTimeMSecs(Value.real));
    case TKeyValue::kWideText:
      Storage = SmartUTF8Encode(Value.wide);
      return Bytes(Storage);
    default:
      return Bytes(Value.text);
  }
}

int CompareKeyValues(const TKeyOrderValue& A, const TKeyOrderValue& B) {
  switch (A.kind) {
    case TKeyOrderValue::kNumber:
      return Sign(A.number, B.number);
    case TKeyOrderValue::kReal:
      return Sign(A.real, B.real);
    case TKeyOrderValue::kBytes: {
      const size_t n = std::min(A.bytes.size(), B.bytes.size());
      for (size_t i = 0; i < n; ++i) {
        const int d =
            static_cast<unsigned char>(A.bytes[i]) - static_cast<unsigned char>(B.bytes[i]);
        if (d != 0) return d < 0 ? -1 : 1;
      }
      return Sign(A.bytes.size(), B.bytes.size());
    }
  }
  return 0;
}
