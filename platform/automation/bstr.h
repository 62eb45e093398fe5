#pragma once
// BSTR: a UTF-16 string with its length stored in front of the characters and a
// terminating zero after them. A null BSTR is the empty string.

#include <cstdint>
#include <string>
#include <string_view>

using OLECHAR = char16_t;
using BSTR = OLECHAR*;

// nullptr when the allocation fails or the length is beyond 2^30 characters.
BSTR SysAllocStringLen(const OLECHAR* text, uint32_t length);
BSTR SysAllocString(const OLECHAR* text);
void SysFreeString(BSTR text);
uint32_t SysStringLen(BSTR text);  // 0 for nullptr

// Conversions for code that holds wide strings.
BSTR SysAllocWide(std::u16string_view text);
std::u16string BstrToWide(BSTR text);
