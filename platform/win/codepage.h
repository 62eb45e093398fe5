#pragma once
// Text conversions at the system's edges. Narrow texts inside the system are Windows-1252
// bytes; wide texts are UTF-16; file names and terminal output are UTF-8.

#include <string>
#include <string_view>

namespace win {

// The UTF-16 unit of one Windows-1252 byte. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value, as Windows does.
char16_t Cp1252ToUnicode(unsigned char byte);
// False for those five bytes: no character of the code page, so a text that claims to be
// Windows-1252 cannot hold them.
bool Cp1252Defines(unsigned char byte);

// The Windows-1252 byte of a code point, or -1 when the code page has none.
int UnicodeToCp1252(char32_t codePoint);

std::u16string Cp1252ToUtf16(std::string_view text);
// Characters without a Windows-1252 form become '?' (a surrogate pair gives one '?').
std::string Utf16ToCp1252(std::u16string_view text);

std::string Cp1252ToUtf8(std::string_view text);
// Characters without a Windows-1252 form and malformed UTF-8 sequences become '?'.
std::string Utf8ToCp1252(std::string_view text);

// Appends one character's UTF-8 bytes (the caller gives a valid code point).
void AppendUtf8(std::string& out, char32_t codePoint);

// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// Malformed sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

}  // namespace win
