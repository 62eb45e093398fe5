/*
 * Converts between day numbers and civil dates, and turns date-time values into text or stored
 * integers. The calendar work runs through 1970-01-01: encoding checks a date, counts its days
 * from there and adds a fixed offset, and decoding reverses this. The text functions split a value
 * into whole days and a fraction of a day; values too large or not finite are shown as plain
 * numbers, while the stored forms raise EConvertError.
 */
#include "framework/tables/date_text.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <string>

#include "framework/tables/table_text.h"
#include "platform/rtl/exceptions.h"

namespace {

constexpr int64_t kDaysFrom1899To1970 = 25569;

// Days from 1970-01-01 for a civil date (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years are counted from March, so a leap day falls at the end of its year. 1970-01-01 becomes
  // year 1969 with day of year 306, and the result is 584388 + 135080 - 719468 = 0.
  y -= m <= 2;
  // The subtraction makes the division round down for negative years: -1 gives era -1, not 0,
  // which keeps yoe within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool Showable(TDateTime value) { return std::isfinite(value) && std::fabs(value) <= 1e9; }

std::string Padded(int64_t value, int digits) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%0*lld", digits, static_cast<long long>(value));
  return buffer;
}

}  // namespace

TCivilDate DecodeDayNumber(int64_t Days) {
  // Day 0 gives z = 693899, era 4, doe 109511, yoe 299 and doy 304, hence mp 9 and 30 December
  // 1899.
  const int64_t z = Days - kDaysFrom1899To1970 + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  TCivilDate date;
  date.Day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  date.Month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  date.Year = yoe + era * 400 + (date.Month <= 2);
  return date;
}

TDateTime EncodeDate(int year, int month, int day) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The month test must come before the kDays lookup, which short-circuiting then keeps inside the
  // table.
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

AnsiString DateToText(TDateTime value, const TDateTextFormat& format) {
  if (!Showable(value)) return FloatToText(value);
  const TCivilDate date = DecodeDayNumber(static_cast<int64_t>(std::trunc(value)));
  const std::string year = Padded(date.Year, format.YearDigits);
  const std::string month = Padded(date.Month, 2);
  const std::string day = Padded(date.Day, 2);
  const char s = format.Separator;
  return format.Order == TDateOrder::YearMonthDay ? year + s + month + s + day
                                                  : day + s + month + s + year;
}

AnsiString DateTimeToText(TDateTime value, const TDateTextFormat& format) {
  AnsiString text = DateToText(value, format);
  if (!Showable(value)) return text;
  // Truncation goes toward zero, so -1.25 is day -1 at 06:00:00.
  const double fraction = std::fabs(value - std::trunc(value));
  if (fraction == 0) return text;
  // To the second, and never onto the next day.
  const int64_t seconds = std::min<int64_t>(std::llround(fraction * 86400.0), 86399);
  return text + " " + Padded(seconds / 3600, 2) + ":" + Padded(seconds / 60 % 60, 2) + ":" +
         Padded(seconds % 60, 2);
}

int32_t DateTimeToDayNumber(TDateTime value) {
  const double day = std::trunc(value);
  // Checked before the cast, since converting an out-of-range double to an integer is undefined.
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
