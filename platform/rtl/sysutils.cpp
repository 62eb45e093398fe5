/*
 * Converts integers to and from text and trims blanks from both ends of strings, keeping no state
 * between calls. Parsing rests on TryStrToInt64, which reports bad input through its result. The
 * throwing forms turn that failure into EConvertError and the Def forms into the caller's default;
 * the 32-bit forms narrow the value only after a range check.
 */
#include "platform/rtl/sysutils.h"

#include <limits>

#include "platform/rtl/exceptions.h"

AnsiString IntToStr(int64_t Value) { return std::to_string(Value); }

WideString WideIntToStr(int64_t Value) { return AnsiToWide(std::to_string(Value)); }

// Digits come out lowest first and go in front, and the do loop gives zero one digit. Digits is a
// minimum, so nothing is cut: 0x1F with Digits 4 gives 001F.
AnsiString IntToHex(uint64_t Value, int Digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  AnsiString out;
  do {
    out.insert(out.begin(), kDigits[Value & 15]);
    Value >>= 4;
  } while (Value != 0);
  while (static_cast<int>(out.size()) < Digits) out.insert(out.begin(), '0');
  return out;
}

// Value is written only on success. The sign comes before the base prefix, so "-$10" gives -16; a
// sign or prefix with no digit after it fails.
bool TryStrToInt64(std::string_view Text, int64_t& Value) {
  size_t i = 0;
  bool negative = false;
  if (i < Text.size() && (Text[i] == '-' || Text[i] == '+')) negative = Text[i++] == '-';
  int base = 10;
  if (i < Text.size() && Text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < Text.size() && Text[i] == '0' && (Text[i + 1] == 'x' || Text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= Text.size()) return false;
  uint64_t magnitude = 0;
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  for (; i < Text.size(); ++i) {
    const char c = Text[i];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return false;
    }
    // Tests for overflow before multiplying. For 9223372036854775808 the last step has magnitude
    // 922337203685477580 and digit 8: the positive limit allows at most 922337203685477579 and
    // refuses it, while the negative limit is one higher and lets it pass.
    if (magnitude > (limit - static_cast<uint64_t>(digit)) / static_cast<uint64_t>(base)) {
      return false;
    }
    magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
  }
  // Negating in unsigned arithmetic keeps the lowest int64_t reachable, as its magnitude 2^63 has
  // no positive int64_t form.
  Value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

namespace {

[[noreturn]] void NotAnInteger(std::string_view text) {
  throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

}  // namespace

int64_t StrToInt64(std::string_view Text) {
  int64_t value = 0;
  if (!TryStrToInt64(Text, value)) NotAnInteger(Text);
  return value;
}

int32_t StrToInt(std::string_view Text) {
  int64_t value = 0;
  if (!TryStrToInt64(Text, value) || value < std::numeric_limits<int32_t>::min() ||
      value > std::numeric_limits<int32_t>::max()) {
    NotAnInteger(Text);
  }
  return static_cast<int32_t>(value);
}

int32_t StrToInt(std::u16string_view Text) { return StrToInt(WideToAnsi(Text)); }

int32_t StrToIntDef(std::string_view Text, int32_t Default) {
  int64_t value = 0;
  if (!TryStrToInt64(Text, value) || value < std::numeric_limits<int32_t>::min() ||
      value > std::numeric_limits<int32_t>::max()) {
    return Default;
  }
  return static_cast<int32_t>(value);
}

int32_t StrToIntDef(std::u16string_view Text, int32_t Default) {
  for (char16_t c : Text) {
    if (c > 0x7F) return Default;
  }
  return StrToIntDef(WideToAnsi(Text), Default);
}

// The cast matters where char is signed: bytes from 0x80 up would be negative, compare below the
// blank and be trimmed too.
AnsiString Trim(std::string_view Text) {
  size_t b = 0;
  size_t e = Text.size();
  while (b < e && static_cast<unsigned char>(Text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(Text[e - 1]) <= ' ') --e;
  return AnsiString(Text.substr(b, e - b));
}

WideString WideTrim(std::u16string_view Text) {
  size_t b = 0;
  size_t e = Text.size();
  while (b < e && Text[b] <= u' ') ++b;
  while (e > b && Text[e - 1] <= u' ') --e;
  return WideString(Text.substr(b, e - b));
}
