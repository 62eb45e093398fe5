/*
 * Accumulates digits in 64 bits and clamps to the target range; ReadDecimal16 narrows what
 * ReadDecimal returns.
 */
#include "lexicon/records/decimal.h"

#include <climits>
#include <cstdint>

int ReadDecimal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Stopping at INT_MAX + 1 keeps a long digit run from overflowing 64 bits, yet lets
    // "-2147483648" reach INT_MIN exactly.
    if (value > static_cast<std::int64_t>(INT_MAX) + 1)
      value = static_cast<std::int64_t>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

std::int16_t ReadDecimal16(std::string_view text) {
  const int value = ReadDecimal(text);
  if (value > INT16_MAX) return INT16_MAX;
  if (value < INT16_MIN) return INT16_MIN;
  return static_cast<std::int16_t>(value);
}
