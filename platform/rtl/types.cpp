/*
 * Carries out the string types' conversions by passing each straight to its
 * platform/win/codepage.h routine; no text is handled here.
 */
#include "platform/rtl/types.h"

#include "platform/win/codepage.h"

WideString AnsiToWide(std::string_view text) { return win::Cp1252ToUtf16(text); }
AnsiString WideToAnsi(std::u16string_view text) { return win::Utf16ToCp1252(text); }
std::string WideToUtf8(std::u16string_view text) { return win::Utf16ToUtf8(text); }
WideString Utf8ToWide(std::string_view text) { return win::Utf8ToUtf16(text); }
