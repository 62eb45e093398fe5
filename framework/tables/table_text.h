#pragma once
// Number and date-time texts of the table fields. The formats are fixed, so tables read
// the same on every machine: floats in the general format with up to 15 significant digits
// and "." as decimal separator ("2.5", "1E20"); the short date "yyyy-mm-dd"; the time
// "hh:nn:ss". Failures raise EConvertError with the run time's texts.
//
// A date-time value counts days since 30 December 1899; the fraction is the time of day
// (for days before that date the fraction still counts forward from midnight).

#include <cstdint>
#include <string_view>

#include "platform/rtl/types.h"

using TDateTime = double;

constexpr double kMSecsPerDay = 86400000.0;

AnsiString FloatToText(double value);
// Blanks around the number are allowed; raises EConvertError
// "'%s' is not a valid floating point value".
double TextToFloat(std::string_view text);

// The short date, then the time unless the value is midnight.
AnsiString DateTimeToText(TDateTime value);
AnsiString DateToText(TDateTime value);  // the short date alone
// A date, a date and a time, or a time alone ("hh:nn", "hh:nn:ss", "hh:nn:ss.zzz"). Raises
// EConvertError "'%s' is not a valid date and time".
TDateTime TextToDateTime(std::string_view text);
TDateTime EncodeDate(int year, int month, int day);  // EConvertError for an invalid date
TDateTime CurrentDate();                             // today, local time, at midnight

// The stored forms: the whole day number (truncated) and the milliseconds of the day
// (truncated). A value that is not finite or whose day number does not fit in 32 bits
// raises EConvertError "Invalid date-time value".
int32_t DateTimeToDayNumber(TDateTime value);
int32_t DateTimeToTimeMSecs(TDateTime value);
