#pragma once
// One value of a key search: an integer, a character, a date-time value, a single-byte
// text or a wide text. Other kinds exist so that a caller's value of a kind the search
// cannot use is refused with the table's message instead of being converted.

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/tables/table_text.h"
#include "platform/rtl/types.h"

struct TKeyValue {
  enum Kind : uint8_t { kInteger, kChar, kDateTime, kText, kWideText, kBoolean, kFloat };

  static TKeyValue Integer(int64_t v) { return TKeyValue(kInteger, v); }
  static TKeyValue Char(char c) {
    TKeyValue k(kChar, 0);
    k.text.assign(1, c);
    return k;
  }
  static TKeyValue DateTime(TDateTime d) {
    TKeyValue k(kDateTime, 0);
    k.real = d;
    return k;
  }
  static TKeyValue Text(std::string_view t) {
    TKeyValue k(kText, 0);
    k.text.assign(t);
    return k;
  }
  static TKeyValue Wide(std::u16string_view t) {
    TKeyValue k(kWideText, 0);
    k.wide.assign(t);
    return k;
  }
  static TKeyValue Boolean(bool b) { return TKeyValue(kBoolean, b ? 1 : 0); }
  static TKeyValue Float(double d) {
    TKeyValue k(kFloat, 0);
    k.real = d;
    return k;
  }

  Kind kind;
  int64_t integer = 0;
  double real = 0;
  AnsiString text;
  WideString wide;

 private:
  TKeyValue(Kind k, int64_t v) : kind(k), integer(v) {}
};
