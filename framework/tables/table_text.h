#pragma once
// Number and date-time texts of the table fields. The formats are fixed, so tables read
// the same on every machine: floats in the general format with up to 15 significant digits
// and "." as decimal separator ("2.5", "1E20"); the short date "yyyy-mm-dd"; the time
// "hh:nn:ss" (date_text.h writes them). Failures raise EConvertError with the run time's
// texts.

#include <cstdint>
#include <string_view>

#include "framework/tables/date_text.h"
#include "platform/rtl/types.h"

AnsiString FloatToText(double value);
// Blanks around the number are allowed; texts that are no finite number ("nan", "inf")
// are refused. Raises EConvertError
// "'%s' is not a valid floating point value".
double TextToFloat(std::string_view text);

// A date, a date and a time, or a time alone ("hh:nn", "hh:nn:ss", "hh:nn:ss.zzz"). Raises
// EConvertError "'%s' is not a valid date and time".
TDateTime TextToDateTime(std::string_view text);
