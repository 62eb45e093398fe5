// HTTPS: a server whose certificate nobody vouches for is refused, and nothing in the
// layer can turn the check off. Needs the openssl program to make the certificate.

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "child_process.h"
#include "client.h"

using namespace wininet;
namespace fs = std::filesystem;

namespace {

TEST(Https, SelfSignedCertificateIsRefused) {
  const char* base = std::getenv("WF_TEST_TMP");
  const fs::path dir = fs::path(base ? base : fs::temp_directory_path().string()) /
                       ("https_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string cert = (dir / "cert.pem").string();
  const std::string key = (dir / "key.pem").string();
  const int made = RunProgram({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes",
                               "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
                               "-addext", "subjectAltName=IP:127.0.0.1"});
  if (made != 0) {
    fs::remove_all(dir);
    GTEST_SKIP() << "the openssl program cannot make a test certificate here";
  }
  httplib::SSLServer server(cert.c_str(), key.c_str());
  ASSERT_TRUE(server.is_valid());
  server.Get("/x", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("secret", "text/plain");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serving([&] { server.listen_after_bind(); });

  Exchange x = Send("https://127.0.0.1:" + std::to_string(port) + "/x");
  EXPECT_EQ(x.sendError, ERROR_INTERNET_INVALID_CA);
  EXPECT_EQ(ReadBody(x.request.get()).bytes, "");
  // The error dialog's default answer changes nothing: sending again fails again.
  EXPECT_EQ(InternetErrorDlg(nullptr, x.request.get(), x.sendError,
                             FLAGS_ERROR_UI_FILTER_FOR_ERRORS, nullptr),
            ERROR_SUCCESS);
  EXPECT_FALSE(HttpSendRequestA(x.request.get(), nullptr, 0, nullptr, 0));
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_INVALID_CA);

  server.stop();
  serving.join();
  fs::remove_all(dir);
}

}  // namespace
