#pragma once
// Texts and bodies of the remote reader: the request body of an archive server
// ("POST /hvwebbag"), error pages made readable, and header logs without secrets.

#include <cstdint>
#include <string>

#include "platform/rtl/types.h"

namespace webbag {
constexpr uint8_t kOpen = 0xA1;
constexpr uint8_t kRead = 0xA2;
constexpr uint8_t kReadScrambled = 0xB2;
constexpr std::size_t kMaxPath = 1024;
}  // namespace webbag

// The body of a request: code (kind 0 open, 1 read, 2 read scrambled), the path's length
// (16 bits) and the path, and for reads position and count (32 bits each, little-endian).
// A path over 1,024 bytes raises EBaggage: it is never sent as an empty request.
std::string BuildWebBagRequest(int Kind, const AnsiString& Path, int32_t Position, int32_t Count);

// The text without <script> and <style> blocks and without tags; blank lines collapsed.
AnsiString HtmlToPlainText(const AnsiString& Text);

// Header lines (CRLF-separated) for a log: each prefixed "> ", the values of
// Authorization, Proxy-Authorization, Cookie and Set-Cookie replaced by "(hidden)".
AnsiString HeadersForLog(const AnsiString& RawHeaders);
