#pragma once
// The run time's basic string types. AnsiString holds Windows-1252 bytes (lengths count
// bytes); WideString holds UTF-16. Conversions between them always use Windows-1252,
// whatever the machine's own code page is.

#include <string>
#include <string_view>

using AnsiString = std::string;
using WideString = std::u16string;

// Windows-1252 <-> UTF-16, the run time's only 8-bit code page.
WideString AnsiToWide(std::string_view text);
AnsiString WideToAnsi(std::u16string_view text);  // unmappable characters become '?'

// Text at the edges (file names handed to the OS, terminal output) is UTF-8.
std::string WideToUtf8(std::u16string_view text);
WideString Utf8ToWide(std::string_view text);
