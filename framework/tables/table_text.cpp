/*
 * Turns floats into text and parses float and date-time texts strictly. The parsers trim outer
 * blanks, then require the rest to match in full, so leftover characters are refused. Date and
 * time helpers report failure by returning false, and TextToDateTime turns that into an
 * EConvertError quoting the caller's untrimmed text. Nothing here keeps state between calls.
 */
#include "framework/tables/table_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "platform/rtl/exceptions.h"

namespace {

[[noreturn]] void BadDateTime(std::string_view text) {
  throw EConvertError("'" + std::string(text) + "' is not a valid date and time");
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Reads an unsigned decimal number of 1..maxDigits digits at pos.
bool ReadNumber(std::string_view text, std::size_t& pos, int maxDigits, int& value) {
  value = 0;
  int digits = 0;
  // The digit limit keeps value from overflowing and leaves surplus digits for the caller's
  // separator check: with "123:00" the hour reads as 12, then "3" is not ":" and the time fails.
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < maxDigits) {
    value = value * 10 + (text[pos] - '0');
    ++pos;
    ++digits;
  }
  return digits > 0;
}

bool ParseTime(std::string_view text, double& fraction) {
  std::size_t pos = 0;
  int h = 0, n = 0, s = 0, z = 0;
  if (!ReadNumber(text, pos, 2, h) || pos >= text.size() || text[pos++] != ':') return false;
  if (!ReadNumber(text, pos, 2, n)) return false;
  if (pos < text.size() && text[pos] == ':') {
    ++pos;
    if (!ReadNumber(text, pos, 2, s)) return false;
    if (pos < text.size() && text[pos] == '.') {
      ++pos;
      if (!ReadNumber(text, pos, 3, z)) return false;
    }
  }
  if (pos != text.size() || h > 23 || n > 59 || s > 59) return false;
  // The result is a fraction of a day: "06:00" is 21,600,000 ms, giving 0.25.
  fraction = (((h * 60.0 + n) * 60.0 + s) * 1000.0 + z) / kMSecsPerDay;
  return true;
}

bool ParseDate(std::string_view text, double& days) {
  std::size_t pos = 0;
  int y = 0, m = 0, d = 0;
  if (!ReadNumber(text, pos, 4, y) || pos >= text.size() || text[pos++] != '-') return false;
  if (!ReadNumber(text, pos, 2, m) || pos >= text.size() || text[pos++] != '-') return false;
  if (!ReadNumber(text, pos, 2, d) || pos != text.size()) return false;
  try {
    // EncodeDate judges whether the day exists; its exception becomes false so that the error
    // quotes the whole text, not just the date.
    days = EncodeDate(y, m, d);
  } catch (const EConvertError&) {
    return false;
  }
  return true;
}

}  // namespace

AnsiString FloatToText(double value) {
  // Non-finite values get texts that TextToFloat refuses, so they do not survive a round trip.
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15G", value);
  std::string text = buffer;
  // "1E+20" -> "1E20", "1E-05" -> "1E-5"
  const std::size_t e = text.find('E');
  if (e != std::string::npos) {
    std::string mantissa = text.substr(0, e);
    std::string exponent = text.substr(e + 1);
    std::string sign;
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
      if (exponent[0] == '-') sign = "-";
      exponent.erase(0, 1);
    }
    while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
    text = mantissa + "E" + sign + exponent;
  }
  return text;
}

double TextToFloat(std::string_view text) {
  std::string_view t = TrimBlanks(text);
  // std::from_chars accepts a minus sign but no leading plus.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  double value = 0;
  const auto result = std::from_chars(t.data(), t.data() + t.size(), value);
  // Only digits make a number here: "nan", "inf" and "infinity" are texts.
  if (t.empty() || result.ec != std::errc() || result.ptr != t.data() + t.size() ||
      !std::isfinite(value)) {
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
  }
  return value;
}

TDateTime TextToDateTime(std::string_view text) {
  const std::string_view t = TrimBlanks(text);
  double days = 0, fraction = 0;
  const std::size_t blank = t.find(' ');
  // A blank means date first, then time; further blanks between them are trimmed.
  if (blank != std::string_view::npos) {
    if (!ParseDate(t.substr(0, blank), days) || !ParseTime(TrimBlanks(t.substr(blank)), fraction)) {
      BadDateTime(text);
    }
  } else if (t.find(':') != std::string_view::npos) {
    if (!ParseTime(t, fraction)) BadDateTime(text);
  } else if (!ParseDate(t, days)) {
    BadDateTime(text);
  }
  // Before day zero the time still counts away from zero: day -2 at 06:00 is -2.25, not -1.75.
  return days < 0 ? days - fraction : days + fraction;
}
