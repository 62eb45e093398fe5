/*
 * Checks how InternetCrackUrlA splits a URL into its parts, with caller buffers and without. Crack
 * wraps the buffer form and copies the parts into strings, and the table test and the refusal test
 * go through it. The remaining tests call the function directly, because they look at pointers,
 * returned lengths or a limited input length.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/wininet/wininet.h"

using namespace wininet;

namespace {

struct Cracked {
  bool ok = false;
  DWORD error = 0;
  int scheme = 0;
  std::string host, path, extra, user;
  INTERNET_PORT port = 0;
};

// Asks for every part, with buffers.
Cracked Crack(const std::string& url, bool withExtra) {
  Cracked c;
  URL_COMPONENTSA parts;
  char host[128], path[256], extra[128], user[64];
  parts.lpszHostName = host;
  parts.dwHostNameLength = sizeof host;
  parts.lpszUrlPath = path;
  parts.dwUrlPathLength = sizeof path;
  parts.lpszUserName = user;
  parts.dwUserNameLength = sizeof user;
  // Without this request a query stays in the path: for "/p?q=1#frag" the path is "/p?q=1", and
  // with it the path is "/p" and the extra part "?q=1#frag".
  if (withExtra) {
    parts.lpszExtraInfo = extra;
    parts.dwExtraInfoLength = sizeof extra;
  }
  c.ok = InternetCrackUrlA(url.c_str(), 0, 0, &parts) != 0;
  c.error = GetLastError();
  if (!c.ok) return c;
  c.scheme = parts.nScheme;
  // On success each length is the number of characters written, without the terminator.
  c.host.assign(host, parts.dwHostNameLength);
  c.path.assign(path, parts.dwUrlPathLength);
  c.user.assign(user, parts.dwUserNameLength);
  if (withExtra) c.extra.assign(extra, parts.dwExtraInfoLength);
  c.port = parts.nPort;
  return c;
}

struct Case {
  const char* url;
  int scheme;
  const char* host;
  INTERNET_PORT port;
  const char* path;  // without the extra part asked for
  const char* pathWithExtra;
  const char* extra;
};

// Rows without a port show the defaults: 443 for https, and 80 for http as well as for the unknown
// scheme httpbag.
constexpr Case kCases[] = {
    {"http://127.0.0.1:8080/data/x.bag", INTERNET_SCHEME_HTTP, "127.0.0.1", 8080, "/data/x.bag",
     "/data/x.bag", ""},
    {"https://example.test/a.bag", INTERNET_SCHEME_HTTPS, "example.test", 443, "/a.bag", "/a.bag",
     ""},
    {"HTTP://Host.Test", INTERNET_SCHEME_HTTP, "Host.Test", 80, "", "", ""},
    {"httpbag://server.test/dir/y.bag", INTERNET_SCHEME_UNKNOWN, "server.test", 80, "/dir/y.bag",
     "/dir/y.bag", ""},
    {"http://u:p@h.test:81/p?q=1#frag", INTERNET_SCHEME_HTTP, "h.test", 81, "/p?q=1", "/p",
     "?q=1#frag"},
    {"http://[::1]:8000/v6", INTERNET_SCHEME_HTTP, "[::1]", 8000, "/v6", "/v6", ""},
    {"http://[::1]/v6", INTERNET_SCHEME_HTTP, "[::1]", 80, "/v6", "/v6", ""},
};

TEST(CrackUrl, GivesSchemeHostPortAndPath) {
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.url);
    const Cracked plain = Crack(k.url, false);
    ASSERT_TRUE(plain.ok) << plain.error;
    EXPECT_EQ(plain.scheme, k.scheme);
    EXPECT_EQ(plain.host, k.host);
    EXPECT_EQ(plain.port, k.port);
    EXPECT_EQ(plain.path, k.path);
    const Cracked split = Crack(k.url, true);
    ASSERT_TRUE(split.ok);
    EXPECT_EQ(split.path, k.pathWithExtra);
    EXPECT_EQ(split.extra, k.extra);
  }
}

// Ports must be numbers from 1 to 65535, so 0, 65536, "8x" and an empty port are refused. So are
// blanks and line breaks, a missing scheme or host, and an IPv6 address without its closing
// bracket.
TEST(CrackUrl, RefusesWhatIsNoUrl) {
  for (const char* url :
       {"", "no scheme", "://host/x", "http://", "http://:80/x", "http://host:0/x",
        "http://host:65536/x", "http://host:8x/x", "http://host:/x", "http://ho st/x",
        "http://host/a\r\nX: y", "ht tp://host/", "http://[::1/x"}) {
    SCOPED_TRACE(url);
    const Cracked c = Crack(url, false);
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.error, ERROR_INTERNET_INVALID_URL);
  }
}

TEST(CrackUrl, PointsIntoTheUrlWhenNoBufferIsGiven) {
  const std::string url = "http://h.test:81/p/q";
  URL_COMPONENTSA parts;
  // A non-zero length with a null pointer asks for a pointer into the URL instead of a copy, so
  // url must outlive the use of parts.
  parts.dwHostNameLength = 1;
  parts.dwUrlPathLength = 1;
  ASSERT_TRUE(InternetCrackUrlA(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts));
  EXPECT_EQ(parts.lpszHostName, url.c_str() + 7);
  EXPECT_EQ(parts.dwHostNameLength, 6u);
  EXPECT_EQ(std::string(parts.lpszUrlPath, parts.dwUrlPathLength), "/p/q");
  EXPECT_EQ(parts.lpszScheme, nullptr);  // not asked for
}

TEST(CrackUrl, SmallBufferAsksForTheSizeNeeded) {
  URL_COMPONENTSA parts;
  char host[4];
  parts.lpszHostName = host;
  parts.dwHostNameLength = sizeof host;
  EXPECT_FALSE(InternetCrackUrlA("http://longer.test/", 0, 0, &parts));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // "longer.test" has 11 characters, and the size asked for includes the terminator: 12, where the
  // buffer has 4.
  EXPECT_EQ(parts.dwHostNameLength, 12u);
}

TEST(CrackUrl, UrlLengthLimitsTheText) {
  URL_COMPONENTSA parts;
  char path[64];
  parts.lpszUrlPath = path;
  parts.dwUrlPathLength = sizeof path;
  ASSERT_TRUE(InternetCrackUrlA("http://h.test/abc/def", 17, 0, &parts));
  EXPECT_EQ(std::string(path), "/abc");
}

}  // namespace
