// Plain files read and tested as another account: the logon check through a stand-in
// authenticator, then, where this process may take on accounts (the administrator), the
// account's own rights through a real switch to "nobody".

#include "framework/archives/impersonation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "expect_error.h"
#include "framework/archives/baggage.h"
#include "framework/archives/baggage_stream.h"
#include "framework/credentials/logoncheck.h"
#include "platform/rtl/exceptions.h"
#include "platform/files/actasuser.h"
#include "test_folder.h"

namespace {

namespace fs = std::filesystem;
using bagflags::External;
using bagflags::Writeable;

// Knows the password of every account: "right".
class StandInLogon : public credentials::Authenticator {
 public:
  // Records each request before judging it, so refused logons count in calls too, and the tests
  // can see which domain and user name arrived. Any user name passes with the right password, even
  // one the system does not know.
  bool Authenticate(const std::string& domain, const std::string& userName,
                    const std::string& password) override {
    ++calls;
    lastDomain = domain;
    lastUser = userName;
    return password == "right";
  }
  int calls = 0;
  std::string lastDomain;
  std::string lastUser;
};

// set_ keeps a pointer to logon_, so logon_ is declared before it and outlives it; folder_ comes
// first and is therefore destroyed last.
class ImpersonationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The other account must be able to pass through the test folder. Without this, a refusal
    // could come from the folder and not from the mode of the file under test.
    fs::permissions(folder_.path(), fs::perms(0755));
    set_.Impersonate = 1;
    set_.UserName = u"nobody";
    set_.Domain = u".";
    set_.Password = u"right";
    set_.LogonCheck = &logon_;
  }
  // A file of the caller's with the given permission bits.
  WideString File(const std::string& name, fs::perms mode, const std::string& content = "data") {
    const WideString path = folder_.Write(name, content);
    fs::permissions(folder_.Native(name), mode);
    return path;
  }
  // Opens through set_, so the read happens under whatever account, password and Impersonate value
  // the test has set by then.
  std::string Read(const WideString& path) {
    auto stream = set_.CreateStream(path, External);
    std::string data(static_cast<std::size_t>(stream->Size()), '\0');
    stream->ReadBuffer(data.data(), static_cast<int64_t>(data.size()));
    return data;
  }

  TestFolder folder_;
  StandInLogon logon_;
  TBaggage set_;
};

TEST_F(ImpersonationTest, WrongPasswordIsALogonFailure) {
  // Readable by everyone, so only the logon can make the two calls below fail.
  const WideString path = File("open.txt", fs::perms(0644));
  set_.Password = u"wrong";
  const std::string exists = testsupport::ErrorMessage<EOSError>([&] { set_.ItemExists(path); });
  EXPECT_EQ(exists,
            "System Error.  Code: 13.\r\nLogon failure: unknown user name or bad password.");
  const std::string read = BaggageErrorOf([&] { set_.CreateStream(path, External); });
  EXPECT_NE(read.find("Logon failure"), std::string::npos) << read;
  // One logon for ItemExists and one for CreateStream: the refusal of the first is not remembered
  // for the second.
  EXPECT_EQ(logon_.calls, 2);
}

TEST_F(ImpersonationTest, LocalDomainsReachTheLogonCheckAsNoDomain) {
  const WideString path = File("open.txt", fs::perms(0644));
  const struct {
    std::u16string domain;
    // Both "." and an empty domain arrive as an empty string, while "HOME" is passed on unchanged.
    std::string seen;
  } cases[] = {{u".", ""}, {u"", ""}, {u"HOME", "HOME"}};
  for (const auto& c : cases) {
    set_.Domain = c.domain;
    EXPECT_TRUE(set_.ItemExists(path));
    EXPECT_EQ(logon_.lastDomain, c.seen);
    EXPECT_EQ(logon_.lastUser, "nobody");
  }
}

TEST_F(ImpersonationTest, WithoutImpersonateNoLogonHappens) {
  // The user name and password stay set, so this shows that the flag alone turns the logon off.
  // The file is then read with the caller's own rights, which mode 0600 allows.
  set_.Impersonate = 0;
  const WideString path = File("private.txt", fs::perms(0600), "mine");
  EXPECT_TRUE(set_.ItemExists(path));
  EXPECT_EQ(Read(path), "mine");
  EXPECT_EQ(logon_.calls, 0);
}

// The account's rights decide, not the caller's: the caller (the administrator) could read
// every one of these files.
TEST_F(ImpersonationTest, ReadsAndTestsWithTheAccountsRights) {
  if (!win::CanActAsOtherUser()) GTEST_SKIP() << "only the administrator takes on accounts";
  const WideString open = File("open.txt", fs::perms(0644), "for all");
  const WideString closed = File("private.txt", fs::perms(0600), "root only");
  fs::create_directories(folder_.Native("locked"));
  const WideString hidden = File("locked/inside.txt", fs::perms(0644), "behind a door");
  // The folder is closed only after the file is in it. inside.txt itself is 0644, so only the
  // missing search right on its folder can hide it.
  fs::permissions(folder_.Native("locked"), fs::perms(0700));

  EXPECT_TRUE(set_.ItemExists(open));
  EXPECT_TRUE(set_.ItemExists(closed));  // seen, though not readable
  // A path the account cannot reach is reported as absent, with no exception.
  EXPECT_FALSE(set_.ItemExists(hidden));
  EXPECT_FALSE(set_.ItemExists(folder_.Wide("absent.txt")));

  EXPECT_EQ(Read(open), "for all");
  // Existence told these two apart, but opening fails the same way for both.
  for (const WideString& path : {closed, hidden}) {
    const std::string message = BaggageErrorOf([&] { Read(path); });
    EXPECT_NE(message.find("Cannot open file"), std::string::npos) << message;
    EXPECT_NE(message.find("Permission denied"), std::string::npos) << message;
  }
  EXPECT_TRUE(win::CanActAsOtherUser());  // the caller kept its own identity
}

