#include "framework/tables/table_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <string>

#include "platform/rtl/exceptions.h"

namespace {

// Days from 1970-01-01 for a civil date, and back (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2);
}

constexpr int64_t kDaysFrom1899To1970 = 25569;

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
    days = EncodeDate(y, m, d);
  } catch (const EConvertError&) {
    return false;
  }
  return true;
}

}  // namespace

AnsiString FloatToText(double value) {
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
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  double value = 0;
  const auto result = std::from_chars(t.data(), t.data() + t.size(), value);
  if (t.empty() || result.ec != std::errc() || result.ptr != t.data() + t.size()) {
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
  }
  return value;
}

TDateTime EncodeDate(int year, int month, int day) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) {
    throw EConvertError("Invalid argument to date encode");
  }
  return static_cast<double>(DaysFromCivil(year, month, day) + kDaysFrom1899To1970);
}

TDateTime CurrentDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

AnsiString DateToText(TDateTime value) {
  if (!std::isfinite(value) || std::fabs(value) > 1e9) return FloatToText(value);
  int64_t y = 0;
  int m = 0, d = 0;
  CivilFromDays(static_cast<int64_t>(std::trunc(value)) - kDaysFrom1899To1970, y, m, d);
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%04lld-%02d-%02d", static_cast<long long>(y), m, d);
  return buffer;
}

AnsiString DateTimeToText(TDateTime value) {
  AnsiString text = DateToText(value);
  if (!std::isfinite(value) || std::fabs(value) > 1e9) return text;
  const double fraction = std::fabs(value - std::trunc(value));
  // Rounded to the second, as the time format shows no milliseconds.
  auto seconds = static_cast<int64_t>(std::llround(fraction * 86400.0));
  if (seconds >= 86400) seconds = 86399;
  if (seconds == 0 && fraction == 0) return text;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, " %02d:%02d:%02d", static_cast<int>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return text + buffer;
}

TDateTime TextToDateTime(std::string_view text) {
  const std::string_view t = TrimBlanks(text);
  double days = 0, fraction = 0;
  const std::size_t blank = t.find(' ');
  if (blank != std::string_view::npos) {
    if (!ParseDate(t.substr(0, blank), days) || !ParseTime(TrimBlanks(t.substr(blank)), fraction)) {
      BadDateTime(text);
    }
  } else if (t.find(':') != std::string_view::npos) {
    if (!ParseTime(t, fraction)) BadDateTime(text);
  } else if (!ParseDate(t, days)) {
    BadDateTime(text);
  }
  return days < 0 ? days - fraction : days + fraction;
}

int32_t DateTimeToDayNumber(TDateTime value) {
  const double day = std::trunc(value);
  if (!std::isfinite(day) || day < std::numeric_limits<int32_t>::min() ||
      day > std::numeric_limits<int32_t>::max()) {
    throw EConvertError("Invalid date-time value");
  }
  return static_cast<int32_t>(day);
}

int32_t DateTimeToTimeMSecs(TDateTime value) {
  DateTimeToDayNumber(value);  // refuses values that are not finite or out of range
  const double fraction = std::fabs(value - std::trunc(value));
  return static_cast<int32_t>(std::trunc(fraction * kMSecsPerDay));
}
