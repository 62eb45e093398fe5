#pragma once
// Smart UTF-8: wide texts kept as single bytes. A text that Windows-1252 represents
// exactly (converting it there and back gives the same wide text) is stored as its
// Windows-1252 bytes; any other text as the bytes EF BB BF followed by its UTF-8 form.
// Decoding reads a text that starts with those three bytes as UTF-8 and every other text
// as Windows-1252, so plain single-byte texts of older tables read unchanged.

#include <string_view>

#include "platform/rtl/types.h"

AnsiString SmartUTF8Encode(std::u16string_view text);
WideString SmartUTF8Decode(std::string_view text);