TEST_F(ImpersonationTest, WritesWithTheAccountsRights) {
  if (!win::CanActAsOtherUser()) GTEST_SKIP() << "only the administrator takes on accounts";
  // Mode 0666 lets other accounts write, 0644 only read. The four dots are as long as the "abcd"
  // written over them, so no old bytes could remain at the end.
  const WideString shared = File("shared.txt", fs::perms(0666), "....");
  const WideString readOnly = File("readonly.txt", fs::perms(0644), "....");
  {
    // The inner scope frees the stream, and so closes the file, before Read opens it again.
    auto stream = set_.CreateStream(shared, External | Writeable);
    stream->WriteBuffer("abcd", 4);
  }
  EXPECT_EQ(Read(shared), "abcd");
  // Nothing is written here: asking for write access is already refused when the stream is
  // created.
  const std::string message =
      BaggageErrorOf([&] { set_.CreateStream(readOnly, External | Writeable); });
  EXPECT_NE(message.find("Permission denied"), std::string::npos) << message;
}

TEST_F(ImpersonationTest, AccountTheSystemDoesNotKnowIsAnOsError) {
  if (!win::CanActAsOtherUser()) GTEST_SKIP() << "only the administrator takes on accounts";
  const WideString path = File("open.txt", fs::perms(0644));
  set_.UserName = u"no-such-account-here";
  const std::string message = testsupport::ErrorMessage<EOSError>([&] { set_.ItemExists(path); });
  // rfind with position 0 matches only at the start, so this checks the beginning of the message
  // and leaves the rest open.
  EXPECT_EQ(message.rfind("System Error.  Code: 2.", 0), 0u) << message;
  EXPECT_NE(BaggageErrorOf([&] { set_.CreateStream(path, External); }).find("System Error"),
            std::string::npos);
}

TEST_F(ImpersonationTest, TheLogonChecksTokenOpensAsTheAccountWithoutASecondLogon) {
  win::UserToken token;
  ASSERT_TRUE(credentials::CheckCredentials("", "nobody", "right", token, &logon_));
  EXPECT_EQ(token.User(), "nobody");
  // Taken after CheckCredentials has used the authenticator, so the later comparison counts only
  // logons made by opening the stream.
  const int logons = logon_.calls;
  const WideString shared = File("shared.txt", fs::perms(0644), "shared");
  {
    TImpersonationFileStream stream(shared, token, fmOpenRead);
    std::string data(6, '\0');
    EXPECT_EQ(stream.Read(data.data(), 6), 6);
    EXPECT_EQ(data, "shared");
  }
  EXPECT_EQ(logon_.calls, logons);
  // The steps above hold without the right to switch accounts, since the file is readable by all;
  // only the refusal below needs a real switch.
  if (win::CanActAsOtherUser()) {
    // The caller's private file is closed to the account's identity.
    const WideString secret = File("secret.txt", fs::perms(0600));
    const std::string message = testsupport::ErrorMessage<EFOpenError>(
        [&] { TImpersonationFileStream(secret, token, fmOpenRead); });
    EXPECT_NE(message.find("Permission denied"), std::string::npos) << message;
  }
  // The same file opened with this token before, so the error now comes from the closed token and
  // not from the file's mode.
  token.Close();
  EXPECT_THROW(TImpersonationFileStream(shared, token, fmOpenRead), EOSError);
}

TEST_F(ImpersonationTest, StreamDirectlyOverAFile) {
  const WideString path = File("open.txt", fs::perms(0644), "direct");
  // Password, domain and user name come in this order and are all strings, so swapped arguments
  // would still compile.
  TImpersonationFileStream stream(path, u"right", u".", u"nobody", fmOpenRead, &logon_);
  EXPECT_EQ(stream.FileName(), path);
  EXPECT_EQ(stream.Size(), 6);
  std::string data(6, '\0');
  EXPECT_EQ(stream.Read(data.data(), 6), 6);
  EXPECT_EQ(data, "direct");
  // The logon succeeds here, so the missing file shows up as an open error and not as a logon
  // failure.
  EXPECT_EQ(testsupport::ErrorMessage<EFOpenError>([&] {
              TImpersonationFileStream(folder_.Wide("missing"), u"right", u".", u"nobody",
                                       fmOpenRead, &logon_);
            }).rfind("Cannot open file", 0),
            0u);
}

}  // namespace
