// InternetCrackUrlA: "scheme://[user[:password]@]host[:port][/path][?query][#fragment]".

#include <cstring>
#include <string_view>

#include "platform/win/controlbytes.h"
#include "platform/wininet/headertext.h"
#include "platform/wininet/wininet.h"

namespace wininet {

namespace {

// The views point into the URL text given to Parse and own nothing, so they last only as long as
// that text.
struct UrlParts {
  std::string_view scheme, user, password, host, path, query, fragment;
  int schemeNumber = INTERNET_SCHEME_UNKNOWN;
  // 0 means that no port was read; ParsePort refuses a written 0, so the two cannot be confused.
  INTERNET_PORT port = 0;
};

bool ParsePort(std::string_view text, INTERNET_PORT* port) {
  const auto value = ParseHeaderNumber(text);
  // ParseHeaderNumber trims blanks, hence the separate search for them: "80" passes, " 80" does
  // not. An empty text gives no value, so a host followed by a bare colon is refused.
  if (!value || *value == 0 || *value > 65535 || text.find_first_of(" \t") != text.npos) {
    return false;
  }
  *port = static_cast<INTERNET_PORT>(*value);
  return true;
}

bool Parse(std::string_view url, UrlParts* parts) {
  for (const char c : url) {
    if (win::IsControlByte(static_cast<unsigned char>(c))) return false;
  }
  const auto schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos || schemeEnd == 0) return false;
  parts->scheme = url.substr(0, schemeEnd);
  for (const char c : parts->scheme) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '+' || c == '-' || c == '.';
    if (!ok) return false;
  }
  if (EqualsNoCase(parts->scheme, "http")) parts->schemeNumber = INTERNET_SCHEME_HTTP;
  if (EqualsNoCase(parts->scheme, "https")) parts->schemeNumber = INTERNET_SCHEME_HTTPS;

  std::string_view rest = url.substr(schemeEnd + 3);
  const auto authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
  std::string_view authority = rest.substr(0, authorityEnd);
  rest.remove_prefix(authorityEnd);
  // The last '@' ends the user info, so a password may hold one: "u:p@q@host" gives user "u",
  // password "p@q" and host "host".
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
    const std::string_view userInfo = authority.substr(0, at);
    const auto colon = userInfo.find(':');
    parts->user = userInfo.substr(0, colon);
    if (colon != std::string_view::npos) parts->password = userInfo.substr(colon + 1);
    authority.remove_prefix(at + 1);
  }
  std::string_view portText;
  bool hasPort = false;
  // The colons within an IPv6 literal must not be taken for the port's. "[::1]:8080" gives the
  // host "[::1]", brackets kept, and the port text "8080"; after ']' only ':' or the end is
  // accepted.
  if (!authority.empty() && authority.front() == '[') {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return false;
    parts->host = authority.substr(0, close + 1);
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return false;
      portText = after.substr(1);
      hasPort = true;
    }
  } else {
    const auto colon = authority.find(':');
    parts->host = authority.substr(0, colon);
    if (colon != std::string_view::npos) {
      portText = authority.substr(colon + 1);
      hasPort = true;
    }
  }
  if (parts->host.empty() || parts->host.find(' ') != std::string_view::npos) return false;
  if (hasPort && !ParsePort(portText, &parts->port)) return false;
  if (parts->port == 0) {
    parts->port = parts->schemeNumber == INTERNET_SCHEME_HTTPS ? INTERNET_DEFAULT_HTTPS_PORT
                                                               : INTERNET_DEFAULT_HTTP_PORT;
  }
  // Path, query and fragment are cut one after another and keep their '/', '?' and '#'. They lie
  // side by side in the URL even when empty, and InternetCrackUrlA relies on that to join
  // neighbours without copying.
  const auto queryStart = std::min(rest.find_first_of("?#"), rest.size());
  parts->path = rest.substr(0, queryStart);
  rest.remove_prefix(queryStart);
  const auto hash = std::min(rest.find('#'), rest.size());
  parts->query = rest.substr(0, hash);
  parts->fragment = rest.substr(hash);
  return true;
}

// Gives one part the way the caller asked for it (see the header); false when a buffer is
// too small (the length then says what is needed).
bool Give(std::string_view part, char*& pointer, DWORD& length) {
  // A length of 0 means the caller does not want this part. With a length but no buffer, the
  // caller gets a pointer into its own URL, with no terminator after the part.
  if (length == 0) return true;
  if (pointer == nullptr) {
    pointer = const_cast<char*>(part.data());
    length = static_cast<DWORD>(part.size());
    return true;
  }
  // The length counts the terminator going in and when too small, but not after a copy: "host"
  // with length 4 fails and reports 5, with 5 it succeeds and reports 4.
  if (length < part.size() + 1) {
    length = static_cast<DWORD>(part.size() + 1);
    return false;
  }
  if (!part.empty()) std::memcpy(pointer, part.data(), part.size());
  pointer[part.size()] = '\0';
  length = static_cast<DWORD>(part.size());
  return true;
}

}  // namespace

BOOL InternetCrackUrlA(const char* url, DWORD urlLength, DWORD, URL_COMPONENTSA* components) {
  if (url == nullptr || components == nullptr ||
      components->dwStructSize != sizeof(URL_COMPONENTSA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::string_view text(url, urlLength != 0 ? urlLength : std::strlen(url));
  UrlParts parts;
  if (!Parse(text, &parts)) {
    SetLastError(ERROR_INTERNET_INVALID_URL);
    return 0;
  }
  URL_COMPONENTSA& c = *components;
  // Read before Give overwrites the length. For "/a?b=1#c" the path is "/a" and the extra part
  // "?b=1#c" when asked for; otherwise the path is "/a?b=1".
  const bool extraAsked = c.dwExtraInfoLength != 0;
  // Without the extra part asked for, the query belongs to the path (the fragment never
  // goes to a server).
  const std::string_view path =
      extraAsked ? parts.path
                 : std::string_view(parts.path.data(), parts.path.size() + parts.query.size());
  const std::string_view extra(parts.query.data(), parts.query.size() + parts.fragment.size());
  c.nScheme = parts.schemeNumber;
  c.nPort = parts.port;
  bool fits = Give(parts.scheme, c.lpszScheme, c.dwSchemeLength);
  // Give stands before "&& fits" so that it runs for each part even after a failure, and one call
  // reports the needed length of every short buffer.
  fits = Give(parts.host, c.lpszHostName, c.dwHostNameLength) && fits;
  fits = Give(parts.user, c.lpszUserName, c.dwUserNameLength) && fits;
  fits = Give(parts.password, c.lpszPassword, c.dwPasswordLength) && fits;
  fits = Give(path, c.lpszUrlPath, c.dwUrlPathLength) && fits;
  fits = Give(extra, c.lpszExtraInfo, c.dwExtraInfoLength) && fits;
  if (!fits) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  SetLastError(ERROR_SUCCESS);
  return 1;
}

}  // namespace wininet
