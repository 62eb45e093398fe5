/*
 * Compares, trims and parses pieces of HTTP header text, without regard to the locale. The
 * routines work on views of the caller's text and report bad input through their results, without
 * setting the last error. HeaderNameIs and both parsers build on Trim, which drops blanks at both
 * ends but line breaks only at the back.
 */
#include "platform/wininet/headertext.h"

#include <limits>

namespace wininet {

namespace {
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                           text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

bool HeaderNameIs(std::string_view line, std::string_view name) {
  const auto colon = line.find(':');
  // Blanks before the colon are tolerated: "Host : x" matches "host".
  return colon != std::string_view::npos && EqualsNoCase(Trim(line.substr(0, colon)), name);
}

StatusLine ParseStatusLine(std::string_view line) {
  StatusLine status;
  const auto space = line.find(' ');
  if (space == std::string_view::npos) return status;
  std::string_view rest = line.substr(space + 1);
  int code = 0;
  std::size_t digits = 0;
  while (digits < rest.size() && digits < 3 && rest[digits] >= '0' && rest[digits] <= '9') {
    code = code * 10 + (rest[digits] - '0');
    ++digits;
  }
  if (digits != 3) return status;
  status.code = code;
  status.text = std::string(Trim(rest.substr(digits)));
  return status;
}

std::optional<std::uint64_t> ParseHeaderNumber(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, as the product could wrap. With the value at 1844674407370955161
    // a next digit 5 gives exactly 2^64 - 1 and passes, while 6 is refused.
    if (value > (kMax - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace wininet
