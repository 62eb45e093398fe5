// Handles, options, the last error and its texts, and the error-dialog policy: everything
// that needs no server.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "client.h"
#include "platform/wininet/wininet.h"

using namespace wininet;

namespace {

// Closing takes the handle's value out of use for good. A second close of the same pointer and a
// close of null both have to return false with ERROR_INVALID_HANDLE, so the layer must recognise a
// value it has already closed. The handle is kept raw here because the test does every close
// itself.
TEST(Handles, ClosingTwiceOrClosingNothingIsAnInvalidHandle) {
  HINTERNET session = InternetOpenA("agent", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  ASSERT_NE(session, nullptr);
  EXPECT_TRUE(InternetCloseHandle(session));
  EXPECT_FALSE(InternetCloseHandle(session));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(InternetCloseHandle(nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(Handles, EachCallWantsItsKindOfHandle) {
  Handle session(InternetOpenA("agent", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
  // A session stands where a connection is wanted. The call must tell the two kinds apart, so the
  // error is the one for a handle type and not ERROR_INVALID_HANDLE: the session is open and
  // valid.
  EXPECT_EQ(HttpOpenRequestA(session.get(), "GET", "/", nullptr, nullptr, nullptr, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  Handle connection(InternetConnectA(session.get(), "127.0.0.1", 1, nullptr, nullptr,
                                     INTERNET_SERVICE_HTTP, 0, 0));
  // Port 1 needs no listener: making a connection handle is expected to succeed without reaching a
  // server, which keeps this test free of the network.
  ASSERT_NE(connection, nullptr);
  // The same check one level down: sending needs a request handle, and a connection is refused
  // before there is anything to send.
  EXPECT_FALSE(HttpSendRequestA(connection.get(), nullptr, 0, nullptr, 0));
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
}

TEST(Handles, ChildOutlivesItsClosedParent) {
  HINTERNET session = InternetOpenA("agent", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  Handle connection(
      InternetConnectA(session, "127.0.0.1", 1, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
  // The session is closed while its connection is still open. The request made afterwards must
  // succeed, so a child has to keep whatever it needs of its parent usable until the child itself
  // is closed.
  InternetCloseHandle(session);
  Handle request(HttpOpenRequestA(connection.get(), "GET", "/", nullptr, nullptr, nullptr, 0, 0));
  EXPECT_NE(request, nullptr);
}

TEST(Handles, ResponseQueriesBeforeSendingAreOutOfState) {
  Handle session(InternetOpenA("agent", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  Handle connection(InternetConnectA(session.get(), "127.0.0.1", 1, nullptr, nullptr,
                                     INTERNET_SERVICE_HTTP, 0, 0));
  Handle request(HttpOpenRequestA(connection.get(), "GET", "/", nullptr, nullptr, nullptr, 0, 0));
  // QueryNumber hands the failure back in its result, while the plain read below leaves it in the
  // thread's last error. Both must name the state and not the handle's type, since this is a
  // proper request that has merely not been sent.
  EXPECT_EQ(QueryNumber(request.get(), HTTP_QUERY_STATUS_CODE).error,
            ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  char buffer[8];
  DWORD read = 0;
  EXPECT_FALSE(InternetReadFile(request.get(), buffer, sizeof buffer, &read));
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_INCORRECT_HANDLE_STATE);
}

TEST(Handles, RefusesBadConnectionsAndRequests) {
  Handle session(InternetOpenA("agent", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  // Each entry is no plain host name: an empty one, one with a path, a space, user information or
  // a line break. They are refused when the connection is made, so none can reach a request's
  // header lines later.
  for (const char* host : {"", "a/b", "a b", "user@host", "a\r\nb"}) {
    SCOPED_TRACE(host);
    EXPECT_EQ(
        InternetConnectA(session.get(), host, 80, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0),
        nullptr);
  }
  Handle connection(InternetConnectA(session.get(), "127.0.0.1", 1, nullptr, nullptr,
                                     INTERNET_SERVICE_HTTP, 0, 0));
  // A verb with a space in it would spill into the path's place on the request line.
  EXPECT_EQ(HttpOpenRequestA(connection.get(), "GET /x", "/", nullptr, nullptr, nullptr, 0, 0),
            nullptr);
  EXPECT_EQ(HttpOpenRequestA(connection.get(), "GET", "/", "HTTP/9", nullptr, nullptr, 0, 0),
            nullptr);
  // This is the error left by the refused version "HTTP/9". The refused verb before it is checked
  // for its null result alone.
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Options, TimeoutsTakeADwordAndUnknownOptionsAreRefused) {
  Handle session(InternetOpenA("agent", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  const DWORD zero = 0;
  // Zero is an accepted value for these timeouts, and the length 4 is the size of a DWORD.
  EXPECT_TRUE(InternetSetOptionA(session.get(), INTERNET_OPTION_CONTROL_SEND_TIMEOUT, &zero, 4));
  EXPECT_TRUE(InternetSetOptionA(session.get(), INTERNET_OPTION_CONTROL_RECEIVE_TIMEOUT, &zero, 4));
  // The option is known and the value is the same; the length 2 alone makes this call fail.
  EXPECT_FALSE(InternetSetOptionA(session.get(), INTERNET_OPTION_CONNECT_TIMEOUT, &zero, 2));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // Here the length is right, so the refusal can come only from the option number, and it has an
  // error of its own.
  EXPECT_FALSE(InternetSetOptionA(session.get(), 999, &zero, 4));
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_INVALID_OPTION);
}

TEST(LastError, BelongsToTheCallingThread) {
  SetLastError(ERROR_INTERNET_TIMEOUT);
  // Starting at 1 makes the later comparison with ERROR_SUCCESS prove that the new thread wrote
  // its own, untouched last error here. The join comes before the read, so the two threads never
  // use the variable at once.
  DWORD other = 1;
  std::thread([&] { other = GetLastError(); }).join();
  EXPECT_EQ(other, ERROR_SUCCESS);
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_TIMEOUT);
}

TEST(ErrorTexts, KnownNumbersHaveTheSystemsTextOthersNone) {
  const struct {
    DWORD code;
    const char* text;
  } kCases[] = {
      {ERROR_INTERNET_TIMEOUT, "The operation timed out"},
      {ERROR_INTERNET_NAME_NOT_RESOLVED, "The server name or address could not be resolved"},
      {ERROR_INTERNET_CANNOT_CONNECT, "A connection with the server could not be established"},
      {ERROR_HTTP_HEADER_NOT_FOUND, "The requested header could not be located"},
      {ERROR_INTERNET_INVALID_CA, "The certificate authority is invalid or incorrect"},
      {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
      {4242, ""},
  };
  // The comparison is exact, down to the full stop that only the file error's text carries. An
  // unknown number such as 4242 must give an empty string and not null, because EXPECT_STREQ tells
  // the two apart.
  for (const auto& c : kCases) EXPECT_STREQ(InternetErrorText(c.code), c.text) << c.code;
}

TEST(ErrorDialog, ShowsNothingByDefaultAndTheHostsPolicyDecides) {
  // With no policy set the dialog answers ERROR_SUCCESS at once, even for a certificate error.
  EXPECT_EQ(InternetErrorDlg(nullptr, nullptr, ERROR_INTERNET_INVALID_CA,
                             FLAGS_ERROR_UI_FILTER_FOR_ERRORS, nullptr),
            ERROR_SUCCESS);
  DWORD seenError = 0;
  // The policy receives the error number unchanged, and what it returns becomes the dialog's
  // answer.
  SetInternetErrorPolicy([&](void*, HINTERNET, DWORD error, DWORD) {
    seenError = error;
    return ERROR_CANCELLED;
  });
  EXPECT_EQ(InternetErrorDlg(nullptr, nullptr, 12044, 0, nullptr), ERROR_CANCELLED);
  EXPECT_EQ(seenError, 12044u);
  // Null brings the default answer back. The policy refers to seenError in this function's frame,
  // so it must not stay set once the test returns.
  SetInternetErrorPolicy(nullptr);
  EXPECT_EQ(InternetErrorDlg(nullptr, nullptr, 12044, 0, nullptr), ERROR_SUCCESS);
}

}  // namespace
