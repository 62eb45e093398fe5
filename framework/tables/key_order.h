#pragma once
// The order of a table's keys, in one place: the key search compares a record with the
// values it is given, and Post keeps a keyed table sorted by comparing records with each
// other; both go through the comparison below, so a table sorted by Post is a table the
// search can bisect. Integer, date and time fields compare numerically, floats by value,
// text fields byte by byte on their stored characters (case-sensitive, shorter first on a
// common prefix). A wide text that is searched for is compared in the form it is stored
// in (smart UTF-8), so it meets the order the records were stored in.
//
// A text field stores a length byte and the characters after it; StoredTextLength is the
// one rule for how many of them count: the length byte, at most Size - 1 and at most what
// one byte can count.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/tables/record_bytes.h"
#include "framework/tables/table_format.h"
#include "framework/tables/table_key.h"

// The most characters a text field of that size can hold.
inline int TextFieldCapacity(uint16_t FieldSize);
// The characters a stored text field holds (p: the field's bytes).
inline std::string_view StoredText(const uint8_t* p, uint16_t FieldSize);

// One key field's value as the key order compares it.
struct TKeyOrderValue {
  enum Kind : uint8_t { kNumber, kReal, kBytes };
  Kind kind = kNumber;
  int64_t number = 0;
  double real = 0;
  std::string_view bytes;
};

// The value of a stored key field; a field type without an order of its own compares
// its raw bytes.
inline TKeyOrderValue StoredKeyValue(const uint8_t* p, const FieldDescriptor& Field);
// A searched value for a key field of a type that suits it (table_keys.cpp checks that).
// Storage keeps the bytes of a converted text alive while the result is used.
TKeyOrderValue GivenKeyValue(const TKeyValue& Value, const FieldDescriptor& Field,
                             std::string& Storage);
// Negative, zero or positive as A sorts before, with or after B (both of one field).
inline int CompareKeyValues(const TKeyOrderValue& A, const TKeyOrderValue& B);

// --- Inline definitions: a key search runs these a few dozen times per look-up.

inline int TextFieldCapacity(uint16_t FieldSize) {
  return std::clamp(static_cast<int>(FieldSize) - 1, 0, 255);
}

inline std::string_view StoredText(const uint8_t* p, uint16_t FieldSize) {
  const int length = std::min<int>(p[0], TextFieldCapacity(FieldSize));
  return std::string_view(reinterpret_cast<const char*>(p) + 1, static_cast<size_t>(length));
}

inline TKeyOrderValue StoredKeyValue(const uint8_t* p, const FieldDescriptor& Field) {
  using tablebytes::LoadAt;
  TKeyOrderValue v;
  switch (Field.FieldType) {
    case ftString:
      v.kind = TKeyOrderValue::kBytes;
      v.bytes = StoredText(p, Field.Size);
      break;
    case ftSmallInt:
      v.number = LoadAt<int16_t>(p);
      break;
    case ftWord:
      v.number = LoadAt<uint16_t>(p);
      break;
    case ftInteger:
    case ftDate:
    case ftTime:
      v.number = LoadAt<int32_t>(p);
      break;
    case ftFloat:
    case ftDateTime:
      v.kind = TKeyOrderValue::kReal;
      v.real = LoadAt<double>(p);
      break;
    default:
      v.kind = TKeyOrderValue::kBytes;
      v.bytes = std::string_view(reinterpret_cast<const char*>(p), Field.Size);
      break;
  }
  return v;
}

inline int CompareKeyValues(const TKeyOrderValue& A, const TKeyOrderValue& B) {
  using tablebytes::Sign;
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
