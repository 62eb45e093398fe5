// The credentials form under a scripted user, the logon check with a stand-in
// authenticator, the group listing, and the wiping of the password.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/credentials/credentialsdialog.h"
#include "framework/credentials/formcredentials.h"
#include "framework/credentials/groups.h"
#include "framework/credentials/logoncheck.h"
#include "framework/credentials/wipe.h"
#include "platform/classlib/uidriver.h"
#include "platform/classlib/winmsg.h"
#include "platform/win/groups.h"

namespace credentials {
namespace {

// Knows one account; records what it was asked, but never keeps a password.
class FakeAuthenticator : public Authenticator {
 public:
  bool Authenticate(const std::string& domain, const std::string& userName,
                    const std::string& password) override {
    ++calls;
    lastUser = domain.empty() ? userName : domain + "\\" + userName;
    return domain == "HOME" && userName == "anna" && password == "s3cret!";
  }
  int calls = 0;
  std::string lastUser;
};

class FakeGroups : public GroupDatabase {
 public:
  explicit FakeGroups(std::map<std::string, std::vector<std::string>> groups)
      : m_groups(std::move(groups)) {}
  std::vector<std::string> Members(const std::string& group) const override {
    const auto found = m_groups.find(group);
    return found == m_groups.end() ? std::vector<std::string>{} : found->second;
  }

 private:
  std::map<std::string, std::vector<std::string>> m_groups;
};

std::shared_ptr<FakeGroups> SomeGroups() {
  return std::make_shared<FakeGroups>(std::map<std::string, std::vector<std::string>>{
      {"sudo", {"root", "anna"}}, {"users", {"zoe", "anna", "bert", "anna"}}});
}

class CredentialsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UiDriver::Current().Reset();
    dialog.SetGroupDatabase(SomeGroups());
  }
  void TearDown() override { UiDriver::Current().VerifyDone(); }
  // The person types an account and a password and presses OK or Cancel.
  void Answer(const std::string& account, const std::string& password, int button) {
    UiDriver::Current().ExpectDialog(kFormCredentialsTemplate, [=](DialogPlayer& p) {
      p.Type(kComboBoxUserName, account).Type(kEditPassword, password).Click(button);
    });
  }
  TCredentialsDialog dialog;
  FakeAuthenticator authenticator;
};

TEST_F(CredentialsDialogTest, RightAndWrongPasswordsReachTheLogonCheck) {
  const struct {
    std::string password;
    bool logsOn;
  } cases[] = {{"s3cret!", true}, {"wrong", false}, {"", false}, {"s3cret", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.password);
    Answer("HOME\\anna", c.password, IDOK);
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.DomainName, "HOME");
    EXPECT_EQ(dialog.UserName, "anna");
    EXPECT_EQ(dialog.Password(), c.password);
    EXPECT_EQ(
        CheckCredentials(dialog.DomainName, dialog.UserName, dialog.Password(), &authenticator),
        c.logsOn);
    dialog.ClearPassword();
    EXPECT_TRUE(dialog.Password().empty());
  }
  EXPECT_EQ(authenticator.calls, 4);
}

TEST_F(CredentialsDialogTest, CancelChangesNothing) {
  dialog.UserName = "anna";
  dialog.DomainName = "HOME";
  dialog.SetPassword("old");
  Answer("other", "typed", IDCANCEL);
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.UserName, "anna");
  EXPECT_EQ(dialog.DomainName, "HOME");
  EXPECT_EQ(dialog.Password(), "old");
}

