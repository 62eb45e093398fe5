#pragma once
// Number conversions and small string helpers of the run time. Conversion failures raise
// EConvertError "'%s' is not a valid integer value".

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/types.h"

AnsiString IntToStr(int64_t Value);
WideString WideIntToStr(int64_t Value);
AnsiString IntToHex(uint64_t Value, int Digits);  // upper-case, at least Digits digits
// Decimal, or hexadecimal with a leading '$' or "0x"; an optional sign; surrounding blanks
// are not allowed. The value must fit in 32 bits.
int32_t StrToInt(std::string_view Text);
int32_t StrToInt(std::u16string_view Text);
int64_t StrToInt64(std::string_view Text);
int32_t StrToIntDef(std::string_view Text, int32_t Default);
int32_t StrToIntDef(std::u16string_view Text, int32_t Default);
bool TryStrToInt64(std::string_view Text, int64_t& Value);

AnsiString Trim(std::string_view Text);  // removes blanks and control characters
WideString WideTrim(std::u16string_view Text);
