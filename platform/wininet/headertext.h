#pragma once
// Small text routines over HTTP header lines. Internal to platform/wininet.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wininet {

bool EqualsNoCase(std::string_view a, std::string_view b);
std::string_view Trim(std::string_view text);
// Whether "Name: value" names that header.
bool HeaderNameIs(std::string_view line, std::string_view name);

struct StatusLine {
  int code = 0;
  std::string text;
};
// "HTTP/1.1 206 Partial Content": code 206, text "Partial Content"; code 0 when malformed.
StatusLine ParseStatusLine(std::string_view line);

// A header's decimal number: digits only (blanks around allowed), at most 2^64 - 1.
std::optional<std::uint64_t> ParseHeaderNumber(std::string_view text);

}  // namespace wininet