TEST_F(CredentialsDialogTest, FormShowsTheSettingsAndHidesThePassword) {
  dialog.SetCaption("Log on");
  dialog.SetText("Please log on.");
  dialog.DomainName = "HOME";
  dialog.UserName = "anna";
  dialog.Options.requestAdministrator = true;
  UiDriver::Current().ExpectDialog(kFormCredentialsTemplate, [](DialogPlayer& p) {
    EXPECT_EQ(p.Text(0), "Log on");
    EXPECT_EQ(p.Text(kLabelText), "Please log on.");
    EXPECT_EQ(p.Text(kComboBoxUserName), "HOME\\anna");
    EXPECT_EQ(p.Items(kComboBoxUserName), (std::vector<std::string>{"anna", "root"}));
    EXPECT_FALSE(p.IsVisible(kCheckBoxSave));
    EXPECT_EQ(p.FocusId(), kEditPassword);  // user name given, password missing
    p.Type(kEditPassword, "s3cret!");
    // Snapshots go into logs and script errors: the password shows as a person sees it.
    const std::string snap = p.Snapshot();
    EXPECT_EQ(snap.find("s3cret"), std::string::npos) << snap;
    EXPECT_NE(snap.find("\"*******\""), std::string::npos) << snap;
    p.Choose(kComboBoxUserName, "root").Click(IDOK);
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.UserName, "root");
  EXPECT_TRUE(dialog.DomainName.empty());  // no "\": the domain is cleared
  EXPECT_FALSE(dialog.Save);               // no save check box shown
}

TEST_F(CredentialsDialogTest, SaveCheckBoxOnlyWithItsOption) {
  dialog.Options.showSaveCheckBox = true;
  UiDriver::Current().ExpectDialog(kFormCredentialsTemplate, [](DialogPlayer& p) {
    EXPECT_EQ(p.Items(kComboBoxUserName), (std::vector<std::string>{"anna", "bert", "zoe"}));
    EXPECT_EQ(p.FocusId(), kComboBoxUserName);
    p.Type(kComboBoxUserName, "bert").Type(kEditPassword, "x").Check(kCheckBoxSave).Click(IDOK);
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_TRUE(dialog.Save);
}

TEST(CredentialsDialog, PropertiesAndAssign) {
  TCredentialsDialog a;
  a.SetCaption(std::string(200, 'c'));
  EXPECT_EQ(a.Caption(), std::string(128, 'c'));
  a.SetText(std::string(40000, 't'));
  EXPECT_EQ(a.Text().size(), 32767u);
  a.UserName = "anna";
  a.DomainName = "HOME";
  a.SetPassword("pw");
  a.Options.showSaveCheckBox = true;
  EXPECT_EQ(GetFullUserName(a), "HOME\\anna");
  TCredentialsDialog b;
  b.DomainName = "KEEP";
  b.Assign(a);
  EXPECT_EQ(b.DomainName, "KEEP");
  EXPECT_EQ(b.UserName, "anna");
  EXPECT_EQ(b.Password(), "pw");
  EXPECT_EQ(b.Options, a.Options);
  SetFullUserName(b, "D\\x\\y");
  EXPECT_EQ(b.DomainName, "D");
  EXPECT_EQ(b.UserName, "x\\y");
}

TEST(Groups, TableOfCases) {
  const FakeGroups db({{"sudo", {"root", "anna", "", "anna"}},
                       {"wheel", {"carl"}},
                       {"users", {"zoe", "bert"}},
                       {"empty", {}}});
  const struct {
    GroupSettings settings;
    std::vector<std::string> admins;
    std::vector<std::string> users;
  } cases[] = {
      {{"sudo", "users"}, {"anna", "root"}, {"bert", "zoe"}},
      {{"wheel", "empty"}, {"carl"}, {}},
      {{"missing", "missing"}, {}, {}},
      {{"", ""}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings.administrators);
    EXPECT_EQ(ListAdministrators(db, c.settings), c.admins);
    EXPECT_EQ(ListLocalUsers(db, c.settings), c.users);
    for (const std::string name : {"anna", "carl", "zoe", ""}) {
      const bool expected = std::find(c.admins.begin(), c.admins.end(), name) != c.admins.end();
      EXPECT_EQ(IsAdministrator(db, c.settings, name), expected) << name;
    }
  }
}

TEST(Groups, SystemDatabaseKnowsTheCurrentUser) {
  const std::string me = win::CurrentUserName();
  ASSERT_FALSE(me.empty());
  const std::vector<std::string> groups = win::UserGroupNames(me);
  ASSERT_FALSE(groups.empty());
  // The user's primary group lists the user, through the system database as the form does.
  bool found = false;
  for (const std::string& group : groups) {
    const auto members = ListGroup(SystemGroupDatabase(), group);
    found = found || std::find(members.begin(), members.end(), me) != members.end();
  }
  EXPECT_TRUE(found);
  EXPECT_TRUE(SystemGroupDatabase().Members("no-such-group-here").empty());
  EXPECT_TRUE(win::UserGroupNames("no-such-user-here").empty());
}

TEST(LogonCheck, RefusesWithoutAUserAndThroughPamForUnknownAccounts) {
  FakeAuthenticator fake;
  EXPECT_FALSE(CheckCredentials("HOME", "", "s3cret!", &fake));
  EXPECT_EQ(fake.calls, 0);
  // The real check: an account that does not exist never logs on.
  EXPECT_FALSE(CheckCredentials("", "no-such-user-here", "x"));
  EXPECT_FALSE(PamAuthenticator("no-such-service-here").Authenticate("", "root", "x"));
  EXPECT_FALSE(CheckCredentials("HOME", "root", "x"));  // a domain names no local account
}

TEST(Wipe, PasswordBufferIsZeroedBeforeItIsGivenUp) {
  std::string secret(64, 'p');
  secret = "short";  // a shorter value over a longer secret keeps its old bytes
  const char* const data = secret.data();
  const std::size_t capacity = secret.capacity();
  WipeString(secret);
  EXPECT_TRUE(secret.empty());
  ASSERT_EQ(secret.data(), data);
  for (std::size_t i = 0; i < capacity; ++i) ASSERT_EQ(data[i], '\0') << i;

  TCredentialsDialog dialog;
  dialog.SetPassword(std::string(40, 'q'));
  const char* const kept = dialog.Password().data();
  const std::size_t keptCapacity = dialog.Password().capacity();
  dialog.ClearPassword();
  EXPECT_TRUE(dialog.Password().empty());
  for (std::size_t i = 0; i < keptCapacity; ++i) ASSERT_EQ(kept[i], '\0') << i;
}

}  // namespace
}  // namespace credentials
