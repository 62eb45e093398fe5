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

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/tables/table_format.h"
#include "framework/tables/table_key.h"

// The most characters a text field of that size can hold.
int TextFieldCapacity(uint16_t FieldSize);
// The characters a stored text field holds (p: the field's bytes).
std::string_view StoredText(const uint8_t* p, uint16_t FieldSize);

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
TKeyOrderValue StoredKeyValue(const uint8_t* p, const FieldDescriptor& Field);
// A searched value for a key field of a type that suits it (table_keys.cpp checks that).
// Storage keeps the bytes of a converted text alive while the result is used.
TKeyOrderValue GivenKeyValue(const TKeyValue& Value, const FieldDescriptor& Field,
                             std::string& Storage);
// Negative, zero or positive as A sorts before, with or after B (both of one field).
int CompareKeyValues(const TKeyOrderValue& A, const TKeyOrderValue& B);
