#pragma once
// Dates and times of the framework: the day arithmetic and the one way a date-time value
// becomes text, for the table fields ("2008-12-24 18:30:00") and the course nodes
// ("24.12.2008 18:30:00"). The two differ only in the settings below.
//
// A date-time value counts days since 30 December 1899; the fraction is the time of day
// (for days before that date the fraction still counts forward from midnight). The text
// shows the time to the second: the short date, then " hh:nn:ss" unless the value is
// exactly midnight. Rounding never leaves the day: the last half second of a day is
// 23:59:59, never "24:00:00", so every text reads back on the same date.

#include <cstdint>

#include "platform/rtl/types.h"

using TDateTime = double;

constexpr double kMSecsPerDay = 86400000.0;

enum class TDateOrder : uint8_t { YearMonthDay, DayMonthYear };

struct TDateTextFormat {
  TDateOrder Order;
  char Separator;
  int YearDigits;  // the year is padded with zeros to this many digits
};
inline constexpr TDateTextFormat kTableDates{TDateOrder::YearMonthDay, '-', 4};
inline constexpr TDateTextFormat kNodeDates{TDateOrder::DayMonthYear, '.', 1};

struct TCivilDate {
  int64_t Year;
  int Month;
  int Day;
};

// The civil date of a day number (days since 30 December 1899), proleptic Gregorian.
TCivilDate DecodeDayNumber(int64_t Days);
// EConvertError "Invalid argument to date encode" for a date outside 1..9999 or invalid.
TDateTime EncodeDate(int year, int month, int day);
TDateTime CurrentDate();  // today, local time, at midnight

// A value that is not finite or lies beyond a billion days shows as a number.
AnsiString DateToText(TDateTime value, const TDateTextFormat& format = kTableDates);
AnsiString DateTimeToText(TDateTime value, const TDateTextFormat& format = kTableDates);

// The stored forms: the whole day number (truncated) and the milliseconds of the day
// (truncated). A value that is not finite or whose day number does not fit in 32 bits
// raises EConvertError "Invalid date-time value".
int32_t DateTimeToDayNumber(TDateTime value);
int32_t DateTimeToTimeMSecs(TDateTime value);
